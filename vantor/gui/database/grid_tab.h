// One tab of the database window: a find field, the grid (with the editor's tree beside it
// when it has one), its position caption ("pos / count") and the button strip (with a
// button per file action of the editor), over one grid editor. The tab gathers the selection and
// the dialogs' input, calls the editor's commands and shows the result.
#pragma once

#include "editing/edit_command.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantor {
class GridEditor;
class GridModel;
class Prompter;
class WorkingDatabase;
} // namespace vantor

namespace vantor::gui {

class GridView;
class MainFileDialogs;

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
    // A row of controls above the find field (the service tabs' sort type box).
    void setTopWidget(QWidget *widget);
    // The tree's node chosen again, then back to the row position it had (the last row
    // when fewer remain).
    void refreshKeepingRow();
    // The main window's file dialogs (file actions pick their file with them).
    void setFileDialogs(MainFileDialogs *files) { files_ = files; }

    bool hasEditor() const { return editor_ != nullptr; }
    GridEditor *editor() const { return editor_.get(); }
    WorkingDatabase *database() const { return db_; }
    bool fileActive() const { return fileActive_; }
    GridView *view() const { return view_; }
    GridModel *model() const { return model_.get(); }
    QLineEdit *findField() const { return find_; }
    QLabel *positionCaption() const { return position_; }
    QTreeWidget *tree() const { return tree_; }
    QPushButton *actionButton(int index) const { return actionButtons_.value(index); }

    // The commands, as the buttons, the toolbar and the menus run them.
    void add();
    void remove();
    void clear();
    void moveBy(int delta);
    void moveTo();
    void sort();
    // F5 and Refresh: the tree's node chosen again (its rows and columns read anew).
    void refresh();
    // Chooses the tree's node (when the tab has a tree and the node is there) and selects the
    // row with the number (0: the first row).
    void showRow(const QString &node, int number);
    // The tab is chosen: its tree built anew on its first node, else a refresh.
    void activate();
    // After Undo or Redo: the tree built anew on the editor's node, the grid back at the
    // row position it had.
    void showChanges();
    // Puts the tree into a frame with this title, with `below` under the tree (the
    // connection tab's "Set Mode" frame and its mode boxes).
    void frameTree(const QString &title, QWidget *below);

    // The editor's file action: a file picked with the open dialog, then the action; its
    // report goes to the status bar.
    void runFileAction(int index);

    // Rows dropped before (or after) the row with "No." `target`: they move there together,
    // one step of the history.
    void dropRows(const QList<int> &numbers, int target, bool after);

    // Enabling: Add (file active), Remove and Clear (a row), the moves (two rows; the
    // toolbar's move buttons follow Remove). A tree's node may take none of Add, Remove
    // and Clear (the transponder tab's roots).
    bool canAdd() const;
    bool canRemove() const;
    bool canClear() const { return canRemove(); }
    bool canMove() const;
    bool canMoveOne() const;
    bool canSort() const;

  signals:
    void commandsChanged();
    // A right click on the grid: the window shows its row commands there.
    void rowMenuRequested(const QPoint &globalPos);
    // The tree was built anew (after activation and after commands that change it).
    void treeBuilt();
    void modified();
    void statusMessage(const QString &text);

  private:
    EditContext context();
    // Builds the tree anew and chooses `initial`'s node or the editor's (the tree's first
    // node when that is gone).
    void showTree(bool initial);
    void selectNumber(int number);
    void updatePosition();
    void updateButtons();

    std::unique_ptr<GridEditor> editor_;
    std::unique_ptr<GridModel> model_;
    Prompter &prompter_;
    WorkingDatabase *db_ = nullptr;
    bool fileActive_ = false;
    bool addable_ = false;
    bool nodeAdds_ = true;    // the chosen node takes Add
    bool nodeRemoves_ = true; // ... Remove and Clear
    int rowsInScope_ = 0;
    MainFileDialogs *files_ = nullptr;

    QLineEdit *find_ = nullptr;
    GridView *view_ = nullptr;
    QLabel *position_ = nullptr;
    QTreeWidget *tree_ = nullptr;
    QWidget *treePane_ = nullptr;
    QList<QPushButton *> actionButtons_;
    QPushButton *addButton_ = nullptr;
    QPushButton *moveToButton_ = nullptr;
    QPushButton *removeButton_ = nullptr;
    QPushButton *clearButton_ = nullptr;
};

} // namespace vantor::gui
