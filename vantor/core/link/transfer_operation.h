// Base of Send and Receive: the transfer window's view with its 1 s timer (times and rate)
// and retry counts, and how a transfer ends: the user's Cancel (CAN to the box after 10 ms,
// the message after 100 ms), the other side's CAN, and giving up (no answer in time, too
// many errors). Each direction says its own words at those endings and closes its own file.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include "link_operation.h"
#include "proto/retry_count.h"
#include "shell/prompter.h"
#include "transfer_view.h"

namespace vantor {

struct TransferEndingMessage {
    const char *text;
    PromptIcon icon;
};

// The message box of each ending of a transfer, in the words of its direction.
struct TransferEndings {
    TransferEndingMessage userCancel;  // Cancel pressed, after the CAN went out
    TransferEndingMessage otherCancel; // the other side sent CAN
    TransferEndingMessage gaveUp;      // no answer in time, or too many errors
};

class TransferOperation : public LinkOperation {
    Q_OBJECT
  public:
    const TransferView &view() const { return view_; }
    // Wall time from the first block to the last one (for measurements).
    qint64 transferMs() const { return transferMs_; }

  signals:
    void transferOpened(const TransferView &view);
    void viewChanged(const TransferView &view);
    void transferClosed();

  protected:
    enum class Ending { UserCancel, OtherCancel, GaveUp };

    TransferOperation(AppState &app, Prompter &prompter, const TransferEndings &endings,
                      QObject *parent = nullptr);

    bool inTransfer() const { return inTransfer_; }
    // The window opens on view_.
    void openTransfer();
    // The clock and the 1 s timer start from zero; stopClock() stops the timer.
    void startClock();
    void stopClock();
    // The retry labels (shown with the next show()).
    void setRetries(const link::RetryCount &retries);
    void show() { emit viewChanged(view_); }

    // The ending's message, then finishTransfer(false).
    void endBy(Ending ending);
    // Every wait stopped, the port drained and closed, the window closed, the status
    // cleared; finishTransfer then ends the operation.
    void closeTransfer();
    // The direction's end of a transfer: its file, closeTransfer() and end().
    virtual void finishTransfer(bool ok) = 0;
    // Cancel before the transfer window opened (during the request).
    virtual void cancelRequest() { end(false); }
    // Waits of the direction's own besides the deadline (stopped at Cancel and at the end).
    virtual void stopWaits() {}
    // Bytes moved so far, for the rate; and the direction's own labels at each second.
    virtual qint64 bytesMoved() const = 0;
    virtual void tickView(qint64 /*elapsedMs*/, qint64 /*moved*/) {}

    void onCancel() final;

    TransferView view_;
    qint64 transferMs_ = 0;
    QElapsedTimer clock_;

  private:
    void tick();

    TransferEndings endings_;
    QTimer secondTimer_;
    qint64 lastTickBytes_ = 0;
    qint64 lastTickMs_ = 0;
    bool inTransfer_ = false;
};

} // namespace vantor
