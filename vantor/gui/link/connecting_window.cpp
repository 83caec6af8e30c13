/*
 * Shows a text line, a busy progress bar and a Cancel button, and is set non-modal. Cancel, Escape
 * and closing the window all end with the window hidden and cancelRequested emitted, and text()
 * reads back the label.
 */
#include "connecting_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor::gui {

ConnectingWindow::ConnectingWindow(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmConnecting"));
    setWindowTitle(QStringLiteral("Connecting with STB"));
    setModal(false);
    auto *lay = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setMinimumWidth(340);
    auto *bar = new QProgressBar(this);
    // A range of 0..0 makes the bar run as a busy indicator with no value.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    lay->addWidget(label_);
    lay->addWidget(bar);
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, [this] {
        hide();
        emit cancelRequested();
    });
}

void ConnectingWindow::setText(const QString &text) {
    label_->setText(text);
}
QString ConnectingWindow::text() const {
    return label_->text();
}

void ConnectingWindow::closeEvent(QCloseEvent *event) {
    QDialog::closeEvent(event);
    emit cancelRequested();
}

// Replaces QDialog::reject, so Escape hides the window without setting a result and still reports
// the cancel.
void ConnectingWindow::reject() {
    hide();
    emit cancelRequested();
}

} // namespace vantor::gui
