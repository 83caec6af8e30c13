// The one way every part of the system replaces a file (standard library and POSIX only, so
// the codec library and the program share it).
//
// The new content goes into a temporary file in the target's folder: an unnamed one
// (O_TMPFILE) where the file system allows it, so a process killed mid-write leaves nothing
// behind, else a named one beside the target. Only a complete, flushed file is put in place,
// by rename, so the target is either the old file or the new one. The new file takes the
// permission bits of the file it replaces and, when the process may (as root), its owner and
// group; a new target gets 0666 less the umask.
//
// Errors are errno values (0 for success); errorText() gives the system's wording.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace safefile {

// Whether the permission bits of an existing file forbid writing it: no write bit at all,
// or (for a process other than root) none that applies to it. Root's override does not
// count, so a 0444 file reads as read-only for root too. A missing file is not read-only.
bool isReadOnly(const std::string &path);

// The system's text for an error number ("No space left on device").
std::string errorText(int error);

// A replacement being written. Nothing reaches the target before commit(); destruction
// without commit() removes the temporary file.
class PendingFile {
  public:
    explicit PendingFile(std::string target);
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Makes the temporary file. A read-only target (isReadOnly) is refused with EACCES.
    int open();
    bool isOpen() const { return fd_ >= 0; }
    int write(const void *data, size_t size);
    int resize(uint64_t size);
    uint64_t size() const;
    // A path through which the content written so far can be read.
    std::string readablePath() const;
    // Flushes, copies the old target's mode (and owner), puts the file in place.
    int commit();
    void discard();

    const std::string &target() const { return target_; }

  private:
    int commitNamed(const std::string &tempPath);
    int linkUnnamed(std::string &tempPath);
    int copyToNamed(std::string &tempPath);

    std::string target_;
    std::string namedPath_; // the fallback's temporary file; empty for an unnamed one
    int fd_ = -1;
};

// The step of a replacement that failed: making the temporary file (the folder takes no new
// file, the target is read-only) or writing it and putting it in place (a full disk).
enum class Step { Open, Write };

// Writes the whole content in one go through a PendingFile; `failedStep`, when given, says
// which step an error comes from.
int replaceFile(const std::string &path, const void *data, size_t size, Step *failedStep = nullptr);

namespace testing {
// Makes open() use the named fallback, as on a file system without O_TMPFILE.
void forceNamedTemporary(bool on);
} // namespace testing

} // namespace safefile
