// box info, send, receive, test: the link to a box on a serial device. Each command
// connects, does its part and disconnects, as a person would with the program's menus.
#include "cli.h"

#include "flash/receive_type.h"
#include "flash/ssu_header.h"
#include "link/connect_operation.h"
#include "link/disconnect_operation.h"
#include "link/port_settings.h"
#include "link/receive_operation.h"
#include "link/send_operation.h"
#include "shell/number_text.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace vantor::cli {

namespace {

// Ctrl-C and termination reach the event loop through a socket pair: the handler only
// writes a byte.
int signalPipe[2] = {-1, -1};

// Only write() is called here, which is allowed in a signal handler. The byte goes into end 0 of
// the pair and the notifier reads it from end 1. A failed write is ignored.
void onSignal(int) {
    const char byte = 1;
    const ssize_t written = ::write(signalPipe[0], &byte, 1);
    (void)written;
}

// Runs one link operation to its end on this thread's event loop. An interrupt cancels it
// as the window's Cancel does, so the port is closed and the operation ends cleanly.
bool runOperation(LinkOperation &op, const std::function<void()> &start) {
    // A loop of its own for each operation; the operation's finished signal ends it.
    QEventLoop loop;
    QObject::connect(&op, &LinkOperation::finished, &loop, &QEventLoop::quit);
    // The pair is made once, on first use, and kept for later operations. If it cannot be made,
    // both ends are set to -1 and the operation runs without interrupt handling.
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        signalPipe[0] = signalPipe[1] = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    // Zero-initialised, so sa_flags is 0 (no SA_RESTART). The earlier handlers are saved into
    // oldInt and oldTerm so they can be put back.
    struct sigaction action {
    }, oldInt{}, oldTerm{};
    if (signalPipe[0] >= 0) {
        notifier = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
        // The connection's context is op, so it goes away with the operation. It drains the byte
        // and cancels, and the operation then ends through its own finished signal, which quits
        // the loop.
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &op, [&op] {
            char byte;
            const ssize_t got = ::read(signalPipe[1], &byte, 1);
            (void)got;
            printError(QStringLiteral("vantor-cli: interrupted"));
            op.cancel();
        });
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &oldInt);
        ::sigaction(SIGTERM, &action, &oldTerm);
    }
    // The start is queued into the loop's first pass, so even a finished emitted from inside
    // start() finds the loop running and quits it.
    QTimer::singleShot(0, &loop, start);
    loop.exec();
    // The saved handlers are put back only if they were replaced; the notifier is destroyed on
    // return.
    if (notifier) {
        ::sigaction(SIGINT, &oldInt, nullptr);
        ::sigaction(SIGTERM, &oldTerm, nullptr);
    }
    // The result is the operation's own verdict, also after a cancel.
    return op.succeeded();
}

// Transfer progress on standard error: one line rewritten in place on a terminal; otherwise
// a plain line per tenth of the way and one when the step changes (the box writing flash),
// so a log gets a dozen lines, not one per kilobyte.
class ProgressPrinter {
  public:
    // Whether standard error is a terminal is decided once, when the printer is made.
    ProgressPrinter() : tty_(isatty(fileno(stderr)) != 0) {}
    ~ProgressPrinter() { close(); }

