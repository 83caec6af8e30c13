// One program at a time per application folder. The working database, the scratch files and
// the command line's session in "Temp" belong to one program; a second one rebuilding them
// would empty a database another process has open. The lock is an advisory lock (flock) on
// "Temp/vantor.lock", which names its holder's process id and program for the refusal.
#pragma once

#include <QString>
#include <memory>

namespace vantor {

class FolderLock {
  public:
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // The application folder it locks, ending in '/'.
    const QString &folder() const { return folder_; }

  private:
    friend std::shared_ptr<FolderLock> lockAppFolder(const QString &, int, QString *);
    FolderLock(QString folder, QString file, int fd);
    QString folder_;
    QString file_;
    int fd_;
};

// The lock file of an application folder (which ends in '/').
QString folderLockFile(const QString &appPath);

// Takes the lock of the application folder `appPath` (ending in '/'; its Temp folder must
// exist), trying again for up to `waitMs`. Within one process every caller shares one lock.
// None when another process holds it or the lock file cannot be used; `refusal` then says
// which process holds it.
std::shared_ptr<FolderLock> lockAppFolder(const QString &appPath, int waitMs, QString *refusal);

} // namespace vantor
