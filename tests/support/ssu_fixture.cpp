/*
 * Assembles SSU test files from fields. The 80-byte header holds four 16-byte text fields and
 * numbers in the byte order chosen by bit 7 of the flags. It is followed by the payload and then a
 * big-endian CRC-32 over everything before it. referenceCrc32 works one input bit at a time, so it
 * shares no table with the library.
 */
#include "ssu_fixture.h"

#include <algorithm>

// MSB-first CRC with all-ones start and no final inversion: each input bit is compared with the
// register's top bit, and the polynomial is XORed in when they differ.
uint32_t referenceCrc32(const unsigned char *data, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool in = ((data[i] >> bit) & 1) != 0;
            const bool top = (crc & 0x80000000u) != 0;
            crc <<= 1;
            if (in != top)
                crc ^= 0x04C11DB7u;
        }
    }
    return crc;
}

namespace {
// Text longer than 16 bytes is cut. Shorter text keeps the zero padding, so a full 16-byte field
// has no terminator.
void putText(ByteVec &h, size_t off, const std::string &s) {
    std::copy_n(s.begin(), std::min<size_t>(s.size(), 16), h.begin() + off);
}
void putNumber(ByteVec &h, size_t off, uint32_t v, int width, bool little) {
    for (int i = 0; i < width; ++i) {
        const int shift = little ? 8 * i : 8 * (width - 1 - i);
        h[off + i] = static_cast<unsigned char>(v >> shift);
    }
}
} // namespace

ByteVec makeSsuHeader(const SsuFields &f) {
    ByteVec h(80, 0);
    // Bit 7 of Flags selects little-endian for every number in the header.
    const bool little = (f.flags & 0x80) != 0;
    putText(h, 0, f.vender);
    putText(h, 16, f.model);
    putText(h, 32, f.chip);
    putText(h, 48, f.version);
    putNumber(h, 64, f.fileLen, 4, little);
    putNumber(h, 68, f.startAddr, 4, little);
    putNumber(h, 72, f.dataOffset, 4, little);
    // FileType takes two bytes, while DataVersion and Flags are single bytes at 78 and 79.
    putNumber(h, 76, f.fileType, 2, little);
    h[78] = f.dataVersion;
    h[79] = f.flags;
    return h;
}

ByteVec makeSsuFile(SsuFields f, const ByteVec &payload) {
    // Zero means compute it: 80 header bytes, plus the payload, plus 4 CRC bytes. For example, a
    // 16-byte payload gives 100.
    if (f.fileLen == 0)
        f.fileLen = static_cast<uint32_t>(80 + payload.size() + 4);
    ByteVec file = makeSsuHeader(f);
    file.insert(file.end(), payload.begin(), payload.end());
    const uint32_t crc = referenceCrc32(file.data(), file.size());
    for (int i = 3; i >= 0; --i)
        file.push_back(static_cast<unsigned char>(crc >> (8 * i)));
    return file;
}

// Reads four bytes high byte first, the order the CRC trailer is written in.
uint32_t beU32(const ByteVec &b, size_t off) {
    return uint32_t(b[off]) << 24 | uint32_t(b[off + 1]) << 16 | uint32_t(b[off + 2]) << 8 |
           b[off + 3];
}
