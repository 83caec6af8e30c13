/*
 * Runs the two outside tools: one turns a picture into a logo stream, the other turns a stored
 * stream back into a bitmap. Each conversion makes a fresh scratch folder and places its input
 * there under a fixed name. It then runs the tool through runLogoTool with that folder as working
 * directory and reads the tool's output file back. runLogoTool starts the tool in its own process
 * group and waits with a timer, inside an event loop when an application object exists. It turns
 * each way a run can fail into a cause text.
 */
#include "logo_tools.h"
#include "../shell/outside_file.h"

#include "dbcodec.h"
#include "shell/app_state.h"
#include "shell/scratch_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

namespace vantor {

namespace {

const QString kEncoderPath = QStringLiteral("bin/logotool/x2");
const QString kDecoderPath = QStringLiteral("bin/mpeg2dec");
// The fixed names a tool sees in its scratch folder.
const QString kPictureName = QStringLiteral("tempLogo");
const QString kStreamName = QStringLiteral("picLogo.bin");
const QString kFramePattern = QStringLiteral("rec%d");
const QString kFrameName = QStringLiteral("rec0.ppm");
const QString kBitmapName = QStringLiteral("Save.bmp");

// Prefers the tool under the application folder, then the installed copy; when neither exists, the
// application-folder path is returned so that the later "is missing" message names it.
QString toolPath(const QString &appFolder, const QString &relative) {
    const QString own = QDir(appFolder).filePath(relative);
    if (QFileInfo::exists(own))
        return own;
    const QString installed = QDir(installedShareFolder()).filePath(relative);
    return QFileInfo::exists(installed) ? installed : own;
}

// An empty file counts as no output, the same as one that cannot be read.
std::optional<QByteArray> readWhole(const QString &path) {
    auto bytes = readOutsideFile(path, kMaxOutsideSubFile);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

// Fails when the file cannot be opened, takes fewer bytes than given, or cannot be flushed.
bool writeWhole(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() &&
           f.flush();
}

// The last line the tool wrote on its error output, for the reason shown.
QString lastErrorLine(QProcess &process) {
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

// Null, with the reason in *cause, when the folder could not be made; callers keep the returned
// object for as long as they use the folder.
std::unique_ptr<QTemporaryDir> scratchFolder(const LogoTools &tools, QString *cause) {
    auto dir = makeScratchDir(tools.scratchFolder, QStringLiteral("vantor-logo"));
    if (!dir->isValid()) {
        if (cause)
            *cause = QStringLiteral("no scratch folder: ") + dir->errorString();
        return nullptr;
    }
    return dir;
}

} // namespace

LogoTools logoToolsFor(const QString &appFolder) {
    LogoTools tools;
    tools.encoder = toolPath(appFolder, kEncoderPath);
    tools.decoder = toolPath(appFolder, kDecoderPath);
    tools.scratchFolder =
        processScratchFolder(QDir(appFolder).filePath(QStringLiteral("Temp")) + QLatin1Char('/'));
    return tools;
}

ToolRun runLogoTool(const QString &program, const QStringList &arguments, const QString &workDir,
                    int timeoutMs) {
    const QString name = QFileInfo(program).fileName();
    // These checks come before the start, so a missing or non-executable tool gets a cause that
    // names its path instead of QProcess's start error.
    if (!QFileInfo(program).isFile())
        return {false, name + QStringLiteral(" is missing: ") + program};
    if (!QFileInfo(program).isExecutable())
        return {false, name + QStringLiteral(" is not executable: ") + program};

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workDir);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // Its own process group, so that ending the run ends whatever the tool started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    qint64 leader = 0; // the tool's id, which is its group's id too
    const auto endGroup = [&leader] {
        if (leader > 0)
            ::kill(-pid_t(leader), SIGKILL);
    };

    bool timedOut = false;
    // With an application object the wait turns a local event loop, so windows keep repainting;
    // without one (the command line) it blocks in waitForFinished.
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        // The loop ends on whichever comes first: the tool finishing, a failure to start, or the
        // timer, which also sets timedOut.
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // Only FailedToStart ends the loop here; other errors, such as a crash, are left to the
        // finished signal.
        QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                loop.quit();
        });
        process.start();
        // Read right after start; it is 0 when the start failed, and endGroup then does nothing.
        leader = process.processId();
        timer.start(timeoutMs);
        // A start that failed at once has already emitted errorOccurred, before the loop ran, so
        // entering exec would wait for the whole time limit; the loop is skipped then.
        if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        process.start();
        leader = process.processId();
        // After a successful start, waitForFinished returning false is taken as the time limit
        // running out.
        timedOut = process.waitForStarted() && !process.waitForFinished(timeoutMs);
    }
    if (process.error() == QProcess::FailedToStart)
        return {false, name + QStringLiteral(" cannot be started: ") + process.errorString()};
    // A tool still running after the wait is handled as a timeout: first its group is killed, then
    // the process, and the process is reaped for up to a second. For example, a timeoutMs of 60000
    // reports "did not finish within 60 s".
    if (timedOut || process.state() != QProcess::NotRunning) {
        endGroup();
        process.kill();
        process.waitForFinished(1000);
        return {false, name + QStringLiteral(" did not finish within ") +
                           QString::number(timeoutMs / 1000.0) + QStringLiteral(" s")};
    }
    // The group is killed after a normal end too, so any helper the tool left running is ended.
    endGroup();
    if (process.exitStatus() != QProcess::NormalExit)
        return {false, name + QStringLiteral(" stopped abnormally")};
    // The cause ends with the tool's last non-empty line of error output, when it wrote one.
    if (process.exitCode() != 0) {
        QString cause =
            name + QStringLiteral(" exited with code ") + QString::number(process.exitCode());
        if (const QString line = lastErrorLine(process); !line.isEmpty())
            cause += QStringLiteral(": ") + line;
        return {false, cause};
    }
    return {true, {}};
}

