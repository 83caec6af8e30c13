/*
 * Shows one transfer at a time on two stacked pages, one captioned for sending and one for
 * receiving, each a form of labels with a progress bar and percent text. showView picks the page
 * from the view's direction and fills it. showCompleted does the same and then marks the window
 * completed, turning Cancel into Close. The button and the Escape key both go through reject, and
 * the title-bar close is ignored.
 */
#include "transfer_window.h"

#include "link/transfer_view.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {
const QStringList kSendCaptions = {
    QStringLiteral("Pathname:"),      QStringLiteral("Package:"),
    QStringLiteral("Retry Count:"),   QStringLiteral("Total Retry Count:"),
    QStringLiteral("Error Message:"), QStringLiteral("Send:"),
    QStringLiteral("Spend Time:"),    QStringLiteral("Expect Remain Time:"),
    QStringLiteral("Transfer Rate:"),
};
const QStringList kReceiveCaptions = {
    QStringLiteral("Pathname:"),      QStringLiteral("Package:"),
    QStringLiteral("Retry Count:"),   QStringLiteral("Total Retry Count:"),
    QStringLiteral("Error Message:"), QStringLiteral("Receive:"),
    QStringLiteral("Timer:"),         QStringLiteral("Rate:"),
    QStringLiteral("Data:"),
};
} // namespace

TransferWindow::TransferWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmTransfer"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    stack_ = new QStackedWidget(this);
    send_ = buildPage(kSendCaptions, QString());
    receive_ = buildPage(kReceiveCaptions, QStringLiteral("receive frame"));
    stack_->addWidget(send_.widget);
    stack_->addWidget(receive_.widget);
    lay->addWidget(stack_);
    auto *row = new QHBoxLayout;
    row->addStretch();
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cmdCancel"));
    row->addWidget(cancelButton_);
    lay->addLayout(row);
    connect(cancelButton_, &QPushButton::clicked, this, &TransferWindow::reject);
    setMinimumWidth(520);
}

TransferWindow::Page TransferWindow::buildPage(const QStringList &captions, const QString &title) {
    Page p;
    // The group box has no parent yet; adding its widget to the stack gives it one.
    auto *box = new QGroupBox(title);
    auto *form = new QFormLayout(box);
    for (const QString &c : captions) {
        auto *v = new QLabel(box);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Only the path label wraps, so a long path grows its row instead of the window.
        if (c == QLatin1String("Pathname:"))
            v->setWordWrap(true);
        form->addRow(c, v);
        p.values.insert(c, v);
    }
    auto *barRow = new QHBoxLayout;
    p.bar = new QProgressBar(box);
    p.bar->setTextVisible(false);
    p.percent = new QLabel(box);
    p.percent->setMinimumWidth(200);
    barRow->addWidget(p.bar, 1);
    barRow->addWidget(p.percent);
    form->addRow(barRow);
    p.widget = box;
    return p;
}

void TransferWindow::showCompleted(const TransferView &view) {
    // showView clears completed_, so the flag must be set after it.
    showView(view);
    completed_ = true;
    cancelButton_->setText(QStringLiteral("Close"));
    show();
}

void TransferWindow::showView(const TransferView &v) {
    if (completed_) {
        completed_ = false;
        cancelButton_->setText(QStringLiteral("Cancel"));
    }
    sending_ = v.direction == TransferView::kSend;
    Page &p = sending_ ? send_ : receive_;
    stack_->setCurrentWidget(p.widget);
    setWindowTitle(v.caption);
    // Captions missing from the current page are skipped: the receive page has no Expect Remain
    // Time:, and the send page has no Data:.
    const auto set = [&p](const char *caption, const QString &text) {
        if (QLabel *l = p.values.value(QString::fromLatin1(caption)))
            l->setText(text);
    };
    set("Pathname:", v.pathName);
    set("Package:", v.package);
    set("Retry Count:", v.retry);
    set("Total Retry Count:", v.totalRetry);
    set("Error Message:", v.errorMessage);
    set(sending_ ? "Send:" : "Receive:", v.amount);
    set(sending_ ? "Spend Time:" : "Timer:", v.elapsed);
    set("Expect Remain Time:", v.remain);
    set(sending_ ? "Transfer Rate:" : "Rate:", v.rate);
    set("Data:", v.data);
    // A maximum below 1 is raised to 1, since a 0..0 range makes QProgressBar show a busy
    // indicator. The value is clamped into range, so progressMax 0 with progress 5 shows 1 of 1.
    p.bar->setRange(0, qMax(1, v.progressMax));
    p.bar->setValue(qBound(0, v.progress, qMax(1, v.progressMax)));
    p.bar->setVisible(v.progressVisible);
    p.percent->setText(v.percent);
    emit viewShown();
}

QString TransferWindow::value(const QString &caption) const {
    // Reads the page last shown; before any view this is the send page.
    const Page &p = sending_ ? send_ : receive_;
    const QLabel *l = p.values.value(caption);
    return l ? l->text() : QString();
}

QProgressBar *TransferWindow::progressBar() const {
    return sending_ ? send_.bar : receive_.bar;
}
QString TransferWindow::percentText() const {
    return (sending_ ? send_.percent : receive_.percent)->text();
}
bool TransferWindow::sendPageShown() const {
    return sending_;
}

void TransferWindow::closeEvent(QCloseEvent *event) {
    // No close box: only Cancel or the end of the transfer closes the window.
    event->ignore();
}

void TransferWindow::reject() {
    // After a good receive the button reads Close and just hides the window. During a transfer it
    // only asks for a cancel, and the window stays until the transfer closes it.
    if (completed_) {
        hide();
        return;
    }
    emit cancelRequested();
}

} // namespace vantor::gui
