// Values of single parameters: String text in the ANSI code page, the checks of typed
// values, and the text a value shows.
#pragma once

#include "sys_param.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace vantor {

// The trimmed text in the ANSI code page, cut before the first character that would not
// fit in `maxBytes` (so a double-byte character never loses its second byte).
QByteArray encodeParamText(const QString &text, int maxBytes);
// The text of a String field: its bytes up to the first zero byte.
QString decodeParamText(QByteArrayView field);
// Whether the trimmed text takes at most `maxBytes` bytes in the ANSI code page.
bool paramTextFits(const QString &text, int maxBytes);

enum class EntryCheck {
    Accept,  // a value
    Partial, // "0X" with no digits yet: kept while typing, stores 0
    Refuse,
};

struct IntegerEntry {
    EntryCheck check = EntryCheck::Refuse;
    uint32_t value = 0;
};

// An Integer typed into its field: empty is 0; a decimal number (or, where `hexAllowed`,
// "0X" and at most eight hexadecimal digits) below 2 to the power `bits`.
IntegerEntry checkIntegerEntry(const QString &text, int bits, bool hexAllowed);

// Customize Integers are typed and shown in hexadecimal as well.
inline bool groupTakesHex(ParamGroup group) {
    return group == ParamGroup::Customize;
}

// The choice an Item shows: its index, or the last choice for an index beyond the list;
// -1 for an Item without choices.
int shownItemIndex(const SysParam &p);

// The value as its field shows it: the choice, the text, or the number (Customize in "0X"
// hexadecimal, the others in decimal).
QString paramValueText(const SysParam &p, ParamGroup group);

// Sets the value from text as the command line gives it: an Item's choice by its text (or
// its position when no choice has that text), a String, or an Integer as it may be typed.
// The message when the text is refused, nothing on success.
std::optional<QString> setParamValueText(SysParam &p, ParamGroup group, const QString &text);

} // namespace vantor
