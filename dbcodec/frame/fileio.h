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
// Reads at most maxBytes from the start of a file; nothing when it cannot be opened.
std::optional<Bytes> readFileHead(const std::string &path, uint64_t maxBytes);
// Reads a whole file when it is no larger than maxBytes.
std::optional<Bytes> readWholeFile(const std::string &path, uint64_t maxBytes = UINT64_MAX);

// Replaces a file safely: a temporary file beside the target is written, flushed and
// renamed over it, so a failure never leaves the target half written.
bool replaceFile(const std::string &path, const unsigned char *data, size_t size);
inline bool replaceFile(const std::string &path, const Bytes &data) {
    return replaceFile(path, data.data(), data.size());
}

// Folder part of a path: up to the last '/' or '\\' (empty when there is none).
std::string folderOf(const std::string &path);
std::string joinPath(const std::string &folder, const std::string &name);

// The folder that holds the CRC log: the one set by the program, else the executable's.
std::string programFolder();

} // namespace krx
