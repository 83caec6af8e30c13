// File access shared by every operation of the library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace krx {

using Bytes = std::vector<unsigned char>;

// Size of a regular file, or nothing when it cannot be opened.
std::optional<uint64_t> fileSize(const std::string &path);
// Reads at most maxBytes from the start of a regular file; nothing when it cannot be opened
// or is not a regular file.
std::optional<Bytes> readFileHead(const std::string &path, uint64_t maxBytes);
// Reads a whole file when it is no larger than maxBytes.
std::optional<Bytes> readWholeFile(const std::string &path, uint64_t maxBytes = UINT64_MAX);

// Replaces a file safely (safefile): a temporary file in the target's folder is written,
// flushed and renamed over it, keeping the old file's mode and owner, so a failure never
// leaves the target half written. A read-only target is refused. On failure the system's
// reason is kept for withFileReason().
bool replaceFile(const std::string &path, const unsigned char *data, size_t size);
inline bool replaceFile(const std::string &path, const Bytes &data) {
    return replaceFile(path, data.data(), data.size());
}
// A message text followed by the reason of the last failed write, as " (No space left on
// device)"; the text alone when there is none.
std::string withFileReason(const std::string &text);
// The same with the headline of the step that failed: `openText` when the file could not be
// made, `writeText` when it could not be written or put in place (a full disk).
std::string withFileReason(const std::string &openText, const std::string &writeText);

// The headline of a write that failed after the file was made.
inline constexpr const char *kWriteFailure = "write file failure!";

// Folder part of a path: up to the last '/' or '\\' (empty when there is none).
std::string folderOf(const std::string &path);
std::string joinPath(const std::string &folder, const std::string &name);

// The folder that holds the CRC log: the one set by the program, else the executable's.
std::string programFolder();

} // namespace krx
