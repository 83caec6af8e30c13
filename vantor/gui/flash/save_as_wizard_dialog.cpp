#include "save_as_wizard_dialog.h"

#include "create_wizard_dialog.h"
#include "dbcodec.h"

#include "shell/typing_guard.h"

#include "shell/app_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {
constexpr const char *kPageTitles[] = {"Header Infomation", "Select Database File Type",
                                       "Information"};
} // namespace

SaveAsWizardDialog::SaveAsWizardDialog(AppState &app, Prompter &prompter, int currentType,
                                       QWidget *parent)
    : QDialog(parent), app_(app), prompter_(prompter) {
    setObjectName(QStringLiteral("frmSaveAs"));
    setWindowTitle(QStringLiteral("Save As Wizard"));
    auto *lay = new QVBoxLayout(this);
    pageTitle_ = new QLabel(this);
    QFont bold = pageTitle_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    pageTitle_->setFont(bold);
    lay->addWidget(pageTitle_);
    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildHeaderPage());
    pages_->addWidget(buildTypePage());
    pages_->addWidget(buildInformationPage());
    lay->addWidget(pages_, 1);

    auto *row = new QHBoxLayout;
    previousButton_ = new QPushButton(QStringLiteral("<<Previous"), this);
    nextButton_ = new QPushButton(QStringLiteral(">>Next"), this);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    nextButton_->setDefault(true);
    row->addStretch();
    row->addWidget(previousButton_);
    row->addWidget(nextButton_);
    row->addWidget(cancelButton_);
    lay->addLayout(row);
    connect(previousButton_, &QPushButton::clicked, this, &SaveAsWizardDialog::previous);
    connect(nextButton_, &QPushButton::clicked, this, &SaveAsWizardDialog::next);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    entry_.currentType = currentType;
    fillSaveAsWizardDefaults(entry_, app_.flashLayout, app_.document.header());
    vendorEdit_->setText(entry_.vendor);
    chipEdit_->setText(entry_.chip);
    modelEdit_->setText(entry_.model);
    versionEdit_->setText(entry_.version);
    endianBox_->setCurrentIndex(entry_.little ? 1 : 0);
    modelTypeBox_->setCurrentIndex(-1);
    (entry_.chosenType == KRX_FILE_USER_DB ? databaseOption_ : shareBankOption_)->setChecked(true);
    fillInformationControls();
    showPage(HeaderPage);
    setMinimumWidth(460);
}

QWidget *SaveAsWizardDialog::buildHeaderPage() {
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    const auto addEdit = [page, form](const char *label) {
        auto *e = new QLineEdit(page);
        form->addRow(QString::fromLatin1(label), e);
        return e;
    };
    vendorEdit_ = addEdit("Vender Name:");
    chipEdit_ = addEdit("Chip Name:");
    modelEdit_ = addEdit("Product Model:");
    versionEdit_ = addEdit("Software Version:");
    endianBox_ = new QComboBox(page);
    endianBox_->addItems({QStringLiteral("BIG"), QStringLiteral("LITTLE")});
    form->addRow(QStringLiteral("System Type:"), endianBox_);
    modelTypeBox_ = new QComboBox(page);
    modelTypeBox_->addItems({QStringLiteral("540/560"), QStringLiteral("590")});
    form->addRow(QStringLiteral("Model Type:"), modelTypeBox_);
    // A model typed names its family, as in the Create Wizard.
    connect(modelEdit_, &QLineEdit::textEdited, this, [this](const QString &t) {
        modelTypeBox_->setCurrentIndex(modelTypeIndex(modelTypeForProductModel(t)));
    });
    return page;
}

QWidget *SaveAsWizardDialog::buildTypePage() {
    auto *page = new QWidget(this);
    auto *lay = new QVBoxLayout(page);
    databaseOption_ = new QRadioButton(QStringLiteral("Save as Database"), page);
    shareBankOption_ = new QRadioButton(QStringLiteral("Save as Share bank"), page);
    lay->addWidget(databaseOption_);
    lay->addWidget(shareBankOption_);
    lay->addStretch();
    return page;
}

