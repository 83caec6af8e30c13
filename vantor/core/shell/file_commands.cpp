#include "file_commands.h"

#include "../database/record_bridge.h"
#include "../database/room.h"
#include "../database/sort_type.h"
#include "../database/undo_log.h"
#include "../database/working_db.h"
#include "../flash/image_file.h"
#include "../flash/share_bank_info.h"
#include "../flash/share_bank_size.h"
#include "app_state.h"
#include "check_writable.h"
#include "dbcodec.h"
#include "document.h"
#include "file_replace.h"
#include "formats/ssu_header.h"
#include "prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <functional>

namespace vantor {

namespace {

// Without a layout a share bank may hold this much.
constexpr int64_t kDefaultShareCapacity = 0x320000;
// The logo quality levels tried in turn while the bank exceeds its capacity.
constexpr std::array<int, 19> kLogoLevels = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                             11, 12, 13, 14, 15, 16, 27, 38, 49};
constexpr SubFile kLogos[] = {SubFile::PowerLogo, SubFile::TvLogo, SubFile::RadioLogo};

const QString kOpenErrorTitle = QStringLiteral("Open File Error");
// The title of the record buffer writer's own save messages.
constexpr char kSaveDatabaseTitle[] = "Save Database to File";

QByteArray nativePath(const QString &path) {
    return QFile::encodeName(path);
}

const unsigned char *bytesOf(const QByteArray &b) {
    return reinterpret_cast<const unsigned char *>(b.constData());
}

bool littleEndian(const QByteArray &header80) {
    return header80.size() >= kSsuHeaderSize && !formats::ssu::isBigEndian(bytesOf(header80));
}

// The library's byte order as a header's Flags bit 7 names it.
void setOrderOf(const QByteArray &header80) {
    KRXSetEndian(littleEndian(header80) ? 0 : 1);
}

// The header record of 80 header bytes, read in their own byte order.
SsuHeader headerOf(const QByteArray &header80, Prompter &prompter) {
    setOrderOf(header80);
    SsuHeader h;
    int pos = 0;
    parseSsuHeader(header80, pos, h, !littleEndian(header80), prompter);
    return h;
}

// The processing indicator for the length of a step.
class Processing {
  public:
    explicit Processing(const FileCommandHooks &hooks) : hooks_(hooks) { set(true); }
    ~Processing() { off(); }
    Processing(const Processing &) = delete;
    Processing &operator=(const Processing &) = delete;
    void off() {
        if (on_)
            set(false);
    }

  private:
    void set(bool on) {
        on_ = on;
        if (hooks_.processing)
            hooks_.processing(on);
    }
    const FileCommandHooks &hooks_;
    bool on_ = false;
};

void putWord(QByteArray &b, qsizetype at, uint32_t v, bool little) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (little ? 8 * i : 8 * (3 - i))) & 0xFF);
}

void removeWorkingFiles(const QString &folder) {
    const QDir dir(folder);
    QFile::remove(dir.filePath(QStringLiteral("info.bin")));
    for (const char *name : kShareBankSubFiles)
        QFile::remove(dir.filePath(QLatin1String(name)));
}

// A new database starts with the sort type "channel".
void startNewTables(AppState &app) {
    if (!app.db)
        return;
    try {
        storeSortType(*app.db, kNewSortType);
    } catch (const SqlError &) {
        // The save reads the type again and reports a failing working database there.
    }
}

// The file the working tables are saved into, whose layout bounds the rows every editor may
// add (database/room.h); none for a share bank's default database.
void bindFileRoom(AppState &app, const QByteArray &header80) {
    if (app.db)
        app.db->setFileHeader(header80);
}

// A new file is modified until saved: no step of its history matches a file.
void forgetSavePoint(AppState &app) {
    if (app.db)
        app.db->history().forgetSavePoint();
}

