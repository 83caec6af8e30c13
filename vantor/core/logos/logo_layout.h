// The logo sub-files ("pologo.bin", "tvlogo.bin", "ralogo.bin"): a 7-byte head (the part the
// share bank's directory entry keeps) followed by the picture, and the logo record the
// program keeps for each of the three logos.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace vantor {

// The three logos, in the order of their sub-files.
enum class LogoSlot : int { Power = 0, Tv = 1, Radio = 2 };
inline constexpr std::array<LogoSlot, 3> kLogoSlots = {LogoSlot::Power, LogoSlot::Tv,
                                                       LogoSlot::Radio};
inline constexpr int kLogoCount = 3;

// Picture kinds of the head's byte 2.
inline constexpr uint8_t kLogoKindMpeg2 = 1;
inline constexpr uint8_t kLogoKindJpeg = 2; // the power-on logo only, stored unchanged

// The active types that SetModified takes for the power-on, TV and radio logo.
int logoActiveType(LogoSlot slot);
// "pologo.bin", "tvlogo.bin", "ralogo.bin".
QString logoSubFileName(LogoSlot slot);

struct LogoRecord {
    uint8_t marker = 1;
    uint8_t selected = 0; // a picture picked since the logos were reset or loaded
    uint8_t kind = kLogoKindMpeg2;
    int32_t width = 0; // 0: no logo
    int32_t height = 0;
    bool operator==(const LogoRecord &) const = default;
};

// The head's fields as numbers; `reserved` is always written 0.
struct LogoHead {
    uint32_t marker = 1;
    uint32_t reserved = 0;
    uint32_t kind = kLogoKindMpeg2;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct LogoHeadField {
    const char *name;
    int offset;
    int width; // bytes; two-byte fields follow the bank's byte order
    uint32_t LogoHead::*member;
};

inline constexpr int kLogoHeadSize = 7;
inline constexpr std::array<LogoHeadField, 5> kLogoHeadFields = {{
    {"marker", 0, 1, &LogoHead::marker},
    {"reserved", 1, 1, &LogoHead::reserved},
    {"kind", 2, 1, &LogoHead::kind},
    {"width", 3, 2, &LogoHead::width},
    {"height", 5, 2, &LogoHead::height},
}};
// The largest side a head can carry.
inline constexpr int32_t kLogoMaxSide = 0xFFFF;

QByteArray encodeLogoHead(const LogoHead &head, bool bigEndian);
// Nothing when fewer than 7 bytes are given.
std::optional<LogoHead> decodeLogoHead(const QByteArray &bytes, bool bigEndian);

// A whole sub-file: the head with the record's sizes and the given kind, then the picture.
QByteArray logoSubFileBytes(uint8_t kind, int32_t width, int32_t height, const QByteArray &picture,
                            bool bigEndian);

} // namespace vantor
