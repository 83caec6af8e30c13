#include "ssu_header.h"

#include "../frame/bits.h"
#include "../frame/crc32.h"
#include "../frame/crclog.h"

namespace krx {

uint32_t ssuNumber(const unsigned char *hdr, const SsuField &field) {
    const bool be = !ssuIsLittleEndian(hdr);
    const unsigned char *p = hdr + field.offset;
    switch (field.width) {
    case 4:
        return readU32(p, be);
    case 2:
        return readU16(p, be);
    default:
        return *p;
    }
}

void setSsuNumber(unsigned char *hdr, const SsuField &field, uint32_t value) {
    const bool be = !ssuIsLittleEndian(hdr);
    unsigned char *p = hdr + field.offset;
    switch (field.width) {
    case 4:
        writeU32(p, value, be);
        break;
    case 2:
        writeU16(p, static_cast<uint16_t>(value), be);
        break;
    default:
        *p = static_cast<unsigned char>(value);
    }
}

void sealSsuImage(Bytes &image) {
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
