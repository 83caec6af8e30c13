// Send: the send request frame with the file's header, then the file in XModem-1K blocks
// (SendFile) while the box acknowledges, and the box's flash-writing report. What each byte
// from the box means is the Qt-free BlockSender's; this shows it. The transfer window, its
// clock and the endings by Cancel, CAN and time-out are the TransferOperation's.
#pragma once

#include <QByteArray>
#include <QFile>

#include "proto/block_sender.h"
#include "transfer_operation.h"

namespace vantor {

class SendOperation : public TransferOperation, private link::BlockSenderSink {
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

    int totalRetries() const { return sender_.totalRetries(); }

  protected:
    // The file closed (five CAN after the user's Cancel), the window closed, the end.
    void finishTransfer(bool ok) override;
    qint64 bytesMoved() const override;
    void tickView(qint64 elapsedMs, qint64 moved) override;

  private:
    void requestWait(int wait);
    void requestBytes(int wait);
    void requestWaitOver(int wait);
    void accepted();
    void startLoop();
    void showAmount();
    void loopBytes();
    void setPollInterval(int ms);

    QString path_;
    QByteArray frame_;

    // What the block sender asks of the operation: the file's bytes and the line.
    size_t readFile(uint8_t *data, size_t size) override;
    void rewindFile() override;
    void write(const uint8_t *data, size_t size) override;
    void dropInput(std::span<const uint8_t> keep) override;

    QFile file_;
    link::BlockSender sender_{*this};
    qint64 fileLen_ = 0;
    qint64 size_ = 0;
    int pollMs_ = kMinPollMs;
    int dots_ = 0;
};

} // namespace vantor
