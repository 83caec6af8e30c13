// The program's one way to write and to remove files it owns: the shared safefile module
// (also the codec library's) behind Qt types.
#pragma once

#include <QByteArray>
#include <QString>

namespace vantor {

// Writes the whole file through a temporary file in its folder and a rename, so a failure
// never leaves it half written; the earlier file's permission bits (and, as root, its owner
// and group) are kept, and a read-only file is refused. False when it cannot be written,
// with the system's cause in *reason ("No space left on device").
bool replaceFileContents(const QString &path, const QByteArray &data, QString *reason = nullptr);

// Clears a read-only mark and deletes the file; true when no file is left at the path.
bool removeFileForce(const QString &path);

// Whether an existing file's permission bits forbid writing it, for root too.
bool isReadOnlyFile(const QString &path);

// The system's text for an error number.
QString systemErrorText(int error);

// A message followed by the cause, "text (cause)"; the text alone without a cause.
QString withCause(const QString &text, const QString &cause);

// The message for the last replacement that failed, with its cause: `deniedText` (the folder
// or the file takes no new file) when the file could not be made, "Write file failed!" and the
// path when it could not be written or put in place (a full disk).
QString replaceFailureText(const QString &deniedText, const QString &path, const QString &cause);

} // namespace vantor
