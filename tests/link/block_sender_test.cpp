// The send loop's reading of the box's replies, byte by byte, against a recorded line.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "proto/block_sender.h"
#include "xferlink.h"

using vantor::link::BlockSender;
using Event = BlockSender::Event;

namespace {

using Bytes = std::vector<uint8_t>;

// The file on one side, the port on the other: what the box sent waits in `input` until the
// sender reads it or drops it.
struct Line : vantor::link::BlockSenderSink {
    Bytes file;
    size_t at = 0;
    std::vector<Bytes> written;
    std::deque<uint8_t> input;
    size_t readFile(uint8_t *data, size_t size) override {
        const size_t n = std::min(size, file.size() - at);
        std::copy_n(file.begin() + long(at), n, data);
        at += n;
        return n;
    }
    void rewindFile() override { at = 0; }
    void write(const uint8_t *data, size_t size) override {
        written.emplace_back(data, data + size);
    }
    void dropInput(std::span<const uint8_t> keep) override {
        std::erase_if(input, [keep](uint8_t b) {
            return std::find(keep.begin(), keep.end(), b) == keep.end();
        });
    }
};

// What the line carried, as block numbers (STX blocks) and single bytes.
std::vector<int> carried(const Line &line) {
    std::vector<int> out;
    for (const Bytes &w : line.written)
        out.push_back(w.size() == XMODEM_BLOCK_SIZE ? w[1] : -int(w[0]) * 1000 - int(w.size()));
    return out;
}
constexpr int kAck = -XMODEM_ACK * 1000 - 1;
constexpr int kEot3 = -XMODEM_EOT * 1000 - 3;

struct ReplyCase {
    const char *name;
    size_t fileSize;
    std::vector<Bytes> reads; // the box's replies as the port delivers them
    std::vector<Event> events;
    std::vector<int> line; // after the start's block 1
};

class Replies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, AreAnsweredAsTheLoopDoes) {
    const ReplyCase &c = GetParam();
    Line line;
    line.file.assign(c.fileSize, 0x5A);
    BlockSender sender(line);
    sender.start(c.fileSize);
    std::vector<Event> events;
    for (const Bytes &read : c.reads) {
        line.input.insert(line.input.end(), read.begin(), read.end());
        while (!line.input.empty()) {
            const uint8_t b = line.input.front();
            line.input.pop_front();
            events.push_back(sender.feed(b));
        }
    }
    EXPECT_EQ(events, c.events);
    std::vector<int> want{1};
    want.insert(want.end(), c.line.begin(), c.line.end());
    EXPECT_EQ(carried(line), want);
}

const uint8_t ACK = XMODEM_ACK, NAK = XMODEM_NAK, CAN = XMODEM_CAN, C = 'C';

INSTANTIATE_TEST_SUITE_P(
    Link, Replies,
    ::testing::Values(
        ReplyCase{"TwoBlocksThenFlash",
                  2000,
                  {{ACK}, {ACK}, {0xAA}, {ACK}, {ACK}, {0xAB}},
                  {Event::BlockSent, Event::EotSent, Event::FlashWriting, Event::FlashProgress,
                   Event::FlashProgress, Event::UpdateOk},
                  {2, kEot3, kAck, kAck}},
        ReplyCase{"NakResendsTheSameBlock",
                  1024,
                  {{NAK, NAK, ACK}},
                  {Event::BlockResent, Event::BlockResent, Event::EotSent},
                  {1, 1, kEot3}},
        ReplyCase{"CRestartsFromBlockOne",
                  3000,
                  {{ACK, C, ACK}},
                  {Event::BlockSent, Event::Restarted},
                  {2}},
        ReplyCase{"BeforeEotUpdateOkIsIgnoredAndCanEnds",
                  3000,
                  {{0xAB, 'x', CAN}},
                  {Event::Ignored, Event::Ignored, Event::ReceiverCancelled},
                  {}},
        ReplyCase{
            "AfterEotNakCanAndCMeanNothing",
            100,
            {{ACK}, {NAK}, {CAN}, {C}, {0xAC}},
            {Event::EotSent, Event::Ignored, Event::Ignored, Event::Ignored, Event::UpdateFailed},
            {kEot3, kAck}},
        // Stale bytes behind the end of file go; the box's answers in the same read stay.
        ReplyCase{"AnswersReadTogetherAfterEotAreKept",
                  100,
                  {{ACK, ACK, NAK, 0xAA, ACK, 0xAB}},
                  {Event::EotSent, Event::FlashWriting, Event::UpdateOk},
                  {kEot3, kAck, kAck}},
        ReplyCase{"UpdateOkReadWithWritingIsKept",
                  100,
                  {{ACK}, {0xAA, 0xAB}},
                  {Event::EotSent, Event::FlashWriting, Event::UpdateOk},
                  {kEot3, kAck, kAck}}),
    [](const auto &info) { return std::string(info.param.name); });

// Block 1 of a short file, as the line carries it: STX, number, complement, the data filled
// with SUB, CRC-16 high byte first.
TEST(BlockSender, TheFirstBlockIsAnXModemFrame) {
    Line line;
    line.file = {0x10, 0x20, 0x30};
    BlockSender sender(line);
    sender.start(line.file.size());
    Bytes want{XMODEM_STX, 0x01, 0xFE, 0x10, 0x20, 0x30};
    want.resize(3 + 1024, XMODEM_SUB);
    const unsigned crc = xmodem_cal_chksum(-1, want.data() + 3, 1024);
    want.push_back(uint8_t(crc >> 8));
    want.push_back(uint8_t(crc));
    ASSERT_EQ(line.written.size(), 1u);
    EXPECT_EQ(line.written[0], want);
}

TEST(BlockSender, TheLastBlockIsFilledWithSub) {
    Line line;
    line.file.assign(1030, 0x11);
    BlockSender sender(line);
    sender.start(line.file.size());
    ASSERT_EQ(sender.feed(XMODEM_ACK), Event::BlockSent);
    const Bytes &last = line.written.back();
    ASSERT_EQ(last.size(), size_t(XMODEM_BLOCK_SIZE));
    EXPECT_EQ(last[3 + 5], 0x11);
    EXPECT_EQ(last[3 + 6], XMODEM_SUB);
    EXPECT_EQ(sender.bytesRead(), 1030u);
    EXPECT_LT(sender.remaining(), 1);
}

} // namespace
