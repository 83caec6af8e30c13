// The file commands end to end on files built by hand from the layout tables: user
// databases, share banks and whole-flash images opened, saved, saved as and exported, and
// what a cancelled or failed step leaves behind.
// Before any Qt header: the fixture names a field "slots", which Qt defines as a keyword.
#include "db_image_fixture.h"

#include "core_fixture.h"
#include "record_buffer_builder.h"
#include "sharebank_fixture.h"

#include "database/room.h"
#include "database/sort_type.h"
#include "database/working_db.h"
#include "dbcodec.h"
#include "keymaps/key_map_session.h"
#include "keymaps/key_map_sub_files.h"
#include "shell/dbconfig_file.h"
#include "shell/document.h"
#include "shell/file_commands.h"
#include "shell/startup.h"
#include "syspara/param_sub_files.h"
#include "syspara/system_parameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vantor;

namespace {

// Copies a ByteVec into a QByteArray of the same size, while bv copies the other way, so the
// fixture builders and the Qt file helpers can be mixed.
QByteArray q(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}
ByteVec bv(const QByteArray &b) {
    return ByteVec(b.begin(), b.end());
}

// A sub-file cut as the bank's directory keeps it: header bytes and data.
using Part = std::pair<uint8_t, std::pair<ByteVec, ByteVec>>;
// Splits a whole sub-file into its first headerLength bytes and the rest under its tag. For
// example, the 19-byte system parameter file cut at 2 gives 2 header bytes and 17 data bytes.
Part cut(uint8_t tag, const QByteArray &file, int headerLength) {
    return {tag, {bv(file.left(headerLength)), bv(file.mid(headerLength))}};
}

// An editor that records what the share bank asks of it.
class RecordingEditor : public SubFileEditor {
  public:
    void reset() override { ++resets; }
    // Always reports success. An empty path or a file that will not open leaves bytes empty, which
    // is what a bank without this sub-file hands over.
    bool load(const QString &path, bool, Prompter &) override {
        loads << path;
        QFile f(path);
        bytes = path.isEmpty() || !f.open(QIODevice::ReadOnly) ? QByteArray() : f.readAll();
        return true;
    }
    // Returns the number of bytes written, or 0 without writing when nothing is held or the file
    // will not open.
    int64_t save(const QString &path, int, bool, Prompter &) override {
        QFile f(path);
        if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly))
            return 0;
        return f.write(bytes);
    }
    // Read by the tests: resets counts reset() calls, loads keeps every path load() got in order,
    // and bytes holds the last file read.
    int resets = 0;
    QStringList loads;
    QByteArray bytes;
};

class FileCommandsTest : public CoreTest {
  protected:
    // Every test starts from a finished startup. The messages startup produced are cleared so that
    // each test sees only its own prompter texts.
    FileCommandsTest() {
        EXPECT_TRUE(runStartup(app, prompter, app.appPath));
        prompter.clear();
    }

    // A 7-bank user database of 2 networks with 2 transponders of 3 services each.
    QByteArray userDatabase(uint32_t seed = 77) {
        // 2 networks × 2 transponders × 3 services gives the 12 SatService rows that the user
        // database tests count after opening.
        const dbfix::TestDb db = dbfix::makeDb(2, 2, 3, seed, false);
        dbfix::ImageShape shape;
        shape.layout = dbfix::openingLayout(7);
        return q(dbfix::buildDbFile(db, shape, "VT100"));
    }

    // The sub-files of a share bank in directory order; `syspara` and `defdb` can be left out.
    std::vector<Part> bankParts(bool little, bool defdb = true, bool syspara = true) {
        // Tags follow directory order. The default database keeps a 14-byte header, the system
        // parameters 2 bytes and the pictures their first 7 bytes, while the customer, RE and SP
        // files have no header.
        std::vector<Part> parts;
        if (defdb)
            parts.push_back(cut(0xA0, sampleRecordBuffer(!little, "DefaultNet- S-3"), 14));
        if (syspara)
            parts.push_back(cut(0xB0, QByteArray("\x01\x02SYSTEM-PARAMETERS", 19), 2));
        parts.push_back(cut(0xB1, QByteArray("CUSTOMER"), 0));
        parts.push_back(cut(0xC0, QByteArray("\x01\x00\x01KEY-ONE-14BYTEIR-DATA", 25), 18));
        parts.push_back(cut(0xC1, QByteArray("\x01\x00\x02\x00PFRONT", 10), 6));
        parts.push_back(cut(0xC2, QByteArray("RE"), 0));
        parts.push_back(cut(0xC3, QByteArray("SP"), 0));
        parts.push_back(cut(0xF4, QByteArray("POLOGO-power-on-picture"), 7));
        parts.push_back(cut(0xF5, QByteArray("TVLOGO-tv-picture"), 7));
        parts.push_back(cut(0xF6, QByteArray("RALOGO-radio-picture"), 7));
        return parts;
    }

    SsuFields bankFields(bool little) {
        // Flag 0x80 marks a little-endian bank, and data version 3 is the same for every bank
        // built here.
        SsuFields f;
        f.fileType = KRX_FILE_SHARE_BANK;
        f.flags = little ? 0x80 : 0;
        f.dataVersion = 3;
        return f;
    }

