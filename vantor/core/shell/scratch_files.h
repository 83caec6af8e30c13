// Scratch files (record buffers, a share bank's sub-files, the logo tools' and the command
// line's private folders) live in the application folder's Temp, in a folder named after the
// process ("Temp/scratch-<pid>/"), so what a killed run leaves is found and removed at the
// next start, and two runs never share a scratch name.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace vantor {

// "<tempPath>scratch-<pid>/" of this process (the folder is not created).
QString processScratchFolder(const QString &tempPath);

// A fresh private folder "<scratchFolder><prefix>-XXXXXX" (the process folder created first),
// removed when the object ends; with an empty `scratchFolder` one in the system's temporary
// folder. Check isValid().
std::unique_ptr<QTemporaryDir> makeScratchDir(const QString &scratchFolder, const QString &prefix);

// Removes what runs that ended left in `tempPath`: the scratch folders of processes that no
// longer exist (a live process's folder is kept) and the fixed-name scratch files of earlier
// versions (record buffers, share-bank sub-files). Called under the application folder's
// lock, so no other run of the program is using them.
void removeDeadScratch(const QString &tempPath);

} // namespace vantor
