/*
 * Tests KRXSSUFile on share banks, mainly in build mode, where an info file (an SSU header plus
 * ten words) and sub-files named by kSbNames in the temp directory become one SSU file. A non-zero
 * word at index i pulls in sub-file i. Results are compared byte for byte with files made by the
 * sample helpers, and the split and create modes are checked against the same layout. From the
 * offsets used here, an SSU file is an 80-byte header, then dataOffset bytes of 0xFF, then an
 * image starting with "ShBK_540", with the total rounded up to 64 KiB blocks plus 84 bytes.
 */
#include <filesystem>

#include "dbcodec.h"
#include "sharebank_samples.h"

namespace fs = std::filesystem;

namespace {

class ShareBankBuild : public ShareBankTest {
  protected:
    // Reads the info file and writes the SSU file; the third argument is unused in this mode.
    int build(void *owner = testOwner()) {
        return KRXSSUFile(owner, KRX_FILE_SHARE_BANK, KRX_SSU_BUILD, nullptr, info.c_str(),
                          ssu.c_str());
    }
    // Writes every sample sub-file's full contents under its expected name.
    void writeSubs(const std::array<SampleSub, 10> &subs) {
        for (size_t i = 0; i < 10; ++i)
            writeBytes(dir.file(kSbNames[i]), subs[i].whole());
    }
    void writeInfo(const SsuFields &f, const std::array<uint32_t, 10> &words) {
        writeBytes(info, makeSbInfo(makeSsuHeader(f), 0, 0, words));
    }
};

class ShareBankBuildOrder : public ShareBankBuild, public ::testing::WithParamInterface<bool> {};

TEST_P(ShareBankBuildOrder, MatchesTheLayoutByteForByte) {
    const bool little = GetParam();
    const auto subs = sampleSubs();
    writeSubs(subs);
    SsuFields f;
    f.fileType = KRX_FILE_SHARE_BANK;
    // Flags with 0x80 set give a little-endian image and leave KRXGetEndian at 0 after the build.
    // Flags 0x01 give big-endian and leave it at 1.
    f.flags = little ? 0x83 : 0x01;
    f.dataOffset = 0x40;
    f.startAddr = 0x3F0000;
    // Only the words that are not zero count; their values do not matter.
    writeInfo(f, {1, 1, 1, 1, 1, 1, 1, 0, 5, 9});
    ASSERT_EQ(build(), 1) << ::testing::PrintToString(texts());
    const ByteVec want =
        makeSbSsuFile(f, makeSbImage(sampleImage(subs, {0, 1, 2, 3, 4, 5, 6, 8, 9}, little)));
    EXPECT_EQ(readBytes(ssu), want);
    EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), ssu.c_str()), 1);
    EXPECT_EQ(KRXGetEndian(), little ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ShareBankBuildOrder, ::testing::Values(false, true));

TEST_F(ShareBankBuild, EmptyInfoGivesTheSmallestImage) {
    writeInfo(SsuFields{}, {});
    ASSERT_EQ(build(), 1);
    const ByteVec file = readBytes(ssu);
    // An empty info file still fills one 64 KiB block. The length field at header offset 64 equals
    // the whole file size: 65536 + 84 = 65620.
    ASSERT_EQ(file.size(), 65536u + 84);
    EXPECT_EQ(beU32(file, 64), 65620u);
    // The 25-byte empty image is laid out as follows: the 8-byte tag at 0, the version byte at 8,
    // a big-endian size of 25 at 9, zero words at 13 and 17, and at 21 a CRC over the first 21
    // bytes. Everything after it, up to the last 4 bytes, is 0xFF.
    const ByteVec image(file.begin() + 80, file.begin() + 80 + 25);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 8), "ShBK_540");
    EXPECT_EQ(image[8], 2);
    EXPECT_EQ(beU32(image, 9), 25u);
    EXPECT_EQ(beU32(image, 13), 0u);
    EXPECT_EQ(beU32(image, 17), 0u);
    EXPECT_EQ(beU32(image, 21), referenceCrc32(image.data(), 21));
    EXPECT_TRUE(
        std::all_of(file.begin() + 105, file.end() - 4, [](unsigned char b) { return b == 0xFF; }));
}

