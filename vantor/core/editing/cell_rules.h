// What a grid cell accepts, by its column's kind: the keystroke rule while it is typed in,
// the check before it is stored, and the text it shows for a stored value.
#pragma once

#include "column_descriptor.h"

#include <QString>
#include <QVariant>

namespace vantor {

inline constexpr double kLongitudeLimit = 359.9;

// The keystroke rule: whether the cell may hold this text while it is typed in.
// Locked and list-valued cells are never typed in.
bool cellAccepts(const ColumnDescriptor &column, const QString &text);

struct CellValue {
    bool refused = false;
    QVariant value; // what the working table stores
};

// The check before a store: names are trimmed and must fit; numbers out of range are
// refused, text that is no number stores 0; a list cell takes only a text of its list.
CellValue cellValue(const ColumnDescriptor &column, const QString &text);

// A number read from a file for this column, checked as a typed cell is checked before a
// store: empty when it is a whole number in minimum .. maximum, else what is wrong with it
// ("99999999 is outside 0..65535"). Only typed numbers are checked: names and list codes
// come from the box as they are.
QString valueRangeError(const ColumnDescriptor &column, const QVariant &value);

// The text a stored value shows (list positions as their text; a position past the list
// shows the last entry).
QString cellText(const ColumnDescriptor &column, const QVariant &stored);

// The SQL expression of the text a column shows (for finding rows by their shown text).
QString cellTextSql(const ColumnDescriptor &column);

} // namespace vantor
