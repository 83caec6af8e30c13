#include "receive_operation.h"

#include "dbcodec.h"
#include "flash/flash_layout_rules.h"
#include "flash/ssu_header.h"
#include "shell/app_state.h"
#include "shell/prompter.h"
#include "xferlink.h"

namespace vantor {

ReceiveOperation::ReceiveOperation(AppState &app, Prompter &prompter, QObject *parent)
    : LinkOperation(app, prompter, parent) {
    secondTimer_.setInterval(1000);
    connect(&secondTimer_, &QTimer::timeout, this, &ReceiveOperation::tick);
    blockTimer_.setSingleShot(true);
    blockTimer_.setTimerType(Qt::PreciseTimer);
    connect(&blockTimer_, &QTimer::timeout, this, [this] { handle(receiver_.partialTimeout()); });
}

bool ReceiveOperation::precheck() {
    if (!app_.bConnected) {
        warn(QStringLiteral("Please Connect to STB first!"));
        return false;
    }
    return checkFlashLayout(app_.flashLayout, prompter_);
}

void ReceiveOperation::start(const ReceiveRequest &request, const QString &targetPath) {
    begin();
    inTransfer_ = false;
    if (!precheck() || targetPath.isEmpty()) {
        end(false);
        return;
    }
    if (!openPort()) {
        port_.close();
        warn(portInUseText());
        end(false);
        return;
    }
    SsuHeader h;
    h.FileType = static_cast<uint16_t>(request.fileType);
    h.StartAddr = request.start;
    h.FileLen = request.length;
    if (!headerFromLayout(app_.flashLayout, request.fileType, h, prompter_)) {
        end(false);
        return;
    }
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
    port_.clearInput();
    port_.write(frame_);
    emit statusText(QStringLiteral("Send command frame , wait ACK..."));
    const qint64 headerLength = h.FileLen;
    setDeadline(kRequestAnswerMs, [this] {
        port_.close();
        warn(QStringLiteral("Wait Time out!!"), QStringLiteral("Err"));
        emit statusText(QString());
        end(false);
    });
    onBytes([this, headerLength] {
        QByteArray &in = port_.input();
        while (!in.isEmpty()) {
            const auto byte = static_cast<unsigned char>(in.front());
            in.remove(0, 1);
            if (byte == XMODEM_ACK) {
                stopDeadline();
                onBytes(nullptr);
                port_.close();
                emit statusText(QStringLiteral("Receive Data..."));
                receiveFile(path_, headerLength);
                return;
            }
            if (byte == XMODEM_NAK) {
                port_.write(frame_);
            } else if (byte == XMODEM_CAN) {
                port_.close();
                tell(QStringLiteral("Remote user cancel..."));
                QFile::remove(path_);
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
    QFile::remove(path);
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly)) {
        warn(QStringLiteral("Write file failed!\r\n") + path);
        end(false);
        return;
    }
    written_ = 0;
    maxKb_ = (headerLength + 1107) / 1024;
    view_ = TransferView{};
    view_.direction = TransferView::Receive;
    view_.caption = QStringLiteral("Receive data with 1K-XModem CRC protocol.");
    view_.pathName = path;
    view_.amount = QStringLiteral("0KB / ") + QString::number(maxKb_) + QStringLiteral("KB");
    view_.progressMax = static_cast<int>(maxKb_);
    view_.percent = percentText(0, maxKb_);
    inTransfer_ = true;
    emit transferOpened(view_);
    receiver_.start();
    setDeadline(kIdleMs, [this] { handle(receiver_.idleTimeout()); });
    onBytes([this] { loopBytes(); });
}

void ReceiveOperation::loopBytes() {
    QByteArray bytes;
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
        if (!blockTimer_.isActive()) {
            blockTimer_.start(kBlockWaitMs);
        }
        return;
    case State::Done:
        transferMs_ = clock_.isValid() ? clock_.elapsed() : 0;
        finishTransfer(true);
        return;
    case State::SenderCancelled:
        info(QStringLiteral("Sender cancelled the transfer!!"));
        finishTransfer(false);
        return;
    case State::TooManyErrors:
        warn(QStringLiteral("Too many errors!!"));
        finishTransfer(false);
        return;
    case State::StoreFailed:
        warn(QStringLiteral("Write file failed!\r\n") + path_);
        finishTransfer(false);
        return;
    }
}

void ReceiveOperation::tick() {
    const qint64 now = clock_.elapsed();
    view_.elapsed = hmsText(now);
    view_.rate = rateText(written_ - lastTickBytes_, now - lastTickMs_);
    view_.data = kbText(written_);
    lastTickBytes_ = written_;
    lastTickMs_ = now;
    show();
}

void ReceiveOperation::onCancel() {
    if (!inTransfer_) {
        port_.close();
        emit statusText(QString());
        end(false);
        return;
    }
    stopDeadline();
    blockTimer_.stop();
    onBytes(nullptr);
    after(10, [this] {
        port_.writeByte(XMODEM_CAN);
        after(100, [this] {
            tell(QStringLiteral("User cancel transmittion."));
            finishTransfer(false);
        });
    });
}

void ReceiveOperation::finishTransfer(bool completed) {
    stopDeadline();
    blockTimer_.stop();
    secondTimer_.stop();
    onBytes(nullptr);
    port_.clearInput();
    port_.close();
    file_.close();
    inTransfer_ = false;
    emit transferClosed();
    emit statusText(QString());
    if (cancelled_ || !completed) {
        end(false);
        return;
    }
    // The last block is padded: cut the file to its header's length first, so that the CRC
    // test sees the file the box meant.
    QByteArray head;
    SsuHeader h;
    int pos = 0;
    if (!readHeaderFile(path_, kSsuHeaderSize, head) ||
        !parseSsuHeader(head, pos, h, app_.flashLayout.BigEndian, prompter_)) {
        end(false);
        return;
    }
    QFile out(path_);
    if (h.FileLen < out.size()) {
        out.resize(h.FileLen);
    }
    const QByteArray native = QFile::encodeName(path_);
    if (!KRXCheckSSUFileCRC32(libraryOwner(), native.constData())) {
        warn(QStringLiteral("File CRC Err "));
    }
    end(true);
}

void ReceiveOperation::sendByte(uint8_t byte) {
    port_.writeByte(byte);
}

void ReceiveOperation::clearInput() {
    port_.clearInput();
}

bool ReceiveOperation::store(const uint8_t *data, size_t size) {
    const qint64 n = file_.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    if (n != static_cast<qint64>(size)) {
        return false;
    }
    written_ += n;
    return true;
}

void ReceiveOperation::firstBlockStarted() {
    clock_.start();
    lastTickBytes_ = 0;
    lastTickMs_ = 0;
    secondTimer_.start();
}

void ReceiveOperation::blockStored(int number) {
    view_.package = QString::number(number);
    view_.amount = QString::number(number) + QStringLiteral("KB / ") + QString::number(maxKb_) +
                   QStringLiteral("KB");
    view_.progress = static_cast<int>(std::min<qint64>(number, maxKb_));
    view_.percent = percentText(view_.progress, maxKb_);
    show();
}

void ReceiveOperation::errorText(const std::string &text) {
    view_.errorMessage = QString::fromStdString(text);
    show();
}

void ReceiveOperation::retryCounts(int inRow, int total) {
    view_.retry = QString::number(inRow);
    view_.totalRetry = QString::number(total);
    show();
}

} // namespace vantor
