// The vantor program: start-up with the splash window, then the main window.
#include "flash/flash_commands.h"
#include "shell/box_prompter.h"
#include "shell/file_dialogs.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"

#include "shell/app_state.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <memory>

int main(int argc, char **argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor"));
    QApplication::setApplicationDisplayName(vantor::gui::applicationTitle());

    const QString shareFolder = QDir(QApplication::applicationDirPath())
                                    .absoluteFilePath(QStringLiteral("../share/vantor"));
    const QString appFolder = vantor::resolveAppFolder(QApplication::arguments(), shareFolder);

    vantor::gui::BoxPrompter prompter;
    vantor::routeLibraryMessages(&prompter);
    vantor::AppState app;

    // The splash appears once the folders are ready (the first status text).
    std::unique_ptr<vantor::gui::SplashWindow> splash;
    const bool started = vantor::runStartup(app, prompter, appFolder, [&](const QString &text) {
        if (!splash) {
            splash = std::make_unique<vantor::gui::SplashWindow>();
            splash->show();
        }
        splash->setStatus(text);
    });
    splash.reset();
    if (!started)
        return 1;

    vantor::gui::QtFileDialogs dialogs;
    vantor::gui::MainWindow window(app, prompter, dialogs);
    prompter.setFallbackParent(&window);
    vantor::gui::FlashCommands flash(window);
    window.show();
    const int rc = QApplication::exec();
    vantor::routeLibraryMessages(nullptr);
    return rc;
}
