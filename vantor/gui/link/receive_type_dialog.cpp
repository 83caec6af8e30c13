/*
 * Builds one radio button for each receive option the flash layout offers, plus start and length
 * fields that are enabled only while the customize option is checked. OK hands the chosen index
 * and both field texts to acceptReceiveType. A request that passes is kept and the dialog accepts;
 * otherwise focus moves to the field it names, or the dialog rejects.
 */
#include "receive_type_dialog.h"

#include "shell/typing_guard.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vantor::gui {

ReceiveTypeDialog::ReceiveTypeDialog(const FlashLayout &layout, Prompter &prompter, QWidget *parent)
    : QDialog(parent), layout_(layout), prompter_(prompter) {
    setObjectName(QStringLiteral("frmRecvType"));
    setWindowTitle(QStringLiteral("Select Receive Type"));
    auto *lay = new QVBoxLayout(this);
    const ReceiveTypeChoices choices = receiveTypeChoices(layout);
    auto *group = new QButtonGroup(this);
    for (qsizetype i = 0; i < choices.options.size(); ++i) {
        const ReceiveTypeOption &o = choices.options[i];
        auto *b = new QRadioButton(o.label, this);
        b->setEnabled(o.enabled);
        // The button id is the option's index, so options_ keeps the same order as the choices
        // list.
        group->addButton(b, int(i));
        options_ << b;
        lay->addWidget(b);
    }
    // A negative preselected index leaves no button checked.
    if (choices.preselected >= 0)
        options_[choices.preselected]->setChecked(true);
    auto *form = new QFormLayout;
    startEdit_ = new QLineEdit(this);
    lengthEdit_ = new QLineEdit(this);
    form->addRow(QStringLiteral("Start adress:"), startEdit_);
    form->addRow(QStringLiteral("Data Lenght:"), lengthEdit_);
    lay->addLayout(form);
    for (QLineEdit *e : {startEdit_, lengthEdit_})
        guardNumberTyping(e,
                          [this](const QString &t) { return customizeFieldAccepts(t, layout_); });
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool) { updateCustomize(); });
    updateCustomize();

    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &ReceiveTypeDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ReceiveTypeDialog::updateCustomize() {
    // QList::value gives nullptr for an index outside the list, so without a customize option both
    // fields stay disabled.
    const QRadioButton *c = options_.value(customizeOptionIndex());
    const bool on = c && c->isChecked();
    startEdit_->setEnabled(on);
    lengthEdit_->setEnabled(on);
}

void ReceiveTypeDialog::ok() {
    int chosen = -1;
    // Stays -1 when no button is checked, and goes to acceptReceiveType as is.
    for (int i = 0; i < options_.size(); ++i)
        if (options_[i]->isChecked())
            chosen = i;
    ReceiveTypeField focus = ReceiveTypeField::None;
    request_ = acceptReceiveType(chosen, startEdit_->text(), lengthEdit_->text(), prompter_, focus);
    if (request_) {
        accept();
        return;
    }
    // On failure the field named by acceptReceiveType gets focus and the dialog stays open; a
    // failure naming no field closes it as rejected.
    if (focus == ReceiveTypeField::Start)
        startEdit_->setFocus();
    else if (focus == ReceiveTypeField::Length)
        lengthEdit_->setFocus();
    else
        reject();
}

} // namespace vantor::gui