    void show(const TransferView &v) {
        const QString line = v.caption + QStringLiteral(": ") + v.amount + QStringLiteral(" ") +
                             v.percent + QStringLiteral(" ") + v.elapsed + QStringLiteral(" ") +
                             v.rate;
        if (tty_) {
            const QByteArray b = line.toLocal8Bit();
            // The \r goes back to the line's start, and the padding to 79 columns blanks whatever
            // a longer earlier line left behind.
            std::fprintf(stderr, "\r%-79s", b.constData());
            std::fflush(stderr);
            // Marks a line that still needs its closing newline.
            open_ = true;
        } else {
            // What a line stands for: the tenth of the way, or the step's text without the
            // dots the flash wait keeps adding.
            QString mark = v.percent;
            // For example, a step text such as "Writing..." becomes "Writing", so added dots do
            // not count as a new step.
            while (mark.endsWith(QLatin1Char('.')))
                mark.chop(1);
            // Example: progress 4300 of 10000 gives 43000 / 10000 = 4, so "4/10". Nothing more
            // prints until 5/10. The qint64 keeps progress * 10 from overflowing.
            if (mark.endsWith(QLatin1Char('%')) && v.progressMax > 0)
                mark = QString::number(qint64(v.progress) * 10 / v.progressMax) +
                       QStringLiteral("/10");
            // A repeated mark is skipped, but it is stored either way.
            if (mark != lastMark_)
                printError(line);
            lastMark_ = mark;
        }
    }
    // Ends the rewritten line with a newline, once only. It is called after a transfer, on
    // transferClosed and from the destructor; later calls do nothing.
    void close() {
        if (open_) {
            std::fputc('\n', stderr);
            open_ = false;
        }
    }

  private:
    bool tty_;
    bool open_ = false;
    QString lastMark_;
};

// The connections have no context object: they last as long as op and hold progress by reference.
template <typename Op> void showProgress(Op &op, ProgressPrinter &progress) {
    QObject::connect(&op, &Op::viewChanged,
                     [&progress](const TransferView &v) { progress.show(v); });
    QObject::connect(&op, &Op::transferClosed, [&progress] { progress.close(); });
}

// Connect through the device given, then the command's part, then Disconnect (also after a
// failed part, so the box is left as it was found).
int withBox(Context &ctx, const Args &args, const std::function<bool()> &part) {
    AppState &app = ctx.app();
    // The connect settings are read from vaz32.ini again on every command.
    app.connect = readConnectSettings(app.iniFile);
    // The device is the link's setting, kept in vaz32.ini as the Configuration dialog does;
    // without --port the one stored there is used.
    if (args.has("port") && !writeDevicePath(app.iniFile, args.value("port"))) {
        printError(QStringLiteral("vantor-cli: cannot write ") + app.iniFile);
        return kFailed;
    }
    ConnectOperation connectOp(app, ctx.prompter());
    // An empty window text is not printed.
    QObject::connect(&connectOp, &LinkOperation::windowText, [](const QString &t) {
        if (!t.isEmpty())
            printError(t);
    });
    // A failed connect returns at once, with no Disconnect.
    if (!runOperation(connectOp, [&] { connectOp.start(); }))
        return kFailed;
    const bool ok = part();
    DisconnectOperation disconnectOp(app, ctx.prompter());
    // Disconnect runs whatever the part returned, and the status needs both to have succeeded.
    const bool disconnected = runOperation(disconnectOp, [&] { disconnectOp.start(); });
    return ctx.status(ok && disconnected);
}

