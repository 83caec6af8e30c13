/*
 * Shows a GridModel as a table that selects whole rows. Typed cells are edited through
 * CellDelegate, which filters each keystroke through the column's rule, while list-valued cells
 * change only through a drop-down list the view owns and places over the cell. The view claims
 * Ctrl+N and F5 from the grid and from its cell editors, and turns them, along with Delete and
 * header clicks, into signals or model sorts the tab acts on. Row drags carry the model's mime
 * data; a drop computes the target row's number and emits rowsDropped instead of moving rows.
 * laidOut_ records which column set was applied, so a model reset re-lays the columns only when
 * that set changed.
 */
#include "grid_view.h"

#include "editing/cell_rules.h"
#include "editing/grid_model.h"
#include "editing/typing.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace vantor::gui {

namespace {

// Descriptor widths are in twips; at 15 twips per pixel, 1500 twips make 100 pixels.
constexpr int kTwipsPerPixel = 15;
// The drop-down shows at most this many rows at once, and longer lists scroll.
constexpr int kDropDownRows = 8;

// Cells typed in are checked keystroke by keystroke (a paste too): what breaks the column's
// rule is removed at once. List-valued cells open the drop-down list instead of an editor.
class CellDelegate : public QStyledItemDelegate {
  public:
    CellDelegate(GridView *view) : QStyledItemDelegate(view), view_(view) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        const ColumnDescriptor *c = column(index);
        // List-valued and locked columns get no editor, so typing cannot change them.
        if (!c || pickedFromList(c->kind) || c->kind == ColumnKind::Locked)
            return nullptr;
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setFont(option.font);
        // The view filters the editor's keys, which is how Ctrl+N, F5 and Ctrl+A are handled
        // during an edit (see eventFilter).
        edit->installEventFilter(view_); // the grid's own keys
        // The descriptor is copied into the lambda, so the rule does not depend on the model's
        // descriptor staying in place.
        const ColumnDescriptor descriptor = *c;
        connect(edit, &QLineEdit::textEdited, edit, [edit, descriptor](const QString &after) {
            // "kept" holds the last admitted text. admitTyping weighs it against the new text
            // through the column's rule and returns the text to keep and the cursor place.
            const QString before = edit->property("kept").toString();
            const Admitted a = admitTyping(
                before, after, [&](const QString &t) { return cellAccepts(descriptor, t); });
            if (a.text != after) {
                edit->setText(a.text);
                edit->setCursorPosition(a.cursor);
            }
            // setText does not raise textEdited, so putting back the admitted text does not
            // re-enter this handler.
            edit->setProperty("kept", a.text);
        });
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        auto *edit = static_cast<QLineEdit *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        edit->setText(text);
        // Seeds "kept" with the stored value, so the first keystroke is weighed against it.
        edit->setProperty("kept", text);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        // A refused value is not stored: the cell shows the old one again.
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const ColumnDescriptor *c = column(index);
        // The arrow is drawn only on editable list cells, in the square that buttonRect gives, the
        // same square mousePressEvent tests for clicks.
        if (!c || !pickedFromList(c->kind) || !(index.flags() & Qt::ItemIsEditable))
            return;
        QStyleOption arrow;
        // The arrow sits 3 pixels inside each edge of the square.
        arrow.rect = GridView::buttonRect(option.rect).adjusted(3, 3, -3, -3);
        arrow.palette = option.palette;
        arrow.state = QStyle::State_Enabled;
        view_->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, view_);
    }

  private:
    const ColumnDescriptor *column(const QModelIndex &index) const {
        const GridModel *m = view_->gridModel();
        // Without a model, or for a column outside the descriptor, this returns null, and both
        // callers then skip the cell.
        if (!m || index.column() < 0 || index.column() >= m->descriptor().columns.size())
            return nullptr;
        return &m->descriptor().columns[index.column()];
    }
    GridView *view_;
};

} // namespace

GridView::GridView(QWidget *parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Any key starts an edit; edit() turns the edit aside for list cells.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new CellDelegate(this));
    setAlternatingRowColors(true);
    // Each row is the font's height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A header click sorts through sortBy, so the model sorts and the current row is followed.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GridView::sortBy);
    // Rows are dragged to their new place; the drop runs the grid's move (dropEvent), the
    // view itself moves nothing.
    setDragDropMode(QAbstractItemView::DragDrop);
    setDragDropOverwriteMode(false);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    // Dragging starts off; mousePressEvent turns it on for each press when the model reorders by
    // drag.
    setDragEnabled(false);

    dropDown_ = new QListWidget(this);
    dropDown_->setObjectName(QStringLiteral("dropDownList"));
    dropDown_->hide();
    // The list is a hidden child of the view. The view filters its keys and its focus loss, and a
    // click on an item stores that item.
    dropDown_->installEventFilter(this);
    connect(dropDown_, &QListWidget::itemClicked, this, [this] { storeDropDown(); });
}