TEST_F(ShareBankBuild, RoundsDataOffsetAndImageUpTo64KiBBlocks) {
    // One rekey.bin: image = 21 + 11 (entry) + data + 4.
    struct Case {
        size_t image;
        size_t total;
    } cases[] = {{0xFF00, 65536 + 84}, {0xFF01, 131072 + 84}};
    for (const Case &c : cases) {
        // Subtracting the 36 fixed bytes (21 + 11 + 4) makes the image exactly c.image long.
        writeBytes(dir.file("rekey.bin"), pattern(c.image - 36, 3));
        SsuFields f;
        f.dataOffset = 0x100;
        writeInfo(f, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0});
        ASSERT_EQ(build(), 1);
        const ByteVec file = readBytes(ssu);
        EXPECT_EQ(file.size(), c.total);
        // The image size is read at image offset 9, which comes after the 0x100 bytes of fill.
        EXPECT_EQ(beU32(file, 80 + 0x100 + 9), c.image);
        EXPECT_TRUE(std::all_of(file.begin() + 80, file.begin() + 80 + 0x100,
                                [](unsigned char b) { return b == 0xFF; }));
    }
}

TEST_F(ShareBankBuild, VersionByteFollowsTheVendorName) {
    struct Case {
        const char *vendor;
        int version;
    } cases[] = {{"zivirazi987", 1}, {"ZIVIRAZI987X", 1}, {"RoVuDaDe966", 1}, {"rovudade966abc", 1},
                 {"zivirazi98", 2},  {"zivirazi988", 2},  {"VANTOR", 2}};
    for (const Case &c : cases) {
        SsuFields f;
        f.vender = c.vendor;
        writeInfo(f, {});
        ASSERT_EQ(build(), 1);
        EXPECT_EQ(readBytes(ssu)[80 + 8], c.version) << c.vendor;
        // The empty share bank follows the same rule.
        ByteVec hdr = makeSsuHeader(f);
        // Create mode takes the header bytes directly and needs no info file.
        ASSERT_EQ(KRXSSUFile(testOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_CREATE, hdr.data(), nullptr,
                             ssu.c_str()),
                  1);
        EXPECT_EQ(readBytes(ssu)[80 + 8], c.version) << c.vendor;
    }
}