void printLayout(Context &ctx) {
    const FlashLayout &l = ctx.app().flashLayout;
    const char *systems[] = {"DVB-S", "DVB-T", "DVB-C"};
    // The low seven bits of endianByte index the system names; a value of 3 or more gives an empty
    // name.
    const int system = l.endianByte & 0x7F;
    const QString systemName = system < 3 ? QString::fromLatin1(systems[system]) : QString();
    struct Field {
        const char *label;
        const char *key;
        int64_t value;
        // Marks the version fields, which are printed in decimal. Every other value goes through
        // formatNumberText as a 32-bit number.
        bool decimal = false;
    };
    const Field numbers[] = {
        {"Flash Size", "flashSize", l.flashSize},
        {"Loader Start", "loaderStart", l.loaderStart},
        {"Loader Size", "loaderSize", l.loaderSize},
        {"App1 Start", "app1Start", l.app1Start},
        {"App1 Size", "app1Size", l.app1Size},
        {"App2 Start", "app2Start", l.app2Start},
        {"App2 Size", "app2Size", l.app2Size},
        {"Private Start", "privateStart", l.privateStart},
        {"Private Size", "privateSize", l.privateSize},
        {"DB Start", "dbStart", l.dbStart},
        {"DB Size", "dbSize", l.dbSize},
        {"DB Backup Size", "dbBackupSize", l.dbBackupSize},
        {"DB Version", "dbVersion", l.dbVersion, true},
        {"Share Start", "shareStart", l.shareStart},
        {"Share Size", "shareSize", l.shareSize},
        {"Share Version", "shareVersion", l.shareVersion, true},
        {"LogoMinSize", "logoMinSize", l.logoMinSize},
    };
    // In JSON each number is keyed by its Field key and written as an integer.
    if (ctx.options().json) {
        QJsonObject o;
        o[QStringLiteral("venderName")] = l.venderName;
        o[QStringLiteral("chipType")] = l.chipType;
        o[QStringLiteral("productModel")] = l.productModel;
        o[QStringLiteral("softwareVersion")] = l.softwareVersion;
        o[QStringLiteral("endian")] =
            l.bigEndian ? QStringLiteral("BIG") : QStringLiteral("LITTLE");
        o[QStringLiteral("system")] = systemName;
        o[QStringLiteral("nimType")] = l.nimType;
        for (const Field &f : numbers)
            o[QLatin1String(f.key)] = static_cast<qint64>(f.value);
        o[QStringLiteral("configFile")] = ctx.app().productConfigFile;
        ctx.printJson(o);
        return;
    }
    auto line = [&](const QString &label, const QString &value) {
        // A negative field width pads to the left. So "Flash Size:" (11 characters) is padded to
        // 17, followed by a space and the value.
        ctx.printLine(QStringLiteral("%1 %2").arg(label + QLatin1Char(':'), -17).arg(value));
    };
    line(QStringLiteral("Vender Name"), l.venderName);
    line(QStringLiteral("Chip Type"), l.chipType);
    line(QStringLiteral("Product Model"), l.productModel);
    line(QStringLiteral("Software Version"), l.softwareVersion);
    line(QStringLiteral("Endian"), l.bigEndian ? QStringLiteral("BIG") : QStringLiteral("LITTLE"));
    line(QStringLiteral("System"), systemName);
    line(QStringLiteral("Nim Type"), l.nimType);
    for (const Field &f : numbers)
        line(QLatin1String(f.label), f.decimal ? QString::number(f.value)
                                               : formatNumberText(static_cast<int32_t>(f.value)));
    line(QStringLiteral("Config File"), ctx.app().productConfigFile);
}

int runInfo(Context &ctx, const Args &args) {
    // There is nothing for info to do on the box beyond showing the layout read at connect, so the
    // part always succeeds.
    return withBox(ctx, args, [&] {
        printLayout(ctx);
        return true;
    });
}

int runSend(Context &ctx, const Args &args) {
    // Exactly one positional is guaranteed by the definition's count of 1 to 1.
    const QString file = args.positionals[0];
    // A file that is not there is reported before the box is disturbed.
    if (!checkSsuPath(file, ctx.prompter()))
        return kFailed;
    return withBox(ctx, args, [&] {
        SendOperation op(ctx.app(), ctx.prompter());
        ProgressPrinter progress;
        showProgress(op, progress);
        const bool ok = runOperation(op, [&] { op.start(file); });
        // Closed here as well, so the "sent" line starts on a line of its own.
        progress.close();
        if (ok)
            ctx.printLine(file + QStringLiteral(": sent"));
        return ok;
    });
}

// Declared here because the definitions are built further down, by boxCommands.
const CommandDefinition &receiveDefinition();

