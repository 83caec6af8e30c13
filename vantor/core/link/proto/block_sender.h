// The send loop's side of XModem-1K (the program's side of Send): which block goes out next
// and what each byte from the box means, up to its report on writing the flash. Qt-free, so
// that it can be fuzzed; the send operation shows what it reports.
#pragma once

#include "retry_count.h"
#include "xferlink.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vantor::link {

class BlockSenderSink {
  public:
    virtual ~BlockSenderSink() = default;
    // Up to `size` next bytes of the file; fewer only at its end.
    virtual size_t readFile(uint8_t *data, size_t size) = 0;
    // The file from its start again.
    virtual void rewindFile() = 0;
    virtual void write(const uint8_t *data, size_t size) = 0;
    // Drops what waits in the port except the bytes in keep, which stay in order.
    virtual void dropInput(std::span<const uint8_t> keep) = 0;
};

class BlockSender {
  public:
    // What a byte from the box did.
    enum class Event {
        Ignored,           // a byte without meaning here
        BlockSent,         // the last block was acknowledged, the next one went out
        BlockResent,       // NAK: the same block again
        EotSent,           // the last block was acknowledged: EOT three times
        FlashWriting,      // XMODEM_STB_WRITING: the box writes its flash (answered after EOT)
        FlashProgress,     // an ACK while the box writes its flash
        UpdateOk,          // XMODEM_STB_UPDATE_OK after EOT, answered with ACK
        UpdateFailed,      // XMODEM_STB_REFUSED, answered with ACK
        ReceiverCancelled, // CAN before EOT
        Restarted,         // "C" before EOT: the whole file again from block 1
    };

    // After the end of file only the box's answers on its flash matter: stale ACKs and line
    // noise go, but an "update OK" read together with a "writing" must not.
    static constexpr uint8_t kFlashAnswers[] = {XMODEM_STB_WRITING, XMODEM_STB_UPDATE_OK,
                                                XMODEM_STB_REFUSED};

    explicit BlockSender(BlockSenderSink &sink) : sink_(sink) {}

    // Counters reset, the file (of fileLength bytes) from its start, block 1 out.
    void start(uint64_t fileLength);
    Event feed(uint8_t byte);

    int blockNumber() const { return blockNo_; } // of the last block sent, from 1
    const RetryCount &retryCount() const { return retries_; }
    int retries() const { return retries_.inRow; }
    int totalRetries() const { return retries_.total; }
    uint64_t bytesRead() const { return bytesRead_; }
    // Bytes of the file not yet sent in a block (below 0 once the padded last block is out).
    int64_t remaining() const { return remaining_; }
    bool eotSent() const { return eotSent_; }

  private:
    void sendNextBlock();

    BlockSenderSink &sink_;
    std::vector<uint8_t> block_;
    int blockNo_ = 0;
    RetryCount retries_;
    uint64_t bytesRead_ = 0;
    int64_t remaining_ = 0;
    bool eotSent_ = false;
};

} // namespace vantor::link
