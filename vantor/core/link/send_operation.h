// Send: the send request frame with the file's header, then the file in XModem-1K blocks
// (SendFile) while the box acknowledges, and the box's flash-writing report. What each byte
// from the box means is the Qt-free BlockSender's; this shows it and keeps the time.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "link_operation.h"
#include "proto/block_sender.h"
#include "transfer_view.h"

namespace vantor {

class SendOperation : public LinkOperation, private link::BlockSenderSink {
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
    int totalRetries() const { return sender_.totalRetries(); }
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
    void showAmount();
    void loopBytes();
    void setPollInterval(int ms);
    void tick();
    void endTransfer(bool ok);
    void show() { emit viewChanged(view_); }

    QString path_;
    QByteArray frame_;
    bool inTransfer_ = false;

    // BlockSenderSink
    size_t readFile(uint8_t *data, size_t size) override;
    void rewindFile() override;
    void write(const uint8_t *data, size_t size) override;
    void dropInput(std::span<const uint8_t> keep) override;

    QFile file_;
    link::BlockSender sender_{*this};
    TransferView view_;
    QTimer secondTimer_;
    QElapsedTimer clock_;
    qint64 fileLen_ = 0;
    qint64 size_ = 0;
    qint64 lastTickBytes_ = 0;
    qint64 lastTickMs_ = 0;
    qint64 transferMs_ = 0;
    int pollMs_ = kMinPollMs;
    int dots_ = 0;
};

} // namespace vantor
