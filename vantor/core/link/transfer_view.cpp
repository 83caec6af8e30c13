/*
 * Formats byte counts, times and ratios as the text the transfer window shows.
 */
#include "transfer_view.h"

#include <cmath>

namespace vantor {

QString kbText(qint64 bytes) {
    return QString::number(bytes <= 0 ? 0 : (bytes + 1023) / 1024) + QStringLiteral("KB");
}

QString hmsText(qint64 ms) {
    const qint64 s = ms < 0 ? 0 : ms / 1000;
    // Hours wrap at 24, so 25 hours show as "01:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg((s / 3600) % 24, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString rateText(qint64 bytes, qint64 ms) {
    const qint64 rate = ms > 0 ? std::llround(static_cast<double>(bytes) * 1000.0 / ms) : 0;
    if (rate <= 0) {
        return QStringLiteral("0 bps");
    }
    QString digits = QString::number(rate);
    // Commas go in every three digits from the right and never at the front: 123456 becomes
    // "123,456".
    for (int i = digits.size() - 3; i > 0; i -= 3) {
        digits.insert(i, QLatin1Char(','));
    }
    return digits + QStringLiteral(" bps");
}

QString percentText(qint64 value, qint64 max) {
    const qint64 pct = max > 0 ? value * 100 / max : 0;
    return QString::number(pct) + QStringLiteral("%");
}

} // namespace vantor
