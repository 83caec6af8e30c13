/*
 * Shared machinery of the link operations: one pending delayed step, one deadline and one bytes
 * handler, each a std::function fired by a single-shot precise timer or the port's received
 * signal. Subclasses call begin(), chain steps with after, setDeadline and onBytes, and finish
 * with end(), which clears all three and emits finished once per run. A failed open keeps the
 * device and error text for portFailure's message.
 */
#include "link_operation.h"

#include "port_settings.h"
#include "shell/app_state.h"
#include "shell/file_replace.h"
#include "shell/prompter.h"

namespace vantor {

LinkOperation::LinkOperation(AppState &app, Prompter &prompter, QObject *parent)
    : QObject(parent), app_(app), prompter_(prompter) {
    step_.setSingleShot(true);
    deadline_.setSingleShot(true);
    step_.setTimerType(Qt::PreciseTimer);
    deadline_.setTimerType(Qt::PreciseTimer);
    // stepFn_ is moved out and cleared before it runs, so a step may schedule the next one with
    // after() without it being wiped.
    connect(&step_, &QTimer::timeout, this, [this] {
        auto fn = std::move(stepFn_);
        stepFn_ = nullptr;
        if (fn) {
            fn();
        }
    });
    // The deadline and bytes handlers are copied before the call, so one that replaces or clears
    // itself does not destroy the function while it runs; unlike the step, the deadline handler
    // stays set after firing.
    connect(&deadline_, &QTimer::timeout, this, [this] {
        if (deadlineFn_) {
            auto fn = deadlineFn_;
            fn();
        }
    });
    connect(&port_, &LinkPort::received, this, [this] {
        if (bytesFn_) {
            auto fn = bytesFn_;
            fn();
        }
    });
}

LinkOperation::~LinkOperation() = default;

void LinkOperation::begin() {
    running_ = true;
    succeeded_ = false;
    cancelled_ = false;
}

void LinkOperation::cancel() {
    // cancelled_ limits onCancel to one call per run; begin() clears it.
    if (running_ && !cancelled_) {
        cancelled_ = true;
        onCancel();
    }
}

void LinkOperation::after(int ms, std::function<void()> fn) {
    stepFn_ = std::move(fn);
    step_.start(ms);
}

void LinkOperation::stopStep() {
    step_.stop();
    stepFn_ = nullptr;
}

void LinkOperation::setDeadline(int ms, std::function<void()> fn) {
    deadlineFn_ = std::move(fn);
    deadline_.start(ms);
}

void LinkOperation::restartDeadline() {
    // Restarts with the interval last given to setDeadline; with no handler set nothing happens.
    if (deadlineFn_) {
        deadline_.start();
    }
}

void LinkOperation::stopDeadline() {
    deadline_.stop();
    deadlineFn_ = nullptr;
}

void LinkOperation::onBytes(std::function<void()> fn) {
    bytesFn_ = std::move(fn);
    // Bytes already waiting raise no new received signal, so this immediate call keeps them from
    // sitting until more arrive.
    if (bytesFn_ && !port_.input().isEmpty()) {
        auto handler = bytesFn_;
        handler();
    }
}

void LinkOperation::end(bool ok) {
    stopStep();
    stopDeadline();
    bytesFn_ = nullptr;
    port_.close();
    // The cleanup runs on every call, but finished is emitted only by the first call of a run
    // since running_ is cleared.
    if (running_) {
        running_ = false;
        succeeded_ = ok;
        emit finished(ok);
    }
}

void LinkOperation::tell(const QString &text, const QString &title) {
    prompter_.tell(text, title, PromptIcon::None);
}

void LinkOperation::info(const QString &text, const QString &title) {
    prompter_.tell(text, title, PromptIcon::Information);
}

void LinkOperation::warn(const QString &text, const QString &title) {
    prompter_.warn(text, title);
}

QString LinkOperation::portInUseText() const {
    return QStringLiteral("Serial port %1has used by other application!")
        .arg(app_.connect.commPort);
}

bool LinkOperation::openPort() {
    const PortConfig config = linkPortConfig(app_);
    // portMissing_ changes only on a failed open, and portFailure reads it only then.
    if (port_.open(config)) {
        portError_.clear();
        return true;
    }
    // A missing device or one without access reads differently from one in use.
    portError_ = config.device + QStringLiteral(": ") + port_.errorText();
    portMissing_ = port_.errorNumber() == QSerialPort::DeviceNotFoundError;
    return false;
}

QString LinkOperation::portFailure(const QString &text) const {
    // The busy port's text is for a port that is there; a missing device is said as such.
    if (portMissing_)
        return withCause(QStringLiteral("Serial port %1 does not exist").arg(app_.connect.commPort),
                         portError_);
    return withCause(text, portError_);
}

} // namespace vantor
