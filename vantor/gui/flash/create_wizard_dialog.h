// The "Create Wizard" behind New: three pages ("Select File Type", "Header Infomation",
// "Information") over the core's CreateWizardEntry. For the types that wrap a raw file it
// makes the SSU file itself; for a user database or a share bank it hands the header back.
#pragma once

#include "flash/create_wizard.h"
#include "wizard_pages.h"

#include <QMap>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantor {
class AppState;
class Prompter;
} // namespace vantor

namespace vantor::gui {

class FileDialogs;

class CreateWizardDialog : public WizardFrame {
    Q_OBJECT
  public:
    enum Page { kTypePage = 0, kHeaderPage = 1, kInformationPage = 2 };

    CreateWizardDialog(AppState &app, Prompter &prompter, FileDialogs &dialogs,
                       QWidget *parent = nullptr);

    // True when the caller has nothing more to do: cancelled, or a wrapped file was made.
    bool cancelled() const { return cancelled_; }
    // 1 when "Database Backup Bank" is ticked.
    int backup() const { return backup_; }
    // The header the wizard filled (also the state's work header).
    const SsuHeader &header() const { return header_; }

    void next() override;
    void previous() override;
    void chooseSourceFile();

    QAbstractButton *typeButton(int fileType) const { return typeButtons_.value(fileType); }
    QLineEdit *vendorEdit() const;
    QLineEdit *modelEdit() const;
    QLineEdit *chipEdit() const;
    QLineEdit *versionEdit() const;
    QComboBox *endianBox() const;
    QComboBox *modelTypeBox() const;
    QLineEdit *startEdit() const;
    QLineEdit *sizeEdit() const;
    QLineEdit *dbVersionEdit() const;
    QCheckBox *backupBox() const;
    QLineEdit *fileEdit() const { return fileEdit_; }
    QPushButton *browseButton() const { return browseButton_; }

  private:
    QWidget *buildTypePage();
    QWidget *buildInformationPage();
    void readHeaderPage();
    void readInformationPage();
    void fillHeaderPage();
    void fillInformationPage();
    void finish();
    int chosenType() const;

    AppState &app_;
    Prompter &prompter_;
    FileDialogs &dialogs_;
    CreateWizardEntry entry_;
    int informationType_ = -1; // the type the information page was filled for
    bool cancelled_ = true;
    int backup_ = 0;
    SsuHeader header_;

    QButtonGroup *typeGroup_;
    QMap<int, QAbstractButton *> typeButtons_;
    HeaderFields *headerFields_;
    InformationFields *information_;
    QLabel *fileLabel_;
    QLineEdit *fileEdit_;
    QPushButton *browseButton_;
};

} // namespace vantor::gui
