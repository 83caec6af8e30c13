/*
 * Simulates the set-top box's side of the serial link. run reads bytes one at a time, gathers
 * printable text up to CR, and hands SOH-started frames to handleFrame. handleFrame checks the
 * request and branches to product information, disconnect, send (program to box) or receive (box
 * to program). Flash lives in flash_, which is loaded from and written back to an optional file.
 * Nearly every step asks fire, which spends one use of a configured fault of a given kind and
 * position, so tests can inject NAKs, silence, cancels, corruption, drops and refusals; after
 * goSilent every later byte is ignored.
 */
#include "box.h"

#include <algorithm>
#include <thread>

#include "product_info_block.h"
#include "xferlink.h"

namespace stbsim {

namespace {

// Bytes an SSU file adds around its payload: the 80-byte header plus the 4-byte CRC.
constexpr uint32_t kSsuOverhead = 84;
// Text commands that are each answered with one ACK; they are matched at the end of the gathered
// text.
const char *const kTestCommands[] = {"pwonlogo", "tvlogo__", "rdlogo_", "defltdb", "irkepmap"};

// CRC-32/MPEG-2, bit at a time: the box's own, independent of the program's.
uint32_t crc32Mpeg2(const uint8_t *data, size_t n) {
    // XORs each byte into the top eight bits and shifts MSB first, starting from all ones with no
    // final inversion; this is the CRC the send path checks and the receive path appends.
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int b = 0; b < 8; ++b) {
            crc = (crc & 0x80000000) ? (crc << 1) ^ 0x04C11DB7 : crc << 1;
        }
    }
    return crc;
}

uint32_t readNumber(const Bytes &b, size_t at, size_t width, bool little) {
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) {
        const uint32_t byte = b[at + i];
        v |= little ? byte << (8 * i) : byte << (8 * (width - 1 - i));
    }
    return v;
}

std::string readText(const Bytes &b, size_t at) {
    std::string s;
    // Reading stops at 16 bytes or at the first zero, so an unterminated 16-byte field is read
    // whole.
    for (size_t i = 0; i < 16 && b[at + i] != 0; ++i) {
        s.push_back(static_cast<char>(b[at + i]));
    }
    return s;
}

// identityMatches treats an all-0xFF field, such as erased flash, as a match for any value; an
// empty string also passes all_of.
bool allFF(const std::string &s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<uint8_t>(c) == 0xFF; });
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

Box::Box(Options options, Line &line) : options_(std::move(options)), line_(line) {
    if (!options_.logFile.empty()) {
        log_.open(options_.logFile, std::ios::app);
    }
}

void Box::log(const std::string &text) {
    if (log_.is_open()) {
        log_ << text << std::endl;
    }
}

bool Box::loadFlash(std::string &error) {
    // Flash starts erased at the configured size; with no file given, it lives in memory only.
    flash_.assign(options_.box.flashSize, 0xFF);
    if (options_.flashFile.empty()) {
        return true;
    }
    std::ifstream in(options_.flashFile, std::ios::binary);
    // An existing file is read over the erased buffer. A shorter file leaves the rest as 0xFF, and
    // a longer one is read only up to the flash size.
    if (in) {
        in.read(reinterpret_cast<char *>(flash_.data()), static_cast<long>(flash_.size()));
        return true;
    }
    // A missing file is created holding the erased image, so that finishWrite can later patch it
    // in place.
    std::ofstream out(options_.flashFile, std::ios::binary);
    if (!out) {
        error = "cannot create " + options_.flashFile;
        return false;
    }
    out.write(reinterpret_cast<const char *>(flash_.data()), static_cast<long>(flash_.size()));
    return static_cast<bool>(out);
}

