/*
 * Provides the frame used by the Create and Save As wizards, together with the field groups they
 * place in it. WizardFrame stacks pages under a bold title with Previous, Next and Cancel buttons.
 * Subclasses add pages in index order, override next and previous, and call showPage to move
 * between pages. HeaderFields and InformationFields build the header and address rows, and the two
 * free functions map model types to and from combo-box indices.
 */
#include "wizard_pages.h"

#include "flash/create_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vantor::gui {

WizardFrame::WizardFrame(QWidget *parent) : QDialog(parent) {
    auto *lay = new QVBoxLayout(this);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title_->setFont(bold);
    lay->addWidget(title_);
    pages_ = new QStackedWidget(this);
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
    // The lambdas call the virtual next and previous, so the subclass overrides run.
    connect(previousButton_, &QPushButton::clicked, this, [this] { previous(); });
    connect(nextButton_, &QPushButton::clicked, this, [this] { next(); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(460);
}

int WizardFrame::page() const {
    return pages_->currentIndex();
}

void WizardFrame::addPage(const char *title, QWidget *page) {
    titles_ << title;
    pages_->addWidget(page);
    // The buttons were made first; the Tab key still reaches them after the page's fields.
    QWidget *last = nullptr;
    for (QWidget *w : page->findChildren<QWidget *>())
        if (w->focusPolicy() & Qt::TabFocus)
            last = w;
    // A page with no tab-focusable field leaves the tab order unchanged.
    if (last) {
        setTabOrder(last, previousButton_);
        setTabOrder(previousButton_, nextButton_);
        setTabOrder(nextButton_, cancelButton_);
    }
}

void WizardFrame::showPage(int page) {
    pages_->setCurrentIndex(page);
    title_->setText(QString::fromLatin1(titles_.value(page)));
    // The first page has no Previous, and the last page's Next reads Finish; with three pages, for
    // example, page 2 shows Finish.
    previousButton_->setEnabled(page != 0);
    nextButton_->setText(page == pages_->count() - 1 ? QStringLiteral("Finish")
                                                     : QStringLiteral(">>Next"));
    // Before the dialog is shown, showEvent sets the focus instead.
    if (isVisible())
        focusPage();
}

void WizardFrame::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    focusPage();
}

void WizardFrame::focusPage() {
    // The page's first field, unless the focus is in the page already.
    QWidget *shown = pages_->currentWidget();
    // Also returns when no page exists yet, and keeps any focus already inside the page.
    if (!shown || shown->isAncestorOf(focusWidget()))
        return;
    for (QWidget *w : shown->findChildren<QWidget *>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(shown)) {
            w->setFocus();
            return;
        }
}

HeaderFields::HeaderFields(std::initializer_list<HeaderFieldRow> rows, QWidget *parent)
    : QWidget(parent) {
    auto *form = new QFormLayout(this);
    // Made in the rows' order, which is also the order of the Tab key.
    const auto box = [this](QStringList items) {
        auto *b = new QComboBox(this);
        b->addItems(items);
        return b;
    };
    for (const HeaderFieldRow &r : rows) {
        QWidget *w = nullptr;
        switch (r.field) {
        case HeaderField::Vendor:
            w = vendorEdit_ = new QLineEdit(this);
            break;
        case HeaderField::Chip:
            w = chipEdit_ = new QLineEdit(this);
            break;
        case HeaderField::Model:
            w = modelEdit_ = new QLineEdit(this);
            break;
        case HeaderField::Version:
            w = versionEdit_ = new QLineEdit(this);
            break;
        case HeaderField::ByteOrder:
            w = byteOrderBox_ = box({QStringLiteral("BIG"), QStringLiteral("LITTLE")});
            break;
        case HeaderField::ModelType:
            w = modelTypeBox_ = box({QStringLiteral("540/560"), QStringLiteral("590")});
            // Starts with no model type selected.
            modelTypeBox_->setCurrentIndex(-1);
            break;
        }
        form->addRow(QString::fromLatin1(r.label), w);
    }
    // This connection needs both the Model and ModelType rows. Each user edit selects the model
    // type the text maps to, or clears the box (-1) when modelTypeIndex finds no match.
    connect(modelEdit_, &QLineEdit::textEdited, this, [this](const QString &t) {
        modelTypeBox_->setCurrentIndex(modelTypeIndex(modelTypeForProductModel(t)));
    });
}

InformationFields::InformationFields(const char *versionLabel, const char *backupLabel,
                                     QWidget *parent)
    : QWidget(parent) {
    // form_ is kept so callers can add rows below the backup box.
    form_ = new QFormLayout(this);
    startEdit_ = new QLineEdit(this);
    sizeEdit_ = new QLineEdit(this);
    versionEdit_ = new QLineEdit(this);
    backupBox_ = new QCheckBox(QString::fromLatin1(backupLabel), this);
    form_->addRow(QStringLiteral("Start Address:"), startEdit_);
    form_->addRow(QStringLiteral("Data Size:"), sizeEdit_);
    form_->addRow(QString::fromLatin1(versionLabel), versionEdit_);
    form_->addRow(QString(), backupBox_);
}

// modelTypeIndex and modelTypeAt are inverses for the two listed types: 540 maps to index 0 and
// 590 to index 1. Any other type gives -1, and any other index gives kModelTypeNone, so -1
// round-trips to -1.
int modelTypeIndex(uint8_t modelType) {
    return modelType == kModelType540 ? 0 : modelType == kModelType590 ? 1 : -1;
}

uint8_t modelTypeAt(int index) {
    return index == 0 ? kModelType540 : index == 1 ? kModelType590 : kModelTypeNone;
}

} // namespace vantor::gui
