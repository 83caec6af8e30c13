/*
 * Hosts the database tabs built from kDatabaseTabs and acts as one editor page for them. It passes
 * their signals on, describes the current tab's commands in commands() and runs them through
 * runCommand(). Document signals drive the resets: a loaded database gets its default network, a
 * loaded file rebinds and rebuilds every tab, and a changed file resyncs the sort type.
 * syncDatabase() binds every tab to the current database and file state; tab changes, resets,
 * showPage() and databaseDropped() each call it. The two service tabs share one "Sort Type:"
 * value, stored in the database and shown only for a share bank with a file open.
 */
#include "database_window.h"
#include "db_export_dialog.h"

#include "connect_mode_panel.h"
#include "grid_tab.h"
#include "grid_view.h"

#include "shell/command_keys.h"
#include "shell/command_tables.h"

#include "channel_manager_dialog.h"
#include "database/connect_editor.h"
#include "database/lnb_editor.h"
#include "database/network_editor.h"
#include "database/service_editor.h"
#include "database/sort_type.h"
#include "database/transponder_editor.h"
#include "database/working_db.h"
#include "editing/undo_commands.h"
#include "shell/app_state.h"
#include "shell/document.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

// The tabs in their fixed order: caption, add button, the Edit captions of add, remove and
// clear, what the tab offers, and its editor (none until its issue lands).
struct DatabaseTab {
    const char *caption;
    const char *addButton;
    const char *addCaption;
    const char *removeCaption;
    const char *clearCaption;
    bool movesTo; // Move To (tabs 0 to 3)
    bool sorts;   // Field Order (tabs 0 to 3)
    // A null pointer gives a tab with no editor; onTabChanged and stepHistory skip such tabs.
    std::unique_ptr<GridEditor> (*make)();
    // Only the transponder row turns this off.
    bool moveTools = true; // the toolbar's move buttons (the Edit entries stay)
};

// Position here is the tab index: commands() picks its row by the current index, and tab() takes
// the same page constants.
const DatabaseTab kDatabaseTabs[] = {
    {"Network(dvb-s)", "Add &New", "Add New Network", "Remove Network(s)", "Clear Network(s)", true,
     true, [] { return std::unique_ptr<GridEditor>(std::make_unique<NetworkEditor>()); }},
    {"Transponder    ", "And &New", "Add New Transponder", "Remove Transponder(s)",
     "Clear Transponder(s)", true, true,
     [] { return std::unique_ptr<GridEditor>(std::make_unique<TransponderEditor>()); }, false},
    {"TV Channel", "Add &New", "Add New Channel", "Remove Channel(s)", "Clear Channel(s)", true,
     true, [] { return std::unique_ptr<GridEditor>(std::make_unique<ServiceEditor>(kTvService)); }},
    {"Radio Channel", "Add &New", "Add New Channel", "Remove Channel(s)", "Clear Channel(s)", true,
     true,
     [] { return std::unique_ptr<GridEditor>(std::make_unique<ServiceEditor>(kRadioService)); }},
    {"LNB Info(dvb-s)", "Add &New", "Add New LNB", "Remove LNB(s)", "Clear LNB(s)", false, false,
     [] { return std::unique_ptr<GridEditor>(std::make_unique<LnbEditor>()); }},
    {"&Connect Info(dvb-s)", "Add &New", "Add New ConnectInfo", "Remove ConnectInfo(s)",
     "Clear ConnectInfo(s)", false, false,
     [] { return std::unique_ptr<GridEditor>(std::make_unique<ConnectEditor>()); }},
};

QString latin(const char *s) {
    return QString::fromLatin1(s);
}

// Undo / Redo with what they would restore ("&Undo Move Network 3 to 1"); disabled when
// there is nothing.
PageCommand historyCommand(const char *key, const QString &caption, bool file) {
    // The caption is split at its first space, for example "Undo Move A&B" splits at 4. The result
    // is "&Undo" followed by " Move A&&B", so only the verb carries the mnemonic.
    const qsizetype verb = caption.indexOf(QLatin1Char(' '));
    QString text = QLatin1Char('&') + caption;
    if (verb > 0)
        text = QLatin1Char('&') + caption.left(verb) +
               caption.mid(verb).replace(QLatin1Char('&'), QStringLiteral("&&"));
    // A caption with no space after its first character, the empty caption included, gives "&"
    // plus the caption and stays disabled; a closed file also disables the entry.
    return {key, text, file && verb > 0};
}

} // namespace

