/*
 * Connects to the box over the serial line in three phases, driven by LinkOperation's timers and
 * bytes handler. The link string is sent until three NAKs in a row arrive. The product information
 * request frame is then sent until it is ACKed. Finally the box's XModem blocks are gathered into
 * info_ until EOT. Each phase swaps the onBytes handler and the deadline, and phase_ lets late
 * timer events see that the phase has moved on. On EOT the buffer is parsed into the flash layout,
 * the connected state is set and a product configuration file may be written; failures go through
 * fail() or onCancel(), which both run cleanup() and end(false).
 */
#include "connect_operation.h"

#include "dbcodec.h"
#include "flash/product_config.h"
#include "product_info_layout.h"
#include "proto/product_info.h"
#include "shell/app_state.h"
#include "shell/prompter.h"
#include "xferlink.h"

namespace vantor {

namespace {

const char kLinkString[] = "newapeabaudw\r";

// Builds one information frame of the given type around a payload of XMODEM_FRAME_PAYLOAD copies
// of fill; the frame buffer is sized and pre-filled to XMODEM_FRAME_SIZE before
// XModemCreateInfoFrame writes into it.
QByteArray infoFrame(int type, char fill) {
    const QByteArray payload(XMODEM_FRAME_PAYLOAD, fill);
    QByteArray frame(XMODEM_FRAME_SIZE, '\xFF');
    XModemCreateInfoFrame(type, reinterpret_cast<const unsigned char *>(payload.constData()),
                          reinterpret_cast<unsigned char *>(frame.data()));
    return frame;
}

} // namespace

ConnectOperation::ConnectOperation(AppState &app, Prompter &prompter, QObject *parent)
    : LinkOperation(app, prompter, parent) {
    // While the receive phase waits for its first block, this timer repeats the CRC request every
    // kLinkTimerMs; infoBytes stops it once a block header arrives, and the isOpen check keeps a
    // tick after close from writing.
    linkTimer_.setInterval(kLinkTimerMs);
    connect(&linkTimer_, &QTimer::timeout, this, [this] {
        if (port_.isOpen()) {
            port_.writeByte(XMODEM_CRC_REQUEST);
        }
    });
    // One-shot wait for the rest of a partly arrived block; blockTimeout NAKs the block if it
    // never completes.
    blockTimer_.setSingleShot(true);
    connect(&blockTimer_, &QTimer::timeout, this, &ConnectOperation::blockTimeout);
}

void ConnectOperation::start() {
    begin();
    // Values 1 and 2 end at once with a message; any other value goes on to the serial link.
    if (app_.connect.connectDevice == 1) {
        tell(QStringLiteral("Now do not support the usb communication"));
        end(false);
        return;
    }
    if (app_.connect.connectDevice == 2) {
        tell(QStringLiteral("Now do not support the ethernet communication"));
        end(false);
        return;
    }
    // A second connect while connected is refused before the port is touched.
    if (app_.connected) {
        tell(QStringLiteral("Please disconnect and reset STB!"));
        end(false);
        return;
    }
    emit windowText(QStringLiteral("Connecting with STB by RS232......"));
    if (!openPort()) {
        emit windowText(QStringLiteral("Connect with STB failed!"));
        port_.close();
        // portFailure swaps this text for a does-not-exist message when the device was missing,
        // and appends the device and system reason either way.
        prompter_.tell(portFailure(QStringLiteral("Serial port %1 has used by other "
                                                  "application, please close the serial port "
                                                  "and retry!")
                                       .arg(app_.connect.commPort)),
                       QString(), PromptIcon::Information);
        end(false);
        return;
    }
    emit statusText(QStringLiteral("Link stb..."));
    linkAttempt(1);
}

// One link attempt: the handler is cleared before input is dropped so stale bytes are not counted,
// then after kLinkSettleMs the NAK counter is armed under a kLinkWaitMs deadline. With five
// attempts, a silent box fails after five rounds of 500 + 3000 ms, about 17.5 s.
void ConnectOperation::linkAttempt(int attempt) {
    phase_ = Phase::Link;
    onBytes(nullptr);
    port_.clearInput();
    port_.write(QByteArray(kLinkString));
    nakRun_ = 0;
    after(kLinkSettleMs, [this, attempt] {
        setDeadline(kLinkWaitMs, [this, attempt] {
            if (attempt < kLinkAttempts) {
                linkAttempt(attempt + 1);
            } else {
                fail(QStringLiteral("Connect fail,Time out!!"), QStringLiteral("Err"), true);
            }
        });
        onBytes([this] { countNaks(); });
    });
}

// Any non-NAK byte resets the run, so only three consecutive NAKs count; example: NAK NAK x NAK
// NAK NAK ends on the sixth byte. Bytes after the third NAK are dropped by clearInput before the
// ACK.
void ConnectOperation::countNaks() {
    QByteArray &in = port_.input();
    while (!in.isEmpty()) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove(0, 1);
        nakRun_ = byte == XMODEM_NAK ? nakRun_ + 1 : 0;
        if (nakRun_ == 3) {
            port_.clearInput();
            port_.writeByte(XMODEM_ACK);
            requestPhase();
            return;
        }
    }
}

