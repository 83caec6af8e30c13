// Bit fields in the box's byte order.
#pragma once

#include <cstdint>

namespace krx {

uint32_t inBits(const unsigned char *buf, int bitPos, int bitWidth, bool bigEndian);
void writeBits(unsigned char *buf, int bitPos, int bitWidth, uint32_t value, bool bigEndian);

// Whole integers at byte offsets, in the given byte order.
uint32_t readU32(const unsigned char *p, bool bigEndian);
uint16_t readU16(const unsigned char *p, bool bigEndian);
void writeU32(unsigned char *p, uint32_t v, bool bigEndian);
void writeU16(unsigned char *p, uint16_t v, bool bigEndian);

} // namespace krx
