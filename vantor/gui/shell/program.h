// The program's start: the application folder, the splash window over the core's start-up
// steps, then the main window with its commands. main() and the tests start it alike.
#pragma once

#include <QStringList>
#include <memory>

namespace vantor {
class AppState;
class Prompter;
} // namespace vantor

namespace vantor::gui {

class FileDialogs;
class MainWindow;

// The editor pages and command groups of the main window (after the start-up).
void addEditorsAndCommands(MainWindow &window);

// Null when the start-up failed (the reason has been shown); the program then ends.
std::unique_ptr<MainWindow> startProgram(AppState &app, Prompter &prompter, FileDialogs &dialogs,
                                         const QStringList &arguments, const QString &shareFolder);

} // namespace vantor::gui
