/*
 * Tests the connect, disconnect and test-command operations against a box started by startBox with
 * the listed options, some of which inject faults. Each operation is driven through run and then
 * judged by the app state it leaves (flashLayout, connected, productConfigFile), the prompter's
 * messages and whether its port is closed. Parameterised tables pair box options with the expected
 * layout, caption, message or title. SlowOkPrompter keeps an OK box open while events go on
 * running.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include "connect_operation.h"
#include "dbcodec.h"
#include "disconnect_operation.h"
#include "link_fixture.h"
#include "shell/ini_file.h"

using namespace vantor;

namespace {

// One box form: its options and the layout fields and connected caption it must yield.
struct ConnectCase {
    const char *name;
    QStringList options;
    bool bigEndian;
    uint8_t endianByte;
    uint8_t cfgVersion;
    int32_t logoMinSize;
    const char *caption;
};

class ConnectForms : public LinkTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(ConnectForms, FillsTheLayoutAndWritesTheConfigurationFile) {
    const ConnectCase &c = GetParam();
    startBox(c.options);
    ConnectOperation op(app, prompter);
    QString caption = QStringLiteral("unset");
    QObject::connect(&op, &ConnectOperation::connected, [&](const QString &s) { caption = s; });
    ASSERT_TRUE(run(op, [&] { op.start(); }));
    // Joining the prompter's texts with | makes a failed connect show what the operation said.
    ASSERT_TRUE(op.succeeded()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    // The port is closed once the connect ends, even after a success.
    EXPECT_FALSE(op.portOpen());

    const FlashLayout &l = app.flashLayout;
    EXPECT_TRUE(app.connected);
    EXPECT_TRUE(l.valid);
    EXPECT_EQ(l.bigEndian, c.bigEndian);
    // The codec's global byte order must follow the box's.
    EXPECT_EQ(KRXGetEndian() != 0, c.bigEndian);
    EXPECT_EQ(l.endianByte, c.endianByte);
    EXPECT_EQ(l.cfgVersion, c.cfgVersion);
    EXPECT_EQ(l.logoMinSize, c.logoMinSize);
    EXPECT_EQ(l.venderName, QString::fromLatin1(BoxDefaults::vendor));
    EXPECT_EQ(l.productModel, QString::fromLatin1(BoxDefaults::model));
    EXPECT_EQ(l.flashSize, static_cast<int32_t>(BoxDefaults::flashSize));
    EXPECT_EQ(l.app1Start, static_cast<int32_t>(BoxDefaults::app1Start));
    EXPECT_EQ(l.dbSize, static_cast<int32_t>(BoxDefaults::dbSize));
    EXPECT_EQ(l.dbVersion, BoxDefaults::dbVersion);
    EXPECT_EQ(l.ramSize, 256);
    EXPECT_EQ(l.nimType, QStringLiteral("DVBS2-NIM"));
    EXPECT_EQ(caption, QString::fromLatin1(c.caption));
    // With faults injected, the box log must show the info frame was corrupted, proving the retry
    // path was taken.
    if (c.options.contains(QStringLiteral("--fault"))) {
        EXPECT_TRUE(boxLog().contains(QStringLiteral("fault corrupt@info")))
            << boxLog().toStdString();
    }

    // The configuration file is recorded in app and holds the vendor name and the database start
    // bank.
    const QString config = app.configPath + QStringLiteral("VT5600.ini");
    EXPECT_EQ(app.productConfigFile, config);
    EXPECT_EQ(readIniString(QStringLiteral("STB Info"), QStringLiteral("Vender Name"), {}, config),
              QStringLiteral("VANTOR"));
    EXPECT_EQ(readIniInt(QStringLiteral("Database Bank"), QStringLiteral("Start Bank"), 0, config),
              static_cast<int32_t>(BoxDefaults::dbStart));
}

// The cases show that the old form gives cfgVersion 0 and logoMinSize 0, and that the caption is
// empty for the little-endian boxes used here.
INSTANTIATE_TEST_SUITE_P(
    Link, ConnectForms,
    ::testing::Values(
        ConnectCase{"VersionedBig", {}, true, 0, 1, 0x1000, "DVB-S VANTOR"},
        ConnectCase{"VersionedLittleDvbT",
                    {"--endian", "little", "--system", "1"},
                    false,
                    0x81,
                    1,
                    0x1000,
                    ""},
        ConnectCase{"OldFormLittleShortBlocks",
                    {"--form", "old", "--endian", "little", "--system", "1", "--short-blocks"},
                    false,
                    0x81,
                    0,
                    0,
                    ""},
        ConnectCase{
            "OldFormBigDvbC", {"--form", "old", "--system", "2"}, true, 2, 0, 0, "DVB-C VANTOR"},
        ConnectCase{"RecoversFromFaults",
                    {"--fault", "link-noise", "--fault", "nak@request", "--fault", "corrupt@info",
                     "--fault", "drop@info"},
                    true,
                    0,
                    1,
                    0x1000,
                    "DVB-S VANTOR"}),
    [](const ::testing::TestParamInfo<ConnectCase> &i) { return std::string(i.param.name); });

class Connect : public LinkTest {};

TEST_F(Connect, WrongConfigurationVersionIsShownAndParsedWithoutLogoMinSize) {
    startBox({"--cfg-version", "3"});
    connectBox();
    // With configuration version 3, logoMinSize stays 0 while the later fields, such as
    // privateStart, are still read.
    EXPECT_EQ(app.flashLayout.logoMinSize, 0);
    EXPECT_EQ(app.flashLayout.privateStart, 0x520000);
}

TEST_F(Connect, ConfigVersionMessageText) {
    startBox({"--cfg-version", "3"});
    ConnectOperation op(app, prompter);
    ASSERT_TRUE(run(op, [&] { op.start(); }));
    // The message names the version the box reported.
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("Config version(3) is't 1")));
}

TEST_F(Connect, EmptyProductModelWritesNoConfigurationFile) {
    startBox({"--model", ""});
    connectBox();
    // An empty model writes no file at all and leaves the path empty.
    EXPECT_EQ(app.productConfigFile, QString());
    EXPECT_TRUE(QDir(app.configPath).entryList(QDir::Files).isEmpty());
}

TEST_F(Connect, ModelThatIsNotAFileNameIsRefused) {
    startBox({"--model", "../evil"});
    ConnectOperation op(app, prompter);
    ASSERT_TRUE(run(op, [&] { op.start(); }));
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("Create Config File Failed!")));
    // A model with path parts is refused, so no file is made outside the configuration directory.
    EXPECT_FALSE(QFile::exists(app.appPath + QStringLiteral("evil.ini")));
}

struct FailCase {
    const char *name;
    QStringList options;
    const char *message;
    const char *title;
};

class ConnectFailures : public LinkTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ConnectFailures, EndCleanlyWithTheMessage) {
    const FailCase &c = GetParam();
    startBox(c.options);
    ConnectOperation op(app, prompter);
    ASSERT_TRUE(run(
        op, [&] { op.start(); }, 40000));
    // Every failure leaves the operation unsucceeded, the port closed and the app disconnected,
    // with the case's text and title as the last prompt.
    EXPECT_FALSE(op.succeeded());
    EXPECT_FALSE(op.portOpen());
    EXPECT_FALSE(app.connected);
    ASSERT_FALSE(prompter.shown().isEmpty());
    EXPECT_EQ(prompter.shown().last().text, QString::fromLatin1(c.message));
    EXPECT_EQ(prompter.shown().last().title, QString::fromLatin1(c.title));
}

INSTANTIATE_TEST_SUITE_P(
    Link, ConnectFailures,
    ::testing::Values(
        FailCase{
            "BoxCancels", {"--fault", "can@info"}, "Remote user cancel, please reset STB.", ""},
        FailCase{"NoAnswerToRequest",
                 {"--fault", "silence@request"},
                 "Get Product info ACK Timeout",
                 ""},
        FailCase{"NoInformation", {"--fault", "silence@info"}, "Timeout Get Frame", ""},
        FailCase{"NoAnswerToLink", {"--fault", "silence@link"}, "Connect fail,Time out!!", "Err"}),
    [](const ::testing::TestParamInfo<FailCase> &i) { return std::string(i.param.name); });

// A missing device is said as such (the busy port's text is for a port that is there), then
// the device and the system's reason.
TEST_F(Connect, NoDeviceSaysTheDeviceIsMissingWithTheReason) {
    // A device path that does not exist.
    const QString device = path(QStringLiteral("no-such-tty"));
    writeDevicePath(app.iniFile, device);
    ConnectOperation op(app, prompter);
    QStringList window;
    QObject::connect(&op, &LinkOperation::windowText, [&](const QString &t) { window << t; });
    ASSERT_TRUE(run(op, [&] { op.start(); }));
    ASSERT_EQ(prompter.texts().size(), 1);
    // The message gives the device path and the system's reason in brackets.
    EXPECT_EQ(prompter.texts()[0], QStringLiteral("Serial port 1 does not exist (") + device +
                                       QStringLiteral(": No such file or directory)"));
    EXPECT_TRUE(window.contains(QStringLiteral("Connect with STB failed!")));
}

TEST_F(Connect, CancelInTheRequestPhaseShowsItsMessage) {
    startBox({"--fault", "silence@request"});
    ConnectOperation op(app, prompter);
    QObject::connect(&op, &LinkOperation::statusText, &op, [&](const QString &t) {
        if (t == QStringLiteral("wait info frame ACK")) {
            // Cancel 300 ms after the status says the ACK is awaited, while the box is silent.
            QTimer::singleShot(300, &op, [&] { op.cancel(); });
        }
    });
    ASSERT_TRUE(run(op, [&] { op.start(); }));
    EXPECT_FALSE(app.connected);
    EXPECT_FALSE(op.portOpen());
    // Cancelling in this phase shows only the request time-out message.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Timeout Get ACK Prodinfo")});
}

TEST_F(Connect, AlreadyConnectedAndOtherLinkKindsAreRefused) {
    // No box is started for these three. Link kinds 1 and 2 are refused, and so is a new connect
    // while already connected.
    app.connect.connectDevice = 1;
    ConnectOperation usb(app, prompter);
    ASSERT_TRUE(run(usb, [&] { usb.start(); }));
    app.connect.connectDevice = 2;
    ConnectOperation eth(app, prompter);
    ASSERT_TRUE(run(eth, [&] { eth.start(); }));
    app.connect.connectDevice = 0;
    app.connected = true;
    ConnectOperation again(app, prompter);
    ASSERT_TRUE(run(again, [&] { again.start(); }));
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Now do not support the usb communication"),
                           QStringLiteral("Now do not support the ethernet communication"),
                           QStringLiteral("Please disconnect and reset STB!")}));
}

TEST_F(Connect, DisconnectResetsTheLinkState) {
    startBox();
    connectBox();
    DisconnectOperation op(app, prompter);
    ASSERT_TRUE(run(op, [&] { op.start(); }));
    EXPECT_TRUE(op.succeeded());
    EXPECT_FALSE(op.portOpen());
    EXPECT_FALSE(app.connected);
    // Disconnect clears the layout and the configuration file path, with no message.
    EXPECT_FALSE(app.flashLayout.valid);
    EXPECT_EQ(app.productConfigFile, QString());
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(Connect, DisconnectFromASilentBoxWarnsAndStillResets) {
    // The box stays silent to the disconnect requests.
    startBox({"--fault", "silence@disconnectx4"});
    connectBox();
    DisconnectOperation op(app, prompter);
    ASSERT_TRUE(run(
        op, [&] { op.start(); }, 30000));
    // The warning is shown, yet the link state is still reset.
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("STB have no response, Please reset STB....")});
    EXPECT_FALSE(app.connected);
    EXPECT_FALSE(op.portOpen());
}

TEST_F(Connect, TestCommandsAreAcknowledged) {
    // Only the first test command meets silence, so its wait ends in "Wait Time out!!" with title
    // "Err". The second gets its answer.
    startBox({"--fault", "silence@test"});
    connectBox();
    TestCommandOperation first(app, prompter);
    ASSERT_TRUE(run(
        first, [&] { first.start(QStringLiteral("pwonlogo")); }, 30000));
    TestCommandOperation second(app, prompter);
    ASSERT_TRUE(run(second, [&] { second.start(QStringLiteral("irkepmap")); }));
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Wait Time out!!"), QStringLiteral("Stb test OK!")}));
    EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Err"));
    EXPECT_FALSE(second.portOpen());
}

// A prompter whose OK box stays open a while: the events of that time still run.
class SlowOkPrompter : public ScriptedPrompter {
  public:
    // Milliseconds the OK box stays open; 0 returns at once.
    int openMs = 0;
    PromptAnswer ask(const QString &text, const QString &title, PromptButtons buttons,
                     PromptIcon icon) override {
        // The base records the text first, so texts holds it while the box is still open.
        const PromptAnswer a = ScriptedPrompter::ask(text, title, buttons, icon);
        if (openMs > 0) {
            // A local event loop keeps timers and port events running, as a modal box would.
            QEventLoop loop;
            QTimer::singleShot(openMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return a;
    }
};

TEST_F(Connect, TestCommandOkBoxLeftOpenEndsTheWait) {
    startBox();
    connectBox();
    SlowOkPrompter slow;
    // Longer than the whole answer wait: a time-out still pending would show meanwhile.
    slow.openMs = TestCommandOperation::kAnswerWaitMs + 1000;
    TestCommandOperation op(app, slow);
    ASSERT_TRUE(run(
        op, [&] { op.start(QStringLiteral("defltdb")); }, 30000));
    EXPECT_TRUE(op.succeeded());
    // Only the success message appears, so the answer ended the wait before the box opened.
    EXPECT_EQ(slow.texts(), QStringList{QStringLiteral("Stb test OK!")});
}

} // namespace
