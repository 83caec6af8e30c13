// The product configuration file: fixed key order, required keys, the old-form byte order
// rule, and the refusal of models that are not plain file names.
#include "core_fixture.h"
#include "flash/product_config.h"
#include "shell/ini_file.h"

#include <QDir>
#include <QFile>

using namespace vantor;

namespace {

// Builds a layout with every field set; its productModel gives the file name VT100.ini and its
// endianByte is written as System Type.
FlashLayout sampleLayout() {
    FlashLayout l;
    l.bigEndian = true;
    l.cfgVersion = 1;
    l.logoMinSize = 4096;
    l.endianByte = 1;
    l.venderName = "VANTOR";
    l.chipType = "ALI3329";
    l.productModel = "VT100";
    l.softwareVersion = "1.0.2";
    l.flashSize = 0x400000;
    l.nimType = "DVBS2";
    l.ramSize = 256;
    l.e2promSize = 16;
    l.dbStart = 0x300000;
    l.dbSize = 0x20000;
    l.dbBackupSize = 0x10000;
    l.backupType = 1;
    l.dbVersion = 0x2012;
    l.shareStart = 0x330000;
    l.shareSize = 0x30000;
    l.shareVersion = 3;
    l.defDbVersion = 2;
    l.loaderStart = 0;
    l.loaderSize = 0x10000;
    l.app1Start = 0x10000;
    l.app1Size = 0x200000;
    l.app2Start = 0x210000;
    l.app2Size = 0x80000;
    l.privateStart = 0x290000;
    l.privateSize = 0x10000;
    return l;
}

class ProductConfigTest : public CoreTest {
  protected:
    ProductConfigTest() { QDir().mkpath(app.configPath); }
};

// The file uses CRLF line ends, a fixed order of sections and keys, and decimal numbers (0x400000
// becomes 4194304, dbVersion 0x2012 becomes 8210); the two Private keys are written with a leading
// space.
TEST_F(ProductConfigTest, WritesEveryKeyInItsOrder) {
    const QString p = path("Config/VT100.ini");
    const QString created = createProductConfig(app.configPath, sampleLayout(), prompter);
    EXPECT_EQ(created, p);
    EXPECT_EQ(QString::fromLatin1(readFile("Config/VT100.ini")),
              "[STB Info]\r\nbigEndian=1\r\nCFG Version=1\r\nSystem Type=1\r\n"
              "Vender Name=VANTOR\r\nChip Type=ALI3329\r\nProduct Model=VT100\r\n"
              "Software Version=1.0.2\r\nFlash Total Bank=4194304\r\nNim Type=DVBS2\r\n"
              "Ram Size=256\r\nE2prom Size=16\r\n\r\n"
              "[Database Bank]\r\nStart Bank=3145728\r\nBank Number=131072\r\n"
              "Backup Enable=65536\r\nBackup TYPE=1\r\nDB Version=8210\r\n\r\n"
              "[Share Bank]\r\nBank LogoMinSize=4096\r\nStart Bank=3342336\r\n"
              "Bank Number=196608\r\nBank VERSION=3\r\nDefDB VERSION=2\r\n\r\n"
              "[Other Flash Bank]\r\nLoader Start Bank=0\r\nLoader Bank Number=65536\r\n"
              "APP1 Start=65536\r\nAPP1 Bank Number=2097152\r\nAPP2 Start=2162688\r\n"
              "APP2 Bank Number=524288\r\n Private Bank Start=2686976\r\n"
              " Private Bank Number=65536\r\n");
    FlashLayout back;
    // Reading the file back marks the layout valid and shows no prompt.
    ASSERT_TRUE(readProductConfig(p, back, prompter));
    FlashLayout expected = sampleLayout();
    expected.valid = true;
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.venderName, expected.venderName);
    EXPECT_EQ(back.privateStart, expected.privateStart);
    EXPECT_EQ(back.dbVersion, expected.dbVersion);
    EXPECT_EQ(back.bigEndian, true);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// In CFG Version 0 the bigEndian key is ignored: each case gives it the opposite of the expected
// result, and System Type alone decides, big below 128 and little from 128 up.
TEST_F(ProductConfigTest, OldFormTakesByteOrderFromSystemType) {
    struct Case {
        const char *systemType;
        const char *bigEndianKey;
        bool big;
    } cases[] = {{"0", "0", true}, {"127", "0", true}, {"128", "1", false}, {"129", "1", false}};
    for (const Case &c : cases) {
        writeFile("Config/m.ini", QByteArray("[STB Info]\nCFG Version=0\nbigEndian=") +
                                      c.bigEndianKey + "\nSystem Type=" + c.systemType +
                                      "\nVender Name=V\n[Database Bank]\nBackup TYPE=0\n"
                                      "DB Version=1\n[Share Bank]\nBank VERSION=1\n"
                                      "DefDB VERSION=0\n");
        FlashLayout l;
        ASSERT_TRUE(readProductConfig(path("Config/m.ini"), l, prompter)) << c.systemType;
        EXPECT_EQ(l.bigEndian, c.big) << c.systemType;
        // endianByte keeps the System Type number as read.
        EXPECT_EQ(l.endianByte, QByteArray(c.systemType).toInt());
    }
    // Version 1 believes the bigEndian key.
    writeFile("Config/m.ini", "[STB Info]\nCFG Version=1\nbigEndian=0\nSystem Type=0\n"
                              "Vender Name=V\n[Database Bank]\nBackup TYPE=0\nDB Version=1\n"
                              "[Share Bank]\nBank VERSION=1\nDefDB VERSION=0\n");
    FlashLayout l;
    // In version 1 the bigEndian key is used even though System Type 0 would mean big endian in
    // version 0.
    ASSERT_TRUE(readProductConfig(path("Config/m.ini"), l, prompter));
    EXPECT_FALSE(l.bigEndian);
}

TEST_F(ProductConfigTest, MissingDefaultsAndBadValuesFailTheRead) {
    // Only the keys that have no default are given here.
    const QByteArray good = "[STB Info]\nVender Name=V\n[Database Bank]\nBackup TYPE=0\n"
                            "DB Version=1\n[Share Bank]\nBank VERSION=1\nDefDB VERSION=0\n";
    writeFile("Config/m.ini", good);
    FlashLayout l;
    ASSERT_TRUE(readProductConfig(path("Config/m.ini"), l, prompter));
    // System Type falls back to 3, which is below 128, so version 0 reads it as big endian.
    EXPECT_EQ(l.endianByte, 3); // System Type default
    EXPECT_TRUE(l.bigEndian);   // version 0 and system type 3

    // In order, the failures are an empty Vender Name, a non-numeric DB Version, a missing Bank
    // VERSION and a Bank VERSION of 256, which is out of range.
    const QByteArray bad[] = {
        "[STB Info]\nVender Name=\n[Database Bank]\nBackup TYPE=0\nDB Version=1\n"
        "[Share Bank]\nBank VERSION=1\nDefDB VERSION=0\n",
        "[STB Info]\nVender Name=V\n[Database Bank]\nBackup TYPE=0\nDB Version=x1\n"
        "[Share Bank]\nBank VERSION=1\nDefDB VERSION=0\n",
        "[STB Info]\nVender Name=V\n[Database Bank]\nBackup TYPE=0\nDB Version=1\n"
        "[Share Bank]\nDefDB VERSION=0\n",
        "[STB Info]\nVender Name=V\n[Database Bank]\nBackup TYPE=0\nDB Version=1\n"
        "[Share Bank]\nBank VERSION=256\nDefDB VERSION=0\n",
    };
    // A failed read leaves the target untouched and not valid, and shows exactly one warning
    // naming the file.
    for (const QByteArray &b : bad) {
        writeFile("Config/m.ini", b);
        FlashLayout kept;
        kept.venderName = "unchanged";
        prompter.clear();
        EXPECT_FALSE(readProductConfig(path("Config/m.ini"), kept, prompter));
        EXPECT_EQ(kept.venderName, "unchanged");
        EXPECT_FALSE(kept.valid);
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text,
                  "The Config File " + path("Config/m.ini") + " is Error!");
        EXPECT_EQ(prompter.shown()[0].icon, PromptIcon::Warning);
    }
}

