// The key list under edit of one kind (IR map, FP map or the RE list) as a table: one row
// per command code with the code, the key function's name and the key function. Picking a
// name or typing a number below 256 sets the key function.
#pragma once

#include "key_maps.h"

#include <QAbstractTableModel>

namespace vantor {

class KeyMapSession;

struct KeyColumn {
    const char *field; // also the heading
    bool editable;
};

enum KeyColumnIndex { kKeyCodeColumn, kKeyNameColumn, kKeyNameIdxColumn };
inline constexpr KeyColumn kKeyColumns[] = {
    {"KeyCode", false},
    {"KeyName", true},
    {"KeyNameIdx", true},
};

class KeyListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    KeyListModel(KeyMapSession &session, KeyKind kind, QObject *parent = nullptr);

    // The sort role: numbers for the code and the key function, the name's text.
    static constexpr int kSortRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    KeyKind kind() const { return kind_; }
    // Reads the key list again (another map under edit, keys added or removed). A list the
    // grid cannot show (more than 256 keys) shows no rows.
    void refresh();

  signals:
    // A key function was changed through the table.
    void edited();

  private:
    const KeyList *keys() const;

    KeyMapSession &session_;
    KeyKind kind_;
    int rows_ = 0;
};

} // namespace vantor
