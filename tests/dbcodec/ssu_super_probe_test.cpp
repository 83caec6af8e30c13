/*
 * Tests two KRXSSUFile operations: conversion to a super SSU and probing. Conversion copies an SSU
 * file, sets the first 64 bytes and byte 78 to 0xFF, and rewrites the trailing CRC, so the result
 * still passes KRXCheckSSUFileCRC32. Probing reads a header from memory or from a file and sets
 * the library's byte order from it. Each refusal is identified by the last recorded message.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "dbcodec.h"
#include "frame/state.h"
#include "message_recorder.h"
#include "ssu_fixture.h"

namespace {

class SsuSuperProbe : public ::testing::Test {
  protected:
    void SetUp() override {
        resetLibraryState();
        KRXSetProgramFolder(dir.path().c_str());
    }
    MessageRecorder rec;
    TempDir dir;
    std::string src = dir.file("in.ssu");
    std::string dst = dir.file("super.ssu");
};

TEST_F(SsuSuperProbe, SuperSsuBlanksIdentityAndKeepsTheRest) {
    SsuFields f;
    f.fileType = KRX_FILE_SHARE_BANK;
    f.dataVersion = 3;
    f.flags = 0x81;
    f.startAddr = 0x40000;
    const ByteVec in = makeSsuFile(f, ByteVec(500, 0x11));
    writeBytes(src, in);
    ASSERT_EQ(KRXSSUFile(testOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_TO_SUPER, nullptr, src.c_str(),
                         dst.c_str()),
              1);
    const ByteVec out = readBytes(dst);
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < in.size() - 4; ++i) {
        // Expect 0xFF at the blanked positions and the input byte elsewhere; the last 4 bytes are
        // the CRC, checked separately.
        const unsigned expected = (i < 64 || i == 78) ? 0xFF : in[i];
        EXPECT_EQ(out[i], expected) << i;
    }
    // The CRC trailer is read big-endian, although flags 0x81 make the header little-endian.
    EXPECT_EQ(beU32(out, out.size() - 4), referenceCrc32(out.data(), out.size() - 4));
    EXPECT_EQ(KRXCheckSSUFileCRC32(testOwner(), dst.c_str()), 1);
    // After the call, the library state holds 6 as the database file type.
    EXPECT_EQ(krx::state().dbFileType, 6) << "the file type passed is recorded";
}

TEST_F(SsuSuperProbe, SuperSsuRefusals) {
    // Fails because no source path is given.
    EXPECT_EQ(
        KRXSSUFile(testOwner(), KRX_FILE_LOADER, KRX_SSU_TO_SUPER, nullptr, nullptr, dst.c_str()),
        0);
    EXPECT_EQ(rec.texts().back(), "Ssu conver to Super SSU file input parameter error!");
    // 83 bytes is one short of the 84 that a header plus CRC needs.
    writeBytes(src, ByteVec(83, 0));
    EXPECT_EQ(KRXSSUFile(testOwner(), KRX_FILE_LOADER, KRX_SSU_TO_SUPER, nullptr, src.c_str(),
                         dst.c_str()),
              0);
    EXPECT_EQ(rec.texts().back(), "The file size is not enough!");
    EXPECT_EQ(KRXSSUFile(testOwner(), KRX_FILE_LOADER, KRX_SSU_TO_SUPER, nullptr,
                         dir.file("x").c_str(), dst.c_str()),
              0);
    EXPECT_EQ(rec.texts().back(), "open file failure!");
}

TEST_F(SsuSuperProbe, ProbeTakesHeaderOrFile) {
    SsuFields f;
    f.flags = 0x80;
    ByteVec hdr = makeSsuHeader(f);
    // The opposite order is set first so that the probe's switch to 0, taken from flags 0x80, is
    // visible.
    KRXSetEndian(1);
    EXPECT_EQ(KRXSSUFile(testOwner(), KRX_FILE_NONE, KRX_SSU_PROBE, hdr.data(), nullptr, nullptr),
              1);
    EXPECT_EQ(KRXGetEndian(), 0);

    writeBytes(src, makeSsuFile(SsuFields{}, {}));
    // A file whose header lacks flag 0x80 switches the order back to 1.
    EXPECT_EQ(KRXSSUFile(testOwner(), KRX_FILE_NONE, KRX_SSU_PROBE, nullptr, src.c_str(), nullptr),
              1);
    EXPECT_EQ(KRXGetEndian(), 1);
    EXPECT_TRUE(rec.shown().empty());

    // 79 bytes is shorter than a header.
    writeBytes(src, ByteVec(79, 0));
    EXPECT_EQ(KRXSSUFile(testOwner(), KRX_FILE_NONE, KRX_SSU_PROBE, nullptr, src.c_str(), nullptr),
              0);
    EXPECT_EQ(rec.texts().back(), "File length is not correctly!");
    EXPECT_EQ(KRXSSUFile(testOwner(), KRX_FILE_NONE, KRX_SSU_PROBE, nullptr, dir.file("x").c_str(),
                         nullptr),
              0);
    EXPECT_EQ(rec.texts().back(), "open file failure at GetFileTypeByStr!");
    EXPECT_EQ(KRXSSUFile(testOwner(), KRX_FILE_NONE, KRX_SSU_PROBE, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(rec.texts().back(), "Get file type input parameter error!");
}

} // namespace
