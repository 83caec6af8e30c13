// The "Save As Wizard" behind Save As: pages "Header Infomation", "Select Database File
// Type" and "Information" over the core's SaveAsWizardEntry. Its result is the header, the
// type to save as and whether the file is then marked as a Customize file.
#pragma once

#include "flash/save_as_wizard.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace vantor {
class AppState;
class Prompter;
} // namespace vantor

namespace vantor::gui {

class SaveAsWizardDialog : public QDialog {
    Q_OBJECT
  public:
    enum Page { HeaderPage = 0, TypePage = 1, InformationPage = 2 };

    // `currentType`: 4, 6 or 10 (m_filetype).
    SaveAsWizardDialog(AppState &app, Prompter &prompter, int currentType,
                       QWidget *parent = nullptr);

    bool cancelled() const { return result() != QDialog::Accepted; }
    const SaveAsWizardResult &wizardResult() const { return result_; }

    int page() const;
    void next();
    void previous();

    QLineEdit *vendorEdit() const { return vendorEdit_; }
    QLineEdit *chipEdit() const { return chipEdit_; }
    QLineEdit *modelEdit() const { return modelEdit_; }
    QLineEdit *versionEdit() const { return versionEdit_; }
    QComboBox *endianBox() const { return endianBox_; }
    QComboBox *modelTypeBox() const { return modelTypeBox_; }
    QRadioButton *databaseOption() const { return databaseOption_; }
    QRadioButton *shareBankOption() const { return shareBankOption_; }
    QLineEdit *startEdit() const { return startEdit_; }
    QLineEdit *sizeEdit() const { return sizeEdit_; }
    QLineEdit *versionNumberEdit() const { return dataVersionEdit_; }
    QCheckBox *backupBox() const { return backupBox_; }
    QCheckBox *customBox() const { return customBox_; }
    QPushButton *previousButton() const { return previousButton_; }
    QPushButton *nextButton() const { return nextButton_; }
    QPushButton *cancelButton() const { return cancelButton_; }

  private:
    QWidget *buildHeaderPage();
    QWidget *buildTypePage();
    QWidget *buildInformationPage();
    void showPage(int page);
    void readControls();
    void fillInformationControls();
    void finish();

    AppState &app_;
    Prompter &prompter_;
    SaveAsWizardEntry entry_;
    SaveAsWizardResult result_;
    int previousPage_ = HeaderPage;

    QStackedWidget *pages_;
    QLabel *pageTitle_;
    QLineEdit *vendorEdit_;
    QLineEdit *chipEdit_;
    QLineEdit *modelEdit_;
    QLineEdit *versionEdit_;
    QComboBox *endianBox_;
    QComboBox *modelTypeBox_;
    QRadioButton *databaseOption_;
    QRadioButton *shareBankOption_;
    QLineEdit *startEdit_;
    QLineEdit *sizeEdit_;
    QLineEdit *dataVersionEdit_;
    QCheckBox *backupBox_;
    QCheckBox *customBox_;
    QPushButton *previousButton_;
    QPushButton *nextButton_;
    QPushButton *cancelButton_;
};

} // namespace vantor::gui
