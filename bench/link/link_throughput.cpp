// Sends and receives one file through stbsim paced at a baud rate over a socat pty pair and
// reports each direction's time against the line's own limit (10 bits a byte).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "connect_operation.h"
#include "dbcodec.h"
#include "port_settings.h"
#include "receive_operation.h"
#include "send_operation.h"
#include "shell/app_state.h"
#include "shell/prompter.h"

using namespace vantor;

namespace {

// The start is queued with singleShot(0) so it runs only once the loop is executing. A finished
// signal raised during start therefore still quits the loop instead of being missed before exec().
bool run(LinkOperation &op, const std::function<void()> &start) {
    QEventLoop loop;
    QObject::connect(&op, &LinkOperation::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, &loop, start);
    loop.exec();
    return op.succeeded();
}

// An SSU file for the simulated box's first application partition.
QByteArray appFile(qint64 payload) {
    // The 80-byte header holds text fields at 0, 16, 32 and 48 and big-endian words at 64 and 68.
    // The payload follows, then a 4-byte CRC.
    QByteArray f(80, '\0');
    auto text = [&f](int at, const char *s) { f.replace(at, static_cast<int>(qstrlen(s)), s); };
    auto be32 = [&f](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) {
            f[at + i] = static_cast<char>(v >> (24 - 8 * i));
        }
    };
    text(0, "VANTOR");
    text(16, "VT5600");
    text(32, "VC3100");
    text(48, "2.10");
    // Total length: 80 header bytes, the payload and the 4 CRC bytes, so 84 more than the payload.
    be32(64, static_cast<quint32>(payload + 84));
    // The same address that the receive step later asks to read back.
    be32(68, 0x20000);
    f[77] = 1; // first application
    for (qint64 i = 0; i < payload; ++i) {
        // A fixed, repeatable byte pattern, so the sent file is identical for a given size.
        f.append(static_cast<char>((i * 131 + (i >> 10)) & 0xFF));
    }
    // The CRC covers the header and payload only, then is appended big-endian as the last 4 bytes.
    const unsigned crc = KRXGetCRC32(0, reinterpret_cast<const unsigned char *>(f.constData()),
                                     static_cast<unsigned>(f.size()));
    f.append(4, '\0');
    be32(static_cast<int>(f.size() - 4), crc);
    return f;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication qapp(argc, argv);
    const qint64 kib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 256;
    const int baud = argc > 2 ? QByteArray(argv[2]).toInt() : 115200;
    const qint64 payload = kib * 1024;

    QTemporaryDir dir;
    const QString host = dir.filePath(QStringLiteral("host")),
                  box = dir.filePath(QStringLiteral("box"));
    QProcess socat;
    socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + host,
                                          QStringLiteral("pty,raw,echo=0,link=") + box});
    // socat makes the two pty links asynchronously, so the loop polls every 10 ms until both paths
    // exist.
    while (!QFile::exists(host) || !QFile::exists(box)) {
        QThread::msleep(10);
    }
    QProcess sim;
    sim.start(QStringLiteral(STBSIM_EXE),
              {QStringLiteral("--device"), box, QStringLiteral("--baud"), QString::number(baud),
               QStringLiteral("--flash"), dir.filePath(QStringLiteral("flash.bin"))});
    sim.waitForStarted();
    QThread::msleep(100);

    AppState app;
    app.setAppFolder(dir.path());
    QDir().mkpath(app.configPath);
    // Points the program's configuration at the host end of the pty pair, where ConnectOperation
    // will open the line.
    writeDevicePath(app.iniFile, host);
    ScriptedPrompter prompter;
    routeLibraryMessages(&prompter);

    ConnectOperation connect(app, prompter);
    if (!run(connect, [&] { connect.start(); })) {
        std::fprintf(stderr, "connect failed: %s\n", qPrintable(prompter.texts().join('|')));
        return 1;
    }
    // 10 bits per byte on the line. For example, the default 256 KiB (262144 bytes) at 115200 baud
    // is 262144 * 10 / 115200 ≈ 22.76 s.
    const double lineSeconds = static_cast<double>(payload) * 10.0 / baud;

    const QString file = dir.filePath(QStringLiteral("app.ssu"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(appFile(payload));
    out.close();
    SendOperation send(app, prompter);
    if (!run(send, [&] { send.start(file); })) {
        std::fprintf(stderr, "send failed: %s\n", qPrintable(prompter.texts().join('|')));
        return 1;
    }
    // Only the operation's own transfer time is used, not the connect or setup time.
    const double sendSeconds = send.transferMs() / 1000.0;

    ReceiveOperation receive(app, prompter);
    const QString got = dir.filePath(QStringLiteral("got.ssu"));
    if (!run(receive, [&] {
            // Reads back as many bytes as were sent, from address 0x20000.
            receive.start(ReceiveRequest{8, 0x20000, static_cast<uint32_t>(payload)}, got);
        })) {
        std::fprintf(stderr, "receive failed: %s\n", qPrintable(prompter.texts().join('|')));
        return 1;
    }
    const double receiveSeconds = receive.transferMs() / 1000.0;

    std::printf("payload %lld bytes at %d baud: line limit %.3f s\n",
                static_cast<long long>(payload), baud, lineSeconds);
    // The ratio is line limit over measured time, so 100% means the transfer ran at the line's own
    // speed.
    std::printf("send    %.3f s  ratio %.1f%%\n", sendSeconds, 100.0 * lineSeconds / sendSeconds);
    std::printf("receive %.3f s  ratio %.1f%%\n", receiveSeconds,
                100.0 * lineSeconds / receiveSeconds);
    // The simulator is stopped before socat, while its pty end still exists.
    sim.kill();
    sim.waitForFinished();
    socat.terminate();
    socat.waitForFinished();
    return 0;
}
