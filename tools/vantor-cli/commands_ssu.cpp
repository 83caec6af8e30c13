// header, check, wrap, super: single SSU files.
#include "cli.h"

#include "dbcodec.h"
#include "flash/create_wizard.h"
#include "flash/file_header_info.h"
#include "flash/ssu_header.h"
#include "flash/super_ssu.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

namespace vantor::cli {

namespace {

// The header as the File Header Info dialog shows it. A file that fails the check still
// shows the header it starts with, read in the byte order its Flags name.
int runHeader(Context &ctx, const Args &args) {
    const QString path = args.positionals[0];
    // The header is parsed into the application's working header, so it stays in the application
    // state after the command.
    SsuHeader &h = ctx.app().workSsuHeader;
    const bool passed = checkSsuFile(path, h, ctx.prompter());
    if (!passed) {
        // A missing file or a folder has been reported by the check.
        if (!QFileInfo(path).isFile())
            return kFailed;
        QByteArray head;
        // The size test also rejects a file shorter than a header, whatever the read reports for
        // it.
        if (!readHeaderFile(path, kSsuHeaderSize, head) ||
            QFileInfo(path).size() < kSsuHeaderSize) {
            printError(QStringLiteral("vantor-cli: ") + path +
                       QStringLiteral(" has no SSU header"));
            return kFailed;
        }
        int pos = 0;
        // The byte order is taken from the raw head bytes. The parse result is not checked, so the
        // output shows whatever the parse left in h.
        parseSsuHeader(head, pos, h, ssuHeaderIsBigEndian(head), ctx.prompter());
    }
    const FileHeaderInfo info = fileHeaderInfo(h);
    // The type's name is shown only when fileHeaderInfo recognised the type (typeIndex of 0 or
    // more). Otherwise text output prints the type number alone.
    const QString typeName = info.typeIndex >= 0 ? ssuFileTypeName(h.fileType) : QString();
    if (ctx.options().json) {
        QJsonObject o;
        o[QStringLiteral("file")] = path;
        o[QStringLiteral("venderName")] = info.vendor;
        o[QStringLiteral("chipName")] = info.chip;
        o[QStringLiteral("productModel")] = info.model;
        o[QStringLiteral("softwareVersion")] = info.version;
        // JSON carries the raw numeric fields, while text output prints the formatted strings from
        // FileHeaderInfo.
        o[QStringLiteral("startAddr")] = static_cast<qint64>(h.startAddr);
        o[QStringLiteral("fileLen")] = static_cast<qint64>(h.fileLen);
        o[QStringLiteral("dataOffset")] = static_cast<qint64>(h.dataOffset);
        o[QStringLiteral("fileType")] = h.fileType;
        o[QStringLiteral("fileTypeName")] = typeName;
        o[QStringLiteral("dataVersion")] = h.dataVersion;
        o[QStringLiteral("flags")] = h.flags;
        o[QStringLiteral("endian")] = info.endian;
        o[QStringLiteral("checkPassed")] = passed;
        ctx.printJson(o);
    } else {
        ctx.printLine(QStringLiteral("Vender Name:      ") + info.vendor);
        ctx.printLine(QStringLiteral("Chip Name:        ") + info.chip);
        ctx.printLine(QStringLiteral("Product Model:    ") + info.model);
        ctx.printLine(QStringLiteral("Software Version: ") + info.version);
        ctx.printLine(QStringLiteral("Start Address:    ") + info.startAddress);
        ctx.printLine(QStringLiteral("Data Lenght:      ") + info.dataLength);
        ctx.printLine(QStringLiteral("Version:          ") + info.dataVersion);
        ctx.printLine(QStringLiteral("Endian:           ") + info.endian);
        ctx.printLine(QStringLiteral("File Type:        ") + QString::number(h.fileType) +
                      (typeName.isEmpty() ? QString() : QStringLiteral(" ") + typeName));
        ctx.printLine(QStringLiteral("SSU check:        ") +
                      (passed ? QStringLiteral("passed") : QStringLiteral("failed")));
    }
    // The exit status follows the check, so a header shown for a file that failed the check still
    // ends the command as failed.
    return ctx.status(passed);
}

int runCheck(Context &ctx, const Args &args) {
    const QString path = args.positionals[0];
    const bool passed = checkSsuFile(path, ctx.app().workSsuHeader, ctx.prompter());
    if (ctx.options().json) {
        QJsonObject o;
        o[QStringLiteral("file")] = path;
        o[QStringLiteral("checkPassed")] = passed;
        ctx.printJson(o);
    } else if (passed) {
        // In text mode nothing is printed here on failure; the status returned carries the result.
        ctx.printLine(path + QStringLiteral(": SSU check passed"));
    }
    return ctx.status(passed);
}

} // namespace

// Shared by the commands that write a file. The length is read back from disk after writing;
// QFileInfo reports 0 if the file is absent.
void printCreated(Context &ctx, const QString &path) {
    const qint64 length = QFileInfo(path).size();
    if (ctx.options().json) {
        QJsonObject o;
        o[QStringLiteral("file")] = path;
        o[QStringLiteral("length")] = length;
        ctx.printJson(o);
    } else {
        ctx.printLine(path + QStringLiteral(": ") + QString::number(length) +
                      QStringLiteral(" bytes written"));
    }
}

namespace {

int runSuper(Context &ctx, const Args &args) {
    // The conversion works through the application's working header, so that header is left as the
    // conversion leaves it.
    const bool ok = convertToSuperSsu(args.positionals[0], args.positionals[1],
                                      ctx.app().workSsuHeader, ctx.prompter());
    if (ok)
        printCreated(ctx, args.positionals[1]);
    return ctx.status(ok);
}

} // namespace

// The options of the wizard's header and information pages, shared by every command that
// makes a new file under a header of its own.
std::vector<OptionDefinition> headerOptions(std::vector<OptionDefinition> more) {
    // The header options come first and each command's own are appended after them, which is the
    // order in which help lists them.
    std::vector<OptionDefinition> out = {
        {"vendor", true, "vendor name (1 to 16 characters; default: the layout's)"},
        {"model", true, "product model (default: the layout's)"},
        {"chip", true, "chip type (default: the layout's)"},
        {"version", true, "software version (default: the layout's)"},
        {"model-type", true, "540 (540/560) or 590; default: what the model names"},
        {"little", false, "little-endian header (default: the layout's, else big)"},
        {"big", false, "big-endian header"},
        {"start", true, "start address (default: the partition's)"},
        {"data-version", true, "data version (default: the layout's, else 0)"},
    };
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// Fills the wizard's entry from the options; false after a usage error.
bool wizardEntryFromOptions(const Args &args, const CommandDefinition &cmd, CreateWizardEntry &e) {
    // Values left unset here are filled from the layout later, by fillCreateWizardDefaults in
    // runCreateWizard.
    e.vendor = args.value("vendor");
    e.model = args.value("model");
    e.chip = args.value("chip");
    e.version = args.value("version");
    // Both flags are rejected before either is applied.
    if (args.has("little") && args.has("big")) {
        usageError(QStringLiteral("--little and --big exclude each other"), &cmd);
        return false;
    }
    // e.little is set only when one of the two flags is given; otherwise the entry keeps its value
    // for the wizard defaults to fill.
    if (args.has("little") || args.has("big"))
        e.little = args.has("little");
    if (args.has("model-type")) {
        const QString t = args.value("model-type");
        // "540", "560" and "540/560" all select the 540 type, and "590" or "580" select 590. Any
        // other text is a usage error.
        if (t == QLatin1String("540") || t == QLatin1String("560") || t == QLatin1String("540/560"))
            e.modelType = kModelType540;
        else if (t == QLatin1String("590") || t == QLatin1String("580"))
            e.modelType = kModelType590;
        else {
            usageError(QStringLiteral("--model-type is 540 or 590"), &cmd);
            return false;
        }
    }
    e.startText = args.value("start");
    // Only commands that define --size accept it, because the parser rejects options a command
    // does not list.
    e.sizeText = args.value("size");
    e.dbVersionText = args.value("data-version");
    return true;
}

// The wizard's pages in order: defaults, ">>Next", "Finish".
bool runCreateWizard(Context &ctx, CreateWizardEntry &e, SsuHeader &header) {
    // The steps run in the wizard's order: check that the type has a partition, fill the defaults,
    // check the header page, then finish. Defaults are filled before the page check, so unset
    // fields are checked with the layout's values.
    const FlashLayout &layout = ctx.app().flashLayout;
    if (!createWizardTypeEnabled(e.fileType, layout)) {
        printError(QStringLiteral("vantor-cli: the flash layout has no partition for file type ") +
                   QString::number(e.fileType));
        return false;
    }
    fillCreateWizardDefaults(e, layout);
    if (!checkCreateWizardHeaderPage(e, ctx.prompter()))
        return false;
    if (!finishCreateWizard(e, layout, header, ctx.prompter()))
        return false;
    // The working header is replaced only when every step has passed.
    ctx.app().workSsuHeader = header;
    return true;
}

namespace {

// Declared ahead because the definition reads ssuCommands(), whose table refers to runWrap.
const CommandDefinition &wrapDefinition();

int runWrap(Context &ctx, const Args &args) {
    const auto type = numberOption(args, "type", wrapDefinition());
    // numberOption has already printed the usage error when it returns no value.
    if (!type)
        return kUsage;
    // Only the types that createWizardWrapsFile admits get past this point; the message names
    // them.
    if (!createWizardWrapsFile(*type))
        return usageError(QStringLiteral("--type is 0, 1, 2, 3 or 8"), &wrapDefinition());
    CreateWizardEntry e;
    e.fileType = *type;
    if (!wizardEntryFromOptions(args, wrapDefinition(), e))
        return kUsage;
    // The raw input is set on the entry before the wizard runs, so the wizard can read it.
    e.sourceFile = args.positionals[0];
    SsuHeader header;
    if (!runCreateWizard(ctx, e, header))
        return kFailed;
    const bool ok = writeWrappedSsuFile(header, e.sourceFile, args.positionals[1], ctx.prompter());
    if (ok)
        printCreated(ctx, args.positionals[1]);
    return ctx.status(ok);
}

} // namespace

// Entry order matters: wrapDefinition takes index 2 as "wrap".
const QList<CommandDefinition> &ssuCommands() {
    static const QList<CommandDefinition> kCommands = {
        {"header",
         "FILE",
         "show an SSU file's header and whether it passes the SSU check",
         {},
         1,
         1,
         runHeader},
        {"check", "FILE", "the SSU file check (CRC, length, header)", {}, 1, 1, runCheck},
        {"wrap", "IN OUT",
         "make an SSU file of type 0, 1, 2, 3 or 8 from a raw file, as the Create Wizard does",
         headerOptions({{"type", true,
                         "file type: 0 loader, 1 first application, 2 second "
                         "application, 3 private data, 8 customize"},
                        {"size", true, "data size (default: the partition's; 0: the file's)"}}),
         2, 2, runWrap},
        {"super", "IN OUT", "convert an SSU file into a Super SSU file", {}, 2, 2, runSuper},
    };
    return kCommands;
}

namespace {
const CommandDefinition &wrapDefinition() {
    // Index 2 is "wrap"; if the table's order changes, this index must follow it.
    return ssuCommands()[2];
}
} // namespace

} // namespace vantor::cli
