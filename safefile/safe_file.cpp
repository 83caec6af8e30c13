/*
 * Replaces a file in three steps. open() makes a temporary file: an unnamed O_TMPFILE one unless
 * the testing switch forces the named mkostemp path. write() and resize() fill it. commit()
 * flushes it, copies the target's mode and owner, gives an unnamed file a name by linking or
 * copying, renames it over the target and syncs the folder. Any failing step in commit() calls
 * discard(), which closes the descriptor and unlinks a named temporary, so fd_ and namedPath_ are
 * reset together. replaceFile runs the three steps once.
 */
#include "safe_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace safefile {

namespace {

bool forceNamed = false;

// For example, "a/b.ini" gives "a", "/x" gives "/" and "x" gives ".", so open() and syncFolder()
// always get a folder to open.
std::string folderOf(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Callers clear errno before the call, so a failure that sets no errno reports the fallback
// instead of looking like success.
int lastError(int fallback = EIO) {
    return errno != 0 ? errno : fallback;
}

mode_t currentUmask() {
    // umask can only be read by setting it, so the old mask is put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A name beside the target that nothing else uses yet is found by trying.
std::string candidateName(const std::string &target) {
    // One generator per process, seeded once; linkUnnamed retries when a drawn name already
    // exists.
    static std::mt19937 gen{std::random_device{}()};
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = target + ".";
    for (int i = 0; i < 6; ++i)
        name += kDigits[gen() % (sizeof kDigits - 1)];
    return name;
}

// The old file's permission bits and, where allowed, its owner and group; a new file's
// permissions as a plain create would give them.
int applyOwnerAndMode(int fd, const std::string &target, bool createdWithUmask) {
    struct stat old {};
    // When the target is missing, stat fails and the new file keeps or gets the default mode
    // below.
    if (::stat(target.c_str(), &old) == 0) {
        struct stat now {};
        if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
            // Only root may give a file away; others keep what they can (a shared group).
            if (::fchown(fd, old.st_uid, old.st_gid) != 0)
                (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        // After the owner change, which clears set-id bits.
        return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : lastError();
    }
    // mkostemp creates files at 0600, so only the named path needs 0666 less the umask; the
    // unnamed file was opened with 0666 under the umask already.
    if (createdWithUmask)
        return 0;
    return ::fchmod(fd, 0666 & ~currentUmask()) == 0 ? 0 : lastError();
}

int writeAll(int fd, const void *data, size_t size) {
    const auto *p = static_cast<const unsigned char *>(data);
    while (size > 0) {
        // Cleared so that a write returning zero, which sets no errno, comes back as ENOSPC.
        errno = 0;
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return lastError(ENOSPC);
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

void syncFolder(const std::string &target) {
    // Syncing the folder makes the rename itself durable; a failure is ignored because the file is
    // already in place.
    const int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

} // namespace

bool isReadOnly(const std::string &path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // A 0444 file returns true here even for root, before the root check below.
    if ((st.st_mode & 0222) == 0)
        return true;
    if (::geteuid() == 0)
        return false;
    // AT_EACCESS checks with the effective ids, matching the geteuid test above.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

std::string errorText(int error) {
    char buf[256];
    // The GNU form returns the text, which need not be in buf.
    return ::strerror_r(error, buf, sizeof buf);
}

PendingFile::PendingFile(std::string target) : target_(std::move(target)) {}

PendingFile::~PendingFile() {
    discard();
}

int PendingFile::open() {
    // Drops any earlier temporary, so open() may be called again on the same object.
    discard();
    struct stat st {};
    // A directory target is refused before isReadOnly could judge it by its mode bits.
    if (::stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return EISDIR;
    if (isReadOnly(target_))
        return EACCES;
    if (!forceNamed) {
        errno = 0;
        // O_TMPFILE takes the folder, not the target; the file has no name until commit links it.
        fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return 0;
        // Only a file system (or kernel) without unnamed files falls back.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return lastError();
    }
    // This fallback leaves a visible file beside the target until commit renames it or discard
    // unlinks it.
    std::string tmpl = target_ + ".XXXXXX";
    errno = 0;
    fd_ = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd_ < 0)
        return lastError();
    namedPath_ = tmpl;
    return 0;
}

int PendingFile::write(const void *data, size_t size) {
    return fd_ < 0 ? EBADF : writeAll(fd_, data, size);
}

int PendingFile::resize(uint64_t size) {
    if (fd_ < 0)
        return EBADF;
    errno = 0;
    return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : lastError();
}

uint64_t PendingFile::size() const {
    struct stat st {};
    // Returns 0 for an empty file as well as when nothing is open or fstat fails.
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

std::string PendingFile::readablePath() const {
    if (!namedPath_.empty())
        return namedPath_;
    // An unnamed file is reachable only through /proc; the result is empty when nothing is open.
    return fd_ >= 0 ? "/proc/self/fd/" + std::to_string(fd_) : std::string();
}

int PendingFile::commit() {
    if (fd_ < 0)
        return EBADF;
    errno = 0;
    // The flush comes before any rename, so the target never names unflushed data.
    if (::fsync(fd_) != 0) {
        const int e = lastError();
        discard();
        return e;
    }
    // The third argument is true only for the unnamed file, which open() created under the umask.
    int e = applyOwnerAndMode(fd_, target_, namedPath_.empty());
    if (e == 0 && namedPath_.empty()) {
        // The unnamed file gets a name beside the target first: a link cannot replace.
        std::string temp;
        e = linkUnnamed(temp);
        // When linking fails, copyToNamed swaps fd_ for a new named file holding the same bytes.
        if (e != 0)
            e = copyToNamed(temp);
        if (e == 0)
            namedPath_ = temp;
    }
    if (e == 0)
        e = commitNamed(namedPath_);
    if (e != 0) {
        discard();
        return e;
    }
    ::close(fd_);
    // Reset before syncFolder, so the destructor's discard() neither closes again nor unlinks the
    // path that now is the target.
    fd_ = -1;
    namedPath_.clear();
    syncFolder(target_);
    return 0;
}

int PendingFile::commitNamed(const std::string &tempPath) {
    errno = 0;
    return ::rename(tempPath.c_str(), target_.c_str()) == 0 ? 0 : lastError();
}

int PendingFile::linkUnnamed(std::string &tempPath) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    // Up to 100 random names are tried; a clash on both link forms moves to the next name, and 100
    // clashes give EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = candidateName(target_);
        errno = 0;
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno == EEXIST)
            continue;
        // Without /proc, AT_EMPTY_PATH links the descriptor itself (a privileged call).
        if (::linkat(fd_, "", AT_FDCWD, tempPath.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        // Any error other than a name clash ends the attempts.
        if (errno != EEXIST)
            return lastError();
    }
    return EEXIST;
}

// The last way out for an unnamed file that cannot be linked: its content copied into a
// named temporary file.
int PendingFile::copyToNamed(std::string &tempPath) {
    std::string tmpl = target_ + ".XXXXXX";
    errno = 0;
    const int out = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (out < 0)
        return lastError();
    int e = 0;
    char buf[65536];
    off_t at = 0;
    for (;;) {
        errno = 0;
        // pread leaves the file offset alone, so copying from 0 works after writes have moved it.
        const ssize_t n = ::pread(fd_, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            e = lastError();
            break;
        }
        if (n == 0)
            break;
        if ((e = writeAll(out, buf, static_cast<size_t>(n))) != 0)
            break;
        at += n;
    }
    if (e == 0 && ::fsync(out) != 0)
        e = lastError();
    // The copy was made by mkostemp at 0600, so its mode is always set here.
    if (e == 0)
        e = applyOwnerAndMode(out, target_, false);
    if (e != 0) {
        ::close(out);
        ::unlink(tmpl.c_str());
        return e;
    }
    ::close(fd_);
    // The unnamed descriptor is swapped for the named copy only after a full copy; commit then
    // renames the copy.
    fd_ = out;
    tempPath = tmpl;
    return 0;
}

void PendingFile::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // Only a named temporary needs unlinking; an unnamed one vanishes when closed.
    if (!namedPath_.empty())
        ::unlink(namedPath_.c_str());
    namedPath_.clear();
}

int replaceFile(const std::string &path, const void *data, size_t size, Step *failedStep) {
    PendingFile file(path);
    int e = file.open();
    // Open failures are marked Open; later failures, including those inside commit, count as
    // Write.
    if (failedStep)
        *failedStep = e == 0 ? Step::Write : Step::Open;
    if (e == 0)
        e = file.write(data, size);
    if (e == 0)
        e = file.commit();
    return e;
}

namespace testing {
void forceNamedTemporary(bool on) {
    forceNamed = on;
}
} // namespace testing

} // namespace safefile
