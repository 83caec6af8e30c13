/*
 * Builds a generic dialog from an EditForm's field list. Each shown field becomes a combo box, a
 * check box, a read-only label or a line edit according to its flags, with the object name "field"
 * plus its id. The form holds the values: widgets write into it as the user changes them, and
 * syncFields, fail and leaveField write its text back into them. A line edit's "kept" property
 * holds its last accepted text for form_.type() to compare with. A field is checked when the focus
 * moves from it to another line edit and again on OK, which then validates the whole form.
 * showForm picks the subclass for the form's concrete type and runs it modally.
 */
#include "form_dialog.h"

#include "database/network_forms.h"
#include "database/service_forms.h"
#include "database/transponder_forms.h"
#include "editing/edit_form.h"
#include "shell/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace vantor::gui {

FormDialog::FormDialog(EditForm &form, Prompter &prompter, QWidget *parent)
    : QDialog(parent), form_(form), prompter_(prompter) {
    setWindowTitle(form.title());
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const FormField &f : form.fields()) {
        // Hidden fields get no widget and no entry in the widget maps.
        if (!f.shown)
            continue;
        const QString label = QString::fromUtf8(f.label);
        if (f.choice) {
            auto *box = new QComboBox(this);
            box->setObjectName(QStringLiteral("field%1").arg(f.id));
            box->addItems(form.choices(f.id));
            // The index is the position of the form's text among its choices; -1 when absent,
            // which leaves no item selected.
            box->setCurrentIndex(static_cast<int>(form.choices(f.id).indexOf(form.text(f.id))));
            box->setMinimumWidth(180);
            const int id = f.id;
            // The form learns the choice first, then syncFields refreshes the other widgets, since
            // the form may have changed their values or choice lists.
            connect(box, &QComboBox::currentTextChanged, this, [this, id](const QString &text) {
                form_.choose(id, text);
                syncFields(id);
            });
            fields->addRow(label, box);
            choices_.insert(f.id, box);
            continue;
        }
        if (f.check) {
            auto *box = new QCheckBox(label, this);
            box->setObjectName(QStringLiteral("field%1").arg(f.id));
            // A check box stores its state as the text "1" or "0".
            box->setChecked(form.text(f.id) == QLatin1String("1"));
            const int id = f.id;
            connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
                form_.setText(id, on ? QStringLiteral("1") : QStringLiteral("0"));
            });
            fields->addRow(QString(), box);
            checks_.insert(f.id, box);
            continue;
        }
        if (f.readOnly) {
            auto *value = new QLabel(form.text(f.id), this);
            value->setObjectName(QStringLiteral("field%1").arg(f.id));
            fields->addRow(label, value);
            continue;
        }
        auto *edit = new QLineEdit(form.text(f.id), this);
        edit->setObjectName(QStringLiteral("field%1").arg(f.id));
        // "kept" starts as the initial text, so the first edit is compared with it.
        edit->setProperty("kept", edit->text());
        edit->setMinimumWidth(180);
        edit->installEventFilter(this);
        const int id = f.id;
        // type() returns the accepted text, a cursor position and an optional message. The widget
        // is rewritten only when the text differs; kept and the form always take the accepted
        // text, and any message is shown afterwards with an OK button.
        connect(edit, &QLineEdit::textEdited, this, [this, edit, id](const QString &after) {
            const TypedText t = form_.type(id, edit->property("kept").toString(), after);
            if (t.text != after) {
                edit->setText(t.text);
                edit->setCursorPosition(t.cursor);
            }
            edit->setProperty("kept", t.text);
            form_.setText(id, t.text);
            if (t.message)
                prompter_.ask(t.message->text, t.message->title, PromptButtons::Ok,
                              t.message->icon);
        });
        fields->addRow(label, edit);
        edits_.insert(f.id, edit);
    }
    if (form.frame().isEmpty()) {
        layout->addLayout(fields);
    } else {
        auto *frame = new QGroupBox(form.frame(), this);
        frame->setLayout(fields);
        layout->addWidget(frame);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &FormDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FormDialog::reject);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);
}

void FormDialog::syncFields(int changed) {
    // The changed box is skipped so the user's own choice is not rebuilt. Signals are blocked, so
    // refilling does not call choose again, and the items are replaced only when the list really
    // differs.
    for (auto it = choices_.begin(); it != choices_.end(); ++it) {
        if (it.key() == changed)
            continue;
        QComboBox *box = it.value();
        const QSignalBlocker quiet(box);
        const QStringList entries = form_.choices(it.key());
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        if (shown != entries) {
            box->clear();
            box->addItems(entries);
        }
        box->setCurrentIndex(static_cast<int>(entries.indexOf(form_.text(it.key()))));
    }
    // Only edits whose text differs from the form are rewritten, and their kept text is reset with
    // them.
    for (auto it = edits_.begin(); it != edits_.end(); ++it)
        if (it.value()->text() != form_.text(it.key())) {
            it.value()->setText(form_.text(it.key()));
            it.value()->setProperty("kept", it.value()->text());
        }
}

