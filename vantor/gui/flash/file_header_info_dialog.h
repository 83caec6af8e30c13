// The "File Header Info" dialog: the header of a file before it is opened. The system shows
// it information-only (every field disabled); Cancel abandons the command that showed it.
#pragma once

#include "flash/ssu_header.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vantor::gui {

class FileHeaderInfoDialog : public QDialog {
    Q_OBJECT
  public:
    FileHeaderInfoDialog(const SsuHeader &header, const QString &fileName, bool infoOnly,
                         QWidget *parent = nullptr);

    // True after Cancel.
    bool cancelled() const { return result() != QDialog::Accepted; }

    QLineEdit *vendorEdit() const { return vendorEdit_; }
    QLineEdit *chipEdit() const { return chipEdit_; }
    QLineEdit *modelEdit() const { return modelEdit_; }
    QLineEdit *versionEdit() const { return versionEdit_; }
    QLineEdit *startEdit() const { return startEdit_; }
    QLineEdit *lengthEdit() const { return lengthEdit_; }
    QLineEdit *dataVersionEdit() const { return dataVersionEdit_; }
    QComboBox *endianBox() const { return endianBox_; }
    QComboBox *typeBox() const { return typeBox_; }
    QPushButton *okButton() const { return okButton_; }
    QPushButton *cancelButton() const { return cancelButton_; }

  private:
    QLineEdit *vendorEdit_;
    QLineEdit *chipEdit_;
    QLineEdit *modelEdit_;
    QLineEdit *versionEdit_;
    QLineEdit *startEdit_;
    QLineEdit *lengthEdit_;
    QLineEdit *dataVersionEdit_;
    QComboBox *endianBox_;
    QComboBox *typeBox_;
    QPushButton *okButton_;
    QPushButton *cancelButton_;
};

} // namespace vantor::gui
