// db new, open, save, dump: user database files through the working database.
#include "cli.h"

#include "dbcodec.h"
#include "flash/codec_operations.h"

#include "database/sort_type.h"
#include "database/undo_log.h"
#include "database/working_db.h"
#include "editing/undo_commands.h"
#include "flash/create_wizard.h"
#include "flash/ssu_header.h"
#include "shell/file_commands.h"
#include "shell/number_text.h"
#include "shell/scratch_files.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlRecord>

namespace vantor::cli {

namespace {

// Declared here because the definitions are built in databaseCommands, below.
const CommandDefinition &newDefinition();

// 255 banks of 65536 bytes make 16711680, that is 0XFF0000, the limit named in the usage texts.
constexpr int32_t kMaxBanks = 255;
constexpr int32_t kBankBytes = 65536;

int runNew(Context &ctx, const Args &args) {
    CreateWizardEntry e;
    e.fileType = KRX_FILE_USER_DB;
    // The options shared with the other header commands go into the entry; a bad one is a usage
    // error.
    if (!wizardEntryFromOptions(args, newDefinition(), e))
        return kUsage;
    if (args.has("banks")) {
        if (args.has("size"))
            return usageError(QStringLiteral("--banks and --size exclude each other"),
                              &newDefinition());
        const auto banks = numberOption(args, "banks", newDefinition());
        if (!banks)
            return kUsage;
        // A bank's one-byte ID numbers at most 255 banks.
        if (*banks < 1 || *banks > kMaxBanks)
            return usageError(QStringLiteral("--banks is 1 to 255 (a bank ID is one byte)"),
                              &newDefinition());
        // Example: --banks 4 gives 4 * 65536 = 262144 as the size text.
        e.sizeText = QString::number(*banks * kBankBytes);
    } else if (args.has("size")) {
        // The same limit for a size in bytes, named before any question.
        const auto size = parseNumberText(e.sizeText);
        if (size && *size > kMaxBanks * kBankBytes)
            return usageError(
                QStringLiteral("--size is at most 0XFF0000 (255 banks; a bank ID is one byte)"),
                &newDefinition());
    }
    if (args.has("backup") && args.has("no-backup"))
        return usageError(QStringLiteral("--backup and --no-backup exclude each other"),
                          &newDefinition());
    // With neither flag, backup stays unset and is not forced either way before the wizard runs.
    if (args.has("backup") || args.has("no-backup"))
        e.backup = args.has("backup");
    SsuHeader header;
    // The wizard asks its questions and fills the header; a refusal or failure ends the command.
    if (!runCreateWizard(ctx, e, header))
        return kFailed;
    const bool ok = newDatabaseFile(ctx.app(), header, args.positionals[0],
                                    e.backup.value_or(false) ? 1 : 0, ctx.prompter());
    if (ok)
        printCreated(ctx, args.positionals[0]);
    return ctx.status(ok);
}

// The program's start-up in the application folder: folders, settings, configurations and
// a fresh working database.
bool startWithFreshDatabase(Context &ctx, AppState &app, const QString &folder) {
    return runStartup(app, ctx.prompter(), folder);
}

} // namespace

// Counts the rows of six tables. Any SQL error ends it before anything is printed, so the output
// is all or nothing.
bool printDatabaseCounts(Context &ctx, WorkingDatabase &db, const QString &file) {
    const char *tables[] = {"SatNetwork",         "SatTransponder", "SatService",
                            "FavoriteListMember", "SatLNB",         "SatConnect"};
    QJsonObject o;
    QStringList parts;
    try {
        for (const char *t : tables) {
            // countRows takes the clause from FROM onwards.
            const int32_t n = db.countRows(QStringLiteral("FROM ") + QLatin1String(t));
            o[QLatin1String(t)] = n;
            parts << QStringLiteral("%1 %2").arg(QLatin1String(t)).arg(n);
        }
    } catch (const SqlError &e) {
        printError(QStringLiteral("vantor-cli: ") + e.description());
        return false;
    }
    if (ctx.options().json) {
        o[QStringLiteral("file")] = file;
        o[QStringLiteral("workingDatabase")] = ctx.app().dbFile;
        ctx.printJson(o);
    } else {
        ctx.printLine(file + QStringLiteral(": ") + parts.join(QStringLiteral(", ")));
    }
    return true;
}

namespace {

// Which file the working database holds, kept beside it between runs: the window's "file
// under edit". Only a successful open sets it, so a save never writes the empty tables a
// failed open leaves.
QString openMarker(const AppState &app) {
    return workingDatabaseMarker(app);
}

int runOpen(Context &ctx, const Args &args) {
    AppState &app = ctx.app();
    // The path is checked before the working database is prepared, so a missing file changes
    // nothing.
    if (!checkSsuPath(args.positionals[0], ctx.prompter()))
        return kFailed;
    if (!workingDatabaseForOpen(ctx))
        return kFailed;
    // A refused or failed open leaves the earlier session as it was.
    const bool ok = openUserDatabase(app, args.positionals[0], ctx.prompter());
    if (!ok)
        return kFailed;
    // The working database no longer holds what an earlier open left.
    dropFileSession(app);
    QFile marker(openMarker(app));
    // The marker holds the file's absolute path in UTF-8, so a later run from another folder finds
    // the same file. It is truncated first.
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        marker.write(QFileInfo(args.positionals[0]).absoluteFilePath().toUtf8()) < 0) {
        printError(QStringLiteral("vantor-cli: cannot write ") + openMarker(app));
        return kFailed;
    }
    return printDatabaseCounts(ctx, *app.db, args.positionals[0]) ? ctx.status(true) : kFailed;
}

int runSave(Context &ctx, const Args &args) {
    AppState &app = ctx.app();
    // This needs the marker, so save refuses unless a "db open" has succeeded.
    if (!openWorkingDatabase(ctx))
        return kFailed;
    const QString file = args.positionals[0];
    // The session is resumed from the file before saving; if resuming fails, nothing is written.
    const bool ok = resumeDatabaseSession(app, file, ctx.prompter()) &&
                    saveDatabaseFile(app, file, ctx.prompter());
    if (!ok) {
        // When a question went unanswered, its message has already been printed, so the failure
        // box is not added.
        if (!ctx.prompter().unanswered())
            ctx.prompter().warn(QStringLiteral("Save Database Failed!"));
        return kFailed;
    }
    if (ctx.options().json) {
        QJsonObject o;
        o[QStringLiteral("file")] = file;
        o[QStringLiteral("saved")] = true;
        ctx.printJson(o);
    } else {
        ctx.printLine(file + QStringLiteral(" Saved"));
    }
    return ctx.status(true);
}

struct DumpTable {
    const char *label;
    const char *query;
};

// The tables print in this order, each sorted so that two dumps of the same data compare line by
// line.
const DumpTable kDumpTables[] = {
    {"networks", "SELECT * FROM SatNetwork ORDER BY SysType, ShowIdx"},
    {"transponders", "SELECT * FROM SatTransponder ORDER BY TransportNo"},
    {"services", "SELECT * FROM SatService ORDER BY SysType, ServiceType, ChannelNo"},
    {"favoriteLists", "SELECT * FROM FavoriteList ORDER BY ListNo"},
    {"favorites",
     "SELECT * FROM FavoriteListMember ORDER BY ListNo, SysType, ServiceType, ChannelNo"},
    {"lnbs", "SELECT * FROM SatLNB ORDER BY idx"},
    {"connections", "SELECT * FROM SatConnect ORDER BY GroupIdx, idx"},
    {"groups", "SELECT * FROM SatGroup ORDER BY idx"},
};

// A cell of the text form, escaped (a name can hold any character).
QString textCell(const QVariant &v) {
    // A NULL and an empty text both print as an empty cell; only JSON tells them apart.
    return v.isNull() ? QString() : escapedText(v.toString());
}

// The column names come from the query's record. JSON gathers every table into one object printed
// at the end, while the text form prints each table as a section followed by a blank line.
void dumpTables(Context &ctx, WorkingDatabase &db) {
    QJsonObject all;
    for (const DumpTable &t : kDumpTables) {
        QSqlQuery q = db.query(QLatin1String(t.query));
        const QSqlRecord rec = q.record();
        QJsonArray rows;
        QStringList header;
        for (int c = 0; c < rec.count(); ++c)
            header << rec.fieldName(c);
        if (!ctx.options().json) {
            ctx.printLine(QStringLiteral("[") + QLatin1String(t.label) + QStringLiteral("]"));
            ctx.printLine(header.join(QLatin1Char('\t')));
        }
        while (q.next()) {
            QJsonObject row;
            QStringList cells;
            for (int c = 0; c < rec.count(); ++c) {
                const QVariant v = q.value(c);
                // JSON keeps the column's type through fromVariant, whereas the text form escapes
                // every value to a string.
                row[header[c]] = QJsonValue::fromVariant(v);
                cells << textCell(v);
            }
            if (ctx.options().json)
                rows.append(row);
            else
                ctx.printLine(cells.join(QLatin1Char('\t')));
        }
        if (ctx.options().json)
            all[QLatin1String(t.label)] = rows;
        else
            ctx.printLine(QString());
    }
    if (ctx.options().json)
        ctx.printJson(all);
}

// With a file: opened into a working database of its own in a scratch application folder
// (the settings copied over, the CRC list the real one), so the working database that
// "db open" left stays as it is. Without: the working database as it stands.
int runDump(Context &ctx, const Args &args) {
    AppState &app = ctx.app();
    if (args.positionals.isEmpty()) {
        // No marker is needed here; the working database is dumped as it stands.
        app.db = WorkingDatabase::openExisting(app.dbFile, ctx.prompter());
        if (!app.db)
            return kFailed;
        try {
            dumpTables(ctx, *app.db);
        } catch (const SqlError &e) {
            printError(QStringLiteral("vantor-cli: ") + e.description());
            return kFailed;
        }
        return ctx.status(true);
    }
    if (!checkSsuPath(args.positionals[0], ctx.prompter()))
        return kFailed;
    // A private application folder inside this run's scratch folder.
    const auto scratch = makeScratchDir(app.scratchPath, QStringLiteral("dump"));
    if (!scratch->isValid()) {
        printError(QStringLiteral("vantor-cli: no scratch folder"));
        return kFailed;
    }
    const QDir from(app.appPath), to(scratch->path());
    to.mkpath(QStringLiteral("Config"));
    // Only the settings and the database configuration are copied, and only where they exist.
    for (const QString &name : {QStringLiteral("vaz32.ini"), QStringLiteral("Config/dbconfig.cfg")})
        if (QFile::exists(from.filePath(name)))
            QFile::copy(from.filePath(name), to.filePath(name));
    // A separate state, so app.db and the marker are left untouched.
    AppState work;
    if (!startWithFreshDatabase(ctx, work, scratch->path() + QLatin1Char('/')))
        return kFailed;
    // The CRC list is the real application folder's.
    setLibraryProgramFolder(app.appPath);
    if (!openUserDatabase(work, args.positionals[0], ctx.prompter()))
        return kFailed;
    try {
        dumpTables(ctx, *work.db);
    } catch (const SqlError &e) {
        printError(QStringLiteral("vantor-cli: ") + e.description());
        return kFailed;
    }
    return ctx.status(true);
}

// db undo, db redo: the history of the working database, kept in it between runs.
int runHistory(Context &ctx, bool redo) {
    AppState &app = ctx.app();
    if (!openWorkingDatabase(ctx))
        return kFailed;
    const HistoryResult r = redo ? redoEdit(*app.db, app.document, ctx.prompter())
                                 : undoEdit(*app.db, app.document, ctx.prompter());
    // A failure has already been reported by the edit.
    if (r.outcome == EditOutcome::Failed)
        return kFailed;
    const QString verb = redo ? QStringLiteral("Redo") : QStringLiteral("Undo");
    // Any outcome other than Done or Failed means the history had no step in that direction.
    if (r.outcome != EditOutcome::Done) {
        printError(QStringLiteral("vantor-cli: nothing to ") + verb.toLower());
        return kFailed;
    }
    if (ctx.options().json) {
        QJsonObject o;
        o[redo ? QStringLiteral("redone") : QStringLiteral("undone")] = r.caption;
        // The captions of the next undo and redo after this step.
        o[QStringLiteral("undo")] = app.db->history().undoCaption();
        o[QStringLiteral("redo")] = app.db->history().redoCaption();
        ctx.printJson(o);
    } else {
        ctx.printLine(verb + QLatin1Char(' ') + r.caption);
    }
    return ctx.status(true);
}

} // namespace

