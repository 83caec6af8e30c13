/*
 * Builds and checks the XModem frames laid out in the header, using two checks: a table-driven
 * CRC-16 for the 1024-byte blocks and an 8-bit sum for command frames and short blocks. The CRC
 * table is computed at compile time. Each exported C function checks its arguments, returns 0 on
 * any bad one, and otherwise fills or reads fixed-size buffers.
 */
#include "xferlink.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Table for CRC-16/XMODEM (MSB first, poly 0x1021), built at compile time.
constexpr std::array<uint16_t, 256> makeCrcTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        // The byte starts in the top eight bits; each of the eight shifts XORs in the polynomial
        // when the bit shifted out was set.
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<uint16_t>(crc << 1);
        }
        table[i] = crc;
    }
    return table;
}

constexpr auto kCrcTable = makeCrcTable();

uint16_t crc16Xmodem(const unsigned char *data, size_t len) {
    uint16_t crc = 0;
    for (size_t i = 0; i < len; ++i) {
        // Byte-at-a-time MSB-first update: the table entry is chosen by the CRC's top byte XOR the
        // input byte.
        crc = static_cast<uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ data[i]) & 0xFF]);
    }
    return crc;
}

unsigned char sum8(const unsigned char *data, size_t len) {
    // The sum is kept wide and only its low byte is returned: 0xFF + 0x02 = 0x101 gives 0x01.
    unsigned sum = 0;
    for (size_t i = 0; i < len; ++i) {
        sum += data[i];
    }
    return static_cast<unsigned char>(sum & 0xFF);
}

} // namespace

extern "C" {

int XModemCreateInfoFrame(int frameType, const unsigned char *payload, unsigned char *frame) {
    if (payload == nullptr || frame == nullptr || frameType < 0 || frameType > 255) {
        return 0;
    }
    frame[0] = XMODEM_SOH;
    frame[1] = static_cast<unsigned char>(frameType);
    // The complement lets the reader check the type byte: type 1 gives 254.
    frame[2] = static_cast<unsigned char>(255 - frameType);
    std::memcpy(frame + 3, payload, XMODEM_FRAME_PAYLOAD);
    // Pads the 128-byte data area after the payload with 48 bytes of 0xFF.
    std::memset(frame + 3 + XMODEM_FRAME_PAYLOAD, 0xFF, XMODEM_SHORT_DATA - XMODEM_FRAME_PAYLOAD);
    // The sum covers payload and padding, not the three header bytes.
    frame[3 + XMODEM_SHORT_DATA] = sum8(frame + 3, XMODEM_SHORT_DATA);
    return XMODEM_FRAME_SIZE;
}

int XModemCreateOneBlock(int blockNo, int dataLen, const unsigned char *data, unsigned char *out) {
    if (data == nullptr || out == nullptr || dataLen != XMODEM_BLOCK_DATA) {
        return 0;
    }
    // The number wraps: block 256 is sent as 0 and block 257 as 1.
    const auto number = static_cast<unsigned char>(blockNo & 0xFF);
    out[0] = XMODEM_STX;
    out[1] = number;
    out[2] = static_cast<unsigned char>(255 - number);
    std::memcpy(out + 3, data, XMODEM_BLOCK_DATA);
    // The CRC covers only the 1024 data bytes, not the header.
    const uint16_t crc = crc16Xmodem(data, XMODEM_BLOCK_DATA);
    out[3 + XMODEM_BLOCK_DATA] = static_cast<unsigned char>(crc >> 8);
    out[4 + XMODEM_BLOCK_DATA] = static_cast<unsigned char>(crc & 0xFF);
    return XMODEM_BLOCK_SIZE;
}

int XModem_CompareCheckSum(int mode, const unsigned char *data, int len, unsigned char check,
                           unsigned short /*lastCrc*/) {
    // Only mode 0 is checked; any other mode reports a mismatch.
    if (mode != 0 || data == nullptr || len < 0) {
        return 0;
    }
    return sum8(data, static_cast<size_t>(len)) == check ? 1 : 0;
}

unsigned short xmodem_cal_chksum(int mode, const unsigned char *data, int len) {
    if (data == nullptr || len < 0) {
        return 0;
    }
    if (mode == -1) {
        return crc16Xmodem(data, static_cast<size_t>(len));
    }
    if (mode == 0) {
        return sum8(data, static_cast<size_t>(len));
    }
    return 0;
}

} // extern "C"
