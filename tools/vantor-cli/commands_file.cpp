// file open, save, save-as; image open, export-bin, export-rcu: the window's file commands
// for any type the program opens. Separate runs share the file under edit through the
// application folder: the working database ("Temp/vaz32.mdb"), the session file
// ("Temp/vantor-cli.session": which file, its type, image mode) and the sub-files of a share
// bank that no editor holds ("Temp/vantor-cli-bank/").
#include "cli.h"
#include "dbcodec.h"
#include "shell/outside_file.h"

#include "database/working_db.h"
#include "flash/create_wizard.h"
#include "flash/save_as_wizard.h"
#include "shell/file_commands.h"
#include "shell/file_replace.h"
#include "shell/ini_file.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

namespace vantor::cli {

namespace {

// The one INI section the session keys live in.
const QString kSection = QStringLiteral("Session");

// Thin wrappers over the shared working-session paths, also used by workingDatabaseForOpen and
// dropFileSession below.
QString sessionFile(const AppState &app) {
    return workingSessionFile(app);
}
QString keptFolder(const AppState &app) {
    return workingKeptFolder(app);
}
// The marker "db save" reads: the user database the working database holds.
QString dbMarker(const AppState &app) {
    return workingDatabaseMarker(app);
}

// What the document holds, for the next run.
bool writeSession(const AppState &app) {
    // File, Type and Image are always written. The RcuFile to ShareLength keys are written only in
    // image mode, and resumeSession reads them only when Image is nonzero.
    const Document &doc = app.document;
    IniFile ini(sessionFile(app));
    ini.setValue(kSection, QStringLiteral("File"), doc.dbFile());
    ini.setValue(kSection, QStringLiteral("Type"), QString::number(doc.header().fileType));
    ini.setValue(kSection, QStringLiteral("Image"), doc.imageMode() ? "1" : "0");
    if (doc.imageMode()) {
        const ImageSource &s = doc.image();
        ini.setValue(kSection, QStringLiteral("RcuFile"), s.rcuFile);
        ini.setValue(kSection, QStringLiteral("RcuOffset"), QString::number(s.rcuOffset));
        ini.setValue(kSection, QStringLiteral("DataLength"), QString::number(s.dataLength));
        ini.setValue(kSection, QStringLiteral("ShareOffset"), QString::number(s.shareOffset));
        ini.setValue(kSection, QStringLiteral("ShareLength"), QString::number(s.shareLength));
    }
    // Each later step is joined with ok, so a failed INI save skips the sub-files or marker but
    // still reaches the single error message.
    bool ok = ini.save();
    // For a share bank each sub-file's kept bytes go to the kept folder. Empty bytes delete the
    // file instead, counting as success whatever remove returns, so a stale file from an earlier
    // run cannot come back on resume.
    if (doc.isShareBank()) {
        const QDir kept(keptFolder(app));
        ok = ok && QDir().mkpath(kept.path());
        for (int i = 0; i < kShareBankSubFileCount && ok; ++i) {
            const SubFile sub = static_cast<SubFile>(i);
            const QByteArray &bytes = doc.shareBank().keptBytes(sub);
            const QString path = kept.filePath(subFileName(sub));
            ok = bytes.isEmpty() ? (QFile::remove(path), true) : replaceFileContents(path, bytes);
        }
    } else {
        // For any other document the marker holds the open file's path in UTF-8. Its existence
        // alone also tells workingDatabaseForOpen that a file is open.
        QFile marker(dbMarker(app));
        ok = ok && marker.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
             marker.write(doc.dbFile().toUtf8()) >= 0;
    }
    if (!ok)
        printError(QStringLiteral("vantor-cli: cannot write the session in ") + app.tempPath);
    return ok;
}

// Brings the document back to what the run that opened it left; false after a message.
bool resumeSession(Context &ctx) {
    AppState &app = ctx.app();
    // Without a session file no earlier run opened anything, and every command that needs an open
    // file stops here.
    if (!QFileInfo::exists(sessionFile(app))) {
        printError(
            QStringLiteral("vantor-cli: no file is open (run 'file open' or 'image open' first)"));
        return false;
    }
    IniFile ini(sessionFile(app));
    ini.load();
    const QString file = ini.readString(kSection, QStringLiteral("File"), QString());
    const int type = ini.readInt(kSection, QStringLiteral("Type"), 0);
    // The working database is reopened before either branch, since both the user-database and
    // share-bank resumes work on app.db.
    app.db = WorkingDatabase::openExisting(app.dbFile, ctx.prompter());
    if (!app.db)
        return false;
    // A user database resumes through its own path. Any other Type, including the 0 read when the
    // key is missing, is resumed as a share bank.
    if (type == KRX_FILE_USER_DB)
        return resumeDatabaseSession(app, file, ctx.prompter());
    std::optional<ImageSource> image;
    if (ini.readInt(kSection, QStringLiteral("Image"), 0) != 0) {
        ImageSource s;
        s.file = file;
        s.rcuFile = ini.readString(kSection, QStringLiteral("RcuFile"), QString());
        // The offsets and lengths are read back as int and cast to uint32_t, the reverse of the
        // QString::number written by writeSession.
        const auto number = [&ini](const char *key) {
            return static_cast<uint32_t>(ini.readInt(kSection, QLatin1String(key), 0));
        };
        s.rcuOffset = number("RcuOffset");
        s.dataLength = number("DataLength");
        s.shareOffset = number("ShareOffset");
        s.shareLength = number("ShareLength");
        image = s;
    }
    // image stays empty unless the session recorded image mode, so the share bank is resumed as a
    // plain file then.
    if (!resumeShareBankSession(app, file, image, ctx.prompter())) {
        printError(QStringLiteral("vantor-cli: the open share bank cannot be read: ") + file);
        return false;
    }
    const QDir kept(keptFolder(app));
    // Sub-files an editor already holds come from the resumed bank. The others take the bytes kept
    // by writeSession, and a missing or unreadable file becomes an empty array.
    for (int i = 0; i < kShareBankSubFileCount; ++i) {
        const SubFile sub = static_cast<SubFile>(i);
        if (app.document.shareBank().editor(sub))
            continue;
        app.document.shareBank().setKeptBytes(
            sub, readOutsideFile(kept.filePath(subFileName(sub)), kMaxOutsideSubFile)
                     .value_or(QByteArray()));
    }
    return true;
}

// Open and Open image: a fresh working database, the file loaded, the session written.
int runOpenWith(Context &ctx, const Args &args, bool image) {
    AppState &app = ctx.app();
    // This either reuses the working database of an open session or runs startup for a fresh one.
    if (!workingDatabaseForOpen(ctx))
        return kFailed;
    // The path is made absolute so the session's File still names the same file in later runs from
    // another directory.
    const QString path = QFileInfo(args.positionals[0]).absoluteFilePath();
    const OpenResult r =
        image ? openImage(app, path, ctx.prompter()) : openFile(app, path, ctx.prompter());
    // A refused or failed open leaves the earlier session as it was.
    if (r != OpenResult::Opened)
        return kFailed;
    dropFileSession(app);
    if (!writeSession(app))
        return kFailed;
    // If the counts cannot be printed the command fails, even though the file is open and the
    // session is saved.
    return printDatabaseCounts(ctx, *app.db, args.positionals[0]) ? ctx.status(true) : kFailed;
}

int runOpen(Context &ctx, const Args &args) {
    return runOpenWith(ctx, args, false);
}

int runImageOpen(Context &ctx, const Args &args) {
    return runOpenWith(ctx, args, true);
}

void printSaved(Context &ctx, const QString &file) {
    if (ctx.options().json) {
        QJsonObject o;
        o[QStringLiteral("file")] = file;
        o[QStringLiteral("saved")] = true;
        ctx.printJson(o);
    } else {
        ctx.printLine(file + QStringLiteral(" Saved"));
    }
}

const CommandDefinition &saveDefinition();

// Save works on the resumed document. An optional FILE must name the same path, by samePath, as
// the open file.
int runSave(Context &ctx, const Args &args) {
    if (!resumeSession(ctx))
        return kFailed;
    const Document &doc = ctx.app().document;
    if (!args.positionals.isEmpty() && !samePath(args.positionals[0], doc.dbFile()))
        return usageError(QStringLiteral("the open file is ") + doc.dbFile() +
                              QStringLiteral("; another file takes 'file save-as'"),
                          &saveDefinition());
    if (!saveFile(ctx.app(), ctx.prompter()))
        return kFailed;
    // In image mode the share file is reported as saved, not the image.
    printSaved(ctx, doc.imageMode() ? doc.imageShareFile() : doc.dbFile());
    return ctx.status(true);
}

const CommandDefinition &saveAsDefinition();

// The Save As Wizard from options, as the window's pages would be filled: the opening
// defaults, the layout's for the type chosen, then what the options say.
bool saveAsWizardFromOptions(Context &ctx, const Args &args, SaveAsWizardEntry &e) {
    const AppState &app = ctx.app();
    const Document &doc = app.document;
    // Set as 6 for a share bank and 4 otherwise, the same two numbers the --type message allows.
    e.currentType = doc.isShareBank() ? 6 : 4;
    // The defaults come first; the layout's information page and the options below then overwrite
    // them, in the order the window's pages would.
    fillSaveAsWizardDefaults(e, app.flashLayout, doc.header());
    if (args.has("type")) {
        const auto type = numberOption(args, "type", saveAsDefinition());
        if (!type)
            return false;
        if (*type != KRX_FILE_USER_DB && *type != KRX_FILE_SHARE_BANK) {
            usageError(QStringLiteral("--type is 4 or 6"), &saveAsDefinition());
            return false;
        }
        e.chosenType = *type;
    }
    // The information page is filled from the layout only when the layout is valid; otherwise the
    // defaults stay.
    if (app.flashLayout.valid)
        fillSaveAsInformationPage(e, app.flashLayout);
    CreateWizardEntry header;
    if (!wizardEntryFromOptions(args, saveAsDefinition(), header))
        return false;
    // An empty option leaves the wizard's value, so an option cannot blank a field.
    const auto take = [](QString &field, const QString &option) {
        if (!option.isEmpty())
            field = option;
    };
    take(e.vendor, header.vendor);
    take(e.model, header.model);
    take(e.chip, header.chip);
    take(e.version, header.version);
    take(e.startText, header.startText);
    take(e.sizeText, header.sizeText);
    take(e.versionText, header.dbVersionText);
    if (header.little)
        e.little = *header.little;
    // Without --model-type the model type is derived from e.model after the --model override, so
    // it follows the final model.
    e.modelType = header.modelType.value_or(modelTypeForProductModel(e.model));
    if (args.has("backup") && args.has("no-backup")) {
        usageError(QStringLiteral("--backup and --no-backup exclude each other"),
                   &saveAsDefinition());
        return false;
    }
    // With neither option, e.backup keeps the default from fillSaveAsWizardDefaults.
    if (args.has("backup") || args.has("no-backup"))
        e.backup = args.has("backup");
    e.customStart = args.has("customize");
    return true;
}

int runSaveAs(Context &ctx, const Args &args) {
    if (!resumeSession(ctx))
        return kFailed;
    SaveAsRequest request;
    request.target = QFileInfo(args.positionals[0]).absoluteFilePath();
    const Document &doc = ctx.app().document;
    // Giving any one of these options runs the wizard; with none, the header is kept as it is.
    static const char *const kWizardOptions[] = {
        "type", "vendor", "model", "chip",         "version", "model-type", "little",
        "big",  "start",  "size",  "data-version", "backup",  "no-backup",  "customize"};
    bool wizard = false;
    for (const char *o : kWizardOptions)
        wizard = wizard || args.has(o);
    // Header options are refused in image mode, before any wizard work is done.
    if (wizard && doc.imageMode())
        return usageError(QStringLiteral("an image is saved as an image: no header options"),
                          &saveAsDefinition());
    if (wizard) {
        SaveAsWizardEntry e;
        // Every false from saveAsWizardFromOptions is treated as a usage error; the failing check
        // has already printed.
        if (!saveAsWizardFromOptions(ctx, args, e))
            return kUsage;
        SaveAsWizardResult result;
        if (!checkSaveAsHeaderPage(e, ctx.prompter()) ||
            !finishSaveAsWizard(e, ctx.app().flashLayout, result, ctx.prompter()))
            return kFailed;
        // The wizard's header is stored in the application state and in the request before
        // saveAsFile runs.
        ctx.app().workSsuHeader = result.header;
        request.wizard = result;
    }
    // The session is rewritten from the document after the save, and only if the save succeeded.
    if (!saveAsFile(ctx.app(), request, ctx.prompter()) || !writeSession(ctx.app()))
        return kFailed;
    printCreated(ctx, request.target);
    return ctx.status(true);
}

int runExport(Context &ctx, const Args &args, bool rcu) {
    if (!resumeSession(ctx))
        return kFailed;
    // Both exports need a session opened with 'image open'.
    if (!ctx.app().document.imageMode()) {
        printError(QStringLiteral("vantor-cli: the open file is not an image (run 'image open')"));
        return kFailed;
    }
    const QString target = args.positionals[0];
    const bool ok = rcu ? exportImageRcu(ctx.app(), target, ctx.prompter())
                        : exportImageData(ctx.app(), target, ctx.prompter());
    if (ok)
        printCreated(ctx, target);
    return ctx.status(ok);
}

int runExportBin(Context &ctx, const Args &args) {
    return runExport(ctx, args, false);
}

int runExportRcu(Context &ctx, const Args &args) {
    return runExport(ctx, args, true);
}

} // namespace

bool workingDatabaseForOpen(Context &ctx) {
    AppState &app = ctx.app();
    // A session file or a marker means a file is open. The existing working database is reused
    // only if it is a regular file and opens; otherwise startup runs.
    const bool fileOpen = QFileInfo::exists(sessionFile(app)) || QFileInfo::exists(dbMarker(app));
    if (fileOpen && QFileInfo(app.dbFile).isFile()) {
        app.db = WorkingDatabase::openExisting(app.dbFile, ctx.prompter());
        if (app.db)
            return true;
    }
    return runStartup(app, ctx.prompter(), app.appPath);
}

void dropFileSession(const AppState &app) {
    dropWorkingSession(app);
}

// Each open and save-as command takes exactly one operand; save takes zero or one.
const QList<CommandDefinition> &fileCommands() {
    static const QList<CommandDefinition> kCommands = {
        {"file open",
         "FILE",
         "open a user database or a share bank as File > Open does: the working database "
         "(Temp/vaz32.mdb) holds its database until 'file save'",
         {},
         1,
         1,
         runOpen},
        {"file save",
         "[FILE]",
         "save the open file as File > Save does (FILE, when given, must be the open file)",
         {},
         0,
         1,
         runSave},
        {"file save-as", "OUT",
         "save the open file under another name as Save As does; any header option runs the "
         "Save As Wizard with it, none keeps the header",
         headerOptions({{"type", true, "4 (user database) or 6 (share bank); default: as open"},
                        {"size", true, "data size (default: the layout's, else the file's)"},
                        {"backup", false, "database with a backup bank (doubles its size)"},
                        {"no-backup", false, "database without a backup bank"},
                        {"customize", false, "mark the saved file as a Customize file"}}),
         1, 1, runSaveAs},
        {"image open",
         "FILE.ssu",
         "open a whole-flash image (its .rcu file beside it) as File > Open image does; its "
         "share bank is edited as with 'file open'",
         {},
         1,
         1,
         runImageOpen},
        {"image export-bin",
         "OUT",
         "write the open image's data with the share bank as last saved ('file save')",
         {},
         1,
         1,
         runExportBin},
        {"image export-rcu",
         "OUT",
         "write the open image as .rcu (imagercu/rcuhead.bin, its data, imagercu/rcuend.bin)",
         {},
         1,
         1,
         runExportRcu},
    };
    return kCommands;
}

namespace {
// Indices 1 and 2 must stay in step with the order of fileCommands().
const CommandDefinition &saveDefinition() {
    return fileCommands()[1];
}
const CommandDefinition &saveAsDefinition() {
    return fileCommands()[2];
}
} // namespace

} // namespace vantor::cli
