/*
 * Exercises splitting a share bank SSU into its named sub-files plus an info file. Each test
 * builds an image with the sample helpers, wraps it with makeSbSsuFile, writes it to the fixture's
 * ssu path and calls split. Results are checked through the sub-files on disk and the info file's
 * words: a count at offset 80 and one length per sub-file from offset 92. Failure cases also check
 * the recorded message and title, and that a null owner makes the same failure silent.
 */
#include <filesystem>

#include "dbcodec.h"
#include "sharebank_samples.h"

namespace fs = std::filesystem;

namespace {

class ShareBankSplit : public ShareBankTest {
  protected:
    // The owner defaults to the test window; passing nullptr exercises the silent path.
    int split(void *owner = testOwner()) {
        return KRXSSUFile(owner, KRX_FILE_SHARE_BANK, KRX_SSU_SPLIT, nullptr, ssu.c_str(),
                          info.c_str());
    }
    bool exists(const char *name) const { return fs::exists(dir.file(name)); }
};

// The parameter selects the byte order: true builds a little-endian file with flags 0x80.
class ShareBankSplitOrder : public ShareBankSplit, public ::testing::WithParamInterface<bool> {};

TEST_P(ShareBankSplitOrder, WritesEverySubFileAndTheInfoFile) {
    const bool little = GetParam();
    const auto subs = sampleSubs();
    SsuFields f;
    f.fileType = KRX_FILE_SHARE_BANK;
    f.flags = little ? 0x80 : 0x00;
    f.dataOffset = 0x30;
    const ByteVec file =
        makeSbSsuFile(f, makeSbImage(sampleImage(subs, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, little)));
    writeBytes(ssu, file);

    ASSERT_EQ(split(), 1) << ::testing::PrintToString(texts());
    EXPECT_TRUE(texts().empty());
    // After the split reads the flags, KRXGetEndian reports 0 for little-endian and 1 for
    // big-endian.
    EXPECT_EQ(KRXGetEndian(), little ? 0 : 1);
    for (size_t i = 0; i < 10; ++i) {
        // rekey.bin and spkey.bin never carry header bytes; here no other does either.
        EXPECT_EQ(readBytes(dir.file(kSbNames[i])), subs[i].whole()) << kSbNames[i];
    }
    const ByteVec got = readBytes(info);
    // 132 = 80 copied header bytes + the count word + two zero words + ten length words (80 + 12 +
    // 40).
    ASSERT_EQ(got.size(), 132u);
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 80, got.begin()));
    EXPECT_EQ(getNum(got, 80, 4, little), 10u);
    EXPECT_EQ(getNum(got, 84, 4, little), 0u);
    EXPECT_EQ(getNum(got, 88, 4, little), 0u);
    for (size_t i = 0; i < 10; ++i) {
        const size_t len = subs[i].whole().size();
        // The first sub-file's info length leaves out its 14 header bytes: 14 + 40 = 54 bytes on
        // disk, recorded as 40.
        EXPECT_EQ(getNum(got, 92 + 4 * i, 4, little), i == 0 ? len - 14 : len) << kSbNames[i];
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ShareBankSplitOrder, ::testing::Values(false, true));

TEST_F(ShareBankSplit, FirstOfTwoEntriesWithTheSameTagWins) {
    const auto subs = sampleSubs();
    SbImage img = sampleImage(subs, {5, 5, 1}, false);
    // Entries 5, 5, 1: the second tag-5 entry is moved to offset 2 with size 3 so its bytes
    // differ. Only the first reaches rekey.bin, and the count is 2, not 3.
    img.entries[1].size = 3; // second rekey entry: different data
    img.entries[1].offset = 2;
    writeBytes(ssu, makeSbSsuFile(SsuFields{}, makeSbImage(img)));
    ASSERT_EQ(split(), 1);
    EXPECT_EQ(readBytes(dir.file("rekey.bin")), subs[5].data);
    EXPECT_EQ(readBytes(dir.file("syspara.bin")), subs[1].whole());
    EXPECT_EQ(getNum(readBytes(info), 80, 4, false), 2u);
}

TEST_F(ShareBankSplit, KeyListsLoseHeaderBytesOthersKeepThem) {
    SbImage img;
    // Tag 0xC2 writes rekey.bin and drops its header bytes {0xAA, 0xBB}. Tag 0xB1 writes
    // cuspara.bin with its header byte 0xCC ahead of data 5, 6, 7 taken from offset 4.
    img.entries = {{0xC2, 0, 4, {0xAA, 0xBB}}, {0xB1, 4, 3, {0xCC}}};
    img.data = {1, 2, 3, 4, 5, 6, 7};
    writeBytes(ssu, makeSbSsuFile(SsuFields{}, makeSbImage(img)));
    ASSERT_EQ(split(), 1);
    EXPECT_EQ(readBytes(dir.file("rekey.bin")), (ByteVec{1, 2, 3, 4}));
    EXPECT_EQ(readBytes(dir.file("cuspara.bin")), (ByteVec{0xCC, 5, 6, 7}));
}

