/*
 * Builds the New Key dialog: a read-only field with the key code and a combo box of the given
 * names, whose row index becomes the answer. pick() runs it modally with exec() and returns
 * chosen(), which only the OK button sets.
 */
#include "rc_new_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor::gui {

RcNewDialog::RcNewDialog(int keyCode, const QStringList &names, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRCNew"));
    setWindowTitle(QStringLiteral("New Key"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    keyCodeEdit_ = new QLineEdit(QString::number(keyCode), this);
    keyCodeEdit_->setReadOnly(true);
    keyNameBox_ = new QComboBox(this);
    keyNameBox_->addItems(names);
    keyNameBox_->setMaxVisibleItems(20);
    keyNameBox_->setMinimumWidth(220);
    form->addRow(QStringLiteral("Key Code:"), keyCodeEdit_);
    form->addRow(QStringLiteral("Key Name:"), keyNameBox_);
    lay->addLayout(form);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // With an empty name list the box has index -1, so OK closes the dialog and the answer
        // stays empty, as after Cancel.
        if (keyNameBox_->currentIndex() >= 0)
            chosen_ = keyNameBox_->currentIndex();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Cancel, Escape or closing the window leave chosen_ unset, so the result is std::nullopt.
std::optional<int> RcNewDialog::pick(int keyCode, const QStringList &names, QWidget *parent) {
    RcNewDialog dialog(keyCode, names, parent);
    dialog.exec();
    return dialog.chosen();
}

} // namespace vantor::gui
