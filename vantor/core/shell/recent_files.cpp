/*
 * Keeps the recent-files list in one INI section, one numbered key per entry. Every change reads
 * the whole list, edits it in memory and rewrites the section from scratch.
 */
#include "recent_files.h"

#include "file_commands.h"
#include "ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace vantor {

namespace {

const QString kSection = QStringLiteral("RecentFiles");

QString keyOf(int i) {
    // A zero-based index becomes a one-based key: i = 0 gives "File1".
    return QStringLiteral("File") + QString::number(i + 1);
}

bool writeList(const QString &iniFile, const QStringList &files) {
    IniFile ini(iniFile);
    ini.load();
    // The section is removed first so that keys past the new length do not survive: shrinking from
    // 8 entries to 7 drops File8.
    ini.removeSection(kSection);
    for (int i = 0; i < files.size() && i < kMaxRecentFiles; ++i)
        ini.setValue(kSection, keyOf(i), files[i]);
    return ini.save();
}

} // namespace

QStringList readRecentFiles(const QString &iniFile) {
    IniFile ini(iniFile);
    ini.load();
    QStringList out;
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        const QString f = ini.readString(kSection, keyOf(i), QString());
        // Empty or missing keys are skipped, so a gap such as a missing File2 closes up in the
        // list that is returned.
        if (!f.isEmpty())
            out << f;
    }
    return out;
}

bool addRecentFile(const QString &iniFile, const QString &path) {
    QStringList files = readRecentFiles(iniFile);
    files.removeIf([&path](const QString &f) { return samePath(f, path); });
    // Matching uses samePath on the path as it was given, but the path is stored in its cleaned
    // absolute form. A ninth entry pushes the oldest one out when writeList cuts the list to
    // eight.
    files.prepend(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return writeList(iniFile, files);
}

bool removeRecentFile(const QString &iniFile, const QString &path) {
    QStringList files = readRecentFiles(iniFile);
    files.removeIf([&path](const QString &f) { return samePath(f, path); });
    return writeList(iniFile, files);
}

} // namespace vantor
