// The 80-byte SSU header, declared once as (name, byte offset, width in bytes): four texts of
// 16 bytes, then numbers in the byte order of Flags bit 7 (set: little-endian). An SSU file
// is the header, the payload and a big-endian CRC-32 over everything before it.
#pragma once

#include <cstdint>

namespace formats::ssu {

struct Field {
    const char *name;
    unsigned offset;
    unsigned width;
};

constexpr unsigned kHeaderSize = 80;
constexpr unsigned kCrcSize = 4;
constexpr unsigned kMinFileLen = kHeaderSize + kCrcSize;
constexpr unsigned kTextSize = 16;

constexpr Field kVenderName{"VenderName", 0, kTextSize};
constexpr Field kProductModel{"ProductModel", 16, kTextSize};
constexpr Field kChipName{"ChipName", 32, kTextSize};
constexpr Field kSoftwareVersion{"SoftwareVersion", 48, kTextSize};
constexpr Field kFileLen{"FileLen", 64, 4};
constexpr Field kStartAddr{"StartAddr", 68, 4};
constexpr Field kDataOffset{"DataOffset", 72, 4};
constexpr Field kFileType{"FileType", 76, 2};
constexpr Field kDataVersion{"DataVersion", 78, 1};
constexpr Field kFlags{"Flags", 79, 1};
constexpr Field kNumberFields[] = {kFileLen,  kStartAddr,   kDataOffset,
                                   kFileType, kDataVersion, kFlags};

constexpr uint8_t kLittleEndianFlag = 0x80;

constexpr bool isBigEndianFlags(uint8_t flags) {
    return (flags & kLittleEndianFlag) == 0;
}
// The header's own byte order.
inline bool isBigEndian(const unsigned char *header) {
    return isBigEndianFlags(header[kFlags.offset]);
}

// A number field in the given byte order.
inline uint32_t number(const unsigned char *header, const Field &f, bool bigEndian) {
    uint32_t v = 0;
    for (unsigned i = 0; i < f.width; ++i) {
        const unsigned shift = 8 * (bigEndian ? f.width - 1 - i : i);
        v |= uint32_t{header[f.offset + i]} << shift;
    }
    return v;
}
inline void setNumber(unsigned char *header, const Field &f, uint32_t value, bool bigEndian) {
    for (unsigned i = 0; i < f.width; ++i) {
        const unsigned shift = 8 * (bigEndian ? f.width - 1 - i : i);
        header[f.offset + i] = static_cast<unsigned char>((value >> shift) & 0xFF);
    }
}

} // namespace formats::ssu
