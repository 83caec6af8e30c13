/*
 * Runs what both directions share: the window's opening and closing, a one-second tick that fills
 * in the elapsed time and rate, and the cancel sequence. openTransfer() marks the transfer as
 * open, which routes a later Cancel either to cancelRequest() or to the CAN sequence.
 */
#include "transfer_operation.h"

#include "xferlink.h"

namespace vantor {

TransferOperation::TransferOperation(AppState &app, Prompter &prompter,
                                     const TransferEndings &endings, QObject *parent)
    : LinkOperation(app, prompter, parent), endings_(endings) {
    secondTimer_.setInterval(1000);
    connect(&secondTimer_, &QTimer::timeout, this, &TransferOperation::tick);
}

void TransferOperation::openTransfer() {
    inTransfer_ = true;
    emit transferOpened(view_);
}

void TransferOperation::startClock() {
    clock_.start();
    // Resetting the last tick values makes the first second's rate count from zero.
    lastTickBytes_ = 0;
    lastTickMs_ = 0;
    secondTimer_.start();
}

void TransferOperation::stopClock() {
    secondTimer_.stop();
}

void TransferOperation::tick() {
    const qint64 now = clock_.elapsed();
    const qint64 moved = bytesMoved();
    view_.elapsed = hmsText(now);
    // The rate covers the last interval only: 20,480 more bytes in 1,000 ms shows "20,480 bps".
    view_.rate = rateText(moved - lastTickBytes_, now - lastTickMs_);
    tickView(now, moved);
    lastTickBytes_ = moved;
    lastTickMs_ = now;
    show();
}

void TransferOperation::setRetries(const link::RetryCount &retries) {
    view_.retry = QString::number(retries.inRow);
    view_.totalRetry = QString::number(retries.total);
}

void TransferOperation::onCancel() {
    if (!inTransfer_) {
        cancelRequest();
        return;
    }
    stopDeadline();
    stopWaits();
    onBytes(nullptr);
    // The deadline, the waits and the byte handling stop first, so no late byte or timeout can end
    // the transfer between the CAN and the message.
    after(10, [this] {
        port_.writeByte(XMODEM_CAN);
        after(100, [this] { endBy(Ending::UserCancel); });
    });
}

void TransferOperation::endBy(Ending ending) {
    const TransferEndingMessage &m = ending == Ending::UserCancel    ? endings_.userCancel
                                     : ending == Ending::OtherCancel ? endings_.otherCancel
                                                                     : endings_.gaveUp;
    prompter_.tell(QString::fromLatin1(m.text), QString(), m.icon);
    finishTransfer(false);
}

void TransferOperation::closeTransfer() {
    stopDeadline();
    stopWaits();
    secondTimer_.stop();
    onBytes(nullptr);
    port_.clearInput();
    port_.close();
    inTransfer_ = false;
    emit transferClosed();
    emit statusText(QString());
}

} // namespace vantor
