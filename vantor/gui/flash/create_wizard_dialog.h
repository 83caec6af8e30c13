// The "Create Wizard" behind New: three pages ("Select File Type", "Header Infomation",
// "Information") over the core's CreateWizardEntry. For the types that wrap a raw file it
// makes the SSU file itself; for a user database or a share bank it hands the header back.
#pragma once

#include "flash/create_wizard.h"

#include <QDialog>
#include <QMap>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vantor {
class AppState;
class Prompter;
} // namespace vantor

namespace vantor::gui {

class FileDialogs;

class CreateWizardDialog : public QDialog {
    Q_OBJECT
  public:
    enum Page { TypePage = 0, HeaderPage = 1, InformationPage = 2 };

    CreateWizardDialog(AppState &app, Prompter &prompter, FileDialogs &dialogs,
                       QWidget *parent = nullptr);

    // True when the caller has nothing more to do: cancelled, or a wrapped file was made.
    bool cancelled() const { return cancelled_; }
    // 1 when "Database Backup Bank" is ticked.
    int backup() const { return backup_; }
    // The header the wizard filled (also the state's work header).
    const SsuHeader &header() const { return header_; }

    int page() const;
    void next();
    void previous();
    void chooseSourceFile();

    QAbstractButton *typeButton(int fileType) const { return typeButtons_.value(fileType); }
    QLineEdit *vendorEdit() const { return vendorEdit_; }
    QLineEdit *modelEdit() const { return modelEdit_; }
    QLineEdit *chipEdit() const { return chipEdit_; }
    QLineEdit *versionEdit() const { return versionEdit_; }
    QComboBox *endianBox() const { return endianBox_; }
    QComboBox *modelTypeBox() const { return modelTypeBox_; }
    QLineEdit *startEdit() const { return startEdit_; }
    QLineEdit *sizeEdit() const { return sizeEdit_; }
    QLineEdit *dbVersionEdit() const { return dbVersionEdit_; }
    QCheckBox *backupBox() const { return backupBox_; }
    QLineEdit *fileEdit() const { return fileEdit_; }
    QPushButton *browseButton() const { return browseButton_; }
    QPushButton *previousButton() const { return previousButton_; }
    QPushButton *nextButton() const { return nextButton_; }
    QPushButton *cancelButton() const { return cancelButton_; }

  private:
    QWidget *buildTypePage();
    QWidget *buildHeaderPage();
    QWidget *buildInformationPage();
    void showPage(int page);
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

    QStackedWidget *pages_;
    QLabel *pageTitle_;
    QButtonGroup *typeGroup_;
    QMap<int, QAbstractButton *> typeButtons_;
    QLineEdit *vendorEdit_;
    QLineEdit *modelEdit_;
    QLineEdit *chipEdit_;
    QLineEdit *versionEdit_;
    QComboBox *endianBox_;
    QComboBox *modelTypeBox_;
    QLineEdit *startEdit_;
    QLineEdit *sizeEdit_;
    QLineEdit *dbVersionEdit_;
    QCheckBox *backupBox_;
    QLabel *fileLabel_;
    QLineEdit *fileEdit_;
    QPushButton *browseButton_;
    QPushButton *previousButton_;
    QPushButton *nextButton_;
    QPushButton *cancelButton_;
};

// The model type list of both wizards: "540/560", "590"; index -1 is no choice.
int modelTypeIndex(uint8_t modelType);
uint8_t modelTypeAt(int index);

} // namespace vantor::gui
