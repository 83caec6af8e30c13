/*
 * Builds one database tab around a GridEditor. The constructor lays out the find field, the grid
 * (beside a node tree when the editor has one), the position caption and the button strip, and
 * bind() attaches a GridModel for the working database. Each command first passes its can* test,
 * then calls the editor with a fresh EditContext; when the result is done, the tab rebuilds the
 * tree or refreshes the grid and selects the row the editor names. updateButtons caches the row
 * count and the node's Add and Remove rules that the can* tests read, so it runs after every
 * refresh and every total change.
 */
#include "grid_tab.h"

#include "form_dialog.h"
#include "grid_view.h"

#include "shell/file_dialogs.h"

#include "shell/prompter.h"

#include "database/working_db.h"
#include "editing/grid_editor.h"
#include "editing/grid_model.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace vantor::gui {

GridTab::GridTab(std::unique_ptr<GridEditor> editor, const QString &addCaption, Prompter &prompter,
                 QWidget *parent)
    : QWidget(parent), editor_(std::move(editor)), prompter_(prompter) {
    // The editor is told the starting file state, which is false until setFileActive runs.
    if (editor_)
        editor_->setFileActive(fileActive_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto *findRow = new QHBoxLayout;
    auto *findLabel = new QLabel(QStringLiteral("Find:"), this);
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("findField"));
    find_->setPlaceholderText(QStringLiteral("rows whose text contains... (Ctrl+F)"));
    find_->setClearButtonEnabled(true);
    findLabel->setBuddy(find_);
    findRow->addWidget(findLabel);
    findRow->addWidget(find_, 1);
    layout->addLayout(findRow);

    view_ = new GridView(this);
    view_->setObjectName(QStringLiteral("grid"));
    // tree_ and treePane_ are made only when the editor has a tree; they stay null otherwise, and
    // every tree step below tests tree_ first.
    if (editor_ && editor_->hasTree()) {
        auto *split = new QSplitter(Qt::Horizontal, this);
        treePane_ = new QWidget(split);
        auto *pane = new QVBoxLayout(treePane_);
        pane->setContentsMargins(0, 0, 0, 0);
        tree_ = new QTreeWidget(treePane_);
        pane->addWidget(tree_);
        tree_->setObjectName(QStringLiteral("tree"));
        tree_->setHeaderHidden(true);
        tree_->setColumnCount(1);
        tree_->setMinimumWidth(200);
        split->addWidget(treePane_);
        split->addWidget(view_);
        split->setStretchFactor(1, 1);
        // The grid takes all extra width, and the tree starts at 220 of the 1000 pixels.
        split->setSizes({220, 780});
        layout->addWidget(split, 1);
        // Choosing another node re-reads the grid for it. A null item, which appears while the
        // tree is being cleared, is ignored.
        connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
            if (item)
                refresh();
        });
    } else {
        layout->addWidget(view_, 1);
    }

    auto *strip = new QHBoxLayout;
    position_ = new QLabel(QStringLiteral("0 / 0"), this);
    position_->setObjectName(QStringLiteral("position"));
    position_->setFrameShape(QFrame::StyledPanel);
    position_->setFrameShadow(QFrame::Sunken);
    position_->setMinimumWidth(110);
    position_->setAlignment(Qt::AlignCenter);
    strip->addWidget(position_);
    strip->addStretch(1);
    addButton_ = new QPushButton(addCaption, this);
    moveToButton_ = new QPushButton(QStringLiteral("&Move To..."), this);
    removeButton_ = new QPushButton(QStringLiteral("&Remove"), this);
    clearButton_ = new QPushButton(QStringLiteral("&Clear"), this);
    // The strip runs in this order: Add, one button per editor file action, then Move To, Remove
    // and Clear.
    QList<QPushButton *> buttons{addButton_};
    if (editor_)
        for (const FileAction &a : editor_->fileActions()) {
            auto *b = new QPushButton(QString::fromLatin1(a.caption), this);
            // The index is taken before the append, so button i runs the editor's i-th file action
            // and actionButtons_ keeps the same order.
            const int index = static_cast<int>(actionButtons_.size());
            connect(b, &QPushButton::clicked, this, [this, index] { runFileAction(index); });
            actionButtons_ << b;
            buttons << b;
        }
    buttons << moveToButton_ << removeButton_ << clearButton_;
    for (QPushButton *b : buttons) {
        b->setAutoDefault(false);
        strip->addWidget(b);
    }
    layout->addLayout(strip);

    connect(addButton_, &QPushButton::clicked, this, &GridTab::add);
    connect(moveToButton_, &QPushButton::clicked, this, &GridTab::moveTo);
    connect(removeButton_, &QPushButton::clicked, this, &GridTab::remove);
    connect(clearButton_, &QPushButton::clicked, this, &GridTab::clear);
    connect(view_, &GridView::addRequested, this, &GridTab::add);
    connect(view_, &GridView::refreshRequested, this, &GridTab::refresh);
    connect(view_, &GridView::removeRequested, this, &GridTab::remove);
    connect(view_, &GridView::rowsDropped, this, &GridTab::dropRows);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in viewport coordinates and is mapped to global ones for the window's
    // menu.
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        emit rowMenuRequested(view_->viewport()->mapToGlobal(at));
    });
    // A header sort of a grid whose order is part of the file marks it changed.
    connect(view_, &GridView::sorted, this, [this] {
        // With no file under edit, a sort emits nothing.
        if (editor_ && editor_->sortMarksModified() && fileActive_)
            emit modified();
    });
    // With WidgetWithChildrenShortcut, Ctrl+F works while the focus is anywhere inside this tab,
    // so each tab's own find field takes it.
    auto *findKey =
        new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(findKey, &QShortcut::activated, this, [this] {
        find_->setFocus();
        find_->selectAll();
    });
    // Each keystroke re-filters the model and makes the first remaining row current; showFound
    // does nothing when no row remains.
    connect(find_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (model_)
            model_->setTextFilter(text);
        view_->showFound(0);
    });
    updateButtons();
}

