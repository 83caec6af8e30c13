// The "Flash Configuration" dialog: views and edits the flash layout record, loads and saves
// product configuration files. Read-only while a box is connected.
#pragma once

#include "flash/flash_layout_form.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vantor {
class AppState;
class Prompter;
} // namespace vantor

namespace vantor::gui {

class FileDialogs;

class FlashConfigDialog : public QDialog {
    Q_OBJECT
  public:
    FlashConfigDialog(AppState &app, Prompter &prompter, FileDialogs &dialogs,
                      QWidget *parent = nullptr);

    // Apply: false after a failed check (the cursor is then in the field named).
    bool apply();
    void ok();
    void loadConfigFile();
    void saveConfigAs();

    QLineEdit *field(LayoutField f) const { return edits_.value(int(f)); }
    QComboBox *endianBox() const { return endianBox_; }
    QPushButton *applyButton() const { return applyButton_; }
    QPushButton *okButton() const { return okButton_; }
    QPushButton *cancelButton() const { return cancelButton_; }
    QPushButton *loadButton() const { return loadButton_; }
    QPushButton *saveAsButton() const { return saveAsButton_; }

  private:
    void fill();
    void updateCaption();
    FlashLayout fromControls() const;
    bool applyTo(const QString &configFile);

    AppState &app_;
    Prompter &prompter_;
    FileDialogs &dialogs_;
    QHash<int, QLineEdit *> edits_;
    QComboBox *endianBox_;
    QPushButton *okButton_;
    QPushButton *cancelButton_;
    QPushButton *applyButton_;
    QPushButton *loadButton_;
    QPushButton *saveAsButton_;
    bool filling_ = false;
};

} // namespace vantor::gui