bool openWorkingDatabase(Context &ctx) {
    AppState &app = ctx.app();
    // Without the marker, the working database holds no file that a command may edit or save.
    if (!QFileInfo::exists(openMarker(app))) {
        printError(QStringLiteral("vantor-cli: the working database holds no opened database "
                                  "(run 'db open' first)"));
        return false;
    }
    app.db = WorkingDatabase::openExisting(app.dbFile, ctx.prompter());
    if (!app.db)
        return false;
    // The opened file's layout bounds what the commands may add (database/room.h), with the
    // codec as the save will find it: the file parsed again (its configuration, its mode),
    // quietly, since its open already said what there was to say.
    QFile marker(openMarker(app));
    if (marker.open(QIODevice::ReadOnly)) {
        // The marker's path, as runOpen wrote it.
        const QString opened = QString::fromUtf8(marker.readAll());
        ScriptedPrompter quiet;
        // Library messages go to the silent prompter for the re-parse and back to the command's
        // prompter afterwards.
        routeLibraryMessages(&quiet);
        if (!resumeDatabaseSession(app, opened, quiet)) {
            // Without the file the rule falls back to the codec's current maxima.
            QFile f(opened);
            if (f.open(QIODevice::ReadOnly))
                app.db->setFileHeader(f.read(kSsuHeaderSize));
        }
        routeLibraryMessages(&ctx.prompter());
    }
    return true;
}

