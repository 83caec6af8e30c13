// The three logos under edit (power-on, TV, radio): each logo's record, the picture the user
// picked for it, the sub-file it was loaded from or last saved as, and its preview. The logo
// window shows and edits them; opening and saving a share bank load and write the logo
// sub-files through them.
#pragma once

#include "logo_layout.h"
#include "logo_tools.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <array>

namespace vantor {

class Prompter;

struct Logo {
    LogoRecord record;
    QString source;    // the picture picked since the load, "" when none
    QByteArray stored; // the sub-file as loaded or last saved (head and picture)
    QImage preview;    // null when none could be made
    // Picture bytes of the stored sub-file and the quality level its encoding used (0: as
    // loaded, or the JPEG stored unchanged).
    qint64 encodedSize = 0;
    int level = 0;
    bool present() const { return record.width != 0; }
};

class Logos : public QObject {
    Q_OBJECT
  public:
    explicit Logos(LogoTools tools, QObject *parent = nullptr);

    const Logo &logo(LogoSlot slot) const { return logos_[index(slot)]; }
    const LogoTools &tools() const { return tools_; }
    void setTools(const LogoTools &tools) { tools_ = tools; }
    // Whether loading decodes the stored pictures for a preview (the command line does not
    // need them).
    void setPreviewOnLoad(bool on) { previewOnLoad_ = on; }

    // Reset logos: marker 1, selected 0, kind 1, no size, no picture, no source.
    void reset();

    // Select File: the picture checked, the record filled (selected, its kind and size), the
    // source kept and shown; the logo is modified. False after the check's message.
    bool selectPicture(LogoSlot slot, const QString &path, Prompter &prompter);
    // Remove: no picture, no source, width 0; the logo is modified.
    void remove(LogoSlot slot);

    // Load a sub-file ("" when the bank holds none) whose head is in the given byte order.
    // A missing file or one shorter than its head leaves no logo after a message; a picture
    // that cannot be shown keeps the logo without a preview. False only for a file that
    // exists but cannot be read.
    bool load(LogoSlot slot, const QString &path, bool bigEndian, Prompter &prompter);

    // Writes the sub-file at `path` for quality level `quality`: a picked picture is encoded
    // (a JPEG power-on logo is stored unchanged up to level 5), a loaded logo is written
    // back with its head in the given byte order. The length written; 0 when there is no
    // logo (any file at `path` removed); -1 after a message when the conversion or the
    // write failed, the file at `path` then as it was.
    int64_t save(LogoSlot slot, const QString &path, int quality, bool bigEndian,
                 Prompter &prompter);
    // The bank was built from the last save(): that is now the logo's stored sub-file.
    void saved(LogoSlot slot);
    // Whether a save encodes the logo anew (a picture was picked for it).
    bool takesQuality(LogoSlot slot) const;

  signals:
    // A logo's record, picture or sizes changed (the slot as its number).
    void changed(int slot);
    // The user changed a logo: SetModified with the logo's active type.
    void modified(int activeType);
    // A text for the status bar while a stored picture is decoded ("" clears it).
    void status(const QString &text);

  private:
    static int index(LogoSlot slot) { return static_cast<int>(slot); }
    void clear(LogoSlot slot);
    void makePreview(Logo &logo, Prompter &prompter);

    LogoTools tools_;
    bool previewOnLoad_ = true;
    std::array<Logo, kLogoCount> logos_;
    // What the last save() wrote, taken over by saved().
    struct Pending {
        bool written = false;
        QByteArray bytes;
        int level = 0;
    };
    std::array<Pending, kLogoCount> pending_;
};

} // namespace vantor
