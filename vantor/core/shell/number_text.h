// Numbers typed as text: decimal, or "0X" followed by hexadecimal digits; shown back as
// "0" or "0X" and upper-case hexadecimal.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace vantor {

// Trimmed and upper-cased, text beginning "0X" is hexadecimal: at most 10 characters in
// all, each digit 0-9 or A-F, built in 32 bits (patterns above 0x7FFFFFFF wrap to
// negative). Other text must be a decimal number within the signed 32-bit range. Empty or
// anything else gives nothing.
std::optional<int32_t> parseNumberText(const QString &text);

// "0" for zero, otherwise "0X" and upper-case hexadecimal of the 32-bit pattern.
QString formatNumberText(int32_t value);

} // namespace vantor
