/*
 * A Qt table model over one grid editor's table that counts the matching rows first and reads them
 * lazily, kChunk rows at a time, when a row is first asked for. Rows are limited by the editor's
 * scope, an extra scope and a text filter over the shown columns, and sorted in SQL. select
 * rebuilds everything, for a new filter, sort or descriptor. When the database reports a change to
 * the table, reload reads again only the chunks already loaded and keeps the selection when the
 * same keys stay in place. Cell edits go to the editor's storeCell. Drags carry this model's
 * address and the rows' numbers, which rowsOfMimeData reads back.
 */
#include "grid_model.h"

#include "cell_rules.h"
#include "grid_editor.h"

#include "database/working_db.h"
#include "shell/prompter.h"

#include <QMimeData>
#include <algorithm>

namespace vantor {

// The descriptor pointer is cached so select can notice when the editor switches to another
// descriptor. Table names are compared without case. select runs at once so the row count is known
// before the first view asks.
GridModel::GridModel(GridEditor &editor, EditContext ctx, QObject *parent)
    : QAbstractTableModel(parent), editor_(editor), descriptor_(&editor.descriptor()),
      ctx_(std::move(ctx)) {
    connect(&ctx_.db, &WorkingDatabase::changed, this, [this](const QStringList &tables) {
        if (tables.contains(QLatin1String(descriptor_->table), Qt::CaseInsensitive))
            reload();
    });
    select();
}

// A SqlError's own message is preferred over what().
void GridModel::reportError(const std::exception &e) const {
    QString text = QString::fromLocal8Bit(e.what());
    if (const auto *sql = dynamic_cast<const SqlError *>(&e))
        text = sql->message();
    ctx_.prompter.warn(text, editor_.texts().refreshTitle);
}

QString GridModel::whereSql() const {
    QStringList terms;
    // The extra scope is added to the editor's scope, so a filter narrows the grid's rows and
    // never widens them.
    const QString scope = scopeSql(editor_.scope() + extra_);
    if (!scope.isEmpty())
        terms << scope;
    // Adds one placeholder per shown column, which whereBinds must match one for one and in the
    // same order.
    if (!textFilter_.isEmpty()) {
        // One LIKE per shown column: ASCII letters match in either case, and a row stops
        // at its first matching column.
        QStringList shown;
        for (const ColumnDescriptor &c : descriptor_->columns)
            if (c.shown)
                shown << cellTextSql(c) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        terms << QStringLiteral("(") + shown.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(" AND ");
}

QVariantList GridModel::whereBinds() const {
    QVariantList binds = scopeBinds(editor_.scope() + extra_);
    if (!textFilter_.isEmpty()) {
        // Backslashes are escaped first, so the escapes added for % and _ are not doubled. For
        // example "5%_a" becomes "%5\%\_a%", which matches that text anywhere in a cell.
        QString pattern = textFilter_;
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
        for (const ColumnDescriptor &c : descriptor_->columns)
            if (c.shown)
                binds << pattern;
    }
    return binds;
}

QString GridModel::orderSql() const {
    QStringList keys;
    if (sortColumn_ >= 0) {
        const ColumnDescriptor &c = descriptor_->columns[sortColumn_];
        // The clicked column's sortField gets the direction; thenBy is appended as it is, as a
        // tie-break.
        keys << QLatin1String(c.sortField) + (sortOrder_ == Qt::AscendingOrder
                                                  ? QStringLiteral(" ASC")
                                                  : QStringLiteral(" DESC"));
        if (c.thenBy)
            keys << QLatin1String(c.thenBy);
    } else {
        keys << QLatin1String(descriptor_->defaultSort);
    }
    // The keys make the order total, so chunks never overlap.
    keys << descriptor_->keyFields;
    return QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

int GridModel::countRows() const {
    // Uses the same WHERE and binds as readRows, so the count and the rows read agree.
    return ctx_.db.countRows(
        QStringLiteral("FROM ") + QLatin1String(descriptor_->table) + whereSql(), whereBinds());
}

QList<QVariantList> GridModel::readRows(int offset, int count) const {
    QStringList fields;
    // One value per descriptor column, in column order, so a row's list index equals the model's
    // column index.
    for (const ColumnDescriptor &c : descriptor_->columns)
        fields << QLatin1String(c.field);
    const int n = static_cast<int>(fields.size());
    QSqlQuery q = ctx_.db.query(QStringLiteral("SELECT ") + fields.join(QLatin1Char(',')) +
                                    QStringLiteral(" FROM ") + QLatin1String(descriptor_->table) +
                                    whereSql() + orderSql() + QStringLiteral(" LIMIT ? OFFSET ?"),
                                whereBinds() + QVariantList{count, offset});
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

namespace {

int chunkCount(int total) {
    // Rounds up to whole chunks: 0 rows give 0 chunks, and one row past a multiple of kChunk needs
    // one more chunk.
    return (total + GridModel::kChunk - 1) / GridModel::kChunk;
}

} // namespace

void GridModel::select() {
    beginResetModel();
    // chooseNode can give the editor another descriptor. An old sort column index may not exist in
    // the new column set.
    if (descriptor_ != &editor_.descriptor()) {
        descriptor_ = &editor_.descriptor();
        sortColumn_ = -1; // another column set: the declared order again
    }
    chunks_.clear();
    total_ = 0;
    // On a failure the model stays reset with no rows, and totalChanged is still emitted.
    try {
        total_ = countRows();
        chunks_.resize(chunkCount(total_));
    } catch (const std::exception &e) {
        reportError(e);
    }
    endResetModel();
    emit totalChanged(total_);
}

QVariantList GridModel::keyOf(const QVariantList &values) const {
    QVariantList key;
    // Each key field is found by its column index in the descriptor; values.value gives an invalid
    // QVariant for an index past the row's end.
    for (const QString &f : descriptor_->keyFields)
        key << values.value(descriptor_->column(f));
    return key;
}

void GridModel::reload() {
    // The chunks read so far are read again; the rest waits until asked for.
    int total = 0;
    QList<QList<QVariantList>> fresh;
    try {
        total = countRows();
        fresh.resize(chunkCount(total));
        // Chunks never read stay empty and are read on demand by row; chunks beyond the new total
        // are dropped.
        for (qsizetype c = 0; c < std::min(chunks_.size(), fresh.size()); ++c)
            if (!chunks_[c].isEmpty())
                fresh[c] = readRows(static_cast<int>(c) * kChunk, kChunk);
    } catch (const std::exception &e) {
        reportError(e);
        total = 0;
        fresh.clear();
    }
    // The same rows in the same places (values changed at most): the cells change, the
    // selection and the current cell stay.
    bool sameRows = total == total_;
    // Chunks that were not read again are skipped; they hold no rows to compare.
    for (qsizetype c = 0; sameRows && c < fresh.size(); ++c) {
        if (fresh[c].isEmpty())
            continue;
        sameRows = fresh[c].size() == chunks_[c].size();
        for (qsizetype r = 0; sameRows && r < fresh[c].size(); ++r)
            sameRows = keyOf(fresh[c][r]) == keyOf(chunks_[c][r]);
    }
    // In this branch total equals total_, so every cell is announced changed without a reset.
    if (sameRows) {
        chunks_ = fresh;
        if (total_ > 0)
            emit dataChanged(index(0, 0), index(total_ - 1, columnCount() - 1));
    } else {
        beginResetModel();
        chunks_ = fresh;
        total_ = total;
        endResetModel();
    }
    emit totalChanged(total_);
}

// Always selects again, even for an equal scope; setTextFilter below skips an unchanged text.
void GridModel::setFilter(const Scope &extra) {
    extra_ = extra;
    select();
}

void GridModel::setTextFilter(const QString &text) {
    if (text == textFilter_)
        return;
    textFilter_ = text;
    select();
}

bool GridModel::sortByClick(int column) {
    if (column < 0 || column >= descriptor_->columns.size() ||
        !descriptor_->columns[column].sortField)
        return false;
    // A second click on the ascending sort column turns it descending; every other click sorts
    // ascending.
    const Qt::SortOrder order = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    sort(column, order);
    return true;
}

// Columns without a sortField are ignored. The order is applied by the next query, not by
// rearranging rows in memory.
void GridModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= descriptor_->columns.size() ||
        !descriptor_->columns[column].sortField)
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    select();
}

const QVariantList *GridModel::row(int r) const {
    if (r < 0 || r >= total_)
        return nullptr;
    // Row r lies in chunk r / kChunk at position r % kChunk; the whole chunk is read on first
    // access.
    QList<QVariantList> &chunk = chunks_[r / kChunk];
    if (chunk.isEmpty()) {
        try {
            chunk = readRows(r / kChunk * kChunk, kChunk);
        } catch (const std::exception &e) {
            reportError(e);
        }
    }
    // The table may hold fewer rows than counted when it changed unannounced.
    const int at = r % kChunk;
    return at < chunk.size() ? &chunk[at] : nullptr;
}

int GridModel::chunksRead() const {
    int n = 0;
    for (const QList<QVariantList> &c : chunks_)
        n += !c.isEmpty();
    return n;
}

QVariantList GridModel::rowKey(int r) const {
    const QVariantList *values = row(r);
    return values ? keyOf(*values) : QVariantList();
}

int GridModel::rowNumber(int row) const {
    // An unavailable row or a missing number column gives an invalid value, which toInt turns into
    // 0.
    return stored(row, descriptor_->column(QLatin1String(descriptor_->numberField))).toInt();
}

QVariant GridModel::stored(int r, int column) const {
    const QVariantList *values = row(r);
    if (!values || column < 0 || column >= descriptor_->columns.size())
        return {};
    return values->value(column);
}

int GridModel::rowOfKey(const QVariantList &key) {
    if (key.size() != descriptor_->keyFields.size())
        return -1;
    // The chunks already read first: no query for a row in view.
    for (qsizetype c = 0; c < chunks_.size(); ++c)
        for (qsizetype r = 0; r < chunks_[c].size(); ++r)
            if (keyOf(chunks_[c][r]) == key)
                return static_cast<int>(c * kChunk + r);
    QStringList terms;
    for (const QString &f : descriptor_->keyFields)
        terms << f + QStringLiteral("=?");
    int position = -1;
    try {
        // ROW_NUMBER uses the same order and filter as the grid, so its 1-based n minus one is the
        // row's place in the view. The filter's binds come before the key's, as its placeholders
        // do.
        QSqlQuery q = ctx_.db.query(
            QStringLiteral("SELECT n FROM (SELECT ") +
                descriptor_->keyFields.join(QLatin1Char(',')) +
                QStringLiteral(", ROW_NUMBER() OVER (") + orderSql() +
                QStringLiteral(") AS n FROM ") + QLatin1String(descriptor_->table) + whereSql() +
                QStringLiteral(") WHERE ") + terms.join(QStringLiteral(" AND ")),
            whereBinds() + key);
        if (q.next())
            position = q.value(0).toInt() - 1;
    } catch (const std::exception &e) {
        reportError(e);
    }
    // A place outside the counted rows, for instance after an unannounced change, gives -1.
    return position >= 0 && position < total_ ? position : -1;
}

int GridModel::rowOfNumber(int number) {
    QVariantList key;
    try {
        // A failed lookup leaves the key empty, which gives -1.
        key = editor_.keyOfNumber(ctx_.db, number);
    } catch (const std::exception &e) {
        reportError(e);
    }
    return key.isEmpty() ? -1 : rowOfKey(key);
}

// Touching the first row of each chunk makes row() read that whole chunk.
void GridModel::fetchAll() {
    for (int c = 0; c < chunks_.size(); ++c)
        row(c * kChunk);
}

int GridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : total_;
}

int GridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(descriptor_->columns.size());
}