// The codec library back in the state the file under edit left it (byte order, bank
// counts, current type and mode) after a failed open or New handed it another file: the
// user database is parsed again, a share bank split again, into scratch files dropped at
// once. Nothing of the document or the tables changes.
void restoreLibraryState(AppState &app) {
    const Document &doc = app.document;
    if (doc.dbFile().isEmpty())
        return;
    if (doc.isShareBank()) {
        const QString bankFile = doc.imageMode() ? doc.imageShareFile() : doc.shareFile();
        app.flashLayout.applyBankNumbers();
        splitShareBankFile(bankFile, app.scratchFile(QStringLiteral("info.bin")));
        removeWorkingFiles(app.scratchPath);
        QByteArray header80;
        if (readHeaderFile(bankFile, kSsuHeaderSize, header80))
            setOrderOf(header80);
        return;
    }
    const QString recordBuffer = app.scratchFile(QStringLiteral("db.bin"));
    KRXParseDbFile(libraryOwner(), nativePath(doc.dbFile()).constData(),
                   nativePath(recordBuffer).constData());
    QFile::remove(recordBuffer);
}

// A failed load leaves the file under edit as it was: its header, files, marks, editors and
// tables (the load ran as one unit of work), and the library's state restored.
OpenResult failOpen(AppState &app, Processing &busy, const QString &text, Prompter &prompter) {
    restoreLibraryState(app);
    busy.off();
    prompter.tell(text, kOpenErrorTitle);
    return OpenResult::Failed;
}

// Runs `load` on the working tables as one unit of work: when it fails (or a statement
// fails) the tables, their history included, are back as they were. False after a message.
bool loadTablesAsOneUnit(AppState &app, Prompter &prompter, const std::function<bool()> &load) {
    try {
        // Without a working database (a bank opened in one go keeps its database as bytes)
        // there are no tables to keep.
        if (!app.db)
            return load();
        WorkingDatabase::Transaction t(*app.db);
        if (!load())
            return false;
        t.commit();
        return true;
    } catch (const SqlError &e) {
        prompter.tell(e.message(), QStringLiteral("Load File to Database"));
        return false;
    }
}

// The state of a file just opened or created: its header and file, marks off, Save As
// offered.
void takeOpenedFile(Document &doc, const SsuHeader &header, const QString &dbFile,
                    const QString &shareFile, int activeType) {
    doc.setHeader(header);
    doc.setDbFile(dbFile);
    doc.setShareFile(shareFile);
    doc.setDbActiveType(activeType);
    doc.setActiveType(activeType);
    doc.setDbModified(false);
    doc.setShareModified(false);
    SaveCommands cmd;
    cmd.saveAsEntry = cmd.saveAsButton = true;
    doc.setSaveCommands(cmd);
}

OpenResult openDatabase(AppState &app, const QString &path, const SsuHeader &header,
                        Prompter &prompter, const FileCommandHooks &hooks) {
    Processing busy(hooks);
    const QString recordBuffer = app.scratchFile(QStringLiteral("db.bin"));
    QFile::remove(recordBuffer);
    const bool parsed = KRXParseDbFile(libraryOwner(), nativePath(path).constData(),
                                       nativePath(recordBuffer).constData()) != 0;
    if (!parsed || !QFileInfo::exists(recordBuffer)) {
        QFile::remove(recordBuffer);
        return failOpen(app, busy, QStringLiteral("Parsing Database file failed!!"), prompter);
    }
    const int32_t banks = KRXGetDbDataBankNum();
    const int32_t backups = KRXGetDbBackupBankNum();
    // The tables are replaced as one unit: a failure leaves the earlier file's.
    const bool loaded = loadTablesAsOneUnit(app, prompter, [&] {
        if (!app.db)
            return false;
        app.db->clearDatabaseTables();
        return loadRecordBuffer(recordBuffer, *app.db, prompter) > 0;
    });
    QFile::remove(recordBuffer);
    if (!loaded)
        return failOpen(app, busy, QStringLiteral("Parsing Database file failed!"), prompter);
    busy.off();
    Document &doc = app.document;
    // Nothing of an earlier file stays: the share bank's other editors are reset.
    doc.shareBank().resetAllBut(SubFile::DefaultDb);
    doc.leaveImageMode();
    doc.savedDbBankCount = banks;
    doc.savedDbBackupCount = backups;
    takeOpenedFile(doc, header, path, QString(), kActiveUserDb);
    QByteArray header80;
    readHeaderFile(path, kSsuHeaderSize, header80);
    bindFileRoom(app, header80);
    doc.announceDatabaseLoaded();
    return OpenResult::Opened;
}

