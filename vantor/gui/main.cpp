// The vantor program: start-up with the splash window, then the main window.
#include "shell/box_prompter.h"
#include "shell/file_dialogs.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include "shell/app_state.h"
#include "shell/prompter.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor"));

    const QString shareFolder = vantor::installedShareFolder();
    vantor::gui::BoxPrompter prompter;
    // Library messages go to the box prompter while the program runs; each return path routes them
    // back to nullptr before prompter is destroyed.
    vantor::routeLibraryMessages(&prompter);
    vantor::AppState app;
    vantor::gui::QtFileDialogs dialogs;
    auto window =
        vantor::gui::startProgram(app, prompter, dialogs, QApplication::arguments(), shareFolder);
    // With no window, the program exits with status 1 without entering the event loop.
    if (!window) {
        vantor::routeLibraryMessages(nullptr);
        return 1;
    }
    // Once the main window exists, boxes raised while no window is active are parented to it.
    prompter.setFallbackParent(window.get());
    window->show();
    const int rc = QApplication::exec();
    // The window is destroyed before messages are unrouted, so anything reported while it closes
    // still reaches the prompter.
    window.reset();
    vantor::routeLibraryMessages(nullptr);
    return rc;
}
