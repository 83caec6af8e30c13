// The "Save As Wizard" behind Save As: pages "Header Infomation", "Select Database File
// Type" and "Information" over the core's SaveAsWizardEntry. Its result is the header, the
// type to save as and whether the file is then marked as a Customize file.
#pragma once

#include "flash/save_as_wizard.h"
#include "wizard_pages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vantor {
class AppState;
class Prompter;
} // namespace vantor

namespace vantor::gui {

class SaveAsWizardDialog : public WizardFrame {
    Q_OBJECT
  public:
    enum Page { kHeaderPage = 0, kTypePage = 1, kInformationPage = 2 };

    // `currentType`: 4, 6 or 10 (m_filetype).
    SaveAsWizardDialog(AppState &app, Prompter &prompter, int currentType,
                       QWidget *parent = nullptr);

    bool cancelled() const { return result() != QDialog::Accepted; }
    const SaveAsWizardResult &wizardResult() const { return result_; }

    void next() override;
    void previous() override;

    QLineEdit *vendorEdit() const;
    QLineEdit *chipEdit() const;
    QLineEdit *modelEdit() const;
    QLineEdit *versionEdit() const;
    QComboBox *endianBox() const;
    QComboBox *modelTypeBox() const;
    QRadioButton *databaseOption() const { return databaseOption_; }
    QRadioButton *shareBankOption() const { return shareBankOption_; }
    QLineEdit *startEdit() const;
    QLineEdit *sizeEdit() const;
    QLineEdit *versionNumberEdit() const;
    QCheckBox *backupBox() const;
    QCheckBox *customBox() const { return customBox_; }

  private:
    QWidget *buildTypePage();
    QWidget *buildInformationPage();
    void readControls();
    void fillInformationControls();
    void finish();

    AppState &app_;
    Prompter &prompter_;
    SaveAsWizardEntry entry_;
    SaveAsWizardResult result_;
    int previousPage_ = kHeaderPage;

    HeaderFields *headerFields_;
    QRadioButton *databaseOption_;
    QRadioButton *shareBankOption_;
    InformationFields *information_;
    QCheckBox *customBox_;
};

} // namespace vantor::gui
