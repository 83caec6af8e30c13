// The receive loop's block handling on any byte stream, cut into pieces and mixed with the
// time-outs of the waits. The first byte of each piece says its length and what follows it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "proto/block_receiver.h"

namespace {

struct Sink : vantor::link::BlockReceiverSink {
    size_t stored = 0;
    void sendByte(uint8_t) override {}
    void clearInput() override {}
    bool store(const uint8_t *, size_t n) override {
        if (n != 128 && n != 1024) {
            __builtin_trap();
        }
        stored += n;
        return true;
    }
    void firstBlockStarted() override {}
    void blockStored(int) override {}
    void errorText(const std::string &) override {}
    void retryCounts(int, int) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Sink sink;
    vantor::link::BlockReceiver rx(sink);
    rx.start();
    size_t at = 0;
    while (at < size) {
        const uint8_t control = data[at++];
        const size_t n = std::min<size_t>(size - at, (control & 0x3F) * 37u);
        rx.feed(data + at, n);
        at += n;
        if (control & 0x40) {
            rx.partialTimeout();
        }
        if (control & 0x80) {
            rx.idleTimeout();
        }
    }
    return 0;
}
