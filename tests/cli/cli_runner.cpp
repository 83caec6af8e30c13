/*
 * Runs the installed command-line program as a child process and gathers its exit status, standard
 * output and standard error, along with file helpers rooted in the test's temporary folder. run
 * and runWithFileLimit put --app-dir first, so every command of a test shares the folder "app"
 * inside it; runBare passes the arguments as given. sql bypasses the program and edits its working
 * database at app/Temp/vaz32.mdb through the sqlite3 tool. jsonRows runs a list command with
 * --json and flattens each row into a string.
 */
#include "cli_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <sys/resource.h>

// VANTOR_CLI_PREFIX must expand to a string literal, joined with the suffix at compile time.
QString cliProgram() {
    return QStringLiteral(VANTOR_CLI_PREFIX "/bin/vantor-cli");
}

namespace {
// A maxFileBytes of zero or less leaves the child's file size unlimited.
CliResult runProcess(const QStringList &args, const QStringList &env, qint64 maxFileBytes) {
    QProcess p;
    if (maxFileBytes > 0) {
        // The modifier runs in the child after fork and before exec, so the limit binds only the
        // program under test and not this test process.
        p.setChildProcessModifier([maxFileBytes] {
            // Writes beyond the limit then fail with EFBIG instead of ending the process.
            ::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limits are the same, so the program cannot raise its own limit.
            const rlimit limit{static_cast<rlim_t>(maxFileBytes),
                               static_cast<rlim_t>(maxFileBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // Each entry is NAME=value split at the first '=', so "A=b=c" sets A to "b=c"; entries are
    // added to, or replace, the inherited environment.
    for (const QString &kv : env)
        e.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(e);
    p.start(cliProgram(), args);
    CliResult r;
    // If the program does not start, status stays -1 and the output stays empty.
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start " << cliProgram().toStdString();
        return r;
    }
    // With standard input closed, a command that asks a question reads end of input instead of
    // waiting until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        // The second wait reaps the killed child before the QProcess is destroyed.
        p.waitForFinished();
        ADD_FAILURE() << "vantor-cli did not finish";
        return r;
    }
    // A crash gives -1, which no normal exit code matches.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}
} // namespace

CliResult CliTest::runBare(const QStringList &args, const QStringList &env) {
    return runProcess(args, env, 0);
}

CliResult CliTest::runWithFileLimit(const QStringList &args, qint64 maxFileBytes) const {
    return runProcess(QStringList{"--app-dir", appDir()} + args, {}, maxFileBytes);
}

CliResult CliTest::run(const QStringList &args, const QStringList &env) const {
    return runBare(QStringList{"--app-dir", appDir()} + args, env);
}

QString CliTest::path(const QString &name) const {
    return QString::fromStdString(dir.path().string()) + QLatin1Char('/') + name;
}

void CliTest::writeFile(const QString &name, const QByteArray &bytes) const {
    const QString p = path(name);
    // Missing parent folders are made, so names such as "sub/x.txt" work.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray CliTest::readFile(const QString &name) const {
    QFile f(path(name));
    // A missing file reads as an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QStringList CliTest::boxIdentity() {
    return {"--vendor", "V", "--model", "M540", "--chip", "C", "--version", "1"};
}

void CliTest::newOpenDatabase(const QString &name) const {
    CliResult r =
        run(QStringList{"db", "new", "--banks", "7"} + boxIdentity() + QStringList{path(name)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({"db", "open", path(name)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
}

void CliTest::sql(const QString &statements) const {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {appDir() + "/Temp/vaz32.mdb", statements});
    ASSERT_TRUE(p.waitForFinished(30000));
    // An ASSERT here only ends this helper; the calling test carries on against whatever the
    // database holds.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

QStringList CliTest::jsonRows(const QStringList &command, const QStringList &fields) const {
    const CliResult r = run(QStringList{"--json"} + command);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QStringList out;
    for (const QJsonValue &v : QJsonDocument::fromJson(r.out.toUtf8()).array()) {
        QStringList cells;
        for (const QString &f : fields)
            cells << v.toObject()[f].toVariant().toString();
        out << cells.join(':');
    }
    return out;
}
