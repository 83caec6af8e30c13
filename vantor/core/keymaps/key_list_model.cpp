/*
 * Shows the edited key list of one kind as a Qt table read live from the session's key maps. data
 * reads the list on every call, while rows_ changes only in refresh, which resets the model.
 * setData turns a picked name or typed number into a key function and passes it to setKeyFunction.
 * On success it emits dataChanged over the name and number columns, then edited.
 */
#include "key_list_model.h"

#include "key_map_editing.h"
#include "key_map_session.h"
#include "key_names.h"

namespace vantor {

KeyListModel::KeyListModel(KeyMapSession &session, KeyKind kind, QObject *parent)
    : QAbstractTableModel(parent), session_(session), kind_(kind) {
    refresh();
}

const KeyList *KeyListModel::keys() const {
    // Null when no bank is open; every caller treats that as no rows.
    return session_.bankOpen() ? session_.maps().editedKeys(kind_) : nullptr;
}

void KeyListModel::refresh() {
    beginResetModel();
    const KeyList *k = keys();
    // A list longer than kMaxShownKeys gives zero rows; the count is cached until the next
    // refresh.
    rows_ = k && k->size() <= kMaxShownKeys ? static_cast<int>(k->size()) : 0;
    endResetModel();
}

int KeyListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : rows_;
}

int KeyListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::size(kKeyColumns));
}

QVariant KeyListModel::data(const QModelIndex &index, int role) const {
    const KeyList *k = keys();
    // Checked against the live list, because rows_ may be out of date until refresh runs.
    if (!k || !index.isValid() || index.row() >= static_cast<int>(k->size()))
        return {};
    const int function = (*k)[index.row()];
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != kSortRole)
        return {};
    switch (index.column()) {
    case kKeyCodeColumn:
        // The command code is simply the row index.
        return index.row();
    case kKeyNameColumn:
        return keyFunctionName(session_.names(), function);
    case kKeyNameIdxColumn:
        return function;
    }
    return {};
}

QVariant KeyListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(std::size(kKeyColumns)))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kKeyColumns[section].field);
}

Qt::ItemFlags KeyListModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && kKeyColumns[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool KeyListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    std::optional<int> function;
    if (index.column() == kKeyNameColumn) {
        // Exact text match: the name's position in the names list is the function, so "No Key
        // Name" or any unknown text leaves function empty and the edit fails.
        const qsizetype at = session_.names().indexOf(value.toString());
        if (at >= 0)
            function = static_cast<int>(at);
    } else if (index.column() == kKeyNameIdxColumn) {
        bool numeric = false;
        // Decimal only: "0x10" fails toInt and is refused, as is 256.
        const int v = value.toString().trimmed().toInt(&numeric);
        if (numeric && v >= 0 && v <= 255)
            function = v;
    }
    if (!function || !setKeyFunction(session_.maps(), kind_, index.row(), *function))
        return false;
    // Both columns change, since the name and the number show the same function.
    emit dataChanged(this->index(index.row(), kKeyNameColumn),
                     this->index(index.row(), kKeyNameIdxColumn));
    emit edited();
    return true;
}

} // namespace vantor