void GridView::setGridModel(GridModel *model) {
    // The list is closed before the model changes, since its cell belongs to the old model.
    closeDropDown();
    model_ = model;
    // Clearing laidOut_ makes the next layoutColumns apply in full for the new model.
    laidOut_ = nullptr;
    setModel(model);
    if (!model)
        return;
    // A node of a tree may choose another column set.
    connect(model, &QAbstractItemModel::modelReset, this, [this, model] {
        // A reset from a model the view no longer shows is ignored, and the columns are laid out
        // again only when the descriptor's address changed.
        if (model_ == model && laidOut_ != &model->descriptor())
            layoutColumns();
    });
    layoutColumns();
}

void GridView::layoutColumns() {
    laidOut_ = &model_->descriptor();
    const QFontMetrics fm(horizontalHeader()->font());
    const GridDescriptor &descriptor = model_->descriptor();
    for (int c = 0; c < descriptor.columns.size(); ++c) {
        const ColumnDescriptor &col = descriptor.columns[c];
        setColumnHidden(c, !col.shown);
        const int caption = fm.horizontalAdvance(QString::fromLatin1(col.caption)) + 16;
        // For example, a widthTwips of 1200 gives 80 pixels. With no widthTwips, the width is the
        // caption's width plus 16 pixels, and an extraTwips of 300 adds 20 more.
        setColumnWidth(c, col.widthTwips ? col.widthTwips / kTwipsPerPixel
                                         : caption + col.extraTwips / kTwipsPerPixel);
    }
    horizontalHeader()->setStretchLastSection(false);
}

int GridView::currentNumber() const {
    const QModelIndex i = currentIndex();
    // Returns 0 without a model or a current cell.
    return model_ && i.isValid() ? model_->rowNumber(i.row()) : 0;
}

QList<int> GridView::selectedNumbers() const {
    QList<int> out;
    if (!model_)
        return out;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        out << model_->rowNumber(i.row());
    // When no whole row is selected, only the current row's number is returned.
    if (out.isEmpty() && currentIndex().isValid())
        out << currentNumber();
    return out;
}

void GridView::makeCurrent(int row) {
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    // The current column is kept across rows; with no current cell, or a hidden column, the
    // descriptor's currentColumn is used.
    int column =
        currentIndex().isValid() ? currentIndex().column() : model_->descriptor().currentColumn;
    if (isColumnHidden(column))
        column = model_->descriptor().currentColumn;
    const QModelIndex i = model_->index(row, column);
    // ClearAndSelect with Rows leaves exactly this row selected.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                             QItemSelectionModel::Rows);
    scrollTo(i);
}

void GridView::showFound(int row) {
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    makeCurrent(row);
    // The number column tells which row was found: it is scrolled into view, not the
    // current column.
    int number = model_->descriptor().column(QLatin1String(model_->descriptor().numberField));
    if (number < 0 || isColumnHidden(number))
        number = horizontalHeader()->logicalIndexAt(0);
    // The view scrolls fully left first, then to the number cell.
    horizontalScrollBar()->setValue(0);
    if (number >= 0)
        scrollTo(model_->index(row, number));
}

void GridView::sortBy(int column) {
    if (!model_)
        return;
    const int row = currentIndex().row();
    // The row's key is read before the sort, so the same record can be made current again at its
    // new place.
    const QVariantList key = model_->rowKey(row);
    const int keepColumn = currentIndex().isValid() ? currentIndex().column() : column;
    // When sortByClick refuses the column, no indicator is shown and no sorted signal is sent.
    if (!model_->sortByClick(column))
        return;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, model_->sortOrder());
    emit sorted();
    // An empty key makes the first row current, at the column kept from before the sort.
    const int found = key.isEmpty() ? 0 : model_->rowOfKey(key);
    if (found >= 0 && found < model_->rowCount()) {
        const QModelIndex i = model_->index(found, keepColumn);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
        scrollTo(i);
    }
}

QRect GridView::buttonRect(const QRect &cell) {
    const int side = cell.height();
    // The button is a square as tall as the cell at its right edge: a 20-pixel cell ending at x
    // 199 gives x 180 to 199.
    return QRect(cell.right() - side + 1, cell.top(), side, side);
}

