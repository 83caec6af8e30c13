#include "send_operation.h"

#include <QFileInfo>
#include <cmath>

#include "dbcodec.h"
#include "flash/download_rules.h"
#include "flash/ssu_header.h"
#include "shell/app_state.h"
#include "shell/prompter.h"
#include "xferlink.h"

namespace vantor {

namespace {

constexpr unsigned char kWriting = 0xAA;
constexpr unsigned char kUpdateOk = 0xAB;
constexpr unsigned char kRefused = 0xAC;
constexpr unsigned char kAccepted = 0xAE;
constexpr unsigned char kAddressRefused = 0xAF;
const char kWaitFlash[] = "Please wait for STB write flash...";
// After the end of file only these answers matter; stale ACKs and line noise are dropped.
const QByteArray kFlashAnswers("\xAA\xAB\xAC", 3);

} // namespace

SendOperation::SendOperation(AppState &app, Prompter &prompter, QObject *parent)
    : LinkOperation(app, prompter, parent) {
    secondTimer_.setInterval(1000);
    connect(&secondTimer_, &QTimer::timeout, this, &SendOperation::tick);
}

void SendOperation::start(const QString &path) {
    begin();
    inTransfer_ = false;
    if (!app_.bConnected) {
        info(QStringLiteral("Please Connect to STB first!"));
        end(false);
        return;
    }
    if (!openPort()) {
        port_.close();
        warn(portInUseText());
        end(false);
        return;
    }
    if (path.isEmpty() || !downloadRulesAllow(path, app_, prompter_)) {
        end(false);
        return;
    }
    QByteArray header;
    if (!readHeaderFile(path, kSsuHeaderSize, header)) {
        warn(QStringLiteral("Get Header From File Failed!"));
        end(false);
        return;
    }
    path_ = path;
    emit statusText(QStringLiteral("Send command frame,wait ACK "));
    frame_ = QByteArray(XMODEM_FRAME_SIZE, '\xFF');
    XModemCreateInfoFrame(XMODEM_FRAME_SEND,
                          reinterpret_cast<const unsigned char *>(header.constData()),
                          reinterpret_cast<unsigned char *>(frame_.data()));
    port_.clearInput();
    port_.write(frame_);
    requestWait(1);
}

void SendOperation::requestWait(int wait) {
    setDeadline(kRequestWaitMs, [this, wait] {
        stopDeadline();
        onBytes(nullptr);
        if (wait >= kRequestWaits) {
            warn(QStringLiteral("Send request frame failed!"));
            emit statusText(QString());
            end(false);
            return;
        }
        after(kBetweenWaitsMs, [this, wait] { requestWait(wait + 1); });
    });
    onBytes([this, wait] { requestBytes(wait); });
}

void SendOperation::requestBytes(int wait) {
    QByteArray &in = port_.input();
    while (!in.isEmpty()) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove(0, 1);
        switch (byte) {
        case kAccepted:
            accepted();
            return;
        case kAddressRefused:
            warn(QStringLiteral("SSU file header address error!"));
            emit statusText(QString());
            end(false);
            return;
        case XMODEM_NAK:
            port_.clearInput();
            port_.write(frame_);
            // This wait ends; the next one starts after the usual pause.
            stopDeadline();
            onBytes(nullptr);
            if (wait >= kRequestWaits) {
                warn(QStringLiteral("Send request frame failed!"));
                emit statusText(QString());
                end(false);
                return;
            }
            after(kBetweenWaitsMs, [this, wait] { requestWait(wait + 1); });
            return;
        case kRefused:
            warn(QStringLiteral("Connect to STB Failed!"));
            emit statusText(QString());
            end(false);
            return;
        default:
            break; // counts as an empty poll
        }
    }
}

void SendOperation::accepted() {
    stopDeadline();
    onBytes(nullptr);
    port_.close();
    emit statusText(QStringLiteral("Send Data..."));
    sendFile(path_, QString(), kSendLimit);
}

void SendOperation::sendFile(const QString &path, const QString &shownName, qint64 limit) {
    if (!isRunning()) {
        begin();
    }
    path_ = path;
    const QByteArray native = QFile::encodeName(path);
    if (!KRXCheckSSUFileCRC32(libraryOwner(), native.constData())) {
        warn(QStringLiteral("File CRC Err "));
        emit statusText(QString());
        end(false);
        return;
    }
    fileLen_ = QFileInfo(path).size();
    size_ = fileLen_ - 16;
    if (size_ > limit) {
        warn(QStringLiteral("The file size, %1, is too large. The size should be in %2 bytes.")
                 .arg(size_)
                 .arg(limit),
             QStringLiteral("Send File"));
        emit statusText(QString());
        end(false);
        return;
    }
    view_ = TransferView{};
    view_.direction = TransferView::Send;
    view_.caption = QStringLiteral("Send file with 1K-XModem CRC protocol.");
    view_.pathName = shownName.isEmpty() ? path : shownName;
    view_.amount = QStringLiteral("0KB / ") + kbText(size_);
    view_.retry = view_.totalRetry = QStringLiteral("0");
    inTransfer_ = true;
    emit transferOpened(view_);
    startLoop();
}

