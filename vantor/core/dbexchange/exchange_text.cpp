/*
 * Implements the text conventions shared by the exchange files. It loads a file into an IniFile,
 * falling back to the ANSI code page when the bytes are not UTF-8. It splits and joins
 * comma-bounded value lines and swaps commas in names for "@#". It recognises and converts
 * numbers, and maps a file's field-name line to positions in its value lines. Import checks each
 * field with isNumericText, converts it with numberValue and range-checks it with rangeError;
 * export writes numbers through numberText and longitudeText. fieldPositions and exchangeColumns
 * both follow one ExchangeField list, so bound values and statement columns stay in step.
 */
#include "exchange_text.h"
#include "../shell/outside_file.h"

#include "editing/cell_rules.h"
#include "shell/ansi_text.h"
#include "shell/ini_file.h"

#include <QFile>
#include <QStringDecoder>
#include <charconv>

namespace vantor {

// A failed read leaves `ini` with empty content, so later lookups in it find nothing.
bool loadExchangeFile(const QString &path, IniFile &ini) {
    const auto read = readOutsideFile(path, kMaxOutsideTextFile);
    if (!read) {
        ini.setContent({});
        return false;
    }
    const QByteArray &bytes = *read;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(bytes); // decoding is what finds a bad sequence
    Q_UNUSED(decoded);
    // Valid bytes are handed over unchanged and others are re-encoded, so the IniFile receives
    // UTF-8 in both cases.
    ini.setContent(utf8.hasError() ? AnsiCodePage::decode(bytes).toUtf8() : bytes);
    return true;
}

// Example: ",a,b," gives "", "a", "b", "": an empty part 0 before the leading comma and an empty
// last part after the closing one.
QStringList splitValue(const QString &value) {
    return value.split(QLatin1Char(','));
}

// A `from` at or past the end gives true.
bool blankFrom(const QStringList &parts, qsizetype from) {
    for (qsizetype i = from; i < parts.size(); ++i)
        if (!parts[i].trimmed().isEmpty())
            return false;
    return true;
}

// Example: {"x", "5"} gives ",x,5,", which splitValue turns back into "", "x", "5", "", so field i
// sits at part i + 1.
QString joinValue(const QStringList &fields) {
    QString out = QStringLiteral(",");
    for (const QString &f : fields)
        out += f + QLatin1Char(',');
    return out;
}

// Example: "A,B" is written "A@#B". A name that already holds "@#" comes back from decodeName with
// a comma in its place.
QString encodeName(const QString &name) {
    QString s = name;
    return s.replace(QLatin1Char(','), QStringLiteral("@#"));
}

QString decodeName(const QString &text) {
    QString s = text;
    return s.replace(QStringLiteral("@#"), QStringLiteral(","));
}

// Accepted: " -3.5e+2 ", "5.", ".5". Refused: "", ".", "1e", "0x10", "1,5". Blanks are the space
// and tab through carriage return.
bool isNumericText(const QString &text) {
    // By hand rather than by a pattern: import checks every field of every line.
    const auto blank = [](char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto digit = [](char16_t c) { return c >= '0' && c <= '9'; };
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
    while (p < end && blank(*p))
        ++p;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    const char16_t *intStart = p;
    while (p < end && digit(*p))
        ++p;
    bool digits = p > intStart;
    // Digits may stand on either side of the point alone; only a point with no digits on either
    // side is refused below.
    if (p < end && *p == '.') {
        ++p;
        const char16_t *fracStart = p;
        while (p < end && digit(*p))
            ++p;
        digits = digits || p > fracStart;
    }
    if (!digits)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char16_t *expStart = p;
        while (p < end && digit(*p))
            ++p;
        if (p == expStart)
            return false;
    }
    while (p < end && blank(*p))
        ++p;
    return p == end;
}

// Example: "12" gives qlonglong 12, while "12.0" and "1e3" fail toLongLong and give the doubles
// 12.0 and 1000.0. Callers check isNumericText first, because text that parses as neither would
// give 0.
QVariant numberValue(const QString &text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok);
    if (ok)
        return whole;
    return t.toDouble();
}

// Doubles (the longitude) go through longitudeText; integers and other values go through their own
// text form.
QString numberText(const QVariant &v) {
    if (v.isNull())
        return QStringLiteral("0");
    if (v.typeId() == QMetaType::Double)
        return longitudeText(v.toDouble());
    return v.toString();
}

// The conversion to float makes the text the shortest that round-trips as a float: 19.2 gives
// "19.2", and 13.0 gives "13". to_chars ignores the locale, so the point is always ".".
QString longitudeText(double longitude) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(longitude));
    return QString::fromLatin1(buf, r.ptr - buf);
}

QStringList fieldNames(const QString &line) {
    QStringList out;
    for (const QString &p : line.split(QLatin1Char(','))) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// Example: fields {Frequency, SymbolRate} and the line ",SymbolRate,Frequency" give names
// [SymbolRate, Frequency] and the positions {2, 1}. When a name appears twice in the line, the
// later match wins, and the duplicate check then refuses it.
QList<int> fieldPositions(const QList<ExchangeField> &fields, const std::optional<QString> &line) {
    QList<int> pos;
    if (!line) {
        for (qsizetype i = 0; i < fields.size(); ++i)
            pos << static_cast<int>(i + 1);
        return pos;
    }
    const QStringList names = fieldNames(*line);
    if (names.size() != fields.size())
        return {};
    for (const ExchangeField &f : fields) {
        int at = -1;
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].compare(QLatin1String(f.fileName), Qt::CaseInsensitive) == 0)
                at = static_cast<int>(i + 1);
        // A missing name, or two fields landing on one position, makes the whole mapping unusable.
        if (at < 0 || pos.contains(at))
            return {};
        pos << at;
    }
    return pos;
}

QString exchangeColumns(const QList<ExchangeField> &fields) {
    QStringList names;
    for (const ExchangeField &f : fields)
        names << QLatin1String(f.column);
    return names.join(QLatin1Char(','));
}

QString rangeError(const GridDescriptor &grid, const QList<ExchangeField> &fields,
                   const QVariantList &values) {
    for (qsizetype i = 0; i < fields.size() && i < values.size(); ++i) {
        const int c = grid.column(QLatin1String(fields[i].column));
        // Fields whose column the grid lacks are not checked.
        if (c < 0)
            continue;
        const QString error = valueRangeError(grid.columns[c], values[i]);
        if (!error.isEmpty())
            return QLatin1String(fields[i].fileName) + QLatin1Char(' ') + error;
    }
    return {};
}

} // namespace vantor