// Splits `bankFile` into the Temp folder and loads its sub-files; `chosen` is the file the
// user opened (the image in image mode).
OpenResult openShareBank(AppState &app, const QString &bankFile, const QString &chosen,
                         const std::optional<ImageSource> &image, Prompter &prompter,
                         const FileCommandHooks &hooks) {
    Processing busy(hooks);
    const QString info = app.scratchFile(QStringLiteral("info.bin"));
    const QString folder = app.scratchPath;
    removeWorkingFiles(folder);
    QByteArray header80;
    readHeaderFile(bankFile, kSsuHeaderSize, header80);
    app.flashLayout.applyBankNumbers();
    const bool split = splitShareBankFile(bankFile, info);
    if (!split || !QFileInfo::exists(info)) {
        removeWorkingFiles(folder);
        return failOpen(app, busy, QStringLiteral("Parsing Share bank file failed!!"), prompter);
    }
    // The sub-files are read in the bank's own byte order, whatever the split left.
    setOrderOf(header80);
    ShareBankInfo read;
    bool loaded = readShareBankInfo(info, read);
    if (!loaded)
        prompter.tell(QStringLiteral("The file, ") + info + QStringLiteral(", is not exist."),
                      QStringLiteral("Load File to Database"));
    // The default database loads first, into the tables as one unit of work; only once it
    // has loaded are the other editors reset and loaded.
    bool editorsReset = false;
    bool bankLoaded = false;
    loaded = loaded && loadTablesAsOneUnit(app, prompter, [&] {
                 bankLoaded = app.document.shareBank().load(folder, read, !littleEndian(header80),
                                                            prompter, &editorsReset);
                 // Editors already reset cannot take the earlier file back: the tables stay
                 // empty with them and nothing is open.
                 return bankLoaded || editorsReset;
             });
    removeWorkingFiles(folder);
    if (!loaded || !bankLoaded) {
        if (editorsReset) {
            busy.off();
            prompter.tell(QStringLiteral("Parsing Share bank file failed!"), kOpenErrorTitle);
            app.document.closeFile();
            app.document.announceFileLoaded(); // the views show that nothing is open
            return OpenResult::Failed;
        }
        return failOpen(app, busy, QStringLiteral("Parsing Share bank file failed!"), prompter);
    }
    busy.off();
    Document &doc = app.document;
    if (image)
        doc.enterImageMode(*image);
    else
        doc.leaveImageMode();
    takeOpenedFile(doc, headerOf(header80, prompter), chosen, chosen, kActiveUserDb);
    bindFileRoom(app, {});
    doc.announceDatabaseLoaded();
    return OpenResult::Opened;
}

OpenResult openChecked(AppState &app, const QString &path, const SsuHeader &checked,
                       Prompter &prompter, const FileCommandHooks &hooks) {
    switch (checked.fileType) {
    case KRX_FILE_USER_DB:
        return openDatabase(app, path, checked, prompter, hooks);
    case KRX_FILE_SHARE_BANK:
        return openShareBank(app, path, path, std::nullopt, prompter, hooks);
    default:
        prompter.warn(QStringLiteral("The file type is not supported by this tool!"));
        return OpenResult::Failed;
    }
}

void refreshLogoSizes(Document &doc, const QString &bankFile) {
    doc.logoSizes = shareBankLogoSizes(bankFile);
}

// After a successful save the marks are off and Save waits for the next change.
void markSaved(Document &doc) {
    doc.setDbModified(false);
    doc.setShareModified(false);
    SaveCommands cmd = doc.saveCommands();
    cmd.saveEntry = cmd.saveButton = false;
    doc.setSaveCommands(cmd);
}

} // namespace

OpenResult openFile(AppState &app, const QString &path, Prompter &prompter,
                    const FileCommandHooks &hooks) {
    SsuHeader checked;
    if (!checkSsuFile(path, checked, prompter))
        return OpenResult::Failed;
    if (hooks.confirmHeader && !hooks.confirmHeader(checked))
        return OpenResult::Cancelled;
    app.workSsuHeader = checked;
    return openChecked(app, path, checked, prompter, hooks);
}

