/*
 * Sends an SSU file to the box. start() checks the connection, the port and the download rules,
 * writes a request frame built from the file's header, and waits for the box's one-byte answer.
 * Once the box accepts, sendFile() checks the file's CRC and opens the transfer window, and
 * startLoop() feeds every received byte to the BlockSender. The sender's events update the view
 * and decide the ending, and the sender calls back into readFile, rewindFile, write and dropInput
 * for the file and the line. Every failure path ends through end() or finishTransfer().
 */
#include "send_operation.h"

#include <QFileInfo>
#include <cmath>

#include "dbcodec.h"
#include "flash/download_rules.h"
#include "flash/ssu_header.h"
#include "shell/app_state.h"
#include "shell/file_replace.h"
#include "shell/prompter.h"
#include "xferlink.h"

namespace vantor {

namespace {

const char kWaitFlash[] = "Please wait for STB write flash...";

constexpr TransferEndings kEndings{
    {"User cancel...", PromptIcon::Information},
    {"Receiver cancelled the transfer!!", PromptIcon::Information},
    {"Send timeout!", PromptIcon::Warning},
};

} // namespace

SendOperation::SendOperation(AppState &app, Prompter &prompter, QObject *parent)
    : TransferOperation(app, prompter, kEndings, parent) {}

void SendOperation::start(const QString &path) {
    begin();
    if (!app_.connected) {
        info(QStringLiteral("Please Connect to STB first!"));
        end(false);
        return;
    }
    if (!openPort()) {
        port_.close();
        warn(portFailure(portInUseText()));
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
    // frame_ is filled with 0xFF before XModemCreateInfoFrame writes the header into it, and it is
    // kept so that a NAK can send the same frame again.
    frame_ = QByteArray(XMODEM_FRAME_SIZE, '\xFF');
    XModemCreateInfoFrame(XMODEM_FRAME_SEND,
                          reinterpret_cast<const unsigned char *>(header.constData()),
                          reinterpret_cast<unsigned char *>(frame_.data()));
    port_.clearInput();
    port_.write(frame_);
    // Waits count from 1, so a silent box gets six waits of 620 ms with five 50 ms pauses between
    // them, about 3.97 s, before the request fails.
    requestWait(1);
}

void SendOperation::requestWait(int wait) {
    setDeadline(kRequestWaitMs, [this, wait] { requestWaitOver(wait); });
    onBytes([this, wait] { requestBytes(wait); });
}

// A wait for the box's answer ends, by time or by a NAK: give up after the last one, else the
// next starts after the usual pause.
void SendOperation::requestWaitOver(int wait) {
    stopDeadline();
    onBytes(nullptr);
    if (wait >= kRequestWaits) {
        warn(QStringLiteral("Send request frame failed!"));
        emit statusText(QString());
        end(false);
        return;
    }
    // Only a NAK resends the frame. A wait that simply times out listens again without writing,
    // and a NAK uses up a wait just as a timeout does.
    after(kBetweenWaitsMs, [this, wait] { requestWait(wait + 1); });
}

void SendOperation::requestBytes(int wait) {
    QByteArray &in = port_.input();
    while (!in.isEmpty()) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove(0, 1);
        switch (byte) {
        case XMODEM_STB_ACCEPTED:
            accepted();
            return;
        case XMODEM_STB_ADDRESS_REFUSED:
            warn(QStringLiteral("SSU file header address error!"));
            emit statusText(QString());
            end(false);
            return;
        case XMODEM_NAK:
            port_.clearInput();
            port_.write(frame_);
            requestWaitOver(wait);
            return;
        case XMODEM_STB_REFUSED:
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
    // begin() is called only when nothing is running, so sendFile works both after start() and
    // when called alone.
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
    // size_ is the file length less 16 bytes, and both the limit and the KB total use it, while
    // the progress bar and the sender use the full fileLen_. For example, a file of 8,388,624
    // bytes gives size_ 8,388,608 (0x800000), which still passes because the test is strictly
    // greater.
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
    view_.direction = TransferView::kSend;
    view_.caption = QStringLiteral("Send file with 1K-XModem CRC protocol.");
    view_.pathName = shownName.isEmpty() ? path : shownName;
    view_.amount = QStringLiteral("0KB / ") + kbText(size_);
    setRetries({});
    openTransfer();
    startLoop();
}

void SendOperation::startLoop() {
    // Closing and reopening the file puts reading back at byte 0, which a Restarted event relies
    // on when it calls startLoop again.
    file_.close();
    file_.setFileName(path_);
    if (!file_.open(QIODevice::ReadOnly)) {
        // The file, not the port, is what cannot be opened.
        warn(withCause(QStringLiteral("open file failure!"),
                       path_ + QStringLiteral(": ") + file_.errorString()));
        finishTransfer(false);
        return;
    }
    if (!openPort()) {
        warn(portFailure(portInUseText()));
        finishTransfer(false);
        return;
    }
    // A 20 ms poll gives an idle deadline of 1001 × 20 = 20,020 ms. Each byte received restarts
    // it, so only that much silence ends the transfer as GaveUp.
    setPollInterval(kMinPollMs);
    startClock();
    dots_ = 0;
    view_.progress = 0;
    view_.progressMax = static_cast<int>(fileLen_);
    view_.progressVisible = true;
    view_.percent = percentText(0, fileLen_);
    onBytes([this] { loopBytes(); });
    sender_.start(static_cast<uint64_t>(fileLen_));
    showAmount();
}

void SendOperation::showAmount() {
    view_.amount = kbText(fileLen_ - std::max<qint64>(sender_.remaining(), 0)) +
                   QStringLiteral(" / ") + kbText(size_);
    show();
}

void SendOperation::setPollInterval(int ms) {
    pollMs_ = std::max(ms, kMinPollMs);
    setDeadline(kIdlePolls * pollMs_, [this] { endBy(Ending::GaveUp); });
}

void SendOperation::loopBytes() {
    using Event = link::BlockSender::Event;
    QByteArray &in = port_.input();
    while (!in.isEmpty() && isRunning()) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove(0, 1);
        restartDeadline();
        // The block an ACK is for, and what was read up to it.
        const int blockAcked = sender_.blockNumber();
        const qint64 readUpToIt = static_cast<qint64>(sender_.bytesRead());
        // The block number and read count are taken before feed, since feed may already move the
        // sender to the next block; the view then shows the block that was acknowledged.
        switch (sender_.feed(byte)) {
        case Event::Ignored:
            break;
        case Event::FlashWriting:
            // While the box writes flash, the allowed silence grows with the file. An 8 MiB file
            // gives lround(8,388,608 / 16384) = 512 ms polls and a deadline of 512,512 ms, while a
            // 100 KB file gives 6 ms, which is raised to 20 ms.
            setPollInterval(static_cast<int>(std::lround(fileLen_ / 16384.0)));
            break;
        case Event::UpdateFailed:
            warn(QStringLiteral("Update fail!"), QStringLiteral("Info"));
            finishTransfer(false);
            return;
        case Event::FlashProgress:
            view_.rate = QStringLiteral("0");
            // Each progress report adds one dot, and every 61st report resets the label to
            // kWaitFlash, so it gains at most 60 dots between resets.
            if (++dots_ % 61 == 0) {
                view_.percent = QString::fromLatin1(kWaitFlash);
            } else {
                view_.percent += QLatin1Char('.');
            }
            show();
            break;
        case Event::UpdateOk:
            info(QStringLiteral("Update Success!"), QStringLiteral("Info"));
            finishTransfer(true);
            return;
        case Event::EotSent:
            view_.package = QString::number(blockAcked);
            view_.progress = static_cast<int>(std::min(readUpToIt, fileLen_));
            // transferMs_ is taken at EOT, so it covers the blocks alone and not the flash writing
            // that follows.
            transferMs_ = clock_.elapsed();
            view_.progressVisible = false;
            view_.percent = QString::fromLatin1(kWaitFlash);
            stopClock();
            view_.rate = QStringLiteral("0");
            show();
            break; // answers kept past the end of file are read on
        case Event::BlockSent:
            view_.package = QString::number(blockAcked);
            view_.progress = static_cast<int>(std::min(readUpToIt, fileLen_));
            view_.percent = percentText(view_.progress, fileLen_);
            setRetries(sender_.retryCount());
            showAmount();
            break;
        case Event::BlockResent:
            setRetries(sender_.retryCount());
            show();
            break;
        case Event::ReceiverCancelled:
            endBy(Ending::OtherCancel);
            return;
        case Event::Restarted:
            // The box asks for the whole file again.
            startLoop();
            return;
        }
    }
}

qint64 SendOperation::bytesMoved() const {
    return fileLen_ - std::max<qint64>(sender_.remaining(), 0);
}

void SendOperation::tickView(qint64 elapsedMs, qint64 moved) {
    const qint64 remaining = fileLen_ - moved;
    // Remaining time extrapolates the average so far. For example, 2,000 ms for 100 KB of a 500 KB
    // file gives 2,000 × 400 / 100 = 8,000 ms, shown as "00:00:08"; before anything has moved,
    // zero is shown and no division happens.
    view_.remain = moved > 0 ? hmsText(elapsedMs * remaining / moved) : hmsText(0);
}

size_t SendOperation::readFile(uint8_t *data, size_t size) {
    const qint64 n = file_.read(reinterpret_cast<char *>(data), static_cast<qint64>(size));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

void SendOperation::rewindFile() {
    file_.seek(0);
}

void SendOperation::write(const uint8_t *data, size_t size) {
    port_.write(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
}

void SendOperation::dropInput(std::span<const uint8_t> keep) {
    if (keep.empty()) {
        port_.clearInput();
    } else {
        port_.dropInputExcept(QByteArray(reinterpret_cast<const char *>(keep.data()),
                                         static_cast<qsizetype>(keep.size())));
    }
}

void SendOperation::finishTransfer(bool ok) {
    file_.close();
    // The file is closed in every case, and five CAN bytes go out only when cancelled_ is set,
    // before closeTransfer closes the port.
    if (cancelled_) {
        port_.writeRepeated(XMODEM_CAN, 5);
    }
    closeTransfer();
    end(ok);
}

} // namespace vantor
