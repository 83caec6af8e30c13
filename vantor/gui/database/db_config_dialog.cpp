/*
 * Builds the DB Configuration dialog as a thin window over DBConfigEditor, which holds the
 * configuration list, the selected entry, each field's text and the checks. Every action (choosing
 * an entry, Add, Delete, Apply) calls the editor first, and then show() rewrites the combo box,
 * every field and Apply's enabling from it. Typing passes through the editor's type() filter,
 * which may replace the text. Only the bank number field is checked on leaving, through the event
 * filter, and closing_ turns that check off once the dialog is rejected.
 */
#include "db_config_dialog.h"

#include "shell/app_state.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

using F = DBConfigEditor;

// One row of the field grid: the editor field it edits, its label, the widget's object name, a
// maximum length that is applied only when positive, and whether the label and edit are visible.
struct FieldRow {
    F::Field field;
    const char *label;
    const char *name;
    int maxLength;
    bool shown;
};

// Rows in display order. The bank magic row is built but hidden, so edits_ still holds a line edit
// for it and show() still fills it.
constexpr FieldRow kRows[] = {
    {F::kBankNum, "UserDB BankNum:", "txtBkNum", 2, true},
    {F::kBankMagic, "UserDB BankMagic:", "txtBkMagic", 10, false},
    {F::kSatNum, "SAT Max Num:", "txtSatNum", 0, true},
    {F::kTpNum, "TP Max Num:", "txtTpNum", 0, true},
    {F::kSrvNum, "SRV Max Num:", "txtSrvNum", 8, true},
    {F::kNvmOffset, "NVM DB offset:", "txtNvmOffset", 0, true},
    {F::kGroupNum, "Group Max Num:", "txtGroupNum", 0, true},
    {F::kConnectNum, "Connect Max Num:", "txtConnectNum", 0, true},
    {F::kLnbNum, "LNB Max Num:", "txtLnbNum", 0, true},
};

} // namespace

