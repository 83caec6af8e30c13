// vantor-cli against the simulated box over a pseudo-terminal pair made by socat.
#include "cli_runner.h"
#include "ssu_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

namespace {

// Copies a byte vector into a QByteArray so that fixture output can be written and compared with
// files read back.
QByteArray toQ(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}

// stbsim's default box: VANTOR / VC3100 / VT5600, big-endian, flash 8 MiB.
constexpr uint32_t kApp1Start = 0x20000;
// The database payload size, 128 KiB. At 115200 baud it keeps a send running long enough to
// interrupt.
constexpr uint32_t kDbSize = 0x20000;

// Each test gets its own socat pair and simulator. The CLI talks on host_ and stbsim on box_, and
// the simulator keeps its flash image and log in the test folder.
class CliBoxTest : public CliTest {
  protected:
    CliBoxTest() {
        host_ = path("host-tty");
        box_ = path("box-tty");
        socat_.start(QStringLiteral("socat"),
                     {"pty,raw,echo=0,link=" + host_, "pty,raw,echo=0,link=" + box_});
        QElapsedTimer wait;
        wait.start();
        // socat makes the links on its own schedule, so poll for both every 10 ms for up to five
        // seconds before the simulator is pointed at box_.
        while (!(QFile::exists(host_) && QFile::exists(box_)) && wait.elapsed() < 5000)
            QThread::msleep(10);
        EXPECT_TRUE(QFile::exists(host_)) << "socat did not make its pseudo-terminals";
        startBox();
    }
    // The simulator is stopped before socat, so it does not lose its terminal while still running.
    ~CliBoxTest() override {
        stopBox();
        socat_.terminate();
        socat_.waitForFinished(2000);
    }
    // Simulator errors go to the test's own stderr. Extra arguments such as --baud are appended
    // after the fixed ones.
    void startBox(const QStringList &extra = {}) {
        sim_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim_.start(
            QStringLiteral(VANTOR_CLI_PREFIX "/bin/stbsim"),
            QStringList{"--device", box_, "--flash", path("flash.bin"), "--log", path("box.log")} +
                extra);
        EXPECT_TRUE(sim_.waitForStarted(3000));
        // A short pause after start, before the first command reaches the terminal.
        QThread::msleep(50);
    }
    void stopBox() {
        sim_.terminate();
        sim_.waitForFinished(2000);
    }
    // Puts --port after the subcommand: {"send", file} runs "box send --port host_ file".
    CliResult box(const QStringList &args) {
        return run(QStringList{"box", args.first(), "--port", host_} + args.mid(1));
    }
    // An SSU file with the box's identity.
    QByteArray boxFile(uint16_t type, uint32_t start, const ByteVec &payload,
                       const char *vendor = "VANTOR") {
        // The vendor, chip and model match the simulator's default box, so the download rules
        // judge the file on its type and address unless vendor is overridden.
        SsuFields f;
        f.vender = vendor;
        f.chip = "VC3100";
        f.model = "VT5600";
        f.version = "2.10";
        f.fileType = type;
        f.startAddr = start;
        f.dataVersion = 3;
        return toQ(makeSsuFile(f, payload));
    }

