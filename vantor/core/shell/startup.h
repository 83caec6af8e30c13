// What the program does from the main window's creation until it loads: folders, settings,
// configurations handed to the codec library, a fresh working database, the favourite list
// table and the value lists. The splash window is the caller's; it gets the status texts.
#pragma once

#include <QString>
#include <functional>

namespace vantor {

class AppState;
class Prompter;

// Runs the start-up steps for the application folder. Besides the classic settings,
// "vaz32.ini" may name the ANSI code page of the box's names: [TEXT] CodePage (1252). False when
// the program must end (the reason has been shown through the prompter).
bool runStartup(AppState &app, Prompter &prompter, const QString &appFolder,
                const std::function<void(const QString &)> &splashStatus = {});

// The steps before the working database: state reset, folders, settings, code page and the
// configurations handed to the codec library. The command line runs only these when a
// command must find the working database an earlier run left.
void runSettingsStartup(AppState &app, const QString &appFolder,
                        const std::function<void(const QString &)> &splashStatus = {});

} // namespace vantor
