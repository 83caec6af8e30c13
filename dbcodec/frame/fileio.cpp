/*
 * Supplies the library's file helpers: sizes and bounded reads of regular files, whole-file
 * replacement through safefile, path splitting and joining, and the CRC log folder. replaceFile
 * records the error and failing step of its last call in two file-level variables, which the
 * withFileReason overloads read. A reason must therefore be asked for right after the write it
 * belongs to, since a later successful write clears it.
 */
#include "fileio.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "safe_file.h"
#include "state.h"

namespace krx {

std::optional<uint64_t> fileSize(const std::string &path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

std::optional<Bytes> readFileHead(const std::string &path, uint64_t maxBytes) {
    // Only regular files: a device never ends and a pipe would block the open. The check is
    // made on the opened file (opened without waiting), so it is the file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::FILE *f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return std::nullopt;
    }
    Bytes out;
    unsigned char chunk[65536];
    // Reads in 64 KiB chunks until maxBytes are held or a read comes up short. A short or empty
    // result is returned as is, so callers compare its size with what they expected.
    while (out.size() < maxBytes) {
        const size_t want = static_cast<size_t>(
            std::min<uint64_t>(sizeof chunk, maxBytes - static_cast<uint64_t>(out.size())));
        const size_t got = std::fread(chunk, 1, want, f);
        out.insert(out.end(), chunk, chunk + got);
        if (got < want)
            break;
    }
    std::fclose(f);
    return out;
}

std::optional<Bytes> readWholeFile(const std::string &path, uint64_t maxBytes) {
    const auto size = fileSize(path);
    if (!size || *size > maxBytes)
        return std::nullopt;
    return readFileHead(path, *size);
}

namespace {
// Overwritten by every replaceFile call and 0 after a success, so no earlier reason is appended.
int lastWriteError = 0;
safefile::Step lastWriteStep = safefile::Step::Open;
} // namespace

bool replaceFile(const std::string &path, const unsigned char *data, size_t size) {
    lastWriteError = safefile::replaceFile(path, data, size, &lastWriteStep);
    return lastWriteError == 0;
}

std::string withFileReason(const std::string &text) {
    if (lastWriteError == 0)
        return text;
    return text + " (" + safefile::errorText(lastWriteError) + ")";
}

std::string withFileReason(const std::string &openText, const std::string &writeText) {
    // The write headline is chosen only when a write failed at the Write step; any other failure,
    // or none, uses openText.
    return withFileReason(lastWriteError != 0 && lastWriteStep == safefile::Step::Write ? writeText
                                                                                        : openText);
}

std::string folderOf(const std::string &path) {
    // For "a/b\\c.txt" this gives "a/b"; for "c.txt" or "/c.txt" it gives the empty string.
    const size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : path.substr(0, pos);
}

std::string joinPath(const std::string &folder, const std::string &name) {
    if (folder.empty())
        return name;
    const char last = folder.back();
    return (last == '/' || last == '\\') ? folder + name : folder + "/" + name;
}

std::string programFolder() {
    const std::string &set = state().programFolder;
    if (!set.empty())
        return set;
    char buf[4096];
    // readlink does not terminate the text, hence one byte kept free and the terminator set below.
    // An executable at "/prog" has an empty folder part and becomes "/".
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    const std::string folder = folderOf(buf);
    return folder.empty() ? "/" : folder;
}

} // namespace krx
