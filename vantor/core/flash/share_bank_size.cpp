#include "share_bank_size.h"

namespace vantor {

namespace {

constexpr uint64_t kBlock = 0x10000;
constexpr uint64_t kSsuFrame = 84;       // header and CRC
constexpr uint64_t kImageFrame = 21 + 4; // image head and image CRC
constexpr uint64_t kEntryHead = 11;      // tag, offset, size, header length

} // namespace

uint64_t shareBankFileLength(uint32_t dataOffset,
                             const std::array<uint32_t, kShareBankSubFileCount> &sizes) {
    // A sub-file's own header moves into its directory entry and the rest into the data
    // area, so each one adds its whole length and the entry's fixed part.
    uint64_t image = kImageFrame;
    for (uint32_t size : sizes)
        if (size > 0)
            image += kEntryHead + size;
    const uint64_t payload = uint64_t(dataOffset) + image;
    return (payload + kBlock - 1) / kBlock * kBlock + kSsuFrame;
}

bool shareBankFits(uint32_t dataOffset, const std::array<uint32_t, kShareBankSubFileCount> &sizes,
                   uint64_t capacity) {
    return shareBankFileLength(dataOffset, sizes) - kSsuFrame <= capacity;
}

} // namespace vantor
