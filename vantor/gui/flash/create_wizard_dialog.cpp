#include "create_wizard_dialog.h"

#include "dbcodec.h"
#include "shell/file_dialogs.h"
#include "shell/typing_guard.h"

#include "shell/app_state.h"
#include "shell/number_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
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

struct TypeOption {
    int fileType;
    const char *caption;
};
// In the page's order.
constexpr TypeOption kTypeOptions[] = {
    {4, "User Database"},
    {0, "Loader"},
    {1, "First Application"},
    {2, "Second Application(OTA)"},
    {6, "Share Bank:  Default DB,Logo,Keymap,System parameter"},
    {3, "Private Data"},
    {8, "Customize"},
};

constexpr const char *kPageTitles[] = {"Select File Type", "Header Infomation", "Information"};

// The wrap source dialog starts where the last one ended.
QString &sourceFolder() {
    static QString folder;
    return folder;
}

bool numberOrEmpty(const QString &t) {
    return t.trimmed().isEmpty() || parseNumberText(t).has_value();
}

} // namespace

int modelTypeIndex(uint8_t modelType) {
    return modelType == kModelType540 ? 0 : modelType == kModelType590 ? 1 : -1;
}

uint8_t modelTypeAt(int index) {
    return index == 0 ? kModelType540 : index == 1 ? kModelType590 : kModelTypeNone;
}

CreateWizardDialog::CreateWizardDialog(AppState &app, Prompter &prompter, FileDialogs &dialogs,
                                       QWidget *parent)
    : QDialog(parent), app_(app), prompter_(prompter), dialogs_(dialogs) {
    setObjectName(QStringLiteral("FrmNew"));
    setWindowTitle(QStringLiteral("Create Wizard"));
    auto *lay = new QVBoxLayout(this);
    pageTitle_ = new QLabel(this);
    QFont bold = pageTitle_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    pageTitle_->setFont(bold);
    lay->addWidget(pageTitle_);
    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildTypePage());
    pages_->addWidget(buildHeaderPage());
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
    connect(previousButton_, &QPushButton::clicked, this, &CreateWizardDialog::previous);
    connect(nextButton_, &QPushButton::clicked, this, &CreateWizardDialog::next);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    // With a layout, partitions of size 0 cannot be made; the byte order is the layout's.
    for (auto it = typeButtons_.cbegin(); it != typeButtons_.cend(); ++it)
        it.value()->setEnabled(createWizardTypeEnabled(it.key(), app_.flashLayout));
    typeButtons_.value(4)->setChecked(true);
    showPage(TypePage);
    setMinimumWidth(460);
}

QWidget *CreateWizardDialog::buildTypePage() {
    auto *page = new QWidget(this);
    auto *lay = new QVBoxLayout(page);
    typeGroup_ = new QButtonGroup(page);
    for (const TypeOption &o : kTypeOptions) {
        auto *b = new QRadioButton(QString::fromLatin1(o.caption), page);
        typeGroup_->addButton(b, o.fileType);
        typeButtons_.insert(o.fileType, b);
        lay->addWidget(b);
    }
    lay->addStretch();
    return page;
}

QWidget *CreateWizardDialog::buildHeaderPage() {
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    const auto addEdit = [page, form](const char *label) {
        auto *e = new QLineEdit(page);
        form->addRow(QString::fromLatin1(label), e);
        return e;
    };
    vendorEdit_ = addEdit("Vender Name:");
    modelEdit_ = addEdit("Product Model:");
    chipEdit_ = addEdit("Chip Type:");
    versionEdit_ = addEdit("Software Version:");
    endianBox_ = new QComboBox(page);
    endianBox_->addItems({QStringLiteral("BIG"), QStringLiteral("LITTLE")});
    form->addRow(QStringLiteral("Endian:"), endianBox_);
    modelTypeBox_ = new QComboBox(page);
    modelTypeBox_->addItems({QStringLiteral("540/560"), QStringLiteral("590")});
    modelTypeBox_->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Model Type:"), modelTypeBox_);
    // The model names its family.
    connect(modelEdit_, &QLineEdit::textChanged, this, [this](const QString &t) {
        modelTypeBox_->setCurrentIndex(modelTypeIndex(modelTypeForProductModel(t)));
    });
    return page;
}

QWidget *CreateWizardDialog::buildInformationPage() {
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    startEdit_ = new QLineEdit(page);
    sizeEdit_ = new QLineEdit(page);
    dbVersionEdit_ = new QLineEdit(page);
    for (QLineEdit *e : {startEdit_, sizeEdit_, dbVersionEdit_})
        guardNumberTyping(e, numberOrEmpty);
    form->addRow(QStringLiteral("Start Address:"), startEdit_);
    form->addRow(QStringLiteral("Data Size:"), sizeEdit_);
    form->addRow(QStringLiteral("Database Version:"), dbVersionEdit_);
    backupBox_ = new QCheckBox(QStringLiteral("Database Backup Bank"), page);
    form->addRow(QString(), backupBox_);
    auto *fileRow = new QHBoxLayout;
    fileEdit_ = new QLineEdit(page);
    browseButton_ = new QPushButton(QStringLiteral(">>"), page);
    browseButton_->setFixedWidth(36);
    fileRow->addWidget(fileEdit_, 1);
    fileRow->addWidget(browseButton_);
    fileLabel_ = new QLabel(QStringLiteral("File:"), page);
    form->addRow(fileLabel_, fileRow);
    connect(browseButton_, &QPushButton::clicked, this, &CreateWizardDialog::chooseSourceFile);
    return page;
}

