/*
 * Runs a Receive from the box. start checks the connection and flash layout, sends a command frame
 * whose SSU header names the wanted region, and waits for the box's ACK. receiveFile then reopens
 * the port and feeds every arriving byte to a BlockReceiver. The receiver answers through this
 * class's sink methods, while handle turns its states into timer restarts or an ending. The
 * received file replaces the target only when finishTransfer finds the transfer complete, its
 * header readable and its CRC right.
 */
#include "receive_operation.h"

#include <QFile>
#include <cerrno>

#include "dbcodec.h"
#include "flash/flash_layout_rules.h"
#include "flash/ssu_header.h"
#include "safe_file.h"
#include "shell/app_state.h"
#include "shell/file_replace.h"
#include "shell/prompter.h"
#include "xferlink.h"

namespace vantor {

namespace {

constexpr TransferEndings kEndings{
    {"User cancel transmittion.", PromptIcon::None},
    {"Sender cancelled the transfer!!", PromptIcon::Information},
    {"Too many errors!!", PromptIcon::Warning},
};

} // namespace

ReceiveOperation::ReceiveOperation(AppState &app, Prompter &prompter, QObject *parent)
    : TransferOperation(app, prompter, kEndings, parent) {
    blockTimer_.setSingleShot(true);
    blockTimer_.setTimerType(Qt::PreciseTimer);
    // A block whose header came but whose rest did not arrive within kBlockWaitMs gets an error
    // and a NAK.
    connect(&blockTimer_, &QTimer::timeout, this, [this] { handle(receiver_.partialTimeout()); });
}

ReceiveOperation::~ReceiveOperation() = default;

bool ReceiveOperation::precheck() {
    if (!app_.connected) {
        warn(QStringLiteral("Please Connect to STB first!"));
        return false;
    }
    return checkFlashLayout(app_.flashLayout, prompter_);
}

void ReceiveOperation::start(const ReceiveRequest &request, const QString &targetPath) {
    begin();
    if (!precheck() || targetPath.isEmpty()) {
        end(false);
        return;
    }
    if (!openPort()) {
        port_.close();
        warn(portFailure(portInUseText()));
        end(false);
        return;
    }
    SsuHeader h;
    h.fileType = static_cast<uint16_t>(request.fileType);
    h.startAddr = request.start;
    h.fileLen = request.length;
    if (!headerFromLayout(app_.flashLayout, request.fileType, h, prompter_)) {
        end(false);
        return;
    }
    // The header area starts as 0xFF bytes, and composeSsuHeader writes into it from pos 0.
    QByteArray payload(kSsuHeaderSize, '\xFF');
    int pos = 0;
    if (!composeSsuHeader(h, payload, pos)) {
        end(false);
        return;
    }
    path_ = targetPath;
    frame_ = QByteArray(XMODEM_FRAME_SIZE, '\xFF');
    XModemCreateInfoFrame(XMODEM_FRAME_RECEIVE,
                          reinterpret_cast<const unsigned char *>(payload.constData()),
                          reinterpret_cast<unsigned char *>(frame_.data()));
    // Stale input is cleared before the frame goes out, so no earlier byte is taken for the box's
    // answer.
    port_.clearInput();
    port_.write(frame_);
    emit statusText(QStringLiteral("Send command frame , wait ACK..."));
    // h is local, so its length is copied into the lambda rather than referenced.
    const qint64 headerLength = h.fileLen;
    setDeadline(kRequestAnswerMs, [this] {
        port_.close();
        warn(QStringLiteral("Wait Time out!!"), QStringLiteral("Err"));
        emit statusText(QString());
        end(false);
    });
    onBytes([this, headerLength] {
        QByteArray &in = port_.input();
        // Bytes are taken one at a time; any byte other than ACK, NAK, CAN and STB_REFUSED is
        // skipped.
        while (!in.isEmpty()) {
            const auto byte = static_cast<unsigned char>(in.front());
            in.remove(0, 1);
            if (byte == XMODEM_ACK) {
                stopDeadline();
                onBytes(nullptr);
                // Closing the port also empties its input buffer, so bytes read after the ACK are
                // dropped before receiveFile opens the port again.
                port_.close();
                emit statusText(QStringLiteral("Receive Data..."));
                receiveFile(path_, headerLength);
                return;
            }
            if (byte == XMODEM_NAK) {
                // A NAK resends the saved frame, while the answer deadline set above keeps
                // running.
                port_.write(frame_);
            } else if (byte == XMODEM_CAN) {
                // Nothing was written yet: an earlier file at the path stays.
                port_.close();
                tell(QStringLiteral("Remote user cancel..."));
                emit statusText(QString());
                end(false);
                return;
            } else if (byte == XMODEM_STB_REFUSED) {
                port_.close();
                tell(QStringLiteral("UPDATE FAIL..."));
                emit statusText(QString());
                end(false);
                return;
            }
        }
    });
}

void ReceiveOperation::receiveFile(const QString &path, qint64 headerLength) {
    // receiveFile can also be called on its own, without start, and then begins the operation
    // itself.
    if (!isRunning()) {
        begin();
    }
    path_ = path;
    if (!openPort()) {
        warn(QString::number(port_.errorNumber()) + QStringLiteral(":\r\n") + port_.errorText());
        port_.close();
        end(false);
        return;
    }
    // The blocks go into a temporary file beside the target; the target itself is replaced
    // only by a complete file with a right CRC.
    file_ = std::make_unique<safefile::PendingFile>(QFile::encodeName(path).toStdString());
    if (const int error = file_->open(); error != 0) {
        file_.reset();
        port_.close();
        warn(withCause(QStringLiteral("Write file failed!\r\n") + path, systemErrorText(error)));
        end(false);
        return;
    }
    written_ = 0;
    // Integer division: a header length of 2048 gives (2048 + 1107) / 1024 = 3, and a length of 0
    // gives 1.
    maxKb_ = (headerLength + 1107) / 1024;
    view_ = TransferView{};
    view_.direction = TransferView::kReceive;
    view_.caption = QStringLiteral("Receive data with 1K-XModem CRC protocol.");
    view_.pathName = path;
    view_.amount = QStringLiteral("0KB / ") + QString::number(maxKb_) + QStringLiteral("KB");
    view_.progressMax = static_cast<int>(maxKb_);
    view_.percent = percentText(0, maxKb_);
    openTransfer();
    receiver_.start();
    // loopBytes restarts this deadline on each read, so it fires only after a full kIdleMs with no
    // bytes.
    setDeadline(kIdleMs, [this] { handle(receiver_.idleTimeout()); });
    onBytes([this] { loopBytes(); });
}

void ReceiveOperation::loopBytes() {
    QByteArray bytes;
    // swap takes every buffered byte at once and leaves the port's buffer empty for the next read.
    bytes.swap(port_.input());
    if (bytes.isEmpty()) {
        return;
    }
    restartDeadline();
    handle(receiver_.feed(reinterpret_cast<const uint8_t *>(bytes.constData()),
                          static_cast<size_t>(bytes.size())));
}

void ReceiveOperation::handle(link::BlockReceiver::State state) {
    using State = link::BlockReceiver::State;
    switch (state) {
    case State::Waiting:
        blockTimer_.stop();
        restartDeadline();
        return;
    case State::PartialBlock:
        // The block timer is started only once per partial block, so pieces arriving later do not
        // extend the wait.
        if (!blockTimer_.isActive()) {
            blockTimer_.start(kBlockWaitMs);
        }
        return;
    case State::Done:
        transferMs_ = clock_.isValid() ? clock_.elapsed() : 0;
        finishTransfer(true);
        return;
    case State::SenderCancelled:
        endBy(Ending::OtherCancel);
        return;
    case State::TooManyErrors:
        endBy(Ending::GaveUp);
        return;
    case State::StoreFailed:
        // storeError_ holds the error the last file write returned, so the warning can name its
        // cause.
        warn(withCause(QStringLiteral("Write file failed!\r\n") + path_,
                       storeError_ ? systemErrorText(storeError_) : QString()));
        finishTransfer(false);
        return;
    }
}

void ReceiveOperation::tickView(qint64, qint64 moved) {
    view_.data = kbText(moved);
}

void ReceiveOperation::cancelRequest() {
    port_.close();
    emit statusText(QString());
    end(false);
}

void ReceiveOperation::finishTransfer(bool completed) {
    closeTransfer();
    // Because of the && order, keepReceivedFile, with its CRC test and commit, runs only for a
    // complete transfer that was not cancelled.
    const bool kept = !cancelled_ && completed && keepReceivedFile();
    // Whatever was not put in place goes; an earlier file at the path stays as it was.
    file_.reset();
    if (kept) {
        view_.percent = QStringLiteral("Receive complete.");
        view_.progress = view_.progressMax;
        emit transferCompleted(view_);
        emit statusText(QStringLiteral("Receive complete: ") + path_);
    }
    end(kept);
}

bool ReceiveOperation::keepReceivedFile() {
    // The last block is padded: the file is cut to its header's length first, so that the
    // CRC test sees the file the box meant.
    const QString received = QString::fromStdString(file_->readablePath());
    QByteArray head;
    SsuHeader h;
    int pos = 0;
    if (!readHeaderFile(received, kSsuHeaderSize, head) ||
        !parseSsuHeader(head, pos, h, app_.flashLayout.bigEndian, prompter_))
        return false;
    // Only a longer file is cut; a shorter one goes to the CRC test as it is.
    if (h.fileLen < file_->size())
        file_->resize(h.fileLen);
    const QByteArray native = QFile::encodeName(received);
    if (!KRXCheckSSUFileCRC32(libraryOwner(), native.constData())) {
        warn(QStringLiteral("File CRC Err "));
        return false;
    }
    // The target is replaced only after the CRC passed. A failed commit returns false, so
    // finishTransfer's reset drops the pending file.
    if (const int error = file_->commit(); error != 0) {
        warn(withCause(QStringLiteral("Write file failed!\r\n") + path_, systemErrorText(error)));
        return false;
    }
    return true;
}

void ReceiveOperation::sendByte(uint8_t byte) {
    port_.writeByte(byte);
}

void ReceiveOperation::clearInput() {
    port_.clearInput();
}

bool ReceiveOperation::store(const uint8_t *data, size_t size) {
    // Without an open pending file the write reports EBADF, which handle then shows as the
    // warning's cause.
    storeError_ = file_ ? file_->write(data, size) : EBADF;
    if (storeError_ != 0) {
        return false;
    }
    written_ += static_cast<qint64>(size);
    return true;
}

void ReceiveOperation::firstBlockStarted() {
    startClock();
}

void ReceiveOperation::blockStored(int number) {
    view_.package = QString::number(number);
    // Each block counts as one KB here. Progress stops at maxKb_ while the amount text keeps
    // counting, so block 4 with a 3 KB maximum shows "4KB / 3KB" at full progress.
    view_.amount = QString::number(number) + QStringLiteral("KB / ") + QString::number(maxKb_) +
                   QStringLiteral("KB");
    view_.progress = static_cast<int>(std::min<qint64>(number, maxKb_));
    view_.percent = percentText(view_.progress, maxKb_);
    show();
}

void ReceiveOperation::errorText(const std::string &text) {
    // The receiver passes an empty text after each good block, which clears the shown error.
    view_.errorMessage = QString::fromStdString(text);
    show();
}

void ReceiveOperation::retryCounts(int inRow, int total) {
    setRetries({inRow, total});
    show();
}

} // namespace vantor
