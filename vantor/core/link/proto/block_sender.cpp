/*
 * Sends a file as XModem blocks and reads the box's one-byte answers. Each ACK sends the next
 * block or, once the file is covered, three EOTs; after that only the box's flash reports count. A
 * copy of the last block stays in block_, so that a NAK can resend it unchanged.
 */
#include "block_sender.h"

#include "xferlink.h"

namespace vantor::link {

void BlockSender::start(uint64_t fileLength) {
    sink_.rewindFile();
    remaining_ = static_cast<int64_t>(fileLength);
    bytesRead_ = 0;
    blockNo_ = 0;
    retries_ = {};
    eotSent_ = false;
    sendNextBlock();
}

void BlockSender::sendNextBlock() {
    uint8_t data[XMODEM_BLOCK_DATA];
    const size_t got = sink_.readFile(data, sizeof data);
    bytesRead_ += got;
    // The box takes the header's length; the tail of the last block is filler.
    for (size_t i = got; i < sizeof data; ++i)
        data[i] = XMODEM_SUB;
    ++blockNo_;
    block_.assign(XMODEM_BLOCK_SIZE, 0);
    XModemCreateOneBlock(blockNo_, XMODEM_BLOCK_DATA, data, block_.data());
    sink_.write(block_.data(), block_.size());
    // remaining_ drops by a full block even for the padded last one. A file of exactly two blocks'
    // data reaches 0 after block 2, so the next ACK sends EOT; one byte more needs block 3.
    remaining_ -= XMODEM_BLOCK_DATA;
}

BlockSender::Event BlockSender::feed(uint8_t byte) {
    const uint8_t ack = XMODEM_ACK;
    if (byte == XMODEM_STB_WRITING) {
        if (eotSent_) {
            sink_.write(&ack, 1);
            sink_.dropInput(kFlashAnswers);
        }
        return Event::FlashWriting;
    }
    if (byte == XMODEM_STB_REFUSED) {
        sink_.write(&ack, 1);
        return Event::UpdateFailed;
    }
    if (eotSent_) {
        // NAK, CAN and "C" mean nothing once the file is out.
        if (byte == XMODEM_ACK)
            return Event::FlashProgress;
        if (byte == XMODEM_STB_UPDATE_OK) {
            sink_.write(&ack, 1);
            return Event::UpdateOk;
        }
        return Event::Ignored;
    }
    switch (byte) {
    case XMODEM_ACK:
        if (remaining_ < 1) {
            const uint8_t eot[3] = {XMODEM_EOT, XMODEM_EOT, XMODEM_EOT};
            sink_.write(eot, sizeof eot);
            sink_.dropInput(kFlashAnswers);
            eotSent_ = true;
            return Event::EotSent;
        }
        sendNextBlock();
        // Only the in-row count restarts; total keeps growing over the whole transfer.
        retries_.inRow = 0;
        return Event::BlockSent;
    case XMODEM_NAK:
        sink_.write(block_.data(), block_.size());
        retries_.retried();
        return Event::BlockResent;
    case XMODEM_CAN:
        return Event::ReceiverCancelled;
    case XMODEM_CRC_REQUEST:
        // All waiting input goes. The sender does not rewind itself here; sending from block 1
        // again takes a new start call.
        sink_.dropInput({});
        return Event::Restarted;
    default:
        return Event::Ignored;
    }
}

} // namespace vantor::link