bool GridView::isListCell(const QModelIndex &index) const {
    // The cell needs both a list-valued column and the editable flag; read-only list cells show no
    // arrow and open no list.
    return model_ && index.isValid() &&
           pickedFromList(model_->descriptor().columns[index.column()].kind) &&
           (index.flags() & Qt::ItemIsEditable);
}

void GridView::openDropDown(const QModelIndex &index) {
    if (!isListCell(index))
        return;
    // A persistent index follows the cell if rows move and turns invalid on a reset, which
    // storeDropDown checks.
    dropDownCell_ = index;
    dropDown_->clear();
    dropDown_->addItems(index.data(GridModel::kValueListRole).toStringList());
    const QList<QListWidgetItem *> at =
        dropDown_->findItems(index.data().toString(), Qt::MatchExactly);
    // The list opens on the cell's value, or on the first item when that value is not among the
    // items.
    dropDown_->setCurrentRow(at.isEmpty() ? 0 : dropDown_->row(at.first()));
    // The cell's rectangle is shifted by the viewport's offset because the list is a child of the
    // view, not of the viewport.
    const QRect cell = visualRect(index).translated(viewport()->pos());
    const int rows = std::min(dropDown_->count(), kDropDownRows);
    // For example, 12 values at 18 pixels a row with a 1-pixel frame give min(12, 8) = 8 rows, so
    // 8 * 18 + 2 = 146 pixels.
    const int height = rows * dropDown_->sizeHintForRow(0) + 2 * dropDown_->frameWidth();
    QRect r(cell.left(), cell.bottom() + 1, columnWidth(index.column()), height);
    if (r.bottom() > viewport()->geometry().bottom())
        r.moveBottom(cell.top() - 1); // above the cell near the grid's bottom
    dropDown_->setGeometry(r);
    dropDown_->show();
    dropDown_->raise();
    dropDown_->setFocus();
}

void GridView::closeDropDown() {
    if (!dropDown_->isVisible())
        return;
    // The focus goes back to the grid only if the list had it, so a click elsewhere keeps its own
    // focus.
    const bool hadFocus = dropDown_->hasFocus();
    dropDownCell_ = QPersistentModelIndex();
    dropDown_->hide();
    if (hadFocus)
        setFocus();
}

void GridView::storeDropDown() {
    // The cell and the item are read before closeDropDown clears dropDownCell_.
    const QPersistentModelIndex cell = dropDownCell_;
    QListWidgetItem *item = dropDown_->currentItem();
    closeDropDown();
    // A cell whose row is gone, or a list with no current item, stores nothing.
    if (model_ && cell.isValid() && item)
        model_->setData(cell, item->text(), Qt::EditRole);
}

bool GridView::claims(const QKeyEvent *key) const {
    // Matches Ctrl+N exactly, and F5 only with no modifier.
    return key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_N) ||
           (key->key() == Qt::Key_F5 && key->modifiers() == Qt::NoModifier);
}

bool GridView::runKey(const QKeyEvent *key) {
    // runKey handles the same keys claims() reports, so a key claimed at ShortcutOverride is
    // always acted on when it is pressed.
    if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_N)) {
        emit addRequested();
        return true;
    }
    if (key->key() == Qt::Key_F5 && key->modifiers() == Qt::NoModifier) {
        emit refreshRequested();
        return true;
    }
    return false;
}

bool GridView::event(QEvent *event) {
    // Accepting the override makes Qt deliver these keys to the grid as key presses, instead of
    // firing a window shortcut bound to the same keys.
    if (event->type() == QEvent::ShortcutOverride && claims(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

bool GridView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == dropDown_) {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(event)->key();
            // Return or Enter stores the highlighted value and Escape closes without storing; the
            // list handles every other key itself.
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                storeDropDown();
                return true;
            }
            if (k == Qt::Key_Escape) {
                closeDropDown();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A click anywhere else closes the list.
            QMetaObject::invokeMethod(this, &GridView::closeDropDown, Qt::QueuedConnection);
        }
        // Returning false lets the list process each event it gets, including the ones it also
        // reacts to here.
        return false;
    }
    // A cell editor: Ctrl+A selects its text, never the grid's rows.
    if (auto *edit = qobject_cast<QLineEdit *>(watched);
        edit && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::SelectAll)) {
        // Accepting the override stops any Select All shortcut. The press selects the edit's text
        // and is consumed, while the override returns false so the press still arrives.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            edit->selectAll();
        return event->type() == QEvent::KeyPress;
    }
    // The grid's keys go to the grid (the edit is stored first).
    if (event->type() == QEvent::ShortcutOverride && claims(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && claims(static_cast<QKeyEvent *>(event))) {
        auto *editor = qobject_cast<QWidget *>(watched);
        // The typed text is stored before the editor closes, so Ctrl+N or F5 act on the stored
        // value.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        return runKey(static_cast<QKeyEvent *>(event));
    }
    return QTableView::eventFilter(watched, event);
}

