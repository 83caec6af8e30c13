#include "grid_tab.h"

#include "form_dialog.h"
#include "grid_view.h"

#include "database/working_db.h"
#include "editing/grid_editor.h"
#include "editing/grid_model.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vantor::gui {

GridTab::GridTab(std::unique_ptr<GridEditor> editor, const QString &addCaption, Prompter &prompter,
                 QWidget *parent)
    : QWidget(parent), editor_(std::move(editor)), prompter_(prompter) {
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
    layout->addWidget(view_, 1);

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
    for (QPushButton *b : {addButton_, moveToButton_, removeButton_, clearButton_}) {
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
    auto *findKey =
        new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(findKey, &QShortcut::activated, this, [this] {
        find_->setFocus();
        find_->selectAll();
    });
    connect(find_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (model_)
            model_->setTextFilter(text);
        view_->makeCurrent(0);
    });
    updateButtons();
}

GridTab::~GridTab() {
    view_->setGridModel(nullptr);
}

EditContext GridTab::context() {
    return EditContext{*db_, prompter_, [this] { emit modified(); }};
}

void GridTab::bind(WorkingDatabase *db) {
    if (db == db_ && (model_ || !editor_))
        return;
    view_->setGridModel(nullptr);
    model_.reset();
    db_ = db;
    if (db_ && editor_) {
        model_ = std::make_unique<GridModel>(*editor_, context());
        model_->setTextFilter(find_->text());
        view_->setGridModel(model_.get());
        connect(model_.get(), &GridModel::totalChanged, this, [this] {
            updatePosition();
            updateButtons();
        });
        connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &GridTab::updatePosition);
    }
    updatePosition();
    updateButtons();
}

void GridTab::setFileActive(bool active) {
    fileActive_ = active;
    updateButtons();
}

bool GridTab::canAdd() const {
    return model_ && fileActive_;
}
bool GridTab::canRemove() const {
    return model_ && rowsInScope_ >= 1;
}
bool GridTab::canMove() const {
    return model_ && editor_->moveSpec() && rowsInScope_ > 1;
}

void GridTab::updatePosition() {
    const int row = model_ ? view_->currentIndex().row() : -1;
    position_->setText(QString::number(row + 1) + QStringLiteral(" / ") +
                       QString::number(model_ ? model_->totalRows() : 0));
}

void GridTab::updateButtons() {
    rowsInScope_ = 0;
    if (model_) {
        try {
            rowsInScope_ = editor_->rowCount(*db_);
        } catch (const SqlError &) {
        }
    }
    addButton_->setEnabled(canAdd());
    moveToButton_->setEnabled(canMove());
    removeButton_->setEnabled(canRemove());
    clearButton_->setEnabled(canRemove());
    emit commandsChanged();
}

void GridTab::selectNumber(int number) {
    if (!model_)
        return;
    const int row = number > 0 ? model_->rowOfNumber(number) : -1;
    view_->makeCurrent(row >= 0 ? row : 0);
    view_->setFocus();
}

void GridTab::add() {
    if (!canAdd())
        return;
    EditContext ctx = context();
    std::unique_ptr<EditForm> form = editor_->addForm(ctx);
    if (!form || !showForm(*form, prompter_, this))
        return;
    const EditResult r = editor_->add(ctx, *form);
    if (r.done())
        selectNumber(r.selectNo);
}

void GridTab::remove() {
    if (!canRemove())
        return;
    const int position = view_->currentIndex().row();
    EditContext ctx = context();
    const EditResult r = editor_->remove(ctx, view_->selectedNumbers());
    if (r.done())
        // Back to the remembered position, the last row when fewer rows remain.
        view_->makeCurrent(std::clamp(position, 0, model_->rowCount() - 1));
}

void GridTab::clear() {
    if (!canRemove())
        return;
    EditContext ctx = context();
    if (editor_->clear(ctx).done())
        refresh();
}

void GridTab::moveBy(int delta) {
    if (!canMove())
        return;
    EditContext ctx = context();
    const int selected = static_cast<int>(view_->selectionModel()->selectedRows().size());
    const EditResult r = editor_->moveBy(ctx, selected, view_->currentNumber(), delta);
    if (r.done())
        selectNumber(r.selectNo);
}

void GridTab::moveTo() {
    if (!canMove())
        return;
    EditContext ctx = context();
    auto form = editor_->moveToForm(ctx, view_->currentNumber());
    if (!form || !showForm(*form, prompter_, this))
        return;
    const EditResult r = editor_->moveTo(ctx, *form);
    if (r.done())
        selectNumber(r.selectNo);
}

void GridTab::sort() {
    if (canSort() && view_->currentIndex().isValid())
        view_->sortBy(view_->currentIndex().column());
}

void GridTab::refresh() {
    view_->closeDropDown();
    if (!model_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_->select();
    QApplication::restoreOverrideCursor();
    view_->makeCurrent(0);
    view_->setFocus();
    updatePosition();
    updateButtons();
}

} // namespace vantor::gui