int CreateWizardDialog::page() const {
    return pages_->currentIndex();
}

int CreateWizardDialog::chosenType() const {
    return typeGroup_->checkedId();
}

void CreateWizardDialog::showPage(int page) {
    pages_->setCurrentIndex(page);
    pageTitle_->setText(QString::fromLatin1(kPageTitles[page]));
    previousButton_->setEnabled(page != TypePage);
    nextButton_->setText(page == InformationPage ? QStringLiteral("Finish")
                                                 : QStringLiteral(">>Next"));
}

void CreateWizardDialog::fillHeaderPage() {
    entry_.fileType = chosenType();
    fillCreateWizardDefaults(entry_, app_.flashLayout);
    vendorEdit_->setText(entry_.vendor);
    modelEdit_->setText(entry_.model);
    chipEdit_->setText(entry_.chip);
    versionEdit_->setText(entry_.version);
    endianBox_->setCurrentIndex(entry_.little.value_or(false) ? 1 : 0);
    modelTypeBox_->setCurrentIndex(modelTypeIndex(entry_.modelType.value_or(kModelTypeNone)));
}

void CreateWizardDialog::readHeaderPage() {
    entry_.vendor = vendorEdit_->text();
    entry_.model = modelEdit_->text();
    entry_.chip = chipEdit_->text();
    entry_.version = versionEdit_->text();
    entry_.little = endianBox_->currentIndex() == 1;
    entry_.modelType = modelTypeAt(modelTypeBox_->currentIndex());
}

void CreateWizardDialog::fillInformationPage() {
    const int type = chosenType();
    entry_.fileType = type;
    entry_.startText.clear();
    entry_.sizeText.clear();
    entry_.dbVersionText.clear();
    entry_.backup.reset();
    fillCreateWizardDefaults(entry_, app_.flashLayout);
    startEdit_->setText(entry_.startText);
    sizeEdit_->setText(entry_.sizeText);
    dbVersionEdit_->setText(entry_.dbVersionText);
    backupBox_->setChecked(entry_.backup.value_or(false));
    backupBox_->setVisible(type == 4);
    dbVersionEdit_->setEnabled(type == 4 || type == 6);
    startEdit_->setEnabled(type == 8);
    const bool wraps = createWizardWrapsFile(type);
    fileLabel_->setVisible(wraps);
    fileEdit_->setVisible(wraps);
    browseButton_->setVisible(wraps);
    informationType_ = type;
}

void CreateWizardDialog::readInformationPage() {
    entry_.startText = startEdit_->text();
    entry_.sizeText = sizeEdit_->text();
    entry_.dbVersionText = dbVersionEdit_->text();
    entry_.backup = backupBox_->isChecked();
    entry_.sourceFile = createWizardWrapsFile(entry_.fileType) ? fileEdit_->text() : QString();
}

void CreateWizardDialog::next() {
    switch (page()) {
    case TypePage:
        if (chosenType() < 0)
            return;
        if (entry_.fileType != chosenType() || vendorEdit_->text().isEmpty())
            fillHeaderPage();
        showPage(HeaderPage);
        break;
    case HeaderPage:
        readHeaderPage();
        if (!checkCreateWizardHeaderPage(entry_, prompter_))
            return;
        if (informationType_ != chosenType())
            fillInformationPage();
        showPage(InformationPage);
        break;
    default:
        finish();
        break;
    }
}

void CreateWizardDialog::previous() {
    if (page() == InformationPage)
        readInformationPage();
    else if (page() == HeaderPage)
        readHeaderPage();
    if (page() > TypePage)
        showPage(page() - 1);
}

void CreateWizardDialog::chooseSourceFile() {
    FileRequest r;
    r.title = QStringLiteral("File");
    r.filter = QStringLiteral("(*.stp)|*.stp|(*.bin)|*.bin|All files(*.*)|*.*");
    r.mustExist = true;
    r.startFolder = sourceFolder().isEmpty() ? app_.strAppPath : sourceFolder();
    const QString path = dialogs_.choose(this, r);
    if (path.isEmpty())
        return;
    sourceFolder() = QFileInfo(path).absolutePath();
    fileEdit_->setText(path);
}

void CreateWizardDialog::finish() {
    readHeaderPage();
    readInformationPage();
    SsuHeader out;
    if (!finishCreateWizard(entry_, app_.flashLayout, out, prompter_))
        return;
    header_ = out;
    app_.workSsuHeader = out;
    backup_ = entry_.fileType == KRX_FILE_USER_DB && entry_.backup.value_or(false) ? 1 : 0;
    if (createWizardWrapsFile(entry_.fileType)) {
        FileRequest r;
        r.title = QStringLiteral("Save As");
        r.filter = QStringLiteral("SSU Files (*.ssu)|*.ssu");
        r.defaultSuffix = QStringLiteral("ssu");
        r.save = true;
        r.startFolder = QFileInfo(entry_.sourceFile).absolutePath();
        const QString output = dialogs_.choose(this, r);
        if (output.isEmpty() || !writeWrappedSsuFile(out, entry_.sourceFile, output, prompter_))
            return;
        cancelled_ = true;
    } else {
        cancelled_ = false;
    }
    accept();
}

} // namespace vantor::gui
