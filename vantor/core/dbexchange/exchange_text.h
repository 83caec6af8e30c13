// The conventions the service and connection exchange files share: value lines that begin
// and end with a comma, "@#" for a comma inside a name, numbers as plain text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace vantor {

class IniFile;
class WorkingDatabase;
struct GridDescriptor;

// Reads an exchange file into `ini`: UTF-8, or, when the bytes are not valid UTF-8, text in
// the ANSI code page setting (files written by older installations). False when missing.
bool loadExchangeFile(const QString &path, IniFile &ini);

// The value's parts at its commas; part 0 is the text before the first comma.
QStringList splitValue(const QString &value);
// Whether every part from `from` on is blank: a value line holds nothing past its fields
// but the closing comma (a stray comma would shift the values and drop the last one).
bool blankFrom(const QStringList &parts, qsizetype from);
// A value line: every field preceded by a comma, and a comma at the end.
QString joinValue(const QStringList &fields);

// A name as written in a value line: each comma becomes "@#"; and back.
QString encodeName(const QString &name);
QString decodeName(const QString &text);

// A decimal number: optional sign, digits with an optional fraction, optional exponent;
// blanks around it allowed.
bool isNumericText(const QString &text);
// The number to bind for a numeric text: a whole number as an integer, otherwise a double.
QVariant numberValue(const QString &text);
// A stored number as written: an empty (null) column as 0.
QString numberText(const QVariant &v);
// The shortest text that reads back as the same single-precision value, "." as point.
QString longitudeText(double longitude);

// A field-name line's names (trimmed, blanks dropped), in the line's order.
QStringList fieldNames(const QString &line);

// One column of a value line: the name in the file's field line and the table column.
struct ExchangeField {
    const char *fileName;
    const char *column;
};

// Where each field of `fields` stands in a value line, from the file's field line: 1 for
// the first field after the leading comma. The file's names must be the same set as
// `fields` (without regard to case or order); an absent line gives the written order.
// Empty when the line names other fields.
QList<int> fieldPositions(const QList<ExchangeField> &fields, const std::optional<QString> &line);

// The fields' table columns, comma-separated, for a statement.
QString exchangeColumns(const QList<ExchangeField> &fields);

// The first of `values` (one per field, in the order of `fields`; more values are not
// looked at) that the editor's grid would refuse in the column of the same name, as
// "Frequency 99999999 is outside 0..65535"; empty when every value fits. An import refuses
// what an edit of the cell would refuse, instead of letting the save cut the number down.
QString rangeError(const GridDescriptor &grid, const QList<ExchangeField> &fields,
                   const QVariantList &values);

} // namespace vantor
