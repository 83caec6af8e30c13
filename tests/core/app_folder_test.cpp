// The application folder as one program's: its lock (a second program is refused and told who
// holds it, nothing in the folder changes), the scratch files of ended runs removed at start,
// and the outside files every reader takes (regular files within a limit only).
#include "core_fixture.h"

#include "database/working_db.h"
#include "dbexchange/exchange_text.h"
#include "shell/file_replace.h"
#include "shell/folder_lock.h"
#include "shell/ini_file.h"
#include "shell/outside_file.h"
#include "shell/startup.h"
#include "syspara/param_definitions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantor;

namespace {

// Another program's hold on the folder: the lock file opened and locked on its own open file
// description (as another process does), with that program's line in it.
class ForeignHold {
  public:
    ForeignHold(const QString &lockFile, const QByteArray &line) {
        QDir().mkpath(QFileInfo(lockFile).absolutePath());
        fd_ = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(::ftruncate(fd_, 0), 0);
        EXPECT_EQ(::pwrite(fd_, line.constData(), size_t(line.size()), 0), line.size());
    }
    ~ForeignHold() { ::close(fd_); }

  private:
    int fd_ = -1;
};

// The id of a process that has ended (reaped, so no process has it until it is reused).
qint64 endedProcessId() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

class AppFolderTest : public CoreTest {
  protected:
    bool start() { return runStartup(app, prompter, app.appPath); }
};

TEST_F(AppFolderTest, AnotherProgramsFolderIsRefusedAndLeftAsItIs) {
    writeFile("Temp/vaz32.mdb", "the other program's working database");
    writeFile("Temp/vantor-cli.open", "/home/user/db.ssu");
    writeFile("Temp/note.tmp", "kept");
    ForeignHold other(path("Temp/vantor.lock"), "4242 vantor-cli\n");
    EXPECT_FALSE(start());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("The application folder ") + app.appPath +
                                            QStringLiteral(" is in use by vantor-cli (process "
                                                           "4242); close it and try again."));
    EXPECT_EQ(prompter.shown()[0].icon, PromptIcon::Warning);
    EXPECT_FALSE(app.db);
    EXPECT_EQ(readFile("Temp/vaz32.mdb"), "the other program's working database");
    EXPECT_EQ(readFile("Temp/vantor-cli.open"), "/home/user/db.ssu");
    EXPECT_EQ(readFile("Temp/note.tmp"), "kept");
}

TEST_F(AppFolderTest, TheHolderIsNamedInTheLockFileAndOneProcessSharesIt) {
    ASSERT_TRUE(start());
    const QList<QByteArray> words = readFile("Temp/vantor.lock").trimmed().split(' ');
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0].toLongLong(), qint64(::getpid()));
    EXPECT_EQ(words[1], "core_tests");
    // A second start-up in the same process (the command line's open after its settings
    // start-up) shares the lock.
    AppState second;
    ScriptedPrompter quiet;
    EXPECT_TRUE(runSettingsStartup(second, quiet, app.appPath));
    EXPECT_TRUE(quiet.shown().isEmpty());
    EXPECT_EQ(second.folderLock, app.folderLock);
}

TEST_F(AppFolderTest, AFreshWorkingDatabaseEndsTheCommandLinesSession) {
    writeFile("Temp/vantor-cli.open", "/home/user/db.ssu");
    writeFile("Temp/vantor-cli.session", "[Session]\r\n");
    writeFile("Temp/vantor-cli-bank/irkey.bin", "x");
    ASSERT_TRUE(start());
    EXPECT_FALSE(QFileInfo::exists(path("Temp/vantor-cli.open")));
    EXPECT_FALSE(QFileInfo::exists(path("Temp/vantor-cli.session")));
    EXPECT_FALSE(QFileInfo::exists(path("Temp/vantor-cli-bank")));
}