bool Box::fire(const std::string &kind, const std::string &where) {
    // Faults of one kind are tried in map order. The first one whose position is empty or matches,
    // and which has uses left, is spent and reported, so times 2 fires on two calls.
    auto [first, last] = options_.faults.equal_range(kind);
    for (auto it = first; it != last; ++it) {
        Fault &f = it->second;
        if ((f.where.empty() || f.where == where) && f.times > 0) {
            --f.times;
            log("fault " + kind + "@" + where);
            return true;
        }
    }
    return false;
}

void Box::goSilent() {
    log("silent");
    silent_ = true;
}

void Box::run() {
    std::string text;
    for (;;) {
        uint8_t byte = 0;
        // A timeout only loops again; run never returns.
        if (!line_.readByte(byte, 1000)) {
            continue;
        }
        // Bytes are still read while silent, so the line keeps being drained, but nothing is
        // answered.
        if (silent_) {
            continue;
        }
        if (byte == XMODEM_SOH) {
            handleFrame();
            text.clear();
        } else if (byte == XMODEM_CR) {
            handleText(text);
            text.clear();
        } else if (byte >= 0x20 && byte < 0x7F) {
            text.push_back(static_cast<char>(byte));
            // Only the last 32 printable characters are kept, and other bytes are ignored. Since
            // commands are matched as suffixes, earlier noise does not stop a match.
            if (text.size() > 32) {
                text.erase(0, text.size() - 32);
            }
        }
    }
}

void Box::handleText(const std::string &text) {
    log("text " + text);
    // The link request is recognised as a suffix. It is answered with three NAKs, or, when
    // link-noise fires, with NAKs and a stray byte split by a 100 ms pause.
    const std::string link = "newapeabaudw";
    if (text.size() >= link.size() &&
        text.compare(text.size() - link.size(), link.size(), link) == 0) {
        if (fire("silence", "link")) {
            goSilent();
            return;
        }
        if (fire("link-noise", "")) {
            line_.write(Bytes{XMODEM_NAK, XMODEM_NAK, 'x', XMODEM_NAK, XMODEM_NAK});
            sleepMs(100);
            line_.write(XMODEM_NAK);
        } else {
            line_.write(Bytes{XMODEM_NAK, XMODEM_NAK, XMODEM_NAK});
        }
        return;
    }
    for (const char *command : kTestCommands) {
        const std::string c = command;
        if (text.size() >= c.size() && text.compare(text.size() - c.size(), c.size(), c) == 0) {
            if (fire("silence", "test")) {
                return; // only this command goes unanswered
            }
            line_.write(XMODEM_ACK);
            return;
        }
    }
}

void Box::handleFrame() {
    // The SOH is already consumed, so the rest is type, complement, 128 data bytes and a sum at
    // index 130. Anything short, any wrong complement or any wrong sum gets a NAK.
    const Bytes rest = line_.readUpTo(XMODEM_FRAME_SIZE - 1, 1000);
    if (rest.size() != XMODEM_FRAME_SIZE - 1 || rest[0] + rest[1] != 255 ||
        !XModem_CompareCheckSum(0, rest.data() + 2, XMODEM_SHORT_DATA, rest[130], 0)) {
        log("bad frame");
        line_.write(XMODEM_NAK);
        return;
    }
    const int type = rest[0];
    // Only the leading payload bytes are kept (80 in the frame layout the tests check); the
    // remaining data bytes are padding.
    const Bytes payload(rest.begin() + 2, rest.begin() + 2 + XMODEM_FRAME_PAYLOAD);
    log("frame " + std::to_string(type));
    switch (type) {
    case XMODEM_FRAME_PRODUCT_INFO:
        if (fire("nak", "request")) {
            line_.write(XMODEM_NAK);
            return;
        }
        if (fire("silence", "request")) {
            goSilent();
            return;
        }
        // The request is acknowledged before the information transfer starts.
        line_.write(XMODEM_ACK);
        sendInfo();
        return;
    case XMODEM_FRAME_DISCONNECT:
        if (fire("silence", "disconnect")) {
            return;
        }
        // A disconnect is answered with two ACKs.
        line_.write(Bytes{XMODEM_ACK, XMODEM_ACK});
        return;
    case XMODEM_FRAME_SEND:
        answerSendRequest(payload);
        return;
    case XMODEM_FRAME_RECEIVE:
        answerReceiveRequest(payload);
        return;
    default:
        line_.write(XMODEM_NAK);
    }
}