GridTab::~GridTab() {
    // The view drops the model here because model_ is destroyed with the members before QWidget
    // deletes the view as a child.
    view_->setGridModel(nullptr);
}

EditContext GridTab::context() {
    // Callers reach this only with db_ set, because each one first needs model_, and model_ is
    // built only with a database. The callback forwards the editor's change reports as modified().
    return EditContext{*db_, prompter_, [this] { emit modified(); }};
}

void GridTab::bind(WorkingDatabase *db) {
    // Rebinding the same database is skipped once a model exists, or when there is no editor to
    // build one, so the filter and selection stay.
    if (db == db_ && (model_ || !editor_))
        return;
    view_->setGridModel(nullptr);
    model_.reset();
    db_ = db;
    if (db_ && editor_) {
        model_ = std::make_unique<GridModel>(*editor_, context());
        // The new model starts with whatever text the find field already holds.
        model_->setTextFilter(find_->text());
        view_->setGridModel(model_.get());
        connect(model_.get(), &GridModel::totalChanged, this, [this] {
            updatePosition();
            updateButtons();
        });
        // setModel gives the view a new selection model, so this connection is made again on each
        // bind.
        connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &GridTab::updatePosition);
    }
    updatePosition();
    updateButtons();
}

void GridTab::setTopWidget(QWidget *widget) {
    // The layout is the QVBoxLayout the constructor made, so index 0 puts the widget above the
    // find row.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, widget);
}

void GridTab::refreshKeepingRow() {
    const int position = view_->currentIndex().row();
    refresh();
    // For example, row 7 with 5 rows left makes row 4 current. The max with 0 keeps the bound at 0
    // for an empty grid, where makeCurrent then does nothing.
    if (model_ && position >= 0)
        view_->makeCurrent(std::clamp(position, 0, std::max(model_->rowCount() - 1, 0)));
}

void GridTab::setFileActive(bool active) {
    fileActive_ = active;
    if (editor_)
        editor_->setFileActive(active);
    updateButtons();
}

bool GridTab::canAdd() const {
    return model_ && fileActive_ && addable_ && nodeAdds_;
}
bool GridTab::canRemove() const {
    return model_ && rowsInScope_ >= 1 && nodeRemoves_;
}
// model_ exists only when editor_ does, so editor_ needs no test here. Move To needs more than one
// row in scope, while canMoveOne also admits a single removable row.
bool GridTab::canMove() const {
    return model_ && editor_->moveDeclaration() && rowsInScope_ > 1;
}
bool GridTab::canMoveOne() const {
    return canRemove() && editor_->moveDeclaration();
}
bool GridTab::canSort() const {
    return model_ && fileActive_ && addable_;
}

void GridTab::updatePosition() {
    // With row 2 current of 10, the caption shows "3 / 10"; with no current row, row -1 shows as
    // "0 / 10".
    const int row = model_ ? view_->currentIndex().row() : -1;
    position_->setText(QString::number(row + 1) + QStringLiteral(" / ") +
                       QString::number(model_ ? model_->totalRows() : 0));
}

