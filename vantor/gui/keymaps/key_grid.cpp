/*
 * Builds the key grid for one key kind: a GridView over a GridModel that reads its rows through a
 * KeyGridEditor over the session's key list of that kind, plus the add and remove buttons. The
 * model is made only when a working database is given. Without one, refresh stops after the
 * too-many report, and selectedCode and selectCode do nothing or give -1. Adding and removing go
 * through the key-map editing functions on the session's maps. Each then refreshes the grid,
 * selects a row and emits edited().
 */
#include "key_grid.h"

#include "rc_new_dialog.h"

#include "database/grid_view.h"

#include "database/working_db.h"
#include "editing/grid_model.h"
#include "keymaps/key_grid_editor.h"
#include "keymaps/key_map_editing.h"
#include "keymaps/key_map_session.h"
#include "shell/prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor::gui {

KeyGrid::KeyGrid(KeyMapSession &session, KeyKind kind, WorkingDatabase *db, Prompter &prompter,
                 QWidget *parent)
    : QWidget(parent), session_(session), kind_(kind), db_(db), prompter_(prompter),
      editor_(std::make_unique<KeyGridEditor>(session, kind)) {
    // The default picker shows the New Key dialog with the session's key names; setKeyPicker
    // replaces it.
    picker_ = [this](int code) { return RcNewDialog::pick(code, session_.names(), this); };
    view_ = new GridView(this);
    view_->setObjectName(QStringLiteral("gridKeys"));
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setMaximumWidth(560);
    // Without a database model_ stays null, so the view has no model and no rows.
    if (db_) {
        model_ =
            new GridModel(*editor_, EditContext{*db_, prompter_, [this] { emit edited(); }}, this);
        view_->setGridModel(model_);
        view_->horizontalHeader()->setSectionResizeMode(kKeyNameColumn, QHeaderView::Stretch);
    }

    addButton_ = new QPushButton(QStringLiteral("Add New Key"), this);
    removeButton_ = new QPushButton(QStringLiteral("Remove Key"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton_);
    buttons->addWidget(removeButton_);
    buttons->addStretch();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view_, 1);
    lay->addLayout(buttons);

    connect(addButton_, &QPushButton::clicked, this, &KeyGrid::addKey);
    connect(removeButton_, &QPushButton::clicked, this, &KeyGrid::removeKey);
    connect(view_, &GridView::addRequested, this, &KeyGrid::addKey);
    connect(view_, &GridView::refreshRequested, this, [this] { refresh(); });
}

// The model is a child widget object, which the QWidget base would delete only after editor_ has
// already been destroyed as a member, so it is deleted here first.
KeyGrid::~KeyGrid() {
    delete model_; // before the editor it reads
}

void KeyGrid::refresh(bool tellTooMany) {
    // The too-many report needs an open bank and an edited key list, and it runs even without a
    // database.
    if (tellTooMany && session_.bankOpen())
        if (const KeyList *keys = session_.maps().editedKeys(kind_))
            keysShowable(*keys, prompter_);
    if (!db_)
        return;
    // A failed database read is shown as a warning under the editor's refresh title instead of
    // leaving this method.
    try {
        editor_->fill(*db_);
    } catch (const SqlError &e) {
        prompter_.warn(e.message(), editor_->texts().refreshTitle);
    }
}

int KeyGrid::selectedCode() const {
    if (!model_)
        return -1;
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    // Single selection leaves at most one row, and the code is taken from that row's stored key
    // code column.
    return model_->stored(rows.first().row(), kKeyCodeColumn).toInt();
}

void KeyGrid::selectCode(int code) {
    if (!model_ || code < 0)
        return;
    // A code that is not listed gives row -1, and the selection then stays where it was.
    const int row = model_->rowOfKey({QVariant(code)});
    if (row >= 0)
        view_->makeCurrent(row);
}

void KeyGrid::addKey() {
    if (!session_.bankOpen())
        return;
    if (vantor::addKey(session_.maps(), kind_, picker_, prompter_)) {
        refresh();
        if (const KeyList *keys = session_.maps().editedKeys(kind_))
            selectCode(static_cast<int>(keys->size()) - 1);
        emit edited();
    }
}

void KeyGrid::removeKey() {
    const int code = selectedCode();
    // No selection (-1) or a refused removal stops before any refresh or signal.
    if (code < 0 || !vantor::removeKey(session_.maps(), kind_, code, prompter_))
        return;
    refresh();
    // The same code stays selected, or the last row.
    if (const KeyList *keys = session_.maps().editedKeys(kind_))
        selectCode(std::min(code, static_cast<int>(keys->size()) - 1));
    emit edited();
}

} // namespace vantor::gui
