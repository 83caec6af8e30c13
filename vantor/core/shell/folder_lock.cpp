#include "folder_lock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace vantor {

namespace {

QMutex registryMutex;
// The locks this process holds, by folder: a second start-up in the same process (the command
// line's open after its settings start-up, tests) shares the lock instead of meeting itself.
std::map<QString, std::weak_ptr<FolderLock>> &registry() {
    static std::map<QString, std::weak_ptr<FolderLock>> locks;
    return locks;
}

QString programName() {
    const QString path =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return path.isEmpty() ? QStringLiteral("an unnamed program") : QFileInfo(path).fileName();
}

// "vantor-cli (process 1234)" from the lock file's "pid program" line.
QString holderText(const QString &file) {
    QFile f(file);
    QByteArray line;
    if (f.open(QIODevice::ReadOnly))
        line = f.read(512);
    const QList<QByteArray> words = line.trimmed().split(' ');
    bool ok = false;
    const qint64 pid = words.isEmpty() ? 0 : words.first().toLongLong(&ok);
    if (!ok || pid <= 0)
        return QStringLiteral("another program");
    const QString program = words.size() > 1
                                ? QString::fromUtf8(line.trimmed().mid(words.first().size() + 1))
                                : QStringLiteral("a program");
    return program + QStringLiteral(" (process ") + QString::number(pid) + QLatin1Char(')');
}

} // namespace

FolderLock::FolderLock(QString folder, QString file, int fd)
    : folder_(std::move(folder)), file_(std::move(file)), fd_(fd) {}

FolderLock::~FolderLock() {
    // The holder's line goes first so a later reader never names a process that let go.
    if (ftruncate(fd_, 0) != 0) {
        // Nothing to do: the next holder rewrites the line.
    }
    ::close(fd_);
}

QString folderLockFile(const QString &appPath) {
    return appPath + QStringLiteral("Temp/vantor.lock");
}

std::shared_ptr<FolderLock> lockAppFolder(const QString &appPath, int waitMs, QString *refusal) {
    const QString file = folderLockFile(appPath);
    QMutexLocker guard(&registryMutex);
    if (auto held = registry()[appPath].lock())
        return held;

    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (refusal)
            *refusal = QStringLiteral("The application folder ") + appPath +
                       QStringLiteral(" cannot be locked (") +
                       QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(").");
        return nullptr;
    }
    const QDeadlineTimer deadline(waitMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            if (refusal)
                *refusal = QStringLiteral("The application folder ") + appPath +
                           QStringLiteral(" cannot be locked (") +
                           QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(").");
            ::close(fd);
            return nullptr;
        }
        if (deadline.hasExpired()) {
            if (refusal)
                *refusal = QStringLiteral("The application folder ") + appPath +
                           QStringLiteral(" is in use by ") + holderText(file) +
                           QStringLiteral("; close it and try again.");
            ::close(fd);
            return nullptr;
        }
        QThread::msleep(100);
    }
    const QByteArray line =
        QByteArray::number(qint64(::getpid())) + ' ' + programName().toUtf8() + '\n';
    if (ftruncate(fd, 0) != 0 || ::pwrite(fd, line.constData(), size_t(line.size()), 0) < 0) {
        // The lock holds without the line; a refused program then names no holder.
    }
    std::shared_ptr<FolderLock> lock(new FolderLock(appPath, file, fd));
    registry()[appPath] = lock;
    return lock;
}

} // namespace vantor