// After any message, a line edit gets the form's text back, the focus and a full selection, and
// becomes lastField_ so OK checks it again. A combo box only gets the focus.
void FormDialog::fail(int field, const FormError &error) {
    if (error.message)
        prompter_.ask(error.message->text, error.message->title, PromptButtons::Ok,
                      error.message->icon);
    if (QLineEdit *e = edit(field)) {
        e->setText(form_.text(field));
        e->setProperty("kept", e->text());
        e->setFocus();
        e->selectAll();
        lastField_ = field;
    } else if (QComboBox *c = choice(field)) {
        c->setFocus();
    }
}

bool FormDialog::leaveField(int field) {
    // -1 (no field entered yet) passes. checking_ stops a nested check while this one shows its
    // message or moves the focus.
    if (field < 0 || checking_)
        return true;
    checking_ = true;
    const auto error = form_.leave(field);
    if (QLineEdit *e = edit(field); e && e->text() != form_.text(field)) {
        e->setText(form_.text(field)); // tidied on leaving
        e->setProperty("kept", e->text());
    }
    // The form may tidy the text on leaving, so it is shown back even when there is no error.
    if (error)
        fail(field, *error);
    checking_ = false;
    return !error;
}

bool FormDialog::eventFilter(QObject *watched, QEvent *event) {
    auto *e = qobject_cast<QLineEdit *>(watched);
    if (e && event->type() == QEvent::FocusIn) {
        // The last line edit entered is remembered, so accept() checks it even if the focus never
        // moved to another field.
        lastField_ = edits_.key(e, -1);
    } else if (e && event->type() == QEvent::FocusOut) {
        // Only a move to another field of this dialog leaves the field (OK checks the
        // field itself; Cancel and a message box do not).
        const int field = edits_.key(e, -1);
        // Runs after the focus change has finished, so focusWidget names where the focus landed.
        // The check runs only when that is a different line edit of this dialog; Cancel, OK, combo
        // boxes and message boxes do not trigger it.
        QTimer::singleShot(0, this, [this, field] {
            auto *next = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (next && edits_.key(next, -1) >= 0 && edits_.key(next, -1) != field)
                leaveField(field);
        });
    }
    return QDialog::eventFilter(watched, event);
}

void FormDialog::accept() {
    // The last field's leave check runs before the whole-form validation; either failure keeps the
    // dialog open on the failed field.
    if (!leaveField(lastField_))
        return;
    if (const auto error = form_.validate()) {
        fail(error->field, *error);
        return;
    }
    QDialog::accept();
}

AddNewNetworkDialog::AddNewNetworkDialog(EditForm &form, Prompter &prompter, QWidget *parent)
    : FormDialog(form, prompter, parent) {
    setObjectName(QStringLiteral("frmAddNewNetwork"));
}

AddNewTransportDialog::AddNewTransportDialog(EditForm &form, Prompter &prompter, QWidget *parent)
    : FormDialog(form, prompter, parent) {
    setObjectName(QStringLiteral("frmAddNewTransport"));
}

AddNewChannelDialog::AddNewChannelDialog(EditForm &form, Prompter &prompter, QWidget *parent)
    : FormDialog(form, prompter, parent) {
    setObjectName(QStringLiteral("frmAddNewChannel"));
    // The network and transport choice boxes get a wider minimum than the 180 set for every box.
    for (QComboBox *box :
         {choice(AddNewChannelForm::kNetwork), choice(AddNewChannelForm::kTransport)})
        box->setMinimumWidth(260);
}

ChannelMoveToDialog::ChannelMoveToDialog(EditForm &form, Prompter &prompter, QWidget *parent)
    : FormDialog(form, prompter, parent) {
    setObjectName(QStringLiteral("frmChannelMoveTo"));
}

bool showForm(EditForm &form, Prompter &prompter, QWidget *parent) {
    std::unique_ptr<FormDialog> dialog;
    // The first matching cast picks the dialog, so each known form gets its own object name; any
    // other form gets a plain FormDialog. The dialog is destroyed on return, and the result is
    // true only when the dialog was accepted.
    if (dynamic_cast<AddNewNetworkForm *>(&form))
        dialog = std::make_unique<AddNewNetworkDialog>(form, prompter, parent);
    else if (dynamic_cast<AddNewTransportForm *>(&form))
        dialog = std::make_unique<AddNewTransportDialog>(form, prompter, parent);
    else if (dynamic_cast<AddNewChannelForm *>(&form))
        dialog = std::make_unique<AddNewChannelDialog>(form, prompter, parent);
    else if (dynamic_cast<ChannelMoveToForm *>(&form))
        dialog = std::make_unique<ChannelMoveToDialog>(form, prompter, parent);
    else
        dialog = std::make_unique<FormDialog>(form, prompter, parent);
    return dialog->exec() == QDialog::Accepted;
}

} // namespace vantor::gui