QWidget *SaveAsWizardDialog::buildInformationPage() {
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    startEdit_ = new QLineEdit(page);
    sizeEdit_ = new QLineEdit(page);
    dataVersionEdit_ = new QLineEdit(page);
    const FlashLayout &layout = app_.flashLayout;
    for (QLineEdit *e : {startEdit_, sizeEdit_})
        guardNumberTyping(e,
                          [&layout](const QString &t) { return saveAsAddressAccepts(t, layout); });
    guardTyping(dataVersionEdit_, saveAsVersionAccepts);
    form->addRow(QStringLiteral("Start Address:"), startEdit_);
    form->addRow(QStringLiteral("Data Size:"), sizeEdit_);
    form->addRow(QStringLiteral("Data Version:"), dataVersionEdit_);
    backupBox_ = new QCheckBox(QStringLiteral("Database Has Backup Bank"), page);
    customBox_ = new QCheckBox(QStringLiteral("User define Start Address(Customize type)"), page);
    form->addRow(QString(), backupBox_);
    form->addRow(QString(), customBox_);
    startEdit_->setEnabled(false);
    connect(customBox_, &QCheckBox::toggled, startEdit_, &QWidget::setEnabled);
    return page;
}

int SaveAsWizardDialog::page() const {
    return pages_->currentIndex();
}

void SaveAsWizardDialog::showPage(int page) {
    pages_->setCurrentIndex(page);
    pageTitle_->setText(QString::fromLatin1(kPageTitles[page]));
    previousButton_->setEnabled(page != HeaderPage);
    nextButton_->setText(page == InformationPage ? QStringLiteral("Finish")
                                                 : QStringLiteral(">>Next"));
}

void SaveAsWizardDialog::readControls() {
    entry_.vendor = vendorEdit_->text();
    entry_.chip = chipEdit_->text();
    entry_.model = modelEdit_->text();
    entry_.version = versionEdit_->text();
    entry_.little = endianBox_->currentIndex() == 1;
    const uint8_t model = modelTypeAt(modelTypeBox_->currentIndex());
    entry_.modelType = model == kModelTypeNone ? std::nullopt : std::optional<uint8_t>(model);
    entry_.chosenType = databaseOption_->isChecked() ? 4 : 6;
    entry_.startText = startEdit_->text();
    entry_.sizeText = sizeEdit_->text();
    entry_.versionText = dataVersionEdit_->text();
    entry_.backup = backupBox_->isChecked();
    entry_.customStart = customBox_->isChecked();
}

void SaveAsWizardDialog::fillInformationControls() {
    startEdit_->setText(entry_.startText);
    sizeEdit_->setText(entry_.sizeText);
    dataVersionEdit_->setText(entry_.versionText);
    backupBox_->setChecked(entry_.backup);
    backupBox_->setEnabled(entry_.backupEnabled);
}

void SaveAsWizardDialog::next() {
    readControls();
    switch (page()) {
    case HeaderPage:
        if (!checkSaveAsHeaderPage(entry_, prompter_))
            return;
        previousPage_ = HeaderPage;
        showPage(saveAsShowsTypePage(entry_.currentType) ? TypePage : InformationPage);
        break;
    case TypePage:
        fillSaveAsInformationPage(entry_, app_.flashLayout);
        fillInformationControls();
        previousPage_ = TypePage;
        showPage(InformationPage);
        break;
    default:
        finish();
        break;
    }
}

void SaveAsWizardDialog::previous() {
    if (page() == InformationPage)
        showPage(previousPage_);
    else if (page() == TypePage)
        showPage(HeaderPage);
}

void SaveAsWizardDialog::finish() {
    if (!finishSaveAsWizard(entry_, app_.flashLayout, result_, prompter_))
        return;
    app_.workSsuHeader = result_.header;
    accept();
}

} // namespace vantor::gui