bool Box::waitFor(uint8_t wanted, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t byte = 0;
    // Other bytes are read and dropped until the wanted one arrives or the deadline passes;
    // polling in 50 ms steps can overrun the timeout slightly.
    while (Clock::now() < deadline) {
        if (line_.readByte(byte, 50) && byte == wanted) {
            return true;
        }
    }
    return false;
}

void Box::sendInfo() {
    // The program must ask with the CRC request byte before any block is sent.
    if (!waitFor(XMODEM_CRC_REQUEST, 3000)) {
        log("no C for the information");
        return;
    }
    if (fire("silence", "info")) {
        goSilent();
        return;
    }
    if (fire("can", "info")) {
        line_.write(XMODEM_CAN);
        return;
    }
    const Bytes info = buildProductInfo(options_.box);
    // Short-block mode sends the information as eight 128-byte SOH blocks with one-byte sums, so
    // it reads the first 1024 bytes of info. Otherwise one 1024-byte CRC block goes out, and up to
    // three ACKs are tolerated.
    if (options_.box.shortBlocks) {
        for (int n = 1; n <= 8; ++n) {
            Bytes block{XMODEM_SOH, static_cast<uint8_t>(n), static_cast<uint8_t>(255 - n)};
            block.insert(block.end(), info.begin() + (n - 1) * 128, info.begin() + n * 128);
            block.push_back(static_cast<uint8_t>(xmodem_cal_chksum(0, block.data() + 3, 128)));
            if (!sendBlock(block, "info", n, 1)) {
                return;
            }
        }
    } else {
        Bytes block(XMODEM_BLOCK_SIZE);
        XModemCreateOneBlock(1, XMODEM_BLOCK_DATA, info.data(), block.data());
        if (!sendBlock(block, "info", 1, 3)) {
            return;
        }
    }
    // EOT ends the information transfer without waiting for an answer.
    line_.write(XMODEM_EOT);
    log("information sent");
}

// Sends a block and waits for its answer. A NAK (the program sends one or three) resends;
// silence resends after a while; CAN ends the transfer.
bool Box::sendBlock(const Bytes &block, const std::string &where, int sequence, int ackCount) {
    // The fault position is "info" for information blocks and the block number for a receive
    // transfer.
    const std::string at = where == "info" ? "info" : std::to_string(sequence);
    // After 20 attempts without an ACK, the box cancels.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (fire("silence", at)) {
            goSilent();
            return false;
        }
        if (fire("can", at)) {
            line_.write(XMODEM_CAN);
            return false;
        }
        Bytes out = block;
        if (fire("corrupt", at)) {
            // One byte is flipped at a position that moves with the sequence number. For example,
            // in a 1029-byte block with sequence 1 it is byte 3 + 37 % 1025 = 40.
            out[3 + (sequence * 37) % (out.size() - 4)] ^= 0x5A;
        } else if (fire("drop", at)) {
            // 200 bytes are cut off so that the program receives a short block.
            out.resize(out.size() - 200);
        }
        line_.write(out);
        bool resend = false;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!resend && Clock::now() < deadline) {
            uint8_t byte = 0;
            if (!line_.readByte(byte, 100)) {
                continue;
            }
            if (byte == XMODEM_ACK) {
                // The program may acknowledge more than once; take the rest quietly.
                if (ackCount > 1) {
                    // Extra ACKs from the program are drained so that they are not taken as the
                    // answer to the next block.
                    line_.drain(20);
                }
                // The block is sent once more after being acknowledged, and the box waits for the
                // program to ACK the duplicate.
                if (fire("repeat", at)) {
                    line_.write(block);
                    waitFor(XMODEM_ACK, 5000);
                }
                return true;
            }
            if (byte == XMODEM_NAK) {
                // Repeated NAKs are swallowed before the resend, so that one complaint causes one
                // resend.
                line_.drain(20);
                resend = true;
            } else if (byte == XMODEM_CAN) {
                log("program cancelled");
                return false;
            }
        }
    }
    line_.write(XMODEM_CAN);
    return false;
}

