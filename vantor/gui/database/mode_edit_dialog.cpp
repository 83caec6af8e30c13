/*
 * Edits the mode names held by a ModeEditList, shown in a list widget beside a name field and the
 * Add, Rename and "Delete Mode" buttons. Each command passes the field's text or the current row
 * to the list and reports any message it returns through the Prompter. On success, show() rebuilds
 * the widget from list_.names(). Picking a row copies its name into the field, and Delete or
 * Backspace in the list deletes the current row through the event filter. Apply and Cancle only
 * accept or reject, because the list is changed as each command runs.
 */
#include "mode_edit_dialog.h"

#include "shell/typing_guard.h"

#include "database/connect_modes.h"
#include "shell/prompter.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vantor::gui {

namespace {

// An empty optional means the list operation succeeded, so nothing is shown; only a returned
// message is put up, with its own title and icon and an Ok button.
void tellMessage(Prompter &p, const std::optional<FormMessage> &m) {
    if (m)
        p.ask(m->text, m->title, PromptButtons::Ok, m->icon);
}

} // namespace

ModeEditDialog::ModeEditDialog(ModeEditList &list, Prompter &prompter, QWidget *parent)
    : QDialog(parent), list_(list), prompter_(prompter) {
    setObjectName(QStringLiteral("frmModeEdit"));
    setWindowTitle(QStringLiteral("Mode Edit"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Mode Name:"), this), 0, 0);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txtModeName"));
    grid->addWidget(name_, 0, 1);
    view_ = new QListWidget(this);
    view_->setObjectName(QStringLiteral("lstMode"));
    view_->installEventFilter(this);
    grid->addWidget(view_, 1, 0, 1, 2);
    auto *side = new QVBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Add"), this);
    auto *rename = new QPushButton(QStringLiteral("Rename"), this);
    auto *remove = new QPushButton(QStringLiteral("Delete Mode"), this);
    for (QPushButton *b : {add, rename, remove}) {
        // With auto-default off, no button becomes the dialog's default, so Enter in the name
        // field reaches returnPressed and adds the name instead of also clicking a button.
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    side->addStretch(1);
    grid->addLayout(side, 0, 2, 2, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole)
        ->setAutoDefault(false);
    buttons->addButton(QStringLiteral("Cancle"), QDialogButtonBox::RejectRole)
        ->setAutoDefault(false);
    grid->addWidget(buttons, 2, 0, 1, 3);

    // "," separates the names in the file: it is never typed.
    guardTyping(name_, [](const QString &t) { return ModeEditList::accepts(t); });
    connect(name_, &QLineEdit::returnPressed, this, &ModeEditDialog::addName);
    connect(add, &QPushButton::clicked, this, &ModeEditDialog::addName);
    connect(rename, &QPushButton::clicked, this, &ModeEditDialog::renameSelected);
    connect(remove, &QPushButton::clicked, this, &ModeEditDialog::deleteSelected);
    connect(view_, &QListWidget::currentTextChanged, this, [this](const QString &t) {
        // An empty text (no current item) leaves whatever is typed in the field as it is.
        if (!t.isEmpty())
            name_->setText(t);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Starts with the first name current but the field empty; show() blocks the list's signals, so
    // selecting row 0 copies nothing into the field.
    show(0);
    name_->clear();
    resize(360, 300);
}

void ModeEditDialog::show(int select) {
    // Blocking signals keeps the clear-and-refill from firing currentTextChanged and overwriting
    // the name field with a name from the list.
    const QSignalBlocker quiet(view_);
    view_->clear();
    view_->addItems(list_.names());
    view_->setCurrentRow(select);
}

void ModeEditDialog::addName() {
    // On success the new name is expected last, so with 3 names before the add, show(3) selects
    // the fourth one and the field is emptied for the next name.
    const auto m = list_.add(name_->text());
    tellMessage(prompter_, m);
    if (m)
        return;
    show(static_cast<int>(list_.names().size()) - 1);
    name_->clear();
    name_->setFocus();
}

void ModeEditDialog::renameSelected() {
    // The row may be -1 when nothing is current; it is passed to rename as it is, and the message
    // rename returns decides the outcome.
    const int row = view_->currentRow();
    const auto m = list_.rename(row, name_->text());
    tellMessage(prompter_, m);
    if (!m)
        show(row);
}

void ModeEditDialog::deleteSelected() {
    if (view_->currentRow() < 0)
        return;
    // remove() returns the row to select afterwards, which show() makes current in the rebuilt
    // list.
    show(list_.remove(view_->currentRow()));
}

bool ModeEditDialog::eventFilter(QObject *watched, QEvent *event) {
    // Only key presses on the list are taken; Delete and Backspace are consumed so the list widget
    // never handles them itself.
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
            deleteSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vantor::gui
