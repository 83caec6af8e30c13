/*
 * Ends the serial link and runs the box's test commands, both as LinkOperation chains.
 * DisconnectOperation sends the disconnect information frame up to kSends times, each time waiting
 * kSettleMs and then up to kAnswerWaitMs for two answer bytes; an answer or the last silent wait
 * both lead to done(), which sends one CR, closes the port and resets the link state.
 * TestCommandOperation sends one command line and succeeds on the first ACK in the input.
 */
#include "disconnect_operation.h"

#include "shell/app_state.h"
#include "shell/prompter.h"
#include "xferlink.h"

#include <QStringList>

namespace vantor {

// Exact, case-sensitive match against kTestCommands.
bool isTestCommand(const QString &command) {
    for (const char *c : kTestCommands)
        if (command == QLatin1String(c))
            return true;
    return false;
}

QString testCommandNames() {
    QStringList names;
    for (const char *c : kTestCommands)
        names << QLatin1String(c);
    return names.join(QStringLiteral(", "));
}

void DisconnectOperation::start() {
    begin();
    // Only connectDevice 0 is handled; any other value ends at once with no message.
    if (app_.connect.connectDevice != 0) {
        end(false);
        return;
    }
    emit windowText(QStringLiteral("Disconnecting from STB......"));
    if (!openPort()) {
        emit windowText(QStringLiteral("Disconnect with STB failed!"));
        port_.close();
        warn(portFailure(QStringLiteral("Serial port %1 has used by other application, please "
                                        "close the serial port and retry!")
                             .arg(app_.connect.commPort)));
        end(false);
        return;
    }
    // The payload is filled with XMODEM_SUB bytes and the frame built once, then resent unchanged
    // on each attempt.
    const QByteArray payload(XMODEM_FRAME_PAYLOAD, static_cast<char>(XMODEM_SUB));
    frame_ = QByteArray(XMODEM_FRAME_SIZE, '\xFF');
    XModemCreateInfoFrame(XMODEM_FRAME_DISCONNECT,
                          reinterpret_cast<const unsigned char *>(payload.constData()),
                          reinterpret_cast<unsigned char *>(frame_.data()));
    sendFrame(1);
}

// The handler is cleared and input dropped before each send, so an answer is taken only from later
// bytes. With a silent box the four sends take about 4 × (200 + 2500) ms plus three 100 ms pauses,
// 11.1 s, before the warning.
void DisconnectOperation::sendFrame(int attempt) {
    onBytes(nullptr);
    port_.clearInput();
    port_.write(frame_);
    after(kSettleMs, [this, attempt] {
        setDeadline(kAnswerWaitMs, [this, attempt] {
            stopDeadline();
            onBytes(nullptr);
            // Even after the last silent wait the link state is reset through done(), after the
            // warning.
            if (attempt >= kSends) {
                warn(QStringLiteral("STB have no response, Please reset STB...."));
                done();
                return;
            }
            after(kResendPauseMs, [this, attempt] { sendFrame(attempt + 1); });
        });
        onBytes([this] { checkAnswer(); });
    });
}

void DisconnectOperation::checkAnswer() {
    // Two bytes or more waiting: the box has answered.
    if (port_.input().size() >= 2) {
        done();
    }
}

void DisconnectOperation::done() {
    // stopStep drops any pending resend scheduled by the deadline branch.
    stopStep();
    stopDeadline();
    onBytes(nullptr);
    port_.write(QByteArray(1, static_cast<char>(XMODEM_CR)));
    port_.close();
    emit statusText(QString());
    app_.resetLinkState();
    emit windowText(QString());
    emit disconnected();
    end(true);
}

// Closing the connecting window ends the link at once: port closed, not connected.
void DisconnectOperation::onCancel() {
    port_.close();
    app_.connected = false;
    emit windowText(QString());
    end(false);
}

void TestCommandOperation::start(const QString &command) {
    begin();
    // A connection is required; the command goes out as Latin-1 with a trailing CR.
    if (!app_.connected) {
        info(QStringLiteral("Please Connect to STB first!"));
        end(false);
        return;
    }
    emit windowText(QStringLiteral("Send test command:") + command +
                    QStringLiteral(",Wait ACK..."));
    if (!openPort()) {
        port_.close();
        warn(portFailure(portInUseText()));
        emit windowText(QString());
        end(false);
        return;
    }
    port_.clearInput();
    port_.write(command.toLatin1() + '\r');
    // The ACK check starts only after kSettleMs (2 s); bytes arriving before then stay in input
    // and are checked at once when onBytes arms the handler.
    after(kSettleMs, [this] {
        setDeadline(kAnswerWaitMs, [this] {
            port_.close();
            warn(QStringLiteral("Wait Time out!!"), QStringLiteral("Err"));
            emit windowText(QString());
            end(false);
        });
        onBytes([this] { checkAnswer(); });
    });
}

void TestCommandOperation::checkAnswer() {
    // Input is cleared on every call, so a batch without ACK is dropped and only later bytes can
    // bring success.
    const bool acked = port_.input().contains(static_cast<char>(XMODEM_ACK));
    port_.input().clear();
    if (acked) {
        // The wait is over: no time-out may follow while the OK box stands open.
        stopDeadline();
        onBytes(nullptr);
        port_.close();
        tell(QStringLiteral("Stb test OK!"));
        emit windowText(QString());
        end(true);
    }
}

// Cancel only clears the window line; end() closes the port and stops the timers.
void TestCommandOperation::onCancel() {
    emit windowText(QString());
    end(false);
}

} // namespace vantor
