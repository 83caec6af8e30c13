/*
 * Wraps the safefile layer for Qt paths: replacing a file's contents, forced removal, read-only
 * checks and error texts. replaceFileContents records the failing step in a thread-local that
 * replaceFailureText reads later, so the message must be built on the same thread, right after the
 * failed replace.
 */
#include "file_replace.h"

#include <QFile>
#include <QFileInfo>

#include "safe_file.h"

namespace vantor {

namespace {
// The step at which the last replacement failed, for its message.
thread_local safefile::Step lastFailedStep = safefile::Step::Open;
} // namespace

bool replaceFileContents(const QString &path, const QByteArray &data, QString *reason) {
    // Paths go to safefile in the local 8-bit file-name encoding. A nonzero result is a system
    // error number, turned into text only when a reason is requested.
    const int error = safefile::replaceFile(QFile::encodeName(path).toStdString(), data.constData(),
                                            static_cast<size_t>(data.size()), &lastFailedStep);
    if (error != 0 && reason)
        *reason = systemErrorText(error);
    return error == 0;
}

bool removeFileForce(const QString &path) {
    QFileInfo info(path);
    // A dangling symbolic link reports that it does not exist. The isSymLink check keeps such a
    // link from counting as already gone.
    if (!info.exists() && !info.isSymLink())
        return true;
    // Owner write permission is added before removing. Success is then judged by the path being
    // gone, not by remove's result.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

bool isReadOnlyFile(const QString &path) {
    return safefile::isReadOnly(QFile::encodeName(path).toStdString());
}

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(safefile::errorText(error).c_str());
}

QString withCause(const QString &text, const QString &cause) {
    // With cause "denied", "Open failed" becomes "Open failed (denied)". An empty cause leaves the
    // text unchanged.
    return cause.isEmpty() ? text : text + QStringLiteral(" (") + cause + QLatin1Char(')');
}

QString replaceFailureText(const QString &deniedText, const QString &path, const QString &cause) {
    // Only a failure at the Write step gives the write message with its path. A failure at any
    // other step gives deniedText.
    return withCause(lastFailedStep == safefile::Step::Write
                         ? QStringLiteral("Write file failed!\r\n") + path
                         : deniedText,
                     cause);
}

} // namespace vantor
