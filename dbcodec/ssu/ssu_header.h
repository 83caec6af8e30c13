// The 80-byte SSU header and the sealing of SSU images (header, payload, big-endian CRC).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "../frame/fileio.h"
#include "dbcodec.h"
#include "formats/ssu_header.h"

namespace krx {

constexpr size_t kSsuHeaderSize = formats::ssu::kHeaderSize;
constexpr size_t kSsuCrcSize = formats::ssu::kCrcSize;
constexpr uint32_t kSsuMinFileLen = formats::ssu::kMinFileLen;
constexpr uint32_t kSsuMaxFileLen = 0x4000000; // 64 MiB

// Header fields and numbers: formats/ssu_header.h.
namespace ssu = formats::ssu;
using SsuField = formats::ssu::Field;

inline bool ssuIsLittleEndian(const unsigned char *hdr) {
    return !ssu::isBigEndian(hdr);
}
// A number field of a header, in the header's own byte order.
inline uint32_t ssuNumber(const unsigned char *hdr, const SsuField &field) {
    return ssu::number(hdr, field, ssu::isBigEndian(hdr));
}
inline void setSsuNumber(unsigned char *hdr, const SsuField &field, uint32_t value) {
    ssu::setNumber(hdr, field, value, ssu::isBigEndian(hdr));
}

// Computes the CRC over all but the last 4 bytes and stores it big-endian there.
void sealSsuImage(Bytes &image);
// Writes a sealed image over its target and records its CRC in the CRC log.
bool writeSsuImage(const std::string &path, const Bytes &image);

} // namespace krx
