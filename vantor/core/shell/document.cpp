/*
 * Holds the open file's identity and modified marks, and signals through two channels. fileChanged
 * covers the header, files, active types and image mode; marksChanged covers the marks and the
 * Save commands. Most setters emit only on an actual change. setModified turns an active type into
 * marks and Save enabling, and followSavePoint uses it after Undo or Redo.
 */
#include "document.h"

namespace vantor {

Document::Document(QObject *parent) : QObject(parent) {}

// Unlike the other setters, there is no equality check here: every call emits fileChanged.
void Document::setHeader(const SsuHeader &header) {
    header_ = header;
    Q_EMIT fileChanged();
}

void Document::setDbFile(const QString &path) {
    if (dbFile_ == path)
        return;
    dbFile_ = path;
    Q_EMIT fileChanged();
}

void Document::setShareFile(const QString &path) {
    if (shareFile_ == path)
        return;
    shareFile_ = path;
    Q_EMIT fileChanged();
}

void Document::setActiveType(int type) {
    if (activeType_ == type)
        return;
    activeType_ = type;
    Q_EMIT fileChanged();
}

void Document::setDbActiveType(int type) {
    if (dbActiveType_ == type)
        return;
    dbActiveType_ = type;
    Q_EMIT fileChanged();
}

void Document::setDbModified(bool on) {
    if (dbModified_ == on)
        return;
    dbModified_ = on;
    Q_EMIT marksChanged();
}

void Document::setShareModified(bool on) {
    // Clearing the share mark also forgets which editor set it, even when the mark was already
    // off.
    if (!on)
        otherShareEdits_ = false;
    if (shareModified_ == on)
        return;
    shareModified_ = on;
    Q_EMIT marksChanged();
}

void Document::setModified(int type, bool flag) {
    // Changes are made on a copy and on the marks first, then compared with the old state, so one
    // call emits marksChanged at most once.
    SaveCommands cmd = saveCommands_;
    const bool before[] = {dbModified_, shareModified_};
    if (type == kActiveUserDb || type == kActiveShareBank || type == kActiveDefaultDb) {
        if (isShareBank()) {
            shareModified_ = flag;
            dbModified_ = flag;
            cmd.saveEntry = cmd.saveButton = flag;
            // Save As is only ever switched on here; a false flag disables Save but leaves Save As
            // enabled.
            cmd.saveAsEntry = cmd.saveAsButton = true;
        } else {
            dbModified_ = flag;
            cmd.saveButton = flag;
            cmd.saveEntry = true;
        }
    } else if (type >= kActivePowerLogo && type <= kActiveKeyMaps) {
        shareModified_ = flag;
        otherShareEdits_ = flag;
        cmd.saveEntry = cmd.saveButton = flag;
        cmd.saveAsEntry = cmd.saveAsButton = true;
    } else {
        // Unlisted types return before any mark or signal changes.
        return;
    }
    // otherShareEdits_ lives only while the share mark is set; for example,
    // setModified(kActiveUserDb, false) on a share bank clears both marks and therefore this too.
    if (!shareModified_)
        otherShareEdits_ = false;
    const bool changed = before[0] != dbModified_ || before[1] != shareModified_;
    if (cmd != saveCommands_) {
        saveCommands_ = cmd;
        Q_EMIT marksChanged();
    } else if (changed) {
        Q_EMIT marksChanged();
    }
}

void Document::followSavePoint(bool atSavePoint) {
    // With no database type set (0), the default database's type is used, so the call still
    // changes marks.
    const int type = dbActiveType_ ? dbActiveType_ : kActiveDefaultDb;
    if (!atSavePoint)
        setModified(type, true);
    else if (isShareBank() && otherShareEdits_)
        setDbModified(false);
    else
        setModified(type, false);
}

void Document::setSaveCommands(const SaveCommands &commands) {
    if (commands == saveCommands_)
        return;
    saveCommands_ = commands;
    Q_EMIT marksChanged();
}

void Document::enterImageMode(const ImageSource &image) {
    image_ = image;
    imageMode_ = true;
    Q_EMIT fileChanged();
}

void Document::leaveImageMode() {
    if (!imageMode_)
        return;
    imageMode_ = false;
    image_ = {};
    Q_EMIT fileChanged();
}

// Both signals are always emitted, even when nothing was open; imageShareFile_ and logoActiveType
// keep their values.
void Document::closeFile() {
    header_.clear();
    dbFile_.clear();
    shareFile_.clear();
    rcFile.clear();
    logoFile.clear();
    wallpaperFile.clear();
    activeType_ = 0;
    dbActiveType_ = 0;
    savedDbBankCount = savedDbBackupCount = 0;
    imageMode_ = false;
    image_ = {};
    logoSizes = {};
    shareBank_.reset();
    dbModified_ = shareModified_ = otherShareEdits_ = false;
    saveCommands_ = {};
    Q_EMIT fileChanged();
    Q_EMIT marksChanged();
}

} // namespace vantor
