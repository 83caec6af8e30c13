// The fixed-size records of the key sub-files (irkey.bin, fpkey.bin, spkey.bin), each field
// declared once with its position and width; decode and encode walk these tables. Numbers
// are in the share bank's byte order.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <type_traits>

namespace vantor {

template <class R> struct ByteField {
    using Record = R;
    const char *name;
    int offset;
    int width;           // bytes
    uint32_t R::*number; // a number field, or
    QByteArray R::*text; // a text field, padded with 0x00
};

// Bytes 0..3 of irkey.bin and fpkey.bin.
struct KeyFileHead {
    uint32_t format = 1;
    uint32_t reserved = 0;
    uint32_t mapCount = 0;
    uint32_t useIndex = 0;
};

// One infrared map's record in irkey.bin.
struct IrMapRecord {
    uint32_t customerCode = 0;
    uint32_t customerCode1 = 0;
    uint32_t decodeCode = 0; // the file code of the decode mode
    uint32_t frequency = 0;
    uint32_t keyCount = 0;
    QByteArray descriptor;
};

// spkey.bin.
struct ResetKeyRecord {
    uint32_t rawCode = 0;
    uint32_t defaultEvent = 0;
    uint32_t triggerKey = 0;
    uint32_t delay = 0;
};

inline constexpr ByteField<KeyFileHead> kKeyFileHeadFields[] = {
    {"format", 0, 1, &KeyFileHead::format, nullptr},
    {"reserved", 1, 1, &KeyFileHead::reserved, nullptr},
    {"map count", 2, 1, &KeyFileHead::mapCount, nullptr},
    {"map in use", 3, 1, &KeyFileHead::useIndex, nullptr},
};

inline constexpr ByteField<IrMapRecord> kIrMapRecordFields[] = {
    {"customer code", 0, 1, &IrMapRecord::customerCode, nullptr},
    {"customer code 1", 1, 1, &IrMapRecord::customerCode1, nullptr},
    {"decode mode", 2, 1, &IrMapRecord::decodeCode, nullptr},
    {"frequency", 3, 1, &IrMapRecord::frequency, nullptr},
    {"key count", 4, 2, &IrMapRecord::keyCount, nullptr},
    {"descriptor", 6, 8, nullptr, &IrMapRecord::descriptor},
};

inline constexpr ByteField<ResetKeyRecord> kResetKeyFields[] = {
    {"raw code", 0, 4, &ResetKeyRecord::rawCode, nullptr},
    {"reset default event", 4, 2, &ResetKeyRecord::defaultEvent, nullptr},
    {"trigger key", 6, 1, &ResetKeyRecord::triggerKey, nullptr},
    {"delay", 7, 1, &ResetKeyRecord::delay, nullptr},
};

template <class Record, size_t N> constexpr int recordSize(const ByteField<Record> (&fields)[N]) {
    int size = 0;
    for (const ByteField<Record> &f : fields)
        size = f.offset + f.width > size ? f.offset + f.width : size;
    return size;
}

template <class Record, size_t N>
constexpr bool hasTextField(const ByteField<Record> (&fields)[N]) {
    for (const ByteField<Record> &f : fields)
        if (f.text)
            return true;
    return false;
}

inline constexpr int kKeyFileHeadSize = recordSize(kKeyFileHeadFields);
inline constexpr int kIrMapRecordSize = recordSize(kIrMapRecordFields);
inline constexpr int kResetKeyFileSize = recordSize(kResetKeyFields);

// Reads a record of the table `Fields` at `at`; the caller has checked that its bytes are
// there.
template <const auto &Fields,
          class Record = typename std::remove_cvref_t<decltype(Fields[0])>::Record>
Record decodeRecord(const QByteArray &bytes, qsizetype at, bool little) {
    Record r{};
    const auto *p = reinterpret_cast<const uint8_t *>(bytes.constData()) + at;
    for (const auto &f : Fields) {
        if constexpr (hasTextField(Fields)) {
            if (f.text) {
                QByteArray t(reinterpret_cast<const char *>(p + f.offset), f.width);
                const qsizetype end = t.indexOf('\0');
                r.*f.text = end < 0 ? t : t.left(end);
                continue;
            }
        }
        uint32_t v = 0;
        for (int i = 0; i < f.width; ++i) {
            const uint32_t b = p[f.offset + i];
            v |= little ? b << (8 * i) : b << (8 * (f.width - 1 - i));
        }
        r.*f.number = v;
    }
    return r;
}

// Appends a record of the table `Fields`; numbers keep their low `width` bytes, texts are
// cut or padded.
template <const auto &Fields,
          class Record = typename std::remove_cvref_t<decltype(Fields[0])>::Record>
void encodeRecord(const Record &r, bool little, QByteArray &out) {
    const qsizetype at = out.size();
    out.append(recordSize(Fields), '\0');
    auto *p = reinterpret_cast<uint8_t *>(out.data()) + at;
    for (const auto &f : Fields) {
        if constexpr (hasTextField(Fields)) {
            if (f.text) {
                const QByteArray &t = r.*f.text;
                for (int i = 0; i < f.width && i < t.size(); ++i)
                    p[f.offset + i] = static_cast<uint8_t>(t[i]);
                continue;
            }
        }
        const uint32_t v = r.*f.number;
        for (int i = 0; i < f.width; ++i) {
            const int shift = little ? 8 * i : 8 * (f.width - 1 - i);
            p[f.offset + i] = static_cast<uint8_t>(v >> shift);
        }
    }
}

} // namespace vantor
