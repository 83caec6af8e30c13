#include "scratch_files.h"

#include "../flash/share_bank_info.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace vantor {

namespace {

const QString kPrefix = QStringLiteral("scratch-");

// Whether a process of that id exists (one owned by another user counts as existing).
bool processExists(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QString processScratchFolder(const QString &tempPath) {
    return tempPath + kPrefix + QString::number(qint64(::getpid())) + QLatin1Char('/');
}

std::unique_ptr<QTemporaryDir> makeScratchDir(const QString &scratchFolder, const QString &prefix) {
    if (scratchFolder.isEmpty())
        return std::make_unique<QTemporaryDir>(
            QDir::temp().filePath(prefix + QStringLiteral("-XXXXXX")));
    QDir().mkpath(scratchFolder);
    return std::make_unique<QTemporaryDir>(scratchFolder + prefix + QStringLiteral("-XXXXXX"));
}

void removeDeadScratch(const QString &tempPath) {
    const QDir temp(tempPath);
    for (const QString &name : temp.entryList({kPrefix + QLatin1Char('*')}, QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = name.mid(kPrefix.size()).toLongLong(&ok);
        if (ok && pid != qint64(::getpid()) && !processExists(pid))
            QDir(temp.filePath(name)).removeRecursively();
    }
    // Earlier versions wrote these straight into Temp; only a killed run leaves them.
    for (const char *name : {"Database.bin", "db.bin", "info.bin"})
        QFile::remove(temp.filePath(QLatin1String(name)));
    for (const char *name : kShareBankSubFiles)
        QFile::remove(temp.filePath(QLatin1String(name)));
}

} // namespace vantor
