// Receive: the receive request frame with the header of the part asked for, then the part
// as an SSU file in XModem-1K blocks (ReceiveFile), checked and cut to its header's length.
// The blocks go into a temporary file that replaces the target only once the transfer is
// complete and its CRC right; a cancelled or failed receive leaves an earlier file as it was.
// The transfer window, its clock and the endings by Cancel, CAN and too many errors are the
// TransferOperation's.
#pragma once

#include <QByteArray>
#include <QTimer>
#include <memory>

#include "flash/receive_type.h"
#include "proto/block_receiver.h"
#include "transfer_operation.h"

namespace safefile {
class PendingFile;
}

namespace vantor {

class ReceiveOperation : public TransferOperation, private link::BlockReceiverSink {
    Q_OBJECT
  public:
    ReceiveOperation(AppState &app, Prompter &prompter, QObject *parent = nullptr);
    ~ReceiveOperation() override;

    // Whether the command may go on to its dialogs: connected and a usable layout.
    bool precheck();
    // The command after the receive type dialog and the save dialog.
    void start(const ReceiveRequest &request, const QString &targetPath);
    // ReceiveFile alone, for a file whose header gives headerLength.
    void receiveFile(const QString &path, qint64 headerLength);

    static constexpr int kIdleMs = 101 * 20;
    static constexpr int kBlockWaitMs = 200 * 10;
    // The box's answer to a receive request has no time limit of its own; this one keeps a
    // dead line from hanging the program.
    static constexpr int kRequestAnswerMs = 10000;

  signals:
    // The received file is in place: the transfer window's last view, which says so.
    void transferCompleted(const TransferView &view);

  protected:
    // The window closed; a complete transfer's file checked and put in place; the end.
    void finishTransfer(bool completed) override;
    // Cancel during the request: the port closed and the status cleared.
    void cancelRequest() override;
    void stopWaits() override { blockTimer_.stop(); }
    qint64 bytesMoved() const override { return written_; }
    void tickView(qint64 elapsedMs, qint64 moved) override;

  private:
    void loopBytes();
    void handle(link::BlockReceiver::State state);
    // Cuts the received file to its header's length, checks its CRC and puts it in place.
    bool keepReceivedFile();

    // What the block receiver asks of the operation: the line and the file store.
    void sendByte(uint8_t byte) override;
    void clearInput() override;
    bool store(const uint8_t *data, size_t size) override;
    void firstBlockStarted() override;
    void blockStored(int number) override;
    void errorText(const std::string &text) override;
    void retryCounts(int inRow, int total) override;

    link::BlockReceiver receiver_{*this};
    QString path_;
    QByteArray frame_;
    std::unique_ptr<safefile::PendingFile> file_;
    int storeError_ = 0; // the system's error of the last failed block write
    QTimer blockTimer_;
    qint64 maxKb_ = 0;
    qint64 written_ = 0;
};

} // namespace vantor