Box::Header Box::parseHeader(const Bytes &p) {
    Header h;
    // A payload shorter than 80 bytes gives a default header with valid left false.
    if (p.size() < 80) {
        return h;
    }
    // Byte order comes from bit 7 of the flags byte at 79; DataOffset and the version text are not
    // read.
    h.little = (p[79] & 0x80) != 0;
    h.vendor = readText(p, 0);
    h.model = readText(p, 16);
    h.chip = readText(p, 32);
    h.fileLen = readNumber(p, 64, 4, h.little);
    h.startAddr = readNumber(p, 68, 4, h.little);
    h.fileType = static_cast<uint16_t>(readNumber(p, 76, 2, h.little));
    h.valid = true;
    return h;
}

bool Box::identityMatches(const Header &h) const {
    auto ok = [](const std::string &file, const std::string &box) {
        return file == box || allFF(file);
    };
    // Only vendor and model are compared; the chip field is not.
    return ok(h.vendor, options_.box.vendor) && ok(h.model, options_.box.model);
}

void Box::answerSendRequest(const Bytes &payload) {
    const Header h = parseHeader(payload);
    if (fire("nak", "send-request")) {
        line_.write(XMODEM_NAK);
        return;
    }
    if (fire("silence", "send-request")) {
        goSilent();
        return;
    }
    // The address check comes before the identity check, so a payload ending past the flash gets
    // the address code even with a wrong identity. The sum is taken in 64 bits so it cannot wrap.
    // For example, with 0x100000 of flash, start 0xFF000 and FileLen 0x1084, the payload ends
    // exactly at 0x100000 and is accepted.
    if (fire("refuse-af", "") ||
        (h.fileLen >= kSsuOverhead &&
         uint64_t{h.startAddr} + h.fileLen - kSsuOverhead > options_.box.flashSize)) {
        line_.write(XMODEM_STB_ADDRESS_REFUSED);
        return;
    }
    // A FileLen below 84 skips the address check above and is refused here.
    if (fire("refuse-ac", "") || !identityMatches(h) || h.fileLen < kSsuOverhead) {
        line_.write(XMODEM_STB_REFUSED);
        return;
    }
    line_.write(XMODEM_STB_ACCEPTED);
    receiveFile(h);
}