namespace {

// db sort-type [TYPE]: the default database's sort type, as the "Sort Type:" boxes of the TV
// and radio tabs show and choose it (by its text or its position); "file save" writes it.
int runSortType(Context &ctx, const Args &args) {
    AppState &app = ctx.app();
    // A "file open" session file counts here as well as the "db open" marker.
    if (!QFileInfo::exists(openMarker(app)) &&
        !QFileInfo::exists(app.tempFile(QStringLiteral("vantor-cli.session")))) {
        printError(QStringLiteral("vantor-cli: no file is open (run 'file open' or 'db open' "
                                  "first)"));
        return kFailed;
    }
    app.db = WorkingDatabase::openExisting(app.dbFile, ctx.prompter());
    if (!app.db)
        return kFailed;
    const QStringList &names = sortTypeNames();
    try {
        if (!args.positionals.isEmpty()) {
            const QString &text = args.positionals[0];
            // A matching text wins. A number counts only when no text matches, and only from 0 to
            // one less than the list's size. For example, "2" picks the third entry unless some
            // entry's text is "2".
            qsizetype type = names.indexOf(text);
            bool number = false;
            if (const int n = text.toInt(&number); type < 0 && number && n >= 0 && n < names.size())
                type = n;
            if (type < 0)
                return usageError(QStringLiteral("no sort type '") + text +
                                  QStringLiteral("' (a text of the list, or 0 to ") +
                                  QString::number(names.size() - 1) + QLatin1Char(')'));
            storeSortType(*app.db, static_cast<int>(type));
        }
        const int type = readSortType(*app.db);
        // A stored type beyond the list prints with an empty text.
        const QString text = type < names.size() ? names[type] : QString();
        if (ctx.options().json) {
            QJsonObject o;
            o[QStringLiteral("sortType")] = type;
            o[QStringLiteral("text")] = text;
            ctx.printJson(o);
        } else {
            ctx.printLine(QString::number(type) + QLatin1Char(' ') + text);
        }
    } catch (const SqlError &e) {
        printError(QStringLiteral("vantor-cli: ") + e.message());
        return kFailed;
    }
    return ctx.status(true);
}

} // namespace