std::optional<QByteArray> encodeLogoPicture(const LogoTools &tools, const QString &picture,
                                            int quality, QString *cause) {
    auto dir = scratchFolder(tools, cause);
    if (!dir)
        return std::nullopt;
    const QString input = dir->filePath(kPictureName);
    // The picture is copied under a fixed name, so the user's path never appears among the tool's
    // arguments.
    if (!QFile::copy(picture, input)) {
        if (cause)
            *cause = QStringLiteral("the picture cannot be read");
        return std::nullopt;
    }
    // The encoder gets the copied picture's name and the quality level, and is expected to leave
    // the stream beside the picture with ".mpg" added to the name.
    const ToolRun run = runLogoTool(tools.encoder, {kPictureName, QString::number(quality)},
                                    dir->path(), tools.timeoutMs);
    if (!run.ok) {
        if (cause)
            *cause = run.cause;
        return std::nullopt;
    }
    auto stream = readWhole(dir->filePath(kPictureName + QStringLiteral(".mpg")));
    if (!stream && cause)
        *cause = QFileInfo(tools.encoder).fileName() + QStringLiteral(" left no picture");
    return stream;
}

std::optional<QByteArray> decodeLogoStream(const LogoTools &tools, const QByteArray &stream,
                                           QString *cause) {
    auto dir = scratchFolder(tools, cause);
    if (!dir)
        return std::nullopt;
    if (!writeWhole(dir->filePath(kStreamName), stream)) {
        if (cause)
            *cause = QStringLiteral("the scratch folder takes no file");
        return std::nullopt;
    }
    // The decoder writes frames named after the pattern; only the first frame, rec0.ppm, is used.
    const ToolRun run = runLogoTool(tools.decoder,
                                    {QStringLiteral("-b"), kStreamName, QStringLiteral("-f"),
                                     QStringLiteral("-r"), QStringLiteral("-o3"), kFramePattern},
                                    dir->path(), tools.timeoutMs);
    if (!run.ok) {
        if (cause)
            *cause = run.cause;
        return std::nullopt;
    }
    const QString frame = dir->filePath(kFrameName);
    const QString bitmap = dir->filePath(kBitmapName);
    if (!QFileInfo(frame).isFile() || QFileInfo(frame).size() == 0) {
        if (cause)
            *cause = QFileInfo(tools.decoder).fileName() + QStringLiteral(" left no picture");
        return std::nullopt;
    }
    // KRXTransformBmpData writes a BMP of the PPM frame at the second path; a return of 0 is taken
    // as failure.
    if (KRXTransformBmpData(QFile::encodeName(frame).constData(),
                            QFile::encodeName(bitmap).constData()) == 0) {
        if (cause)
            *cause = QStringLiteral("the decoded picture cannot be converted");
        return std::nullopt;
    }
    auto bmp = readWhole(bitmap);
    if (!bmp && cause)
        *cause = QStringLiteral("the converted picture cannot be read");
    return bmp;
}

} // namespace vantor
