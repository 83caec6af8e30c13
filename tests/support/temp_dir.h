// A scratch folder per test, removed afterwards; plus small file helpers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

using ByteVec = std::vector<unsigned char>;

// Owns one directory for its lifetime; copying is deleted so that only one object ever removes it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }
    // Joins a name to the directory without creating anything on disk.
    std::string file(const std::string &name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

void writeBytes(const std::string &path, const ByteVec &data);
ByteVec readBytes(const std::string &path);
std::string readText(const std::string &path);
