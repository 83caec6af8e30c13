// Keystroke checks shared by grid cells and dialog fields: a change that breaks a field's
// rule loses the characters that break it, a paste included.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace vantor {

using TextRule = std::function<bool(const QString &)>;

struct Admitted {
    QString text;
    int cursor = 0; // where the cursor goes: after the last character kept
};

// The text an edit from `before` to `after` leaves. When `after` passes it stays; otherwise
// the inserted characters are taken one by one and each that would make the text fail is
// left out. An edit that only removes text and fails keeps `before`.
Admitted admitTyping(const QString &before, const QString &after, const TextRule &accepts);

// A plain decimal number: optional sign, digits, an optional point with digits ("12.",
// ".5" and "-3" count; "", "-", "1e3" and "0x1" do not). Blanks around it are allowed.
std::optional<double> parseDecimal(const QString &text);

// Digits after the decimal point of a decimal number's text (0 without a point).
int decimalPlaces(const QString &text);

// Apostrophes and double quotes are refused in every typed name.
bool hasQuote(const QString &text);

} // namespace vantor