// stopDeadline discards the link-attempt deadline so it cannot start another attempt once the
// request phase has begun.
void ConnectOperation::requestPhase() {
    phase_ = Phase::Request;
    stopDeadline();
    frame_ = infoFrame(XMODEM_FRAME_PRODUCT_INFO, '\xFF');
    emit statusText(QStringLiteral("wait info frame ACK"));
    resends_ = 0;
    sendRequest();
}

void ConnectOperation::sendRequest() {
    port_.clearInput();
    port_.write(frame_);
    setDeadline(kRequestWaitMs, [this] { requestTimeout(); });
    onBytes([this] { requestBytes(); });
}

// Any byte restarts the kRequestWaitMs wait. The first ACK moves to receive and leaves later bytes
// in input, which onBytes there handles at once; a NAK resends the same frame and drops what is
// left; other bytes are skipped.
void ConnectOperation::requestBytes() {
    QByteArray &in = port_.input();
    if (in.isEmpty()) {
        return;
    }
    restartDeadline(); // the wait counts polls without any byte
    while (!in.isEmpty()) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove(0, 1);
        if (byte == XMODEM_ACK) {
            receivePhase();
            return;
        }
        if (byte == XMODEM_NAK) {
            port_.clearInput();
            port_.write(frame_);
            return;
        }
    }
}

// resends_ starts at 0, so five resends happen and the sixth silent wait fails. Each resend stops
// the deadline and handler, sends CAN and waits kCanPauseMs before sendRequest arms both again.
void ConnectOperation::requestTimeout() {
    if (resends_ >= kRequestResends) {
        fail(QStringLiteral("Get Product info ACK Timeout"), QString(), false);
        return;
    }
    ++resends_;
    stopDeadline();
    onBytes(nullptr);
    port_.writeByte(XMODEM_CAN);
    after(kCanPauseMs, [this] { sendRequest(); });
}

// Three CRC requests go out and the link timer keeps asking until a header comes. expected_ starts
// at block number 1, and info_ is zeroed to the product information size so parts no block fills
// stay zero.
void ConnectOperation::receivePhase() {
    phase_ = Phase::Receive;
    port_.writeRepeated(XMODEM_CRC_REQUEST, 3);
    linkTimer_.start();
    emit statusText(QStringLiteral("wait info frame"));
    expected_ = 1;
    info_ = QByteArray(static_cast<int>(link::kProductInfoSize), '\0');
    // The deadline is restarted on each accepted block, so it limits the gap between good blocks
    // rather than the whole transfer.
    setDeadline(kInfoWaitMs,
                [this] { fail(QStringLiteral("Timeout Get Frame"), QString(), true); });
    onBytes([this] { infoBytes(); });
}

