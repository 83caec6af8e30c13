/*
 * Tests the frame-level exports that report database capacity limits, the endian and bank-number
 * setters, and how questions are handled when no message handler is set. packedConfig builds
 * configuration records byte by byte, and KRXSetDBConfigInfo loads them. When a record's bank
 * count equals the data bank count set through KRXSetDBBankNum, that record's limits replace the
 * defaults. The fixture resets library state both before and after each test, because the
 * configuration table, bank numbers, file type and active-mode callback are all global.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dbcodec.h"
#include "frame/state.h"
#include "message_recorder.h"

namespace {

// A packed configuration record laid out by hand: little-endian 32-bit fields.
std::vector<unsigned char> packedConfig(uint32_t banks, uint32_t sat, uint32_t tp, uint32_t srv,
                                        uint32_t grp, uint32_t con, uint32_t lnb) {
    // Each record is 56 bytes. The bank count is at offset 0, the bank magic at 4, three limits at
    // 12 to 20, the NVM version text at 28, and three more limits at 44 to 52. Every field not
    // written stays zero.
    std::vector<unsigned char> r(56, 0);
    // Stores v little-endian: byte i holds bits 8i to 8i+7.
    auto put = [&](size_t off, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            r[off + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put(0, banks);
    put(4, 0x89ABCDEF);
    put(12, sat);
    put(16, tp);
    put(20, srv);
    std::memcpy(&r[28], "NVM1", 4);
    put(44, grp);
    put(48, con);
    put(52, lnb);
    return r;
}

class FrameExports : public ::testing::Test {
  protected:
    void SetUp() override { resetLibraryState(); }
    void TearDown() override { resetLibraryState(); }
};

TEST_F(FrameExports, DefaultsWithoutConfiguration) {
    // The array is indexed by kind, 0 to 8.
    const int expected[] = {200, 3550, 5090, 8, 9, 87, 32, 0, 0};
    for (int kind = 0; kind < 9; ++kind)
        EXPECT_EQ(KRXGetDBMaxNum(kind, 0), expected[kind]) << kind;
    // 0x102 masks down to kind 2, so the result matches kind 2's default of 5090.
    EXPECT_EQ(KRXGetDBMaxNum(0x102, 0), 5090) << "only the low byte of the kind counts";
    // The tests expect the networks limit to be two below the kind 0 value (200 gives 198) and the
    // transports limit to be one below the kind 1 value (3550 gives 3549).
    EXPECT_EQ(KRXGetMaximumNetworks(0), 198);
    EXPECT_EQ(KRXGetMaximumTransports(0), 3549);
    EXPECT_EQ(KRXGetMaximumFavorites(), 8);
}

TEST_F(FrameExports, ConfigurationForTheCurrentBankCountWins) {
    auto recs = packedConfig(3, 100, 1000, 2000, 5, 40, 16);
    const auto other = packedConfig(4, 1, 2, 3, 4, 5, 6);
    recs.insert(recs.end(), other.begin(), other.end());
    KRXSetDBConfigInfo(recs.data(), 2);

    KRXSetDBBankNum(3, 1);
    EXPECT_EQ(KRXGetDbDataBankNum(), 3);
    EXPECT_EQ(KRXGetDbBackupBankNum(), 1);
    // Kind 3 keeps its default of 8 because the record maps its seven values only to kinds 0, 1,
    // 2, 4, 5 and 6.
    const int expected[] = {100, 1000, 2000, 8, 5, 40, 16};
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(KRXGetDBMaxNum(kind, 0), expected[kind]) << kind;
    EXPECT_EQ(KRXGetMaximumNetworks(0), 98);
    EXPECT_EQ(krx::findDBConfig(3)->bankMagic, 0x89ABCDEFu);
    EXPECT_STREQ(krx::findDBConfig(3)->nvmVersion, "NVM1");

    // No loaded record has bank count 7, so the limits fall back to the defaults.
    KRXSetDBBankNum(7, 0);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_TRANSPONDERS, 0), 3550);
    KRXSetDBConfigInfo(recs.data(), 0);
    KRXSetDBBankNum(3, 0);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_TRANSPONDERS, 0), 3550) << "count 0 empties the table";
}

TEST_F(FrameExports, ActiveModeAnswersOnlyForUserDatabases) {
    // The callback is consulted only when the file type is KRX_FILE_USER_DB. Even then, kind 3
    // stays at 8 and kind 7 gives 0.
    krx::state().activeModeItemCount = [](int kind) { return 1000 + kind; };
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0), 200);
    krx::state().dbFileType = KRX_FILE_USER_DB;
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0), 1000);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_LNBS, 0), 1006);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_FAVORITE_LISTS, 0), 8);
    EXPECT_EQ(KRXGetDBMaxNum(7, 0), 0);
}

TEST_F(FrameExports, KeepsAtMostTwentyConfigurations) {
    std::vector<unsigned char> recs;
    for (uint32_t i = 1; i <= 25; ++i) {
        const auto r = packedConfig(i, i, i, i, i, i, i);
        recs.insert(recs.end(), r.begin(), r.end());
    }
    KRXSetDBConfigInfo(recs.data(), 25);
    // Of the 25 records, only the first 20 (bank counts 1 to 20) are kept.
    EXPECT_EQ(krx::state().userDBConfigCount, 20u);
    EXPECT_NE(krx::findDBConfig(20), nullptr);
    EXPECT_EQ(krx::findDBConfig(21), nullptr);
}

TEST_F(FrameExports, EndianAndBankSettersUseTheLowByte) {
    KRXSetEndian(0x100);
    EXPECT_EQ(KRXGetEndian(), 0);
    KRXSetEndian(0x1FF);
    // Only the low byte is stored: 0x100 becomes 0 and 0x1FF becomes 0xFF.
    EXPECT_EQ(KRXGetEndian(), 0xFF);
    KRXSetDBBankNum(0x105, 0x202);
    EXPECT_EQ(KRXGetDbDataBankNum(), 5);
    EXPECT_EQ(KRXGetDbBackupBankNum(), 2);
}

TEST_F(FrameExports, WithoutHandlerQuestionsAreAnsweredNo) {
    KRXSetMessageHandler(nullptr);
    // A database of 3 banks for an unknown model asks whether to go on.
    unsigned char header[80] = {};
    header[67] = 0x54;
    header[65] = 3;
    header[77] = 4;
    // Without a handler, the question goes to stderr with the prefix "Setting Error: ", counts as
    // a no, and file creation returns 0.
    testing::internal::CaptureStderr();
    EXPECT_EQ(KRXCreateDbFile(nullptr, header, "/nonexistent/db.ssu", 0, 0), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("Setting Error: ", 0), 0u) << err;
}

} // namespace
