/*
 * Checks creating a share bank SSU from a header alone, with no source file, and checks that
 * creation refuses a missing header or output path. The first test runs once for each byte order.
 * It creates the file, compares it with the fixture's builder and verifies its CRC. It then splits
 * the file and expects a zero count in the info file and none of the named sub-files on disk. The
 * second test counts recorded messages, which shows that a null owner adds none.
 */
#include <filesystem>

#include "dbcodec.h"
#include "sharebank_samples.h"

namespace {

class ShareBankEmpty : public ShareBankTest {};

TEST_F(ShareBankEmpty, WritesOneBlockThatChecksAndSplitsToNothing) {
    for (uint8_t flags : {uint8_t{0x00}, uint8_t{0x80}}) {
        const bool little = flags != 0;
        SsuFields f;
        f.fileType = KRX_FILE_SHARE_BANK;
        f.flags = flags;
        f.dataOffset = 0x200; // not used for the image
        ByteVec hdr = makeSsuHeader(f);
        ASSERT_EQ(KRXSSUFile(testOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_CREATE, hdr.data(), nullptr,
                             ssu.c_str()),
                  1);
        // The library writes FileLen into the caller's header at offset 64: 65620, which is
        // 0x10054, in the byte order that flag 0x80 selects.
        EXPECT_EQ(getNum(hdr, 64, 4, little), 65620u);

        // DataOffset at 72 keeps the caller's 0x200 in the returned header, although the written
        // image is placed elsewhere.
        EXPECT_EQ(getNum(hdr, 72, 4, little), 0x200u);

        // The file's header says where the image really is: right behind the header.
        SbImage img;
        img.little = little;
        SsuFields at80 = f;
        at80.dataOffset = 0;
        EXPECT_EQ(readBytes(ssu), makeSbSsuFile(at80, makeSbImage(img)));

        EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), ssu.c_str()), 1);
        ASSERT_EQ(KRXSSUFile(testOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_SPLIT, nullptr, ssu.c_str(),
                             info.c_str()),
                  1);
        const ByteVec got = readBytes(info);
        // Word 80 of the info file counts the sub-files written; an empty image gives 0.
        EXPECT_EQ(getNum(got, 80, 4, little), 0u);
        for (const char *name : kSbNames)
            EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    }
    EXPECT_TRUE(texts().empty()) << ::testing::PrintToString(texts());
}

TEST_F(ShareBankEmpty, NeedsHeaderAndPath) {
    ByteVec hdr = makeSsuHeader(SsuFields{});
    EXPECT_EQ(
        KRXSSUFile(testOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_CREATE, nullptr, nullptr, ssu.c_str()),
        0);
    EXPECT_EQ(
        KRXSSUFile(testOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_CREATE, hdr.data(), nullptr, nullptr),
        0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Create Share bank file input parameter error!",
                                                 "Create Share bank file input parameter error!"}));
    // With a null owner the call still fails but records nothing, so the count stays at 2.
    EXPECT_EQ(
        KRXSSUFile(nullptr, KRX_FILE_SHARE_BANK, KRX_SSU_CREATE, nullptr, nullptr, ssu.c_str()), 0);
    EXPECT_EQ(texts().size(), 2u);
}

} // namespace
