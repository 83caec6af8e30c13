#include "grid_model.h"

#include "cell_rules.h"
#include "grid_editor.h"

#include "database/working_db.h"
#include "shell/prompter.h"

namespace vantor {

GridModel::GridModel(GridEditor &editor, EditContext ctx, QObject *parent)
    : QAbstractTableModel(parent), editor_(editor), descriptor_(&editor.descriptor()),
      ctx_(std::move(ctx)) {
    connect(&ctx_.db, &WorkingDatabase::changed, this, [this](const QStringList &tables) {
        if (tables.contains(QLatin1String(descriptor_->table), Qt::CaseInsensitive))
            reload();
    });
    select();
}

void GridModel::reportError(const std::exception &e) {
    QString text = QString::fromLocal8Bit(e.what());
    if (const auto *sql = dynamic_cast<const SqlError *>(&e))
        text = sql->message();
    ctx_.prompter.warn(text, editor_.texts().refreshTitle);
}

QString GridModel::whereSql() const {
    QStringList terms;
    const QString scope = scopeSql(editor_.scope() + extra_);
    if (!scope.isEmpty())
        terms << scope;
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

int GridModel::countRows() {
    return ctx_.db.countRows(
        QStringLiteral("FROM ") + QLatin1String(descriptor_->table) + whereSql(), whereBinds());
}

QList<QVariantList> GridModel::readRows(int offset, int count) {
    QStringList fields;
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

void GridModel::select() {
    beginResetModel();
    if (descriptor_ != &editor_.descriptor()) {
        descriptor_ = &editor_.descriptor();
        sortColumn_ = -1; // another column set: the declared order again
    }
    rows_.clear();
    total_ = 0;
    try {
        total_ = countRows();
        rows_ = readRows(0, std::min(total_, kChunk));
    } catch (const std::exception &e) {
        reportError(e);
    }
    endResetModel();
    emit totalChanged(total_);
}

void GridModel::reload() {
    int total = 0;
    QList<QVariantList> fresh;
    try {
        total = countRows();
        fresh = readRows(0, std::min(total, std::max<int>(static_cast<int>(rows_.size()), kChunk)));
    } catch (const std::exception &e) {
        reportError(e);
    }
    bool sameRows = fresh.size() == rows_.size();
    for (qsizetype i = 0; sameRows && i < fresh.size(); ++i)
        sameRows = rowKey(static_cast<int>(i)) == [&] {
            QVariantList k;
            for (const QString &f : descriptor_->keyFields)
                k << fresh[i].value(descriptor_->column(f));
            return k;
        }();
    if (sameRows) {
        rows_ = fresh;
        total_ = total;
        if (!rows_.isEmpty())
            emit dataChanged(index(0, 0),
                             index(static_cast<int>(rows_.size()) - 1, columnCount() - 1));
    } else {
        beginResetModel();
        rows_ = fresh;
        total_ = total;
        endResetModel();
    }
    emit totalChanged(total_);
}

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
    const Qt::SortOrder order = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    sort(column, order);
    return true;
}

void GridModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= descriptor_->columns.size() ||
        !descriptor_->columns[column].sortField)
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    select();
}

QVariantList GridModel::rowKey(int row) const {
    QVariantList key;
    if (row < 0 || row >= rows_.size())
        return key;
    for (const QString &f : descriptor_->keyFields)
        key << rows_[row].value(descriptor_->column(f));
    return key;
}

int GridModel::rowNumber(int row) const {
    return stored(row, descriptor_->column(QLatin1String(descriptor_->numberField))).toInt();
}

QVariant GridModel::stored(int row, int column) const {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= descriptor_->columns.size())
        return {};
    return rows_[row].value(column);
}

int GridModel::rowOfKey(const QVariantList &key) {
    if (key.size() != descriptor_->keyFields.size())
        return -1;
    for (qsizetype i = 0; i < rows_.size(); ++i)
        if (rowKey(static_cast<int>(i)) == key)
            return static_cast<int>(i);
    QStringList terms;
    for (const QString &f : descriptor_->keyFields)
        terms << f + QStringLiteral("=?");
    int position = -1;
    try {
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
    if (position < 0)
        return -1;
    while (rows_.size() <= position && canFetchMore({}))
        fetchMore({});
    return position < rows_.size() ? position : -1;
}

int GridModel::rowOfNumber(int number) {
    QVariantList key;
    try {
        key = editor_.keyOfNumber(ctx_.db, number);
    } catch (const std::exception &e) {
        reportError(e);
    }
    return key.isEmpty() ? -1 : rowOfKey(key);
}

void GridModel::fetchAll() {
    while (canFetchMore({}))
        fetchMore({});
}

int GridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(descriptor_->columns.size());
}

bool GridModel::isCell(const QModelIndex &index) const {
    return index.isValid() && index.model() == this && !index.parent().isValid() &&
           index.row() < rows_.size() && index.column() < descriptor_->columns.size();
}

QVariant GridModel::data(const QModelIndex &index, int role) const {
    if (!isCell(index))
        return {};
    const ColumnDescriptor &c = descriptor_->columns[index.column()];
    const QVariant &v = rows_[index.row()].at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(c, v);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    case kValueListRole:
        if (c.kind == ColumnKind::List)
            return QVariant(columnList(c));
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
    if (!isCell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (descriptor_->editable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !isCell(index) || !descriptor_->editable(index.column()))
        return false;
    const EditOutcome o =
        editor_.storeCell(ctx_, rowKey(index.row()), index.column(), value.toString());
    if (o == EditOutcome::Unchanged)
        emit dataChanged(index, index); // the cell shows the stored text again
    return o == EditOutcome::Done || o == EditOutcome::Unchanged;
}

bool GridModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && rows_.size() < total_;
}

void GridModel::fetchMore(const QModelIndex &parent) {
    if (parent.isValid() || rows_.size() >= total_)
        return;
    QList<QVariantList> more;
    try {
        more = readRows(static_cast<int>(rows_.size()),
                        std::min<int>(kChunk, total_ - static_cast<int>(rows_.size())));
    } catch (const std::exception &e) {
        reportError(e);
    }
    if (more.isEmpty()) {
        total_ = static_cast<int>(rows_.size()); // the table holds fewer rows than counted
        emit totalChanged(total_);
        return;
    }
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
    rows_ += more;
    endInsertRows();
}

} // namespace vantor
