// The Create Wizard's defaults, page checks and header, without its window.
#include "core_fixture.h"
#include "dbcodec.h"
#include "flash/create_wizard.h"
#include "flash/file_header_info.h"

#include <QDir>
#include <QFile>

using namespace vantor;

namespace {

// Helpers build an entry that passes the header page and a layout whose sizes the tests turn into
// limits. Each test then changes only the field it checks.
class CreateWizardTest : public CoreTest {
  protected:
    // A raw source file of `n` bytes in the application folder.
    QString source(int n) {
        // Every call rewrites raw.bin with `n` copies of one byte, so only the length matters to
        // the checks.
        writeFile("raw.bin", QByteArray(n, '\x5A'));
        return path("raw.bin");
    }
    // All four header strings are non-empty and at most 16 characters. A source file is attached
    // only for types that createWizardWrapsFile reports as wrapping one. modelType keeps its
    // default, so the tests set it themselves.
    CreateWizardEntry entry(int type) {
        CreateWizardEntry e;
        e.fileType = type;
        e.vendor = "VANTOR";
        e.chip = "CHIP";
        e.model = "VT540";
        e.version = "1.0";
        // The 1000-byte length is what the "file lenght 1000" refusal and the 1084 header length
        // in FinishFillsTheHeader are built on.
        if (createWizardWrapsFile(type))
            e.sourceFile = source(1000);
        return e;
    }
    // The tests below read their limits from these sizes. flashSize 0x400000 refuses a start of
    // 0X400000. loaderSize 0x10000 gives the 65536 limit for type 0. dbSize 0x20000 gives 131072
    // for type 4 and the "0X20000" default.
    FlashLayout layout() {
        FlashLayout l;
        l.valid = true;
        // With bigEndian false, the filled entry comes out with `little` set to true.
        l.bigEndian = false;
        l.endianByte = 0x80;
        l.venderName = "LV";
        l.chipType = "LC";
        l.productModel = "LM590";
        l.softwareVersion = "LS";
        l.flashSize = 0x400000;
        l.loaderStart = 0;
        l.loaderSize = 0x10000;
        l.app1Start = 0x10000;
        l.app1Size = 0x200000;
        // A zero App2 size is what disables type 2 in TypesWithoutAPartitionCannotBeChosen.
        l.app2Size = 0;
        l.dbStart = 0x300000;
        l.dbSize = 0x20000;
        l.dbBackupSize = 0x10000;
        l.dbVersion = 0x2012;
        l.shareStart = 0x330000;
        l.shareSize = 0x30000;
        l.shareVersion = 3;
        return l;
    }
};

// The number may sit inside the model text ("STB540X", "A580") or stand alone. 540 and 560 map to
// one type, 580 and 590 to the other, and anything else maps to none.
TEST_F(CreateWizardTest, ModelTypeFollowsTheProductModel) {
    EXPECT_EQ(modelTypeForProductModel("STB540X"), kModelType540);
    EXPECT_EQ(modelTypeForProductModel("560"), kModelType540);
    EXPECT_EQ(modelTypeForProductModel("A580"), kModelType590);
    EXPECT_EQ(modelTypeForProductModel("590"), kModelType590);
    EXPECT_EQ(modelTypeForProductModel("VT100"), kModelTypeNone);
}

TEST_F(CreateWizardTest, TypesWithoutAPartitionCannotBeChosen) {
    // A default-constructed layout disables none of the listed types, so without a layout every
    // type can be picked.
    const FlashLayout none;
    for (int t : {0, 1, 2, 3, 4, 6, 8})
        EXPECT_TRUE(createWizardTypeEnabled(t, none)) << t;
    const FlashLayout l = layout();
    EXPECT_TRUE(createWizardTypeEnabled(0, l));
    EXPECT_FALSE(createWizardTypeEnabled(2, l)); // App2Size 0
    EXPECT_FALSE(createWizardTypeEnabled(3, l)); // PrivateSize 0
    EXPECT_TRUE(createWizardTypeEnabled(8, l));
}

// Only fields still empty are filled: the typed vendor survives, and chip and model come from the
// layout. The model type is derived from "LM590" as in ModelTypeFollowsTheProductModel.
TEST_F(CreateWizardTest, DefaultsComeFromTheLayoutAndTypedValuesWin) {
    CreateWizardEntry e;
    e.fileType = KRX_FILE_USER_DB;
    e.vendor = "TYPED";
    fillCreateWizardDefaults(e, layout());
    EXPECT_EQ(e.vendor, "TYPED");
    EXPECT_EQ(e.chip, "LC");
    EXPECT_EQ(e.model, "LM590");
    EXPECT_EQ(e.modelType, kModelType590);
    EXPECT_EQ(e.little, true);
    // The start and size are written as upper-case hex with an "0X" prefix: dbStart 0x300000 gives
    // "0X300000".
    EXPECT_EQ(e.startText, "0X300000");
    EXPECT_EQ(e.sizeText, "0X20000");
    // The database version is written in decimal: 0x2012 gives "8210".
    EXPECT_EQ(e.dbVersionText, QString::number(0x2012));
    EXPECT_EQ(e.backup, true);

    // A customize entry takes no start or size from the layout, and its version text is "0".
    CreateWizardEntry c;
    c.fileType = KRX_FILE_CUSTOMIZE;
    fillCreateWizardDefaults(c, layout());
    EXPECT_TRUE(c.startText.isEmpty());
    EXPECT_TRUE(c.sizeText.isEmpty());
    EXPECT_EQ(c.dbVersionText, "0");

    CreateWizardEntry n; // no layout: limits of 64 MiB, version 0, big-endian
    n.fileType = KRX_FILE_USER_DB;
    fillCreateWizardDefaults(n, FlashLayout{});
    // Without a layout the size default is "0", not empty.
    EXPECT_EQ(n.sizeText, "0");
    EXPECT_EQ(n.dbVersionText, "0");
    EXPECT_EQ(n.little, false);
}

// Each case starts from a passing entry with a model type set and breaks one or two fields.
// Exactly one warning must appear, and it must be the first failure in check order.
TEST_F(CreateWizardTest, HeaderPageChecksInOrder) {
    struct Case {
        void (*edit)(CreateWizardEntry &);
        const char *message;
    } cases[] = {
        {[](CreateWizardEntry &e) { e.vendor = ""; },
         "Vender Name can not be null or longer than 16 characters!"},
        {[](CreateWizardEntry &e) {
             // Both vendor and chip are broken here, yet only the vendor message is expected. This
             // shows that checking stops at the first failure.
             e.vendor = QString(17, 'v');
             e.chip = "";
         },
         "Vender Name can not be null or longer than 16 characters!"},
        {[](CreateWizardEntry &e) { e.chip = QString(17, 'c'); },
         "Chip Type can not be null or longer than 16characters!"},
        {[](CreateWizardEntry &e) { e.model = ""; },
         "Product Model can not be null or longer than 16 characters!"},
        {[](CreateWizardEntry &e) { e.version = QString(17, '1'); },
         "Version can not be null or longer than 16 characters!"},
        {[](CreateWizardEntry &e) { e.modelType = kModelTypeNone; }, "Model Type can not be null!"},
    };
    // The prompter is cleared each round so texts() holds only this case's prompt.
    for (const Case &c : cases) {
        prompter.clear();
        CreateWizardEntry e = entry(4);
        e.modelType = kModelType540;
        c.edit(e);
        EXPECT_FALSE(checkCreateWizardHeaderPage(e, prompter)) << c.message;
        ASSERT_EQ(prompter.texts(), QStringList{c.message});
        EXPECT_EQ(prompter.shown()[0].icon, PromptIcon::Warning);
    }
    // A vendor of exactly 16 characters is the longest accepted.
    CreateWizardEntry ok = entry(4);
    ok.vendor = QString(16, 'v');
    ok.modelType = kModelType590;
    EXPECT_TRUE(checkCreateWizardHeaderPage(ok, prompter));
}

// Each row must fail finishCreateWizard with one message, the first failing check. An empty size
// is accepted for type 0 (loader) because the file length is taken. A start equal to flashSize
// (0X400000 with the layout) is already refused. A size beyond 32 bits gets the not-a-number
// message rather than the range one. Type 4 sizes must be multiples of 0x10000, so 0x18000 fails.
TEST_F(CreateWizardTest, FinishRefusesWithTheFirstFailingCheck) {
    struct Case {
        int type;
        const char *start;
        const char *size;
        const char *version;
        bool withLayout;
        QString message;
    } cases[] = {
        {0, "", "", "0", false, "Start bank must be a number!"},
        {0, "12AB", "", "0", false, "Start bank must be a number!"},
        {0, "0X4000000", "", "0", false, "Data Start Bank can not larger than flash size!"},
        {0, "0X400000", "", "0", true, "Data Start Bank can not larger than flash size!"},
        {0, "0XFFFFFFFF", "", "0", false, "Data Start Bank can not larger than flash size!"},
        {0, "0", "0X123456789", "0", false, "Data size must be a number!"},
        {0, "0", "0X4000001", "0", false, "Data size must smaller than 67108864"},
        {0, "0", "0X10001", "0", true, "Data size must smaller than 65536"},
        {0, "0", "999", "0", false, "Data size must not smaller than file lenght 1000"},
        {0, "0", "", "x", false, "Database version must be a number!"},
        {0, "0", "", "256", false, "DB Version must smaller than 255!"},
        {4, "0", "0X18000", "0", false, "Data size must be an integer multiple of 64k"},
        {4, "0", "0", "0", false, "Data size must smaller than 67108864 or larger than 0!"},
        {4, "0", "0X30000", "0", true, "Data size must smaller than 131072 or larger than 0!"},
        {6, "0", "", "0", false, "Data size must smaller than 67108864 or larger than 0!"},
    };
    // With no layout the limits are 64 MiB (67108864). With the layout, type 0 is limited to
    // loaderSize (65536) and type 4 to dbSize (131072).
    for (const Case &c : cases) {
        prompter.clear();
        CreateWizardEntry e = entry(c.type);
        e.startText = c.start;
        e.sizeText = c.size;
        e.dbVersionText = c.version;
        SsuHeader h;
        EXPECT_FALSE(finishCreateWizard(e, c.withLayout ? layout() : FlashLayout{}, h, prompter))
            << c.message.toStdString();
        // Only the first failing check's message may be shown, so a second prompt would fail the
        // comparison.
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
    }
}

// Type 8 wraps a file, so a missing source is reported with its full path under the "Create SSU
// File" title.
TEST_F(CreateWizardTest, MissingSourceIsNamed) {
    CreateWizardEntry e = entry(8);
    e.sourceFile = path("absent.bin");
    e.startText = "0X100";
    e.dbVersionText = "0";
    SsuHeader h;
    EXPECT_FALSE(finishCreateWizard(e, FlashLayout{}, h, prompter));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, "File:" + path("absent.bin") + " no exist!");
    EXPECT_EQ(prompter.shown()[0].title, "Create SSU File");
}