bool openUserDatabase(AppState &app, const QString &path, Prompter &prompter) {
    SsuHeader checked;
    if (!checkSsuFile(path, checked, prompter))
        return false;
    app.workSsuHeader = checked;
    if (checked.fileType != KRX_FILE_USER_DB) {
        prompter.warn(QStringLiteral("The file type is not supported by this tool!"));
        return false;
    }
    return openDatabase(app, path, checked, prompter, {}) == OpenResult::Opened;
}

OpenResult openImage(AppState &app, const QString &path, Prompter &prompter,
                     const FileCommandHooks &hooks) {
    ImageSource source;
    SsuHeader header;
    if (!checkImageFile(path, source, header, prompter))
        return OpenResult::Failed;
    if (hooks.confirmHeader && !hooks.confirmHeader(header))
        return OpenResult::Cancelled;
    app.workSsuHeader = header;
    const QString bankFile = app.document.imageShareFile();
    if (!extractImageShareBank(source, bankFile, prompter))
        return OpenResult::Failed;
    return openShareBank(app, bankFile, path, source, prompter, hooks);
}

int ssuFileType(const QString &path) {
    QByteArray head;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || (head = f.read(kSsuHeaderSize)).size() < kSsuHeaderSize)
        return KRX_FILE_NONE;
    const auto *p = bytesOf(head);
    return static_cast<int>(
        formats::ssu::number(p, formats::ssu::kFileType, formats::ssu::isBigEndian(p)));
}

bool newDatabaseFile(AppState &app, const SsuHeader &header, const QString &path, int backupBanks,
                     Prompter &prompter) {
    if (!checkWritable(path, QStringLiteral("New File"), accessDeniedMessage(kFileReadOnly),
                       prompter))
        return false;
    QByteArray bytes;
    int pos = 0;
    if (!composeSsuHeader(header, bytes, pos))
        return false;
    Document &doc = app.document;
    if (KRXCreateDbFile(libraryOwner(), bytesOf(bytes), nativePath(path).constData(), 0,
                        backupBanks) == 0) {
        // Nothing of the file under edit has changed.
        restoreLibraryState(app);
        return false;
    }
    doc.shareBank().reset();
    startNewTables(app);
    doc.leaveImageMode();
    takeOpenedFile(doc, header, path, QString(), kActiveUserDb);
    bindFileRoom(app, bytes);
    doc.setModified(kActiveUserDb, true);
    doc.setSaveCommands({true, true, true, true});
    forgetSavePoint(app);
    doc.announceDatabaseLoaded();
    return true;
}

bool newShareBankFile(AppState &app, const SsuHeader &header, const QString &path,
                      Prompter &prompter) {
    if (!checkWritable(path, QStringLiteral("New File"), accessDeniedMessage(kFileReadOnly),
                       prompter))
        return false;
    QByteArray bytes;
    int pos = 0;
    if (!composeSsuHeader(header, bytes, pos))
        return false;
    Document &doc = app.document;
    app.flashLayout.applyBankNumbers();
    const QByteArray native = nativePath(path);
    if (KRXSSUFile(libraryOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_CREATE,
                   reinterpret_cast<unsigned char *>(bytes.data()), native.constData(),
                   native.constData()) == 0) {
        // Nothing of the file under edit has changed.
        restoreLibraryState(app);
        return false;
    }
    doc.shareBank().reset();
    startNewTables(app);
    doc.leaveImageMode();
    // The library put the empty bank's length into the header bytes.
    takeOpenedFile(doc, headerOf(bytes, prompter), path, path, kActiveDefaultDb);
    bindFileRoom(app, {});
    setOrderOf(bytes);
    doc.shareBank().startEmpty(!littleEndian(bytes));
    doc.setDbModified(true);
    doc.setShareModified(true);
    doc.setSaveCommands({true, true, true, true});
    forgetSavePoint(app);
    doc.announceDatabaseLoaded();
    return true;
}

