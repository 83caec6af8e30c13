// Replacing a file: what the user set on it stays, a read-only file is refused (root too),
// a killed or failed write leaves the earlier file and no temporary file behind.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "safe_file.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The two contents differ in length as well as bytes, so the checks also catch a wrong size.
const ByteVec kOld{'o', 'l', 'd'};
const ByteVec kNew{'n', 'e', 'w', '!'};

// A failed stat is recorded as a non-fatal test failure and returns a zeroed struct.
struct stat statOf(const std::string &path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Lists every entry in the folder, so a leftover temporary file shows up as an extra name.
std::vector<std::string> folderNames(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

// Runs fn in a child process and returns its exit code (or 128 + signal).
int inChild(const std::function<int()> &fn) {
    // The child leaves with _exit, which skips atexit handlers and so does not run the parent's
    // copied cleanup.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(fn());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A normal exit gives its code, and death by signal gives 128 plus the signal number.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct ReplaceCase {
    const char *name;
    bool existing;
    mode_t mode;         // of the existing file
    bool giveAway;       // existing file owned by another user and group (root only)
    bool namedTemporary; // the fallback for file systems without O_TMPFILE
    int error;           // what the replace answers
    mode_t modeAfter;    // 0: 0666 less the umask
};

class Replace : public ::testing::TestWithParam<ReplaceCase> {
  protected:
    // Restores the default temporary strategy so later tests are not affected by a named-temporary
    // case.
    void TearDown() override { safefile::testing::forceNamedTemporary(false); }
    TempDir dir;
    // Initialised after dir because it is declared after it, so dir already exists when file() is
    // called.
    std::string target = dir.file("user.ssu");
};

TEST_P(Replace, KeepsWhatTheUserSetOnTheFile) {
    const ReplaceCase &c = GetParam();
    if (c.giveAway && ::geteuid() != 0) {
        GTEST_SKIP() << "giving a file away needs root";
    }
    safefile::testing::forceNamedTemporary(c.namedTemporary);
    if (c.existing) {
        writeBytes(target, kOld);
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        if (c.giveAway) {
            // Arbitrary uid and gid, different from the root that runs this branch.
            ASSERT_EQ(::chown(target.c_str(), 1234, 5678), 0);
        }
    }
    // Zeroed when there is no earlier file; its ids are only compared when c.existing is set.
    const struct stat before = c.existing ? statOf(target) : (struct stat){};

    EXPECT_EQ(safefile::replaceFile(target, kNew.data(), kNew.size()), c.error);

    // A refused replace must leave the old bytes.
    EXPECT_EQ(readBytes(target), c.error == 0 ? kNew : kOld);
    const struct stat after = statOf(target);
    // umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    // 07777 drops the file-type bits; a modeAfter of 0 means the mode a new file gets under the
    // current umask.
    EXPECT_EQ(after.st_mode & 07777, c.modeAfter ? c.modeAfter : 0666 & ~umask);
    if (c.existing) {
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }
    // Only the target remains, so no temporary file is left in any case.
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"user.ssu"});
}

INSTANTIATE_TEST_SUITE_P(
    SafeFile, Replace,
    ::testing::Values(
        ReplaceCase{"NewFile", false, 0, false, false, 0, 0},
        ReplaceCase{"Mode0600Kept", true, 0600, false, false, 0, 0600},
        ReplaceCase{"Mode0640KeptByTheNamedFallback", true, 0640, false, true, 0, 0640},
        ReplaceCase{"OwnerAndGroupKeptAsRoot", true, 0604, true, false, 0, 0604},
        ReplaceCase{"ReadOnlyRefusedForRootToo", true, 0444, false, false, EACCES, 0444}),
    [](const auto &info) { return std::string(info.param.name); });

// A missing file is not read-only. Only the write bits count, since write-only 0200 is writable
// and 0000 is read-only.
TEST(SafeFile, ReadOnlyLooksAtThePermissionBits) {
    TempDir dir;
    const std::string f = dir.file("f");
    EXPECT_FALSE(safefile::isReadOnly(f));
    writeBytes(f, kOld);
    const struct {
        mode_t mode;
        bool readOnly;
    } cases[] = {{0644, false}, {0600, false}, {0200, false}, {0444, true}, {0000, true}};
    for (const auto &c : cases) {
        ASSERT_EQ(::chmod(f.c_str(), c.mode), 0);
        EXPECT_EQ(safefile::isReadOnly(f), c.readOnly) << std::oct << c.mode;
    }
}

TEST(SafeFile, AKillBetweenWriteAndRenameLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string target = dir.file("user.ssu");
    writeBytes(target, kOld);
    const int code = inChild([&] {
        safefile::PendingFile f(target);
        // Exit code 1 marks a failure to open or write, which would fail the signal check below.
        if (f.open() != 0 || f.write(kNew.data(), kNew.size()) != 0)
            return 1;
        ::raise(SIGKILL);
        return 2;
    });
    EXPECT_EQ(code, 128 + SIGKILL);
    EXPECT_EQ(readBytes(target), kOld);
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"user.ssu"});
}

TEST(SafeFile, AFullDiskNamesTheCauseAndKeepsTheEarlierFile) {
    TempDir dir;
    const std::string target = dir.file("user.ssu");
    writeBytes(target, kOld);
    // A file size limit stands in for a full disk: writes beyond it fail with EFBIG.
    const int error = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 1024-byte limit against a 4096-byte write, so the replace fails part-way.
        const struct rlimit limit { 1024, 1024 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const ByteVec big(4096, 0xAB);
        // The error number becomes the child's exit code, so it must fit in 0 to 255.
        return safefile::replaceFile(target, big.data(), big.size());
    });
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(safefile::errorText(error), "File too large");
    EXPECT_EQ(readBytes(target), kOld);
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"user.ssu"});
}

TEST(SafeFile, APendingFileIsReadableAndCutBeforeItReplaces) {
    TempDir dir;
    const std::string target = dir.file("recv.ssu");
    writeBytes(target, kOld);
    safefile::PendingFile f(target);
    ASSERT_EQ(f.open(), 0);
    ASSERT_EQ(f.write(kNew.data(), kNew.size()), 0);
    // Cutting the 4 written bytes to 3 must show in the readable path while the target is still
    // untouched.
    ASSERT_EQ(f.resize(3), 0);
    EXPECT_EQ(f.size(), 3u);
    EXPECT_EQ(readBytes(f.readablePath()), (ByteVec{'n', 'e', 'w'}));
    EXPECT_EQ(readBytes(target), kOld);
    // After discard, the same PendingFile can be opened again and committed.
    f.discard();
    EXPECT_EQ(readBytes(target), kOld);
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"recv.ssu"});
    ASSERT_EQ(f.open(), 0);
    ASSERT_EQ(f.write(kNew.data(), kNew.size()), 0);
    ASSERT_EQ(f.commit(), 0);
    EXPECT_EQ(readBytes(target), kNew);
}

TEST(SafeFile, AFolderOrAMissingFolderIsNoTarget) {
    TempDir dir;
    // A folder as target gives EISDIR, and a path whose parent folders are missing gives ENOENT.
    EXPECT_EQ(safefile::replaceFile(dir.path().string(), kNew.data(), kNew.size()), EISDIR);
    EXPECT_EQ(safefile::replaceFile(dir.file("no/such/x"), kNew.data(), kNew.size()), ENOENT);
}

} // namespace
