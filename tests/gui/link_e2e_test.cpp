// The program against the simulated box over a socat pseudo-terminal pair: Connect fills the
// STB information and the caption, a test command, Send moves a file into the simulated
// flash while the transfer window counts blocks, Receive writes the part asked for as an SSU
// file, Disconnect clears the window.
#include "link/connecting_window.h"
#include "link/link_commands.h"
#include "link/stb_info_page.h"
#include "link/transfer_window.h"
#include "shell/file_dialogs.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "sim_box.h"
#include "ssu_fixture.h"

#include "dbcodec.h"
#include "link/port_settings.h"
#include "shell/app_state.h"
#include "shell/prompter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace vantor;
using namespace vantor::gui;

namespace {
// The flash address the send targets, and the length the received file is measured against.
constexpr int kPrivateStart = 0x520000;
constexpr int kPrivateSize = 0x10000;
} // namespace

// The slots run in declaration order over one window and one simulated box: send needs the
// connection made first, and receive reads back the payload that send wrote.
class LinkEndToEndTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void connectFillsStbInformation();
    void testCommandGetsAck();
    void sendWritesIntoFlash();
    void receiveWritesSsuFile();
    void disconnectClearsWindow();
    void exitWhileConnectedResetsBox();

  private:
    // Returns whether operationFinished came within the timeout.
    bool runCommand(const QString &key, int timeoutMs = 30000);
    // Reads the simulated box's flash file; the result is empty if the file cannot be opened or
    // seeked, and shorter if the file ends first.
    QByteArray flashBytes(qint64 offset, qint64 size) const;

    QTemporaryDir dir_;
    std::unique_ptr<SimBox> box_;
    AppState app_;
    ScriptedPrompter prompter_;
    ScriptedFileDialogs dialogs_;
    std::unique_ptr<MainWindow> window_;
    LinkCommands *link_ = nullptr;
    QByteArray payload_;
};

void LinkEndToEndTest::initTestCase() {
    // The box's flash file and its pseudo-terminal pair live in the temporary folder; ok() is
    // false when socat or the simulator did not start.
    box_ = std::make_unique<SimBox>(dir_.path(), STBSIM_EXE, QStringList{"--write-time", "100"});
    QVERIFY2(box_->ok(), "socat or stbsim did not start");
    const QString host = box_->device();

    const QString appDir = dir_.filePath("app");
    QDir().mkpath(appDir);
    // The device path is written into the program's ini before start, so Connect opens the host
    // end of the pseudo-terminal pair.
    QVERIFY(writeDevicePath(appDir + "/vaz32.ini", host));
    window_ = startProgram(app_, prompter_, dialogs_, {"vantor", "--app-dir", appDir}, {});
    QVERIFY(window_);
    window_->show();
    // The program creates the link commands itself; they are found as a child of the window.
    link_ = window_->findChild<LinkCommands *>();
    QVERIFY(link_);
}

void LinkEndToEndTest::cleanupTestCase() {
    // Disconnects first so no link is open when the window goes.
    if (app_.connected)
        runCommand("DISCONNECT");
    // Cleared so that closing asks nothing.
    app_.document.setDbModified(false);
    app_.document.setShareModified(false);
    window_.reset();
    // The window, and with it the link, goes before the box that provides its device.
    box_.reset();
}

bool LinkEndToEndTest::runCommand(const QString &key, int timeoutMs) {
    QSignalSpy done(link_, &LinkCommands::operationFinished);
    window_->runCommand(key);
    // A refused or quick command may emit the signal inside runCommand, so an emission already
    // caught counts before any wait.
    return done.size() > 0 || done.wait(timeoutMs);
}

QByteArray LinkEndToEndTest::flashBytes(qint64 offset, qint64 size) const {
    QFile f(box_->flashFile());
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return {};
    return f.read(size);
}

void LinkEndToEndTest::connectFillsStbInformation() {
    QVERIFY(runCommand("CONNECT"));
    // Any message that was shown goes into the failure text.
    QVERIFY2(prompter_.shown().isEmpty(), qPrintable(prompter_.texts().join(" | ")));
    QVERIFY(app_.connected);
    QCOMPARE(window_->windowTitle(), MainWindow::baseCaption() + "  DVB-S VANTOR");
    StbInfoPage *info = link_->stbInfoPage();
    QCOMPARE(info->value("Vender Name:"), QStringLiteral("VANTOR"));
    QCOMPARE(info->value("Product Model:"), QStringLiteral("VT5600"));
    QCOMPARE(info->value("Endian:"), QStringLiteral("BIG"));
    QCOMPARE(info->value("Flash Size:"), QStringLiteral("0X800000 Bytes"));
    const QString config = app_.configPath + "VT5600.ini";
    QCOMPARE(info->value("Current Flash Layout Configuration File:"), config);
    QVERIFY(QFile::exists(config));
    QVERIFY(window_->button("DISCONNECT")->isVisible());
    QVERIFY(!window_->button("CONNECT")->isEnabled());
    QVERIFY(window_->toolBar()->isEnabled());
    QVERIFY(window_->statusText().isEmpty());
    QVERIFY(!link_->connectingWindow()->isVisible());
}

void LinkEndToEndTest::testCommandGetsAck() {
    QVERIFY(runCommand("STBTEST_TVLOGO"));
    QCOMPARE(prompter_.texts(), QStringList{"Stb test OK!"});
    prompter_.clear();
}

