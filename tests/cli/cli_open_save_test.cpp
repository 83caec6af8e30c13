// vantor-cli file and image commands: a share bank opened, changed by SQL, saved and saved
// as a user database over separate runs; a whole-flash image opened and exported.
#include "cli_runner.h"
#include "dbcodec.h"
#include "record_buffer_builder.h"
#include "sharebank_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

QByteArray toQ(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}
ByteVec toV(const QByteArray &b) {
    return ByteVec(b.begin(), b.end());
}

class CliOpenSaveTest : public CliTest {
  protected:
    // A little-endian share bank: default database, customer parameters, a TV logo.
    QByteArray bankImage() {
        const QByteArray defdb = sampleRecordBuffer(false, "DefaultNet- S-3");
        return toQ(makeSbImage(packSubFiles({{0xA0, {toV(defdb.left(14)), toV(defdb.mid(14))}},
                                             {0xB1, {{}, toV("CUSTOMER")}},
                                             {0xF5, {toV("TVLOGO-"), toV("picture")}}},
                                            true)));
    }
    QByteArray bankFile() {
        SsuFields f;
        f.fileType = KRX_FILE_SHARE_BANK;
        f.flags = 0x80;
        return toQ(makeSbSsuFile(f, toV(bankImage())));
    }
};

TEST_F(CliOpenSaveTest, ShareBankOverSeparateRuns) {
    const QByteArray original = bankFile();
    writeFile("bank.ssu", original);
    CliResult r = run({"--json", "file", "open", path("bank.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["SatService"].toInt(), 3);

    // Saved unchanged in a later run: the same bytes, kept sub-files included.
    r = run({"file", "save"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path("bank.ssu") + " Saved\n");
    EXPECT_EQ(readFile("bank.ssu"), original);

    sql("UPDATE SatNetwork SET SatName='EDITED' WHERE SatNo=1");
    ASSERT_EQ(run({"file", "save", path("bank.ssu")}).status, 0);
    const QByteArray saved = readFile("bank.ssu");
    EXPECT_TRUE(saved.contains("EDITED"));
    EXPECT_TRUE(saved.contains("CUSTOMER"));
    EXPECT_TRUE(saved.contains("TVLOGO-") && saved.contains("picture"));
    EXPECT_EQ(run({"file", "save", path("other.ssu")}).status, 2);

    // Save As a user database under a header of its own. The bank's connections are in
    // modes 0 and 1: the installed configurations (as a first start seeds them) let a
    // 7-bank file keep modes 0 to 8; without one it keeps a single mode and the save refuses.
    writeFile("app/Config/dbconfig.cfg", ""); // present, so not seeded again, but empty
    r = run({"file", "save-as", "--type", "4", "--vendor", "V", "--model", "M540", "--chip", "C",
             "--version", "2", "--size", "0X70000", path("user.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("SatConnect: connections in modes 0 to 1")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("user.ssu")));
    QFile shipped(QFileInfo(cliProgram()).absolutePath() + "/../share/vantor/Config/dbconfig.cfg");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    writeFile("app/Config/dbconfig.cfg", shipped.readAll());
    r = run({"file", "save-as", "--type", "4", "--vendor", "V", "--model", "M540", "--chip", "C",
             "--version", "2", "--size", "0X70000", path("user.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray user = readFile("user.ssu");
    EXPECT_EQ(user.size(), 7 * 65536 + 84);
    EXPECT_EQ(user.mid(76, 2), QByteArray("\x04\x00", 2)); // type 4, little-endian header
    EXPECT_EQ(run({"check", path("user.ssu")}).status, 0);

    // A share bank saved as another one, marked as a Customize file; the session goes on
    // with it as a share bank.
    ASSERT_EQ(run({"file", "open", path("bank.ssu")}).status, 0);
    r = run({"file", "save-as", "--model-type", "540", "--customize", path("custom.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(readFile("custom.ssu").mid(76, 2), QByteArray("\x08\x00", 2));
    EXPECT_EQ(run({"check", path("custom.ssu")}).status, 0);
    r = run({"file", "save"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path("custom.ssu") + " Saved\n");

    // A refused open leaves the session, tables and all: "file open" of a type-5 file,
    // "db open" of a share bank.
    SsuFields five;
    five.fileType = 5;
    writeFile("type5.ssu", toQ(makeSsuFile(five, ByteVec(100, 0x55))));
    r = run({"file", "open", path("type5.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("The file type is not supported by this tool!"))
        << r.err.toStdString();
    EXPECT_EQ(run({"db", "open", path("bank.ssu")}).status, 1);
    r = run({"file", "save"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path("custom.ssu") + " Saved\n");
    EXPECT_TRUE(readFile("custom.ssu").contains("EDITED"));

    // "db open" of a user database ends the file session.
    ASSERT_EQ(run({"db", "open", path("user.ssu")}).status, 0);
    r = run({"file", "save"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("no file is open")) << r.err.toStdString();
}

// The default database's sort type: chosen, saved, and there again after another open.
TEST_F(CliOpenSaveTest, SortTypeIsSavedWithTheShareBank) {
    writeFile("bank.ssu", bankFile());
    ASSERT_EQ(run({"file", "open", path("bank.ssu")}).status, 0);
    CliResult r = run({"db", "sort-type"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "0 service ID\n"); // as the file holds it
    EXPECT_EQ(run({"db", "sort-type", "Name Z-A?"}).status, 2);
    EXPECT_EQ(run({"db", "sort-type", "15"}).status, 2);
    ASSERT_EQ(run({"db", "sort-type", "Name A-Z"}).status, 0);
    ASSERT_EQ(run({"file", "save"}).status, 0);
    ASSERT_EQ(run({"file", "open", path("bank.ssu")}).status, 0);
    EXPECT_EQ(run({"db", "sort-type"}).out, "1 Name A-Z\n");
    ASSERT_EQ(run({"db", "sort-type", "3"}).status, 0);
    EXPECT_EQ(run({"--json", "db", "sort-type"}).out.simplified(),
              "{ \"sortType\": 3, \"text\": \"channel\" }");
}

// One-shot keys, params and logo commands on another bank, each in a run of its own, leave the
// share bank that "file open" left under edit as it was: working database, kept sub-files.
TEST_F(CliOpenSaveTest, OneShotBankCommandsLeaveTheOpenFileAlone) {
    writeFile("bank.ssu", bankFile());
    SsuFields f;
    f.fileType = KRX_FILE_SHARE_BANK;
    const QByteArray otherDb = sampleRecordBuffer(true, "OtherNet- S-3");
    writeFile("other.ssu",
              toQ(makeSbSsuFile(f, makeSbImage(packSubFiles(
                                       {{0xA0, {toV(otherDb.left(14)), toV(otherDb.mid(14))}},
                                        {0xB1, {{}, toV("OTHERCUS")}}},
                                       false)))));
    writeFile("app/Config/SysPara.cfg", "[CUSTOMIZEPARA]\nPARAM=Id.2.32.1.1.\n");
    writeFile("fp.rc", "[FPKEY]\r\nRC_OK=RC_OK\r\nKEYHEADER=2\r\nKEYCODE=19,16\r\n");
    ASSERT_EQ(run({"file", "open", path("bank.ssu")}).status, 0);
    sql("UPDATE SatNetwork SET SatName='EDITED' WHERE SatNo=1");

    CliResult r = run({"keys", "import", path("other.ssu"), "--kind", "fp", path("fp.rc")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({"params", "set", path("other.ssu"), "Customize.Id=0X11223344"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({"keys", "show", path("other.ssu"), "--kind", "fp"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("FP maps: 1, in use 0\n")) << r.out.toStdString();
    r = run({"params", "show", path("other.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Customize.Id=0X11223344")) << r.out.toStdString();
    r = run({"logo", "remove", path("other.ssu"), "--tv"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({"logo", "list", path("other.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("TV logo: none")) << r.out.toStdString();

    r = run({"file", "save"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray saved = readFile("bank.ssu");
    EXPECT_TRUE(saved.contains("EDITED"));
    EXPECT_TRUE(saved.contains("CUSTOMER"));
    EXPECT_TRUE(saved.contains("TVLOGO-") && saved.contains("picture"));
    EXPECT_FALSE(saved.contains("OTHERCUS"));
    EXPECT_FALSE(saved.contains("OtherNet"));
    // The other bank's default database went back as it was.
    EXPECT_TRUE(readFile("other.ssu").contains("OtherNet"));
}

TEST_F(CliOpenSaveTest, ImageOpensAndExports) {
    const QByteArray data = QByteArray(0x40, 'C') + bankImage() + QByteArray(0x100, '\xFF');
    SsuFields f;
    f.fileType = KRX_FILE_WHOLE_FLASH;
    f.flags = 0x80;
    writeFile("img.ssu", toQ(makeSsuFile(f, toV(data))));
    writeFile("img.rcu", "RCU" + data);
    CliResult r = run({"image", "open", path("img.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({"image", "export-bin", path("out.bin")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(readFile("out.bin"), data);

    sql("UPDATE SatNetwork SET SatName='EDITED' WHERE SatNo=1");
    ASSERT_EQ(run({"file", "save"}).status, 0);
    r = run({"image", "export-rcu", path("out.rcu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Vantor Tool: Vnt tool system file(" + appDir() +
                         "/imagercu/rcuhead.bin) no exist\n");
    writeFile("app/imagercu/rcuhead.bin", "HEAD");
    writeFile("app/imagercu/rcuend.bin", "END");
    ASSERT_EQ(run({"image", "export-rcu", path("out.rcu")}).status, 0);
    const QByteArray rcu = readFile("out.rcu");
    EXPECT_TRUE(rcu.startsWith("HEAD" + data.left(0x40)));
    EXPECT_TRUE(rcu.endsWith(QByteArray(0x100, '\xFF') + "END"));
    EXPECT_TRUE(rcu.contains("EDITED"));

    // An image is opened with "image open", not "file open".
    ASSERT_EQ(run({"file", "open", path("img.ssu")}).status, 1);
}

} // namespace