bool newFile(AppState &app, const SsuHeader &header, const QString &path, int backupBanks,
             Prompter &prompter) {
    switch (header.fileType) {
    case KRX_FILE_USER_DB:
        return newDatabaseFile(app, header, path, backupBanks, prompter);
    case KRX_FILE_SHARE_BANK:
        return newShareBankFile(app, header, path, prompter);
    default:
        prompter.tell(QStringLiteral("Cannot create file type ") +
                      QString::number(header.fileType));
        return false;
    }
}

bool saveDatabaseTo(AppState &app, const QByteArray &header80, const QString &path,
                    Prompter &prompter) {
    if (!app.db)
        return false;
    // Rows the file cannot keep refuse the save before anything is written: the save would
    // leave them out (and, in the table walk, whatever follows them).
    try {
        const QList<RoomShortfall> shortfall = saveShortfall(*app.db, header80);
        if (!shortfall.isEmpty()) {
            prompter.warn(shortfallMessage(shortfall), QLatin1String(kSaveDatabaseTitle));
            return false;
        }
    } catch (const SqlError &e) {
        prompter.warn(e.message(), QLatin1String(kSaveDatabaseTitle));
        return false;
    }
    // The record buffer is written in the byte order the database file will have.
    setOrderOf(header80);
    const QString recordBuffer = app.scratchFile(QStringLiteral("Database.bin"));
    if (!saveRecordBuffer(recordBuffer, *app.db, prompter)) {
        prompter.warn(QStringLiteral("Save Database To File Failed!"));
        return false;
    }
    if (isReadOnlyFile(path)) {
        QFile::remove(recordBuffer);
        prompter.tell(QStringLiteral("Save File failed, this is read only!"));
        return false;
    }
    // The library writes a scratch file; only a save it reports nothing wrong with (no count
    // cut, no other warning) replaces the file, so a failed save leaves it as it was.
    const QString built = app.scratchFile(QStringLiteral("DatabaseOut.bin"));
    QFile::remove(built);
    bool written = false, problem = false;
    {
        LibraryMessageWatch watch;
        written = KRXWriteToDbFile(libraryOwner(), bytesOf(header80),
                                   nativePath(recordBuffer).constData(),
                                   nativePath(built).constData(), 0, 0) != 0;
        problem = watch.problemReported();
    }
    QFile::remove(recordBuffer);
    QByteArray bytes;
    QString reason;
    if (written && !problem) {
        QFile f(built);
        written = f.open(QIODevice::ReadOnly) && !(bytes = f.readAll()).isEmpty() &&
                  replaceFileContents(path, bytes, &reason);
    }
    QFile::remove(built);
    if (!written || problem) {
        if (!reason.isEmpty())
            prompter.warn(withCause(QStringLiteral("Write to database failed!"), reason));
        else
            prompter.warn(QStringLiteral("Write to database failed!"));
        return false;
    }
    app.db->history().markSaved();
    return true;
}

bool saveDatabaseFile(AppState &app, const QString &path, Prompter &prompter) {
    QByteArray header;
    if (!QFileInfo(path).isFile() || !readHeaderFile(path, kSsuHeaderSize, header)) {
        prompter.warn(QStringLiteral("Get SSU Header Failed!"));
        return false;
    }
    if (!saveDatabaseTo(app, header, path, prompter))
        return false;
    app.document.setDbModified(false);
    return true;
}

namespace {

// Whether the bank built from the sub-files written into `folder` keeps within `capacity`:
// the file the build makes is measured (directory entries, image head and CRC, DataOffset,
// 64 KiB blocks), not only the sub-files' sum.
bool builtBankFits(const QString &folder, const QByteArray &header80,
                   const std::array<uint32_t, kShareBankSubFileCount> &sizes, int64_t capacity) {
    std::array<uint32_t, kShareBankSubFileCount> lengths{};
    for (int i = 0; i < kShareBankSubFileCount; ++i)
        if (sizes[i] > 0)
            lengths[i] = static_cast<uint32_t>(
                QFileInfo(QDir(folder).filePath(subFileName(static_cast<SubFile>(i)))).size());
    const uint32_t dataOffset =
        header80.size() >= kSsuHeaderSize
            ? formats::ssu::number(bytesOf(header80), formats::ssu::kDataOffset,
                                   !littleEndian(header80))
            : 0;
    return capacity >= 0 && shareBankFits(dataOffset, lengths, uint64_t(capacity));
}

} // namespace

