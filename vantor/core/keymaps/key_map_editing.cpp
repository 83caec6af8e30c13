/*
 * Edits a KeyMaps value in place: IR and FP maps, the edited and used map indexes, IR map fields,
 * keys of the edited list and the reset key. A setter returns true only when it changed something.
 * Equal, out-of-range or unreadable input returns false and leaves the maps as they were, so
 * callers can use the result for the modified mark and view refresh. withMaps lets IR and FP share
 * code by handing a generic lambda the matching map list. The RE kind has no maps, so map
 * operations refuse it.
 */
#include "key_map_editing.h"

#include "../shell/number_text.h"
#include "../shell/prompter.h"

#include <algorithm>

namespace vantor {

namespace {

bool yes(const QString &text, const QString &title, Prompter &prompter) {
    return prompter.ask(text, title, PromptButtons::YesNo, PromptIcon::Question) ==
           PromptAnswer::Yes;
}

// The maps and both indexes of IR or FP, whatever the map type.
template <class Fn> auto withMaps(KeyMaps &maps, KeyKind kind, Fn fn) {
    // The lambda is generic and is instantiated for each list type; both branches must return the
    // same type.
    return kind == KeyKind::Ir ? fn(maps.ir) : fn(maps.fp);
}

template <class List> bool addMap(List &list, Prompter &prompter) {
    if (list.maps.size() >= kMaxKeyMaps) {
        prompter.tell(QStringLiteral("Key Maps Max number is ") + QString::number(kMaxKeyMaps),
                      QStringLiteral("Add key maps"));
        return false;
    }
    list.maps.emplace_back();
    // The new map becomes the edited one; useIndex is left as it was.
    list.editIndex = static_cast<int>(list.maps.size()) - 1;
    return true;
}

int inRange(int index, int count) {
    // Clamps into 0..count-1, or 0 when empty: removing the last of 3 maps with editIndex 2 leaves
    // 2, clamped to 1.
    return count == 0 ? 0 : std::clamp(index, 0, count - 1);
}

} // namespace

bool addKeyMap(KeyMaps &maps, KeyKind kind, Prompter &prompter) {
    if (kind == KeyKind::Re)
        return false;
    return withMaps(maps, kind, [&](auto &list) { return addMap(list, prompter); });
}

bool removeKeyMap(KeyMaps &maps, KeyKind kind, Prompter &prompter) {
    if (kind == KeyKind::Re)
        return false;
    return withMaps(maps, kind, [&](auto &list) {
        // No edited map means nothing to remove, and no prompt is shown.
        if (list.maps.empty() || !list.edited())
            return false;
        if (!yes(QStringLiteral("Are you sure to remove the Key maps(") +
                     QString::number(list.editIndex) + QStringLiteral(")?"),
                 QStringLiteral("Remove Key Maps"), prompter))
            return false;
        list.maps.erase(list.maps.begin() + list.editIndex);
        const int count = static_cast<int>(list.maps.size());
        list.editIndex = inRange(list.editIndex, count);
        list.useIndex = inRange(list.useIndex, count);
        return true;
    });
}

// Count 4: 4 wraps to 0, 7 and -1 go to 3, and 2 stays. With count 0 every value gives 0.
int normalizeMapIndex(int value, int mapCount) {
    if (value == mapCount)
        return 0;
    if (value > mapCount || value < 0)
        return mapCount > 0 ? mapCount - 1 : 0;
    return value;
}

int mapCount(const KeyMaps &maps, KeyKind kind) {
    switch (kind) {
    case KeyKind::Ir:
        return static_cast<int>(maps.ir.maps.size());
    case KeyKind::Fp:
        return static_cast<int>(maps.fp.maps.size());
    case KeyKind::Re:
        break;
    }
    return 0;
}

int mapIndex(const KeyMaps &maps, KeyKind kind, MapIndex which) {
    switch (kind) {
    case KeyKind::Ir:
        return which == MapIndex::Edit ? maps.ir.editIndex : maps.ir.useIndex;
    case KeyKind::Fp:
        return which == MapIndex::Edit ? maps.fp.editIndex : maps.fp.useIndex;
    case KeyKind::Re:
        break;
    }
    return 0;
}

bool setMapIndex(KeyMaps &maps, KeyKind kind, MapIndex which, const QString &text) {
    if (kind == KeyKind::Re)
        return false;
    bool numeric = false;
    // Only decimal integers are taken; other text changes nothing.
    const int typed = text.trimmed().toInt(&numeric);
    if (!numeric)
        return false;
    return withMaps(maps, kind, [&](auto &list) {
        int &index = which == MapIndex::Edit ? list.editIndex : list.useIndex;
        const int v = normalizeMapIndex(typed, static_cast<int>(list.maps.size()));
        if (v == index)
            return false;
        index = v;
        return true;
    });
}

// Upper-casing lets "0x" and "0X" both use parseNumberText; other text is read as decimal up to
// 0xFFFFFFFF. Any value above max is refused, so with max 255 "300" fails, and "-1" fails the
// unsigned read.
std::optional<uint32_t> parseUnsignedText(const QString &text, uint32_t max) {
    const QString t = text.trimmed().toUpper();
    std::optional<uint32_t> v;
    if (t.startsWith(QLatin1String("0X"))) {
        if (const auto n = parseNumberText(t))
            v = static_cast<uint32_t>(*n);
    } else {
        bool ok = false;
        const qulonglong n = t.toULongLong(&ok, 10);
        if (ok && n <= 0xFFFFFFFFull)
            v = static_cast<uint32_t>(n);
    }
    if (v && *v <= max)
        return v;
    return std::nullopt;
}

bool setIrField(KeyMaps &maps, IrField field, const QString &text) {
    IrKeyMap *m = maps.ir.edited();
    if (!m)
        return false;
    if (field == IrField::Descriptor) {
        const QByteArray d = text.trimmed().toLatin1();
        // The descriptor must be non-empty, at most kDescriptorSize bytes and different from the
        // current one.
        if (d.isEmpty() || d.size() > kDescriptorSize || d == m->descriptor)
            return false;
        m->descriptor = d;
        return true;
    }
    const auto v = parseUnsignedText(text, 255);
    if (!v)
        return false;
    uint8_t &target = field == IrField::CustomerCode ? m->customerCode : m->customerCode1;
    if (target == *v)
        return false;
    target = static_cast<uint8_t>(*v);
    return true;
}

QString irFieldText(const KeyMaps &maps, IrField field) {
    const IrKeyMap *m = maps.ir.edited();
    if (!m)
        return {};
    switch (field) {
    case IrField::CustomerCode:
        return formatNumberText(m->customerCode);
    case IrField::CustomerCode1:
        return formatNumberText(m->customerCode1);
    case IrField::Descriptor:
        return QString::fromLatin1(m->descriptor);
    }
    return {};
}

bool setDecodeMode(KeyMaps &maps, int position) {
    IrKeyMap *m = maps.ir.edited();
    // The position is stored directly as the byte value, in 0..255.
    if (!m || position < 0 || position > 255 || m->decodeMode == position)
        return false;
    m->decodeMode = static_cast<uint8_t>(position);
    return true;
}

bool setFrequency(KeyMaps &maps, int position) {
    IrKeyMap *m = maps.ir.edited();
    if (!m || position < 0 || position > 255 || m->frequency == position)
        return false;
    m->frequency = static_cast<uint8_t>(position);
    return true;
}

bool addKey(KeyMaps &maps, KeyKind kind, const std::function<std::optional<int>(int)> &pick,
            Prompter &prompter) {
    bool added = false;
    // An IR or FP kind with no maps first gets one, and added records that so the caller sees a
    // change even if the pick is cancelled.
    if (kind != KeyKind::Re && mapCount(maps, kind) == 0) {
        if (!addKeyMap(maps, kind, prompter))
            return false;
        added = true;
    }
    KeyList *keys = maps.editedKeys(kind);
    if (!keys)
        return added;
    if (keys->size() >= kMaxKeys) {
        prompter.tell(QStringLiteral("Keys max number is ") + QString::number(kMaxShownKeys),
                      QStringLiteral("Add new key"));
        return added;
    }
    // pick gets the new key's code (the current list size) and returns a function, or nothing to
    // cancel; values outside 0..255 are ignored.
    const std::optional<int> function = pick(static_cast<int>(keys->size()));
    if (!function || *function < 0 || *function > 255)
        return added;
    keys->push_back(static_cast<uint8_t>(*function));
    return true;
}

bool removeKey(KeyMaps &maps, KeyKind kind, int code, Prompter &prompter) {
    KeyList *keys = maps.editedKeys(kind);
    if (!keys || code < 0 || code >= static_cast<int>(keys->size()))
        return false;
    if (!yes(QStringLiteral("Are you sure to remove the selected IRKey?"),
             QStringLiteral("Remove Selected Satellite(s)"), prompter))
        return false;
    // Erasing shifts every later key down one code.
    keys->erase(keys->begin() + code);
    return true;
}

bool setKeyFunction(KeyMaps &maps, KeyKind kind, int code, int function) {
    KeyList *keys = maps.editedKeys(kind);
    // Shared by the grid and the table model; a refusal leaves the list as it was.
    if (!keys || code < 0 || code >= static_cast<int>(keys->size()) || function < 0 ||
        function > 255 || (*keys)[code] == function)
        return false;
    (*keys)[code] = static_cast<uint8_t>(function);
    return true;
}

bool keysShowable(const KeyList &keys, Prompter &prompter) {
    if (keys.size() <= kMaxShownKeys)
        return true;
    prompter.tell(QStringLiteral("Keys max number is ") + QString::number(kMaxShownKeys),
                  QStringLiteral("Show Key Maps"));
    return false;
}

bool setResetKeyEnabled(KeyMaps &maps, bool enabled) {
    if (maps.reset.enabled == enabled)
        return false;
    maps.reset.enabled = enabled;
    return true;
}

bool setResetRawCode(KeyMaps &maps, const QString &text) {
    const auto v = parseUnsignedText(text, 0xFFFFFFFFu);
    if (!v || *v == maps.reset.values.rawCode)
        return false;
    maps.reset.values.rawCode = *v;
    return true;
}

bool setResetDefaultEvent(KeyMaps &maps, int function) {
    // Allows up to 0xFFFF because the default event is two bytes wide in spkey.bin.
    if (function < 0 || function > 0xFFFF || maps.reset.values.defaultEvent == function)
        return false;
    maps.reset.values.defaultEvent = static_cast<uint16_t>(function);
    return true;
}

bool setResetTriggerKey(KeyMaps &maps, int function) {
    if (function < 0 || function > 255 || maps.reset.values.triggerKey == function)
        return false;
    maps.reset.values.triggerKey = static_cast<uint8_t>(function);
    return true;
}

bool setResetDelay(KeyMaps &maps, const QString &text) {
    // The delay is one byte, so only 0..255 is accepted; the raw code above takes the full 32
    // bits.
    const auto v = parseUnsignedText(text, 255);
    if (!v || *v == maps.reset.values.delay)
        return false;
    maps.reset.values.delay = static_cast<uint8_t>(*v);
    return true;
}

} // namespace vantor
