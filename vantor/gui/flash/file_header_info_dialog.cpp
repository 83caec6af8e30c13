/*
 * Shows an SSU header as a form before a file is opened. The constructor turns the header into
 * display text with fileHeaderInfo. It builds one row per value plus endian and file-type combo
 * boxes, and wires OK and Cancel to accept and reject, which cancelled() later reads through
 * result(). With infoOnly every field is disabled and the focus goes to OK.
 */
#include "file_header_info_dialog.h"

#include "flash/file_header_info.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor::gui {

FileHeaderInfoDialog::FileHeaderInfoDialog(const SsuHeader &header, const QString &fileName,
                                           bool infoOnly, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSSUInfo"));
    setWindowTitle(QStringLiteral("File Header Info"));
    const FileHeaderInfo info = fileHeaderInfo(header);

    auto *lay = new QVBoxLayout(this);
    // The file name row appears only for a non-empty name; it wraps long paths and lets the user
    // select and copy them.
    if (!fileName.isEmpty()) {
        auto *file = new QLabel(fileName, this);
        file->setObjectName(QStringLiteral("lblFile"));
        file->setTextInteractionFlags(Qt::TextSelectableByMouse);
        file->setWordWrap(true);
        lay->addWidget(file);
    }
    auto *form = new QFormLayout;
    // Each call makes one line edit, adds it as a form row under the Latin-1 label and returns it
    // so the member pointer can be kept.
    const auto addEdit = [this, form](const char *label, const QString &text) {
        auto *e = new QLineEdit(text, this);
        e->setMinimumWidth(180);
        form->addRow(QString::fromLatin1(label), e);
        return e;
    };
    vendorEdit_ = addEdit("Vender Name:", info.vendor);
    chipEdit_ = addEdit("Chip Type:", info.chip);
    modelEdit_ = addEdit("Product Model:", info.model);
    versionEdit_ = addEdit("Software Version:", info.version);
    startEdit_ = addEdit("Start Address:", info.startAddress);
    lengthEdit_ = addEdit("Data Lenght:", info.dataLength);
    dataVersionEdit_ = addEdit("Data Version:", info.dataVersion);
    endianBox_ = new QComboBox(this);
    endianBox_->addItems({QStringLiteral("BIG"), QStringLiteral("LITTLE")});
    // On this non-editable box, text other than BIG or LITTLE matches no item, so the first item,
    // BIG, stays selected.
    endianBox_->setCurrentText(info.endian);
    form->addRow(QStringLiteral("Endian:"), endianBox_);
    typeBox_ = new QComboBox(this);
    typeBox_->addItems(fileHeaderInfoTypeList());
    // An index of -1 leaves the box with no selection.
    typeBox_->setCurrentIndex(info.typeIndex);
    form->addRow(QStringLiteral("File Type:"), typeBox_);
    lay->addLayout(form);

    auto *buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cancelButton_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    okButton_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);

    if (infoOnly) {
        // Shown, not edited: every field disabled, so none looks editable.
        for (QLineEdit *e : {vendorEdit_, chipEdit_, modelEdit_, versionEdit_, startEdit_,
                             lengthEdit_, dataVersionEdit_}) {
            e->setReadOnly(true);
            e->setEnabled(false);
        }
        endianBox_->setEnabled(false);
        typeBox_->setEnabled(false);
        // With the focus on the default OK button, Enter closes the dialog as accepted; Cancel
        // stays enabled, so the command can still be abandoned.
        okButton_->setFocus();
    }
}

} // namespace vantor::gui
