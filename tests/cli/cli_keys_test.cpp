// vantor-cli keys: share banks built from the byte layouts, changed and saved through the
// program, then split again and compared with hand-written sub-files.
#include "cli_runner.h"
#include "dbcodec.h"
#include "sharebank_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Copies a byte vector into a QByteArray for writing and comparing fixtures.
QByteArray toQ(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}

// irkey.bin: one map, customer codes 0x12 0x34, TIMING (code 4), 50K, 3 keys, "REMOTE".
const ByteVec kIrHead = {1, 0, 1, 0, 0x12, 0x34, 4, 1, 0, 3, 'R', 'E', 'M', 'O', 'T', 'E', 0, 0};
// Three key codes, matching the key count 3 in byte 9 of kIrHead.
const ByteVec kIrKeys = {1, 2, 18};
const ByteVec kSysHead = {0xAB, 0xCD};
const ByteVec kSysData = {1, 2, 3, 4, 5};
// Reset key: raw code 0x05FAFA05, event 22, trigger 18, delay 0 (as some boxes ship it).
const ByteVec kReset = {0x05, 0xFA, 0xFA, 0x05, 0x00, 22, 18, 0};

class CliKeysTest : public CliTest {
  protected:
    // Config folder under the test folder; later the key name list is read back from KeyName.cfg
    // there.
    CliKeysTest() { QDir().mkpath(path("app/Config")); }

    QString bank() const { return path("bank.ssu"); }

    // Builds a share bank of four sub-files: system parameters under 0xB0, the IR map under 0xC0,
    // two bytes under 0xC2 and the reset key under 0xC3, each given as a header and a data part.
    // Split names them syspara.bin, irkey.bin and spkey.bin among others.
    void writeBank(const ByteVec &irHead, const ByteVec &irKeys) const {
        SsuFields f;
        f.fileType = KRX_FILE_SHARE_BANK;
        const SbImage img = packSubFiles({{0xB0, {kSysHead, kSysData}},
                                          {0xC0, {irHead, irKeys}},
                                          {0xC2, {{}, {3, 4}}},
                                          {0xC3, {{}, kReset}}},
                                         false);
        writeFile("bank.ssu", toQ(makeSbSsuFile(f, makeSbImage(img))));
    }