    QByteArray shareBank(bool little, bool defdb = true, bool syspara = true) {
        // The parts are packed in the bank's byte order, wrapped into a bank image and then into
        // an SSU file with the fields above.
        const SbImage img = packSubFiles(bankParts(little, defdb, syspara), little);
        return q(makeSbSsuFile(bankFields(little), makeSbImage(img)));
    }

    OpenResult open(const QString &relative, bool confirm = true) {
        // confirmHeader answers the file header confirmation with `confirm`, so open(name, false)
        // gets as far as that step and then cancels.
        FileCommandHooks hooks;
        hooks.confirmHeader = [confirm](const SsuHeader &) { return confirm; };
        return openFile(app, path(relative), prompter, hooks);
    }

    int count(const char *table) {
        return app.db->countRows(QStringLiteral("FROM ") + QLatin1String(table));
    }

    Document &doc() { return app.document; }
};

TEST_F(FileCommandsTest, UserDatabaseOpensSavesAndSavesAs) {
    // The copy equals db.ssu byte for byte because the Save before it already wrote the edit into
    // db.ssu.
    writeFile("db.ssu", userDatabase());
    ASSERT_EQ(open("db.ssu"), OpenResult::Opened) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(doc().dbFile(), path("db.ssu"));
    EXPECT_EQ(doc().header().fileType, 4);
    EXPECT_FALSE(doc().isShareBank());
    EXPECT_FALSE(doc().dbModified());
    EXPECT_EQ(count("SatService"), 12);

    app.db->exec("UPDATE SatNetwork SET SatName='EDITED' WHERE SatNo=1");
    // setModified sets the user database mark, and a successful Save clears it and turns off the
    // Save button.
    doc().setModified(kActiveUserDb, true);
    ASSERT_TRUE(saveFile(app, prompter));
    EXPECT_FALSE(doc().dbModified());
    EXPECT_FALSE(doc().saveCommands().saveButton);

    // Save As with the file's own header: the same database under a new name.
    ASSERT_TRUE(saveAsFile(app, {path("copy.ssu"), std::nullopt}, prompter));
    EXPECT_EQ(doc().dbFile(), path("copy.ssu"));
    EXPECT_EQ(readFile("copy.ssu"), readFile("db.ssu"));
    // The tables are emptied before reopening, so the 12 services and the edited name can only
    // come from copy.ssu.
    app.db->clearDatabaseTables();
    ASSERT_EQ(open("copy.ssu"), OpenResult::Opened);
    EXPECT_EQ(count("SatService"), 12);
    EXPECT_EQ(app.db->countRows("FROM SatNetwork WHERE SatName='EDITED'"), 1);
}

TEST_F(FileCommandsTest, SaveThatWouldLeaveRowsOutFailsAndKeepsTheMark) {
    writeFile("db.ssu", userDatabase());
    ASSERT_EQ(open("db.ssu"), OpenResult::Opened);
    const QByteArray before = readFile("db.ssu");
    // The 33 LNBs are more than the 32 that the file's layout keeps. Save stops with a message
    // naming the shortfall, leaves db.ssu as it was and keeps the mark, and deleting one row lets
    // the same Save pass.
    for (int i = 1; i <= 33; ++i)
        app.db->exec("INSERT INTO SatLNB (idx,LoFreq) VALUES (?,9750)", {i});
    doc().setModified(kActiveUserDb, true);
    prompter.clear();
    EXPECT_FALSE(saveFile(app, prompter));
    ASSERT_FALSE(prompter.shown().isEmpty());
    EXPECT_EQ(prompter.shown().first().title, "Save Database to File");
    EXPECT_TRUE(prompter.shown().first().text.contains(
        "SatLNB: 33 LNBs, the file keeps 32: 1 would be left out"))
        << prompter.texts().join('|').toStdString();
    EXPECT_EQ(prompter.texts().last(), "Save Database Failed!");
    EXPECT_TRUE(doc().dbModified());
    EXPECT_EQ(readFile("db.ssu"), before);
    // Save As into a file of the same layout is refused the same way.
    EXPECT_FALSE(saveAsFile(app, {path("copy.ssu"), std::nullopt}, prompter));
    EXPECT_FALSE(QFileInfo::exists(path("copy.ssu")));

    app.db->exec("DELETE FROM SatLNB WHERE idx=33");
    EXPECT_TRUE(saveFile(app, prompter)) << prompter.texts().join('|').toStdString();
    EXPECT_FALSE(doc().dbModified());
}

TEST_F(FileCommandsTest, ShareBankDefaultDatabaseThatWouldLoseRowsIsNotSaved) {
    writeFile("bank.ssu", shareBank(false));
    ASSERT_EQ(open("bank.ssu"), OpenResult::Opened);
    const QByteArray before = readFile("bank.ssu");
    // fileRoom gives how many LNBs the bank's default database can hold. The table is filled to
    // exactly one more: with room 32, rows go up to idx 33, so the message names room + 1 and
    // room.
    const int room = fileRoom(*app.db, RoomKind::Lnbs);
    for (int i = count("SatLNB") + 1; i <= room + 1; ++i)
        app.db->exec("INSERT INTO SatLNB (idx,LoFreq) VALUES (?,9750)", {i});
    doc().setModified(kActiveUserDb, true);
    prompter.clear();
    EXPECT_FALSE(saveFile(app, prompter));
    EXPECT_TRUE(prompter.texts().join('|').contains(
        QStringLiteral("SatLNB: %1 LNBs, the file keeps %2: 1 would be left out")
            .arg(room + 1)
            .arg(room)))
        << prompter.texts().join('|').toStdString();
    EXPECT_EQ(prompter.texts().last(), "Save share bank Failed!!");
    EXPECT_EQ(readFile("bank.ssu"), before);
    EXPECT_TRUE(doc().dbModified());
}

