// The program's one way to write and to remove files it owns.
#pragma once

#include <QByteArray>
#include <QString>

namespace vantor {

// Writes the whole file through a temporary file beside it and a rename, so a failure
// never leaves it half written. False when it cannot be written.
bool replaceFileContents(const QString &path, const QByteArray &data);

// Clears a read-only mark and deletes the file; true when no file is left at the path.
bool removeFileForce(const QString &path);

} // namespace vantor
