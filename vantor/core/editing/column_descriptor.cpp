/*
 * Looks up a list column's values, builds parameterised WHERE fragments from scope terms, and
 * supplies the shared column declarations the grids use. scopeSql and scopeBinds walk the same
 * scope in the same order, so the placeholders and the bound values line up one for one.
 */
#include "column_descriptor.h"

namespace vantor {

const QStringList &columnList(const ColumnDescriptor &c) {
    // The empty static list lets the function return a reference even when a column has no list.
    static const QStringList kNone;
    // A run-time list takes precedence over the member pointer into valueLists().
    if (c.values)
        return *c.values;
    return c.list ? valueLists().*(c.list) : kNone;
}

QString scopeSql(const Scope &scope, const QString &qualifier) {
    QStringList terms;
    for (const ScopeTerm &t : scope)
        terms << qualifier + QLatin1String(t.field) + QStringLiteral("=?");
    return terms.join(QStringLiteral(" AND "));
}

QVariantList scopeBinds(const Scope &scope) {
    QVariantList out;
    for (const ScopeTerm &t : scope)
        out << t.value;
    return out;
}

int GridDescriptor::column(const QString &field) const {
    // Returns the first match in declaration order.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (field.compare(QLatin1String(columns[i].field), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Kind stays Locked and widthTwips stays 0, so the width is the caption's plus 500 twips.
ColumnDescriptor lockedColumn(const char *field, const char *caption, const char *thenBy) {
    return {.field = field,
            .caption = caption,
            .centred = true,
            .extraTwips = 500,
            .sortField = field,
            .thenBy = thenBy};
}

ColumnDescriptor hiddenColumn(const char *field) {
    return {.field = field, .shown = false};
}

ColumnDescriptor integerColumn(const char *field, const char *caption, int64_t maximum,
                               const char *thenBy) {
    return {.field = field,
            .caption = caption,
            .centred = true,
            .extraTwips = 500,
            .kind = ColumnKind::Integer,
            .minimum = 0,
            .maximum = maximum,
            .sortField = field,
            .thenBy = thenBy};
}

ColumnDescriptor listColumn(const char *field, const char *caption, QStringList ValueLists::*list,
                            const char *thenBy, int widthTwips) {
    return {.field = field,
            .caption = caption,
            .centred = true,
            .widthTwips = widthTwips,
            .extraTwips = 500,
            .kind = ColumnKind::List,
            .list = list,
            .sortField = field,
            .thenBy = thenBy};
}

bool GridDescriptor::editable(int c) const {
    // List and Choice columns count as editable here; they are edited by picking rather than
    // typing.
    return c >= 0 && c < columns.size() && columns[c].shown &&
           columns[c].kind != ColumnKind::Locked;
}

} // namespace vantor
