// Every file the program reads whole from outside (a file the user picks, a settings file, a
// sub-file a tool left) goes through here: only a regular file, and at most its reader's
// limit. A device or a pipe ("/dev/zero", a FIFO) is refused before it is opened, so no
// reader blocks on it or fills the memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vantor {

// The limit of text and settings files (lists, exchange files, definitions, INI files).
inline constexpr qint64 kMaxOutsideTextFile = 16 * 1024 * 1024;
// The limit of a share bank's sub-file, a picture or a logo: no share bank is larger.
inline constexpr qint64 kMaxOutsideSubFile = 0x4000000;
// The limit of an SSU file or a whole flash image.
inline constexpr qint64 kMaxOutsideImageFile = 0x10000000;

// Whether `path` names a regular file of at most `maxBytes`; `cause` says why not ("not a
// regular file", "larger than N bytes", the system's reason).
bool outsideFileFits(const QString &path, qint64 maxBytes, QString *cause = nullptr);

// The whole content of the regular file `path` when it holds at most `maxBytes` (a file that
// grows while it is read is cut off there and refused); none, with `cause`, otherwise.
std::optional<QByteArray> readOutsideFile(const QString &path, qint64 maxBytes,
                                          QString *cause = nullptr);

} // namespace vantor