int runReceive(Context &ctx, const Args &args) {
    // When --type is not a number, the result is empty and the command ends with a usage status.
    const auto type = numberOption(args, "type", receiveDefinition());
    if (!type)
        return kUsage;
    const QString out = args.positionals[0];
    return withBox(ctx, args, [&] {
        ReceiveOperation op(ctx.app(), ctx.prompter());
        // The precheck runs on the connected box before any choice is made, and a failure still
        // leads to Disconnect.
        if (!op.precheck())
            return false;
        // The receive type dialog: the option of the type, enabled by the box's layout.
        const ReceiveTypeChoices choices = receiveTypeChoices(ctx.app().flashLayout);
        int chosen = -1;
        // The option is found by its file type, not by its position in the list; if several match,
        // the last one is taken.
        for (int i = 0; i < choices.options.size(); ++i)
            if (choices.options[i].fileType == *type)
                chosen = i;
        if (chosen < 0 || !choices.options[chosen].enabled) {
            printError(QStringLiteral("vantor-cli: the box has no part of file type ") +
                       QString::number(*type));
            return false;
        }
        // Both --start and --length go through this check whichever type was chosen.
        for (const char *field : {"start", "length"})
            if (!customizeFieldAccepts(args.value(field), ctx.app().flashLayout)) {
                printError(QStringLiteral("vantor-cli: --") + QLatin1String(field) +
                           QStringLiteral(" is not a number within the flash"));
                return false;
            }
        ReceiveTypeField focus;
        // Built as the dialog's OK would build it; an empty result means it was refused or not
        // valid.
        const auto request = acceptReceiveType(chosen, args.value("start"), args.value("length"),
                                               ctx.prompter(), focus);
        if (!request)
            return false;
        ProgressPrinter progress;
        showProgress(op, progress);
        const bool ok = runOperation(op, [&] { op.start(*request, out); });
        progress.close();
        if (ok)
            ctx.printLine(out + QStringLiteral(": ") + QString::number(QFileInfo(out).size()) +
                          QStringLiteral(" bytes received"));
        return ok;
    });
}

const CommandDefinition &testDefinition();

int runTest(Context &ctx, const Args &args) {
    const QString command = args.positionals[0];
    // The command name is checked before the box is touched.
    if (!isTestCommand(command))
        return usageError(QStringLiteral("COMMAND is one of ") + testCommandNames(),
                          &testDefinition());
    return withBox(ctx, args, [&] {
        TestCommandOperation op(ctx.app(), ctx.prompter());
        const bool ok = runOperation(op, [&] { op.start(command); });
        if (ok)
            ctx.printLine(command + QStringLiteral(": OK"));
        return ok;
    });
}

// One port option, shared by all four box commands.
const OptionDefinition kPort{"port", true,
                             "the serial device of the box (stored in vaz32.ini; default: the one "
                             "stored there)"};

} // namespace

const QList<CommandDefinition> &boxCommands() {
    // Built once, on the first call, from the current list of test command names.
    static const QByteArray kTestSummary =
        "send a test command (" + testCommandNames().toLatin1() + ") and wait for the box's ACK";
    // The order matters: receiveDefinition and testDefinition take entries 2 and 3 by position.
    static const QList<CommandDefinition> kCommands = {
        {"box info",
         "",
         "connect, show the box's information and flash layout, disconnect",
         {kPort},
         0,
         0,
         runInfo},
        {"box send",
         "FILE",
         "send an SSU file to the box after the download rules",
         {kPort},
         1,
         1,
         runSend},
        {"box receive",
         "OUT",
         "receive a part of the box's flash as an SSU file: --type 4 database, 5 backup "
         "database, 0 loader, 1, 2 applications, 3 private data, 6 share bank, 7 whole flash, "
         "8 customize (with --start and --length)",
         {kPort,
          {"type", true, "the part's file type"},
          {"start", true, "customize: start address"},
          {"length", true, "customize: length"}},
         1,
         1,
         runReceive},
        {"box test", "COMMAND", kTestSummary.constData(), {kPort}, 1, 1, runTest},
    };
    return kCommands;
}

namespace {
const CommandDefinition &receiveDefinition() {
    // The definition of "box receive", used for its usage text.
    return boxCommands()[2];
}
const CommandDefinition &testDefinition() {
    return boxCommands()[3];
}
} // namespace

} // namespace vantor::cli
