// Grid declarations: one table per grid names each column once (field, caption, layout,
// what a cell accepts, how the header sorts it). The table model, the cell checks, the
// drop-down cells, header sorting and the command line all read these tables.
#pragma once

#include "shell/value_lists.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace vantor {

enum class ColumnKind {
    Locked,    // shown or hidden, never edited
    Name,      // text under the name length rule with `limit` bytes
    Integer,   // whole number in minimum .. maximum
    Longitude, // -359.9 .. 359.9, one digit after the point
    List,      // a position in `list`, shown and picked as the list's text
    Choice,    // a text picked from the editor's choices (cellChoices), stored as that text
};

// Cells whose value is picked from a drop-down list, never typed.
inline bool pickedFromList(ColumnKind kind) {
    return kind == ColumnKind::List || kind == ColumnKind::Choice;
}

struct ColumnDescriptor {
    const char *field;        // column of the working table
    const char *caption = ""; // header text
    bool shown = true;        // hidden columns still carry keys and filters
    bool centred = false;     // text alignment
    int widthTwips = 0;       // fixed width; 0: the caption's width plus `extraTwips`
    int extraTwips = 0;       // added to the caption's width
    ColumnKind kind = ColumnKind::Locked;
    int limit = 0;       // Name: byte limit of the field
    int64_t minimum = 0; // Integer range
    int64_t maximum = 0;
    QStringList ValueLists::*list = nullptr; // List: the value list
    bool codePastList = false;           // List: a stored code past the list shows as its number
    const QStringList *values = nullptr; // List: a list that changes at run time, used
                                         // instead of `list` (the key names)
    const char *pastList = nullptr;      // List: the text of a stored code past the list
    // Integer: a stored value outside validMinimum .. validMaximum shows as this text.
    const char *invalidText = nullptr;
    int64_t validMinimum = 0;
    int64_t validMaximum = 0;
    const char *sortField = nullptr; // header click sorts by this; none: no sort
    const char *thenBy = nullptr;    // second sort key
    const char *flagField = nullptr; // set to 1 in the same write when this cell changes
};

// The value list of a list-valued column.
const QStringList &columnList(const ColumnDescriptor &column);

// One bound condition "field = value"; a filter is the AND of its terms.
struct ScopeTerm {
    const char *field;
    QVariant value;
};
using Scope = QList<ScopeTerm>;

// "f1=? AND f2=?" (empty for no terms) and the values to bind, in order.
QString scopeSql(const Scope &scope, const QString &qualifier = {});
QVariantList scopeBinds(const Scope &scope);

struct GridDescriptor {
    const char *table; // working table the grid shows
    QList<ColumnDescriptor> columns;
    QStringList keyFields;   // identify a row for the cell write
    const char *numberField; // the "No." of a row: what commands and the command line name
    const char *defaultSort; // order of the view before any header click
    int currentColumn = 0;   // made current after a refresh

    // Index of the column with the field (case-insensitive), -1 when none.
    int column(const QString &field) const;
    bool editable(int column) const;
};

// Declaration helpers shared by the grids: a locked column sorted with a second key, a
// typed whole number in 0 .. maximum, a list-valued column. Each is centred, its width the
// caption's plus 500 twips.
ColumnDescriptor lockedColumn(const char *field, const char *caption, const char *thenBy);
ColumnDescriptor hiddenColumn(const char *field);
ColumnDescriptor integerColumn(const char *field, const char *caption, int64_t maximum,
                               const char *thenBy);
ColumnDescriptor listColumn(const char *field, const char *caption, QStringList ValueLists::*list,
                            const char *thenBy, int widthTwips = 0);

} // namespace vantor
