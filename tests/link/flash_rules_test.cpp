/*
 * Tests the flash-layout check, partition limits, SSU header filling, download acceptance rules
 * and receive-type dialog logic against the fixture's sample layout, reading each prompt back from
 * the recording prompter. FlashRules cases call the rule functions directly. DownloadRules writes
 * a real SSU file into the test folder and passes its path to downloadRulesAllow, so the file is
 * read and parsed as well. Prompt texts are compared character for character, odd spacing and
 * spelling included, so any change to a message's wording fails here.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "dbcodec.h"
#include "flash/download_rules.h"
#include "flash/flash_layout_rules.h"
#include "flash/receive_type.h"
#include "flash_layout_fixture.h"
#include "sharebank_fixture.h"
#include "ssu_fixture.h"

using namespace vantor;

namespace {

class FlashRules : public CoreTest {};

TEST_F(FlashRules, LayoutCheckMessagesInOrder) {
    // An empty layout fails without any prompt, unlike the malformed layouts below, which each
    // produce exactly one warning.
    EXPECT_FALSE(checkFlashLayout(FlashLayout{}, prompter));
    EXPECT_TRUE(prompter.shown().isEmpty()); // no layout: silent
    struct Case {
        std::function<void(FlashLayout &)> change;
        const char *message;
    };
    // Each case breaks one field of an otherwise valid sample. The second case clears both version
    // and chip yet expects only the version message, so the check stops at its first failure and
    // tests the version before the chip.
    const Case cases[] = {
        {[](FlashLayout &l) { l.flashSize = 0xFFFF; },
         "Flash total size 65535 < Flash bank size 65536"},
        {[](FlashLayout &l) {
             l.softwareVersion.clear();
             l.chipType.clear();
         },
         "Program version is null "},
        {[](FlashLayout &l) { l.chipType.clear(); }, "Program Chip is null "},
        {[](FlashLayout &l) { l.venderName.clear(); }, "Program Vender is null "},
    };
    for (const Case &c : cases) {
        FlashLayout l = sampleFlashLayout();
        c.change(l);
        // Cleared per case so the single-message assertion sees only this layout's prompt.
        prompter.clear();
        EXPECT_FALSE(checkFlashLayout(l, prompter));
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Flash configuration Error"));
        EXPECT_EQ(prompter.shown()[0].icon, PromptIcon::Warning);
    }
    // The prompter is not cleared before this call, so only the return value of the untouched
    // sample is checked.
    EXPECT_TRUE(checkFlashLayout(sampleFlashLayout(), prompter));
}

TEST_F(FlashRules, PartitionLimits) {
    const FlashLayout l = sampleFlashLayout();
    // File type paired with its expected byte limit for the sample layout. Types 7 and 8 both get
    // the full 0x800000.
    const std::pair<int, int64_t> expected[] = {{0, 0x20000}, {1, 0x300000}, {2, 0x200000},
                                                {3, 0x10000}, {4, 0x20000},  {5, 0x20000},
                                                {6, 0x80000}, {7, 0x800000}, {8, 0x800000}};
    for (auto [type, limit] : expected) {
        EXPECT_EQ(partitionLimit(l, type), limit) << type;
        // A default layout gives every type the same 0x4000000 fallback.
        EXPECT_EQ(partitionLimit(FlashLayout{}, type), 0x4000000) << type;
    }
    FlashLayout noDb = sampleFlashLayout();
    // Zeroing a partition's size makes its type fall back too: dbSize for type 5, then app1Size
    // for type 1.
    noDb.dbSize = 0;
    EXPECT_EQ(partitionLimit(noDb, 5), 0x4000000);
    noDb.app1Size = 0;
    EXPECT_EQ(partitionLimit(noDb, 1), 0x4000000);
}

TEST_F(FlashRules, HeaderFromLayoutByType) {
    FlashLayout l = sampleFlashLayout();
    // endianByte is expected to reach the header's flags for every type, and dbVersion's low byte
    // (0x05) to reach dataVersion for types 4 and 5.
    l.endianByte = 0x81;
    l.dbVersion = 0x0105;
    struct Case {
        int type;
        uint32_t start, len;
        uint8_t version;
    };
    // Each fileLen is the partition size plus 84 header bytes. Start addresses follow on from one
    // another, e.g. 0x20000 + 0x300000 = 0x320000 for type 2. Types 10 and 14 map to the same
    // region as type 6, and type 7 spans from address 0.
    const Case cases[] = {{0, 0, 0x20000 + 84, 0},         {1, 0x20000, 0x300000 + 84, 0},
                          {2, 0x320000, 0x200000 + 84, 0}, {3, 0x520000, 0x10000 + 84, 0},
                          {4, 0x530000, 0x20000 + 84, 5},  {5, 0x550000, 0x20000 + 84, 5},
                          {6, 0x570000, 0x80000 + 84, 2},  {10, 0x570000, 0x80000 + 84, 2},
                          {14, 0x570000, 0x80000 + 84, 2}, {7, 0, 0x800000 + 84, 0}};
    for (const Case &c : cases) {
        SsuHeader h;
        ASSERT_TRUE(headerFromLayout(l, c.type, h, prompter)) << c.type;
        EXPECT_EQ(h.startAddr, c.start) << c.type;
        EXPECT_EQ(h.fileLen, c.len) << c.type;
        EXPECT_EQ(h.dataVersion, c.version) << c.type;
        EXPECT_EQ(h.flags, 0x81);
        EXPECT_EQ(h.chipName, QStringLiteral("VC3100"));
        EXPECT_EQ(h.dataOffset, 0u);
    }
    // Type 8 keeps the caller's start address and length, only adding the 84 header bytes to the
    // length.
    SsuHeader custom;
    custom.startAddr = 0x1000;
    custom.fileLen = 0x2000;
    ASSERT_TRUE(headerFromLayout(l, 8, custom, prompter));
    EXPECT_EQ(custom.startAddr, 0x1000u);
    EXPECT_EQ(custom.fileLen, 0x2000u + 84);
    SsuHeader bad;
    // Type 9 has no mapping, so it is refused with a prompt and the header is left unused.
    EXPECT_FALSE(headerFromLayout(l, 9, bad, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("File Type error")});
}

TEST_F(FlashRules, OverlapCheck) {
    const FlashLayout l = sampleFlashLayout();
    // Arguments are start and length. A zero-length range at 0x10 is accepted even though 0x10
    // lies inside the loader.
    EXPECT_TRUE(rangeLeavesPartitionsAlone(l, 0x10, 0));
    EXPECT_TRUE(rangeLeavesPartitionsAlone(l, 0x5F0000, 0x10000));  // after the share bank
    // 0x1FFFF with length 2 touches the last loader byte and the first app1 byte at 0x20000.
    EXPECT_FALSE(rangeLeavesPartitionsAlone(l, 0x1FFFF, 2));        // loader and app1
    EXPECT_FALSE(rangeLeavesPartitionsAlone(l, 0x54FFFF, 1));       // the database backup
    EXPECT_FALSE(rangeLeavesPartitionsAlone(l, 0x7F0000, 0x10000)); // reaches the flash end
    // With no layout, only a range that reaches the 0x4000000 fallback size is refused.
    EXPECT_TRUE(rangeLeavesPartitionsAlone(FlashLayout{}, 0, 0x100));
    EXPECT_FALSE(rangeLeavesPartitionsAlone(FlashLayout{}, 0, 0x4000000));
}

class DownloadRules : public CoreTest {
  protected:
    // Each test starts from the sample layout on the app object that downloadRulesAllow checks the
    // file against.
    void SetUp() override {
        app.flashLayout = sampleFlashLayout();
        KRXSetEndian(1);
    }
    // Rewrites the same f.ssu on each call with the given fields and payload bytes of 0x11, then
    // runs the rules on it. The payload length is the size the size checks compare.
    bool allow(SsuFields f, size_t payload = 100) {
        const std::string p = dir.file("f.ssu");
        writeBytes(p, makeSsuFile(f, ByteVec(payload, 0x11)));
        return downloadRulesAllow(QString::fromStdString(p), app, prompter);
    }
    // An identity that matches the sample layout, so only the field a case changes can make a
    // check fail.
    static SsuFields fields(uint16_t type) {
        SsuFields f;
        f.vender = "VANTOR";
        f.chip = "VC3100";
        f.model = "VT5600";
        f.fileType = type;
        return f;
    }
};

TEST_F(DownloadRules, IdentityAndSuperSsu) {
    SsuFields f = fields(1);
    f.chip = "X";
    EXPECT_FALSE(allow(f));
    f = fields(1);
    f.model = "VT9";
    EXPECT_FALSE(allow(f));
    f = fields(1);
    // Identity fields made entirely of 0xFF bytes are accepted whatever the box reports, even
    // together with a version of "x".
    f.vender = std::string(16, '\xFF');
    f.chip = std::string(16, '\xFF');
    f.model = std::string(16, '\xFF');
    f.version = "x";
    EXPECT_TRUE(allow(f));
    // Only the two failures appear, since the accepted file adds no prompt. The first bracket
    // holds the file's value and the second holds the box's.
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("the chip does not match with the STB!  [X]  [VC3100]"),
                           QStringLiteral("The product module does not match with the STB!  [VT9]  "
                                          "[VT5600]")}));
}

TEST_F(DownloadRules, SizesAndVersionsByType) {
    struct Case {
        uint16_t type;
        size_t payload;
        uint8_t version;
        bool ok;
        const char *message;
    };
    // Fields are type, payload size, data version, expected result and first prompt. Sizes print
    // in hex for most types but in decimal for type 5 (131073 = 0x20001). A DB version of 255
    // passes any version, and type 7 checks its data version against the DB version, printing 0x11
    // as 11.
    const Case cases[] = {
        {0, 0x20000, 0, true, nullptr},
        {0, 0x20001, 0, false, "The Loader Size does not match with the STB!  [20001]  [20000]"},
        {3, 0x10001, 0, false,
         "The Private Data  Size does not match with the STB!  [10001]  [10000]"},
        {4, 0x100, 3, true, nullptr},
        {4, 0x100, 255, true, nullptr},
        {4, 0x100, 4, false, "The DB Version does not match with the STB!  [4]  [3]"},
        {4, 0x20001, 3, false, "The DB  Size does not match with the STB!  [20001]  [20000]"},
        {5, 0x20001, 0, false, "The DB  Size does not match with the STB!  [131073]  [131072]"},
        {6, 0x100, 7, false, "The SharedBank Version does not match with the STB!  [7]  [2]"},
        {7, 0x100, 0x11, false, "The DB Version does not match with the STB!  [11]  [3]"},
        {9, 0x100, 0, false, "File type error"},
    };
    for (const Case &c : cases) {
        prompter.clear();
        SsuFields f = fields(c.type);
        f.dataVersion = c.version;
        EXPECT_EQ(allow(f, c.payload), c.ok) << c.type << " " << c.payload;
        if (c.message) {
            // value(0) gives an empty string when nothing was shown, so a missing prompt fails the
            // comparison instead of indexing out of range.
            EXPECT_EQ(prompter.texts().value(0), QString::fromLatin1(c.message));
        }
    }
}

TEST_F(DownloadRules, ShortFileAndCustomizeQuestion) {
    writeBytes(dir.file("s.ssu"), ByteVec(83, 0));
    EXPECT_FALSE(downloadRulesAllow(QString::fromStdString(dir.file("s.ssu")), app, prompter));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("File Length 83< SSU header length 80")});

    SsuFields f = fields(8);
    f.startAddr = 0x1F000; // covers the loader's end
    prompter.clear();
    // Each queued answer is consumed by the overlap question: No refuses the download and Yes
    // accepts it.
    prompter.queue(PromptAnswer::No);
    EXPECT_FALSE(allow(f, 0x2000));
    prompter.queue(PromptAnswer::Yes);
    EXPECT_TRUE(allow(f, 0x2000));
    EXPECT_EQ(prompter.texts().value(0),
              QStringLiteral("The File covers other data, Are you sure you want to upgrade ?"));
    // 0x5F0000 lies past the share bank, so no question is asked and no answer has to be queued.
    f.startAddr = 0x5F0000;
    prompter.clear();
    EXPECT_TRUE(allow(f, 0x2000));
    EXPECT_TRUE(prompter.texts().isEmpty());

    // With the layout marked invalid, even a file with a matching identity is refused.
    app.flashLayout.valid = false;
    EXPECT_FALSE(allow(fields(1)));
}

TEST_F(DownloadRules, ShareBankLeavesRoomForLogos) {
    // Builds a share-bank SSU holding one non-logo sub-file of the given size. 0x10000 leaves
    // plenty of the 0x80000 bank, while 0x7F000 leaves at most 0x1000, which trips the logo
    // minimum of 4096.
    auto shareFile = [&](uint32_t otherSize) {
        SbImage img;
        img.entries = {{0x77, 0, otherSize, {}}}; // one sub-file that is not a logo
        img.data = ByteVec(otherSize, 0x3C);
        SsuFields f = fields(6);
        f.dataVersion = 255; // passes any share version
        const std::string p = dir.file("share.ssu");
        writeBytes(p, makeSbSsuFile(f, makeSbImage(img)));
        return QString::fromStdString(p);
    };
    EXPECT_TRUE(downloadRulesAllow(shareFile(0x10000), app, prompter));
    // The streamed join lists any unexpected prompts in the failure output.
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();
    EXPECT_FALSE(downloadRulesAllow(shareFile(0x7F000), app, prompter));
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(
        prompter.texts()[0].startsWith(QStringLiteral("LogoMinSize cannot be less than 4096 (<")))
        << prompter.texts()[0].toStdString();
}

TEST_F(FlashRules, ReceiveTypeOptions) {
    FlashLayout l = sampleFlashLayout();
    // Zeroing app2 and the database backup is expected to disable options 4 and 1, while option 3
    // stays enabled.
    l.app2Size = 0;
    l.dbBackupSize = 0;
    const ReceiveTypeChoices c = receiveTypeChoices(l);
    ASSERT_EQ(c.options.size(), 9);
    EXPECT_EQ(c.preselected, 0);
    EXPECT_EQ(c.options[1].label, QStringLiteral("Backup Database "));
    EXPECT_FALSE(c.options[1].enabled);
    EXPECT_FALSE(c.options[4].enabled);
    EXPECT_TRUE(c.options[3].enabled);
    // Without a database, option 0 is disabled and nothing is preselected, shown as -1.
    l.dbSize = 0;
    EXPECT_EQ(receiveTypeChoices(l).preselected, -1);
    EXPECT_FALSE(receiveTypeChoices(l).options[0].enabled);

    // The customize field takes hex with a 0x or 0X prefix, or decimal, and the value may not
    // exceed 0x800000 for the sample layout or 0x4000000 for a default one. Text that is not a
    // number is refused.
    EXPECT_TRUE(customizeFieldAccepts(QStringLiteral("0x800000"), sampleFlashLayout()));
    EXPECT_FALSE(customizeFieldAccepts(QStringLiteral("0x800001"), sampleFlashLayout()));
    EXPECT_FALSE(customizeFieldAccepts(QStringLiteral("12g"), sampleFlashLayout()));
    EXPECT_TRUE(customizeFieldAccepts(QStringLiteral("0X4000000"), FlashLayout{}));
    EXPECT_FALSE(customizeFieldAccepts(QStringLiteral("67108865"), FlashLayout{}));
}

TEST_F(FlashRules, ReceiveTypeOk) {
    ReceiveTypeField focus;
    // Option index 3 maps to file type 1 and is accepted with empty start and length texts.
    auto r = acceptReceiveType(3, {}, {}, prompter, focus);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->fileType, 1);
    // An index of -1, meaning no selection, fails and leaves the focus at None.
    EXPECT_FALSE(acceptReceiveType(-1, {}, {}, prompter, focus));
    EXPECT_EQ(focus, ReceiveTypeField::None);
    struct Case {
        const char *start, *length, *message;
        ReceiveTypeField focus;
    };
    // Index 8 is validated start before length. Each failure shows one Information prompt and
    // names the field to focus.
    const Case cases[] = {
        {"", "1", "Please input the customize start address!", ReceiveTypeField::Start},
        {"1", "", "Please input the customize Lenght!", ReceiveTypeField::Length},
        {"z", "1", "customize start address must be a number!", ReceiveTypeField::Start},
        {"1", "0xq", "customize Lenght must be a number!", ReceiveTypeField::Length},
    };
    for (const Case &c : cases) {
        prompter.clear();
        EXPECT_FALSE(acceptReceiveType(8, QString::fromLatin1(c.start),
                                       QString::fromLatin1(c.length), prompter, focus));
        EXPECT_EQ(prompter.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(prompter.shown()[0].icon, PromptIcon::Information);
        EXPECT_EQ(focus, c.focus);
    }
    // The start text is parsed as hex and the length text as decimal.
    r = acceptReceiveType(8, QStringLiteral("0x100"), QStringLiteral("4096"), prompter, focus);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->start, 0x100u);
    EXPECT_EQ(r->length, 4096u);
}

} // namespace
