// The length of the share-bank file that a build makes from given sub-files, worked out
// before the build: the quality search of the logos asks it whether the bank fits.
#pragma once

#include "share_bank_info.h"

#include <array>
#include <cstdint>

namespace vantor {

// The SSU file's length: the 84 bytes of header and CRC plus `dataOffset` and the image (its
// 21-byte head, an 11-byte directory entry per sub-file, every sub-file's bytes, the 4-byte
// image CRC) rounded up to whole 64 KiB blocks. A size of 0 is a sub-file left out.
uint64_t shareBankFileLength(uint32_t dataOffset,
                             const std::array<uint32_t, kShareBankSubFileCount> &sizes);

// Whether that file keeps within the share partition: its length less the 84 bytes of header
// and CRC at most `capacity`.
bool shareBankFits(uint32_t dataOffset, const std::array<uint32_t, kShareBankSubFileCount> &sizes,
                   uint64_t capacity);

} // namespace vantor