bool saveShareBankTo(AppState &app, const QByteArray &header80, const QString &target,
                     Prompter &prompter) {
    if (isReadOnlyFile(target)) {
        prompter.tell(QStringLiteral("Save File failed, this is read only!"));
        return false;
    }
    ShareBankContent &content = app.document.shareBank();
    const QString folder = app.scratchFile(QString());
    const bool little = littleEndian(header80);
    setOrderOf(header80);
    if (!content.beginSave(prompter))
        return false;
    uint32_t count = 0, total = 0;
    std::array<uint32_t, kShareBankSubFileCount> sizes{};
    const auto writeOne = [&](SubFile sub, int quality, uint32_t &n, uint32_t &sum) {
        // Each writer sees the bank's own byte order, whatever an earlier call left.
        setOrderOf(header80);
        const int64_t size = content.write(sub, folder, quality, !little, prompter);
        if (size < 0)
            return false;
        sizes[static_cast<size_t>(sub)] = static_cast<uint32_t>(size);
        if (size > 0) {
            ++n;
            sum += static_cast<uint32_t>(size);
        }
        return true;
    };
    const auto fail = [&] {
        removeWorkingFiles(folder);
        return false;
    };

    for (int i = 0; i < static_cast<int>(SubFile::PowerLogo); ++i)
        if (!writeOne(static_cast<SubFile>(i), 0, count, total))
            return fail();

    const int64_t capacity =
        app.flashLayout.valid ? int64_t(app.flashLayout.shareSize) : kDefaultShareCapacity;
    // Logos that can be encoded again shrink level by level until the bank fits; kept
    // logos are written once as they are.
    const bool scalable = content.hasQualityLogos();
    int lastLevel = 0;
    uint32_t logoCount = count, logoTotal = total;
    for (const int level : scalable ? std::vector<int>(kLogoLevels.begin(), kLogoLevels.end())
                                    : std::vector<int>{0}) {
        logoCount = count;
        logoTotal = total;
        bool encoded = false;
        for (SubFile logo : kLogos) {
            if (!writeOne(logo, level, logoCount, logoTotal))
                return fail();
            const SubFileEditor *e = content.editor(logo);
            encoded = encoded || (e && e->takesQuality() && sizes[size_t(logo)] > 0);
        }
        lastLevel = level;
        if (!encoded || builtBankFits(folder, header80, sizes, capacity))
            break;
    }
    count = logoCount;
    total = logoTotal;
    if (lastLevel > 15)
        prompter.tell(QStringLiteral("These logo quality is poor,because logo big too"),
                      QStringLiteral("Logo information"), PromptIcon::Information);

    QByteArray info = header80.left(kSsuHeaderSize);
    info.resize(kShareBankInfoSize, '\0');
    putWord(info, 80, count, little);
    putWord(info, 84, total, little);
    putWord(info, 88, 0, little);
    for (int i = 0; i < kShareBankSubFileCount; ++i)
        putWord(info, 92 + 4 * i, sizes[i], little);
    const QString infoPath = app.scratchFile(QStringLiteral("info.bin"));
    if (!checkWritable(infoPath, QStringLiteral("Save Database to File"),
                       accessDeniedMessage(kFolderReadOnly), prompter))
        return fail();
    if (QString cause; !replaceFileContents(infoPath, info, &cause)) {
        prompter.warn(replaceFailureText(accessDeniedMessage(kFolderReadOnly), infoPath, cause),
                      QStringLiteral("Save Database to File"));
        return fail();
    }
    const bool built = buildShareBankFile(infoPath, target);
    removeWorkingFiles(folder);
    if (!built)
        return false;
    if (app.db)
        app.db->history().markSaved();
    content.announceSaved();
    const int64_t length = QFileInfo(target).size() - kSsuMinFileSize;
    if (capacity < length)
        prompter.tell(QStringLiteral("Data Lenght(0x") + QString::number(length, 16).toUpper() +
                      QStringLiteral(") > Sharebank max lenght(0x") +
                      QString::number(capacity, 16).toUpper() + QStringLiteral(")"));
    return true;
}

