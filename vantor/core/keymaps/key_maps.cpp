/*
 * Finds the key list under edit for each kind. It also converts decode modes between file codes
 * and positions in the Decode Mode list, whose entries differ by byte order.
 */
#include "key_maps.h"

namespace vantor {

KeyList *KeyMaps::editedKeys(KeyKind kind) {
    switch (kind) {
    case KeyKind::Ir:
        // An IR map also carries header fields; only its keys are returned, and nothing when
        // editIndex lies outside the maps.
        if (IrKeyMap *m = ir.edited())
            return &m->keys;
        return nullptr;
    case KeyKind::Fp:
        return fp.edited();
    case KeyKind::Re:
        // The RE list is a single list, so this kind never gives nullptr.
        return &re;
    }
    return nullptr;
}

const QStringList &decodeModeNames(bool little) {
    // Big-endian boxes ("540") decode in hardware only; little-endian ones add the software
    // decoders and lack TIMING.
    static const QStringList kBig = {QStringLiteral("NEC"), QStringLiteral("SONY"),
                                     QStringLiteral("RC5"), QStringLiteral("RC6"),
                                     QStringLiteral("TIMING")};
    static const QStringList kSmall = {QStringLiteral("NEC"),    QStringLiteral("SONY"),
                                       QStringLiteral("RC5"),    QStringLiteral("RC6"),
                                       QStringLiteral("SW_NEC"), QStringLiteral("SW_SONY"),
                                       QStringLiteral("SW_RC5"), QStringLiteral("SW_RC6")};
    return little ? kSmall : kBig;
}

uint8_t decodeModeFromFile(uint8_t code, bool little) {
    if (!little)
        return code > 4 ? 0 : code;
    if (code > 8)
        return 0;
    // Code 5 becomes position 4 (SW_NEC) and 8 becomes 7; code 4 also becomes 3, the position of
    // RC6.
    return code >= 4 ? static_cast<uint8_t>(code - 1) : code;
}

uint8_t decodeModeToFile(uint8_t position, bool little) {
    if (!little)
        return position >= 5 ? 0 : position;
    // The inverse: position 4 is written as 5, so little-endian files never get code 4; position 8
    // or above gives 9 or more and falls to 0.
    const int code = position >= 4 ? position + 1 : position;
    return code >= 9 ? 0 : static_cast<uint8_t>(code);
}

QString positionText(const QStringList &list, int position) {
    return position >= 0 && position < list.size() ? list[position] : QString::number(position);
}

} // namespace vantor
