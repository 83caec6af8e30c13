// What the Create and Save As wizards lay out alike: the frame (the page title in bold above
// the pages; "<<Previous", ">>Next" or "Finish" on the last page, and "Cancel" below), the
// "Header Infomation" fields and the first rows of the "Information" page. Each wizard names
// its labels and their order; filling the fields from its core entry and reading them back
// stay with the wizard.
#pragma once

#include <QDialog>
#include <QList>
#include <cstdint>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vantor::gui {

class WizardFrame : public QDialog {
    Q_OBJECT
  public:
    int page() const;
    virtual void next() = 0;
    virtual void previous() = 0;

    QPushButton *previousButton() const { return previousButton_; }
    QPushButton *nextButton() const { return nextButton_; }
    QPushButton *cancelButton() const { return cancelButton_; }

  protected:
    explicit WizardFrame(QWidget *parent = nullptr);
    // The pages in their order, each with its title.
    void addPage(const char *title, QWidget *page);
    // "<<Previous" is off on the first page; ">>Next" reads "Finish" on the last.
    void showPage(int page);
    void showEvent(QShowEvent *event) override;

  private:
    void focusPage();

    QLabel *title_;
    QStackedWidget *pages_;
    QList<const char *> titles_;
    QPushButton *previousButton_;
    QPushButton *nextButton_;
    QPushButton *cancelButton_;
};

enum class HeaderField { Vendor, Chip, Model, Version, ByteOrder, ModelType };

struct HeaderFieldRow {
    HeaderField field;
    const char *label;
};

// "Header Infomation": the four identity texts, the byte order ("BIG", "LITTLE") and the
// model type ("540/560", "590"; no choice at first), in the rows' order (each field once, all
// six). A product model typed in chooses its model type.
class HeaderFields : public QWidget {
    Q_OBJECT
  public:
    HeaderFields(std::initializer_list<HeaderFieldRow> rows, QWidget *parent = nullptr);

    QLineEdit *vendorEdit() const { return vendorEdit_; }
    QLineEdit *chipEdit() const { return chipEdit_; }
    QLineEdit *modelEdit() const { return modelEdit_; }
    QLineEdit *versionEdit() const { return versionEdit_; }
    QComboBox *byteOrderBox() const { return byteOrderBox_; }
    QComboBox *modelTypeBox() const { return modelTypeBox_; }

  private:
    QLineEdit *vendorEdit_ = nullptr;
    QLineEdit *chipEdit_ = nullptr;
    QLineEdit *modelEdit_ = nullptr;
    QLineEdit *versionEdit_ = nullptr;
    QComboBox *byteOrderBox_ = nullptr;
    QComboBox *modelTypeBox_ = nullptr;
};

// "Information": "Start Address:", "Data Size:", the version field and the backup box; the
// wizard adds its own rows below through form().
class InformationFields : public QWidget {
    Q_OBJECT
  public:
    InformationFields(const char *versionLabel, const char *backupLabel, QWidget *parent = nullptr);

    QFormLayout *form() const { return form_; }
    QLineEdit *startEdit() const { return startEdit_; }
    QLineEdit *sizeEdit() const { return sizeEdit_; }
    QLineEdit *versionEdit() const { return versionEdit_; }
    QCheckBox *backupBox() const { return backupBox_; }

  private:
    QFormLayout *form_;
    QLineEdit *startEdit_;
    QLineEdit *sizeEdit_;
    QLineEdit *versionEdit_;
    QCheckBox *backupBox_;
};

// The model type list of both wizards: "540/560", "590"; index -1 is no choice.
int modelTypeIndex(uint8_t modelType);
uint8_t modelTypeAt(int index);

} // namespace vantor::gui