bool saveFile(AppState &app, Prompter &prompter, const FileCommandHooks &hooks) {
    Document &doc = app.document;
    if (doc.isShareBank()) {
        const QString target = doc.imageMode() ? doc.imageShareFile() : doc.shareFile();
        Processing busy(hooks);
        QByteArray head;
        bool ok = QFileInfo(target).isFile() && readHeaderFile(target, kSsuHeaderSize, head);
        if (!ok)
            prompter.tell(QStringLiteral("Get ssu file header fails!"),
                          QStringLiteral("Read file"));
        ok = ok && saveShareBankTo(app, head, target, prompter);
        if (ok)
            refreshLogoSizes(doc, target);
        busy.off();
        if (!ok) {
            prompter.warn(QStringLiteral("Save share bank Failed!!"));
            return false;
        }
        markSaved(doc);
        return true;
    }
    if (doc.dbFile().isEmpty() || doc.dbActiveType() != kActiveUserDb)
        return false;
    Processing busy(hooks);
    const bool ok = saveDatabaseFile(app, doc.dbFile(), prompter);
    busy.off();
    if (!ok) {
        prompter.warn(QStringLiteral("Save Database Failed!"));
        return false;
    }
    markSaved(doc);
    return true;
}

namespace {

bool saveImageAs(AppState &app, const QString &target, Prompter &prompter,
                 const FileCommandHooks &hooks) {
    Document &doc = app.document;
    ImageSource source = doc.image();
    if (!samePath(target, source.file)) {
        if (!checkWritable(target, QStringLiteral("Save as image"),
                           accessDeniedMessage(kFileReadOnly), prompter))
            return false;
        if (!QFileInfo(source.file).isFile()) {
            prompter.tell(QStringLiteral("SSU file no found,") + source.file,
                          QStringLiteral("save as image"));
            return false;
        }
    }
    // The bank under edit first, then the image rebuilt around it.
    if (!saveFile(app, prompter, hooks))
        return false;
    Processing busy(hooks);
    if (!writeRebuiltImage(source, doc.imageShareFile(), target, prompter))
        return false;
    source.file = target;
    doc.enterImageMode(source);
    doc.setShareFile(target);
    doc.setDbFile(target);
    return true;
}

} // namespace

bool saveAsFile(AppState &app, const SaveAsRequest &request, Prompter &prompter,
                const FileCommandHooks &hooks) {
    Document &doc = app.document;
    if (doc.imageMode()) {
        if (!saveImageAs(app, request.target, prompter, hooks))
            return false;
        doc.announceFileLoaded();
        return true;
    }
    const int currentType = doc.header().fileType;
    if (currentType != KRX_FILE_USER_DB && currentType != KRX_FILE_SHARE_BANK)
        return false;

    QByteArray header80;
    int resultType = currentType;
    if (request.wizard) {
        SsuHeader h = request.wizard->header;
        resultType = request.wizard->fileType;
        h.fileType = static_cast<uint16_t>(resultType);
        if (resultType == KRX_FILE_USER_DB)
            h.fileLen += kSsuMinFileSize;
        int pos = 0;
        if (!composeSsuHeader(h, header80, pos)) {
            prompter.tell(QStringLiteral("Write SSU Header error"));
            return false;
        }
    } else {
        const QString source = currentType == KRX_FILE_SHARE_BANK ? doc.shareFile() : doc.dbFile();
        if (!QFileInfo(source).isFile() || !readHeaderFile(source, kSsuHeaderSize, header80)) {
            prompter.tell(QStringLiteral("Open file ") + source + QStringLiteral(" failed!"),
                          QStringLiteral("SaveAsFileError"));
            return false;
        }
    }
    const QString &target = request.target;
    if (!checkWritable(target, QStringLiteral("Save as Database File"),
                       accessDeniedMessage(kFileReadOnly), prompter))
        return false;

    Processing busy(hooks);
    if (resultType == KRX_FILE_USER_DB) {
        const bool ok = saveDatabaseTo(app, header80, target, prompter);
        busy.off();
        if (!ok) {
            prompter.warn(QStringLiteral("Save Database Failed!"));
            return false;
        }
        // A share bank saved as a user database keeps only its database.
        doc.shareBank().resetAllBut(SubFile::DefaultDb);
        takeOpenedFile(doc, headerOf(header80, prompter), target, QString(), kActiveUserDb);
        bindFileRoom(app, header80);
    } else {
        // A user database becoming a share bank: the other editors start an empty bank in
        // its byte order (as New does), so the bank's windows edit it at once.
        const bool fromUserDb = currentType != KRX_FILE_SHARE_BANK;
        if (fromUserDb) {
            doc.shareBank().resetAllBut(SubFile::DefaultDb);
            doc.shareBank().startEmpty(!littleEndian(header80));
        }
        const bool ok = saveShareBankTo(app, header80, target, prompter);
        if (ok)
            refreshLogoSizes(doc, target);
        busy.off();
        if (!ok) {
            if (fromUserDb)
                doc.shareBank().resetAllBut(SubFile::DefaultDb);
            prompter.warn(QStringLiteral("Save share bank Failed!!"));
            return false;
        }
        QByteArray written;
        readHeaderFile(target, kSsuHeaderSize, written);
        takeOpenedFile(doc, headerOf(written, prompter), target, target, kActiveUserDb);
        bindFileRoom(app, {});
    }
    if (request.wizard && request.wizard->customize)
        markAsCustomize(target, prompter);
    doc.announceFileLoaded();
    return true;
}