TEST_F(ShareBankSplit, WrongTagWarnsAndStillExtracts) {
    const auto subs = sampleSubs();
    SbImage img = sampleImage(subs, {1, 9}, false);
    // A wrong tag string only warns: the message names the found and expected strings, and both
    // sub-files are still written.
    img.tag = "ShBK_590";
    writeBytes(ssu, makeSbSsuFile(SsuFields{}, makeSbImage(img)));
    ASSERT_EQ(split(), 1);
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "SSU file flash header string error [ShBK_590]   [ShBK_540]"});
    EXPECT_EQ(rec.shown()[0].title, "Error");
    EXPECT_EQ(readBytes(dir.file("syspara.bin")), subs[1].whole());
    EXPECT_EQ(readBytes(dir.file("ralogo.bin")), subs[9].whole());
}

TEST_F(ShareBankSplit, EmptyEntriesAreNotWritten) {
    // An irkey.bin with header bytes only was built into an entry of size 0.
    const auto subs = sampleSubs();
    // The irkey entry has header bytes but zero data, so irkey.bin is skipped, its info word at 92
    // + 4*3 is 0 and the count is 1.
    SbImage img =
        packSubFiles({{0xC0, {subs[3].header, {}}}, {0xB0, {subs[1].header, subs[1].data}}}, false);
    writeBytes(ssu, makeSbSsuFile(SsuFields{}, makeSbImage(img)));
    ASSERT_EQ(split(), 1);
    EXPECT_FALSE(exists("irkey.bin"));
    const ByteVec got = readBytes(info);
    EXPECT_EQ(getNum(got, 80, 4, false), 1u);
    EXPECT_EQ(getNum(got, 92 + 4 * 3, 4, false), 0u);
}

TEST_F(ShareBankSplit, EntriesOutsideTheImageAreNeverRead) {
    SbImage img;
    // The data area is 4 bytes. Entry two ends far past it, and entry three needs bytes 3 and 4,
    // overrunning by one. Each is skipped with a "broken" message, and the other two are written,
    // giving a count of 2.
    img.entries = {{0xB0, 0, 4, {1, 2}},         // fine
                   {0xB1, 2, 0xFFFFFFF0u, {}},   // data far beyond the data area
                   {0xC2, 3, 2, {}},             // data runs past the data area
                   {0xF4, 0, 1, ByteVec(7, 0)}}; // fine
    img.data = {9, 8, 7, 6};
    writeBytes(ssu, makeSbSsuFile(SsuFields{}, makeSbImage(img)));
    ASSERT_EQ(split(), 1);
    EXPECT_EQ(readBytes(dir.file("syspara.bin")), (ByteVec{1, 2, 9, 8, 7, 6}));
    EXPECT_FALSE(exists("cuspara.bin"));
    EXPECT_FALSE(exists("rekey.bin"));
    EXPECT_TRUE(exists("pologo.bin"));
    EXPECT_EQ(getNum(readBytes(info), 80, 4, false), 2u);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"The bin file was broken!", "The bin file was broken!"}));
}

TEST_F(ShareBankSplit, HeaderBytesReachingPastTheDirectoryEndTheWalk) {
    SbImage img;
    img.entries = {{0xB0, 0, 1, {1, 2}}, {0xC3, 0, 1, {}}};
    img.data = {5};
    ByteVec image = makeSbImage(img);
    // Claim 300 header bytes for the second entry: it is seen but cannot be cut.
    putNum(image, 21 + 13 + 9, 300, 2, false);
    // After the patch, the trailing CRC must be recomputed over all but the last 4 bytes, or the
    // image would be refused before its directory is walked.
    const uint32_t crc = referenceCrc32(image.data(), image.size() - 4);
    putNum(image, image.size() - 4, crc, 4, false);
    writeBytes(ssu, makeSbSsuFile(SsuFields{}, image));
    ASSERT_EQ(split(), 1);
    EXPECT_EQ(readBytes(dir.file("syspara.bin")), (ByteVec{1, 2, 5}));
    // The first entry is still written; the second, whose header bytes would run past the
    // directory, yields no spkey.bin.
    EXPECT_FALSE(exists("spkey.bin"));
}

