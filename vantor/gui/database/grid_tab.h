// One tab of the database window: a find field, the grid, its position caption ("pos /
// count") and the button strip, over one grid editor. The tab gathers the selection and the
// dialogs' input, calls the editor's commands and shows the result.
#pragma once

#include "editing/edit_command.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vantor {
class GridEditor;
class GridModel;
class Prompter;
class WorkingDatabase;
} // namespace vantor

namespace vantor::gui {

class GridView;

class GridTab : public QWidget {
    Q_OBJECT
  public:
    // `editor` none: an empty grid until the tab's editor comes. `addCaption` is the add
    // button's text.
    GridTab(std::unique_ptr<GridEditor> editor, const QString &addCaption, Prompter &prompter,
            QWidget *parent = nullptr);
    ~GridTab() override;

    // Binds the grid to the working database (none: empty).
    void bind(WorkingDatabase *db);
    // Whether a database file is under edit (Add, Field Order and Refresh need one).
    void setFileActive(bool active);

    bool hasEditor() const { return editor_ != nullptr; }
    GridView *view() const { return view_; }
    GridModel *model() const { return model_.get(); }
    QLineEdit *findField() const { return find_; }
    QLabel *positionCaption() const { return position_; }

    // The commands, as the buttons, the toolbar and the menus run them.
    void add();
    void remove();
    void clear();
    void moveBy(int delta);
    void moveTo();
    void sort();
    void refresh();

    // Enabling: Add (file active), Remove and Clear (a row), the moves (two rows).
    bool canAdd() const;
    bool canRemove() const;
    bool canMove() const;
    bool canSort() const { return canAdd(); }

  signals:
    void commandsChanged();
    void modified();

  private:
    EditContext context();
    void selectNumber(int number);
    void updatePosition();
    void updateButtons();

    std::unique_ptr<GridEditor> editor_;
    std::unique_ptr<GridModel> model_;
    Prompter &prompter_;
    WorkingDatabase *db_ = nullptr;
    bool fileActive_ = false;
    int rowsInScope_ = 0;

    QLineEdit *find_ = nullptr;
    GridView *view_ = nullptr;
    QLabel *position_ = nullptr;
    QPushButton *addButton_ = nullptr;
    QPushButton *moveToButton_ = nullptr;
    QPushButton *removeButton_ = nullptr;
    QPushButton *clearButton_ = nullptr;
};

} // namespace vantor::gui
