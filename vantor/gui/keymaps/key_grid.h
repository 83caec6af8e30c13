// The key grid of the infrared, front-panel and RE tabs: the key list under edit (code, name,
// key function) in the shared grid (drop-down list for the name, typed numbers, sorting by a
// click on a heading), and the "Add New Key" and "Remove Key" buttons.
#pragma once

#include "keymaps/key_maps.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace vantor {
class GridModel;
class KeyGridEditor;
class KeyMapSession;
class Prompter;
class WorkingDatabase;
} // namespace vantor

namespace vantor::gui {

class GridView;

class KeyGrid : public QWidget {
    Q_OBJECT
  public:
    // Without a working database the grid shows no keys.
    KeyGrid(KeyMapSession &session, KeyKind kind, WorkingDatabase *db, Prompter &prompter,
            QWidget *parent = nullptr);
    ~KeyGrid() override;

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

    GridView *view() const { return view_; }
    GridModel *model() const { return model_; }
    QPushButton *addButton() const { return addButton_; }
    QPushButton *removeButton() const { return removeButton_; }

  signals:
    // The key maps changed (the share bank is then modified); maps added count too.
    void edited();

  private:
    KeyMapSession &session_;
    KeyKind kind_;
    WorkingDatabase *db_;
    Prompter &prompter_;
    KeyPicker picker_;
    std::unique_ptr<KeyGridEditor> editor_;
    GridModel *model_ = nullptr;
    GridView *view_;
    QPushButton *addButton_;
    QPushButton *removeButton_;
};

} // namespace vantor::gui
