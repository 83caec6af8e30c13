// The remote-control key maps of a share bank, as the editor holds them: infrared maps (one
// per remote control), front-panel maps, the RE key list and the reset key. A key function
// is a position in the key name list (key_names.h).
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantor {

using KeyList = std::vector<uint8_t>; // one key function per code, code = position

inline constexpr int kMaxKeyMaps = 255;
// The most keys a map or the RE list takes through the editor or an import.
inline constexpr int kMaxKeys = 255;
// Maps with more keys than this are not shown in the grid.
inline constexpr int kMaxShownKeys = 256;
inline constexpr int kDescriptorSize = 8;

struct IrKeyMap {
    uint8_t customerCode = 0;
    uint8_t customerCode1 = 0;
    uint8_t decodeMode = 0; // position in the decode-mode list of the bank's byte order
    uint8_t frequency = 0;  // position in kFrequencies (kept as read when outside it)
    QByteArray descriptor;  // at most kDescriptorSize bytes
    KeyList keys;
};

// The two leading bytes of irkey.bin and fpkey.bin, kept as read.
struct KeyFileMark {
    uint8_t format = 1;
    uint8_t reserved = 0;
};

template <class Map> struct KeyMapList {
    KeyFileMark mark;
    std::vector<Map> maps;
    int useIndex = 0;  // the map the box uses
    int editIndex = 0; // the map under edit

    Map *edited() {
        return editIndex >= 0 && editIndex < static_cast<int>(maps.size()) ? &maps[editIndex]
                                                                           : nullptr;
    }
    const Map *edited() const { return const_cast<KeyMapList *>(this)->edited(); }
};

using IrKeyMaps = KeyMapList<IrKeyMap>;
using FpKeyMaps = KeyMapList<KeyList>;

struct ResetKeyValues {
    uint32_t rawCode = 0x05FAFA05;
    uint16_t defaultEvent = 22; // a key function
    uint8_t triggerKey = 18;    // a key function
    uint8_t delay = 6;          // seconds

    bool operator==(const ResetKeyValues &) const = default;
};

struct ResetKey {
    bool enabled = false;
    ResetKeyValues values;
    // The values spkey.bin held when the bank was opened: unchanged, they are written back
    // as they were, without the editor's checks.
    std::optional<ResetKeyValues> loaded;
};

enum class KeyKind { Ir, Fp, Re };

struct KeyMaps {
    IrKeyMaps ir;
    FpKeyMaps fp;
    KeyList re;
    ResetKey reset;

    // The key list under edit of a kind (nullptr when the kind has no map).
    KeyList *editedKeys(KeyKind kind);
    const KeyList *editedKeys(KeyKind kind) const {
        return const_cast<KeyMaps *>(this)->editedKeys(kind);
    }
};

// "Frequency:" list.
inline const QStringList kFrequencies = {QStringLiteral("100K"), QStringLiteral("50K"),
                                         QStringLiteral("10K"), QStringLiteral("5K")};

// "Decode Mode:" list of a share bank in this byte order.
const QStringList &decodeModeNames(bool little);
// File code to list position, and back; codes or positions the byte order does not know
// become 0.
uint8_t decodeModeFromFile(uint8_t code, bool little);
uint8_t decodeModeToFile(uint8_t position, bool little);

// The text of a list position, or the number itself when it lies outside the list.
QString positionText(const QStringList &list, int position);

} // namespace vantor
