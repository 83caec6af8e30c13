// vantor-cli on user database files: new, open, change by SQL, save, open again, dump.
#include "cli_runner.h"
#include "db_image_fixture.h"
#include "dbcodec.h"
#include "sharebank_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Copies fixture bytes into a QByteArray for writeFile.
QByteArray toQ(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}

// Each command is a separate vantor-cli run. Anything carried between runs lives in the
// application folder's working database.
class CliDbTest : public CliTest {
  protected:
    // A 7-bank big-endian database of 2 networks, 2 transponders each, 3 services each.
    void writeDatabase(const QString &name) {
        // Two networks with two transponders each and three services per transponder give 2, 4 and
        // 12 rows on open.
        const dbfix::TestDb db = dbfix::makeDb(2, 2, 3, 77, false);
        dbfix::ImageShape shape;
        shape.layout = dbfix::openingLayout(7);
        writeFile(name, toQ(dbfix::buildDbFile(db, shape, "VT100")));
    }
    // With no file, this dumps the working database; with a path, it dumps that file. Output that
    // does not parse as JSON gives an empty object, which the comparisons then catch.
    QJsonObject dump(const QStringList &file = {}) {
        const CliResult r = run(QStringList{"--json", "db", "dump"} + file);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }
};

TEST_F(CliDbTest, OpenChangeSaveAndOpenAgain) {
    writeDatabase("db.ssu");
    CliResult r = run({"--json", "db", "open", path("db.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QJsonObject counts = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // 2 networks x 2 transponders = 4, and 4 x 3 services = 12.
    EXPECT_EQ(counts["SatNetwork"].toInt(), 2);
    EXPECT_EQ(counts["SatTransponder"].toInt(), 4);
    EXPECT_EQ(counts["SatService"].toInt(), 12);

    // As the services editor does: the edited mark, then the name.
    sql("UPDATE SatService SET FLAG=1, ServiceName='RENAMED' WHERE ChannelNo=1 AND SysType=0 "
        "AND ServiceType=0");
    r = run({"db", "save", path("db.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path("db.ssu") + " Saved\n");
    // check validates the file that was just saved.
    EXPECT_EQ(run({"check", path("db.ssu")}).status, 0);

    // Reopening reloads from the file, so the rename is counted only if the save wrote it.
    r = run({"db", "open", path("db.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonArray services = dump()["services"].toArray();
    ASSERT_EQ(services.size(), 12);
    int renamed = 0;
    for (const QJsonValue &s : services)
        renamed += s.toObject()["ServiceName"].toString() == "RENAMED";
    // Only one of the twelve rows matches channel 1, system type 0 and service type 0, so exactly
    // one name changes.
    EXPECT_EQ(renamed, 1);
}

// Every undo and redo here runs in its own process, so the history has to survive between runs.
TEST_F(CliDbTest, UndoAndRedoOverSeparateRunsUntilTheNextOpen) {
    writeDatabase("db.ssu");
    ASSERT_EQ(run({"db", "open", path("db.ssu")}).status, 0);
    const QJsonObject opened = dump();
    CliResult r = run({"db", "undo"});
    // A freshly opened database has nothing to undo. The message goes to stderr and the status is
    // 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantor-cli: nothing to undo\n");

    ASSERT_EQ(run({"db", "network", "move", "2", "1"}).status, 0);
    const QJsonObject moved = dump();
    ASSERT_NE(moved, opened);
    ASSERT_EQ(run({"db", "network", "set", "1", "SatName=Renamed"}).status, 0);
    // Undo reverses the latest edit first, the rename, which leaves the moved state.
    r = run({"db", "undo"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Undo Edit Network 1 Satellite Name\n");
    EXPECT_EQ(dump(), moved);
    EXPECT_EQ(run({"db", "undo"}).out, "Undo Move Network 2 to 1\n");
    EXPECT_EQ(dump(), opened);

    r = run({"--json", "db", "redo"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // After one redo, the JSON names the step just redone, the step undo would now reverse (the
    // same one) and the next step still left to redo.
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["redone"].toString(), "Move Network 2 to 1");
    EXPECT_EQ(o["undo"].toString(), "Move Network 2 to 1");
    EXPECT_EQ(o["redo"].toString(), "Edit Network 1 Satellite Name");
    EXPECT_EQ(dump(), moved);

    // Opening a file starts the history anew.
    ASSERT_EQ(run({"db", "open", path("db.ssu")}).status, 0);
    EXPECT_EQ(run({"db", "undo"}).status, 1);
    EXPECT_EQ(run({"db", "redo"}).err, "vantor-cli: nothing to redo\n");
}

TEST_F(CliDbTest, SaveUsesTheCodePageOfTheSettings) {
    // Names are stored in the settings' code page (here a double-byte one) by every run.
    writeFile("app/vaz32.ini", "[TEXT]\r\nCodePage=936\r\n");
    newOpenDatabase();
    sql(QString::fromUtf8(
        "INSERT INTO SatNetwork(ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,IFChannelIdx,"
        "IFFreqIdx,TunerNo) VALUES(1,1,'\u4E2D\u6587',19.2,0,0,0,0,0);"
        "INSERT INTO SatTransponder(TransportNo,SatNo,SatName,Frequency,SymbolRate,Polarization,"
        "isHD,SysType) VALUES(1,1,'x',11700,27500,0,0,0);"
        "INSERT INTO SatService(ChannelNo,TransportNo,SatNo,SatName,ServiceType,ServiceName,"
        "ServiceID,SysType,FLAG) VALUES(1,1,1,'x',0,'\u4E2D\u6587\u53F0',100,0,1);"));
    ASSERT_EQ(run({"db", "save", path("db.ssu")}).status, 0);
    ASSERT_EQ(run({"db", "open", path("db.ssu")}).status, 0);
    const QJsonObject d = dump();
    EXPECT_EQ(d["networks"].toArray()[0].toObject()["SatName"].toString(),
              QString::fromUtf8("\u4E2D\u6587"));
    EXPECT_EQ(d["services"].toArray()[0].toObject()["ServiceName"].toString(),
              QString::fromUtf8("\u4E2D\u6587\u53F0"));
}

TEST_F(CliDbTest, DumpOfAFileLeavesTheWorkingDatabase) {
    writeDatabase("db.ssu");
    newOpenDatabase("empty.ssu");
    // Dumping a file does not load it into the working database, which still has no networks.
    EXPECT_EQ(dump({path("db.ssu")})["networks"].toArray().size(), 2);
    EXPECT_EQ(dump()["networks"].toArray().size(), 0); // still the empty one

    const CliResult text = run({"db", "dump", path("db.ssu")});
    EXPECT_EQ(text.status, 0);
    // In text form, each section is a name in brackets followed by tab-separated column names.
    EXPECT_TRUE(text.out.startsWith("[networks]\nShowIdx\tSatNo\tSatName\t"))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("[connections]\n"));

    // A fresh file carries the version the codec expects; a tab or line break inside a name
    // is escaped so that the columns hold.
    EXPECT_FALSE(run({"db", "dump", path("empty.ssu")}).err.contains("DB Version"));
    // In SQL the name is A, a tab, B, a line feed, C and a backslash; the dump writes these as \t,
    // \n and \\.
    sql("INSERT INTO SatNetwork(ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,IFChannelIdx,"
        "IFFreqIdx,TunerNo) VALUES(1,1,'A'||char(9)||'B'||char(10)||'C\\',19.2,0,0,0,0,0)");
    EXPECT_TRUE(run({"db", "dump"}).out.contains("\tA\\tB\\nC\\\\\t"));
}

// One-shot keys and params commands on a share bank leave the database that "db open" left
// in the working database.
TEST_F(CliDbTest, OneShotBankCommandsLeaveTheOpenDatabase) {
    writeDatabase("db.ssu");
    SsuFields f;
    f.fileType = KRX_FILE_SHARE_BANK;
    writeFile("bank.ssu", toQ(makeSbSsuFile(
                              f, makeSbImage(packSubFiles({{0xB1, {{}, {0x56, 0x78}}}}, false)))));
    // A parameter definition for the params command, and a key file for the fp import.
    writeFile("app/Config/SysPara.cfg", "[CUSTOMIZEPARA]\nPARAM=Id.2.16.1.1.\n");
    writeFile("fp.rc", "[FPKEY]\r\nRC_OK=RC_OK\r\nKEYHEADER=2\r\nKEYCODE=19,16\r\n");
    ASSERT_EQ(run({"db", "open", path("db.ssu")}).status, 0);
    // Edit the working database after open. The bank commands below must leave this edit in place.
    sql("UPDATE SatNetwork SET SatName='EDITED' WHERE SatNo=1");

    CliResult r = run({"keys", "import", path("bank.ssu"), "--kind", "fp", path("fp.rc")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({"params", "set", path("bank.ssu"), "Customize.Id=0X1234"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    const QJsonArray networks = dump()["networks"].toArray();
    ASSERT_EQ(networks.size(), 2);
    int edited = 0;
    for (const QJsonValue &n : networks)
        edited += n.toObject()["SatName"].toString() == "EDITED";
    EXPECT_EQ(edited, 1);
    // Save still writes to the file that db open loaded.
    r = run({"db", "save", path("db.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path("db.ssu") + " Saved\n");
}

TEST_F(CliDbTest, NewChecksTheWizardsRules) {
    const QStringList id = boxIdentity();
    // 0X18000 is 98304, one and a half times 64 KiB, so the wizard refuses it with status 1.
    CliResult r =
        run(QStringList{"db", "new", "--size", "0X18000"} + id + QStringList{path("a.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Vantor Tool: Data size must be an integer multiple of 64k\n");
    // Giving --banks and --size together ends with status 2.
    r = run(QStringList{"db", "new", "--banks", "7", "--size", "0X70000"} + id +
            QStringList{path("a.ssu")});
    EXPECT_EQ(r.status, 2);
    // A bank ID is one byte: the limit is named before the library is asked.
    r = run(QStringList{"db", "new", "--banks", "256"} + id + QStringList{path("a.ssu")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.startsWith("vantor-cli: --banks is 1 to 255")) << r.err.toStdString();
    // So is a size of more than 255 banks, before the wizard's checks and questions.
    for (const char *size : {"0X1000000", "0XFF0001", "16777216"}) {
        r = run(QStringList{"db", "new", "--size", size} + id + QStringList{path("a.ssu")});
        EXPECT_EQ(r.status, 2) << size;
        EXPECT_TRUE(r.err.startsWith("vantor-cli: --size is at most 0XFF0000"))
            << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("a.ssu")));
    }
    r = run(QStringList{"db", "new", "--banks", "7", "--data-version", "0X12"} + id +
            QStringList{path("a.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray a = readFile("a.ssu");
    // Seven 64 KiB banks plus 84 bytes, the same extra size the received file in the box test
    // carries.
    EXPECT_EQ(a.size(), 7 * 65536 + 84);
    // The data version given on the command line is stored at byte 78, and byte 77 is expected to
    // hold 4.
    EXPECT_EQ(static_cast<uint8_t>(a[78]), 0x12);
    EXPECT_EQ(static_cast<uint8_t>(a[77]), 4);
}

TEST_F(CliDbTest, FailuresOfOpenAndSave) {
    // Another file type is refused after the check; the working database stays.
    SsuFields f;
    f.fileType = KRX_FILE_BACKUP_DB;
    writeFile("backup.ssu", toQ(makeSsuFile(f, ByteVec(16, 0))));
    // A backup file passes the file check but is refused as an unsupported type.
    CliResult r = run({"db", "open", path("backup.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.endsWith("Vantor Tool: The file type is not supported by this tool!\n"))
        << r.err.toStdString();

    // The failed open left empty tables: a save does not write them anywhere.
    writeDatabase("db.ssu");
    const QByteArray db = readFile("db.ssu");
    // The failed open left the tables empty, so save refuses with a hint and leaves db.ssu
    // byte-for-byte as it was.
    r = run({"db", "save", path("db.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("run 'db open' first")) << r.err.toStdString();
    EXPECT_EQ(readFile("db.ssu"), db);

    // A file that is not a database is not written over.
    ASSERT_EQ(run({"db", "open", path("db.ssu")}).status, 0);
    const QByteArray before = readFile("backup.ssu");
    // With a database open, saving over a file of another type fails and leaves that file
    // unchanged.
    r = run({"db", "save", path("backup.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile("backup.ssu"), before);
}

} // namespace
