#include "check_writable.h"

#include "file_replace.h"
#include "prompter.h"

namespace vantor {

QString accessDeniedMessage(const char *reason) {
    return QLatin1String(kAccessDenied) + QStringLiteral("\r\n") + QLatin1String(reason);
}

bool CheckWritable(const QString &path, const QString &title, const QString &message,
                   Prompter &prompter) {
    if (removeFileForce(path))
        return true;
    prompter.warn(message, title);
    return false;
}

} // namespace vantor
