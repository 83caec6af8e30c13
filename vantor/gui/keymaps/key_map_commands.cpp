/*
 * Creates the key-map editor for the main window. It makes a session over the key-name file in the
 * config folder and puts its page in the RC tab, wired to the File menu's export and import
 * entries. It then links the document's sub-files to the session.
 */
#include "key_map_commands.h"

#include "rc_key_mapping_page.h"

#include "shell/main_window.h"

#include "keymaps/key_map_session.h"
#include "keymaps/key_map_sub_files.h"
#include "keymaps/key_names.h"
#include "shell/app_state.h"
#include "shell/document.h"

namespace vantor::gui {

KeyMapCommands::KeyMapCommands(MainWindow &window) : QObject(&window) {
    setObjectName(QStringLiteral("KeyMapCommands"));
    AppState &app = window.app();
    // The session is a child of this object, so it lives as long as the commands do.
    session_ = new KeyMapSession(app.configFile(QString::fromLatin1(kKeyNameFileName)), this);
    page_ = new RcKeyMappingPage(*session_, app.db.get(), window.prompter(), window.fileDialogs(),
                                 app.configPath);
    window.setPage(kTabRC, page_);
    page_->setFileEntries(window.entry(QStringLiteral("mnuFile_Export")),
                          window.entry(QStringLiteral("mnuFile_Import")));
    // The sub-files link is made after the page, whose constructor connects to the session's
    // reloaded signal.
    subFiles_ = std::make_unique<KeyMapSubFiles>(app.document, *session_);
}

KeyMapCommands::~KeyMapCommands() = default;

} // namespace vantor::gui
