// The "DB Configuration" dialog (menu "DB Config"): the window over the core's
// DBConfigEditor, which holds the list, the fields, the checks and the stores.
#pragma once

#include "shell/dbconfig_editor.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vantor {
class AppState;
class Prompter;
} // namespace vantor

namespace vantor::gui {

class DbConfigDialog : public QDialog {
    Q_OBJECT
  public:
    DbConfigDialog(AppState &app, Prompter &prompter, QWidget *parent = nullptr);

    DBConfigEditor &editor() { return editor_; }
    QComboBox *configBox() const { return config_; }
    QLineEdit *field(DBConfigEditor::Field f) const { return edits_.value(f); }
    QPushButton *applyButton() const { return apply_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }

    bool apply();
    void ok();
    void addConfig();
    void deleteConfig();

    // Cancel, Esc and the close button: closed without saving.
    void reject() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // The list, the fields and Apply as the editor holds them.
    void show();
    void focusFailed();

    DBConfigEditor editor_;
    QComboBox *config_ = nullptr;
    QMap<int, QLineEdit *> edits_;
    QPushButton *ok_ = nullptr;
    QPushButton *apply_ = nullptr;
    QPushButton *cancel_ = nullptr;
    bool showing_ = false;
    bool closing_ = false;
};

} // namespace vantor::gui