TEST_F(FileCommandsTest, CancelAtFileHeaderInfoChangesNothing) {
    writeFile("db.ssu", userDatabase());
    writeFile("bank.ssu", shareBank(false));
    ASSERT_EQ(open("db.ssu"), OpenResult::Opened);
    doc().setModified(kActiveUserDb, true);
    // The header, save commands and checked file type are taken before the cancelled opens.
    // Cancelling on a bank or on the open file itself must leave each of them, the mark and the
    // tables unchanged.
    const SsuHeader header = doc().header();
    const SaveCommands commands = doc().saveCommands();
    const uint16_t checkedType = app.workSsuHeader.fileType;

    for (const char *other : {"bank.ssu", "db.ssu"}) {
        EXPECT_EQ(open(other, false), OpenResult::Cancelled);
        EXPECT_EQ(app.workSsuHeader.fileType, checkedType);
        EXPECT_EQ(doc().dbFile(), path("db.ssu"));
        EXPECT_EQ(doc().header().fileType, header.fileType);
        EXPECT_EQ(doc().header().fileLen, header.fileLen);
        EXPECT_TRUE(doc().dbModified());
        EXPECT_EQ(doc().saveCommands(), commands);
        EXPECT_EQ(count("SatService"), 12);
    }
}

TEST_F(FileCommandsTest, OtherTypesAreRefusedAndChangeNothing) {
    writeFile("db.ssu", userDatabase());
    ASSERT_EQ(open("db.ssu"), OpenResult::Opened);
    // Types 5 and 8 are refused with a single message before anything of the open user database
    // changes.
    for (uint16_t type : {5, 8}) {
        SsuFields f;
        f.fileType = type;
        writeFile("other.ssu", q(makeSsuFile(f, ByteVec(100, 0x55))));
        prompter.clear();
        EXPECT_EQ(open("other.ssu"), OpenResult::Failed);
        EXPECT_EQ(prompter.texts(), QStringList{"The file type is not supported by this tool!"});
        EXPECT_EQ(doc().dbFile(), path("db.ssu"));
        EXPECT_EQ(count("SatService"), 12);
    }
}

