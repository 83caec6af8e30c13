// Flash bank geometry: every database image is a run of 64 KiB banks with a signature at
// the start and a trailer (format version, bank ID) at the end.
#pragma once

#include <cstdint>

namespace krx::userdb {

constexpr int64_t kBankSize = 0x10000;
constexpr int64_t kBankUsableEnd = 0xFF7C; // tables stay below the trailer
constexpr int64_t kTrailerVersion = 0xFF7C;
constexpr int64_t kTrailerByte0 = 0xFF7E; // family 1: bank ID, family 0: 0xFF
constexpr int64_t kTrailerByte1 = 0xFF7F; // family 0: bank ID, family 1: 0xFF
constexpr uint16_t kFormatVersion = 0x2012;
constexpr uint16_t kFormatVersionOld = 0x2009;
constexpr unsigned char kWrittenBankSignature[4] = {0xEF, 0xCD, 0xAB, 0x89};

} // namespace krx::userdb
