// Bit fields of the parameter blocks in the box's two numberings, at any bit position of a
// buffer of any size. Big-endian: bit 0 of a byte is its most significant bit and a field's
// first bit is the value's most significant. Little-endian: the bytes a field touches form
// one little-endian integer and the field is its bits from (position mod 8) upwards. A
// field of up to 32 bits may touch five bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace vantor {

// The field's value; bytes past the end of `bytes` read as 0. Width 1..32.
uint32_t readBitField(QByteArrayView bytes, int64_t bitPos, int width, bool bigEndian);

// Replaces the field's bits by the low `width` bits of `value`, every other bit kept; bits
// past the end of `bytes` are not written. Width 1..32.
void writeBitField(QByteArray &bytes, int64_t bitPos, int width, uint32_t value, bool bigEndian);

} // namespace vantor
