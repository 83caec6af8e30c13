// What the program does from the main window's creation until it loads: folders, settings,
// configurations handed to the codec library, a fresh working database, the favourite list
// table and the value lists. The splash window is the caller's; it gets the status texts.
#pragma once

#include <QString>
#include <functional>

namespace vantor {

class AppState;
class Prompter;

// Runs the start-up steps for the application folder; another process holding the folder
// (its lock) stops them before anything in the folder changes. Besides the classic settings,
// "vaz32.ini" may name the ANSI code page of the box's names: [TEXT] CodePage (1252). False when
// the program must end (the reason has been shown through the prompter).
bool runStartup(AppState &app, Prompter &prompter, const QString &appFolder,
                const std::function<void(const QString &)> &splashStatus = {});

// The steps before the working database: state reset, folders, the application folder's lock
// (waiting up to `lockWaitMs` for another process to let it go), scratch files of ended
// processes removed, settings, code page and the configurations handed to the codec library.
// The command line runs only these when a command must find the working database an earlier
// run left. False when another process holds the folder (said through the prompter).
bool runSettingsStartup(AppState &app, Prompter &prompter, const QString &appFolder,
                        const std::function<void(const QString &)> &splashStatus = {},
                        int lockWaitMs = 0);

// The command line's record of the file its working database holds between runs ("db open",
// "file open"): a fresh working database ends it, so a later save never writes empty tables
// over the user's file.
void dropWorkingSession(const AppState &app);
// Its files in Temp: the session ("file open"), the user database marker ("db open") and the
// folder of the share bank's kept sub-files.
QString workingSessionFile(const AppState &app);
QString workingDatabaseMarker(const AppState &app);
QString workingKeptFolder(const AppState &app);

} // namespace vantor
