/*
 * Drives the receiving side of an XModem transfer. feed buffers raw bytes in pending_, process
 * cuts whole blocks out of them, and handleBlock checks each block's number pair and checksum
 * before the sink stores it. Every error goes through one path that NAKs, clears both the pending
 * bytes and the port, and counts retries. Once the state is Done, SenderCancelled, TooManyErrors
 * or StoreFailed, feed and both timeouts just return it.
 */
#include "block_receiver.h"

#include <cstdio>

#include "xferlink.h"

namespace vantor::link {

namespace {

std::string hex(unsigned value, int digits) {
    char buf[16];
    if (digits > 0) {
        // hex(0x3A, 4) gives "003A"; with no digit count the value is printed unpadded, "3A".
        std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    } else {
        std::snprintf(buf, sizeof buf, "%X", value);
    }
    return buf;
}

size_t blockLength(uint8_t header) {
    // Both kinds start with the header byte, the block number and its complement; an SOH block
    // ends in one checksum byte, an STX block in two CRC bytes.
    return header == XMODEM_SOH ? 1 + 2 + XMODEM_SHORT_DATA + 1 : 1 + 2 + XMODEM_BLOCK_DATA + 2;
}

} // namespace

void BlockReceiver::start() {
    pending_.clear();
    state_ = State::Waiting;
    expected_ = 1;
    retries_ = {};
    stray_ = 0;
    started_ = gotGoodBlock_ = false;
    sink_.retryCounts(0, 0);
    sink_.sendByte(XMODEM_CRC_REQUEST);
}

BlockReceiver::State BlockReceiver::feed(const uint8_t *data, size_t size) {
    if (state_ != State::Waiting && state_ != State::PartialBlock) {
        return state_;
    }
    pending_.insert(pending_.end(), data, data + size);
    return process();
}

BlockReceiver::State BlockReceiver::partialTimeout() {
    if (state_ != State::PartialBlock) {
        return state_;
    }
    state_ = State::Waiting;
    // After process, a partial block sits at the front of pending_, so this counts the bytes that
    // followed its header: a header and 500 bytes report length 500.
    const size_t count = pending_.empty() ? 0 : pending_.size() - 1;
    error("Packet length " + std::to_string(count) + " is not enough.");
    return state_;
}

BlockReceiver::State BlockReceiver::idleTimeout() {
    if (state_ != State::Waiting && state_ != State::PartialBlock) {
        return state_;
    }
    state_ = State::Waiting;
    error("Receive package time out!");
    return state_;
}

void BlockReceiver::dropPending() {
    pending_.clear();
    sink_.clearInput();
}

void BlockReceiver::error(const std::string &text) {
    sink_.errorText(text);
    retries_.retried();
    // inRow is raised before the test, so the eleventh error in a row ends the transfer without a
    // NAK.
    if (retries_.inRow > kMaxErrorsInRow) {
        state_ = State::TooManyErrors;
        return;
    }
    dropPending();
    sink_.sendByte(XMODEM_NAK);
    sink_.retryCounts(retries_.inRow, retries_.total);
}

BlockReceiver::State BlockReceiver::process() {
    // A PartialBlock left by an earlier feed is rescanned from the front together with the newly
    // appended bytes.
    state_ = State::Waiting;
    size_t at = 0;
    while (at < pending_.size() && state_ == State::Waiting) {
        const uint8_t byte = pending_[at];
        if (byte == XMODEM_SOH || byte == XMODEM_STX) {
            stray_ = 0;
            if (!started_) {
                started_ = true;
                sink_.firstBlockStarted();
            }
            const size_t need = blockLength(byte);
            if (pending_.size() - at < need) {
                state_ = State::PartialBlock;
                break;
            }
            std::vector<uint8_t> block(pending_.begin() + static_cast<long>(at),
                                       pending_.begin() + static_cast<long>(at + need));
            // Everything up to the block's end goes, including noise that stood before its header.
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(at + need));
            at = 0;
            handleBlock(block.data(), block.size());
            continue;
        }
        ++at;
        if (byte == XMODEM_EOT) {
            sink_.sendByte(XMODEM_ACK);
            state_ = State::Done;
        } else if (byte == XMODEM_CAN) {
            state_ = State::SenderCancelled;
        } else if (gotGoodBlock_ && ++stray_ > kMaxStrayBytes) {
            stray_ = 0;
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(at));
            at = 0;
            error("Receive package time out!");
        }
    }
    // Consumed bytes are erased only while the transfer goes on; in PartialBlock, at still points
    // at the header, which stays for the next feed.
    if (state_ == State::Waiting || state_ == State::PartialBlock) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(at));
    }
    return state_;
}

void BlockReceiver::handleBlock(const uint8_t *block, size_t size) {
    const bool shortBlock = block[0] == XMODEM_SOH;
    const uint8_t number = block[1];
    const uint8_t complement = block[2];
    // Both bytes are promoted to int, so the pair must add up to exactly 255, for example 0x01 and
    // 0xFE.
    if (number + complement != 255) {
        error("Block numbers [" + hex(number, 0) + ":" + hex(complement, 0) + "] are not match.");
        return;
    }
    const size_t dataLen = shortBlock ? XMODEM_SHORT_DATA : XMODEM_BLOCK_DATA;
    const uint8_t *data = block + 3;
    // Block numbers are one byte, so expected_ is compared modulo 256: block 257 carries number 1.
    if (number == static_cast<uint8_t>(expected_)) {
        const unsigned received =
            shortBlock ? block[size - 1] : (unsigned{block[size - 2]} << 8) | block[size - 1];
        const unsigned computed =
            xmodem_cal_chksum(shortBlock ? 0 : -1, data, static_cast<int>(dataLen));
        if (received != computed) {
            error("Checksum not match!! [" + hex(received, 4) + ":" + hex(computed, 4) + "]");
            return;
        }
        if (!sink_.store(data, dataLen)) {
            state_ = State::StoreFailed;
            return;
        }
        gotGoodBlock_ = true;
        sink_.blockStored(expected_);
        // Any bytes that followed this block in the same read, and any still waiting in the port,
        // are discarded before the ACK goes out.
        dropPending();
        sink_.sendByte(XMODEM_ACK);
        sink_.retryCounts(retries_.inRow, retries_.total);
        sink_.errorText("");
        ++expected_;
        retries_ = {};
        return;
    }
    // A repeat of the block just stored means the sender missed the ACK: it is acknowledged again
    // but not stored twice.
    if (number == static_cast<uint8_t>(expected_ - 1)) {
        dropPending();
        sink_.sendByte(XMODEM_ACK);
        return;
    }
    error("Packet number error!! [" + std::to_string(expected_) + ":" + std::to_string(number) +
          "]");
}

} // namespace vantor::link