TEST_F(ShareBankSplit, RefusesBrokenFilesWithTheirMessages) {
    const auto subs = sampleSubs();
    const ByteVec goodImage = makeSbImage(sampleImage(subs, {1}, false));
    const ByteVec good = makeSbSsuFile(SsuFields{}, goodImage);
    auto withImage = [&](SbImage img) { return makeSbSsuFile(SsuFields{}, makeSbImage(img)); };
    SbImage badVersion = sampleImage(subs, {1}, false);
    badVersion.version = 3;
    SbImage badImageCrc = sampleImage(subs, {1}, false);
    badImageCrc.breakCrc = true;
    SbImage tooLong = sampleImage(subs, {1}, false);
    tooLong.fileLen = 0x20000;
    SbImage tooShort = sampleImage(subs, {1}, false);
    tooShort.fileLen = 24;
    SbImage dirTooLong = sampleImage(subs, {1}, false);
    dirTooLong.dirLen = 200;
    // A tag 0xA0 entry with only 7 header bytes, which trips the defDB header length check.
    SbImage shortDefDb = packSubFiles({{0xA0, {ByteVec(7, 1), ByteVec(20, 2)}}}, false);
    ByteVec badSsuCrc = good;
    badSsuCrc.back() ^= 1;
    ByteVec lenMismatch = good;
    lenMismatch.push_back(0);
    ByteVec offsetPastEnd = makeSbSsuFile(SsuFields{}, goodImage);
    // DataOffset at 72 is pushed near 2^32 and the SSU CRC is refreshed, so the offset check
    // rejects the file rather than the CRC check.
    putNum(offsetPastEnd, 72, 0xFFFFFFF0u, 4, false);
    const uint32_t crc = referenceCrc32(offsetPastEnd.data(), offsetPastEnd.size() - 4);
    putNum(offsetPastEnd, offsetPastEnd.size() - 4, crc, 4, false);

    struct Case {
        const char *what;
        ByteVec file;
        std::string message;
        std::string title = "Error";
    } cases[] = {
        {"83 bytes", ByteVec(83, 0), "The SSU file size is not enough!"},
        {"FileLen differs", lenMismatch, "FileLength Error", "SSU Header Info Error"},
        {"SSU CRC", badSsuCrc, "SSU file CRC check error!"},
        {"image past file", withImage(tooLong),
         " Error:Share bank file BankHeader.u32FileLen>ssu file lenght!"},
        {"DataOffset past file", offsetPastEnd,
         " Error:Share bank file BankHeader.u32FileLen>ssu file lenght!"},
        {"image CRC", withImage(badImageCrc), "Share bank file CRC check error!"},
        {"image shorter than its parts", withImage(dirTooLong), "SSU file flash Lenght error!"},
        {"image too short", withImage(tooShort), "Share bank file CRC check error!"},
        {"version", withImage(badVersion), "SSU file Share bank version error!"},
        {"defDB header", withImage(shortDefDb),
         "The bin file was broken,file lenght < defDB header lenght!"},
    };
    // Each case runs twice. With the window owner it must fail with the expected last message and
    // title and leave no info.bin. With a null owner it must fail and record nothing.
    for (const Case &c : cases) {
        rec.clear();
        writeBytes(ssu, c.file);
        EXPECT_EQ(split(), 0) << c.what;
        ASSERT_FALSE(texts().empty()) << c.what;
        EXPECT_EQ(texts().back(), c.message) << c.what;
        EXPECT_EQ(rec.shown().back().title, c.title) << c.what;
        EXPECT_FALSE(exists("info.bin")) << c.what;
        // Without a window the same failure is silent.
        rec.clear();
        EXPECT_EQ(split(nullptr), 0) << c.what;
        EXPECT_TRUE(texts().empty()) << c.what;
    }
}

TEST_F(ShareBankSplit, ImageLengthsMustCoverDirectoryAndData) {
    // A correct CRC over a u32FileLen that leaves no room for the declared data.
    const auto subs = sampleSubs();
    SbImage img = sampleImage(subs, {1}, false);
    // As above, the CRC is refreshed after the patch so only the length check can reject the
    // 1000-byte data length.
    ByteVec image = makeSbImage(img);
    putNum(image, 17, 1000, 4, false); // data length beyond the image
    const uint32_t crc = referenceCrc32(image.data(), image.size() - 4);
    putNum(image, image.size() - 4, crc, 4, false);
    writeBytes(ssu, makeSbSsuFile(SsuFields{}, image));
    EXPECT_EQ(split(), 0);
    EXPECT_EQ(texts(), std::vector<std::string>{"SSU file flash Lenght error!"});
}

TEST_F(ShareBankSplit, MissingInputs) {
    EXPECT_EQ(
        KRXSSUFile(testOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_SPLIT, nullptr, nullptr, info.c_str()),
        0);
    EXPECT_EQ(
        KRXSSUFile(testOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_SPLIT, nullptr, ssu.c_str(), nullptr),
        0);
    // The ssu path was never written in this test, so opening it fails.
    EXPECT_EQ(split(), 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Parse Share bank file input parameter error!",
                                                 "Parse Share bank file input parameter error!",
                                                 "open file failure!"}));
}

TEST_F(ShareBankSplit, UnwritableSubFileIsLeftOut) {
    const auto subs = sampleSubs();
    writeBytes(ssu, makeSbSsuFile(SsuFields{}, makeSbImage(sampleImage(subs, {1, 2}, false))));
    // A folder where cuspara.bin should go: it cannot be replaced.
    fs::create_directory(dir.file("cuspara.bin"));
    // Split still returns 1. Only cuspara.bin, index 2, is lost, so its info word at 92 + 4*2 =
    // 100 is 0 and the count is 1.
    ASSERT_EQ(split(), 1);
    // The system's reason follows the message.
    EXPECT_EQ(texts(), std::vector<std::string>{"open file failure !!! (Is a directory)"});
    const ByteVec got = readBytes(info);
    EXPECT_EQ(getNum(got, 80, 4, false), 1u);
    EXPECT_EQ(getNum(got, 100, 4, false), 0u);
}

} // namespace
