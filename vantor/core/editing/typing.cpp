/*
 * Helps edit text under a rule: admitTyping cuts a change down to what the rule accepts, and the
 * other functions parse and inspect plain decimal text.
 */
#include "typing.h"

#include <QRegularExpression>

namespace vantor {

Admitted admitTyping(const QString &before, const QString &after, const TextRule &accepts) {
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    // The common prefix and a suffix that never overlaps it mark out the changed span.
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (accepts(after))
        return {after, static_cast<int>(after.size() - suffix)};

    // When the whole result is refused, each inserted character is kept only if the text still
    // passes with it. With digits only, "12" to "1a32" keeps "132", cursor at 2.
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    const QString tail = after.right(suffix);
    QString kept = after.left(prefix);
    for (qsizetype i = 0; i < inserted.size(); ++i) {
        // A surrogate pair is one character.
        const qsizetype n = inserted[i].isHighSurrogate() && i + 1 < inserted.size() ? 2 : 1;
        const QString ch = inserted.mid(i, n);
        i += n - 1;
        if (accepts(kept + ch + tail))
            kept += ch;
    }
    // If even the text without the insertion fails, as after a refused deletion, the old text
    // returns with the cursor at the change.
    if (!accepts(kept + tail))
        return {before, static_cast<int>(prefix)};
    return {kept + tail, static_cast<int>(kept.size())};
}

std::optional<double> parseDecimal(const QString &text) {
    // Plain decimals only, optionally signed, such as "5." or ".5"; exponents and separators fail.
    static const QRegularExpression kNumber(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!kNumber.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

int decimalPlaces(const QString &text) {
    const QString t = text.trimmed();
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    // Counts the characters after the first dot; "3.140" gives 3.
    return dot < 0 ? 0 : static_cast<int>(t.size() - dot - 1);
}

bool hasQuote(const QString &text) {
    return text.contains(QLatin1Char('\'')) || text.contains(QLatin1Char('"'));
}

} // namespace vantor