TEST_F(ShareBankBuild, KeyMapWithoutDataGivesAnEmptyEntryThatSplitSkips) {
    // Byte 2 announces 3 keys, so the file is 4 + 14 × 3 bytes. The expected entry tagged 0xC0
    // carries no data.
    ByteVec ir(4 + 14 * 3, 0x55);
    ir[2] = 3;
    writeBytes(dir.file("irkey.bin"), ir);
    writeInfo(SsuFields{}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(build(), 1);
    const ByteVec file = readBytes(ssu);
    const ByteVec want =
        makeSbSsuFile(SsuFields{}, makeSbImage(packSubFiles({{0xC0, {ir, {}}}}, false)));
    EXPECT_EQ(file, want);
    EXPECT_EQ(beU32(file, 80 + 21 + 5), 0u); // entry size

    fs::remove(dir.file("irkey.bin"));
    // Splitting skips the empty entry: irkey.bin is not recreated, and the info word at 104 reads
    // 0.
    ASSERT_EQ(KRXSSUFile(testOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_SPLIT, nullptr, ssu.c_str(),
                         info.c_str()),
              1);
    EXPECT_FALSE(fs::exists(dir.file("irkey.bin")));
    EXPECT_EQ(beU32(readBytes(info), 104), 0u);
}

TEST_F(ShareBankBuild, SplitThenBuildGivesTheSameFile) {
    const auto subs = sampleSubs();
    SsuFields f;
    f.flags = 0x80;
    f.dataOffset = 0x10;
    // A split followed by a build must reproduce every byte, including the dataOffset fill and the
    // little-endian image.
    const ByteVec original =
        makeSbSsuFile(f, makeSbImage(sampleImage(subs, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true)));
    writeBytes(ssu, original);
    ASSERT_EQ(KRXSSUFile(testOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_SPLIT, nullptr, ssu.c_str(),
                         info.c_str()),
              1);
    fs::remove(ssu);
    ASSERT_EQ(build(), 1);
    EXPECT_EQ(readBytes(ssu), original);
}

// Each broken or missing sub-file makes the build return 0 with at most one message and leave the
// earlier 3-byte SSU file untouched. Only the missing cuspara.bin and ralogo.bin messages include
// the path. An empty sub-file 2 fails silently, while empty sub-files 5 and 6 report a size of 0.
TEST_F(ShareBankBuild, RefusesBadSubFilesAndKeepsTheEarlierFile) {
    const auto subs = sampleSubs();
    ByteVec badDefDb = subs[0].whole();
    badDefDb[0] = 2;
    ByteVec irMissingKeys(4, 0);
    irMissingKeys[2] = 1; // one key announced, none there
    struct Case {
        size_t index;
        ByteVec content; // empty with absent = the file is missing
        bool absent;
        std::string message; // empty: fails without a message
    } cases[] = {
        {0, ByteVec(13, 1), false, "The bin file was broken,file lenght < defDB header lenght!"},
        {0, badDefDb, false, "DefDB support Version 1 Only!"},
        {1, {7}, false, "The file size < 8!"},
        {2, {}, false, ""},
        {3, {1, 2, 0}, false, "The file size < 8!"},
        {3, irMissingKeys, false, "The System parameter file size error!"},
        {4, {1, 2, 0}, false, "The file size < 8!"},
        {5, {}, false, "The file size = 0!"},
        {6, {}, false, "The file size = 0!"},
        {7, ByteVec(6, 1), false, "The file size < 8!"},
        {0, {}, true, "open file failure!"},
        {1, {}, true, "open file failure!"},
        {2, {}, true, "open file failure." + dir.file("cuspara.bin")},
        {5, {}, true, "open file failure!"},
        {9, {}, true, "open file failure." + dir.file("ralogo.bin")},
    };
    const ByteVec earlier{1, 2, 3};
    for (const Case &c : cases) {
        writeSubs(subs);
        if (c.absent)
            fs::remove(dir.file(kSbNames[c.index]));
        else
            writeBytes(dir.file(kSbNames[c.index]), c.content);
        writeBytes(ssu, earlier);
        // All ten words are non-zero, so every sub-file is read and any one of them can cause the
        // failure.
        writeInfo(SsuFields{}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        rec.clear();
        EXPECT_EQ(build(), 0) << kSbNames[c.index] << " " << c.message;
        EXPECT_EQ(texts(), c.message.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{c.message})
            << kSbNames[c.index];
        EXPECT_EQ(readBytes(ssu), earlier);
    }
}

TEST_F(ShareBankBuild, RefusesBadInfoFiles) {
    EXPECT_EQ(
        KRXSSUFile(testOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_BUILD, nullptr, nullptr, ssu.c_str()),
        0);
    EXPECT_EQ(build(), 0);
    writeBytes(info, ByteVec(131, 0));
    EXPECT_EQ(build(), 0);
    // The messages come in order: a null info path gives the parameter error, a missing info file
    // gives the open failure, and a 131-byte info file is too short.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Parse Share bank file input parameter error!",
                                                 "open file failure." + info,
                                                 "The SSU file size is not enough!"}));
    EXPECT_FALSE(fs::exists(ssu));
}

TEST_F(ShareBankBuild, RefusesAnImageBeyond64MiB) {
    SsuFields f;
    // A data offset of 64 MiB by itself pushes the image past the limit.
    f.dataOffset = 0x4000000;
    writeInfo(f, {});
    EXPECT_EQ(build(), 0);
    EXPECT_EQ(texts(), std::vector<std::string>{"File error!"});
}

} // namespace