// The editor stores through storeDBConfigs with app captured by reference, so app must outlive the
// dialog.
DbConfigDialog::DbConfigDialog(AppState &app, Prompter &prompter, QWidget *parent)
    : QDialog(parent), editor_(app.dbConfigs, prompter, [&app](const QList<DBConfigEntry> &c) {
          return storeDBConfigs(app, c);
      }) {
    setObjectName(QStringLiteral("frmDBConfig"));
    setWindowTitle(QStringLiteral("DB Configuration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *top = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("User DB Config"), this);
    auto *grid = new QGridLayout(frame);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Current Edit Config BankNum:"), frame), row, 0);
    config_ = new QComboBox(frame);
    config_->setObjectName(QStringLiteral("cmbConfig"));
    grid->addWidget(config_, row, 1);
    auto *addButton = new QPushButton(QStringLiteral("Add Config"), frame);
    auto *deleteButton = new QPushButton(QStringLiteral("Delete Current Config"), frame);
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(addButton);
    listButtons->addWidget(deleteButton);
    grid->addLayout(listButtons, ++row, 0, 1, 2);
    // Each row takes the next grid row; after the kNvmOffset row a note spanning both columns
    // takes one more, so later rows shift down by one.
    for (const FieldRow &r : kRows) {
        auto *edit = new QLineEdit(frame);
        edit->setObjectName(QLatin1String(r.name));
        if (r.maxLength > 0)
            edit->setMaxLength(r.maxLength);
        edits_[r.field] = edit;
        auto *label = new QLabel(QLatin1String(r.label), frame);
        label->setBuddy(edit);
        ++row;
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        label->setVisible(r.shown);
        edit->setVisible(r.shown);
        if (r.field == F::kNvmOffset) {
            auto *note = new QLabel(QStringLiteral("offset: relative to the NVM (= 24 + Settings "
                                                   "lenght(340) + Timer lenght)"),
                                    frame);
            note->setWordWrap(true);
            grid->addWidget(note, ++row, 0, 1, 2);
        }
        // Every user edit goes through editor_.type with the field's stored text and the new text.
        // If the kept text differs, it replaces the edit and the cursor steps back one, clamped to
        // the kept length. Example: typing at the end of "12" gives t "12a"; if "12" is kept, the
        // cursor moves from 3 to 2.
        connect(edit, &QLineEdit::textEdited, this, [this, edit, f = r.field](const QString &t) {
            if (showing_)
                return;
            const QString kept = editor_.type(f, editor_.text(f), t);
            if (kept != t) {
                const int cursor = std::max(edit->cursorPosition() - 1, 0);
                edit->setText(kept);
                edit->setCursorPosition(std::min<int>(cursor, kept.size()));
            }
            // Apply follows the editor's pending state after each keystroke.
            apply_->setEnabled(editor_.applyEnabled());
        });
    }
    // Only the bank number field is watched for leaving.
    edits_[F::kBankNum]->installEventFilter(this);
    top->addWidget(frame);

    auto *buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    apply_ = new QPushButton(QStringLiteral("Apply"), this);
    buttons->addStretch(1);
    // autoDefault is off, so Enter in a field does not press OK, Cancel or Apply.
    for (QPushButton *b : {ok_, cancel_, apply_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);

    // activated fires only for a user's choice, not for setCurrentIndex in show(), so refilling
    // the box does not select again.
    connect(config_, &QComboBox::activated, this, [this](int i) {
        editor_.select(i);
        show();
    });
    connect(addButton, &QPushButton::clicked, this, &DbConfigDialog::addConfig);
    connect(deleteButton, &QPushButton::clicked, this, &DbConfigDialog::deleteConfig);
    connect(ok_, &QPushButton::clicked, this, &DbConfigDialog::ok);
    connect(cancel_, &QPushButton::clicked, this, &DbConfigDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &DbConfigDialog::apply);
    // Inside this class the private show() hides QWidget::show, so this call only fills the
    // widgets from the editor; it does not make the dialog visible.
    show();
    setMinimumWidth(420);
}

void DbConfigDialog::show() {
    // showing_ stays set while the widgets are rewritten, so the edit handlers and the bank number
    // check ignore those changes.
    showing_ = true;
    config_->clear();
    config_->addItems(editor_.entries());
    config_->setCurrentIndex(editor_.selected());
    // edits_ is keyed by the field's int value, which is cast back to the editor's Field here.
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        it.value()->setText(editor_.text(static_cast<F::Field>(it.key())));
    apply_->setEnabled(editor_.applyEnabled());
    showing_ = false;
}

// When the editor reports no failed field, or no widget is known for it, nothing happens.
void DbConfigDialog::focusFailed() {
    if (const auto f = editor_.failedField())
        if (QLineEdit *e = edits_.value(*f)) {
            e->setFocus();
            e->selectAll();
        }
}

bool DbConfigDialog::apply() {
    // On failure the typed values stay as they are so they can be corrected; only a successful
    // apply re-reads everything from the editor.
    if (!editor_.apply()) {
        focusFailed();
        return false;
    }
    show();
    return true;
}

void DbConfigDialog::ok() {
    // OK applies only when something is pending. A failed apply keeps the dialog open; with
    // nothing pending, it closes at once.
    if (editor_.applyEnabled() && !apply())
        return;
    accept();
}

void DbConfigDialog::addConfig() {
    editor_.addConfig();
    show();
    // After adding, the focus goes to any field the editor reports as failed.
    focusFailed();
}

void DbConfigDialog::deleteConfig() {
    editor_.deleteConfig();
    show();
}

void DbConfigDialog::reject() {
    // Cancel, Esc and the close button close without saving and without checking.
    closing_ = true;
    QDialog::reject();
}

bool DbConfigDialog::eventFilter(QObject *watched, QEvent *event) {
    // Leaving the bank number for another field runs its check; a failure keeps the focus
    // there. Not checked: the dialog closing, the way to Cancel, and the focus leaving the
    // window (the check's own warning among others), so no one is held in the field.
    if (watched == edits_.value(F::kBankNum) && event->type() == QEvent::FocusOut && !showing_ &&
        !closing_ && isVisible() && !edits_[F::kBankNum]->text().isEmpty()) {
        // The focus is treated as leaving the window for an activation or popup reason, when no
        // widget has focus, or when the focus goes to another window. The check is also skipped
        // when the focus goes to Cancel, so an invalid bank number can still be cancelled. A
        // failed leaveBankNum puts the focus back in the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const QWidget *next = QApplication::focusWidget();
        const bool leavesWindow = reason == Qt::ActiveWindowFocusReason ||
                                  reason == Qt::PopupFocusReason || !next || next->window() != this;
        if (!leavesWindow && next != cancel_ && !editor_.leaveBankNum())
            edits_[F::kBankNum]->setFocus();
    }
    // The event is always passed on, so the field still gets its own focus-out.
    return QDialog::eventFilter(watched, event);
}

} // namespace vantor::gui
