#include "bits.h"

namespace krx {
namespace {

// A field is limited to the four bytes that start at its first byte; wider requests
// are clipped so that no access ever leaves those bytes.
struct Span {
    int byte0;
    int shiftInByte; // p mod 8
    int width;
    int nBytes;
};

bool makeSpan(int bitPos, int bitWidth, Span &s) {
    if (bitPos < 0 || bitWidth <= 0)
        return false;
    s.byte0 = bitPos / 8;
    s.shiftInByte = bitPos % 8;
    s.width = bitWidth > 32 ? 32 : bitWidth;
    if (s.shiftInByte + s.width > 32)
        s.width = 32 - s.shiftInByte;
    s.nBytes = (s.shiftInByte + s.width + 7) / 8;
    return true;
}

uint64_t mask(int width) {
    return (uint64_t(1) << width) - 1;
}

// The touched bytes as one integer, in the order the numbering needs.
uint64_t gather(const unsigned char *buf, const Span &s, bool bigEndian) {
    uint64_t v = 0;
    for (int i = 0; i < s.nBytes; ++i) {
        const uint64_t b = buf[s.byte0 + i];
        v = bigEndian ? (v << 8) | b : v | (b << (8 * i));
    }
    return v;
}

void scatter(unsigned char *buf, const Span &s, uint64_t v, bool bigEndian) {
    for (int i = 0; i < s.nBytes; ++i) {
        const int shift = bigEndian ? 8 * (s.nBytes - 1 - i) : 8 * i;
        buf[s.byte0 + i] = static_cast<unsigned char>(v >> shift);
    }
}

// Shift of the field's least significant bit inside the gathered integer.
int fieldShift(const Span &s, bool bigEndian) {
    return bigEndian ? s.nBytes * 8 - s.shiftInByte - s.width : s.shiftInByte;
}

} // namespace

uint32_t inBits(const unsigned char *buf, int bitPos, int bitWidth, bool bigEndian) {
    Span s;
    if (!buf || !makeSpan(bitPos, bitWidth, s))
        return 0;
    const uint64_t v = gather(buf, s, bigEndian);
    return static_cast<uint32_t>((v >> fieldShift(s, bigEndian)) & mask(s.width));
}

void writeBits(unsigned char *buf, int bitPos, int bitWidth, uint32_t value, bool bigEndian) {
    Span s;
    if (!buf || !makeSpan(bitPos, bitWidth, s))
        return;
    const int shift = fieldShift(s, bigEndian);
    const uint64_t m = mask(s.width) << shift;
    uint64_t v = gather(buf, s, bigEndian);
    v = (v & ~m) | ((uint64_t(value) << shift) & m);
    scatter(buf, s, v, bigEndian);
}

uint32_t readU32(const unsigned char *p, bool bigEndian) {
    return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                     : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint16_t readU16(const unsigned char *p, bool bigEndian) {
    return static_cast<uint16_t>(bigEndian ? p[0] << 8 | p[1] : p[1] << 8 | p[0]);
}

void writeU32(unsigned char *p, uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i)
        p[bigEndian ? 3 - i : i] = static_cast<unsigned char>(v >> (8 * i));
}

void writeU16(unsigned char *p, uint16_t v, bool bigEndian) {
    p[bigEndian ? 1 : 0] = static_cast<unsigned char>(v);
    p[bigEndian ? 0 : 1] = static_cast<unsigned char>(v >> 8);
}

} // namespace krx
