// sharebank split, build, new, logo-size: the share-bank operations of the codec library.
#include "cli.h"

#include "dbcodec.h"
#include "flash/codec_operations.h"
#include "flash/create_wizard.h"
#include "flash/share_bank_info.h"
#include "shell/file_commands.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace vantor::cli {

namespace {

// The name under which a split writes its info file into DIR; text output also prints it as the
// label of the sub-file count.
const QString kInfoName = QStringLiteral("info.bin");

// Makes DIR, splits FILE into it, then reads the written info file back to list the sub-files. A
// DIR that already exists passes, because mkpath succeeds when the path is there.
int runSplit(Context &ctx, const Args &args) {
    const QString dir = args.positionals[1];
    if (!QDir().mkpath(dir)) {
        printError(QStringLiteral("vantor-cli: cannot make the folder ") + dir);
        return kFailed;
    }
    const QString info = QDir(dir).filePath(kInfoName);
    // The flash layout's bank numbers are applied before the split, so the split runs with them
    // set.
    ctx.app().flashLayout.applyBankNumbers();
    if (!splitShareBankFile(args.positionals[0], info))
        return kFailed;
    ShareBankInfo read;
    if (!readShareBankInfo(info, read)) {
        printError(QStringLiteral("vantor-cli: no share-bank info file written at ") + info);
        return kFailed;
    }
    QJsonArray files;
    for (int i = 0; i < kShareBankSubFileCount; ++i) {
        // An entry whose size in the info is zero gets no output row, so both listings show only
        // the sub-files the info names with a nonzero size.
        if (read.sizes[i] == 0)
            continue;
        const QString name = QString::fromLatin1(kShareBankSubFiles[i]);
        // The length printed is that of the file found in DIR, not the size recorded in the info.
        // QFileInfo gives 0 for a file that is not there.
        const qint64 length = QFileInfo(QDir(dir).filePath(name)).size();
        if (ctx.options().json) {
            QJsonObject f;
            f[QStringLiteral("name")] = name;
            f[QStringLiteral("length")] = length;
            files.append(f);
        } else {
            // A field width of -12 left-aligns the name in 12 columns, so the lengths line up
            // after names of up to 11 characters.
            ctx.printLine(QStringLiteral("%1 %2").arg(name, -12).arg(length));
        }
    }
    if (ctx.options().json) {
        QJsonObject o;
        o[QStringLiteral("info")] = info;
        // The cast picks QJsonValue's qint64 constructor for the count.
        o[QStringLiteral("count")] = static_cast<qint64>(read.count);
        o[QStringLiteral("subFiles")] = files;
        ctx.printJson(o);
    } else {
        ctx.printLine(QStringLiteral("%1 %2 sub-files").arg(kInfoName, -12).arg(read.count));
    }
    return ctx.status(true);
}

int runBuild(Context &ctx, const Args &args) {
    const bool ok = buildShareBankFile(args.positionals[0], args.positionals[1]);
    if (ok)
        printCreated(ctx, args.positionals[1]);
    return ctx.status(ok);
}

// Declared ahead because the definition reads shareBankCommands(), whose table is built further
// down and refers to runNew.
const CommandDefinition &newDefinition();

int runNew(Context &ctx, const Args &args) {
    CreateWizardEntry e;
    e.fileType = KRX_FILE_SHARE_BANK;
    // Options are checked against the "sharebank new" definition, so a usage error prints that
    // command's usage line.
    if (!wizardEntryFromOptions(args, newDefinition(), e))
        return kUsage;
    SsuHeader header;
    if (!runCreateWizard(ctx, e, header))
        return kFailed;
    // The header the wizard produced goes into the new share-bank file at OUT.
    const bool ok = newShareBankFile(ctx.app(), header, args.positionals[0], ctx.prompter());
    if (ok)
        printCreated(ctx, args.positionals[0]);
    return ctx.status(ok);
}

int runLogoSize(Context &ctx, const Args &args) {
    const LogoSizes sizes = shareBankLogoSizes(args.positionals[0]);
    // An invalid result ends the command as failed, with nothing printed here.
    if (!sizes.valid)
        return kFailed;
    const uint32_t overhead = sizes.headerOverhead, logo = sizes.logoSize,
                   nonLogo = sizes.nonLogoSize;
    if (ctx.options().json) {
        QJsonObject o;
        o[QStringLiteral("file")] = args.positionals[0];
        o[QStringLiteral("headerOverhead")] = static_cast<qint64>(overhead);
        o[QStringLiteral("logoSize")] = static_cast<qint64>(logo);
        o[QStringLiteral("nonLogoSize")] = static_cast<qint64>(nonLogo);
        ctx.printJson(o);
    } else {
        ctx.printLine(QStringLiteral("Header overhead: %1").arg(overhead));
        ctx.printLine(QStringLiteral("Logo size:       %1").arg(logo));
        ctx.printLine(QStringLiteral("Non-logo size:   %1").arg(nonLogo));
    }
    return ctx.status(true);
}

} // namespace

// Each entry gives the name, the operands, the summary, the options, the minimum and maximum
// operand counts and the run function. As a function-local static, the table is built once, on the
// first call.
const QList<CommandDefinition> &shareBankCommands() {
    static const QList<CommandDefinition> kCommands = {
        {"sharebank split",
         "FILE DIR",
         "split a share-bank SSU file into its sub-files and info.bin in DIR",
         {},
         2,
         2,
         runSplit},
        {"sharebank build",
         "INFO OUT",
         "build a share-bank SSU file from an info file and the sub-files beside it",
         {},
         2,
         2,
         runBuild},
        {"sharebank new", "OUT", "write an empty share-bank SSU file, as New does",
         headerOptions({{"size", true, "share bank size (default: the layout's)"}}), 1, 1, runNew},
        {"sharebank logo-size",
         "FILE",
         "the header overhead, logo and non-logo sizes of a share-bank SSU file",
         {},
         1,
         1,
         runLogoSize},
    };
    return kCommands;
}

namespace {
const CommandDefinition &newDefinition() {
    // Index 2 is "sharebank new"; if the table's order changes, this index must follow it.
    return shareBankCommands()[2];
}
} // namespace

} // namespace vantor::cli
