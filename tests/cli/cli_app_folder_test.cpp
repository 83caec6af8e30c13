// vantor-cli and the application folder: one program at a time (a run waits for the holder a
// moment, then refuses naming it), outside files that are not regular refused by every kind
// of reader, and a failed write named for what failed.
#include "cli_runner.h"
#include "dbcodec.h"
#include "sharebank_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QByteArray toQ(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}

class CliAppFolderTest : public CliTest {};

// Another vantor-cli run holding the folder: the lock file locked on another open file
// description, naming that run.
TEST_F(CliAppFolderTest, ARunWaitsForTheHolderThenRefusesNamingIt) {
    newOpenDatabase();
    const QByteArray before = readFile("app/Temp/vaz32.mdb");
    const QString lockFile = path("app/Temp/vantor.lock");
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const QByteArray line = "4242 vantor-cli\n";
    ASSERT_EQ(::ftruncate(fd, 0), 0);
    ASSERT_EQ(::pwrite(fd, line.constData(), size_t(line.size()), 0), line.size());
    for (const QStringList &command :
         {QStringList{"db", "open", path("db.ssu")}, QStringList{"db", "network", "list"}}) {
        const CliResult r = run(command);
        EXPECT_EQ(r.status, 1) << command.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("The application folder ") + appDir() +
                                   QStringLiteral("/ is in use by vantor-cli (process 4242); "
                                                  "close it and try again.")))
            << r.err.toStdString();
    }
    EXPECT_EQ(readFile("app/Temp/vaz32.mdb"), before);
    ::close(fd);
    // Let go, the folder is the next run's, with the working database as it was.
    const CliResult r = run({"db", "network", "list"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(readFile("app/Temp/vaz32.mdb"), before);
}

// Each kind of reader of an outside file, given a device and a pipe: refused with the reason,
// nothing read (no endless read, no abort).
TEST_F(CliAppFolderTest, FilesThatAreNotRegularAreRefusedByEveryReader) {
    newOpenDatabase();
    SsuFields f;
    f.fileType = KRX_FILE_SHARE_BANK;
    writeFile("bank.ssu", toQ(makeSbSsuFile(
                              f, makeSbImage(packSubFiles({{0xB1, {{}, {0x56, 0x78}}}}, false)))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    struct Case {
        QStringList command; // the file goes last
        const char *said;
    } cases[] = {
        {{"db", "transponder", "batch"}, "not a regular file"},
        {{"--yes", "keys", "import", path("bank.ssu"), "--kind", "ir"}, "not a regular file"},
        {{"--yes", "params", "defs", "--import"}, "not a regular file"},
        {{"db", "import-services"}, "does not exist"},
        {{"db", "import-connect"}, "does not exist"},
        {{"check"}, "Bad SSU File"},
        {{"header"}, "Bad SSU File"},
    };
    for (const QString &file : {QStringLiteral("/dev/zero"), path("pipe")})
        for (const Case &c : cases) {
            const CliResult r = run(c.command + QStringList{file});
            const std::string what = (c.command.join(' ') + ' ' + file).toStdString();
            EXPECT_EQ(r.status, 1) << what << "\n" << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QLatin1String(c.said))) << what << "\n"
                                                               << r.err.toStdString();
        }
}

// A write that fails once the file is made names writing; one that cannot make the file keeps
// the open failure's text. Both with the system's reason.
TEST_F(CliAppFolderTest, AFailedWriteSaysWhichStepFailed) {
    writeFile("app.bin", QByteArray(200000, '\x5A'));
    const QStringList wrap = {"wrap",  "--type", "0",  "--vendor",  "VANTOR", "--model",
                              "VT540", "--chip", "C1", "--version", "2.0",    path("app.bin")};
    // 64 KiB per file: the 200 KB image does not fit.
    CliResult r = runWithFileLimit(wrap + QStringList{path("app.ssu")}, 64 * 1024);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Error: write file failure! (File too large)"))
        << r.err.toStdString();
    // A folder where the file should go: the file cannot be made.
    ASSERT_EQ(run(wrap + QStringList{path("app.ssu")}).status, 0);
    QDir().mkpath(path("taken.ssu"));
    r = run({"super", path("app.ssu"), path("taken.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Error: open file failure! (Is a directory)"))
        << r.err.toStdString();
}

} // namespace
