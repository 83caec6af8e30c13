// The list of recently opened files under File, kept in "vaz32.ini" (section RecentFiles,
// keys File1 .. File8, the newest first).
#pragma once

#include <QString>
#include <QStringList>

namespace vantor {

inline constexpr int kMaxRecentFiles = 8;

QStringList readRecentFiles(const QString &iniFile);
// `path` moves to the front (the same file, compared canonically, is listed once); the list
// is cut to kMaxRecentFiles. False when the settings file cannot be written.
bool addRecentFile(const QString &iniFile, const QString &path);
bool removeRecentFile(const QString &iniFile, const QString &path);

} // namespace vantor