void LinkEndToEndTest::sendWritesIntoFlash() {
    QVERIFY(app_.connected);
    // 5000 bytes of i*7+3 truncated to a byte: 3, 10, 17, and so on, repeating only every 256
    // bytes because 7 is odd, so a misplaced block shows.
    payload_.resize(5000);
    for (int i = 0; i < payload_.size(); ++i)
        payload_[i] = char(i * 7 + 3);
    SsuFields fields;
    fields.vender = "VANTOR";
    fields.chip = "VC3100";
    fields.model = "VT5600";
    fields.version = "2.10";
    fields.fileType = KRX_FILE_PRIVATE_DATA; // private data
    fields.startAddr = kPrivateStart;
    const ByteVec file = makeSsuFile(fields, ByteVec(payload_.begin(), payload_.end()));
    const QString path = dir_.filePath("private.ssu");
    writeBytes(path.toStdString(), file);

    QStringList packages;
    int maxProgress = 0;
    TransferWindow *tw = link_->transferWindow();
    // The lambda captures locals by reference, so it is disconnected right after the send; it
    // records each new package number and the highest progress value.
    auto c = connect(tw, &TransferWindow::viewShown, this, [&] {
        if (!tw->value("Package:").isEmpty() && !packages.contains(tw->value("Package:")))
            packages << tw->value("Package:");
        maxProgress = qMax(maxProgress, tw->progressBar()->value());
    });
    dialogs_.queue(path);
    QVERIFY(runCommand("SEND"));
    disconnect(c);
    QCOMPARE(prompter_.texts(), QStringList{"Update Success!"});
    QCOMPARE(prompter_.shown()[0].title, QStringLiteral("Info"));
    // Five 1 KiB blocks for 5084 bytes, each counted in the window.
    QCOMPARE(packages, (QStringList{"1", "2", "3", "4", "5"}));
    // Progress counts the bytes of the whole SSU file, 5084 here, not just the payload.
    QCOMPARE(maxProgress, int(file.size()));
    QCOMPARE(flashBytes(kPrivateStart, payload_.size()), payload_);
    // After a successful send the transfer window is hidden, unlike after a receive.
    QVERIFY(!tw->isVisible());
    prompter_.clear();
}

void LinkEndToEndTest::receiveWritesSsuFile() {
    QVERIFY(app_.connected);
    // Answers the receive type dialog without showing it.
    link_->chooseReceiveType = [] { return ReceiveRequest{3, 0, 0}; };
    const QString target = dir_.filePath("received.ssu");
    dialogs_.queue(target);
    QVERIFY(runCommand("RECV"));
    QVERIFY2(prompter_.shown().isEmpty(), qPrintable(prompter_.texts().join(" | ")));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    // The file holds the whole 0x10000-byte partition plus 84 more bytes, and the data begins at
    // byte 80.
    QCOMPARE(got.size(), kPrivateSize + 84);
    QVERIFY(KRXCheckSSUFileCRC32(nullptr, QFile::encodeName(target).constData()));
    QCOMPARE(got.mid(80, payload_.size()), payload_);
    // Flash beyond the sent payload reads back as 0xFF.
    QCOMPARE(got.mid(80 + payload_.size(), 16), QByteArray(16, '\xFF'));
    // The end is told: in the status bar, and in the transfer window, which stays up until
    // its button (now "Close") is pressed.
    QCOMPARE(window_->statusText(), "Receive complete: " + target);
    TransferWindow *tw = link_->transferWindow();
    QVERIFY(tw->isVisible());
    QCOMPARE(tw->percentText(), QStringLiteral("Receive complete."));
    QCOMPARE(tw->cancelButton()->text(), QStringLiteral("Close"));
    tw->cancelButton()->click();
    QVERIFY(!tw->isVisible());
    // Closing the transfer window leaves the File menu and the toolbar enabled again.
    QVERIFY(window_->menu("mnuFile")->menuAction()->isEnabled());
    QVERIFY(window_->toolBar()->isEnabled());
}

void LinkEndToEndTest::disconnectClearsWindow() {
    // RC is selected first so that the switch back to the STB tab on disconnect can be seen.
    window_->selectTab(kTabRC);
    QVERIFY(runCommand("DISCONNECT"));
    QVERIFY(!app_.connected);
    QCOMPARE(window_->currentTab(), kTabStbInfo);
    QCOMPARE(window_->windowTitle(), MainWindow::baseCaption());
    QVERIFY(link_->stbInfoPage()->value("Vender Name:").isEmpty());
    QVERIFY(link_->stbInfoPage()->value("Current Flash Layout Configuration File:").isEmpty());
    QVERIFY(!window_->button("DISCONNECT")->isVisible());
    QVERIFY(!window_->entry("mnuOpt_Disconnect")->isVisible());
    QVERIFY(window_->button("CONNECT")->isEnabled());
    QVERIFY(window_->entry("mnuOpt_Connect")->isEnabled());
}

void LinkEndToEndTest::exitWhileConnectedResetsBox() {
    QVERIFY(runCommand("CONNECT"));
    QVERIFY(app_.connected);
    prompter_.clear();
    QSignalSpy done(link_, &LinkCommands::operationFinished);
    window_->close(); // nothing pending: no question, the box is reset first
    // The close waits for the box reset to finish before the window is hidden, hence the signal
    // wait and the retry.
    QVERIFY(done.wait(30000));
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isVisible(), 5000);
    QVERIFY(!app_.connected);
    QVERIFY(prompter_.shown().isEmpty());
}

QTEST_MAIN(LinkEndToEndTest)
#include "link_e2e_test.moc"
