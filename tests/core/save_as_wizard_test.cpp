// The Save As Wizard's pages: what they show on opening, the order of their checks and the
// header they give.
#include "core_fixture.h"
#include "dbcodec.h"
#include "flash_layout_fixture.h"

#include "flash/save_as_wizard.h"

using namespace vantor;

namespace {

// The current file header has values no layout has, so each test can tell whether the wizard took
// a value from the file or from the layout.
class SaveAsWizardTest : public CoreTest {
  protected:
    SaveAsWizardTest() {
        current.venderName = "FILEVENDOR";
        current.productModel = "VT540";
        current.chipName = "FILECHIP";
        current.softwareVersion = "9.9";
        // 0x10054 minus 0x54 (84) is 0x10000, the size the wizard shows. The 84 bytes are not part
        // of the data size.
        current.fileLen = 0x10054;
        current.startAddr = 0x700000;
        current.dataVersion = 7;
        current.flags = 0x81;
        current.fileType = KRX_FILE_USER_DB;
    }
    SsuHeader current;
};

TEST_F(SaveAsWizardTest, OpeningShowsTheFileOrTheLayout) {
    SaveAsWizardEntry e;
    // With an empty layout, the vendor, chip, size, start and version come from the file header.
    fillSaveAsWizardDefaults(e, FlashLayout{}, current);
    EXPECT_EQ(e.vendor, "FILEVENDOR");
    EXPECT_EQ(e.chip, "FILECHIP");
    EXPECT_EQ(e.sizeText, "0X10000");
    EXPECT_EQ(e.startText, "0X700000");
    EXPECT_EQ(e.versionText, "7");
    EXPECT_TRUE(e.little);
    EXPECT_FALSE(e.modelType.has_value());
    EXPECT_EQ(e.chosenType, 4);

    const FlashLayout layout = sampleFlashLayout();
    SaveAsWizardEntry fromLayout;
    fromLayout.currentType = KRX_FILE_DEFAULT_DB;
    // With a layout and the default database as the current type, vendor and byte order come from
    // the layout. Little-endian follows bit 0x80 of endianByte.
    fillSaveAsWizardDefaults(fromLayout, layout, current);
    EXPECT_EQ(fromLayout.vendor, layout.venderName);
    EXPECT_EQ(fromLayout.little, (layout.endianByte & 0x80) != 0);
    EXPECT_EQ(fromLayout.chosenType, 6);
    // The type page shows for type value 10 but not for 7.
    EXPECT_TRUE(saveAsShowsTypePage(10));
    EXPECT_FALSE(saveAsShowsTypePage(7));

    // The backup box depends on the chosen type. For the default database it is off and disabled.
    // For the user database it is enabled and ticked when the layout has a backup size.
    fillSaveAsInformationPage(fromLayout, layout);
    EXPECT_FALSE(fromLayout.backup);
    EXPECT_FALSE(fromLayout.backupEnabled);
    fromLayout.chosenType = KRX_FILE_USER_DB;
    fillSaveAsInformationPage(fromLayout, layout);
    EXPECT_EQ(fromLayout.backup, layout.dbBackupSize != 0);
    EXPECT_TRUE(fromLayout.backupEnabled);
    SaveAsWizardEntry none;
    fillSaveAsInformationPage(none, FlashLayout{});
    EXPECT_TRUE(none.startText.isEmpty());
}

// Each case makes one text field 17 characters long, one over the limit of 16. A model type is
// set, so the only failure is that field, with its own message.
TEST_F(SaveAsWizardTest, HeaderPageChecksInOrder) {
    SaveAsWizardEntry e;
    fillSaveAsWizardDefaults(e, FlashLayout{}, current);
    const struct {
        QString SaveAsWizardEntry::*field;
        const char *message;
    } cases[] = {
        {&SaveAsWizardEntry::vendor,
         "The Vender Name can not be null or longer than 16 characters!"},
        {&SaveAsWizardEntry::chip, "The Chip Name can not be null or longer than 16 characters!"},
        {&SaveAsWizardEntry::model,
         "The Product Model can not be null or longer than 16 characters!"},
        {&SaveAsWizardEntry::version,
         "The Software Version can not be null or longer than 16 characters!"},
    };
    for (const auto &c : cases) {
        SaveAsWizardEntry bad = e;
        bad.modelType = kModelType540;
        // A pointer to member picks which of the four fields gets the long text.
        bad.*c.field = QString(17, 'x');
        prompter.clear();
        EXPECT_FALSE(checkSaveAsHeaderPage(bad, prompter));
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
    }
    prompter.clear();
    // With all texts valid and no model type, the model type is what fails.
    EXPECT_FALSE(checkSaveAsHeaderPage(e, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"Model Type can not be null!"});
    e.modelType = kModelType590;
    EXPECT_TRUE(checkSaveAsHeaderPage(e, prompter));
}

TEST_F(SaveAsWizardTest, FinishChecksAndHeader) {
    SaveAsWizardEntry e;
    fillSaveAsWizardDefaults(e, FlashLayout{}, current);
    e.modelType = kModelType590;
    const struct {
        const char *version;
        const char *size;
        int type;
        const char *message;
    } cases[] = {
        {"x", "0X10000", 4, "The Database Version must be a number!"},
        {"256", "0X10000", 4, "The Database Version must less than 256!"},
        {"1", "", 4, "The Data Size must be a number!"},
        {"1", "0", 4, "The Data Size must > 0!"},
        {"1", "0X18000", 4, "Data size must be an integer multiple of 64k"},
        {"1", "0X4000001", 6, "Data size must smaller than 67108864 or larger than 0!"},
    };
    // Each case breaks one value and must give only its own message. 0X18000 is 98304, one and a
    // half times 65536. 0X4000001 is 67108865, one over 67108864.
    for (const auto &c : cases) {
        SaveAsWizardEntry bad = e;
        bad.versionText = c.version;
        bad.sizeText = c.size;
        bad.chosenType = c.type;
        prompter.clear();
        SaveAsWizardResult r;
        EXPECT_FALSE(finishSaveAsWizard(bad, FlashLayout{}, r, prompter)) << c.message;
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
    }
    e.backup = true;
    e.customStart = true;
    e.startText = "0X200000";
    SaveAsWizardResult r;
    // With backup ticked, the 0x10000 data size becomes a fileLen of 0x20000, twice the size. The
    // custom start text becomes startAddr.
    ASSERT_TRUE(finishSaveAsWizard(e, FlashLayout{}, r, prompter));
    EXPECT_EQ(r.fileType, 4);
    EXPECT_TRUE(r.customize);
    EXPECT_EQ(r.header.fileLen, 0x20000u); // doubled for the backup bank, without 84
    EXPECT_EQ(r.header.startAddr, 0x200000u);
    EXPECT_EQ(r.header.flags, 0x82);
    EXPECT_EQ(r.header.dataVersion, 7);
    EXPECT_EQ(r.header.fileType, 4);
}

TEST_F(SaveAsWizardTest, TypingLimits) {
    // 0X4000000 is 67108864, the largest address typing accepts. A non-hex character is refused.
    EXPECT_TRUE(saveAsAddressAccepts("0X4000000", FlashLayout{}));
    EXPECT_FALSE(saveAsAddressAccepts("0X4000001", FlashLayout{}));
    EXPECT_FALSE(saveAsAddressAccepts("12a", FlashLayout{}));
    // Versions end at 255, the largest value that fits one byte.
    EXPECT_TRUE(saveAsVersionAccepts("255"));
    EXPECT_FALSE(saveAsVersionAccepts("256"));
}

} // namespace