TEST_F(FileCommandsTest, ReadOnlyTargetLeavesTheFileAsItWas) {
    writeFile("db.ssu", userDatabase());
    writeFile("bank.ssu", shareBank(true));
    for (const char *name : {"db.ssu", "bank.ssu"}) {
        ASSERT_EQ(open(name), OpenResult::Opened);
        app.db->exec("UPDATE SatNetwork SET SatName='EDITED'");
        const QByteArray before = readFile(name);
        // With only read permissions left, Save must refuse. Write permission is given back at the
        // end of each pass so that the next name and later writes are not blocked.
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::ReadGroup);
        prompter.clear();
        EXPECT_FALSE(saveFile(app, prompter));
        EXPECT_TRUE(prompter.texts().contains("Save File failed, this is read only!"));
        EXPECT_EQ(readFile(name), before) << name;
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(FileCommandsTest, UnchangedShareBankSavesByteIdentical) {
    for (const bool little : {false, true}) {
        // In each byte order, an unchanged bank opens with 3 services and saves with no message to
        // exactly the bytes it was built from.
        const QByteArray original = shareBank(little);
        writeFile("bank.ssu", original);
        ASSERT_EQ(open("bank.ssu"), OpenResult::Opened) << prompter.texts().join('|').toStdString();
        EXPECT_TRUE(doc().isShareBank());
        EXPECT_EQ(doc().shareFile(), path("bank.ssu"));
        EXPECT_EQ(count("SatService"), 3);
        // keptBytes gives the whole sub-file with header and data joined again, not only the 13
        // bytes after the 7-byte head.
        EXPECT_EQ(doc().shareBank().keptBytes(SubFile::RadioLogo), "RALOGO-radio-picture");
        // Whatever byte order an earlier library call left, the bank's own is used.
        KRXSetEndian(little ? 1 : 0);
        prompter.clear();
        ASSERT_TRUE(saveFile(app, prompter)) << prompter.texts().join('|').toStdString();
        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();
        EXPECT_EQ(readFile("bank.ssu").toHex(), original.toHex()) << little;
        EXPECT_TRUE(doc().logoSizes.valid);
        // The logo size is the sum of the picture data after their 7-byte heads: 23 − 7 = 16, 17 −
        // 7 = 10 and 20 − 7 = 13.
        EXPECT_EQ(doc().logoSizes.logoSize, 16u + 10u + 13u);
        // Nothing is left in the Temp folder for the next bank to pick up.
        EXPECT_FALSE(QFileInfo::exists(app.tempFile("info.bin")));
        EXPECT_FALSE(QFileInfo::exists(app.tempFile("syspara.bin")));
    }
}

TEST_F(FileCommandsTest, EditorsAreResetBeforeABankLoads) {
    // sys is registered as the system parameter editor before any bank opens. b.ssu lacks both the
    // default database and the system parameters.
    RecordingEditor sys;
    doc().shareBank().setEditor(SubFile::SysPara, &sys);
    writeFile("a.ssu", shareBank(false));
    writeFile("b.ssu", shareBank(false, false, false));
    ASSERT_EQ(open("a.ssu"), OpenResult::Opened);
    EXPECT_EQ(sys.bytes, QByteArray("\x01\x02SYSTEM-PARAMETERS", 19));
    const int resets = sys.resets;
    ASSERT_EQ(open("b.ssu"), OpenResult::Opened);
    // Opening b.ssu resets the editor once more and then loads it with an empty path, since b.ssu
    // holds no system parameter file.
    EXPECT_EQ(sys.resets, resets + 1);
    EXPECT_EQ(sys.loads.back(), QString());
    // No default database in this bank: the tables of the previous one are gone.
    EXPECT_EQ(count("SatNetwork"), 0);
    // Saved, it holds no system parameters and no default database either.
    ASSERT_TRUE(saveFile(app, prompter));
    ASSERT_EQ(open("b.ssu"), OpenResult::Opened);
    EXPECT_TRUE(sys.bytes.isEmpty());
    EXPECT_EQ(doc().shareBank().keptBytes(SubFile::CusPara), "CUSTOMER");
    // Unregistered here because sys goes out of scope at the end of the test, while the document
    // belongs to the fixture and lives longer.
    doc().shareBank().setEditor(SubFile::SysPara, nullptr);
}

TEST_F(FileCommandsTest, ParametersLoadAndSaveThroughTheDocument) {
    SystemParameters params;
    {
        // While it lives, ParamSubFiles is the SysPara editor, so the bytes land in params and not
        // in the bank's kept bytes. Leaving the scope unregisters it, as the last check shows.
        ParamSubFiles editors(doc(), [&params]() -> SystemParameters & { return params; });
        const QByteArray original = shareBank(true);
        writeFile("bank.ssu", original);
        ASSERT_EQ(open("bank.ssu"), OpenResult::Opened);
        EXPECT_FALSE(params.bigEndian());
        EXPECT_TRUE(params.useSysPara());
        EXPECT_EQ(params.sysParaBytes(), QByteArray("\x01\x02SYSTEM-PARAMETERS", 19));
        EXPECT_TRUE(doc().shareBank().keptBytes(SubFile::SysPara).isEmpty());
        ASSERT_TRUE(saveFile(app, prompter));
        EXPECT_EQ(readFile("bank.ssu"), original);
        // Without the mark the bank is saved without "syspara.bin".
        params.setUseSysPara(false);
        ASSERT_TRUE(saveFile(app, prompter));
        ASSERT_EQ(open("bank.ssu"), OpenResult::Opened);
        EXPECT_FALSE(params.useSysPara());
    }
    EXPECT_EQ(doc().shareBank().editor(SubFile::SysPara), nullptr);
}

TEST_F(FileCommandsTest, KeyMapsLoadAndSaveThroughTheDocument) {
    // KeyMapSubFiles ties the session to the document. A new bank with flags 0x80 opens the
    // session as little-endian, and an IR map added to it survives save, close and reopen.
    KeyMapSession session(path("Config/KeyName.cfg"));
    KeyMapSubFiles editors(doc(), session);
    SsuHeader h;
    h.venderName = "VANTOR";
    h.productModel = "VT100";
    h.chipName = "CHIP";
    h.softwareVersion = "1.0";
    h.fileType = KRX_FILE_SHARE_BANK;
    h.flags = 0x80;
    ASSERT_TRUE(newShareBankFile(app, h, path("bank.ssu"), prompter));
    EXPECT_TRUE(session.bankOpen());
    EXPECT_TRUE(session.little());
    IrKeyMap map;
    map.customerCode = 0x12;
    map.keys = {1, 2, 3};
    session.maps().ir.maps.push_back(map);
    ASSERT_TRUE(saveFile(app, prompter)) << prompter.texts().join('|').toStdString();
    doc().closeFile();
    EXPECT_FALSE(session.bankOpen());
    ASSERT_EQ(open("bank.ssu"), OpenResult::Opened) << prompter.texts().join('|').toStdString();
    EXPECT_TRUE(session.bankOpen());
    ASSERT_EQ(session.maps().ir.maps.size(), 1u);
    EXPECT_EQ(session.maps().ir.maps[0].customerCode, 0x12);
}

TEST_F(FileCommandsTest, FailedShareBankBuildLeavesTheFile) {
    writeFile("bank.ssu", shareBank(false));
    ASSERT_EQ(open("bank.ssu"), OpenResult::Opened);
    const QByteArray before = readFile("bank.ssu");
    // A parameter file the build refuses (shorter than its header).
    doc().shareBank().setKeptBytes(SubFile::SysPara, "x");
    // The share bank mark makes Save rebuild the bank. The refused build must leave bank.ssu
    // unchanged and the mark still set.
    doc().setModified(kActiveShareBank, true);
    prompter.clear();
    EXPECT_FALSE(saveFile(app, prompter));
    EXPECT_EQ(prompter.texts().back(), "Save share bank Failed!!");
    EXPECT_EQ(readFile("bank.ssu"), before);
    EXPECT_TRUE(doc().shareModified());
}

TEST_F(FileCommandsTest, OverCapacityBankIsSavedAfterTheMessage) {
    writeFile("bank.ssu", shareBank(false));
    ASSERT_EQ(open("bank.ssu"), OpenResult::Opened);
    // A flash layout allowing only 0x100 bytes of share bank space brings up the length message,
    // yet the save goes ahead and writes the same bytes that a fresh shareBank(false) builds.
    app.flashLayout.valid = true;
    app.flashLayout.shareSize = 0x100;
    prompter.clear();
    ASSERT_TRUE(saveFile(app, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"Data Lenght(0x10000) > Sharebank max lenght(0x100)"});
    EXPECT_EQ(readFile("bank.ssu"), shareBank(false));
}

TEST_F(FileCommandsTest, SaveAsNeverEmptiesTheTargetFirst) {
    writeFile("db.ssu", userDatabase());
    writeFile("target.ssu", "the earlier file");
    ASSERT_EQ(open("db.ssu"), OpenResult::Opened);
    // With app.db moved out the tables cannot be read, and the failed Save As must leave
    // target.ssu holding its earlier text. app.db is put back afterwards for the fixture.
    auto db = std::move(app.db); // the working tables cannot be read
    EXPECT_FALSE(saveAsFile(app, {path("target.ssu"), std::nullopt}, prompter));
    EXPECT_EQ(readFile("target.ssu"), "the earlier file");
    app.db = std::move(db);
}

TEST_F(FileCommandsTest, ShareBankSavedAsUserDatabaseAndBack) {
    writeFile("bank.ssu", shareBank(false));
    ASSERT_EQ(open("bank.ssu"), OpenResult::Opened);
    SaveAsWizardResult wizard;
    wizard.header.venderName = "VANTOR";
    wizard.header.productModel = "VT100";
    wizard.header.chipName = "CHIP";
    wizard.header.softwareVersion = "2.0";
    wizard.header.fileLen = 7 * 0x10000;
    wizard.fileType = KRX_FILE_USER_DB;
    // The bank's connections are in modes 0 and 1; a 7-bank file without a configuration
    // keeps one mode, so the save refuses rather than drop mode 1.
    EXPECT_FALSE(saveAsFile(app, {path("user.ssu"), wizard}, prompter));
    EXPECT_TRUE(prompter.texts().join('|').contains("SatConnect: connections in modes 0 to 1"));
    EXPECT_FALSE(QFileInfo::exists(path("user.ssu")));
    // With the shipped configurations, as the program starts, it keeps modes 0 to 8.
    sendDBConfigsToLibrary(
        readDBConfigFile(QStringLiteral(VANTOR_PACKAGING_CONFIG "/dbconfig.cfg")));
    ASSERT_TRUE(saveAsFile(app, {path("user.ssu"), wizard}, prompter))
        << prompter.texts().join('|').toStdString();
    // After a Save As to a user database the document leaves share bank mode, with no share file
    // and no kept logo bytes.
    EXPECT_FALSE(doc().isShareBank());
    EXPECT_TRUE(doc().shareFile().isEmpty());
    EXPECT_TRUE(doc().shareBank().keptBytes(SubFile::TvLogo).isEmpty());
    // The requested 7 × 0x10000 data bytes plus 84: the 80-byte SSU header and the 4-byte CRC
    // after the data.
    EXPECT_EQ(QFileInfo(path("user.ssu")).size(), 7 * 0x10000 + 84);
    SsuHeader checked;
    EXPECT_TRUE(checkSsuFile(path("user.ssu"), checked, prompter));
    EXPECT_EQ(checked.fileType, 4);

    // And back into a share bank, marked as a Customize file afterwards.
    wizard.fileType = KRX_FILE_SHARE_BANK;
    // With customize set, the saved bank checks out as file type 8, the type markAsCustomize
    // writes into bytes 76 and 77.
    wizard.customize = true;
    ASSERT_TRUE(saveAsFile(app, {path("bank2.ssu"), wizard}, prompter));
    EXPECT_TRUE(doc().isShareBank());
    EXPECT_TRUE(checkSsuFile(path("bank2.ssu"), checked, prompter));
    EXPECT_EQ(checked.fileType, 8);
}

TEST_F(FileCommandsTest, CustomizeMarkingPatchesTypeAndCrcOnly) {
    SsuFields f;
    f.fileType = KRX_FILE_USER_DB;
    f.flags = 0x80;
    // A 300-byte payload gives a 384-byte file: 80 header bytes, the payload and a 4-byte CRC.
    // Marking rewrites bytes 76–77 to 08 00 and the CRC, while bytes 0–75 and 78–379 stay the
    // same.
    const QByteArray original = q(makeSsuFile(f, ByteVec(300, 0x3C)));
    writeFile("x.ssu", original);
    ASSERT_TRUE(markAsCustomize(path("x.ssu"), prompter));
    const QByteArray marked = readFile("x.ssu");
    ASSERT_EQ(marked.size(), original.size());
    EXPECT_EQ(marked.mid(76, 2), QByteArray("\x08\x00", 2));
    EXPECT_EQ(marked.left(76), original.left(76));
    EXPECT_EQ(marked.mid(78, marked.size() - 82), original.mid(78, original.size() - 82));
    // The last four bytes, read big-endian, must equal the CRC-32 of every byte before them.
    EXPECT_EQ(beU32(bv(marked), marked.size() - 4),
              referenceCrc32(reinterpret_cast<const unsigned char *>(marked.constData()),
                             size_t(marked.size() - 4)));
    // A 4-byte file is shorter than an SSU header, so it is refused with the header error.
    writeFile("short.ssu", "tiny");
    EXPECT_FALSE(markAsCustomize(path("short.ssu"), prompter));
    EXPECT_EQ(prompter.texts().back(), "Get ssu header from file " + path("short.ssu") + " error");
}

TEST_F(FileCommandsTest, PathsAreComparedCanonicallyAndCaseSensitively) {
    // samePath resolves "." and ".." segments and symbolic links before comparing, and a change of
    // case alone gives a different path.
    writeFile("a/x.ssu", "x");
    EXPECT_TRUE(samePath(path("a/x.ssu"), path("a/../a/./x.ssu")));
    EXPECT_FALSE(samePath(path("a/x.ssu"), path("a/X.ssu")));
    QFile::link(path("a/x.ssu"), path("link.ssu"));
    EXPECT_TRUE(samePath(path("link.ssu"), path("a/x.ssu")));
}

// A whole-flash image: code, the share bank, erased flash behind it, more code.
class ImageTest : public FileCommandsTest {
  protected:
    // kBankAt is where the bank starts within the SSU payload. kErased bytes of 0xFF follow the
    // bank, then 0x200 bytes of 0x22.
    static constexpr int kBankAt = 0x100; // in the image's data
    static constexpr int kErased = 0x4000;

    ImageTest() {
        bankImage = makeSbImage(packSubFiles(bankParts(false), false));
        ByteVec data(kBankAt, 0x11);
        data.insert(data.end(), bankImage.begin(), bankImage.end());
        data.insert(data.end(), kErased, 0xFF);
        data.insert(data.end(), 0x200, 0x22);
        SsuFields f;
        f.fileType = KRX_FILE_WHOLE_FLASH;
        image = q(makeSsuFile(f, data));
        writeFile("img.ssu", image);
        // img.rcu holds the same payload between an 8-byte head and a tail, which is why the image
        // opens with rcuOffset 8. The two imagercu files are what the RCU export puts around the
        // data.
        writeFile("img.rcu", "RCU-HEAD" + image.mid(80, image.size() - 84) + "RCU-TAIL");
        writeFile("imagercu/rcuhead.bin", "HEAD");
        writeFile("imagercu/rcuend.bin", "END");
    }
    // The SSU payload is the file without its 80-byte header and its 4-byte trailing CRC.
    QByteArray data() const { return image.mid(80, image.size() - 84); }

    OpenResult openImg(const QString &relative = "img.ssu") {
        return openImage(app, path(relative), prompter);
    }

    ByteVec bankImage;
    QByteArray image;
};

TEST_F(ImageTest, OpensSavesAndExports) {
    ASSERT_EQ(openImg(), OpenResult::Opened) << prompter.texts().join('|').toStdString();
    EXPECT_TRUE(doc().imageMode());
    EXPECT_TRUE(doc().isShareBank());
    // shareOffset counts from the start of the SSU file: 80 header bytes + 0x100 = 336.
    EXPECT_EQ(doc().image().shareOffset, 80u + kBankAt);
    EXPECT_EQ(doc().image().rcuOffset, 8u);
    EXPECT_EQ(count("SatService"), 3);

    ASSERT_TRUE(exportImageData(app, path("out.bin"), prompter));
    EXPECT_EQ(readFile("out.bin"), data());
    ASSERT_TRUE(exportImageRcu(app, path("out.rcu"), prompter));
    EXPECT_EQ(readFile("out.rcu"), "HEAD" + data() + "END");

    // An edit saved into the bank goes into the exports; nothing else of the image changes.
    app.db->exec("UPDATE SatNetwork SET SatName='EDITED' WHERE SatNo=1");
    // Save puts the edit into the document's bank but leaves img.ssu byte for byte as it was. The
    // export then carries the edited bank between the untouched code and the erased bytes.
    ASSERT_TRUE(saveFile(app, prompter));
    EXPECT_EQ(readFile("img.ssu"), image);
    ASSERT_TRUE(exportImageData(app, path("out.bin"), prompter));
    const QByteArray out = readFile("out.bin");
    ASSERT_EQ(out.size(), data().size());
    EXPECT_EQ(out.left(kBankAt), data().left(kBankAt));
    EXPECT_TRUE(out.mid(kBankAt, int(bankImage.size())).contains("EDITED"));
    EXPECT_EQ(out.mid(kBankAt + int(bankImage.size())),
              data().mid(kBankAt + int(bankImage.size())));

    // Save As writes the rebuilt image, which opens again with the edit.
    ASSERT_TRUE(saveAsFile(app, {path("img2.ssu"), std::nullopt}, prompter));
    SsuHeader checked;
    EXPECT_TRUE(checkSsuFile(path("img2.ssu"), checked, prompter));
    EXPECT_EQ(readFile("img2.ssu").mid(80, out.size()), out);
    EXPECT_EQ(doc().image().file, path("img2.ssu"));
}

TEST_F(ImageTest, RcuExportNeedsTheSystemFilesAndWritesNothingWithout) {
    ASSERT_EQ(openImg(), OpenResult::Opened);
    // Without rcuhead.bin the export stops with one message and creates no output file.
    QFile::remove(path("imagercu/rcuhead.bin"));
    prompter.clear();
    EXPECT_FALSE(exportImageRcu(app, path("out.rcu"), prompter));
    EXPECT_EQ(prompter.texts(),
              QStringList{"Vnt tool system file(" + path("imagercu/rcuhead.bin") + ") no exist"});
    EXPECT_FALSE(QFileInfo::exists(path("out.rcu")));
}

TEST_F(ImageTest, RefusedBeforeAnythingIsUnpacked) {
    // Three refusals: an RCU file that does not match, a missing RCU file, and a user database
    // paired with an identical RCU file. The image's share file is never created and image mode
    // stays off.
    writeFile("img.rcu", "RCU-HEAD something else RCU-TAIL");
    EXPECT_EQ(openImg(), OpenResult::Failed);
    EXPECT_EQ(prompter.texts().back(), "ssu file and rcu file do not match");
    EXPECT_FALSE(QFileInfo::exists(doc().imageShareFile()));
    QFile::remove(path("img.rcu"));
    EXPECT_EQ(openImg(), OpenResult::Failed);
    EXPECT_EQ(prompter.texts().back(), "Rcu file not found," + path("img.rcu"));
    writeFile("db.ssu", userDatabase());
    writeFile("db.rcu", readFile("db.ssu"));
    EXPECT_EQ(openImg("db.ssu"), OpenResult::Failed);
    EXPECT_EQ(prompter.texts().back(), "This file is not a image file");
    EXPECT_FALSE(doc().imageMode());
}

TEST_F(ImageTest, BankWithABadCrcIsNotTaken) {
    // One byte of the bank image is flipped and the payload ends right after the bank. The RCU
    // file is the bare payload.
    bankImage[30] ^= 0xFF;
    ByteVec payload(kBankAt, 0x11);
    payload.insert(payload.end(), bankImage.begin(), bankImage.end());
    SsuFields f;
    f.fileType = KRX_FILE_WHOLE_FLASH;
    image = q(makeSsuFile(f, payload));
    writeFile("img.ssu", image);
    writeFile("img.rcu", image.mid(80, image.size() - 84));
    EXPECT_EQ(openImg(), OpenResult::Failed);
    EXPECT_EQ(prompter.texts().back(), "No find ShareBank data");
}

TEST_F(ImageTest, UsersOwnBankIsNeverOverwrittenByALaterImage) {
    // The user's bank is opened and saved first. Opening and saving an image afterwards must leave
    // bank.ssu byte for byte, because the image keeps its bank in a different file.
    writeFile("bank.ssu", shareBank(false));
    ASSERT_EQ(open("bank.ssu"), OpenResult::Opened);
    ASSERT_TRUE(saveFile(app, prompter));
    const QByteArray saved = readFile("bank.ssu");
    ASSERT_EQ(openImg(), OpenResult::Opened);
    ASSERT_TRUE(saveFile(app, prompter));
    EXPECT_EQ(readFile("bank.ssu"), saved);
    EXPECT_NE(doc().imageShareFile(), path("bank.ssu"));
}

TEST_F(FileCommandsTest, NewFilesOfBothTypes) {
    SsuHeader h;
    h.venderName = "VANTOR";
    h.productModel = "VT100";
    h.chipName = "CHIP";
    h.softwareVersion = "1.0";
    h.fileType = KRX_FILE_USER_DB;
    // This fileLen is not taken for the share bank below, which gets 0x10054 = 0x10000 + 84 bytes.
    h.fileLen = 7 * 0x10000 + 84;
    // The row inserted before New is gone after it, since a new user database starts with empty
    // tables and is marked modified.
    app.db->exec("INSERT INTO SatNetwork (SatNo) VALUES (1)");
    ASSERT_TRUE(newFile(app, h, path("new.ssu"), 0, prompter));
    EXPECT_EQ(count("SatNetwork"), 0);
    EXPECT_EQ(doc().dbFile(), path("new.ssu"));
    EXPECT_TRUE(doc().dbModified());
    h.fileType = KRX_FILE_SHARE_BANK;
    ASSERT_TRUE(newFile(app, h, path("newbank.ssu"), 0, prompter));
    EXPECT_TRUE(doc().isShareBank());
    EXPECT_EQ(doc().header().fileLen, 0x10054u);
    // A new bank opens with its default database active and both marks set, while New refuses type
    // 3.
    EXPECT_EQ(doc().activeType(), kActiveDefaultDb);
    EXPECT_TRUE(doc().shareModified() && doc().dbModified());
    h.fileType = KRX_FILE_PRIVATE_DATA;
    EXPECT_FALSE(newFile(app, h, path("x.ssu"), 0, prompter));
    EXPECT_EQ(prompter.texts().back(), "Cannot create file type 3");
}

TEST_F(FileCommandsTest, AFailedOpenLeavesTheFileUnderEditWhole) {
    writeFile("db.ssu", userDatabase());
    // A user database the library cannot parse, and a share bank whose default database
    // breaks off (its header names more networks than follow).
    SsuFields damaged;
    damaged.fileType = KRX_FILE_USER_DB;
    writeFile("damaged.ssu", q(makeSsuFile(damaged, ByteVec(100, 0x55))));
    std::vector<Part> parts = bankParts(false);
    parts[0] = cut(0xA0, sampleRecordBuffer(true, "DefaultNet- S-3").left(40), 14);
    writeFile("broken-bank.ssu",
              q(makeSbSsuFile(bankFields(false), makeSbImage(packSubFiles(parts, false)))));
    SsuFields other;
    other.fileType = 5;
    writeFile("type5.ssu", q(makeSsuFile(other, ByteVec(100, 0x55))));

    // Each failing open must leave the edited db.ssu fully in place, including its header type,
    // mark, tables and the edited name.
    ASSERT_EQ(open("db.ssu"), OpenResult::Opened);
    app.db->exec("UPDATE SatNetwork SET SatName='EDITED' WHERE SatNo=1");
    doc().setModified(kActiveUserDb, true);
    for (const char *name : {"damaged.ssu", "broken-bank.ssu", "type5.ssu"}) {
        prompter.clear();
        EXPECT_EQ(open(name), OpenResult::Failed) << name;
        EXPECT_FALSE(prompter.texts().isEmpty()) << name;
        EXPECT_EQ(doc().dbFile(), path("db.ssu")) << name;
        EXPECT_EQ(doc().header().fileType, 4) << name;
        EXPECT_TRUE(doc().dbModified()) << name;
        EXPECT_EQ(count("SatService"), 12) << name;
        EXPECT_EQ(app.db->countRows("FROM SatNetwork WHERE SatName='EDITED'"), 1) << name;
    }
    // The library is back in the file's state: Save writes it, and it opens with the edit.
    ASSERT_TRUE(saveFile(app, prompter)) << prompter.texts().join('|').toStdString();
    // Clearing the tables before reopening shows that the edit comes from the saved file.
    app.db->clearDatabaseTables();
    ASSERT_EQ(open("db.ssu"), OpenResult::Opened);
    EXPECT_EQ(count("SatService"), 12);
    EXPECT_EQ(app.db->countRows("FROM SatNetwork WHERE SatName='EDITED'"), 1);
}

TEST_F(FileCommandsTest, TheSortTypeIsAFieldOfTheDefaultDatabase) {
    // Byte 13 of the record buffer's header: 7 ("non-favorite extention first").
    std::vector<Part> parts = bankParts(false);
    QByteArray defdb = sampleRecordBuffer(true, "DefaultNet- S-3");
    defdb[13] = 7;
    parts[0] = cut(0xA0, defdb, 14);
    writeFile("bank.ssu",
              q(makeSbSsuFile(bankFields(false), makeSbImage(packSubFiles(parts, false)))));
    ASSERT_EQ(open("bank.ssu"), OpenResult::Opened);
    EXPECT_EQ(readSortType(*app.db), 7);
    // Unchanged, it saves byte for byte; chosen anew, it is saved and opens again.
    const QByteArray original = readFile("bank.ssu");
    ASSERT_TRUE(saveFile(app, prompter));
    EXPECT_EQ(readFile("bank.ssu"), original);
    // After a Save with sort type 1, the 3 stored without saving is lost on reopen, which reads 1
    // from the file.
    storeSortType(*app.db, 1);
    ASSERT_TRUE(saveFile(app, prompter));
    EXPECT_NE(readFile("bank.ssu"), original);
    storeSortType(*app.db, 3);
    ASSERT_EQ(open("bank.ssu"), OpenResult::Opened);
    EXPECT_EQ(readSortType(*app.db), 1);

    // A new database starts with "channel".
    SsuHeader h;
    h.venderName = "VANTOR";
    h.productModel = "VT100";
    h.chipName = "CHIP";
    h.softwareVersion = "1.0";
    h.fileType = KRX_FILE_SHARE_BANK;
    ASSERT_TRUE(newFile(app, h, path("new.ssu"), 0, prompter));
    EXPECT_EQ(readSortType(*app.db), kNewSortType);
}

TEST_F(FileCommandsTest, AUserDatabaseSavedAsShareBankIsEditedAsOneAtOnce) {
    KeyMapSession session(path("Config/KeyName.cfg"));
    KeyMapSubFiles editors(doc(), session);
    writeFile("db.ssu", userDatabase());
    ASSERT_EQ(open("db.ssu"), OpenResult::Opened);
    EXPECT_FALSE(session.bankOpen());
    SaveAsWizardResult wizard;
    wizard.header.venderName = "VANTOR";
    wizard.header.productModel = "VT100";
    wizard.header.chipName = "CHIP";
    wizard.header.softwareVersion = "2.0";
    wizard.header.flags = 0x80;
    wizard.fileType = KRX_FILE_SHARE_BANK;
    int loads = 0;
    // fileLoaded is counted to check that Save As into a bank announces exactly one load. The key
    // map session then opens as a little-endian bank because of flags 0x80.
    QObject::connect(&doc(), &Document::fileLoaded, [&loads] { ++loads; });
    ASSERT_TRUE(saveAsFile(app, {path("bank.ssu"), wizard}, prompter))
        << prompter.texts().join('|').toStdString();
    EXPECT_TRUE(doc().isShareBank());
    EXPECT_EQ(loads, 1);
    // The key maps are a bank's, in the new file's byte order, as after New.
    EXPECT_TRUE(session.bankOpen());
    EXPECT_TRUE(session.little());
    // Reopened, the bank still carries the 12 services of the user database it came from.
    ASSERT_EQ(open("bank.ssu"), OpenResult::Opened);
    EXPECT_TRUE(session.bankOpen());
    EXPECT_EQ(count("SatService"), 12);
}

} // namespace
