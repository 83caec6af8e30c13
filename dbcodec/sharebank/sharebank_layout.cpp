/*
 * Reads and writes the numeric fields declared in the layout tables in a chosen byte order, and
 * picks the image version from the vendor name at the start of an SSU header.
 */
#include "sharebank_layout.h"

#include <cctype>

#include "../frame/bits.h"

namespace krx {

uint32_t getField(const unsigned char *rec, const ByteField &f, bool bigEndian) {
    const unsigned char *p = rec + f.offset;
    // Any width other than 4 or 2 reads only the first byte of the field.
    switch (f.width) {
    case 4:
        return readU32(p, bigEndian);
    case 2:
        return readU16(p, bigEndian);
    default:
        return *p;
    }
}

void setField(unsigned char *rec, const ByteField &f, uint32_t value, bool bigEndian) {
    unsigned char *p = rec + f.offset;
    switch (f.width) {
    case 4:
        writeU32(p, value, bigEndian);
        break;
    case 2:
        // Values above 0xFFFF lose their high bits here.
        writeU16(p, static_cast<uint16_t>(value), bigEndian);
        break;
    default:
        *p = static_cast<unsigned char>(value);
    }
}

namespace sbk {

uint8_t versionForVendor(const unsigned char *ssuHeader) {
    static const char *const kFirstGeneration[] = {"zivirazi987", "rovudade966"};
    for (const char *vendor : kFirstGeneration) {
        bool same = true;
        // The first 11 header bytes are lowercased before comparing, so the match ignores case in
        // the header only.
        for (size_t i = 0; i < 11 && same; ++i)
            same = std::tolower(ssuHeader[i]) == vendor[i];
        if (same)
            return 1;
    }
    return 2;
}

} // namespace sbk
} // namespace krx
