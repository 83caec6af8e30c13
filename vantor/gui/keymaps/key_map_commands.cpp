#include "key_map_commands.h"

#include "rc_key_mapping_page.h"

#include "shell/main_window.h"

#include "keymaps/key_map_session.h"
#include "keymaps/key_names.h"
#include "shell/app_state.h"

#include <QAction>
#include <QTabWidget>

namespace vantor::gui {

KeyMapCommands::KeyMapCommands(MainWindow &window) : QObject(&window), w_(window) {
    setObjectName(QStringLiteral("KeyMapCommands"));
    AppState &app = w_.app();
    session_ = new KeyMapSession(app.configFile(QString::fromLatin1(kKeyNameFileName)), this);
    page_ = new RcKeyMappingPage(*session_, w_.prompter(), w_.fileDialogs(), app.strConfigPath);
    page_->setModifiedHandler([this] { w_.setModified(ActiveKeyMaps, true); });
    w_.setPage(TabRC, page_);
    connect(&w_, &MainWindow::tabShown, this, &KeyMapCommands::updateFileEntries);
    connect(page_, &RcKeyMappingPage::keyTabChanged, this, &KeyMapCommands::updateFileEntries);
}

void KeyMapCommands::updateFileEntries() {
    QAction *exportEntry = w_.entry(QStringLiteral("mnuFile_Export"));
    QAction *importEntry = w_.entry(QStringLiteral("mnuFile_Import"));
    if (w_.currentTab() != TabRC) {
        exportEntry->setText(QStringLiteral("&Export"));
        importEntry->setText(QStringLiteral("&Import"));
        exportEntry->setEnabled(true);
        importEntry->setEnabled(true);
        return;
    }
    const int tab = page_->tabs()->currentIndex();
    exportEntry->setText(RcKeyMappingPage::exportCaption(tab));
    importEntry->setText(RcKeyMappingPage::importCaption(tab));
    const bool hasKind = tab != RcKeyMappingPage::TabReset;
    exportEntry->setEnabled(hasKind);
    importEntry->setEnabled(hasKind);
}

} // namespace vantor::gui
