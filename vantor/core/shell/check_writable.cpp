#include "check_writable.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "prompter.h"

namespace vantor {

QString accessDeniedMessage(const char *reason) {
    return QLatin1String(kAccessDenied) + QStringLiteral("\r\n") + QLatin1String(reason);
}

bool isReadOnlyFile(const QString &path) {
    const QFileInfo info(path);
    return info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner));
}

bool CheckWritable(const QString &path, const QString &title, const QString &message,
                   Prompter &prompter) {
    const QFileInfo info(path);
    bool ok = !info.isDir();
    if (ok && info.exists())
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    // Writers replace the target by renaming a finished temporary file over it, so the old
    // file stays until then; what must hold is that the folder takes a new file.
    if (ok) {
        QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.write-check-XXXXXX"));
        ok = probe.open();
    }
    if (!ok)
        prompter.warn(message, title);
    return ok;
}

} // namespace vantor
