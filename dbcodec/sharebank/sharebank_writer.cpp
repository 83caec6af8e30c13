/*
 * Builds a complete share-bank SSU file in memory. The image gets its own lengths and CRC and is
 * placed DataOffset bytes after the SSU header; the rest is padded with 0xFF and sealed with the
 * outer CRC.
 */
#include "sharebank_writer.h"

#include <algorithm>

#include "../frame/bits.h"
#include "../frame/crc32.h"
#include "../ssu/ssu_header.h"
#include "sharebank_layout.h"

namespace krx {

namespace {
constexpr uint64_t kBlock = 65536;
}

std::optional<Bytes> makeShareBankFile(const unsigned char *ssuHeader, const Bytes &directory,
                                       const Bytes &data, uint32_t dataOffset) {
    // Byte order comes from this header's flags, not from the global setting.
    const bool be = !ssuIsLittleEndian(ssuHeader);
    const uint64_t imageLen = sbk::kImageOverhead + uint64_t{directory.size()} + data.size();
    // The image plus DataOffset is rounded up to whole 64 KiB blocks. An empty directory and empty
    // data give 25 bytes and so one block, making the total 65536 + kSsuMinFileLen, the size
    // writeEmptyShareBank sets.
    const uint64_t blocks = (imageLen + dataOffset + kBlock - 1) / kBlock;
    const uint64_t total = blocks * kBlock + kSsuMinFileLen;
    // Checked before allocating, so an oversized build allocates nothing.
    if (total > kSsuMaxFileLen)
        return std::nullopt;

    Bytes image(static_cast<size_t>(imageLen));
    std::copy_n(sbk::kTag, sbk::kTagSize, image.begin());
    setField(image.data(), sbk::kImageVersion, sbk::versionForVendor(ssuHeader), be);
    setField(image.data(), sbk::kImageFileLen, static_cast<uint32_t>(imageLen), be);
    setField(image.data(), sbk::kImageDirLen, static_cast<uint32_t>(directory.size()), be);
    setField(image.data(), sbk::kImageDataLen, static_cast<uint32_t>(data.size()), be);
    auto out = std::copy(directory.begin(), directory.end(), image.begin() + sbk::kImageHeaderSize);
    std::copy(data.begin(), data.end(), out);
    const size_t body = image.size() - sbk::kImageCrcSize;
    // The image CRC is always big-endian, whatever order the lengths use.
    writeU32(image.data() + body, crc32Mpeg2(image.data(), body), true);

    // The DataOffset gap before the image and the padding after it stay 0xFF.
    Bytes file(static_cast<size_t>(total), 0xFF);
    std::copy_n(ssuHeader, kSsuHeaderSize, file.begin());
    setSsuNumber(file.data(), ssu::kFileLen, static_cast<uint32_t>(total));
    std::copy(image.begin(), image.end(), file.begin() + kSsuHeaderSize + dataOffset);
    // Sealed last, once FileLen and the image are in place, because the outer CRC covers both.
    sealSsuImage(file);
    return file;
}

} // namespace krx
