/*
 * Runs a three-page wizard that builds an SSU header: file type, header fields, then start, size,
 * database version, backup and, for types that wrap a file, a source file. entry_ carries the
 * values between pages. A page is filled from fillCreateWizardDefaults for the chosen type and the
 * app's flash layout, and is read back into entry_ when left by Next, Back or finish. finish()
 * hands entry_ to finishCreateWizard, keeps the header in the dialog and in app.workSsuHeader, and
 * for wrapping types asks for an .ssu path and writes the file before accepting.
 */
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
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

// fileType is the button's id in typeGroup_ and its key in typeButtons_, so chosenType() returns
// this number for the checked button.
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

// The wrap source dialog starts where the last one ended.
QString &sourceFolder() {
    // A function-local static shared by every wizard for the program's run; it stays empty until a
    // file is first picked.
    static QString folder;
    return folder;
}

bool numberOrEmpty(const QString &t) {
    // Blank text, including spaces only, is allowed while typing; otherwise the text must parse as
    // a number.
    return t.trimmed().isEmpty() || parseNumberText(t).has_value();
}

} // namespace

CreateWizardDialog::CreateWizardDialog(AppState &app, Prompter &prompter, FileDialogs &dialogs,
                                       QWidget *parent)
    : WizardFrame(parent), app_(app), prompter_(prompter), dialogs_(dialogs) {
    setObjectName(QStringLiteral("FrmNew"));
    setWindowTitle(QStringLiteral("Create Wizard"));
    addPage("Select File Type", buildTypePage());
    headerFields_ = new HeaderFields({{HeaderField::Vendor, "Vender Name:"},
                                      {HeaderField::Model, "Product Model:"},
                                      {HeaderField::Chip, "Chip Type:"},
                                      {HeaderField::Version, "Software Version:"},
                                      {HeaderField::ByteOrder, "Endian:"},
                                      {HeaderField::ModelType, "Model Type:"}},
                                     this);
    addPage("Header Infomation", headerFields_);
    addPage("Information", buildInformationPage());

    // With a layout, partitions of size 0 cannot be made; the byte order is the layout's.
    for (auto it = typeButtons_.cbegin(); it != typeButtons_.cend(); ++it)
        it.value()->setEnabled(createWizardTypeEnabled(it.key(), app_.flashLayout));
    // The wizard starts with the "User Database" option (type 4) checked, the first in the list.
    typeButtons_.value(4)->setChecked(true);
    showPage(kTypePage);
}