DatabaseWindow::DatabaseWindow(AppState &app, Prompter &prompter, QWidget *parent)
    : EditorPage(parent), app_(app), prompter_(prompter) {
    setObjectName(QStringLiteral("frmDatabase"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTabDB"));
    // The event filter drops Left and Right on the tab bar.
    tabs_->tabBar()->installEventFilter(this);
    for (const DatabaseTab &t : kDatabaseTabs) {
        // Each tab gets its own editor, or none when make is null.
        auto *tab = new GridTab(t.make ? t.make() : nullptr, latin(t.addButton), prompter_, tabs_);
        tabs_->addTab(tab, latin(t.caption));
        // Only the current tab's command changes are passed on; other tabs update when they become
        // current.
        connect(tab, &GridTab::commandsChanged, this, [this, tab] {
            if (tabs_->currentWidget() == tab)
                emit commandsChanged();
        });
        connect(tab, &GridTab::modified, this, &EditorPage::modified);
        connect(tab, &GridTab::statusMessage, this, &EditorPage::statusMessage);
        // A new row menu is built for each request, so captions and enabled states are current,
        // and it deletes itself on close.
        connect(tab, &GridTab::rowMenuRequested, this, [this](const QPoint &at) {
            QMenu *menu = rowMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(at);
        });
    }
    // The connection tab's mode tree sits in the "Set Mode" frame with the mode boxes.
    modePanel_ = new ConnectModePanel(*tab(kConnections), prompter_);
    connect(modePanel_, &ConnectModePanel::modified, this, &EditorPage::modified);
    layout->addWidget(tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, &DatabaseWindow::onTabChanged);
    // A database opened or created: the default network when there is none.
    connect(&app_.document, &Document::databaseLoaded, this, &DatabaseWindow::createNetWork);
    // Any load (New, Open in every way, Save As): every tab starts again on the file.
    connect(&app_.document, &Document::fileLoaded, this, &DatabaseWindow::resetViews);
    // The header's type may change under the window (Save As into a share bank).
    connect(&app_.document, &Document::fileChanged, this, &DatabaseWindow::syncSortType);

    // "Sort Type:" on both service tabs, linked; "same RD" beside the TV box, "same TV"
    // beside the radio box.
    for (int i = 0; i < 2; ++i) {
        // i is 0 for the TV tab and 1 for the radio tab, matching sortBoxes_ and kTvChannels + i.
        auto *bar = new QWidget(this);
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(QStringLiteral("Sort Type:"), bar);
        auto *box = new QComboBox(bar);
        box->setObjectName(QStringLiteral("cmbSortType"));
        box->addItems(sortTypeNames());
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box);
        row->addWidget(
            new QLabel(i == 0 ? QStringLiteral("same RD") : QStringLiteral("same TV"), bar));
        row->addStretch(1);
        // activated fires only on user picks; syncSortType sets the boxes under a signal blocker.
        connect(box, &QComboBox::activated, this, &DatabaseWindow::chooseSortType);
        tab(kTvChannels + i)->setTopWidget(bar);
        sortBars_[i] = bar;
        sortBoxes_[i] = box;
    }
    syncSortType();
}

// Only the two service pages have a box: kRadioChannels gives sortBoxes_[1], any other page gives
// null.
QComboBox *DatabaseWindow::sortTypeBox(int page) const {
    return page == kTvChannels || page == kRadioChannels ? sortBoxes_[page - kTvChannels] : nullptr;
}

// With no database, or when reading fails, the value is kNewSortType.
int DatabaseWindow::sortType() const {
    if (!app_.db)
        return kNewSortType;
    try {
        return readSortType(*app_.db);
    } catch (const SqlError &) {
        return kNewSortType;
    }
}

void DatabaseWindow::syncSortType() {
    // While the Database tab reads "Default DB".
    const bool shown = app_.document.isShareBank() && fileActive() && app_.db;
    const int type = sortType();
    for (int i = 0; i < 2; ++i) {
        // Keeps setting the box from the database from emitting signals.
        const QSignalBlocker quiet(sortBoxes_[i]);
        // A stored byte past the list shows no entry.
        sortBoxes_[i]->setCurrentIndex(type < sortBoxes_[i]->count() ? type : -1);
        sortBars_[i]->setVisible(shown);
    }
}

void DatabaseWindow::chooseSortType(int index) {
    // -1, no database or the value already stored all do nothing.
    if (index < 0 || !app_.db || index == sortType())
        return;
    try {
        storeSortType(*app_.db, index);
    } catch (const SqlError &e) {
        prompter_.warn(e.message(), QStringLiteral("WARNING!!"));
    }
    // Both boxes re-read the stored value, so they show what the database holds even when the
    // store failed.
    syncSortType();
    emit modified();
}

// Drop-downs close and the tabs unbind first, so nothing from the earlier file stays tied to a
// view; syncDatabase then binds every tab to the new database.
void DatabaseWindow::resetViews() {
    // Views, models and open cell editors of the earlier file go; each tab binds afresh.
    for (int i = 0; i < tabs_->count(); ++i) {
        tab(i)->view()->closeDropDown();
        tab(i)->bind(nullptr);
    }
    syncDatabase();
    syncSortType();
    // setCurrentPage emits currentChanged only when the index changes, so on the Networks tab it
    // is activated directly.
    if (currentPage() != kNetworks)
        setCurrentPage(kNetworks); // its tab change builds the view
    else
        tab(kNetworks)->activate();
    emit commandsChanged(); // the history starts anew
}

void DatabaseWindow::refreshTvGrid() {
    if (GridTab *t = tab(kTvChannels))
        t->refreshKeepingRow();
}

// Runs only on the TV or radio tab with a database open; edits count as modifications only while a
// file is active.
void DatabaseWindow::channelManager() {
    const int page = currentPage();
    if ((page != kTvChannels && page != kRadioChannels) || !app_.db)
        return;
    GridTab *t = tab(page);
    EditContext ctx{*app_.db, prompter_, [this] {
                        if (fileActive())
                            emit modified();
                    }};
    showChannelManager(ctx, page == kTvChannels ? kTvService : kRadioService, this);
    // The grid is refreshed whether or not anything was applied.
    t->refreshKeepingRow();
}

GridTab *DatabaseWindow::tab(int page) const {
    return qobject_cast<GridTab *>(tabs_->widget(page));
}

int DatabaseWindow::currentPage() const {
    return tabs_->currentIndex();
}

void DatabaseWindow::setCurrentPage(int page) {
    tabs_->setCurrentIndex(page);
}

// A file is active when the document has a non-empty database file name.
bool DatabaseWindow::fileActive() const {
    return !app_.document.dbFile().isEmpty();
}

void DatabaseWindow::syncDatabase() {
    if (app_.db)
        connect(app_.db.get(), &WorkingDatabase::changed, this, &DatabaseWindow::onDatabaseChanged,
                Qt::UniqueConnection);
    for (int i = 0; i < tabs_->count(); ++i) {
        tab(i)->bind(app_.db.get());
        tab(i)->setFileActive(fileActive());
    }
}

// Unlike resetViews, this keeps the bindings and only refreshes the Networks tab when it is
// already current.
void DatabaseWindow::showPage() {
    syncDatabase();
    if (currentPage() != kNetworks)
        setCurrentPage(kNetworks); // its tab change rebuilds the view
    else
        tab(kNetworks)->refresh();
    emit commandsChanged();
}

// Called on databaseLoaded. The qualified call reaches the free function of the same name, not
// this member.
void DatabaseWindow::createNetWork() {
    if (!app_.db)
        return;
    // The views follow on the file's load (resetViews).
    EditContext ctx{*app_.db, prompter_, [this] { emit modified(); }};
    vantor::createNetWork(ctx);
}

void DatabaseWindow::onTabChanged(int page) {
    // Drop-downs close on every tab, not only the one being left.
    for (int i = 0; i < tabs_->count(); ++i)
        tab(i)->view()->closeDropDown();
    syncDatabase();
    syncSortType();
    // Tabs without an editor are bound but not activated.
    if (GridTab *t = tab(page); t && t->hasEditor())
        t->activate();
    emit commandsChanged();
}

QList<PageCommand> DatabaseWindow::commands() const {
    // The clamp keeps the index in range: -1 with no current tab becomes 0.
    const int page = std::clamp(currentPage(), 0, static_cast<int>(std::size(kDatabaseTabs)) - 1);
    const DatabaseTab &d = kDatabaseTabs[page];
    const GridTab *t = tab(page);
    const bool file = fileActive();
    const bool service = page == kTvChannels || page == kRadioChannels;
    // Positional entries read key, caption, enabled, shown, as the named entries show. An empty
    // caption makes rowMenu use the menu table's caption.
    return {
        {cmd::kAdd, latin(d.addCaption), t->canAdd()},
        {cmd::kRemove, latin(d.removeCaption), t->canRemove()},
        {cmd::kClear, latin(d.clearCaption), t->canClear()},
        // The Edit entries follow "&Move To...", the toolbar's buttons follow "&Remove".
        {.key = cmd::kMoveUp,
         .caption = {},
         .enabled = t->canMove(),
         .toolShown = d.moveTools,
         .toolEnabled = t->canMoveOne()},
        {.key = cmd::kMoveDown,
         .caption = {},
         .enabled = t->canMove(),
         .toolShown = d.moveTools,
         .toolEnabled = t->canMoveOne()},
        {.key = cmd::kMoveTo,
         .caption = {},
         .enabled = d.movesTo && t->canMove(),
         .shown = d.movesTo,
         .toolShown = d.moveTools,
         .toolEnabled = d.movesTo && t->canMoveOne()},
        {cmd::kSort, {}, d.sorts && t->canSort(), d.sorts},
        {cmd::kRefresh, {}, file},
        {.key = cmd::kChannelManager,
         .caption = {},
         .enabled = service && t->canMove(),
         .shown = service},
        {cmd::kExportDb, {}, file, file},
        {cmd::kImportDb, {}, file, file},
        // File > "&Export" / "&Import" run the same on this tab.
        {cmd::kExport, {}, file, false},
        {cmd::kImport, {}, file, false},
        historyCommand(cmd::kUndo, undoEntryCaption(app_.db.get()), file),
        historyCommand(cmd::kRedo, redoEntryCaption(app_.db.get()), file),
    };
}

// Walks kMenuEntries in order and keeps the Edit entries with a caption whose command is in
// kRowCommands and which commands() declares as shown. Enabled states are fixed when the menu is
// built.
QMenu *DatabaseWindow::rowMenu(QWidget *parent) {
    // The Edit menu's row entries in its order; the history and the tools stay there.
    static const char *const kRowCommands[] = {cmd::kAdd,           cmd::kRemove, cmd::kClear,
                                               cmd::kMoveDown,      cmd::kMoveUp, cmd::kMoveTo,
                                               cmd::kChannelManager};
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("rowMenu"));
    const QList<PageCommand> declared = commands();
    for (const MenuEntryDef &e : kMenuEntries) {
        if (!e.caption || qstrcmp(e.menu, "mnuEdit") != 0 ||
            std::find_if(std::begin(kRowCommands), std::end(kRowCommands), [&](const char *k) {
                return qstrcmp(k, e.command) == 0;
            }) == std::end(kRowCommands))
            continue;
        const auto c = std::find_if(declared.begin(), declared.end(), [&](const PageCommand &d) {
            return qstrcmp(d.key, e.command) == 0;
        });
        if (c == declared.end() || !c->shown)
            continue;
        // Separators go before Move Down and before Channel Manager.
        if (qstrcmp(e.command, cmd::kMoveDown) == 0 ||
            qstrcmp(e.command, cmd::kChannelManager) == 0)
            menu->addSeparator();
        QAction *a = menu->addAction(c->caption.isEmpty() ? latin(e.caption) : c->caption);
        a->setObjectName(latin(e.name));
        a->setEnabled(c->enabled);
        if (qstrcmp(e.command, cmd::kRemove) == 0)
            a->setShortcut(QKeySequence(Qt::Key_Delete)); // shown: the grid's Delete key
        else if (*e.shortcut)
            a->setShortcut(QKeySequence(latin(e.shortcut)));
        // With WidgetShortcut, the shortcuts work only while the menu has focus and never fire
        // window-wide.
        a->setShortcutContext(Qt::WidgetShortcut);
        const QString key = latin(e.command);
        connect(a, &QAction::triggered, this, [this, key] { runCommand(key); });
    }
    return menu;
}

