// Send: the send request frame with the file's header, then the file in XModem-1K blocks
// (SendFile) while the box acknowledges, and the box's flash-writing report.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "link_operation.h"
#include "transfer_view.h"

namespace vantor {

class SendOperation : public LinkOperation {
    Q_OBJECT
  public:
    SendOperation(AppState &app, Prompter &prompter, QObject *parent = nullptr);

    // The whole command for a chosen file (after the save-changes question and the open
    // dialog): download rules, request frame, then SendFile with the 8 MiB limit.
    void start(const QString &path);
    // SendFile alone: the transfer window's part.
    void sendFile(const QString &path, const QString &shownName, qint64 limit);

    static constexpr qint64 kSendLimit = 0x800000;
    static constexpr int kRequestWaits = 6;
    static constexpr int kRequestWaitMs = 31 * 20;
    static constexpr int kBetweenWaitsMs = 50;
    static constexpr int kIdlePolls = 1001;
    static constexpr int kMinPollMs = 20;

    const TransferView &view() const { return view_; }
    int totalRetries() const { return totalRetries_; }
    // Wall time from the first block to the last block's ACK (for measurements).
    qint64 transferMs() const { return transferMs_; }

  signals:
    void transferOpened(const TransferView &view);
    void viewChanged(const TransferView &view);
    void transferClosed();

  protected:
    void onCancel() override;

  private:
    void requestWait(int wait);
    void requestBytes(int wait);
    void accepted();
    void startLoop();
    void sendNextBlock();
    void resendBlock();
    void loopBytes();
    void setPollInterval(int ms);
    void tick();
    void endTransfer(bool ok);
    void show() { emit viewChanged(view_); }

    QString path_;
    QByteArray frame_;
    bool inTransfer_ = false;

    QFile file_;
    QByteArray block_;
    TransferView view_;
    QTimer secondTimer_;
    QElapsedTimer clock_;
    qint64 fileLen_ = 0;
    qint64 size_ = 0;
    qint64 remaining_ = 0;
    qint64 bytesRead_ = 0;
    qint64 lastTickBytes_ = 0;
    qint64 lastTickMs_ = 0;
    qint64 transferMs_ = 0;
    int blockNo_ = 0;
    int retries_ = 0;
    int totalRetries_ = 0;
    int pollMs_ = kMinPollMs;
    int dots_ = 0;
    bool eotSent_ = false;
};

} // namespace vantor
