/*
 * Links two pseudo-terminals with socat in the given folder, polls until both links exist, then
 * runs stbsim on the box end with a flash file and a log in that folder. ok_ becomes true only
 * when each of these steps succeeds; any failure returns early with it false. The destructor
 * terminates whichever of the two processes still runs, the box before socat.
 */
#include "sim_box.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

SimBox::SimBox(const QString &folder, const QString &stbsimExe, const QStringList &options) {
    const QDir dir(folder);
    device_ = dir.filePath(QStringLiteral("vantor-tty"));
    const QString boxTty = dir.filePath(QStringLiteral("box-tty"));
    flash_ = dir.filePath(QStringLiteral("flash.bin"));
    socat_.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + device_,
                                           QStringLiteral("pty,raw,echo=0,link=") + boxTty});
    if (!socat_.waitForStarted(3000))
        return;
    QElapsedTimer wait;
    wait.start();
    // socat creates the links after it starts, so their presence is polled every 10 ms for up to 5
    // s.
    while (!(QFile::exists(device_) && QFile::exists(boxTty)) && wait.elapsed() < 5000)
        QThread::msleep(10);
    if (!QFile::exists(device_))
        return;
    box_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    box_.start(stbsimExe,
               QStringList{QStringLiteral("--device"), boxTty, QStringLiteral("--flash"), flash_,
                           QStringLiteral("--log"), dir.filePath(QStringLiteral("box.log"))} +
                   options);
    if (!box_.waitForStarted(3000))
        return;
    QThread::msleep(100); // the box opens its end
    ok_ = true;
}

SimBox::~SimBox() {
    for (QProcess *p : {&box_, &socat_}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            p->waitForFinished(3000);
        }
    }
}
