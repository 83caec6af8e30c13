/*
 * Tests KRXSSUFile's create operation, which wraps a raw file in an SSU: the header first, the
 * payload at offset 80, optional 0xFF padding up to FileLen, and a 4-byte CRC at the end. Before
 * each test the fixture writes a 1000-byte loader as the source. It also points the program folder
 * at the temp dir, where the library keeps CRCtemp.bin, a log of the CRCs it produced. wrap passes
 * the caller's header, which the library updates in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dbcodec.h"
#include "message_recorder.h"
#include "ssu_fixture.h"

namespace {

class SsuWrap : public ::testing::Test {
  protected:
    void SetUp() override {
        resetLibraryState();
        KRXSetProgramFolder(dir.path().c_str());
        writeBytes(raw, loader);
    }
    // type is passed as KRXSSUFile's file-type argument and defaults to 0.
    int wrap(ByteVec &hdr, int type = 0) {
        return KRXSSUFile(testOwner(), type, KRX_SSU_CREATE, hdr.data(), raw.c_str(), out.c_str());
    }
    MessageRecorder rec;
    TempDir dir;
    std::string raw = dir.file("loader.bin");
    std::string out = dir.file("loader.ssu");
    std::string log = dir.file("CRCtemp.bin");
    ByteVec loader = [] {
        ByteVec b(1000);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned char>(i * 7);
        return b;
    }();
};

TEST_F(SsuWrap, ZeroFileLenGivesSourcePlusHeaderAndCrc) {
    SsuFields f;
    f.fileType = KRX_FILE_LOADER;
    ByteVec hdr = makeSsuHeader(f);
    ASSERT_EQ(wrap(hdr), 1) << ::testing::PrintToString(rec.texts());
    const ByteVec file = readBytes(out);
    // FileLen 0 sizes the file to fit: 80 header + 1000 payload + 4 CRC = 1084.
    ASSERT_EQ(file.size(), 1084u);
    // The caller's header got the length, in the header's byte order.
    EXPECT_EQ(beU32(hdr, 64), 1084u);
    // The file is exactly what an independent builder makes of header + payload.
    f.fileLen = 1084;
    EXPECT_EQ(file, makeSsuFile(f, loader));
    EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), out.c_str()), 1);
}

TEST_F(SsuWrap, PadsWithFFUpToThePartitionLengthLittleEndian) {
    SsuFields f;
    f.fileLen = 0x10054;
    f.flags = 0x80;
    f.fileType = KRX_FILE_CUSTOMIZE;
    f.startAddr = 0x123456;
    ByteVec hdr = makeSsuHeader(f);
    ASSERT_EQ(wrap(hdr, 8), 1);
    const ByteVec file = readBytes(out);
    // FileLen 0x10054 = 65620 bytes: the payload ends at 1080, 0xFF fills 1080 to 65615, and the
    // CRC sits at 65616.
    ASSERT_EQ(file.size(), 65620u);
    EXPECT_TRUE(std::equal(hdr.begin(), hdr.end(), file.begin()));
    EXPECT_TRUE(std::equal(loader.begin(), loader.end(), file.begin() + 80));
    EXPECT_TRUE(std::all_of(file.begin() + 1080, file.begin() + 65616,
                            [](unsigned char b) { return b == 0xFF; }));
    // The CRC is big-endian even with flags 0x80.
    EXPECT_EQ(beU32(file, 65616), referenceCrc32(file.data(), 65616));
    EXPECT_EQ(KRXGetEndian(), 0);
}

TEST_F(SsuWrap, RefusesBadLengthsAndInputs) {
    // 0x4000001 is over the size limit; 1083 is one byte short of the 1084 that this payload
    // needs.
    struct Case {
        uint32_t fileLen;
        const char *message;
    } cases[] = {
        {0x4000001, "File error!"},
        {1000 + 83, "SSU Lenght error { Create SSU File }!"},
    };
    for (const Case &c : cases) {
        rec.clear();
        SsuFields f;
        f.fileLen = c.fileLen;
        ByteVec hdr = makeSsuHeader(f);
        EXPECT_EQ(wrap(hdr), 0);
        EXPECT_EQ(rec.texts(), std::vector<std::string>{c.message});
        // A refused length leaves no output file behind.
        EXPECT_FALSE(std::filesystem::exists(out));
    }

    ByteVec hdr = makeSsuHeader(SsuFields{});
    rec.clear();
    writeBytes(raw, {});
    EXPECT_EQ(wrap(hdr), 0);
    EXPECT_EQ(rec.texts().back(), "The file size = 0!");
    // The source file does not exist.
    EXPECT_EQ(KRXSSUFile(testOwner(), KRX_FILE_LOADER, KRX_SSU_CREATE, hdr.data(),
                         dir.file("none").c_str(), out.c_str()),
              0);
    EXPECT_EQ(rec.texts().back(), "open file failure!");
    // Null header.
    EXPECT_EQ(
        KRXSSUFile(testOwner(), KRX_FILE_LOADER, KRX_SSU_CREATE, nullptr, raw.c_str(), out.c_str()),
        0);
    EXPECT_EQ(rec.texts().back(), "Write file input parameter error!");
    EXPECT_EQ(rec.shown().back().title, "Error");
}

TEST_F(SsuWrap, FailedWrapLeavesAnEarlierFileUntouched) {
    // A refused FileLen of 10 must leave the existing output's 3 bytes untouched.
    writeBytes(out, ByteVec{1, 2, 3});
    SsuFields f;
    f.fileLen = 10;
    ByteVec hdr = makeSsuHeader(f);
    EXPECT_EQ(wrap(hdr), 0);
    EXPECT_EQ(readBytes(out), (ByteVec{1, 2, 3}));
}

TEST_F(SsuWrap, OnlyRawTypesWrap) {
    for (int type : {0, 1, 2, 3, 8}) {
        ByteVec hdr = makeSsuHeader(SsuFields{});
        EXPECT_EQ(wrap(hdr, type), 1) << type;
    }
    for (int type : {4, 5, 7, 9, 10}) {
        rec.clear();
        ByteVec hdr = makeSsuHeader(SsuFields{});
        EXPECT_EQ(wrap(hdr, type), 0) << type;
        EXPECT_EQ(rec.texts(), std::vector<std::string>{"File Type error !"});
    }
    ByteVec hdr = makeSsuHeader(SsuFields{});
    // An operation value of 5 is refused for a type that otherwise wraps.
    EXPECT_EQ(KRXSSUFile(testOwner(), KRX_FILE_LOADER, 5, hdr.data(), raw.c_str(), out.c_str()), 0);
}

TEST_F(SsuWrap, CrcLogKeepsEachCrcOnce) {
    ByteVec hdr = makeSsuHeader(SsuFields{});
    ASSERT_EQ(wrap(hdr), 1);
    const ByteVec file = readBytes(out);
    const ByteVec crc(file.end() - 4, file.end());
    EXPECT_EQ(readBytes(log), crc);
    // A second wrap of identical input gives the same CRC, which is found in the log and not
    // appended again.
    hdr = makeSsuHeader(SsuFields{});
    ASSERT_EQ(wrap(hdr), 1);
    EXPECT_EQ(readBytes(log), crc) << "same content, same CRC: logged once";

    // A different vender string changes the header and thus the CRC, which adds a second 4-byte
    // record.
    SsuFields other;
    other.vender = "OTHER";
    hdr = makeSsuHeader(other);
    ASSERT_EQ(wrap(hdr), 1);
    EXPECT_EQ(readBytes(log).size(), 8u);
}

TEST_F(SsuWrap, ATornLastRecordIsDroppedSoTheNextOneIsFoundAgain) {
    // A 6-byte log holds one full record plus 2 stray bytes. The stray bytes are dropped and the
    // new CRC goes at offset 4, so the log stays a multiple of 4 and the second wrap finds the
    // CRC.
    writeBytes(log, {0xDE, 0xAD, 0xBE, 0xEF, 0x12, 0x34});
    ByteVec hdr = makeSsuHeader(SsuFields{});
    ASSERT_EQ(wrap(hdr), 1);
    const ByteVec file = readBytes(out);
    ByteVec want{0xDE, 0xAD, 0xBE, 0xEF};
    want.insert(want.end(), file.end() - 4, file.end());
    EXPECT_EQ(readBytes(log), want);
    ASSERT_EQ(wrap(hdr), 1);
    EXPECT_EQ(readBytes(log), want) << "found on the 4-byte grid: logged once";
}

TEST_F(SsuWrap, UnwritableLogIsNotAnError) {
    // Logging into a missing folder fails quietly, and the wrap still returns 1.
    KRXSetProgramFolder(dir.file("no-such-folder").c_str());
    ByteVec hdr = makeSsuHeader(SsuFields{});
    EXPECT_EQ(wrap(hdr), 1);
    EXPECT_TRUE(rec.shown().empty());
}

} // namespace