bool GridModel::isCell(const QModelIndex &index) const {
    // Rejects indexes of other models, child indexes and rows past the count, which guards data,
    // flags and setData.
    return index.isValid() && index.model() == this && !index.parent().isValid() &&
           index.row() < total_ && index.column() < descriptor_->columns.size();
}

QVariant GridModel::data(const QModelIndex &index, int role) const {
    if (!isCell(index))
        return {};
    const ColumnDescriptor &c = descriptor_->columns[index.column()];
    const QVariantList *values = row(index.row());
    if (!values)
        return {};
    const QVariant v = values->value(index.column());
    switch (role) {
    case Qt::DisplayRole:
    // The editor opens with the shown text, the same text checkCell compares the new value
    // against.
    case Qt::EditRole:
        return cellText(c, v);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    case kValueListRole:
        if (c.kind == ColumnKind::List)
            return QVariant(columnList(c));
        // Choice entries come from the editor's query; a SqlError there gives an empty list.
        if (c.kind == ColumnKind::Choice) {
            try {
                return QVariant(editor_.cellChoices(ctx_.db, c));
            } catch (const SqlError &) {
                return QVariant(QStringList());
            }
        }
        return {};
    case kStoredValueRole:
        return v;
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= descriptor_->columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(descriptor_->columns[section].caption);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const {
    // An invalid index stands for the space outside the rows; accepting drops there lets a grid
    // with moves take rows dropped below its last row.
    if (!index.isValid())
        return editor_.moveDeclaration() ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    if (!isCell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (descriptor_->editable(index.column()))
        f |= Qt::ItemIsEditable;
    if (editor_.moveDeclaration())
        f |= Qt::ItemIsDragEnabled;
    return f;
}

namespace {

const QString kRowsMimeType = QStringLiteral("application/x-vantor-grid-rows");

} // namespace

bool GridModel::dragReorders() const {
    if (!editor_.moveDeclaration())
        return false;
    // A drag can only reorder when rows appear in number order: with no sort, or with an ascending
    // sort on the number field.
    if (sortColumn_ < 0)
        return true;
    return sortOrder_ == Qt::AscendingOrder &&
           qstrcmp(descriptor_->columns[sortColumn_].field, descriptor_->numberField) == 0;
}

QStringList GridModel::mimeTypes() const {
    return {kRowsMimeType};
}

QMimeData *GridModel::mimeData(const QModelIndexList &indexes) const {
    // This model's address, then the rows' "No." in the order of the rows.
    QList<int> rows;
    // A selection yields one index per cell, so rows are deduplicated and then sorted into view
    // order before their numbers are written.
    for (const QModelIndex &i : indexes)
        if (isCell(i) && !rows.contains(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    // The first part is this model's address; rowsOfMimeData rejects data whose first part
    // differs.
    QStringList parts{QString::number(reinterpret_cast<quintptr>(this))};
    for (int r : rows)
        parts << QString::number(rowNumber(r));
    auto *data = new QMimeData;
    data->setData(kRowsMimeType, parts.join(QLatin1Char(' ')).toLatin1());
    return data;
}

QList<int> GridModel::rowsOfMimeData(const QMimeData *data) const {
    if (!data || !data->hasFormat(kRowsMimeType))
        return {};
    const QList<QByteArray> parts = data->data(kRowsMimeType).split(' ');
    // At least one number must follow the address, and any part that is not a number rejects the
    // whole list.
    if (parts.size() < 2 || parts[0] != QByteArray::number(reinterpret_cast<quintptr>(this)))
        return {};
    QList<int> numbers;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        bool ok = false;
        const int n = parts[i].toInt(&ok);
        if (!ok)
            return {};
        numbers << n;
    }
    return numbers;
}

Qt::DropActions GridModel::supportedDropActions() const {
    return Qt::MoveAction;
}

Qt::DropActions GridModel::supportedDragActions() const {
    return Qt::MoveAction;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Only EditRole edits of editable cells reach the editor, as plain text.
    if (role != Qt::EditRole || !isCell(index) || !descriptor_->editable(index.column()))
        return false;
    const EditOutcome o =
        editor_.storeCell(ctx_, rowKey(index.row()), index.column(), value.toString());
    if (o == EditOutcome::Unchanged)
        emit dataChanged(index, index); // the cell shows the stored text again
    // Done and Unchanged count as accepted; Refused and Failed return false.
    return o == EditOutcome::Done || o == EditOutcome::Unchanged;
}

} // namespace vantor
