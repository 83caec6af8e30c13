// The product configuration file: fixed key order, required keys, the old-form byte order
// rule, and the refusal of models that are not plain file names.
#include "core_fixture.h"
#include "flash/product_config.h"
#include "shell/ini_file.h"

#include <QDir>
#include <QFile>

using namespace vantor;

namespace {

FlashLayout sampleLayout() {
    FlashLayout l;
    l.BigEndian = true;
    l.CfgVersion = 1;
    l.LogoMinSize = 4096;
    l.EndianByte = 1;
    l.VenderName = "VANTOR";
    l.ChipType = "ALI3329";
    l.ProductModel = "VT100";
    l.SoftwareVersion = "1.0.2";
    l.FlashSize = 0x400000;
    l.NimType = "DVBS2";
    l.RamSize = 256;
    l.E2promSize = 16;
    l.DBStart = 0x300000;
    l.DBSize = 0x20000;
    l.DBBackupSize = 0x10000;
    l.BackupType = 1;
    l.DBVersion = 0x2012;
    l.ShareStart = 0x330000;
    l.ShareSize = 0x30000;
    l.ShareVersion = 3;
    l.DefDBVersion = 2;
    l.LoaderStart = 0;
    l.LoaderSize = 0x10000;
    l.App1Start = 0x10000;
    l.App1Size = 0x200000;
    l.App2Start = 0x210000;
    l.App2Size = 0x80000;
    l.PrivateStart = 0x290000;
    l.PrivateSize = 0x10000;
    return l;
}

class ProductConfigTest : public CoreTest {
  protected:
    ProductConfigTest() { QDir().mkpath(app.strConfigPath); }
};

TEST_F(ProductConfigTest, WritesEveryKeyInItsOrder) {
    const QString p = path("Config/VT100.ini");
    const QString created = createProductConfig(app.strConfigPath, sampleLayout(), prompter);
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
    ASSERT_TRUE(readProductConfig(p, back, prompter));
    FlashLayout expected = sampleLayout();
    expected.Valid = true;
    EXPECT_TRUE(back.Valid);
    EXPECT_EQ(back.VenderName, expected.VenderName);
    EXPECT_EQ(back.PrivateStart, expected.PrivateStart);
    EXPECT_EQ(back.DBVersion, expected.DBVersion);
    EXPECT_EQ(back.BigEndian, true);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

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
        EXPECT_EQ(l.BigEndian, c.big) << c.systemType;
        EXPECT_EQ(l.EndianByte, QByteArray(c.systemType).toInt());
    }
    // Version 1 believes the bigEndian key.
    writeFile("Config/m.ini", "[STB Info]\nCFG Version=1\nbigEndian=0\nSystem Type=0\n"
                              "Vender Name=V\n[Database Bank]\nBackup TYPE=0\nDB Version=1\n"
                              "[Share Bank]\nBank VERSION=1\nDefDB VERSION=0\n");
    FlashLayout l;
    ASSERT_TRUE(readProductConfig(path("Config/m.ini"), l, prompter));
    EXPECT_FALSE(l.BigEndian);
}

TEST_F(ProductConfigTest, MissingDefaultsAndBadValuesFailTheRead) {
    const QByteArray good = "[STB Info]\nVender Name=V\n[Database Bank]\nBackup TYPE=0\n"
                            "DB Version=1\n[Share Bank]\nBank VERSION=1\nDefDB VERSION=0\n";
    writeFile("Config/m.ini", good);
    FlashLayout l;
    ASSERT_TRUE(readProductConfig(path("Config/m.ini"), l, prompter));
    EXPECT_EQ(l.EndianByte, 3); // System Type default
    EXPECT_TRUE(l.BigEndian);   // version 0 and system type 3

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
    for (const QByteArray &b : bad) {
        writeFile("Config/m.ini", b);
        FlashLayout kept;
        kept.VenderName = "unchanged";
        prompter.clear();
        EXPECT_FALSE(readProductConfig(path("Config/m.ini"), kept, prompter));
        EXPECT_EQ(kept.VenderName, "unchanged");
        EXPECT_FALSE(kept.Valid);
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text,
                  "The Config File " + path("Config/m.ini") + " is Error!");
        EXPECT_EQ(prompter.shown()[0].icon, PromptIcon::Warning);
    }
}

TEST_F(ProductConfigTest, ModelThatIsNotAPlainNameIsRefused) {
    for (const char *model : {"../evil", "a/b", "a\\b", ".", ".."}) {
        FlashLayout l = sampleLayout();
        l.ProductModel = model;
        prompter.clear();
        EXPECT_EQ(createProductConfig(app.strConfigPath, l, prompter), "") << model;
        ASSERT_EQ(prompter.texts(), QStringList{"Create Config File Failed!"}) << model;
    }
    EXPECT_FALSE(QFile::exists(path("evil.ini")));
    FlashLayout l = sampleLayout();
    l.ProductModel.clear();
    prompter.clear();
    EXPECT_EQ(createProductConfig(app.strConfigPath, l, prompter), "");
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ProductConfigTest, ExistingFileIsReplacedAndUnwritableFolderFails) {
    writeFile("Config/VT100.ini", "[Junk]\nold=1\n");
    ASSERT_FALSE(createProductConfig(app.strConfigPath, sampleLayout(), prompter).isEmpty());
    EXPECT_FALSE(readFile("Config/VT100.ini").contains("Junk"));

    prompter.clear();
    EXPECT_EQ(createProductConfig(path("missing/dir"), sampleLayout(), prompter), "");
    // The system's reason follows the message.
    EXPECT_EQ(prompter.texts(),
              QStringList{"Create Config File Failed! (No such file or directory)"});
}

} // namespace