// fileLen is the data length plus 84. An empty size gives 1000 + 84 = 1084, and "65536" gives
// 65536 + 84 = 65620.
TEST_F(CreateWizardTest, FinishFillsTheHeader) {
    // A 1000-byte loader: an empty size takes the file length; 0X10000 pads to the size.
    CreateWizardEntry e = entry(0);
    e.startText = "0X20";
    e.dbVersionText = "0";
    e.modelType = kModelType590;
    e.little = true;
    SsuHeader h;
    ASSERT_TRUE(finishCreateWizard(e, FlashLayout{}, h, prompter));
    EXPECT_EQ(h.fileLen, 1084u);
    EXPECT_EQ(h.startAddr, 0x20u);
    EXPECT_EQ(h.flags, 0x82);
    EXPECT_EQ(h.fileType, 0);
    EXPECT_EQ(h.dataOffset, 0u);
    EXPECT_EQ(h.venderName, "VANTOR");
    // A decimal size works as well as the hex forms. The header is filled into the same `h` again.
    e.sizeText = "65536";
    ASSERT_TRUE(finishCreateWizard(e, FlashLayout{}, h, prompter));
    EXPECT_EQ(h.fileLen, 65620u);

    // The lower-case "0x" prefix in the size and "0X12" in the version are both read as hex.
    // fileLen becomes 0x20000 + 0x54 (84) = 0x20054.
    CreateWizardEntry db = entry(4);
    db.startText = "0";
    db.sizeText = "0x20000";
    db.dbVersionText = "0X12";
    db.modelType = kModelType540;
    ASSERT_TRUE(finishCreateWizard(db, FlashLayout{}, h, prompter));
    EXPECT_EQ(h.fileLen, 0x20054u);
    EXPECT_EQ(h.dataVersion, 0x12);
    EXPECT_EQ(h.flags, 0x01);
    // A successful finish shows no prompt at all.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// The start address shows as upper-case "0X" hex. Length and version show in decimal, and the
// endian text follows the flags (0x80 shows LITTLE, 0x01 shows BIG). typeIndex points into
// fileHeaderInfoTypeList, and a type missing from that nine-entry list gives -1.
TEST_F(CreateWizardTest, HeaderInfoShowsTheDisplayForms) {
    SsuHeader h;
    h.venderName = "V";
    h.startAddr = 0x12AB;
    h.fileLen = 0;
    h.dataVersion = 200;
    h.flags = 0x80;
    h.fileType = KRX_FILE_OTA;
    FileHeaderInfo info = fileHeaderInfo(h);
    EXPECT_EQ(info.startAddress, "0X12AB");
    EXPECT_EQ(info.dataLength, "0");
    EXPECT_EQ(info.dataVersion, "200");
    EXPECT_EQ(info.endian, "LITTLE");
    EXPECT_EQ(info.typeIndex, 2);
    EXPECT_EQ(fileHeaderInfoTypeList()[info.typeIndex], "Second Application(OTA)");
    h.fileType = KRX_FILE_DEFAULT_DB;
    h.flags = 0x01;
    info = fileHeaderInfo(h);
    EXPECT_EQ(info.typeIndex, -1);
    EXPECT_EQ(info.endian, "BIG");
    EXPECT_EQ(ssuFileTypeName(10), "defDB");
    EXPECT_EQ(ssuFileTypeName(9), "");
    EXPECT_EQ(fileHeaderInfoTypeList().size(), 9);
}

} // namespace
