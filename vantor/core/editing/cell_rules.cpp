/*
 * Decides, for each column kind, which typed text a grid cell keeps, what it stores, how a stored
 * value is shown, and the matching SQL expression for searching by shown text. cellAccepts runs on
 * every keystroke and so lets partial input such as an empty cell or a lone minus through;
 * cellValue is the stricter check made before a store. cellText and cellTextSql must agree case by
 * case so that a search on the SQL text finds what the grid shows.
 */
#include "cell_rules.h"

#include "database/name_codec.h"
#include "typing.h"

#include <cmath>

namespace vantor {

namespace {

// True only for text that parses and has no decimal point: "12" passes, "12.0" does not.
bool isWholeNumber(const QString &text) {
    const auto v = parseDecimal(text);
    return v && !text.contains(QLatin1Char('.'));
}

} // namespace

bool cellAccepts(const ColumnDescriptor &c, const QString &text) {
    switch (c.kind) {
    case ColumnKind::Name:
        return !hasQuote(text) && textFitsField(text, QString::number(c.limit));
    case ColumnKind::Longitude: {
        // An empty cell or a lone minus is an unfinished entry while typing, so it is kept here;
        // cellValue stores 0 for either.
        if (text.isEmpty() || text == QLatin1String("-"))
            return true;
        const auto v = parseDecimal(text);
        // At most one place after the point and no more than 359.9 either way: "12.34" and "360"
        // are both refused.
        return v && decimalPlaces(text) <= 1 && std::fabs(*v) <= kLongitudeLimit;
    }
    case ColumnKind::Integer: {
        // A leading minus is only let through when the range allows negatives.
        if (text.isEmpty() || (c.minimum < 0 && text == QLatin1String("-")))
            return true;
        if (!isWholeNumber(text))
            return false;
        // The dereference is sound because isWholeNumber has already parsed the text.
        const double v = *parseDecimal(text);
        return v >= static_cast<double>(c.minimum) && v <= static_cast<double>(c.maximum);
    }
    case ColumnKind::Locked:
    case ColumnKind::List:
    case ColumnKind::Choice:
        // These kinds are picked or locked, never typed.
        return false;
    }
    return false;
}

CellValue cellValue(const ColumnDescriptor &c, const QString &text) {
    switch (c.kind) {
    case ColumnKind::Name: {
        const QString name = text.trimmed();
        // The check runs again on the trimmed text, so the text stored is exactly the text that
        // was checked.
        if (hasQuote(name) || !textFitsField(name, QString::number(c.limit)))
            return {true, {}};
        return {false, name};
    }
    case ColumnKind::Longitude: {
        const auto v = parseDecimal(text);
        if (!v)
            return {false, 0.0};
        if (std::fabs(*v) > kLongitudeLimit)
            return {true, {}};
        // One digit after the point, as typed.
        return {false, std::round(*v * 10.0) / 10.0};
    }
    case ColumnKind::Integer: {
        const auto v = parseDecimal(text);
        if (!v)
            return {false, 0};
        // Any point refuses the value, so "5.0" is refused in an integer column.
        if (text.contains(QLatin1Char('.')) || *v < static_cast<double>(c.minimum) ||
            *v > static_cast<double>(c.maximum))
            return {true, {}};
        return {false, static_cast<qlonglong>(*v)};
    }
    case ColumnKind::List: {
        const QStringList &list = columnList(c);
        // The stored value is the position of an exact match, so the text must equal a list entry
        // character for character.
        const qsizetype at = list.indexOf(text);
        if (at < 0)
            return {true, {}};
        return {false, static_cast<int>(at)};
    }
    case ColumnKind::Choice:
        // Whether the text is one of the choices is the editor's check.
        return {false, text};
    case ColumnKind::Locked:
        break;
    }
    return {true, {}};
}

QString valueRangeError(const ColumnDescriptor &c, const QVariant &value) {
    if (c.kind != ColumnKind::Integer)
        return {};
    const QString range =
        QString::number(c.minimum) + QStringLiteral("..") + QString::number(c.maximum);
    bool ok = false;
    const double v = value.toDouble(&ok);
    // A fractional value gives a message such as "3.5 is not a whole number in 0..65535".
    if (!ok || v != std::trunc(v))
        return value.toString() + QStringLiteral(" is not a whole number in ") + range;
    if (v < static_cast<double>(c.minimum) || v > static_cast<double>(c.maximum))
        return value.toString() + QStringLiteral(" is outside ") + range;
    return {};
}

QString cellText(const ColumnDescriptor &c, const QVariant &stored) {
    if (stored.isNull())
        return {};
    switch (c.kind) {
    case ColumnKind::List: {
        const QStringList &list = columnList(c);
        const int at = stored.toInt();
        // A code past the list shows as its number when codePastList is set, and this is checked
        // before pastList, so codePastList wins when both are set.
        if (c.codePastList && (at < 0 || at >= list.size()))
            return stored.toString();
        if (c.pastList && (at < 0 || at >= list.size()))
            return QString::fromLatin1(c.pastList);
        return listText(list, at);
    }
    case ColumnKind::Longitude:
        // As C's %g: the single-precision value without trailing noise.
        return QString::number(stored.toDouble(), 'g', 6);
    case ColumnKind::Integer:
        // Only the valid range is tested here; minimum and maximum are not.
        if (c.invalidText &&
            (stored.toLongLong() < c.validMinimum || stored.toLongLong() > c.validMaximum))
            return QLatin1String(c.invalidText);
        return stored.toString();
    default:
        return stored.toString();
    }
}

QString cellTextSql(const ColumnDescriptor &c) {
    const QString f = QLatin1String(c.field);
    switch (c.kind) {
    case ColumnKind::List: {
        const QStringList &list = columnList(c);
        // The branches are built in cellText's order: NULL, then the code past the list, then the
        // pastList text. With field Pol and a two-entry list this gives "CASE WHEN Pol IS NULL
        // THEN '' WHEN Pol < 0 OR Pol >= 2 THEN CAST(Pol AS TEXT) ... END".
        const QString past =
            c.codePastList ? QStringLiteral(" WHEN ") + f + QStringLiteral(" < 0 OR ") + f +
                                 QStringLiteral(" >= ") + QString::number(list.size()) +
                                 QStringLiteral(" THEN CAST(") + f + QStringLiteral(" AS TEXT)")
                           : QString();
        const QString named = c.pastList
                                  ? QStringLiteral(" WHEN ") + f + QStringLiteral(" < 0 OR ") + f +
                                        QStringLiteral(" >= ") + QString::number(list.size()) +
                                        QStringLiteral(" THEN '") + QLatin1String(c.pastList) +
                                        QStringLiteral("'")
                                  : QString();
        return QStringLiteral("CASE WHEN ") + f + QStringLiteral(" IS NULL THEN ''") + past +
               named + QStringLiteral(" ELSE ") + listToSqlIif(f, list) + QStringLiteral(" END");
    }
    case ColumnKind::Longitude:
        return QStringLiteral("CASE WHEN ") + f +
               QStringLiteral(" IS NULL THEN '' ELSE printf('%g', ") + f + QStringLiteral(") END");
    case ColumnKind::Integer:
        if (c.invalidText)
            return QStringLiteral("CASE WHEN ") + f + QStringLiteral(" < ") +
                   QString::number(c.validMinimum) + QStringLiteral(" OR ") + f +
                   QStringLiteral(" > ") + QString::number(c.validMaximum) +
                   QStringLiteral(" THEN '") + QLatin1String(c.invalidText) +
                   QStringLiteral("' ELSE ") + f + QStringLiteral(" END");
        return f;
    default:
        return f; // LIKE compares a number as its text
    }
}

} // namespace vantor
