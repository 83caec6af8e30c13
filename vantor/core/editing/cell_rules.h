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

// The text a stored value shows (list positions as their text; a position past the list
// shows the last entry).
QString cellText(const ColumnDescriptor &column, const QVariant &stored);

// The SQL expression of the text a column shows (for finding rows by their shown text).
QString cellTextSql(const ColumnDescriptor &column);

} // namespace vantor
