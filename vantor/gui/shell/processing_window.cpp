/*
 * Builds the processing indicator: a frameless tool window with an endless busy bar above a
 * centred status label. setStatus and status only write and read that label's text.
 */
#include "processing_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vantor::gui {

ProcessingWindow::ProcessingWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmProcessing"));
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QProgressBar(this);
    bar->setRange(0, 0); // moves without an end while the work runs
    bar->setTextVisible(false);
    label_ = new QLabel(QStringLiteral("Processing..."), this);
    label_->setAlignment(Qt::AlignCenter);
    lay->addWidget(bar);
    lay->addWidget(label_);
    setFixedSize(260, 70);
}

void ProcessingWindow::setStatus(const QString &text) {
    label_->setText(text);
}
QString ProcessingWindow::status() const {
    return label_->text();
}

} // namespace vantor::gui
