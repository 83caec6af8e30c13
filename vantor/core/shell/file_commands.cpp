#include "file_commands.h"

#include "../database/record_bridge.h"
#include "../database/working_db.h"
#include "app_state.h"
#include "check_writable.h"
#include "dbcodec.h"
#include "file_replace.h"
#include "prompter.h"

#include <QFile>
#include <QFileInfo>

namespace vantor {

namespace {

// New's check of the chosen name, then the header bytes the library is handed.
bool prepareNew(AppState &app, const SsuHeader &header, const QString &path, QByteArray &bytes,
                Prompter &prompter) {
    if (!CheckWritable(path, QStringLiteral("New File"), accessDeniedMessage(kFileReadOnly),
                       prompter))
        return false;
    app.ssuHeader = header;
    int pos = 0;
    return composeSsuHeader(header, bytes, pos);
}

const QString kOpenErrorTitle = QStringLiteral("Open File Error");

QByteArray nativePath(const QString &path) {
    return QFile::encodeName(path);
}

} // namespace

bool newShareBankFile(AppState &app, const SsuHeader &header, const QString &path,
                      Prompter &prompter) {
    QByteArray bytes;
    if (!prepareNew(app, header, path, bytes, prompter))
        return false;
    app.flashLayout.applyBankNumbers();
    const QByteArray native = QFile::encodeName(path);
    if (KRXSSUFile(libraryOwner(), 6, 2, reinterpret_cast<unsigned char *>(bytes.data()),
                   native.constData(), native.constData()) == 0)
        return false;
    app.curFileType = 10;
    app.bDBModified = true;
    app.bShareModified = true;
    return true;
}

bool newDatabaseFile(AppState &app, const SsuHeader &header, const QString &path, int backupBanks,
                     Prompter &prompter) {
    QByteArray bytes;
    if (!prepareNew(app, header, path, bytes, prompter))
        return false;
    if (app.db)
        app.db->ClearDatabaseTables();
    const QByteArray native = QFile::encodeName(path);
    if (KRXCreateDbFile(libraryOwner(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                        native.constData(), 0, backupBanks) == 0)
        return false;
    app.curFileType = 4;
    app.bDBModified = true;
    return true;
}

bool openUserDatabase(AppState &app, const QString &path, Prompter &prompter) {
    if (!checkSsuFile(path, app.workSsuHeader, prompter))
        return false;
    app.bShareModified = false;
    app.ssuHeader = app.workSsuHeader;
    if (app.ssuHeader.FileType != 4) {
        prompter.warn(QStringLiteral("The file type is not supported by this tool!"));
        return false;
    }
    if (!app.db)
        return false;
    const QString recordBuffer = app.tempFile(QStringLiteral("db.bin"));
    const bool parsed = KRXParseDbFile(libraryOwner(), nativePath(path).constData(),
                                       nativePath(recordBuffer).constData()) != 0;
    if (!parsed || !QFileInfo::exists(recordBuffer)) {
        prompter.tell(QStringLiteral("Parsing Database file failed!!"), kOpenErrorTitle);
        return false;
    }
    app.db->ClearDatabaseTables();
    const int64_t loaded = LoadRecordBuffer(recordBuffer, *app.db, prompter);
    QFile::remove(recordBuffer);
    if (loaded <= 0) {
        prompter.tell(QStringLiteral("Parsing Database file failed!"), kOpenErrorTitle);
        return false;
    }
    app.curFileType = 4;
    app.bDBModified = false;
    return true;
}

bool saveDatabaseFile(AppState &app, const QString &path, Prompter &prompter) {
    QByteArray header;
    if (!readHeaderFile(path, kSsuHeaderSize, header) || !QFileInfo(path).isFile()) {
        prompter.warn(QStringLiteral("Get SSU Header Failed!"));
        return false;
    }
    const QString recordBuffer = app.tempFile(QStringLiteral("Database.bin"));
    if (!app.db || !SaveRecordBuffer(recordBuffer, *app.db, prompter)) {
        prompter.warn(QStringLiteral("Save Database To File Failed!"));
        return false;
    }
    if (isReadOnlyFile(path)) {
        prompter.tell(QStringLiteral("Save File failed, this is read only!"));
        return false;
    }
    if (KRXWriteToDbFile(
            libraryOwner(), reinterpret_cast<const unsigned char *>(header.constData()),
            nativePath(recordBuffer).constData(), nativePath(path).constData(), 0, 0) == 0) {
        prompter.warn(QStringLiteral("Write to database failed!"));
        return false;
    }
    app.bDBModified = false;
    return true;
}

bool resumeDatabaseSession(AppState &app, const QString &path, Prompter &prompter) {
    const QString recordBuffer = app.tempFile(QStringLiteral("db.bin"));
    const bool parsed = KRXParseDbFile(libraryOwner(), nativePath(path).constData(),
                                       nativePath(recordBuffer).constData()) != 0;
    QFile::remove(recordBuffer);
    if (!parsed)
        return false;
    app.curFileType = 4;
    app.ssuHeader.clear();
    QByteArray header;
    int pos = 0;
    if (readHeaderFile(path, kSsuHeaderSize, header))
        parseSsuHeader(header, pos, app.ssuHeader, ssuHeaderIsBigEndian(header), prompter);
    return true;
}

} // namespace vantor