const QList<CommandDefinition> &databaseCommands() {
    // The order matters: newDefinition takes entry 0 by position.
    static const QList<CommandDefinition> kCommands = {
        {"db new", "OUT", "write an empty user database file, as New does",
         headerOptions(
             {{"size", true, "database size, a multiple of 0X10000 (default: the layout's)"},
              {"banks", true, "database size in 64 KiB banks (instead of --size)"},
              {"backup", false, "with a backup bank (default: when the layout has one)"},
              {"no-backup", false, "without a backup bank"}}),
         1, 1, runNew},
        {"db open",
         "FILE",
         "rebuild the working database (Temp/vaz32.mdb) and load the file's user database into "
         "it (a service name changed by SQL needs FLAG=1, as the editor sets it)",
         {},
         1,
         1,
         runOpen},
        {"db save",
         "FILE",
         "write the working database as it stands into the file, as Save does",
         {},
         1,
         1,
         runSave},
        {"db dump",
         "[FILE]",
         "print networks, transponders, services, favourites, LNBs and connections of the file "
         "(without FILE: of the working database)",
         {},
         0,
         1,
         runDump},
        {"db sort-type",
         "[TYPE]",
         "show or choose the default database's sort type (\"channel\", \"Name A-Z\" ... or "
         "its position), as the TV and radio tabs' Sort Type box; 'file save' writes it",
         {},
         0,
         1,
         runSortType},
        {"db undo",
         "",
         "take back the last edit of the working database (its history runs from the last "
         "'db open')",
         {},
         0,
         0,
         [](Context &ctx, const Args &) { return runHistory(ctx, false); }},
        {"db redo",
         "",
         "do the last undone edit of the working database again",
         {},
         0,
         0,
         [](Context &ctx, const Args &) { return runHistory(ctx, true); }},
    };
    return kCommands;
}

namespace {
const CommandDefinition &newDefinition() {
    // The definition of "db new", used for its option parsing and usage text.
    return databaseCommands()[0];
}
} // namespace

} // namespace vantor::cli
