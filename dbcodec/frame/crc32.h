#pragma once

#include <cstddef>
#include <cstdint>

namespace krx {

// CRC-32/MPEG-2: poly 0x04C11DB7, MSB first, init 0xFFFFFFFF, no reflection, no final XOR.
uint32_t crc32Mpeg2(const unsigned char *data, size_t length);

} // namespace krx
