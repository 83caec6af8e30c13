/*
 * Implements the socat-backed serial fixture. The constructor links two pseudo-terminals under the
 * test folder and writes the host end into the program's ini file, and startBox then launches
 * stbsim on the box end. run drives a LinkOperation inside a local event loop until it finishes or
 * the timeout passes. The destructor stops the box before terminating socat.
 */
#include "link_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

#include "connect_operation.h"
#include "port_settings.h"

LinkTest::LinkTest() {
    hostDevice = path(QStringLiteral("host-tty"));
    boxDevice = path(QStringLiteral("box-tty"));
    socat_.setProgram(QStringLiteral("socat"));
    socat_.setArguments({QStringLiteral("pty,raw,echo=0,link=") + hostDevice,
                         QStringLiteral("pty,raw,echo=0,link=") + boxDevice});
    socat_.start();
    QElapsedTimer wait;
    wait.start();
    // Polls for up to five seconds for both links, because socat creates them after start returns.
    while (!(QFile::exists(hostDevice) && QFile::exists(boxDevice)) && wait.elapsed() < 5000) {
        QThread::msleep(10);
    }
    EXPECT_TRUE(QFile::exists(hostDevice)) << "socat did not make its pseudo-terminals";
    app.configPath = path(QStringLiteral("Config/"));
    QDir().mkpath(app.configPath);
    // The program's link opens the device named in the ini file, so it reaches stbsim through the
    // pair.
    vantor::writeDevicePath(app.iniFile, hostDevice);
}

LinkTest::~LinkTest() {
    stopBox();
    socat_.terminate();
    socat_.waitForFinished(2000);
}

void LinkTest::startBox(const QStringList &options) {
    box_.setProgram(QStringLiteral(STBSIM_EXE));
    QStringList args{QStringLiteral("--device"), boxDevice,
                     QStringLiteral("--flash"),  flashFile(),
                     QStringLiteral("--log"),    path(QStringLiteral("box.log"))};
    args += options;
    box_.setArguments(args);
    box_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    box_.start();
    ASSERT_TRUE(box_.waitForStarted(3000));
    QThread::msleep(50); // let it open its end
}

void LinkTest::stopBox() {
    if (box_.state() != QProcess::NotRunning) {
        box_.terminate();
        box_.waitForFinished(2000);
    }
}

QString LinkTest::boxLog() const {
    QFile f(path(QStringLiteral("box.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool LinkTest::run(vantor::LinkOperation &op, const std::function<void()> &start, int timeoutMs) {
    QEventLoop loop;
    bool done = false;
    auto c = QObject::connect(&op, &vantor::LinkOperation::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    // Start is queued to run inside the loop, so a finished signal emitted straight from start
    // still arrives after exec begins and quits it.
    QTimer::singleShot(0, &loop, start);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(timeoutMs);
    loop.exec();
    // Disconnecting keeps a later finished signal from writing to done or quitting the loop after
    // this call returns.
    QObject::disconnect(c);
    return done;
}

void LinkTest::connectBox() {
    vantor::ConnectOperation op(app, prompter);
    ASSERT_TRUE(run(op, [&] { op.start(); }));
    ASSERT_TRUE(op.succeeded()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(app.connected);
    prompter.clear();
}

bool LinkTest::portIsFree() {
    QSerialPort p(hostDevice);
    const bool ok = p.open(QIODevice::ReadWrite);
    p.close();
    return ok;
}