QLineEdit *CreateWizardDialog::vendorEdit() const {
    return headerFields_->vendorEdit();
}
QLineEdit *CreateWizardDialog::modelEdit() const {
    return headerFields_->modelEdit();
}
QLineEdit *CreateWizardDialog::chipEdit() const {
    return headerFields_->chipEdit();
}
QLineEdit *CreateWizardDialog::versionEdit() const {
    return headerFields_->versionEdit();
}
QComboBox *CreateWizardDialog::endianBox() const {
    return headerFields_->byteOrderBox();
}
QComboBox *CreateWizardDialog::modelTypeBox() const {
    return headerFields_->modelTypeBox();
}
QLineEdit *CreateWizardDialog::startEdit() const {
    return information_->startEdit();
}
QLineEdit *CreateWizardDialog::sizeEdit() const {
    return information_->sizeEdit();
}
QLineEdit *CreateWizardDialog::dbVersionEdit() const {
    return information_->versionEdit();
}
QCheckBox *CreateWizardDialog::backupBox() const {
    return information_->backupBox();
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

QWidget *CreateWizardDialog::buildInformationPage() {
    information_ = new InformationFields("Database Version:", "Database Backup Bank", this);
    QWidget *page = information_;
    // These accessors read information_, so it must be assigned first, as on the line above.
    for (QLineEdit *e : {startEdit(), sizeEdit(), dbVersionEdit()})
        guardNumberTyping(e, numberOrEmpty);
    auto *fileRow = new QHBoxLayout;
    fileEdit_ = new QLineEdit(page);
    browseButton_ = new QPushButton(QStringLiteral(">>"), page);
    browseButton_->setFixedWidth(36);
    fileRow->addWidget(fileEdit_, 1);
    fileRow->addWidget(browseButton_);
    fileLabel_ = new QLabel(QStringLiteral("File:"), page);
    information_->form()->addRow(fileLabel_, fileRow);
    connect(browseButton_, &QPushButton::clicked, this, &CreateWizardDialog::chooseSourceFile);
    return page;
}

int CreateWizardDialog::chosenType() const {
    // checkedId() is -1 when no button is checked, which next() treats as "stay on this page".
    return typeGroup_->checkedId();
}

void CreateWizardDialog::fillHeaderPage() {
    // fileType is set before the defaults are filled so they match the chosen type, and every
    // header field is then overwritten with them.
    entry_.fileType = chosenType();
    fillCreateWizardDefaults(entry_, app_.flashLayout);
    vendorEdit()->setText(entry_.vendor);
    modelEdit()->setText(entry_.model);
    chipEdit()->setText(entry_.chip);
    versionEdit()->setText(entry_.version);
    // Index 1 means little-endian; an unset byte order shows as index 0, as does false.
    endianBox()->setCurrentIndex(entry_.little.value_or(false) ? 1 : 0);
    modelTypeBox()->setCurrentIndex(modelTypeIndex(entry_.modelType.value_or(kModelTypeNone)));
}

void CreateWizardDialog::readHeaderPage() {
    entry_.vendor = vendorEdit()->text();
    entry_.model = modelEdit()->text();
    entry_.chip = chipEdit()->text();
    entry_.version = versionEdit()->text();
    entry_.little = endianBox()->currentIndex() == 1;
    entry_.modelType = modelTypeAt(modelTypeBox()->currentIndex());
}

// The start, size, version and backup values are cleared first so the defaults for the new type
// replace anything kept for a previous type.
void CreateWizardDialog::fillInformationPage() {
    const int type = chosenType();
    entry_.fileType = type;
    entry_.startText.clear();
    entry_.sizeText.clear();
    entry_.dbVersionText.clear();
    entry_.backup.reset();
    fillCreateWizardDefaults(entry_, app_.flashLayout);
    startEdit()->setText(entry_.startText);
    sizeEdit()->setText(entry_.sizeText);
    dbVersionEdit()->setText(entry_.dbVersionText);
    backupBox()->setChecked(entry_.backup.value_or(false));
    // Backup is only shown for the user database, the database version is only editable for the
    // user database and share bank, and the start only for Customize.
    backupBox()->setVisible(type == KRX_FILE_USER_DB);
    dbVersionEdit()->setEnabled(type == KRX_FILE_USER_DB || type == KRX_FILE_SHARE_BANK);
    startEdit()->setEnabled(type == KRX_FILE_CUSTOMIZE);
    const bool wraps = createWizardWrapsFile(type);
    fileLabel_->setVisible(wraps);
    fileEdit_->setVisible(wraps);
    browseButton_->setVisible(wraps);
    // Records which type the page was filled for; next() refills only when the type changes, so
    // values typed before going Back survive.
    informationType_ = type;
}

void CreateWizardDialog::readInformationPage() {
    entry_.startText = startEdit()->text();
    entry_.sizeText = sizeEdit()->text();
    entry_.dbVersionText = dbVersionEdit()->text();
    entry_.backup = backupBox()->isChecked();
    // A source file is kept only for types that wrap one; otherwise it is cleared even if a path
    // was typed.
    entry_.sourceFile = createWizardWrapsFile(entry_.fileType) ? fileEdit_->text() : QString();
}

void CreateWizardDialog::next() {
    switch (page()) {
    case kTypePage:
        if (chosenType() < 0)
            return;
        // The header page is refilled on a type change or while the vendor field is still empty
        // (the first visit); otherwise edits made there are kept.
        if (entry_.fileType != chosenType() || vendorEdit()->text().isEmpty())
            fillHeaderPage();
        showPage(kHeaderPage);
        break;
    case kHeaderPage:
        readHeaderPage();
        // A failed check keeps the wizard on the header page; the check is given the prompter for
        // its message.
        if (!checkCreateWizardHeaderPage(entry_, prompter_))
            return;
        if (informationType_ != chosenType())
            fillInformationPage();
        showPage(kInformationPage);
        break;
    default:
        // Next on the last page finishes the wizard.
        finish();
        break;
    }
}

void CreateWizardDialog::previous() {
    // The page being left is read into entry_ so that what was typed is kept when going Back, not
    // only when going forward.
    if (page() == kInformationPage)
        readInformationPage();
    else if (page() == kHeaderPage)
        readHeaderPage();
    if (page() > kTypePage)
        showPage(page() - 1);
}

void CreateWizardDialog::chooseSourceFile() {
    FileRequest r;
    r.title = QStringLiteral("File");
    r.filter = QStringLiteral("(*.stp)|*.stp|(*.bin)|*.bin|All files(*.*)|*.*");
    r.mustExist = true;
    // The first browse starts in the application's folder; later ones start in the folder of the
    // last file picked.
    r.startFolder = sourceFolder().isEmpty() ? app_.appPath : sourceFolder();
    const QString path = dialogs_.choose(this, r);
    if (path.isEmpty())
        return;
    // The folder is only remembered once a file is actually chosen; a cancelled browse leaves it
    // unchanged.
    sourceFolder() = QFileInfo(path).absolutePath();
    fileEdit_->setText(path);
}

void CreateWizardDialog::finish() {
    // Both pages are read again so values typed on the current page reach entry_ before
    // finishCreateWizard checks them.
    readHeaderPage();
    readInformationPage();
    SsuHeader out;
    if (!finishCreateWizard(entry_, app_.flashLayout, out, prompter_))
        return;
    header_ = out;
    app_.workSsuHeader = out;
    // backup_ is 1 only for a user database with the box checked, and 0 for every other case.
    backup_ = entry_.fileType == KRX_FILE_USER_DB && entry_.backup.value_or(false) ? 1 : 0;
    if (createWizardWrapsFile(entry_.fileType)) {
        FileRequest r;
        r.title = QStringLiteral("Save As");
        r.filter = QStringLiteral("SSU Files (*.ssu)|*.ssu");
        r.defaultSuffix = QStringLiteral("ssu");
        r.save = true;
        // The save dialog starts in the source file's folder.
        r.startFolder = QFileInfo(entry_.sourceFile).absolutePath();
        const QString output = dialogs_.choose(this, r);
        // Cancelling the save dialog or a failed write leaves the wizard open, but the header has
        // already been stored above.
        if (output.isEmpty() || !writeWrappedSsuFile(out, entry_.sourceFile, output, prompter_))
            return;
        // cancelled_ is true after a wrapped file is written here and false for the other types,
        // which leave the header for the caller after accept().
        cancelled_ = true;
    } else {
        cancelled_ = false;
    }
    accept();
}

} // namespace vantor::gui
