// The 80-byte SSU header and the sealing of SSU images (header, payload, big-endian CRC).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "../frame/fileio.h"

namespace krx {

constexpr size_t kSsuHeaderSize = 80;
constexpr size_t kSsuCrcSize = 4;
constexpr uint32_t kSsuMinFileLen = kSsuHeaderSize + kSsuCrcSize;
constexpr uint32_t kSsuMaxFileLen = 0x4000000; // 64 MiB

enum SsuFileType : uint16_t {
    EN_SSU_LOADER = 0,
    EN_SSU_APP1 = 1,
    EN_SSU_APP2 = 2,
    EN_SSU_CA = 3,
    EN_SSU_DB = 4,
    EN_SSU_BACKUP_DB = 5,
    EN_SSU_SHARE_BANK = 6,
    EN_SSU_ALL = 7,
    EN_SSU_CUSTOMIZE = 8,
    EN_SSU_NONE = 9,
    EN_SSU_DEFDB = 10,
};

// Header fields: name, byte offset, width in bytes. Texts are 16 bytes, numbers are in the
// byte order of Flags bit 7.
struct SsuField {
    const char *name;
    size_t offset;
    size_t width;
};

namespace ssu {
constexpr SsuField VenderName{"VenderName", 0, 16};
constexpr SsuField ProductModel{"ProductModel", 16, 16};
constexpr SsuField ChipName{"ChipName", 32, 16};
constexpr SsuField SoftwareVersion{"SoftwareVersion", 48, 16};
constexpr SsuField FileLen{"FileLen", 64, 4};
constexpr SsuField StartAddr{"StartAddr", 68, 4};
constexpr SsuField DataOffset{"DataOffset", 72, 4};
constexpr SsuField FileType{"FileType", 76, 2};
constexpr SsuField DataVersion{"DataVersion", 78, 1};
constexpr SsuField Flags{"Flags", 79, 1};
constexpr SsuField kNumberFields[] = {FileLen, StartAddr, DataOffset, FileType, DataVersion, Flags};
} // namespace ssu

inline bool ssuIsLittleEndian(const unsigned char *hdr) {
    return (hdr[ssu::Flags.offset] & 0x80) != 0;
}
// A number field of a header, in the header's own byte order.
uint32_t ssuNumber(const unsigned char *hdr, const SsuField &field);
void setSsuNumber(unsigned char *hdr, const SsuField &field, uint32_t value);

// Computes the CRC over all but the last 4 bytes and stores it big-endian there.
void sealSsuImage(Bytes &image);
// Writes a sealed image over its target and records its CRC in the CRC log.
bool writeSsuImage(const std::string &path, const Bytes &image);

} // namespace krx
