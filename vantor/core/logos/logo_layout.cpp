/*
 * Maps logo slots to their active type and sub-file name. It also converts a LogoHead to and from
 * its fixed-size byte layout, with each field placed by kLogoHeadFields in either byte order.
 */
#include "logo_layout.h"

#include "shell/active_type.h"

namespace vantor {

int logoActiveType(LogoSlot slot) {
    // The slot's index is added to kActivePowerLogo, so slot 0 gives kActivePowerLogo itself.
    return kActivePowerLogo + static_cast<int>(slot);
}

QString logoSubFileName(LogoSlot slot) {
    static const char *const kNames[] = {"pologo.bin", "tvlogo.bin", "ralogo.bin"};
    return QString::fromLatin1(kNames[static_cast<int>(slot)]);
}

QByteArray encodeLogoHead(const LogoHead &head, bool bigEndian) {
    QByteArray out(kLogoHeadSize, '\0');
    // Bytes not covered by any field stay zero. A two-byte field holding 0x0102 is written as 01
    // 02 big-endian and as 02 01 little-endian.
    for (const LogoHeadField &f : kLogoHeadFields) {
        const uint32_t v = head.*f.member;
        for (int i = 0; i < f.width; ++i) {
            const int shift = 8 * (bigEndian ? f.width - 1 - i : i);
            out[f.offset + i] = static_cast<char>((v >> shift) & 0xFF);
        }
    }
    return out;
}

std::optional<LogoHead> decodeLogoHead(const QByteArray &bytes, bool bigEndian) {
    if (bytes.size() < kLogoHeadSize)
        return std::nullopt;
    LogoHead head;
    for (const LogoHeadField &f : kLogoHeadFields) {
        uint32_t v = 0;
        for (int i = 0; i < f.width; ++i) {
            const uint32_t byte = static_cast<uint8_t>(bytes[f.offset + i]);
            v |= byte << (8 * (bigEndian ? f.width - 1 - i : i));
        }
        head.*f.member = v;
    }
    return head;
}

QByteArray logoSubFileBytes(uint8_t kind, int32_t width, int32_t height, const QByteArray &picture,
                            bool bigEndian) {
    LogoHead head;
    head.kind = kind;
    // Width and height are cut to the bits of kLogoMaxSide, and the picture bytes follow the head
    // unchanged.
    head.width = static_cast<uint32_t>(width) & kLogoMaxSide;
    head.height = static_cast<uint32_t>(height) & kLogoMaxSide;
    return encodeLogoHead(head, bigEndian) + picture;
}

} // namespace vantor