// Reads input as XModem traffic while the phase is still Receive; complete() and fail() change
// phase_ and so end the loop. A SOH or STX header needs a whole short or long block before
// anything is taken; a partial one starts blockTimer_ and waits for more bytes.
void ConnectOperation::infoBytes() {
    QByteArray &in = port_.input();
    while (!in.isEmpty() && phase_ == Phase::Receive) {
        const auto header = static_cast<unsigned char>(in.front());
        if (header == XMODEM_SOH || header == XMODEM_STX) {
            linkTimer_.stop();
            const bool shortBlock = header == XMODEM_SOH;
            const int need = shortBlock ? XMODEM_SHORT_BLOCK_SIZE : XMODEM_BLOCK_SIZE;
            if (in.size() < need) {
                if (!blockTimer_.isActive()) {
                    blockTimer_.start(kBlockWaitMs);
                }
                return;
            }
            blockTimer_.stop();
            const QByteArray block = in.left(need);
            in.remove(0, need);
            const auto *b = reinterpret_cast<const unsigned char *>(block.constData());
            // The block number and its complement must sum to 255 and match expected_, which wraps
            // at 256 like the one-byte number.
            const bool numberOk = b[1] + b[2] == 255 && b[1] == static_cast<uint8_t>(expected_);
            if (shortBlock) {
                // Short blocks carry a one-byte checksum after the data; a bad number or sum gets
                // one NAK.
                if (numberOk && XModem_CompareCheckSum(0, b + 3, XMODEM_SHORT_DATA,
                                                       b[3 + XMODEM_SHORT_DATA], 0)) {
                    port_.writeByte(XMODEM_ACK);
                    // Blocks past the 1024-byte information buffer are taken but not kept.
                    const int offset = (b[1] - 1) * XMODEM_SHORT_DATA;
                    // Example: block 3 lands at offset 2 * XMODEM_SHORT_DATA; blocks whose data
                    // would run past info_ are ACKed but skipped.
                    if (b[1] >= 1 && offset + XMODEM_SHORT_DATA <= info_.size()) {
                        info_.replace(offset, XMODEM_SHORT_DATA, block.mid(3, XMODEM_SHORT_DATA));
                    }
                    expected_ = (expected_ + 1) & 0xFF;
                    emit statusText(QStringLiteral("wait info frame(Wait EOT)"));
                    restartDeadline();
                } else {
                    port_.writeByte(XMODEM_NAK);
                }
                continue;
            }
            // Long blocks check the number first, then a big-endian CRC read from the two bytes
            // after the data.
            if (!numberOk) {
                port_.writeByte(XMODEM_NAK);
                continue;
            }
            const unsigned crc =
                (unsigned{b[3 + XMODEM_BLOCK_DATA]} << 8) | b[4 + XMODEM_BLOCK_DATA];
            // A good long block is ACKed three times and always written at offset 0, whatever its
            // number.
            if (xmodem_cal_chksum(-1, b + 3, XMODEM_BLOCK_DATA) == crc) {
                port_.writeRepeated(XMODEM_ACK, 3);
                info_.replace(0, XMODEM_BLOCK_DATA, block.mid(3, XMODEM_BLOCK_DATA));
                expected_ = (expected_ + 1) & 0xFF;
                restartDeadline();
            } else {
                port_.writeRepeated(XMODEM_NAK, 3);
            }
            continue;
        }
        // Only non-header bytes are consumed one at a time here; header bytes leave with their
        // whole block, and bytes other than EOT and CAN are dropped.
        in.remove(0, 1);
        if (header == XMODEM_EOT) {
            complete();
            return;
        }
        if (header == XMODEM_CAN) {
            fail(QStringLiteral("Remote user cancel, please reset STB."), QString(), false);
            return;
        }
    }
}

// The rest of a block did not come: the block is bad.
void ConnectOperation::blockTimeout() {
    // A timer firing after the receive phase has ended is ignored.
    if (phase_ != Phase::Receive) {
        return;
    }
    // The partial block is discarded so the resent one is read from its header.
    port_.clearInput();
    port_.writeByte(XMODEM_NAK);
}

// Every timer and the handler stop before the port closes, so no late event reenters the receive
// code; the three ACKs answer the EOT.
void ConnectOperation::complete() {
    linkTimer_.stop();
    blockTimer_.stop();
    stopDeadline();
    onBytes(nullptr);
    phase_ = Phase::Idle;
    port_.writeRepeated(XMODEM_ACK, 3);
    port_.close();
    emit statusText(QStringLiteral("Parse info frame"));

    // info_ holds exactly kProductInfoSize bytes here, since each replace keeps its length,
    // whether or not every block came.
    const link::ProductInfo info =
        link::parseProductInfo(reinterpret_cast<const unsigned char *>(info_.constData()),
                               static_cast<size_t>(info_.size()));
    // The library reads every later number of the box in its byte order.
    KRXSetEndian(info.bigEndian ? 1 : 0);
    // A wrong config version is only reported; the connect goes on.
    if (info.cfgVersionWrong) {
        tell(QStringLiteral("Config version(%1) is't 1").arg(info.cfgVersion));
    }
    app_.flashLayout = flashLayoutFromProductInfo(info);
    app_.connected = true;
    emit windowText(QString());
    emit connected(captionSuffix(app_.flashLayout));
    emit statusText(QStringLiteral("STB Connected and Got Information!"));

    // A configuration file is created only when the layout names a model; an empty returned path
    // keeps the earlier productConfigFile.
    if (!app_.flashLayout.productModel.isEmpty()) {
        const QString path = createProductConfig(app_.configPath, app_.flashLayout, prompter_);
        if (!path.isEmpty()) {
            app_.productConfigFile = path;
        }
    }
    emit statusText(QString());
    end(true);
}

// cleanup runs before the message box so the port is closed and the window text cleared while it
// stands; warning chooses warn over tell.
void ConnectOperation::fail(const QString &text, const QString &title, bool warning) {
    cleanup();
    if (warning) {
        warn(text, title);
    } else {
        tell(text, title);
    }
    end(false);
}

void ConnectOperation::cleanup() {
    linkTimer_.stop();
    blockTimer_.stop();
    port_.close();
    phase_ = Phase::Idle;
    emit windowText(QString());
    emit statusText(QString());
}

void ConnectOperation::onCancel() {
    // phase_ is read before cleanup resets it to Idle, so only a cancel in the request phase gets
    // the time-out message; connected is cleared in every case.
    const bool inRequest = phase_ == Phase::Request;
    cleanup();
    app_.connected = false;
    if (inRequest) {
        tell(QStringLiteral("Timeout Get ACK Prodinfo"));
    }
    end(false);
}

} // namespace vantor
