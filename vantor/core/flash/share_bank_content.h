// The ten sub-files of the share bank under edit. A sub-file whose editor exists is loaded
// into and written from that editor; every other one is kept as the bytes the split gave
// and written back unchanged, so a bank opens and saves without loss whichever editors
// are built.
#pragma once

#include "share_bank_info.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace vantor {

class Prompter;

// In the order of the info file's words and of the bank's directory.
enum class SubFile : int {
    DefaultDb = 0,
    SysPara,
    CusPara,
    IrKey,
    FpKey,
    ReKey,
    SpKey,
    PowerLogo,
    TvLogo,
    RadioLogo,
};

QString subFileName(SubFile sub);

// An editor's hold on one sub-file. The share bank calls it; the editor never reads the
// bank's files on its own.
class SubFileEditor {
  public:
    virtual ~SubFileEditor() = default;
    // Before a bank loads, on New and when nothing is open: nothing of an earlier bank stays.
    virtual void reset() = 0;
    // The sub-file as split (`path`), or an empty path when the bank holds none, in the
    // bank's byte order. False after the editor's own message.
    virtual bool load(const QString &path, bool bigEndian, Prompter &prompter) = 0;
    // Writes the sub-file at `path` in the bank's byte order; the size written, 0 when the
    // bank is to hold none, -1 after a message when it failed. Logos get the quality level
    // of the current pass (1 to 49), the others 0.
    virtual int64_t save(const QString &path, int quality, bool bigEndian, Prompter &prompter) = 0;
    // Every sub-file of the bank was handed to load(): an editor of several sub-files takes
    // them now. False after the editor's message.
    virtual bool finishLoad(Prompter &) { return true; }
    // A new, empty bank (New) in the given byte order.
    virtual void startEmpty(bool) {}
    // Before the bank's sub-files are written: false (after a message) stops the save.
    virtual bool beginSave(Prompter &) { return true; }
    // The bank was built from what save() wrote: that is now the state saved.
    virtual void saved() {}
    // Logos that can be encoded again at a lower quality take part in the quality passes.
    virtual bool takesQuality() const { return false; }
};

class ShareBankContent {
  public:
    // The editor of a sub-file (null: kept as bytes). The editor outlives its registration.
    void setEditor(SubFile sub, SubFileEditor *editor);
    SubFileEditor *editor(SubFile sub) const { return editors_[index(sub)]; }

    // The bytes kept for a sub-file without an editor (empty: the bank holds none).
    const QByteArray &keptBytes(SubFile sub) const { return kept_[index(sub)]; }
    void setKeptBytes(SubFile sub, const QByteArray &bytes) { kept_[index(sub)] = bytes; }

    // Every editor reset and every kept sub-file dropped.
    void reset();
    // The same for every sub-file but one.
    void resetAllBut(SubFile keep);

    // Loads the sub-files that `info` lists from `folder` (a size above 0 names a file
    // there), in the bank's byte order, the default database first. False after the messages
    // of the failing step. `editorsReset` tells whether the other editors were reset: not
    // when the default database failed (only its tables were touched, which the caller may
    // roll back); otherwise the whole content is reset after a failure.
    bool load(const QString &folder, const ShareBankInfo &info, bool bigEndian, Prompter &prompter,
              bool *editorsReset = nullptr);

    // Writes one sub-file into `folder` in the bank's byte order: its size, 0 for none, -1
    // after a message.
    int64_t write(SubFile sub, const QString &folder, int quality, bool bigEndian,
                  Prompter &prompter);

    // Whether any logo is written by an editor that takes quality levels.
    bool hasQualityLogos() const;
    // The steps every editor (each once) takes with the bank as a whole.
    void startEmpty(bool bigEndian);
    bool beginSave(Prompter &prompter);
    void announceSaved();

  private:
    static int index(SubFile sub) { return static_cast<int>(sub); }
    // The editors registered, each once, in sub-file order.
    QList<SubFileEditor *> distinctEditors() const;
    std::array<SubFileEditor *, kShareBankSubFileCount> editors_{};
    std::array<QByteArray, kShareBankSubFileCount> kept_;
};

} // namespace vantor
