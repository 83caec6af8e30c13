#include "check_writable.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "file_replace.h"
#include "prompter.h"

namespace vantor {

QString accessDeniedMessage(const char *reason) {
    return QLatin1String(kAccessDenied) + QStringLiteral("\r\n") + QLatin1String(reason);
}

bool checkWritable(const QString &path, const QString &title, const QString &message,
                   Prompter &prompter) {
    const QFileInfo info(path);
    // The permission bits decide, for root too: a file nobody may write stays as it is.
    bool ok = !info.isDir() && !isReadOnlyFile(path);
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
