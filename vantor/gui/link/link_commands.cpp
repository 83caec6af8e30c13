/*
 * Connects the main window's link commands to link operations, keeping at most one operation in
 * op_. A command calls begin, which refuses while one runs, creates the operation, marks the link
 * busy and routes its status and window text; the command then hooks its own signals and starts
 * it. The operation's finished signal reaches finish, which hides the windows, clears the busy
 * state and cursor, refreshes the STB information page and runs the one-shot after_ continuation.
 * Cancel in the connecting or transfer window is passed on to op_.
 */
#include "link_commands.h"

#include "config_dialog.h"
#include "connecting_window.h"
#include "receive_type_dialog.h"
#include "stb_info_page.h"
#include "transfer_window.h"

#include "shell/command_keys.h"
#include "shell/main_window.h"

#include "link/connect_operation.h"
#include "link/disconnect_operation.h"
#include "link/receive_operation.h"
#include "link/send_operation.h"
#include "shell/app_state.h"
#include "shell/save_changes.h"

#include <QApplication>
#include <QMenu>

namespace vantor::gui {

LinkCommands::LinkCommands(MainWindow &window) : QObject(&window), w_(window) {
    stbInfo_ = new StbInfoPage(w_.app());
    w_.setPage(kTabStbInfo, stbInfo_);
    connecting_ = new ConnectingWindow(&w_);
    transfer_ = new TransferWindow(&w_);
    // Cancel only asks the running operation to stop; the windows are hidden later by finish, when
    // the operation reports its end.
    connect(connecting_, &ConnectingWindow::cancelRequested, this, [this] {
        if (op_)
            op_->cancel();
    });
    connect(transfer_, &TransferWindow::cancelRequested, this, [this] {
        if (op_)
            op_->cancel();
    });
    chooseReceiveType = [this] { return showReceiveTypeDialog(); };
    listPorts = [] { return systemSerialPorts(); };

    w_.setCommand(QStringLiteral("CONFIG"), [this] { configuration(); });
    w_.setCommand(QStringLiteral("CONNECT"), [this] { connectBox(); });
    w_.setCommand(QStringLiteral("DISCONNECT"), [this] { disconnectBox(); });
    w_.setCommand(QStringLiteral("EXIT_DISCONNECT"), [this] { disconnectForExit(); });
    w_.setCommand(QStringLiteral("SEND"), [this] { sendFile(); });
    w_.setCommand(QStringLiteral("RECV"), [this] { receiveFile(); });
    // Each STB test key maps to the command string given to testCommand; the string is copied into
    // each lambda, so every key runs its own command.
    const struct {
        const char *key;
        const char *command;
    } tests[] = {
        {cmd::kStbTestPowerLogo, kTestPowerLogo}, {cmd::kStbTestTvLogo, kTestTvLogo},
        {cmd::kStbTestRadioLogo, kTestRadioLogo}, {cmd::kStbTestDefDb, kTestDefaultDb},
        {cmd::kStbTestIrKey, kTestIrKeyMap},
    };
    for (const auto &t : tests) {
        const QString cmd = QString::fromLatin1(t.command);
        w_.setCommand(QString::fromLatin1(t.key), [this, cmd] { testCommand(cmd); });
    }
}

LinkCommands::~LinkCommands() = default;

template <class Op> Op *LinkCommands::begin(const QString &connectingCaption) {
    // Only one operation at a time: a command given while one runs is ignored, and callers see
    // nullptr and return.
    if (op_ && op_->isRunning())
        return nullptr;
    if (op_)
        op_.release()->deleteLater(); // it may still be inside its own signal
    auto *op = new Op(w_.app(), w_.prompter());
    op_.reset(op);
    connect(op, &LinkOperation::statusText, &w_, &MainWindow::setStatusText);
    // The connecting window (and the hourglass) appear with the first line to show.
    connect(op, &LinkOperation::windowText, connecting_,
            [this, connectingCaption](const QString &text) {
                connecting_->setText(text);
                // Send and Receive pass an empty caption, so they never show this window and use
                // the transfer window instead. For the others the window and the wait cursor
                // appear once, on the first non-empty text.
                if (text.isEmpty() || connectingCaption.isEmpty() || connecting_->isVisible())
                    return;
                connecting_->setWindowTitle(connectingCaption);
                connecting_->show();
                if (!QApplication::overrideCursor())
                    QApplication::setOverrideCursor(Qt::WaitCursor);
            });
    connect(op, &LinkOperation::finished, this, &LinkCommands::finish);
    connecting_->setText(QString());
    // Stays busy until finish runs, including when a command gives up before starting and calls
    // finish itself.
    w_.setLinkBusy(true);
    return op;
}

void LinkCommands::finish(bool ok) {
    connecting_->hide();
    // A receive that ended well leaves its window up, saying so, until the user closes it.
    if (!transfer_->completedShown())
        transfer_->hide();
    // Pops every override cursor, not only the one begin pushed, so the cursor is normal after
    // each operation.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    w_.setLinkBusy(false);
    w_.setMenuEnabled(QStringLiteral("mnuFile"), true);
    stbInfo_->refresh();
    w_.updateLinkCommands();
    // after_ is emptied before the call so the continuation may set a new one; it runs before
    // operationFinished, so listeners see its effects.
    if (after_) {
        auto next = std::move(after_);
        after_ = nullptr;
        next(ok);
    }
    emit operationFinished(ok);
}

void LinkCommands::configuration() {
    ConfigDialog dlg(w_.app(), w_.prompter(), listPorts(), &w_);
    dlg.exec();
}

void LinkCommands::connectBox() {
    if (w_.askSaveChanges() == kCancelled)
        return;
    auto *op = begin<ConnectOperation>(QStringLiteral("Connecting with STB"));
    if (!op)
        return;
    connect(op, &ConnectOperation::connected, this, [this](const QString &suffix) {
        w_.setConnectedCaption(suffix);
        stbInfo_->refresh();
        w_.selectTab(kTabStbInfo);
        w_.updateLinkCommands();
    });
    op->start();
}

void LinkCommands::disconnectBox() {
    // The Disconnect button is hidden first; if the save-changes question is cancelled,
    // updateLinkCommands sets the commands' state again.
    w_.button(QStringLiteral("DISCONNECT"))->setVisible(false);
    if (w_.askSaveChanges() == kCancelled) {
        w_.updateLinkCommands();
        return;
    }
    auto *op = begin<DisconnectOperation>(QStringLiteral("Connecting with STB"));
    if (!op)
        return;
    connect(op, &DisconnectOperation::disconnected, this, [this] {
        w_.setStatusText(QString());
        w_.updateLinkCommands();
        stbInfo_->refresh();
        w_.selectTab(kTabStbInfo);
    });
    op->start();
}

void LinkCommands::disconnectForExit() {
    // The exit's questions were answered already; the window closes once the box is reset.
    auto *op = begin<DisconnectOperation>(QStringLiteral("Connecting with STB"));
    // While another operation runs, the window closes at once without disconnecting; otherwise it
    // closes after the disconnect, whether it succeeded or not.
    if (!op) {
        w_.closeNow();
        return;
    }
    after_ = [this](bool) { w_.closeNow(); };
    op->start();
}

void LinkCommands::testCommand(const QString &command) {
    auto *op = begin<TestCommandOperation>(QStringLiteral("STB test"));
    if (!op)
        return;
    op->start(command);
}

void LinkCommands::sendFile() {
    w_.askSaveChanges(); // its answer does not stop the command
    auto *op = begin<SendOperation>(QString());
    if (!op)
        return;
    connect(op, &SendOperation::transferOpened, this, [this](const TransferView &v) {
        transfer_->showView(v);
        transfer_->show();
    });
    connect(op, &SendOperation::viewChanged, transfer_, &TransferWindow::showView);
    connect(op, &SendOperation::transferClosed, transfer_, &QWidget::hide);
    if (!w_.app().connected) {
        op->start(QString()); // tells the user to connect first
        return;
    }
    // The path is empty when the file dialog is cancelled; it is still handed to start.
    const QString path = w_.fileDialogs().ssuFile(&w_, SsuDialogKind::Open);
    op->start(path);
}

std::optional<ReceiveRequest> LinkCommands::showReceiveTypeDialog() {
    ReceiveTypeDialog dlg(w_.app().flashLayout, w_.prompter(), &w_);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.request();
}

void LinkCommands::receiveFile() {
    auto *op = begin<ReceiveOperation>(QString());
    if (!op)
        return;
    // Send and Receive share the transfer window; Receive also gets transferCompleted, which
    // leaves the window up with Close after a good receive.
    connect(op, &ReceiveOperation::transferOpened, this, [this](const TransferView &v) {
        transfer_->showView(v);
        transfer_->show();
    });
    connect(op, &ReceiveOperation::viewChanged, transfer_, &TransferWindow::showView);
    connect(op, &ReceiveOperation::transferClosed, transfer_, &QWidget::hide);
    connect(op, &ReceiveOperation::transferCompleted, transfer_, &TransferWindow::showCompleted);
    auto *recv = static_cast<ReceiveOperation *>(op);
    // The operation was created but never started, so finish is called here to undo what begin set
    // up; op_ stays until the next begin replaces it.
    if (!recv->precheck()) {
        finish(false);
        return;
    }
    w_.setMenuEnabled(QStringLiteral("mnuFile"), false);
    const std::optional<ReceiveRequest> request = chooseReceiveType();
    QString path;
    // The save dialog opens only after a receive type was chosen; a cancelled type or an empty
    // path ends the command.
    if (request)
        path = w_.fileDialogs().ssuFile(&w_, SsuDialogKind::SaveAs);
    if (!request || path.isEmpty()) {
        finish(false);
        return;
    }
    recv->start(*request, path);
}

} // namespace vantor::gui