TEST_F(AppFolderTest, ScratchOfEndedProcessesIsRemovedAtStart) {
    const QString ended = QStringLiteral("Temp/scratch-") + QString::number(endedProcessId());
    const QString live = QStringLiteral("Temp/scratch-") + QString::number(qint64(::getppid()));
    writeFile(ended + "/Database.bin", "left by a killed run");
    writeFile(ended + "/bank-abc123/tempLogo", "picture");
    writeFile(live + "/Database.bin", "in use");
    for (const char *name :
         {"Temp/Database.bin", "Temp/db.bin", "Temp/info.bin", "Temp/irkey.bin", "Temp/pologo.bin"})
        writeFile(QLatin1String(name), "left by an earlier version");
    writeFile("Temp/imageShare.ssu", "not scratch");
    ASSERT_TRUE(start());
    EXPECT_FALSE(QFileInfo::exists(path(ended)));
    EXPECT_EQ(readFile(live + "/Database.bin"), "in use");
    for (const char *name :
         {"Temp/Database.bin", "Temp/db.bin", "Temp/info.bin", "Temp/irkey.bin", "Temp/pologo.bin"})
        EXPECT_FALSE(QFileInfo::exists(path(QLatin1String(name)))) << name;
    EXPECT_EQ(readFile("Temp/imageShare.ssu"), "not scratch");
    EXPECT_EQ(app.scratchPath, path("Temp/scratch-") + QString::number(qint64(::getpid())) + "/");
}

// Every kind of outside file a reader may be given: only regular files within the limit.
TEST_F(AppFolderTest, OutsideFilesAreRegularAndBounded) {
    writeFile("small.txt", "[A]\r\nk=v\r\n");
    writeFile("big.txt", QByteArray(4097, 'x'));
    QDir().mkpath(path("folder"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    struct Case {
        QString file;
        const char *cause; // empty: read
    } cases[] = {
        {path("small.txt"), ""},
        {path("big.txt"), "larger than 4096 bytes"},
        {QStringLiteral("/dev/zero"), "not a regular file"},
        {path("pipe"), "not a regular file"},
        {path("folder"), "not a regular file"},
        {path("missing.txt"), "No such file or directory"},
    };
    for (const Case &c : cases) {
        QString cause;
        const auto bytes = readOutsideFile(c.file, 4096, &cause);
        EXPECT_EQ(bytes.has_value(), !*c.cause) << c.file.toStdString();
        EXPECT_EQ(cause, QLatin1String(c.cause)) << c.file.toStdString();
        EXPECT_EQ(outsideFileFits(c.file, 4096), !*c.cause) << c.file.toStdString();
    }
    // The shared readers over them: the settings files and the exchange files.
    for (const QString &file : {QStringLiteral("/dev/zero"), path("pipe")}) {
        IniFile ini(file);
        EXPECT_FALSE(ini.load());
        EXPECT_EQ(ini.loadError(), "not a regular file");
        EXPECT_TRUE(ini.sections().isEmpty());
        IniFile exchange(path("x"));
        EXPECT_FALSE(loadExchangeFile(file, exchange));
    }
}

// A group holds at most what the editor shows; more is refused with the parse message.
TEST_F(AppFolderTest, DefinitionsBeyondWhatTheEditorShowsAreRefused) {
    QStringList entries;
    for (int i = 0; i < kMaxParamsPerGroup; ++i)
        entries << QStringLiteral("P%1.2.8.1.1.").arg(i);
    EXPECT_TRUE(parseDefinitions(entries.join(';')).ok());
    EXPECT_EQ(parseDefinitions(entries.join(';')).params.size(), kMaxParamsPerGroup);
    entries << QStringLiteral("One too many.2.8.1.1.");
    const DefinitionParse over = parseDefinitions(entries.join(';'));
    EXPECT_FALSE(over.ok());
    EXPECT_EQ(over.error, "Pase System parameter error parameter count > 500");
}

// A replacement that fails names what failed: the denied text when the file cannot be made,
// writing and the path when it cannot be written (a file size limit stands for a full disk).
TEST_F(AppFolderTest, AFailedReplacementSaysWhichStepFailed) {
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    struct Case {
        QString target;
        qint64 fileLimit; // 0: none
        QString said;
    } cases[] = {
        {path("big.bin"), 4096, "Write file failed!\r\n" + path("big.bin") + " (File too large)"},
        {path("no/such/folder/big.bin"), 0, "Access denided!! (No such file or directory)"},
    };
    for (const Case &c : cases) {
        if (c.fileLimit) {
            struct rlimit limited = old;
            limited.rlim_cur = rlim_t(c.fileLimit);
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        QString cause;
        const bool written = replaceFileContents(c.target, QByteArray(8192, 'x'), &cause);
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(written) << c.target.toStdString();
        EXPECT_EQ(replaceFailureText(QStringLiteral("Access denided!!"), c.target, cause), c.said);
    }
    ::signal(SIGXFSZ, previous);
}