void GridTab::updateButtons() {
    // These defaults hold with no model. canAdd and canRemove then fall to false through addable_
    // and rowsInScope_, not through the node rules.
    rowsInScope_ = 0;
    addable_ = false;
    nodeAdds_ = nodeRemoves_ = true;
    if (model_) {
        // On an SqlError, the values read before the failing query stay and the rest keep the
        // defaults.
        try {
            rowsInScope_ = editor_->rowCount(*db_);
            addable_ = editor_->canAdd(*db_);
            nodeAdds_ = editor_->nodeTakesAdd(*db_);
            nodeRemoves_ = editor_->nodeTakesRemove();
        } catch (const SqlError &) {
        }
    }
    addButton_->setEnabled(canAdd());
    // File action buttons need only a model and an active file, not the node rules.
    for (QPushButton *b : actionButtons_)
        b->setEnabled(model_ && fileActive_);
    moveToButton_->setEnabled(canMove());
    removeButton_->setEnabled(canRemove());
    clearButton_->setEnabled(canClear());
    // The toolbar and menus re-read the can* tests on this signal.
    emit commandsChanged();
}

void GridTab::selectNumber(int number) {
    if (!model_)
        return;
    // A number of 0 or below, or one not found in the grid, makes the first row current.
    const int row = number > 0 ? model_->rowOfNumber(number) : -1;
    view_->makeCurrent(row >= 0 ? row : 0);
    view_->setFocus();
}

void GridTab::add() {
    if (!canAdd())
        return;
    EditContext ctx = context();
    std::unique_ptr<EditForm> form = editor_->addForm(ctx);
    // A null form ends the command, and so does Cancel in the dialog, without any change.
    if (!form || !showForm(*form, prompter_, this))
        return;
    const EditResult r = editor_->add(ctx, *form);
    if (!r.done())
        return;
    if (tree_)
        showTree(false); // on the node the row went to
    selectNumber(r.selectNo);
}

void GridTab::remove() {
    if (!canRemove())
        return;
    // The position is taken before the remove because the rows are re-read after it.
    const int position = view_->currentIndex().row();
    EditContext ctx = context();
    // selectedNumbers falls back to the current row's number when no whole row is selected.
    const EditResult r = editor_->remove(ctx, view_->selectedNumbers());
    if (!r.done())
        return;
    if (tree_)
        showTree(false);
    // Back to the remembered position, the last row when fewer rows remain.
    view_->makeCurrent(std::clamp(position, 0, model_->rowCount() - 1));
}

void GridTab::clear() {
    if (!canClear())
        return;
    EditContext ctx = context();
    if (!editor_->clear(ctx).done())
        return;
    // showTree ends in refresh itself, so only one of the two runs.
    if (tree_)
        showTree(false);
    else
        refresh();
}

void GridTab::runFileAction(int index) {
    // The index is tested against the editor's action list, and a tab without file dialogs cannot
    // pick a file.
    if (!model_ || !fileActive_ || !files_ || index < 0 || index >= editor_->fileActions().size())
        return;
    const FileAction &a = editor_->fileActions()[index];
    const QString path =
        files_->genericFile(this, SsuDialogKind::Open, QString::fromLatin1(a.extension));
    // An empty path ends the action before any work.
    if (path.isEmpty())
        return;
    EditContext ctx = context();
    // The wait cursor covers only the editor's work and is restored before any status text or
    // message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FileActionResult r = editor_->runFileAction(ctx, QString::fromLatin1(a.verb), path);
    QApplication::restoreOverrideCursor();
    if (!r.report.isEmpty())
        emit statusMessage(r.report);
    // The lines skipped, with their numbers and reasons, in the box's details.
    if (!r.details.isEmpty())
        prompter_.tellDetails(r.report, r.details.join(QLatin1Char('\n')),
                              QString::fromLatin1(a.caption).trimmed(), PromptIcon::Information);
    // Only a Done outcome re-reads the grid, although a report and details may be shown for other
    // outcomes too.
    if (r.outcome == EditOutcome::Done) {
        if (tree_)
            showTree(false);
        else
            refresh();
    }
}

void GridTab::showChanges() {
    if (!model_)
        return;
    const int position = view_->currentIndex().row();
    if (tree_)
        showTree(false);
    else
        refresh();
    // showTree or refresh has made row 0 current; the clamp puts back the old row, or the last one
    // when fewer remain.
    if (position >= 0)
        view_->makeCurrent(std::clamp(position, 0, std::max(model_->rowCount() - 1, 0)));
}

void GridTab::activate() {
    // With a tree and a model, the tree is built on its initial node. Otherwise refresh runs,
    // which only closes the drop-down when there is no model.
    if (tree_ && model_)
        showTree(true);
    else
        refresh();
}

namespace {

// Walks every item, top-level and nested, in preorder, matching the key held in UserRole; with
// duplicate keys the first match wins.
QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &key) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

// Copies a node and its children recursively. The items have no owner until they are added to the
// tree.
QTreeWidgetItem *nodeItem(const GridNode &n) {
    auto *item = new QTreeWidgetItem(QStringList{n.text});
    item->setData(0, Qt::UserRole, n.key);
    for (const GridNode &c : n.children)
        item->addChild(nodeItem(c));
    return item;
}

} // namespace

