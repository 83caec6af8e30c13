/*
 * Covers KRXCheckSSUFileCRC32, which checks an SSU file's trailing CRC over its first FileLen
 * bytes and takes the byte order from the header's flags. Files come from the fixture's
 * makeSsuFile and are sometimes corrupted after building. The tests pin which failures show a
 * message, which stay silent, and the smallest size accepted.
 */
#include <gtest/gtest.h>

#include "dbcodec.h"
#include "message_recorder.h"
#include "ssu_fixture.h"

namespace {

class SsuCheck : public ::testing::Test {
  protected:
    void SetUp() override { resetLibraryState(); }
    MessageRecorder rec;
    TempDir dir;
    std::string path = dir.file("f.ssu");
};

TEST_F(SsuCheck, AcceptsGoodFilesInBothByteOrders) {
    // Both flag values are accepted; 0x81 has bit 0x80 set and so reads as little-endian.
    for (uint8_t flags : {uint8_t(0x00), uint8_t(0x81)}) {
        SsuFields f;
        f.flags = flags;
        f.fileType = KRX_FILE_APPLICATION;
        writeBytes(path, makeSsuFile(f, ByteVec(300, 0x5A)));
        EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), path.c_str()), 1) << int(flags);
        // The header's byte order becomes the library's.
        EXPECT_EQ(KRXGetEndian(), (flags & 0x80) ? 0 : 1);
    }
    EXPECT_TRUE(rec.shown().empty());
}

TEST_F(SsuCheck, HeaderNumbersFollowFlagsByteOrder) {
    SsuFields f;
    f.fileLen = 0x00012054;
    ByteVec be = makeSsuHeader(f);
    // The same FileLen is stored big-endian without 0x80 and byte-reversed with it.
    EXPECT_EQ(ByteVec(be.begin() + 64, be.begin() + 68), (ByteVec{0x00, 0x01, 0x20, 0x54}));
    f.flags = 0x80;
    ByteVec le = makeSsuHeader(f);
    EXPECT_EQ(ByteVec(le.begin() + 64, le.begin() + 68), (ByteVec{0x54, 0x20, 0x01, 0x00}));
}

// A CRC mismatch returns 0 with no message, unlike the length failures below.
TEST_F(SsuCheck, WrongCrcFailsSilently) {
    ByteVec file = makeSsuFile(SsuFields{}, ByteVec(10, 1));
    file.back() ^= 1;
    writeBytes(path, file);
    EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), path.c_str()), 0);
    EXPECT_TRUE(rec.shown().empty());
}

TEST_F(SsuCheck, HeaderLongerThanFileShowsBothLengths) {
    SsuFields f;
    f.fileLen = 0x200;
    ByteVec file = makeSsuFile(f, ByteVec(16, 0));
    writeBytes(path, file);
    EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), path.c_str()), 0);
    // The file is 80 + 16 + 4 = 100 bytes and is printed as 64, so both lengths in the second
    // message are hex (0x200 and 0x64).
    ASSERT_EQ(rec.texts(),
              (std::vector<std::string>{"SSU file Header Length > file Length!!",
                                        "SSU file Header Length(200) > file Length(64)!!"}));
    EXPECT_EQ(rec.shown()[0].title, "Error");
    EXPECT_EQ(rec.shown()[0].style, unsigned(KRX_MB_ICONERROR));
}

TEST_F(SsuCheck, ShorterFileLenChecksOnlyItsPrefix) {
    ByteVec file = makeSsuFile(SsuFields{}, ByteVec(20, 3));
    file.insert(file.end(), 50, 0xEE); // trailing bytes outside FileLen
    writeBytes(path, file);
    // The CRC covers only the FileLen prefix, so the 50 trailing 0xEE bytes do not affect it.
    EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), path.c_str()), 1);
}

TEST_F(SsuCheck, BrokenAndTinyFilesFail) {
    // 79 bytes cannot even hold the 80-byte header.
    writeBytes(path, ByteVec(79, 0));
    EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), path.c_str()), 0);
    EXPECT_EQ(rec.texts().back(), "The SSU file has broken!");

    SsuFields f;
    f.fileLen = 83; // cannot hold a header and a CRC
    writeBytes(path, makeSsuFile(f, {}));
    EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), path.c_str()), 0);

    EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), dir.file("missing").c_str()), 0);
    EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), nullptr), 0);

    // The smallest file, header and CRC only, is valid.
    writeBytes(path, makeSsuFile(SsuFields{}, {}));
    EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), path.c_str()), 1);
}

TEST_F(SsuCheck, NullOwnerShowsNothing) {
    writeBytes(path, ByteVec(10, 0));
    // With a null owner the 10-byte file fails without showing anything.
    EXPECT_EQ(KRXCheckSSUFileCRC32(nullptr, path.c_str()), 0);
    EXPECT_TRUE(rec.shown().empty());
}

} // namespace
