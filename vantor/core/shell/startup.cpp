/*
 * Runs the program's start-up in two stages. runSettingsStartup resets the application state and
 * takes the application folder's lock before it touches anything in the folder. It then clears
 * dead scratch files and loads the settings, code page, favourite names and the database
 * configurations handed to the library. runStartup adds a fresh working database: it first
 * discards the command line's session record, then creates the database and fills FavoriteList
 * with one row per list the library allows. Any failure is shown through the prompter and returns
 * false.
 */
#include "startup.h"

#include "../database/working_db.h"
#include "ansi_text.h"
#include "app_state.h"
#include "dbconfig_file.h"
#include "folder_lock.h"
#include "ini_file.h"
#include "prompter.h"
#include "scratch_files.h"
#include "value_lists.h"

#include "../flash/codec_operations.h"
#include "dbcodec.h"

#include <QDir>
#include <QFile>

namespace vantor {

QString workingSessionFile(const AppState &app) {
    return app.tempFile(QStringLiteral("vantor-cli.session"));
}
QString workingDatabaseMarker(const AppState &app) {
    return app.tempFile(QStringLiteral("vantor-cli.open"));
}
QString workingKeptFolder(const AppState &app) {
    return app.tempFile(QStringLiteral("vantor-cli-bank"));
}

// QFile::remove and removeRecursively simply fail on paths that do not exist, so this works when
// no session was left behind.
void dropWorkingSession(const AppState &app) {
    QFile::remove(workingSessionFile(app));
    QFile::remove(workingDatabaseMarker(app));
    QDir(workingKeptFolder(app)).removeRecursively();
}

bool runSettingsStartup(AppState &app, Prompter &prompter, const QString &appFolder,
                        const std::function<void(const QString &)> &splashStatus, int lockWaitMs) {
    app.resetLinkState();
    app.db.reset();
    app.exiting = false;
    app.idle = true;
    app.setAppFolder(appFolder);
    // Nothing in the folder changes before the lock is ours: another program may have its
    // working database open there.
    QDir().mkpath(app.tempPath);
    // A lock already held for the same folder is kept, so a repeated start-up on that folder does
    // not request it again; a different folder takes a new lock.
    if (!app.folderLock || app.folderLock->folder() != app.appPath) {
        QString refusal;
        auto lock = lockAppFolder(app.appPath, lockWaitMs, &refusal);
        if (!lock) {
            prompter.warn(refusal);
            return false;
        }
        app.folderLock = std::move(lock);
    }
    // This runs only once the lock is held, so no other run of the program can be using those
    // scratch files.
    removeDeadScratch(app.tempPath);
    ensureFolder(app.appPath + QStringLiteral("Temp"));
    ensureFolder(app.appPath + QStringLiteral("Config"));
    // The codec library keeps its CRC log in the application folder.
    setLibraryProgramFolder(app.appPath);
    if (splashStatus)
        splashStatus(QStringLiteral("Loading..."));

    app.connect = readConnectSettings(app.iniFile);
    // Names on the box are text of the system's ANSI code page; which one is a setting here.
    AnsiCodePage::set(
        readIniInt(QStringLiteral("TEXT"), QStringLiteral("CodePage"), 1252, app.iniFile));
    app.favNames = readFavoriteNames(app.iniFile, KRXGetDBMaxNum(KRX_MAX_FAVORITE_LISTS, 0));

    app.dbConfigs = readDBConfigFile(app.dbConfigFile());
    sendDBConfigsToLibrary(app.dbConfigs);
    return true;
}

bool runStartup(AppState &app, Prompter &prompter, const QString &appFolder,
                const std::function<void(const QString &)> &splashStatus) {
    if (!runSettingsStartup(app, prompter, appFolder, splashStatus))
        return false;
    // This has to come before the fresh database is created, so that no record points at the
    // user's file while the tables are empty.
    dropWorkingSession(app);
    app.db = WorkingDatabase::create(app.dbFile, prompter);
    if (!app.db) {
        prompter.tell(QStringLiteral("DBEOpenDatabase  error ") + app.dbFile);
        return false;
    }

    // The return value is not used; the call only builds the shared lists at this point.
    valueLists();
    try {
        WorkingDatabase::Transaction t(*app.db);
        const int lists = KRXGetDBMaxNum(KRX_MAX_FAVORITE_LISTS, 0);
        // ListNo runs from 1 to the library's count; lists beyond the stored names get an empty
        // name. With 10 lists and 8 names, rows 9 and 10 are unnamed.
        for (int i = 1; i <= lists; ++i) {
            const QString name = i <= app.favNames.size() ? app.favNames[i - 1] : QString();
            app.db->exec(QStringLiteral("INSERT INTO FavoriteList (ListNo, ListName) VALUES (?,?)"),
                         {i, name});
        }
        // An SqlError skips this commit; the handler then resets the database, and start-up fails.
        t.commit();
    } catch (const SqlError &e) {
        prompter.ask(e.number() + QStringLiteral(":\r\n") + e.description(),
                     QStringLiteral("WARNING"), PromptButtons::Ok, PromptIcon::Warning);
        app.db.reset();
        return false;
    }
    return true;
}

} // namespace vantor
