// The grid every tab of the database window shares: columns laid out from the grid's
// declarations, cells checked keystroke by keystroke, list-valued cells picked from a
// drop-down list, header sorting that keeps the current row, Shift-click range selection,
// F5 to refresh and Ctrl+N to add (taken before the File menu's New), Delete to remove, a
// context menu for the row commands, and rows dragged to another place (grids with moves,
// shown in the order of their places).
#pragma once

#include <QTableView>

class QListWidget;

namespace vantor {
class GridModel;
}

namespace vantor::gui {

class GridView : public QTableView {
    Q_OBJECT
  public:
    explicit GridView(QWidget *parent = nullptr);

    // Binds the grid; hidden columns hidden, widths and the current column as declared.
    void setGridModel(GridModel *model);
    GridModel *gridModel() const { return model_; }

    // The current row's "No." (0 when there is none).
    int currentNumber() const;
    // The "No." of the selected rows in the order they were selected (the current row when
    // none is selected).
    QList<int> selectedNumbers() const;
    // Makes the row current (in the current column, else the declared one).
    void makeCurrent(int row);
    // Makes the row current and shows it with its number column in view (a found row).
    void showFound(int row);

    // A header click on the column (also the Field Order command): sorts, keeping the
    // current row current.
    void sortBy(int column);

    // The drop-down list of a list-valued cell: under the cell (above it near the bottom),
    // as wide as the column, on the cell's text.
    void openDropDown(const QModelIndex &index);
    void closeDropDown();
    QListWidget *dropDown() const { return dropDown_; }
    // Where a list-valued cell shows its button.
    static QRect buttonRect(const QRect &cell);

    using QTableView::edit;

  signals:
    void addRequested();
    void refreshRequested();
    void removeRequested();
    // A header click sorted the grid.
    void sorted();
    // The rows with these "No." were dropped before (or after) the row with "No." `target`.
    void rowsDropped(const QList<int> &numbers, int target, bool after);

  protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    // Hidden columns, widths and header from the model's declarations.
    void layoutColumns();
    bool isListCell(const QModelIndex &index) const;
    // Ctrl+N and F5 belong to the grid while it (or a cell editor in it) has the focus.
    bool claims(const QKeyEvent *key) const;
    bool runKey(const QKeyEvent *key);
    void storeDropDown();

    GridModel *model_ = nullptr;
    const void *laidOut_ = nullptr; // the declarations the columns were laid out from
    QListWidget *dropDown_ = nullptr;
    QPersistentModelIndex dropDownCell_;
};

} // namespace vantor::gui
