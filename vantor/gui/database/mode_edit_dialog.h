// frmModeEdit ("Mode Edit"): the mode names as a list with a name field; Add (or Enter in
// the field), Rename, "Delete Mode" (or Delete / Backspace in the list), "Apply" and
// "Cancle". The list logic and its messages are the core's ModeEditList.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vantor {
class ModeEditList;
class Prompter;
} // namespace vantor

namespace vantor::gui {

class ModeEditDialog : public QDialog {
    Q_OBJECT
  public:
    ModeEditDialog(ModeEditList &list, Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return name_; }
    QListWidget *list() const { return view_; }

    void addName();
    void renameSelected();
    void deleteSelected();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void show(int select);

    ModeEditList &list_;
    Prompter &prompter_;
    QLineEdit *name_ = nullptr;
    QListWidget *view_ = nullptr;
};

} // namespace vantor::gui