TEST_F(ProductConfigTest, ModelThatIsNotAPlainNameIsRefused) {
    // Each model has a separator or is a dot name, so each is refused with the same single
    // message, and nothing is written outside the Config folder.
    for (const char *model : {"../evil", "a/b", "a\\b", ".", ".."}) {
        FlashLayout l = sampleLayout();
        l.productModel = model;
        prompter.clear();
        EXPECT_EQ(createProductConfig(app.configPath, l, prompter), "") << model;
        ASSERT_EQ(prompter.texts(), QStringList{"Create Config File Failed!"}) << model;
    }
    EXPECT_FALSE(QFile::exists(path("evil.ini")));
    // An empty model also yields no file, but without any prompt.
    FlashLayout l = sampleLayout();
    l.productModel.clear();
    prompter.clear();
    EXPECT_EQ(createProductConfig(app.configPath, l, prompter), "");
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ProductConfigTest, ExistingFileIsReplacedAndUnwritableFolderFails) {
    // An existing file is replaced as a whole, not merged with the new keys.
    writeFile("Config/VT100.ini", "[Junk]\nold=1\n");
    ASSERT_FALSE(createProductConfig(app.configPath, sampleLayout(), prompter).isEmpty());
    EXPECT_FALSE(readFile("Config/VT100.ini").contains("Junk"));

    prompter.clear();
    // When the folder does not exist, the failure message is followed by the system's reason in
    // parentheses.
    EXPECT_EQ(createProductConfig(path("missing/dir"), sampleLayout(), prompter), "");
    // The system's reason follows the message.
    EXPECT_EQ(prompter.texts(),
              QStringList{"Create Config File Failed! (No such file or directory)"});
}

} // namespace
