/*
 * Starts the program by running the start-up steps under a splash window, then building the main
 * window and wiring in its editor pages and command groups. The window is returned to the caller,
 * or null when start-up failed. A file named on the command line is opened once the event loop
 * runs.
 */
#include "program.h"

#include "file_menu_commands.h"
#include "main_window.h"
#include "splash_window.h"

#include "command_keys.h"
#include "database/database_window.h"
#include "database/db_config_dialog.h"
#include "database/review_commands.h"
#include "flash/flash_commands.h"
#include "keymaps/key_map_commands.h"
#include "link/link_commands.h"
#include "link/stb_info_page.h"
#include "logos/stb_logo_page.h"
#include "shell/command_keys.h"
#include "syspara/sys_para_page.h"

#include "shell/app_state.h"
#include "shell/startup.h"

#include <QTimer>

namespace vantor::gui {

std::unique_ptr<MainWindow> startProgram(AppState &app, Prompter &prompter, FileDialogs &dialogs,
                                         const QStringList &arguments, const QString &shareFolder) {
    const QString appFolder = resolveAppFolder(arguments, shareFolder);
    // The splash appears once the folders are ready (with the first status text).
    std::unique_ptr<SplashWindow> splash;
    // The splash is created lazily by the first status text, so a start-up that fails before
    // reporting any text shows no splash.
    const bool started = runStartup(app, prompter, appFolder, [&splash](const QString &text) {
        if (!splash) {
            splash = std::make_unique<SplashWindow>();
            splash->show();
        }
        splash->setStatus(text);
    });
    // The splash is closed before the main window is built, whether start-up succeeded or not.
    splash.reset();
    if (!started)
        return nullptr;
    auto window = std::make_unique<MainWindow>(app, prompter, dialogs);
    addEditorsAndCommands(*window);
    // "vantor FILE" opens the file once the window is up, as File > Open does.
    auto *files = window->findChild<FileMenuCommands *>();
    if (const QString file = fileArgument(arguments); !file.isEmpty() && files)
        QTimer::singleShot(0, files, [files, file] { files->openPath(file); });
    return window;
}

void addEditorsAndCommands(MainWindow &window) {
    // The database page is made first because ReviewCommands needs it, and the refresh and
    // channel-manager commands call into it.
    auto *database = new DatabaseWindow(window.app(), window.prompter());
    database->setFileDialogs(&window.fileDialogs());
    window.setPage(kTabDatabase, database);
    window.setCommand(QLatin1String(cmd::kRefreshGridTv),
                      [database] { database->refreshTvGrid(); });
    // The service tabs take the key themselves; elsewhere it does nothing.
    window.setCommand(QLatin1String(cmd::kChannelManager),
                      [database] { database->channelManager(); });
    window.setPage(kTabSysPara, new SysParaPage(window));
    window.setPage(kTabLogo, new StbLogoPage(window));
    auto *flash = new FlashCommands(window);
    auto *link = new LinkCommands(window);
    new FileMenuCommands(window);
    new ReviewCommands(window, *database);
    new KeyMapCommands(window);
    // The dialog is modal and lives on the stack, so each run of the command builds a fresh one.
    window.setCommand(QString::fromLatin1(cmd::kDbConfig), [&window] {
        DbConfigDialog dialog(window.app(), window.prompter(), &window);
        dialog.exec();
    });
    // After the flash layout dialog closes, the link's receiver information page reloads.
    QObject::connect(flash, &FlashCommands::layoutDialogClosed, link->stbInfoPage(),
                     &StbInfoPage::refresh);
}

} // namespace vantor::gui
