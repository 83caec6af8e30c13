// The editors' dialogs: a form of the core shown as labelled fields with OK and Cancel.
// Each keystroke goes through the form's typing rule, leaving a field through its check,
// and OK through its ordered checks; messages go through the prompter.
#pragma once

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vantor {
class EditForm;
class Prompter;
struct FormError;
} // namespace vantor

namespace vantor::gui {

class FormDialog : public QDialog {
    Q_OBJECT
  public:
    FormDialog(EditForm &form, Prompter &prompter, QWidget *parent = nullptr);

    EditForm &form() { return form_; }
    // The field's text box (nullptr for a hidden, read-only or choice field).
    QLineEdit *edit(int field) const { return edits_.value(field); }
    // A choice field's list (nullptr for other fields).
    QComboBox *choice(int field) const { return choices_.value(field); }
    // A check box field (nullptr for other fields).
    QCheckBox *check(int field) const { return checks_.value(field); }

    // OK: the field being left, then the form's checks; a failure keeps the dialog open
    // with the focus on the field at fault.
    void accept() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    bool leaveField(int field);
    // After a choice: the other fields show what the form holds now.
    void syncFields(int changed);
    void fail(int field, const FormError &error);

    EditForm &form_;
    Prompter &prompter_;
    QMap<int, QLineEdit *> edits_;
    QMap<int, QComboBox *> choices_;
    QMap<int, QCheckBox *> checks_;
    int lastField_ = -1;
    bool checking_ = false;
};

// Asks for a new network: satellite name, longitude, tuner and NIM.
class AddNewNetworkDialog : public FormDialog {
    Q_OBJECT
  public:
    AddNewNetworkDialog(EditForm &form, Prompter &prompter, QWidget *parent = nullptr);
};

// Asks for a new transponder of a satellite or terrestrial network.
class AddNewTransportDialog : public FormDialog {
    Q_OBJECT
  public:
    AddNewTransportDialog(EditForm &form, Prompter &prompter, QWidget *parent = nullptr);
};

// Asks for a new channel: its network, transponder, number, name and PIDs.
class AddNewChannelDialog : public FormDialog {
    Q_OBJECT
  public:
    AddNewChannelDialog(EditForm &form, Prompter &prompter, QWidget *parent = nullptr);
};

// Asks for the number a row moves to, within the range the form gives.
class ChannelMoveToDialog : public FormDialog {
    Q_OBJECT
  public:
    ChannelMoveToDialog(EditForm &form, Prompter &prompter, QWidget *parent = nullptr);
};

// Shows the form's dialog modally; true when OK accepted it.
bool showForm(EditForm &form, Prompter &prompter, QWidget *parent);

} // namespace vantor::gui
