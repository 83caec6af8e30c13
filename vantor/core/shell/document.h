// The file under edit: one object that the file commands, the main window and every editor
// page share. It holds which file is open and as what (header, active files, active types),
// the modified marks with the Save and Save As enabling they drive, image mode, the logo
// sizes of the last share-bank save, and a share bank's ten sub-files.
#pragma once

#include "../flash/codec_operations.h"
#include "../flash/image_file.h"
#include "../flash/share_bank_content.h"
#include "../flash/ssu_header.h"
#include "active_type.h"

#include <QObject>
#include <QString>
#include <cstdint>

namespace vantor {

// Enabling of the Save and Save As commands, which the modified marks drive.
struct SaveCommands {
    bool saveEntry = false;
    bool saveButton = false;
    bool saveAsEntry = false;
    bool saveAsButton = false;
    bool operator==(const SaveCommands &) const = default;
};

class Document : public QObject {
    Q_OBJECT
  public:
    explicit Document(QObject *parent = nullptr);

    // The header of the file under edit (type 9 when none).
    const SsuHeader &header() const { return header_; }
    void setHeader(const SsuHeader &header);
    // The file under edit is a share bank (its default database is the database shown).
    bool isShareBank() const { return header_.fileType == KRX_FILE_SHARE_BANK; }

    // The file whose database is under edit ("" = none), and the share-bank or image file.
    const QString &dbFile() const { return dbFile_; }
    const QString &shareFile() const { return shareFile_; }
    void setDbFile(const QString &path);
    void setShareFile(const QString &path);
    // Files of the key-map, logo and wallpaper editors.
    QString rcFile;
    QString logoFile;
    QString wallpaperFile;

    // The active type of the window shown (also the library's current file type as the
    // program sees it), of the database, and of the logo shown.
    int activeType() const { return activeType_; }
    void setActiveType(int type);
    int dbActiveType() const { return dbActiveType_; }
    void setDbActiveType(int type);
    int logoActiveType = kActivePowerLogo;

    // Data and backup bank counts the library reported for the database last parsed.
    int32_t savedDbBankCount = 0;
    int32_t savedDbBackupCount = 0;

    bool dbModified() const { return dbModified_; }
    bool shareModified() const { return shareModified_; }
    void setDbModified(bool on);
    void setShareModified(bool on);
    // SetModified (active type, flag). Types 4, 6, 10: with a share bank under edit both marks
    // take the flag, Save (entry and button) takes it and Save As is enabled; otherwise the
    // database mark and the Save button take it and the Save entry is enabled. Types 12 to
    // 16: the share-bank mark, Save takes it, Save As enabled. Other types change nothing.
    void setModified(int type, bool flag);

    // After Undo or Redo: back at the state last saved the database's mark is cleared (the
    // share bank's too, unless another of its editors changed something), elsewhere set.
    void followSavePoint(bool atSavePoint);

    const SaveCommands &saveCommands() const { return saveCommands_; }
    void setSaveCommands(const SaveCommands &commands);

    // Whole-flash image mode: the share bank under edit was taken out of `image()`.
    bool imageMode() const { return imageMode_; }
    const ImageSource &image() const { return image_; }
    void enterImageMode(const ImageSource &image);
    void leaveImageMode();
    // Where the bank taken out of an image is kept ("Temp/imageShare.ssu").
    const QString &imageShareFile() const { return imageShareFile_; }
    void setImageShareFile(const QString &path) { imageShareFile_ = path; }

    LogoSizes logoSizes;

    ShareBankContent &shareBank() { return shareBank_; }
    const ShareBankContent &shareBank() const { return shareBank_; }

    // Nothing open: header cleared, no active files or types, marks and Save commands off,
    // image mode left, every sub-file editor reset.
    void closeFile();

    // The working tables now hold what was just opened or created: first what depends on
    // the tables (databaseLoaded), then every view shows the file anew (fileLoaded).
    void announceDatabaseLoaded() {
        Q_EMIT databaseLoaded();
        Q_EMIT fileLoaded();
    }
    // Save As made another file the one under edit (its tables stay): every view shows it anew.
    void announceFileLoaded() { Q_EMIT fileLoaded(); }

  Q_SIGNALS:
    // The modified marks or the Save and Save As enabling changed.
    void marksChanged();
    // The file under edit, its header, an active type or image mode changed.
    void fileChanged();
    // The working tables were filled from a file (or emptied for a new one).
    void databaseLoaded();
    // A load completed (New, Open in any of its ways, Save As): the one moment every view,
    // grid model and open cell editor starts again on the file under edit.
    void fileLoaded();

  private:
    SsuHeader header_;
    QString dbFile_;
    QString shareFile_;
    int activeType_ = 0;
    int dbActiveType_ = 0;
    bool dbModified_ = false;
    bool shareModified_ = false;
    // The share-bank mark was set by an editor other than the database's.
    bool otherShareEdits_ = false;
    SaveCommands saveCommands_;
    bool imageMode_ = false;
    ImageSource image_;
    QString imageShareFile_;
    ShareBankContent shareBank_;
};

} // namespace vantor