void SendOperation::startLoop() {
    file_.close();
    file_.setFileName(path_);
    if (!file_.open(QIODevice::ReadOnly) || !openPort()) {
        warn(portInUseText());
        endTransfer(false);
        return;
    }
    setPollInterval(kMinPollMs);
    clock_.start();
    lastTickMs_ = 0;
    lastTickBytes_ = 0;
    secondTimer_.start();
    remaining_ = fileLen_;
    bytesRead_ = 0;
    blockNo_ = 0;
    retries_ = 0;
    totalRetries_ = 0;
    dots_ = 0;
    eotSent_ = false;
    view_.progress = 0;
    view_.progressMax = static_cast<int>(fileLen_);
    view_.progressVisible = true;
    view_.percent = percentText(0, fileLen_);
    onBytes([this] { loopBytes(); });
    sendNextBlock();
}

void SendOperation::sendNextBlock() {
    QByteArray data = file_.read(XMODEM_BLOCK_DATA);
    bytesRead_ += data.size();
    // The box takes the header's length; the tail of the last block is filler.
    data.append(QByteArray(XMODEM_BLOCK_DATA - data.size(), static_cast<char>(XMODEM_SUB)));
    ++blockNo_;
    block_ = QByteArray(XMODEM_BLOCK_SIZE, '\0');
    XModemCreateOneBlock(blockNo_, XMODEM_BLOCK_DATA,
                         reinterpret_cast<const unsigned char *>(data.constData()),
                         reinterpret_cast<unsigned char *>(block_.data()));
    port_.write(block_);
    remaining_ -= XMODEM_BLOCK_DATA;
    view_.amount =
        kbText(fileLen_ - std::max<qint64>(remaining_, 0)) + QStringLiteral(" / ") + kbText(size_);
    show();
}

void SendOperation::setPollInterval(int ms) {
    pollMs_ = std::max(ms, kMinPollMs);
    setDeadline(kIdlePolls * pollMs_, [this] {
        warn(QStringLiteral("Send timeout!"));
        endTransfer(false);
    });
}

void SendOperation::loopBytes() {
    QByteArray &in = port_.input();
    while (!in.isEmpty() && isRunning()) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove(0, 1);
        restartDeadline();
        if (byte == kWriting) {
            if (eotSent_) {
                port_.writeByte(XMODEM_ACK);
                port_.dropInputExcept(kFlashAnswers);
            }
            setPollInterval(static_cast<int>(std::lround(fileLen_ / 16384.0)));
            continue;
        }
        if (byte == kRefused) {
            warn(QStringLiteral("Update fail!"), QStringLiteral("Info"));
            port_.writeByte(XMODEM_ACK);
            endTransfer(false);
            return;
        }
        if (eotSent_) {
            if (byte == XMODEM_ACK) {
                view_.rate = QStringLiteral("0");
                if (++dots_ % 61 == 0) {
                    view_.percent = QString::fromLatin1(kWaitFlash);
                } else {
                    view_.percent += QLatin1Char('.');
                }
                show();
            } else if (byte == kUpdateOk) {
                port_.writeByte(XMODEM_ACK);
                info(QStringLiteral("Update Success!"), QStringLiteral("Info"));
                endTransfer(true);
                return;
            }
            continue;
        }
        switch (byte) {
        case XMODEM_ACK:
            view_.package = QString::number(blockNo_);
            view_.progress = static_cast<int>(std::min(bytesRead_, fileLen_));
            view_.percent = percentText(view_.progress, fileLen_);
            if (remaining_ < 1) {
                port_.writeRepeated(XMODEM_EOT, 3);
                port_.dropInputExcept(kFlashAnswers);
                eotSent_ = true;
                transferMs_ = clock_.elapsed();
                view_.progressVisible = false;
                view_.percent = QString::fromLatin1(kWaitFlash);
                secondTimer_.stop();
                view_.rate = QStringLiteral("0");
                show();
                break; // answers kept past the end of file are read on
            }
            sendNextBlock();
            retries_ = 0;
            view_.retry = QStringLiteral("0");
            view_.totalRetry = QString::number(totalRetries_);
            show();
            break;
        case XMODEM_NAK:
            port_.write(block_);
            ++retries_;
            ++totalRetries_;
            view_.retry = QString::number(retries_);
            view_.totalRetry = QString::number(totalRetries_);
            show();
            break;
        case XMODEM_CAN:
            info(QStringLiteral("Receiver cancelled the transfer!!"));
            endTransfer(false);
            return;
        case XMODEM_CRC_REQUEST:
            // The box asks for the whole file again.
            port_.clearInput();
            startLoop();
            return;
        default:
            break;
        }
    }
}

void SendOperation::tick() {
    const qint64 now = clock_.elapsed();
    const qint64 sent = fileLen_ - std::max<qint64>(remaining_, 0);
    view_.elapsed = hmsText(now);
    view_.remain = sent > 0 ? hmsText(now * std::max<qint64>(remaining_, 0) / sent) : hmsText(0);
    view_.rate = rateText(sent - lastTickBytes_, now - lastTickMs_);
    lastTickBytes_ = sent;
    lastTickMs_ = now;
    show();
}

void SendOperation::onCancel() {
    if (!inTransfer_) {
        end(false);
        return;
    }
    stopDeadline();
    onBytes(nullptr);
    after(10, [this] {
        port_.writeByte(XMODEM_CAN);
        after(100, [this] {
            info(QStringLiteral("User cancel..."));
            endTransfer(false);
        });
    });
}

void SendOperation::endTransfer(bool ok) {
    file_.close();
    secondTimer_.stop();
    if (cancelled_) {
        port_.writeRepeated(XMODEM_CAN, 5);
    }
    port_.clearInput();
    inTransfer_ = false;
    emit transferClosed();
    emit statusText(QString());
    end(ok);
}

} // namespace vantor
