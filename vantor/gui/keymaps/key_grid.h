// The key grid of the infrared, front-panel and RE tabs: the key list under edit (code, name,
// key function) with drop-down cells for the name and the number, sorting by a click on a
// heading, and the "Add New Key" and "Remove Key" buttons.
#pragma once

#include "keymaps/key_maps.h"

#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace vantor {
class KeyListModel;
class KeyMapSession;
class Prompter;
} // namespace vantor

namespace vantor::gui {

class KeyGrid : public QWidget {
    Q_OBJECT
  public:
    KeyGrid(KeyMapSession &session, KeyKind kind, Prompter &prompter, QWidget *parent = nullptr);

    // Asked for the key function of a new key (the New Key dialog unless replaced).
    using KeyPicker = std::function<std::optional<int>(int keyCode)>;
    void setKeyPicker(KeyPicker picker) { picker_ = std::move(picker); }

    // Reads the key list again; `tellTooMany` reports a list too long to show.
    void refresh(bool tellTooMany = false);
    // The command code on the selected row, or -1.
    int selectedCode() const;
    void selectCode(int code);

    void addKey();
    void removeKey();

    QTableView *view() const { return view_; }
    KeyListModel *model() const { return model_; }
    QPushButton *addButton() const { return addButton_; }
    QPushButton *removeButton() const { return removeButton_; }

  signals:
    // The key maps changed (the share bank is then modified); maps added count too.
    void edited();

  private:
    KeyMapSession &session_;
    KeyKind kind_;
    Prompter &prompter_;
    KeyPicker picker_;
    KeyListModel *model_;
    QSortFilterProxyModel *proxy_;
    QTableView *view_;
    QPushButton *addButton_;
    QPushButton *removeButton_;
};

} // namespace vantor::gui
