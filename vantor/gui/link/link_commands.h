// The link commands of the main window: Configuration, Connect, Disconnect, the "Stb test"
// commands, Send and Receive. Each shows its windows and hands the work to the core's link
// operations; the windows only follow what those report.
#pragma once

#include "flash/receive_type.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class LinkOperation;
}

namespace vantor::gui {

class ConnectingWindow;
class MainWindow;
class StbInfoPage;
class TransferWindow;
struct SerialPortEntry;

class LinkCommands : public QObject {
    Q_OBJECT
  public:
    explicit LinkCommands(MainWindow &window);
    ~LinkCommands() override;

    void configuration();
    void connectBox();
    void disconnectBox();
    void testCommand(const QString &command);
    void sendFile();
    void receiveFile();

    StbInfoPage *stbInfoPage() const { return stbInfo_; }
    ConnectingWindow *connectingWindow() const { return connecting_; }
    TransferWindow *transferWindow() const { return transfer_; }
    // The operation now running (nullptr when idle).
    LinkOperation *running() const { return op_.get(); }

    // Where the dialogs' answers come from; tests put scripted answers here.
    std::function<std::optional<ReceiveRequest>()> chooseReceiveType;
    std::function<QList<SerialPortEntry>()> listPorts;

  signals:
    // An operation ended (after the windows were updated).
    void operationFinished(bool ok);

  private:
    // Starts a new operation with the connecting window (when `connectingCaption` is set).
    template <class Op> Op *begin(const QString &connectingCaption);
    void finish(bool ok);
    void disconnectForExit();
    std::optional<ReceiveRequest> showReceiveTypeDialog();

    MainWindow &w_;
    StbInfoPage *stbInfo_;
    ConnectingWindow *connecting_;
    TransferWindow *transfer_;
    std::unique_ptr<LinkOperation> op_;
    std::function<void(bool)> after_;
};

} // namespace vantor::gui
