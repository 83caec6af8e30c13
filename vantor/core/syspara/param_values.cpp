/*
 * Converts single parameter values between their stored form and text. String fields move between
 * QString and ANSI code-page bytes, Integer entries are parsed digit by digit against a bit width,
 * and Item values map to their choice text. setParamValueText applies the same checks as the value
 * fields. It changes the record only once the text is accepted, and otherwise returns the refusal
 * message.
 */
#include "param_values.h"

#include "shell/ansi_text.h"
#include "shell/number_text.h"

namespace vantor {

QByteArray encodeParamText(const QString &text, int maxBytes) {
    QByteArray out;
    // Characters are encoded one at a time, so a multi-byte character that would cross maxBytes is
    // dropped whole. For example, with maxBytes 3 and two 2-byte characters, only the first is
    // kept. The loop stops at the first character that does not fit, even if a later, shorter one
    // would.
    for (char32_t c : text.trimmed().toUcs4()) {
        const QByteArray bytes = AnsiCodePage::encodeChar(c);
        if (out.size() + bytes.size() > maxBytes)
            break;
        out += bytes;
    }
    return out;
}

QString decodeParamText(QByteArrayView field) {
    // A field with no zero byte is decoded in full.
    const qsizetype end = field.indexOf('\0');
    return AnsiCodePage::decode((end < 0 ? field : field.first(end)).toByteArray());
}

bool paramTextFits(const QString &text, int maxBytes) {
    return AnsiCodePage::encode(text.trimmed()).size() <= maxBytes;
}

IntegerEntry checkIntegerEntry(const QString &text, int bits, bool hexAllowed) {
    IntegerEntry out;
    // Upper-casing first lets "0x" and lowercase hexadecimal digits through.
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty()) {
        out.check = EntryCheck::Accept;
        return out;
    }
    const bool hex = hexAllowed && t.startsWith(QLatin1String("0X"));
    const QString digits = hex ? t.mid(2) : t;
    if (hex && digits.isEmpty()) {
        out.check = EntryCheck::Partial;
        return out;
    }
    // Eight hexadecimal or ten decimal digits hold every 32-bit value; more never fit.
    if (digits.size() > (hex ? 8 : 10))
        return out;
    uint64_t value = 0;
    for (QChar c : digits) {
        int d = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d = c.unicode() - '0';
        else if (hex && c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            d = c.unicode() - 'A' + 10;
        if (d < 0)
            return out;
        // The 64-bit accumulator cannot overflow, because at most ten decimal or eight hexadecimal
        // digits reach here. For example, "4294967296" with 32 bits is 2^32 and is refused by the
        // width check below.
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    }
    // A width outside 1..kMaxFieldBits refuses every nonempty entry, which also keeps the shift
    // defined.
    if (bits < 1 || bits > kMaxFieldBits || value >= (uint64_t(1) << bits))
        return out;
    out.check = EntryCheck::Accept;
    out.value = static_cast<uint32_t>(value);
    return out;
}

int shownItemIndex(const SysParam &p) {
    if (p.items.isEmpty())
        return -1;
    // A stored value past the list, such as 7 with three choices, shows the last choice (index 2).
    return p.value >= static_cast<uint32_t>(p.items.size()) ? int(p.items.size() - 1)
                                                            : int(p.value);
}

QString paramValueText(const SysParam &p, ParamGroup group) {
    switch (p.type) {
    case ParamType::Item: {
        const int i = shownItemIndex(p);
        return i < 0 ? QString() : p.items[i];
    }
    case ParamType::String:
        return p.text;
    case ParamType::Integer:
        return groupTakesHex(group) ? formatNumberText(static_cast<int32_t>(p.value))
                                    : QString::number(p.value);
    }
    return QString();
}

std::optional<QString> setParamValueText(SysParam &p, ParamGroup group, const QString &text) {
    switch (p.type) {
    case ParamType::Item: {
        // Exact choice text wins over position: with choices "1" and "0", the text "0" selects
        // index 1.
        qsizetype index = p.items.indexOf(text);
        if (index < 0) {
            bool numeric = false;
            const int n = text.trimmed().toInt(&numeric);
            if (numeric && n >= 0 && n < p.items.size())
                index = n;
        }
        if (index < 0)
            return QStringLiteral("'%1' is none of the choices: %2")
                .arg(text, p.items.join(QStringLiteral(", ")));
        p.value = static_cast<uint32_t>(index);
        return std::nullopt;
    }
    case ParamType::String:
        if (!paramTextFits(text, p.length))
            return QStringLiteral("'%1' is longer than %2 bytes").arg(text).arg(p.length);
        // Stored trimmed, which is the same text paramTextFits measured.
        p.text = text.trimmed();
        return std::nullopt;
    case ParamType::Integer: {
        // For an Integer, length is its width in bits.
        const IntegerEntry e = checkIntegerEntry(text, p.length, groupTakesHex(group));
        if (e.check != EntryCheck::Accept)
            return QStringLiteral("'%1' is not a number below 2^%2%3")
                .arg(text)
                .arg(p.length)
                .arg(groupTakesHex(group) ? QStringLiteral(" (decimal or 0X hexadecimal)")
                                          : QStringLiteral(" (decimal)"));
        p.value = e.value;
        return std::nullopt;
    }
    }
    return QStringLiteral("unknown parameter type");
}

} // namespace vantor