bool exportImageData(AppState &app, const QString &target, Prompter &prompter) {
    const Document &doc = app.document;
    if (!doc.imageMode())
        return false;
    if (!checkWritable(target, QStringLiteral("Save as Database File"),
                       target + QStringLiteral(" ") + QLatin1String(kAccessDenied) +
                           QStringLiteral("\r\n") + QLatin1String(kFileReadOnly),
                       prompter))
        return false;
    return writeImageBin(doc.image(), doc.imageShareFile(), target, prompter);
}

bool exportImageRcu(AppState &app, const QString &target, Prompter &prompter) {
    const Document &doc = app.document;
    if (!doc.imageMode() || !checkRcuSystemFiles(app.appPath, prompter))
        return false;
    if (!checkWritable(target, QStringLiteral("Save as Database File"),
                       target + QStringLiteral(" ") + QLatin1String(kAccessDenied) +
                           QStringLiteral("\r\n") + QLatin1String(kFileReadOnly),
                       prompter))
        return false;
    return writeImageRcu(doc.image(), doc.imageShareFile(), app.appPath, target, prompter);
}

bool samePath(const QString &a, const QString &b) {
    const auto canonical = [](const QString &p) {
        const QFileInfo info(p);
        const QString c = info.canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
    };
    return canonical(a) == canonical(b);
}

bool resumeDatabaseSession(AppState &app, const QString &path, Prompter &prompter) {
    const QString recordBuffer = app.scratchFile(QStringLiteral("db.bin"));
    const bool parsed = KRXParseDbFile(libraryOwner(), nativePath(path).constData(),
                                       nativePath(recordBuffer).constData()) != 0;
    QFile::remove(recordBuffer);
    if (!parsed)
        return false;
    QByteArray header;
    readHeaderFile(path, kSsuHeaderSize, header);
    Document &doc = app.document;
    takeOpenedFile(doc, headerOf(header, prompter), path, QString(), kActiveUserDb);
    bindFileRoom(app, header);
    return true;
}

bool resumeShareBankSession(AppState &app, const QString &chosen,
                            const std::optional<ImageSource> &image, Prompter &prompter) {
    Document &doc = app.document;
    const QString bankFile = image ? doc.imageShareFile() : chosen;
    QByteArray header;
    if (!QFileInfo(bankFile).isFile() || !readHeaderFile(bankFile, kSsuHeaderSize, header))
        return false;
    app.flashLayout.applyBankNumbers();
    if (image)
        doc.enterImageMode(*image);
    else
        doc.leaveImageMode();
    // Opened as a share bank, it is one, whatever a Customize marking made of its type.
    SsuHeader h = headerOf(header, prompter);
    h.fileType = KRX_FILE_SHARE_BANK;
    takeOpenedFile(doc, h, chosen, chosen, kActiveUserDb);
    bindFileRoom(app, {});
    return true;
}

} // namespace vantor