    // The sub-files of the bank as the library splits it.
    QByteArray subFile(const QString &name) const {
        // Splits the bank again on every call, so the result reflects the bank as it is now.
        const CliResult r = run({"sharebank", "split", bank(), path("split")});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        QFile f(path("split/" + name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
};

TEST_F(CliKeysTest, ShowsTheMapsOfABank) {
    writeBank(kIrHead, kIrKeys);
    // Key code 18, the third in kIrKeys, is shown by its name. The two bytes under 0xC2 show as
    // two entries, and with no FP sub-file there are no FP maps.
    const CliResult r = run({"--json", "keys", "show", bank()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QJsonObject map = o["ir"].toObject()["maps"].toArray()[0].toObject();
    EXPECT_EQ(map["decodeMode"].toString(), "TIMING");
    EXPECT_EQ(map["frequency"].toString(), "50K");
    EXPECT_EQ(map["descriptor"].toString(), "REMOTE");
    EXPECT_EQ(map["keys"].toArray()[2].toObject()["name"].toString(), "KEY_POWER");
    EXPECT_EQ(o["re"].toArray().size(), 2);
    EXPECT_TRUE(o["reset"].toObject()["enabled"].toBool());
    EXPECT_EQ(o["fp"].toObject()["maps"].toArray().size(), 0);
}

TEST_F(CliKeysTest, ImportSavesTheBankAndKeepsTheOtherSubFiles) {
    writeBank(kIrHead, kIrKeys);
    // The FP file has one header value and two codes, and the new fpkey.bin ends with them as 0x13
    // and 0x10.
    writeFile("fp.rc", "[FPKEY]\r\nRC_OK=RC_OK\r\nKEYHEADER=2\r\nKEYCODE=19,16\r\n");
    CliResult r = run({"keys", "import", bank(), "--kind", "fp", path("fp.rc")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(subFile("fpkey.bin"), QByteArray("\x01\x00\x01\x00\x02\x13\x10", 7));
    // The other sub-files come back byte for byte.
    EXPECT_EQ(subFile("irkey.bin"), toQ(kIrHead) + toQ(kIrKeys));
    EXPECT_EQ(subFile("syspara.bin"), toQ(kSysHead) + toQ(kSysData));
    // Nobody edited the reset key: it goes back as it was, delay 0 and all.
    EXPECT_EQ(subFile("spkey.bin"), toQ(kReset));

    // A second import replaces the map under edit after the question.
    r = run({"keys", "import", bank(), "--kind", "fp", path("fp.rc")});
    // The second import must replace the existing map, so without --yes the question fails it.
    // With --yes, naming map 0 replaces it, while index 1 is refused.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Are you sure to import key map,and replace Current Edit Index=0"));
    r = run({"--yes", "keys", "import", bank(), "--kind", "fp", "--map", "0", path("fp.rc")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    r = run({"--yes", "keys", "import", bank(), "--kind", "fp", "--map", "1", path("fp.rc")});
    EXPECT_EQ(r.status, 1);
}

TEST_F(CliKeysTest, ARefusedImportOrAFailedWriterLeavesTheBankAsItWas) {
    writeBank(kIrHead, kIrKeys);
    const QByteArray before = readFile("bank.ssu");
    // 256 does not fit in a key code byte, so the import is refused and the bank file stays
    // byte-identical.
    writeFile("ir.rc", "[IRKEY]\nRC_OK=RC_OK\nKEYHEADER=1,2,0,0,2,X\nKEYCODE=1,256\n");
    CliResult r = run({"--yes", "keys", "import", bank(), "--kind", "ir", path("ir.rc")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Key code \"256\" is not a number from 0 to 255."));
    EXPECT_EQ(readFile("bank.ssu"), before);

    // The reset key edited with its delay still 0: the writer fails and so does the save.
    r = run({"keys", "reset", bank(), "--trigger", "KEY_MENU"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Special key set error"));
    EXPECT_TRUE(r.err.contains("Save share bank Failed!!"));
    EXPECT_EQ(readFile("bank.ssu"), before);

    r = run(
        {"keys", "reset", bank(), "--trigger", "KEY_MENU", "--delay", "3", "--code", "0X11223344"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The code is stored big-endian in the first four bytes. Then come the 0x00 byte, the event 22
    // as 0x16, KEY_MENU written as 0x13, and the delay 3 last.
    EXPECT_EQ(subFile("spkey.bin"), QByteArray("\x11\x22\x33\x44\x00\x16\x13\x03", 8));
}

TEST_F(CliKeysTest, ADamagedSubFileFailsTheOpen) {
    ByteVec head = kIrHead;
    head[9] = 10; // ten keys announced, three there
    writeBank(head, kIrKeys);
    const CliResult r = run({"keys", "show", bank()});
    EXPECT_EQ(r.status, 1);
    // An 18-byte header plus ten one-byte codes needs 28 bytes, but the sub-file has only 18 + 3 =
    // 21.
    EXPECT_TRUE(r.err.contains("is too short: 21 bytes, 28 needed.")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Open File Error: Parsing Share bank file failed!"));
}

TEST_F(CliKeysTest, ExportAndTheNameList) {
    writeBank(kIrHead, kIrKeys);
    CliResult r = run({"keys", "export", bank(), "--kind", "ir", path("out.rc")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The header line lists the customer codes 0x12 and 0x34 as 18 and 52, then mode, frequency,
    // key count and descriptor, with CRLF line ends.
    EXPECT_EQ(readFile("out.rc"),
              "[IRKEY]\r\nRC_OK=RC_OK\r\nKEYHEADER=18,52,4,1,3,REMOTE\r\nKEYCODE=1,2,18\r\n");
    r = run({"keys", "export", bank(), "--kind", "fp", path("out.rc")});
    EXPECT_EQ(r.status, 1); // no FP map

    r = run({"keys", "names", "--add", "KEY_UP"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Add key name: Key name:KEY_UP already exists"));
    // Inserting KEY_HOME at index 1 shifts KEY_UP and every later name up by one.
    r = run({"keys", "names", "--add", "KEY_HOME", "--index", "1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({"keys", "show", bank(), "--kind", "names"});
    EXPECT_TRUE(r.out.startsWith("0 KEY_NO_KEY\n1 KEY_HOME\n2 KEY_UP\n"));
    // The IR keys now name other functions: the list decides, the maps stay.
    r = run({"keys", "show", bank(), "--kind", "ir"});
    EXPECT_TRUE(r.out.contains("code 0: KEY_HOME (1)"));
    // Removing the name writes the list back to KeyName.cfg in app/Config.
    r = run({"keys", "names", "--remove", "KEY_HOME"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(readFile("app/Config/KeyName.cfg").contains("KEYNAME=KEY_NO_KEY,KEY_UP,"));
}

// Each case is refused as a usage error: an unknown kind, export with no kind or with the reset
// kind, a delay over 255, an unknown event name, --off with a delay, and --add with --remove
// together.
TEST_F(CliKeysTest, UsageErrors) {
    const QStringList cases[] = {
        {"keys", "show", "b", "--kind", "xx"},
        {"keys", "export", "b", "out.rc"},
        {"keys", "export", "b", "--kind", "reset", "out.rc"},
        {"keys", "reset", "b", "--delay", "256"},
        {"keys", "reset", "b", "--event", "NO_SUCH_KEY"},
        {"keys", "reset", "b", "--off", "--delay", "1"},
        {"keys", "names", "--add", "A", "--remove", "B"},
    };
    for (const QStringList &args : cases) {
        const CliResult r = run(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
    }
}

} // namespace
