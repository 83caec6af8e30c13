/*
 * Seals an SSU image by storing its CRC in its last four bytes, and writes a sealed image to disk
 * while logging that CRC.
 */
#include "ssu_header.h"

#include "../frame/bits.h"
#include "../frame/crc32.h"
#include "../frame/crclog.h"

namespace krx {

void sealSsuImage(Bytes &image) {
    // An image too short to hold a CRC is left unchanged.
    if (image.size() < kSsuCrcSize)
        return;
    const size_t body = image.size() - kSsuCrcSize;
    writeU32(image.data() + body, crc32Mpeg2(image.data(), body), true);
}

bool writeSsuImage(const std::string &path, const Bytes &image) {
    if (!replaceFile(path, image))
        return false;
    if (image.size() >= kSsuCrcSize)
        crcLogRecord(image.data() + image.size() - kSsuCrcSize);
    return true;
}

} // namespace krx
