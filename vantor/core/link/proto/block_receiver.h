// The receive loop's block handling (XModem-1K receiver, the program's side of Receive):
// takes bytes as they arrive and says what to answer. Qt-free, so that it can be fuzzed.
#pragma once

#include "retry_count.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor::link {

class BlockReceiverSink {
  public:
    virtual ~BlockReceiverSink() = default;
    virtual void sendByte(uint8_t byte) = 0;
    // Drops what waits in the port (the receiver drops its own pending bytes itself).
    virtual void clearInput() = 0;
    // Appends the data of a good block to the target file; false when that fails.
    virtual bool store(const uint8_t *data, size_t size) = 0;
    virtual void firstBlockStarted() = 0;
    virtual void blockStored(int number) = 0;
    virtual void errorText(const std::string &text) = 0;
    virtual void retryCounts(int inRow, int total) = 0;
};

class BlockReceiver {
  public:
    enum class State {
        Waiting,         // for the next block header
        PartialBlock,    // a header came; the rest of its block has not
        Done,            // EOT answered
        SenderCancelled, // CAN from the box
        TooManyErrors,   // more than ten errors in a row
        StoreFailed,     // the target file could not be written
    };

    static constexpr int kMaxErrorsInRow = 10;
    static constexpr int kMaxStrayBytes = 1000;

    explicit BlockReceiver(BlockReceiverSink &sink) : sink_(sink) {}

    // Expected block 1, counters 0, one "C" to start the sender.
    void start();
    State feed(const uint8_t *data, size_t size);
    // The rest of a started block did not come in time.
    State partialTimeout();
    // Nothing came for the whole idle wait.
    State idleTimeout();

    int expected() const { return expected_; }
    int totalRetries() const { return retries_.total; }
    State state() const { return state_; }

  private:
    State process();
    void handleBlock(const uint8_t *block, size_t size);
    void error(const std::string &text);
    void dropPending();

    BlockReceiverSink &sink_;
    std::vector<uint8_t> pending_;
    State state_ = State::Waiting;
    int expected_ = 1;
    RetryCount retries_;
    int stray_ = 0;
    bool started_ = false;
    bool gotGoodBlock_ = false;
};

} // namespace vantor::link