void Box::receiveFile(const Header &header) {
    Bytes file;
    int sequence = 1; // blocks taken so far + 1; the fault positions count this way
    // The block number expected next; as a uint8_t it wraps from 255 to 0 like the number byte on
    // the line.
    uint8_t expected = 1;
    for (;;) {
        uint8_t byte = 0;
        // 25 seconds without a byte ends the transfer with nothing written.
        if (!line_.readByte(byte, 25000)) {
            log("send: program went quiet");
            return;
        }
        if (byte == XMODEM_CAN) {
            log("send: program cancelled");
            return;
        }
        if (byte == XMODEM_EOT) {
            line_.write(XMODEM_ACK);
            // Further EOTs arriving with gaps of under 60 ms each get an ACK, so the program may
            // repeat its EOT.
            while (line_.readByte(byte, 60)) {
                if (byte == XMODEM_EOT) {
                    line_.write(XMODEM_ACK);
                }
            }
            finishWrite(header, file);
            return;
        }
        // Bytes that do not start a block are skipped.
        if (byte != XMODEM_STX && byte != XMODEM_SOH) {
            continue;
        }
        // STX means 1024 data bytes with a two-byte CRC; SOH means 128 bytes with a one-byte sum.
        const size_t dataLen = byte == XMODEM_STX ? XMODEM_BLOCK_DATA : XMODEM_SHORT_DATA;
        const size_t checkLen = byte == XMODEM_STX ? 2 : 1;
        // The block is read before any fault is checked, so a faulted block is still taken off the
        // line.
        const Bytes rest = line_.readUpTo(2 + dataLen + checkLen, 1000);
        const std::string at = std::to_string(sequence);
        if (fire("silence", at)) {
            goSilent();
            return;
        }
        if (fire("can", at)) {
            line_.write(XMODEM_CAN);
            return;
        }
        if (fire("c", at)) {
            // The box asks for a fresh start: the program begins again at block 1.
            line_.write(XMODEM_CRC_REQUEST);
            file.clear();
            sequence = 1;
            expected = 1;
            continue;
        }
        // A drop waits, throws away what is left on the line and answers NAK, as for a lost block.
        if (fire("drop", at)) {
            sleepMs(1000);
            line_.drain(20);
            line_.write(XMODEM_NAK);
            continue;
        }
        bool good = rest.size() == 2 + dataLen + checkLen && rest[0] + rest[1] == 255;
        if (good) {
            const uint8_t *data = rest.data() + 2;
            if (checkLen == 2) {
                // The CRC arrives high byte first.
                const unsigned crc = (unsigned{rest[2 + dataLen]} << 8) | rest[3 + dataLen];
                good = xmodem_cal_chksum(-1, data, static_cast<int>(dataLen)) == crc;
            } else {
                good = XModem_CompareCheckSum(0, data, static_cast<int>(dataLen), rest[2 + dataLen],
                                              0);
            }
        }
        if (!good || fire("corrupt", at) || fire("nak", at)) {
            line_.write(XMODEM_NAK);
            continue;
        }
        // The previous number (with wrapping, expected 0 gives 255) means the program missed the
        // last ACK, so the block is acknowledged but not stored again.
        if (rest[0] == static_cast<uint8_t>(expected - 1)) {
            line_.write(XMODEM_ACK); // a repeat of the block already taken
            continue;
        }
        // Any other out-of-order number gets a NAK.
        if (rest[0] != expected) {
            line_.write(XMODEM_NAK);
            continue;
        }
        // Padding in the last block is stored too; finishWrite uses FileLen to cut it off.
        file.insert(file.end(), rest.begin() + 2, rest.begin() + 2 + static_cast<long>(dataLen));
        ++expected;
        ++sequence;
        line_.write(XMODEM_ACK);
    }
}

