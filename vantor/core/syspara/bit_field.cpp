/*
 * Reads and writes bit fields by gathering the bytes a field touches into one 64-bit integer,
 * masking the field there and, when writing, scattering the bytes back. makeSpan works out the
 * byte range, the shift and the mask once for both directions; a negative position or a width
 * outside 1 to 32 makes a read return 0 and a write do nothing.
 */
#include "bit_field.h"

namespace vantor {

namespace {

struct Span {
    int64_t firstByte;
    int bytes;      // 1..5
    int fieldShift; // of the field's least significant bit in the gathered integer
    uint64_t mask;  // of the field's bits in the gathered integer
};

bool makeSpan(int64_t bitPos, int width, bool bigEndian, Span &s) {
    if (bitPos < 0 || width < 1 || width > 32)
        return false;
    s.firstByte = bitPos / 8;
    const int inByte = static_cast<int>(bitPos % 8);
    // The byte count is the number of bytes the field's bits span: width 32 at in-byte offset 7
    // needs 39 bits, which is 5 bytes and fits in 64 bits.
    s.bytes = (inByte + width + 7) / 8;
    // Big-endian counts from the top of the gathered integer. bitPos 3, width 4 gives 1 byte,
    // shift 8-3-4 = 1 and mask 0x1E; little-endian gives shift 3 and mask 0x78.
    s.fieldShift = bigEndian ? s.bytes * 8 - inByte - width : inByte;
    s.mask = ((uint64_t(1) << width) - 1) << s.fieldShift;
    return true;
}

uint8_t byteAt(QByteArrayView bytes, int64_t index) {
    // Indexes past the end read as 0; an index is never negative, because bitPos is checked first.
    return index < bytes.size() ? static_cast<uint8_t>(bytes[static_cast<qsizetype>(index)]) : 0;
}

// The touched bytes as one integer: big-endian first byte highest, little-endian lowest.
uint64_t gather(QByteArrayView bytes, const Span &s, bool bigEndian) {
    uint64_t v = 0;
    for (int i = 0; i < s.bytes; ++i) {
        const uint64_t b = byteAt(bytes, s.firstByte + i);
        v = bigEndian ? (v << 8) | b : v | (b << (8 * i));
    }
    return v;
}

} // namespace

uint32_t readBitField(QByteArrayView bytes, int64_t bitPos, int width, bool bigEndian) {
    Span s;
    if (!makeSpan(bitPos, width, bigEndian, s))
        return 0;
    return static_cast<uint32_t>((gather(bytes, s, bigEndian) & s.mask) >> s.fieldShift);
}

void writeBitField(QByteArray &bytes, int64_t bitPos, int width, uint32_t value, bool bigEndian) {
    Span s;
    if (!makeSpan(bitPos, width, bigEndian, s))
        return;
    uint64_t v = gather(bytes, s, bigEndian);
    // The shifted value is masked, so bits of value above the width are dropped.
    v = (v & ~s.mask) | ((uint64_t(value) << s.fieldShift) & s.mask);
    for (int i = 0; i < s.bytes; ++i) {
        const int64_t index = s.firstByte + i;
        // The loop stops at the end of the buffer, so the buffer never grows and bytes past its
        // end are not written.
        if (index >= bytes.size())
            break;
        const int shift = bigEndian ? 8 * (s.bytes - 1 - i) : 8 * i;
        bytes[static_cast<qsizetype>(index)] = static_cast<char>(v >> shift);
    }
}

} // namespace vantor
