/*
 * Walks the user through Save As: a header page, an optional database-or-share-bank page and an
 * information page, all read into and filled from entry_. The constructor seeds entry_ from the
 * flash layout and the document's header. next() reads every control into entry_ before each step,
 * while the core functions check the header, refill the information page for the chosen type and
 * build the result. On success the resulting header becomes the state's work header and the dialog
 * is accepted.
 */
#include "save_as_wizard_dialog.h"

#include "dbcodec.h"

#include "shell/typing_guard.h"

#include "shell/app_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vantor::gui {

SaveAsWizardDialog::SaveAsWizardDialog(AppState &app, Prompter &prompter, int currentType,
                                       QWidget *parent)
    : WizardFrame(parent), app_(app), prompter_(prompter) {
    setObjectName(QStringLiteral("frmSaveAs"));
    setWindowTitle(QStringLiteral("Save As Wizard"));
    headerFields_ = new HeaderFields({{HeaderField::Vendor, "Vender Name:"},
                                      {HeaderField::Chip, "Chip Name:"},
                                      {HeaderField::Model, "Product Model:"},
                                      {HeaderField::Version, "Software Version:"},
                                      {HeaderField::ByteOrder, "System Type:"},
                                      {HeaderField::ModelType, "Model Type:"}},
                                     this);
    // Pages are added in the order of the Page enum, so its values are the stack indices.
    addPage("Header Infomation", headerFields_);
    addPage("Select Database File Type", buildTypePage());
    addPage("Information", buildInformationPage());

    entry_.currentType = currentType;
    fillSaveAsWizardDefaults(entry_, app_.flashLayout, app_.document.header());
    vendorEdit()->setText(entry_.vendor);
    chipEdit()->setText(entry_.chip);
    modelEdit()->setText(entry_.model);
    versionEdit()->setText(entry_.version);
    endianBox()->setCurrentIndex(entry_.little ? 1 : 0);
    // setText does not emit textEdited, so the model type box is cleared here rather than set from
    // the model text.
    modelTypeBox()->setCurrentIndex(-1);
    (entry_.chosenType == KRX_FILE_USER_DB ? databaseOption_ : shareBankOption_)->setChecked(true);
    fillInformationControls();
    showPage(kHeaderPage);
}

QLineEdit *SaveAsWizardDialog::vendorEdit() const {
    return headerFields_->vendorEdit();
}
QLineEdit *SaveAsWizardDialog::chipEdit() const {
    return headerFields_->chipEdit();
}
QLineEdit *SaveAsWizardDialog::modelEdit() const {
    return headerFields_->modelEdit();
}
QLineEdit *SaveAsWizardDialog::versionEdit() const {
    return headerFields_->versionEdit();
}
QComboBox *SaveAsWizardDialog::endianBox() const {
    return headerFields_->byteOrderBox();
}
QComboBox *SaveAsWizardDialog::modelTypeBox() const {
    return headerFields_->modelTypeBox();
}
QLineEdit *SaveAsWizardDialog::startEdit() const {
    return information_->startEdit();
}
QLineEdit *SaveAsWizardDialog::sizeEdit() const {
    return information_->sizeEdit();
}
QLineEdit *SaveAsWizardDialog::versionNumberEdit() const {
    return information_->versionEdit();
}
QCheckBox *SaveAsWizardDialog::backupBox() const {
    return information_->backupBox();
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
    information_ = new InformationFields("Data Version:", "Database Has Backup Bank", this);
    const FlashLayout &layout = app_.flashLayout;
    // Start and size are checked against the state's current flash layout at each keystroke, since
    // the lambda keeps a reference to it.
    for (QLineEdit *e : {startEdit(), sizeEdit()})
        guardNumberTyping(e,
                          [&layout](const QString &t) { return saveAsAddressAccepts(t, layout); });
    guardTyping(versionNumberEdit(), saveAsVersionAccepts);
    customBox_ =
        new QCheckBox(QStringLiteral("User define Start Address(Customize type)"), information_);
    information_->form()->addRow(QString(), customBox_);
    // The start address is editable only while the custom box is ticked.
    startEdit()->setEnabled(false);
    connect(customBox_, &QCheckBox::toggled, startEdit(), &QWidget::setEnabled);
    return information_;
}

void SaveAsWizardDialog::readControls() {
    entry_.vendor = vendorEdit()->text();
    entry_.chip = chipEdit()->text();
    entry_.model = modelEdit()->text();
    entry_.version = versionEdit()->text();
    entry_.little = endianBox()->currentIndex() == 1;
    // An unselected box (-1) maps to kModelTypeNone and so to no model type.
    const uint8_t model = modelTypeAt(modelTypeBox()->currentIndex());
    entry_.modelType = model == kModelTypeNone ? std::nullopt : std::optional<uint8_t>(model);
    // The database option maps to type 4 and the share bank option to type 6.
    entry_.chosenType = databaseOption_->isChecked() ? 4 : 6;
    entry_.startText = startEdit()->text();
    entry_.sizeText = sizeEdit()->text();
    entry_.versionText = versionNumberEdit()->text();
    entry_.backup = backupBox()->isChecked();
    entry_.customStart = customBox_->isChecked();
}

void SaveAsWizardDialog::fillInformationControls() {
    startEdit()->setText(entry_.startText);
    sizeEdit()->setText(entry_.sizeText);
    versionNumberEdit()->setText(entry_.versionText);
    backupBox()->setChecked(entry_.backup);
    // The backup box takes both its tick and whether it can be changed from entry_.
    backupBox()->setEnabled(entry_.backupEnabled);
}

void SaveAsWizardDialog::next() {
    readControls();
    switch (page()) {
    case kHeaderPage:
        if (!checkSaveAsHeaderPage(entry_, prompter_))
            return;
        previousPage_ = kHeaderPage;
        // Whether the type page appears depends on currentType. When it is skipped, the
        // information page keeps the values filled in the constructor, and previousPage_ makes
        // Previous return to the header page.
        showPage(saveAsShowsTypePage(entry_.currentType) ? kTypePage : kInformationPage);
        break;
    case kTypePage:
        // Refilling from the chosen type overwrites whatever the information page held.
        fillSaveAsInformationPage(entry_, app_.flashLayout);
        fillInformationControls();
        previousPage_ = kTypePage;
        showPage(kInformationPage);
        break;
    default:
        finish();
        break;
    }
}

void SaveAsWizardDialog::previous() {
    if (page() == kInformationPage)
        showPage(previousPage_);
    else if (page() == kTypePage)
        showPage(kHeaderPage);
}

void SaveAsWizardDialog::finish() {
    // A failed finish leaves the wizard open on the information page.
    if (!finishSaveAsWizard(entry_, app_.flashLayout, result_, prompter_))
        return;
    app_.workSsuHeader = result_.header;
    accept();
}

} // namespace vantor::gui
