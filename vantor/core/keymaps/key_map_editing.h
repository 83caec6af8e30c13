// Every editing step of the key-map editor, for the window, the command line and tests.
// Each answers whether the key maps changed (the caller then marks the share bank
// modified); refusals and questions go through the Prompter and change nothing.
#pragma once

#include "key_maps.h"

#include <QString>
#include <functional>
#include <optional>

namespace vantor {

class Prompter;

// Add New Maps (IR or FP): an empty map appended and put under edit; 255 maps at most.
bool addKeyMap(KeyMaps &maps, KeyKind kind, Prompter &prompter);
// Remove Current Maps, after the question; later maps move down, both indexes stay in range.
bool removeKeyMap(KeyMaps &maps, KeyKind kind, Prompter &prompter);

// The map number typed into "Current Edit Index:" or "Current Use Index:" as it is kept:
// the map count wraps to 0, anything above it or below 0 becomes the last map (0 without).
int normalizeMapIndex(int value, int mapCount);
enum class MapIndex { Edit, Use };
// Non-numeric text changes nothing. Answers whether the index changed.
bool setMapIndex(KeyMaps &maps, KeyKind kind, MapIndex which, const QString &text);
int mapIndex(const KeyMaps &maps, KeyKind kind, MapIndex which);
int mapCount(const KeyMaps &maps, KeyKind kind);

// The IR map under edit: customer codes take numbers below 256 (decimal or "0X"
// hexadecimal), the descriptor up to 8 characters without surrounding blanks; anything else
// (an emptied box included) changes nothing and the stored value is shown again.
enum class IrField { CustomerCode, CustomerCode1, Descriptor };
bool setIrField(KeyMaps &maps, IrField field, const QString &text);
// As shown: customer codes "0" or "0X" and hexadecimal, the descriptor as it is.
QString irFieldText(const KeyMaps &maps, IrField field);
bool setDecodeMode(KeyMaps &maps, int position);
bool setFrequency(KeyMaps &maps, int position);

// Add New Key: IR and FP add a map first when there is none; a list of 255 keys is full.
// `pick` is handed the new command code and gives the chosen key function or nothing
// (the New Key dialog's Cancel).
bool addKey(KeyMaps &maps, KeyKind kind, const std::function<std::optional<int>(int)> &pick,
            Prompter &prompter);
// Remove Key on the code, after the question; the later keys move down one code.
bool removeKey(KeyMaps &maps, KeyKind kind, int code, Prompter &prompter);
// A key function picked in the grid (0..255).
bool setKeyFunction(KeyMaps &maps, KeyKind kind, int code, int function);

// Whether a list can be shown in the grid: more than 256 keys cannot ("Keys max number is
// 256", title "Show Key Maps").
bool keysShowable(const KeyList &keys, Prompter &prompter);

// The reset key. The raw code takes numbers below 2^32 (decimal or "0X" hexadecimal), the
// delay numbers below 256; other text changes nothing.
bool setResetKeyEnabled(KeyMaps &maps, bool enabled);
bool setResetRawCode(KeyMaps &maps, const QString &text);
bool setResetDefaultEvent(KeyMaps &maps, int function);
bool setResetTriggerKey(KeyMaps &maps, int function);
bool setResetDelay(KeyMaps &maps, const QString &text);

// A number typed as decimal or "0X" hexadecimal, within 0 .. max.
std::optional<uint32_t> parseUnsignedText(const QString &text, uint32_t max);

} // namespace vantor
