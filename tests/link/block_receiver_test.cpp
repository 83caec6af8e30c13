/*
 * Tests BlockReceiver, the XMODEM receiving side, by feeding it hand-built blocks in any split and
 * checking what it reports through its sink. Recorder keeps every sink call: the bytes the
 * receiver sends back, the data it stores, its messages and its retry counts. stx and soh build
 * 1024-byte CRC blocks and 128-byte sum blocks. Fixture calls start first, which must send 'C'
 * before any block. The cases cover acknowledgement, duplicates, rejected blocks, time-outs, error
 * limits, cancelling, store failure and block-number wrap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "proto/block_receiver.h"
#include "xferlink.h"

using vantor::link::BlockReceiver;
using State = BlockReceiver::State;

namespace {

using Bytes = std::vector<uint8_t>;

// Sink that records each call. The counters start at zero and failStore starts false, so storing
// succeeds unless a test turns it off.
struct Recorder : vantor::link::BlockReceiverSink {
    Bytes sent, file;
    std::vector<std::string> errors;
    int clears = 0, started = 0, lastStored = 0, inRow = 0, total = 0;
    bool failStore = false;
    void sendByte(uint8_t b) override { sent.push_back(b); }
    void clearInput() override { ++clears; }
    // With failStore set, store refuses the data; the receiver must then end with StoreFailed.
    bool store(const uint8_t *d, size_t n) override {
        if (failStore) {
            return false;
        }
        file.insert(file.end(), d, d + n);
        return true;
    }
    void firstBlockStarted() override { ++started; }
    void blockStored(int n) override { lastStored = n; }
    // Empty texts are dropped, so errors holds only messages the receiver actually showed.
    void errorText(const std::string &t) override {
        if (!t.empty()) {
            errors.push_back(t);
        }
    }
    // r is the count of errors in a row and t the running total; the receiver may report both
    // after each error.
    void retryCounts(int r, int t) override {
        inRow = r;
        total = t;
    }
};

// Blocks built by hand: header, number, complement, data, check (CRC high first or sum).
Bytes stx(int number, uint8_t fill) {
    // A full STX block is 3 header bytes, 1024 data bytes and 2 CRC bytes, 1029 in all. The
    // complement masks the number, so it stays valid past 255.
    Bytes data(1024, fill);
    Bytes b{0x02, static_cast<uint8_t>(number), static_cast<uint8_t>(255 - (number & 0xFF))};
    b.insert(b.end(), data.begin(), data.end());
    const unsigned crc = xmodem_cal_chksum(-1, data.data(), 1024);
    b.push_back(static_cast<uint8_t>(crc >> 8));
    b.push_back(static_cast<uint8_t>(crc));
    return b;
}

// The one-byte sum keeps only the low byte. For example, fill 0x22 gives 128 × 34 = 4352 = 0x1100,
// so the check byte is 0x00.
Bytes soh(int number, uint8_t fill) {
    Bytes data(128, fill);
    Bytes b{0x01, static_cast<uint8_t>(number), static_cast<uint8_t>(255 - number)};
    b.insert(b.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t d : data) {
        sum += d;
    }
    b.push_back(static_cast<uint8_t>(sum));
    return b;
}

struct Fixture : ::testing::Test {
    Recorder r;
    BlockReceiver rx{r};
    State feed(const Bytes &b) { return rx.feed(b.data(), b.size()); }
    // The receiver asks for CRC blocks with 'C' before anything arrives. Clearing sent leaves only
    // the replies for the test to see.
    void SetUp() override {
        rx.start();
        ASSERT_EQ(r.sent, Bytes{'C'});
        r.sent.clear();
    }
};

TEST_F(Fixture, TakesBlocksInAnyPiecesAndEndsAtEot) {
    Bytes stream = stx(1, 0x11);
    const Bytes two = soh(2, 0x22);
    // Deliver block 1 in three pieces.
    EXPECT_EQ(feed(Bytes(stream.begin(), stream.begin() + 1)), State::PartialBlock);
    EXPECT_EQ(feed(Bytes(stream.begin() + 1, stream.begin() + 500)), State::PartialBlock);
    // The third piece completes the 1029 bytes. The block is ACKed (0x06) and the receiver waits
    // for the next one.
    EXPECT_EQ(feed(Bytes(stream.begin() + 500, stream.end())), State::Waiting);
    EXPECT_EQ(feed(two), State::Waiting);
    // EOT is ACKed as well, hence three ACKs: two blocks plus EOT.
    EXPECT_EQ(feed(Bytes{0x04}), State::Done);
    EXPECT_EQ(r.sent, (Bytes{0x06, 0x06, 0x06}));
    ASSERT_EQ(r.file.size(), 1024u + 128u);
    EXPECT_EQ(r.file[0], 0x11);
    EXPECT_EQ(r.file[1024], 0x22);
    // firstBlockStarted fires once, for block 1 only, and the receiver next expects block 3.
    EXPECT_EQ(r.started, 1);
    EXPECT_EQ(rx.expected(), 3);
}

TEST_F(Fixture, RepeatedBlockIsAcknowledgedNotWritten) {
    feed(stx(1, 0x11));
    // A repeat of the block just taken is ACKed so the sender moves on, but its data is not stored
    // a second time.
    feed(stx(1, 0x11));
    EXPECT_EQ(r.sent, (Bytes{0x06, 0x06}));
    EXPECT_EQ(r.file.size(), 1024u);
}

TEST_F(Fixture, BadBlocksAreNakedWithTheirMessages) {
    struct Case {
        Bytes block;
        std::string message;
    };
    Bytes badCrc = stx(1, 0x11);
    // Index 100 is data byte 97 (after the three header bytes). Flipping one bit there breaks the
    // CRC.
    badCrc[100] ^= 1;
    Bytes badComplement = stx(1, 0x11);
    // A complement of 0 for block 1 does not match. The message shows the number and the
    // complement.
    badComplement[2] = 0x00;
    // stx(5) arrives while 1 is expected, and the message gives the expected number first. Every
    // case is NAKed (0x15), nothing is stored, and three errors in a row give inRow 3.
    const std::vector<Case> cases = {
        {badCrc, "Checksum not match!! ["},
        {badComplement, "Block numbers [1:0] are not match."},
        {stx(5, 0x11), "Packet number error!! [1:5]"},
    };
    int n = 0;
    for (const Case &c : cases) {
        feed(c.block);
        ++n;
        ASSERT_EQ(r.errors.size(), static_cast<size_t>(n));
        // rfind at position 0 checks for a prefix, since the checksum message goes on with the two
        // values.
        EXPECT_EQ(r.errors.back().rfind(c.message, 0), 0u) << r.errors.back();
        EXPECT_EQ(r.sent.back(), 0x15);
    }
    EXPECT_TRUE(r.file.empty());
    EXPECT_EQ(r.inRow, 3);
    // A checksum message shows both values as four hexadecimal digits.
    EXPECT_EQ(r.errors[0].size(), std::string("Checksum not match!! [ABCD:ABCD]").size());
}

// Each idle time-out counts one error in a row. A good block reports the count as it stood and
// then restarts it, so only an eleventh error in a row ends the transfer.
TEST_F(Fixture, ElevenErrorsInARowEndTheTransferAndAGoodBlockResets) {
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rx.idleTimeout(), State::Waiting);
    }
    EXPECT_EQ(r.inRow, 10);
    EXPECT_EQ(feed(stx(1, 0x33)), State::Waiting);
    EXPECT_EQ(r.inRow, 10); // shown as they were, then restarted
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rx.idleTimeout(), State::Waiting);
    }
    EXPECT_EQ(rx.idleTimeout(), State::TooManyErrors);
    EXPECT_EQ(r.errors.back(), "Receive package time out!");
}

TEST_F(Fixture, ShortBlockTimesOutWithItsLength) {
    const Bytes b = stx(1, 0x44);
    // 829 of the 1029 bytes leave the block incomplete.
    EXPECT_EQ(feed(Bytes(b.begin(), b.begin() + 829)), State::PartialBlock);
    // The partial time-out drops the partial bytes, NAKs and reports the length, so the full
    // resend is then taken as a fresh block.
    EXPECT_EQ(rx.partialTimeout(), State::Waiting);
    EXPECT_EQ(r.errors.back(), "Packet length 828 is not enough.");
    EXPECT_EQ(r.sent.back(), 0x15);
    // The resent block is then taken.
    EXPECT_EQ(feed(b), State::Waiting);
    EXPECT_EQ(r.file.size(), 1024u);
}

TEST_F(Fixture, CancelStrayBytesAndStoreFailure) {
    // Junk before the first block is ignored silently. After block 1, the 1001 junk bytes give one
    // message, and CAN (0x18) ends the transfer.
    EXPECT_EQ(feed(Bytes(500, 'x')), State::Waiting); // before the first block: ignored
    EXPECT_TRUE(r.errors.empty());
    feed(stx(1, 1));
    EXPECT_EQ(feed(Bytes(1001, 'x')), State::Waiting);
    EXPECT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(feed(Bytes{0x18}), State::SenderCancelled);

    // A second receiver is needed because failStore must be set before its first block arrives.
    Recorder r2;
    r2.failStore = true;
    BlockReceiver rx2(r2);
    rx2.start();
    const Bytes b = stx(1, 2);
    EXPECT_EQ(rx2.feed(b.data(), b.size()), State::StoreFailed);
}

TEST_F(Fixture, BlockNumbersWrapAfter255) {
    // The number sent on the wire runs 1..255, then 0, then 1, while lastStored counts blocks,
    // which reaches 257.
    for (int n = 1; n <= 257; ++n) {
        ASSERT_EQ(feed(stx(n & 0xFF, static_cast<uint8_t>(n))), State::Waiting) << n;
    }
    EXPECT_EQ(r.file.size(), 257u * 1024u);
    EXPECT_EQ(r.lastStored, 257);
}

} // namespace