// Any database change can alter the history captions and enabled states, so the commands are
// published again.
void DatabaseWindow::onDatabaseChanged() {
    emit commandsChanged();
}

void DatabaseWindow::stepHistory(bool redo) {
    if (!app_.db)
        return;
    const HistoryResult r = redo ? redoEdit(*app_.db, app_.document, prompter_)
                                 : undoEdit(*app_.db, app_.document, prompter_);
    // Only a completed step makes the current tab show its changes.
    if (r.outcome != EditOutcome::Done)
        return;
    if (GridTab *t = tab(currentPage()); t && t->hasEditor())
        t->showChanges();
    emit commandsChanged();
}

void DatabaseWindow::runCommand(const QString &key) {
    GridTab *t = tab(currentPage());
    if (!t)
        return;
    // Unknown keys do nothing.
    if (key == QLatin1String(cmd::kAdd))
        t->add();
    else if (key == QLatin1String(cmd::kRemove))
        t->remove();
    else if (key == QLatin1String(cmd::kClear))
        t->clear();
    else if (key == QLatin1String(cmd::kMoveUp))
        t->moveBy(-1);
    else if (key == QLatin1String(cmd::kMoveDown))
        t->moveBy(+1);
    else if (key == QLatin1String(cmd::kMoveTo))
        t->moveTo();
    else if (key == QLatin1String(cmd::kSort))
        t->sort();
    else if (key == QLatin1String(cmd::kRefresh))
        t->refresh();
    else if (key == QLatin1String(cmd::kChannelManager))
        channelManager();
    else if (key == QLatin1String(cmd::kExportDb) || key == QLatin1String(cmd::kExport)) {
        // File Export and Edit Export DB share this path, and both need an active file.
        if (fileActive())
            exchangeDatabase(true);
    } else if (key == QLatin1String(cmd::kImportDb) || key == QLatin1String(cmd::kImport)) {
        if (fileActive())
            exchangeDatabase(false);
    } else if (key == QLatin1String(cmd::kUndo))
        stepHistory(false);
    else if (key == QLatin1String(cmd::kRedo))
        stepHistory(true);
}