    QString host_, box_;
    QProcess socat_, sim_;
};

TEST_F(CliBoxTest, InfoShowsTheBoxAndWritesItsConfiguration) {
    CliResult r = box({"info"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Vender Name:      VANTOR\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Flash Size:       0X800000\n"));
    EXPECT_TRUE(r.out.contains("DB Version:       3\n"));
    EXPECT_TRUE(QFile::exists(appDir() + "/Config/VT5600.ini"));

    r = run({"--json", "box", "info", "--port", host_});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["productModel"].toString(), "VT5600");
    // 0x20000 is 131072, the same value that kApp1Start holds.
    EXPECT_EQ(o["app1Start"].toInt(), static_cast<int>(kApp1Start));
    EXPECT_EQ(o["endian"].toString(), "BIG");
}

TEST_F(CliBoxTest, SendThenReceiveTheSameBytes) {
    ByteVec payload(40000);
    // Byte i is (i*13+5) mod 256, so a shifted or truncated copy does not compare equal.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<unsigned char>(i * 13 + 5);
    writeFile("app.ssu", boxFile(1, kApp1Start, payload));
    CliResult r = box({"send", path("app.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path("app.ssu") + ": sent\n");
    EXPECT_TRUE(r.err.contains("40KB / 40KB")) << r.err.toStdString(); // progress, plain lines
    const QByteArray flash = readFile("flash.bin");
    ASSERT_GE(flash.size(), static_cast<qsizetype>(kApp1Start + payload.size()));
    // The payload lands in flash at the file's start address.
    EXPECT_EQ(flash.mid(kApp1Start, static_cast<qsizetype>(payload.size())), toQ(payload));

    r = box(
        {"receive", "--type", "8", "--start", "0X20000", "--length", "40000", path("back.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray back = readFile("back.ssu");
    // The 40000 payload bytes come with 84 more: the payload starts at byte 80, so 80 bytes come
    // before it and 4 after.
    ASSERT_EQ(back.size(), 40000 + 84);
    EXPECT_EQ(back.mid(80, 40000), toQ(payload));
    EXPECT_EQ(run({"check", path("back.ssu")}).status, 0);
}

TEST_F(CliBoxTest, DownloadRulesRefuseAForeignFile) {
    writeFile("other.ssu", boxFile(4, 0x530000, ByteVec(kDbSize, 0), "OTHER"));
    const CliResult r = box({"send", path("other.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Vantor Tool: The vender does not match with the STB!  [OTHER]  "
                               "[VANTOR]"))
        << r.err.toStdString();
    // This passes if the simulator made no flash image, or if its image holds no vendor string
    // from the refused file.
    EXPECT_FALSE(QFile::exists(path("flash.bin")) && readFile("flash.bin").contains("OTHER"));
}

TEST_F(CliBoxTest, AQuestionNeedsAnAnswer) {
    // A customised file over the first application: the rules ask before sending.
    writeFile("cover.ssu", boxFile(8, kApp1Start, ByteVec(1000, 0x44)));
    CliResult r = box({"send", path("cover.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("The File covers other data, Are you sure you want to upgrade ?"));
    EXPECT_TRUE(r.err.contains("needs --yes or --no"));

    r = run({"--no", "box", "send", "--port", host_, path("cover.ssu")});
    EXPECT_EQ(r.status, 1);
    // With --no the answer is printed after the question, and the send stops with status 1.
    EXPECT_TRUE(r.err.contains("upgrade ? [no]")) << r.err.toStdString();

    r = run({"--yes", "box", "send", "--port", host_, path("cover.ssu")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(readFile("flash.bin").mid(kApp1Start, 1000), QByteArray(1000, 0x44));
}

TEST_F(CliBoxTest, AnInterruptCancelsTheTransfer) {
    stopBox();
    // At about 11 KiB a second the 128 KiB database takes over ten seconds, which leaves time to
    // interrupt it.
    startBox({"--baud", "115200"}); // about 11 KiB a second
    writeFile("db.ssu", boxFile(4, 0x530000, ByteVec(kDbSize, 0x5A)));
    QProcess cli;
    cli.start(cliProgram(),
              {"--app-dir", appDir(), "box", "send", "--port", host_, path("db.ssu")});
    ASSERT_TRUE(cli.waitForStarted(5000));
    QByteArray err;
    QElapsedTimer wait;
    wait.start();
    // A percent sign on stderr shows the transfer is under way. Wait up to 20 seconds for it.
    while (!err.contains("%") && wait.elapsed() < 20000) {
        cli.waitForReadyRead(200);
        err += cli.readAllStandardError();
    }
    ASSERT_TRUE(err.contains("%")) << err.toStdString();
    // QProcess::terminate sends SIGTERM. The CLI must then finish, report that it was interrupted
    // and exit with 1.
    cli.terminate();
    ASSERT_TRUE(cli.waitForFinished(30000));
    err += cli.readAllStandardError();
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(err.contains("vantor-cli: interrupted")) << err.toStdString();
    // The box answers again afterwards.
    EXPECT_EQ(box({"test", "defltdb"}).status, 0);
}

TEST_F(CliBoxTest, TestCommandsAndUsage) {
    CliResult r = box({"test", "defltdb"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "defltdb: OK\n");
    // "test reboot" ends with status 2, the status also given for refused arguments below.
    EXPECT_EQ(box({"test", "reboot"}).status, 2);
    // A file that is not there is reported before the box is connected.
    r = box({"send", path("none.ssu")});
    EXPECT_EQ(r.status, 1);
    // The whole of stderr is this one message, since the box is never reached.
    EXPECT_EQ(r.err, "Check SSU: Bad SSU File," + path("none.ssu") + " The file does not exist!\n");
    // Without --port the device stored in vaz32.ini by the earlier run is used.
    r = run({"box", "test", "pwonlogo"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // A non-numeric --type also ends with status 2.
    EXPECT_EQ(box({"receive", "--type", "x", path("o")}).status, 2);

    // A missing device fails with status 1 and some message.
    r = run({"box", "info", "--port", path("no-such-tty")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.isEmpty());
}

} // namespace
