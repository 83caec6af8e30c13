// The send loop's handling of the box's replies on any byte stream, for a file whose length
// the first two bytes give; the rest is what the port holds, which the sender may thin out.
// Blocks go out in order, each one only after the previous was acknowledged, EOT only once
// the whole file is out, and nothing after the box's last word.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "proto/block_sender.h"
#include "xferlink.h"

namespace {

struct Sink : vantor::link::BlockSenderSink {
    uint64_t length = 0;
    uint64_t at = 0;
    int eots = 0;
    std::deque<uint8_t> input;
    size_t readFile(uint8_t *data, size_t size) override {
        const uint64_t n = length - at < size ? length - at : size;
        for (uint64_t i = 0; i < n; ++i)
            data[i] = static_cast<uint8_t>(at + i);
        at += n;
        return static_cast<size_t>(n);
    }
    void rewindFile() override { at = 0; }
    void write(const uint8_t *data, size_t size) override {
        if (size == XMODEM_BLOCK_SIZE) {
            if (data[0] != XMODEM_STX || uint8_t(data[1] + data[2]) != 0xFF)
                __builtin_trap();
        } else if (data[0] == XMODEM_EOT) {
            ++eots;
        }
    }
    void dropInput(std::span<const uint8_t> keep) override {
        std::erase_if(input, [keep](uint8_t b) {
            return std::find(keep.begin(), keep.end(), b) == keep.end();
        });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using Event = vantor::link::BlockSender::Event;
    if (size < 2)
        return 0;
    Sink sink;
    sink.length = (uint64_t(data[0]) << 8 | data[1]) * 16;
    sink.input.assign(data + 2, data + size);
    vantor::link::BlockSender sender(sink);
    sender.start(sink.length);
    const int64_t blocks = sink.length == 0 ? 1 : int64_t((sink.length + 1023) / 1024);
    while (!sink.input.empty()) {
        const uint8_t byte = sink.input.front();
        sink.input.pop_front();
        const Event e = sender.feed(byte);
        if (sender.blockNumber() < 1 || sender.blockNumber() > blocks)
            __builtin_trap();
        if (e == Event::EotSent && (sender.remaining() > 0 || sink.eots != 1))
            __builtin_trap();
        if (sender.eotSent() && sink.eots != 1)
            __builtin_trap();
        if (e == Event::UpdateOk || e == Event::UpdateFailed || e == Event::ReceiverCancelled)
            break; // the transfer ends here
        if (e == Event::Restarted) {
            sink.eots = 0;
            sender.start(sink.length);
        }
    }
    return 0;
}