void GridTab::showTree(bool initial) {
    if (!tree_)
        return;
    GridTree t;
    if (model_) {
        try {
            // On an SqlError the tree is built empty.
            t = editor_->tree(*db_);
        } catch (const SqlError &) {
        }
    }
    {
        // Signals are blocked while the tree is cleared and refilled, so currentItemChanged does
        // not refresh for each item; one refresh follows at the end.
        const QSignalBlocker quiet(tree_);
        tree_->clear();
        for (const GridNode &root : t.roots) {
            QTreeWidgetItem *item = nodeItem(root);
            tree_->addTopLevelItem(item);
            item->setExpanded(true);
        }
        // The initial node is used when initial is true, the editor's current node otherwise, and
        // the initial node when that one is gone. A null item leaves the tree with no current
        // item.
        QTreeWidgetItem *item = findNode(tree_, initial ? t.initial : editor_->node());
        if (!item)
            item = findNode(tree_, t.initial);
        tree_->setCurrentItem(item);
    }
    refresh();
    emit treeBuilt();
}

void GridTab::showRow(const QString &node, int number) {
    if (tree_ && !node.isEmpty()) {
        if (QTreeWidgetItem *item = findNode(tree_, node)) {
            // The signal is blocked so the grid is not refreshed twice; the refresh below passes
            // the node to the editor.
            const QSignalBlocker quiet(tree_);
            tree_->setCurrentItem(item);
        }
    }
    refresh();
    selectNumber(number);
}

void GridTab::frameTree(const QString &title, QWidget *below) {
    // Only a tab built with a tree has a pane to frame.
    if (!treePane_)
        return;
    auto *frame = new QGroupBox(title, treePane_);
    auto *inner = new QVBoxLayout(frame);
    // Adding tree_ to the frame's layout moves it out of the pane into the group box.
    inner->addWidget(tree_, 1);
    if (below)
        inner->addWidget(below);
    treePane_->layout()->addWidget(frame);
}

void GridTab::moveBy(int delta) {
    // Either test admits a move; the editor gets the count of selected rows, the current row's
    // number and delta.
    if (!canMove() && !canMoveOne())
        return;
    EditContext ctx = context();
    const int selected = static_cast<int>(view_->selectionModel()->selectedRows().size());
    const EditResult r = editor_->moveBy(ctx, selected, view_->currentNumber(), delta);
    if (r.done())
        selectNumber(r.selectNo);
}

void GridTab::moveTo() {
    if (!canMove() && !canMoveOne())
        return;
    EditContext ctx = context();
    auto form = editor_->moveToForm(ctx, view_->currentNumber());
    if (!form || !showForm(*form, prompter_, this))
        return;
    const EditResult r = editor_->moveTo(ctx, *form);
    if (r.done())
        selectNumber(r.selectNo);
}

void GridTab::dropRows(const QList<int> &numbers, int target, bool after) {
    // A drop with no numbers, or where no move is allowed, does nothing.
    if ((!canMove() && !canMoveOne()) || numbers.isEmpty())
        return;
    EditContext ctx = context();
    const EditResult r = editor_->dropRows(ctx, numbers, target, after);
    if (!r.done())
        return;
    if (tree_)
        showTree(false);
    // The moved rows stay selected, the first of them current.
    const int first = model_->rowOfNumber(r.selectNo);
    view_->makeCurrent(first >= 0 ? first : 0);
    if (first >= 0 && numbers.size() > 1) {
        // For example, three rows whose first lands at row 5 of 20 select rows 5 to 7, and the min
        // keeps the last row inside the grid. makeCurrent selects only the first row, so the block
        // is added with Select.
        const int last =
            std::min(first + static_cast<int>(numbers.size()) - 1, model_->rowCount() - 1);
        view_->selectionModel()->select(
            QItemSelection(model_->index(first, 0), model_->index(last, 0)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    view_->setFocus();
}

void GridTab::sort() {
    // Sorts by the current cell's column, as a click on its header would.
    if (canSort() && view_->currentIndex().isValid())
        view_->sortBy(view_->currentIndex().column());
}

void GridTab::refresh() {
    // The drop-down closes even without a model, since its cell is about to be re-read.
    view_->closeDropDown();
    if (!model_)
        return;
    // The tree's current node goes to the editor before select, so the model reads that node's
    // rows and columns.
    if (tree_ && tree_->currentItem())
        editor_->chooseNode(*db_, tree_->currentItem()->data(0, Qt::UserRole).toString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_->select();
    QApplication::restoreOverrideCursor();
    // After every refresh the first row is current and the grid has the focus; callers that want
    // another row set it afterwards.
    view_->makeCurrent(0);
    view_->setFocus();
    updatePosition();
    updateButtons();
}

} // namespace vantor::gui