void Box::finishWrite(const Header &h, const Bytes &file) {
    // The received data must reach FileLen. The big-endian CRC sits in the four bytes ending at
    // FileLen and covers everything before them, so any padding after FileLen is ignored.
    bool ok = file.size() >= h.fileLen && h.fileLen >= kSsuOverhead;
    if (ok) {
        const uint32_t stored = readNumber(file, h.fileLen - 4, 4, false);
        ok = crc32Mpeg2(file.data(), h.fileLen - 4) == stored;
    }
    if (!ok || fire("update-fail", "")) {
        log("send: update failed");
        line_.write(XMODEM_STB_REFUSED);
        waitFor(XMODEM_ACK, 1000);
        return;
    }
    const bool together = fire("answers-together", "");
    // One writing answer goes out per 200 ms of configured write time, each waiting up to 200 ms
    // for an ACK. For example, 1000 ms gives five, or four when the last one goes out together
    // with the success answer.
    for (int spent = together ? 200 : 0; spent < options_.writeTimeMs; spent += 200) {
        line_.write(XMODEM_STB_WRITING);
        waitFor(XMODEM_ACK, 200);
    }
    const uint32_t payloadLen = h.fileLen - kSsuOverhead;
    // The payload after the 80-byte header goes to StartAddr; flash_ has flashSize bytes, the
    // bound answerSendRequest checked.
    std::copy_n(file.begin() + 80, payloadLen, flash_.begin() + h.startAddr);
    if (!options_.flashFile.empty()) {
        // The file is opened for both reading and writing so that it is patched in place and not
        // truncated.
        std::fstream out(options_.flashFile, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(h.startAddr);
        out.write(reinterpret_cast<const char *>(file.data() + 80), payloadLen);
    }
    log("send: wrote " + std::to_string(payloadLen) + " bytes at " + std::to_string(h.startAddr));
    if (together) {
        // As a slow program sees it: both answers in one read.
        line_.write(Bytes{XMODEM_STB_WRITING, XMODEM_STB_UPDATE_OK});
    } else {
        line_.write(XMODEM_STB_UPDATE_OK);
    }
    waitFor(XMODEM_ACK, 1000);
}

void Box::answerReceiveRequest(const Bytes &payload) {
    const Header h = parseHeader(payload);
    if (fire("nak", "receive-request")) {
        line_.write(XMODEM_NAK);
        return;
    }
    if (fire("can", "receive-request")) {
        line_.write(XMODEM_CAN);
        return;
    }
    if (fire("silence", "receive-request")) {
        goSilent();
        return;
    }
    // The receive path checks against flash_.size() and answers a bad range with the plain
    // refusal, not the address code.
    if (fire("refuse-ac", "") || h.fileLen < kSsuOverhead ||
        uint64_t{h.startAddr} + h.fileLen - kSsuOverhead > flash_.size()) {
        line_.write(XMODEM_STB_REFUSED);
        return;
    }
    line_.write(XMODEM_ACK);
    if (!waitFor(XMODEM_CRC_REQUEST, 5000)) {
        log("receive: no C");
        return;
    }
    // The reply reuses the program's 80-byte request header unchanged, then FileLen − 84 flash
    // bytes and a fresh big-endian CRC, so it is exactly FileLen bytes.
    Bytes file(payload.begin(), payload.begin() + 80);
    file.insert(file.end(), flash_.begin() + h.startAddr,
                flash_.begin() + h.startAddr + (h.fileLen - kSsuOverhead));
    const uint32_t crc = crc32Mpeg2(file.data(), file.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        file.push_back(static_cast<uint8_t>(crc >> shift));
    }
    sendFile(file);
}

void Box::sendFile(const Bytes &file) {
    // The block count is rounded up and the last block is padded with SUB. For example, a
    // 2084-byte file gives 3 blocks, the last holding 36 file bytes and 988 SUB bytes.
    const size_t blocks = (file.size() + XMODEM_BLOCK_DATA - 1) / XMODEM_BLOCK_DATA;
    for (size_t i = 0; i < blocks; ++i) {
        Bytes data(XMODEM_BLOCK_DATA, XMODEM_SUB);
        const size_t from = i * XMODEM_BLOCK_DATA;
        std::copy(file.begin() + static_cast<long>(from),
                  file.begin() + static_cast<long>(std::min(file.size(), from + XMODEM_BLOCK_DATA)),
                  data.begin());
        Bytes block(XMODEM_BLOCK_SIZE);
        XModemCreateOneBlock(static_cast<int>(i + 1), XMODEM_BLOCK_DATA, data.data(), block.data());
        if (!sendBlock(block, "receive", static_cast<int>(i + 1), 1)) {
            log("receive: transfer ended at block " + std::to_string(i + 1));
            return;
        }
    }
    // EOT is tried up to five times, waiting 2 seconds each; if no ACK comes, the transfer ends
    // without a log line.
    for (int attempt = 0; attempt < 5; ++attempt) {
        line_.write(XMODEM_EOT);
        if (waitFor(XMODEM_ACK, 2000)) {
            log("receive: done");
            return;
        }
    }
}

} // namespace stbsim
