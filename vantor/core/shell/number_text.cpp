/*
 * Reads typed numbers: hexadecimal after "0X" is built digit by digit into 32 bits, and anything
 * else goes through a decimal parse with a range check. formatNumberText writes the form that the
 * hexadecimal branch reads back.
 */
#include "number_text.h"

namespace vantor {

std::optional<int32_t> parseNumberText(const QString &text) {
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return std::nullopt;
    if (t.startsWith(QLatin1String("0X"))) {
        // "0X" plus one to eight digits: "0X" alone and nine digits are refused, and "0XFFFFFFFF"
        // gives -1.
        if (t.size() > 10 || t.size() < 3)
            return std::nullopt;
        uint32_t v = 0;
        for (qsizetype i = 2; i < t.size(); ++i) {
            const QChar c = t[i];
            uint32_t d;
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                d = c.unicode() - '0';
            else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
                d = c.unicode() - 'A' + 10;
            else
                return std::nullopt;
            v = (v << 4) | d;
        }
        return static_cast<int32_t>(v);
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

QString formatNumberText(int32_t value) {
    if (value == 0)
        return QStringLiteral("0");
    // A negative value is shown as its bit pattern, so -1 gives "0XFFFFFFFF", which parses back to
    // -1.
    return QStringLiteral("0X") + QString::number(static_cast<uint32_t>(value), 16).toUpper();
}

} // namespace vantor