void DatabaseWindow::exchangeDatabase(bool exportMode) {
    if (!app_.db)
        return;
    try {
        // Export stops with a notice while the SatNetwork table has no rows.
        if (exportMode && app_.db->countRows(QStringLiteral("FROM SatNetwork")) == 0) {
            prompter_.tell(QStringLiteral("The Network is Null!!"), QStringLiteral("Exprot DB"));
            return;
        }
    } catch (const SqlError &e) {
        prompter_.warn(e.description(), QStringLiteral("Exprot DB"));
        return;
    }
    DbExportDialog dialog(
        exportMode, *app_.db, prompter_, files_, [this] { emit modified(); }, this);
    dialog.exec();
    // Each setCurrentPage runs onTabChanged only when it changes the index.
    if (!exportMode && !dialog.cancelled()) {
        // Both views are rebuilt.
        setCurrentPage(kTransponders);
        setCurrentPage(kNetworks);
    }
}

void DatabaseWindow::setBusy(bool busy) {
    tabs_->setEnabled(!busy);
}

void DatabaseWindow::setFileDialogs(MainFileDialogs *files) {
    // Kept for the export dialog and handed to every tab.
    files_ = files;
    for (int i = 0; i < tabs_->count(); ++i)
        tab(i)->setFileDialogs(files);
}

// Rebinds the tabs and reactivates the current one.
void DatabaseWindow::databaseDropped() {
    syncDatabase();
    if (GridTab *t = tab(currentPage()))
        t->activate();
    emit commandsChanged();
}

void DatabaseWindow::closeEvent(QCloseEvent *event) {
    // The window closes only while the application is exiting; any other close is ignored.
    if (app_.exiting)
        event->accept();
    else
        event->ignore();
}

bool DatabaseWindow::eventFilter(QObject *watched, QEvent *event) {
    // Left and Right on the tab strip do not switch tabs.
    if (watched == tabs_->tabBar() && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        // Returning true swallows the key press before the tab bar sees it.
        if (k == Qt::Key_Left || k == Qt::Key_Right)
            return true;
    }
    return EditorPage::eventFilter(watched, event);
}

} // namespace vantor::gui