void GridView::keyPressEvent(QKeyEvent *event) {
    if (runKey(event))
        return;
    // Every row is selected only from the grid itself, never while a cell is edited.
    if (event->matches(QKeySequence::SelectAll) && state() == EditingState)
        return;
    // Delete runs Remove (with its question) while no cell is being edited.
    if (event->key() == Qt::Key_Delete &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Modifier test above: the keypad flag is ignored, so the keypad's Delete also runs
        // Remove.
        emit removeRequested();
        return;
    }
    // F4 or Alt+Down opens a list cell's list; on other cells these keys pass to the table.
    const bool opens = event->key() == Qt::Key_F4 ||
                       (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
    if (opens && isListCell(currentIndex())) {
        openDropDown(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent *event) {
    // A drag starts only where it can end in a move.
    setDragEnabled(model_ && model_->dragReorders());
    const QModelIndex index = indexAt(event->position().toPoint());
    // This is decided before the base handler, which may move the current cell. Only a left press
    // inside the arrow square opens the list.
    const bool onButton = event->button() == Qt::LeftButton && isListCell(index) &&
                          buttonRect(visualRect(index)).contains(event->position().toPoint());
    QTableView::mousePressEvent(event);
    if (onButton)
        openDropDown(index);
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    // A list-valued cell changes only through its list.
    if (isListCell(index) && trigger != NoEditTriggers && trigger != CurrentChanged) {
        // Double-click and the edit key open the list. Other triggers, such as a typed key, open
        // nothing, so typing never changes a list cell.
        if (trigger == DoubleClicked || trigger == EditKeyPressed || trigger == AllEditTriggers)
            openDropDown(index);
        return false;
    }
    return QTableView::edit(index, trigger, event);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    // Moving to another row closes the list; moving along the same row keeps it open.
    if (current.row() != previous.row())
        closeDropDown();
    QTableView::currentChanged(current, previous);
}

void GridView::scrollContentsBy(int dx, int dy) {
    // Scrolling closes the list, since it was placed at the cell's old position.
    closeDropDown();
    QTableView::scrollContentsBy(dx, dy);
}

void GridView::startDrag(Qt::DropActions supportedActions) {
    // The test is made again when the drag starts, in case the model stopped reordering after the
    // press.
    if (model_ && model_->dragReorders())
        QTableView::startDrag(supportedActions);
}

void GridView::dragEnterEvent(QDragEnterEvent *event) {
    // Only rows of this grid, while it shows its rows in the order of their places.
    if (model_ && model_->dragReorders() && !model_->rowsOfMimeData(event->mimeData()).isEmpty())
        QTableView::dragEnterEvent(event);
    else
        event->ignore();
}

void GridView::dragMoveEvent(QDragMoveEvent *event) {
    // The same test runs on each move, so the drop indicator shows only over a drag this grid
    // accepts.
    if (model_ && model_->dragReorders() && !model_->rowsOfMimeData(event->mimeData()).isEmpty())
        QTableView::dragMoveEvent(event);
    else
        event->ignore();
}

void GridView::dropEvent(QDropEvent *event) {
    // The base dropEvent is not called, so the view's drag state and indicator are reset here.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    const QList<int> numbers = model_ ? model_->rowsOfMimeData(event->mimeData()) : QList<int>();
    // A drop needs the dragged rows' numbers, a model that reorders by drag, and at least one row
    // to aim at.
    if (numbers.isEmpty() || !model_->dragReorders() || model_->rowCount() == 0) {
        event->ignore();
        return;
    }
    // Before or after the row under the point (its upper or lower half); below the last
    // row: after it.
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // For example, a point in the lower half of row 3 gives row 3 with after true, and a point
    // below the last of 10 rows gives row 9 with after true.
    const int row = index.isValid() ? index.row() : model_->rowCount() - 1;
    const bool after = !index.isValid() || at.y() >= visualRect(index).center().y();
    // The rows are not taken out by the view: the move re-reads the grid.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The target goes out as that row's number, not its row in the view.
    emit rowsDropped(numbers, model_->rowNumber(row), after);
}

} // namespace vantor::gui
