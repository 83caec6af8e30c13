/*
 * Builds the main window from the static tables of toolbar buttons, menus, entries and tabs,
 * keeping them in maps by name. It routes each command key first to the current tab's editor page
 * if that page declares it, else to a handler set with setCommand. applyPageCommands shows,
 * enables and re-captions page-command buttons and entries from the current page's declarations.
 * onTabChanged runs it after the per-tab setup of menus, save enabling and active type. The
 * Document's marks drive the Save and Save As enabling. Closing goes through the exit decision,
 * which may save, refuse or start a disconnect that later calls closeNow.
 */
#include "main_window.h"

#include "about_dialog.h"
#include "app_icons.h"
#include "command_keys.h"
#include "processing_window.h"
#include "status_panels.h"

#include "shell/app_state.h"
#include "shell/document.h"
#include "shell/prompter.h"
#include "shell/save_changes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {
QString latin(const char *s) {
    return QString::fromLatin1(s);
}

// A caption as a tooltip shows it: without its mnemonic marks ("&&" stays one "&").
QString plainCaption(const QString &caption) {
    // "Save &As" gives "Save As" and "A && B" gives "A & B". A lone '&' at the very end is kept.
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

// The tooltip of a button that declares none: the text of the menu entry running its
// command, never the internal key.
QString menuTooltip(const QString &key) {
    // The first captioned entry whose command is key wins; separators, which have no caption, are
    // skipped. No match gives an empty tooltip.
    for (const MenuEntryDef &e : kMenuEntries)
        if (e.caption && key == QLatin1String(e.command))
            return plainCaption(latin(e.caption));
    return {};
}
} // namespace

// The toolbar, menus and tabs are built first because everything below looks them up by name.
MainWindow::MainWindow(AppState &app, Prompter &prompter, FileDialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), app_(app), prompter_(prompter), files_(dialogs, app.appPath) {
    setObjectName(QStringLiteral("frmMain"));
    buildToolBar();
    buildMenus();
    buildTabs();
    panels_ = new StatusPanels(statusBar());
    // A double-click on the status panels reveals the hidden Test menu.
    connect(panels_, &StatusPanels::doubleClicked, this,
            [this] { menus_.value(QStringLiteral("mnuTest"))->menuAction()->setVisible(true); });
    processing_ = new ProcessingWindow(this);
    processing_->hide();
    registerBuiltInCommands();

    // The state at load.
    setWindowTitle(baseCaption());
    // The document starts unmodified and out of image mode. The two sync slots are then called
    // once directly, since they are connected only after that start state is set.
    Document &doc = app_.document;
    doc.setDbModified(false);
    doc.setShareModified(false);
    doc.leaveImageMode();
    connect(&doc, &Document::marksChanged, this, &MainWindow::syncSaveCommands);
    connect(&doc, &Document::fileChanged, this, &MainWindow::updateImageEntries);
    updateImageEntries();
    syncSaveCommands();
    for (const char *n : {"mnuFile_Save", "mnuFile_SaveAs", "mnuOpt_Disconnect"})
        entry(latin(n))->setVisible(false);
    entry(QStringLiteral("mnuFile_SuperSSU"))->setEnabled(false);
    for (const char *m : {"mnuEdit", "mnuView", "mnuTest"})
        menu(latin(m))->menuAction()->setVisible(false);
    // applyPageCommands is run directly afterwards, so the start state does not depend on a
    // currentChanged signal.
    tabBar_->setCurrentIndex(kTabStbInfo);
    applyPageCommands();
    resize(960, 640);
}

MainWindow::~MainWindow() {
    // Pages react to being hidden by re-captioning the window's entries; hide them now,
    // while those entries still exist, not from QWidget's destructor.
    hide();
}

QString MainWindow::baseCaption() {
    return QStringLiteral("Vantor Tool") + QStringLiteral(" - v") +
           QStringLiteral(VANTOR_VERSION_TEXT);
}

// Keys starting with "SEP" become separators. Every action, separator or not, is named with its
// key and stored in buttons_, which lets applyPageCommands and hideEditingTools find separators by
// name. A button without its own tooltip borrows the caption of the menu entry that runs the same
// command.
void MainWindow::buildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("Toolbar1"));
    toolBar_->setMovable(false);
    for (const ToolButtonDef &d : kToolButtons) {
        const QString key = latin(d.key);
        QAction *a = nullptr;
        if (key.startsWith(QLatin1String("SEP"))) {
            a = toolBar_->addSeparator();
        } else {
            a = toolBar_->addAction(toolbarIcon(latin(d.picture)), key);
            a->setToolTip(d.tooltip ? latin(d.tooltip) : menuTooltip(key));
            connect(a, &QAction::triggered, this, [this, key] { runCommand(key); });
        }
        a->setObjectName(key);
        a->setVisible(d.shownAtStart);
        buttons_.insert(key, a);
    }
    // The first tooltip of CONFIG gives way to the current one.
    button(QStringLiteral("CONFIG"))->setToolTip(latin(kConfigTooltip));
}

// Top-level menus are made first so each entry can find its owner by name. An entry without a
// caption becomes a separator. The captioned mnuOpt_StbTest entry with no command becomes a
// submenu, registered as both a menu and an entry. Any other entry is an action that runs its
// command, if it has one, through runCommand.
void MainWindow::buildMenus() {
    for (const MenuDef &m : kMenus) {
        QMenu *menu = menuBar()->addMenu(latin(m.caption));
        menu->setObjectName(latin(m.name));
        menus_.insert(latin(m.name), menu);
    }
    for (const MenuEntryDef &e : kMenuEntries) {
        QMenu *owner = menus_.value(latin(e.menu));
        Q_ASSERT(owner);
        const QString name = latin(e.name);
        if (!e.caption) {
            QAction *sep = owner->addSeparator();
            sep->setObjectName(name);
            entries_.insert(name, sep);
            continue;
        }
        const QString command = latin(e.command);
        if (command.isEmpty() && name == QLatin1String("mnuOpt_StbTest")) {
            QMenu *sub = owner->addMenu(latin(e.caption));
            sub->setObjectName(name);
            menus_.insert(name, sub);
            entries_.insert(name, sub->menuAction());
            continue;
        }
        QAction *a = owner->addAction(latin(e.caption));
        a->setObjectName(name);
        // The shortcut is dereferenced without a null check, so the table must give "" rather than
        // null for entries without a shortcut.
        if (*e.shortcut)
            a->setShortcut(QKeySequence(latin(e.shortcut)));
        if (!command.isEmpty())
            connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        entries_.insert(name, a);
    }
}

// Each tab starts with an EmptyPage at the same index in pages_ and in the stack, so tab, page
// slot and stack position agree. The tab data keeps the table's key.
void MainWindow::buildTabs() {
    auto *central = new QWidget(this);
    auto *lay = new QVBoxLayout(central);
    lay->setContentsMargins(2, 2, 2, 2);
    tabBar_ = new QTabBar(central);
    tabBar_->setObjectName(QStringLiteral("TabStrip1"));
    tabBar_->setExpanding(false);
    // The strip's filter swallows the Left and Right keys (see eventFilter).
    tabBar_->installEventFilter(this);
    stack_ = new QStackedWidget(central);
    for (const TabDef &t : kTabs) {
        const int i = tabBar_->addTab(latin(t.caption));
        tabBar_->setTabData(i, latin(t.key));
        pages_[i] = new EmptyPage(stack_);
        stack_->addWidget(pages_[i]);
    }
    lay->addWidget(tabBar_);
    lay->addWidget(stack_, 1);
    setCentralWidget(central);
    connect(tabBar_, &QTabBar::currentChanged, this, &MainWindow::onTabChanged);
}

void MainWindow::registerBuiltInCommands() {
    // The Edit, View, Export and Import keys go to the page of the current tab.
    setCommand(latin(cmd::kExit), [this] { close(); });
    setCommand(latin(cmd::kHelp), [this] { showAbout(); });
    setCommand(latin(cmd::kTestCurFileType),
               [this] { prompter_.tell(QString::number(app_.document.activeType())); });
    setCommand(latin(cmd::kTestVersion), [this] {
        prompter_.tell(QStringLiteral("The Internal Version is 1.2.2 Build 0425.1500"));
    });
}

QAction *MainWindow::button(const QString &key) const {
    return buttons_.value(key);
}
QAction *MainWindow::entry(const QString &name) const {
    return entries_.value(name);
}
QMenu *MainWindow::menu(const QString &name) const {
    return menus_.value(name);
}

void MainWindow::setCommand(const QString &key, std::function<void()> handler) {
    commands_.insert(key, std::move(handler));
}

// The current page wins over a registered handler for the same key. An unknown key or an empty
// handler does nothing.
void MainWindow::runCommand(const QString &key) {
    if (EditorPage *p = pages_[currentTab()]; p && p->takes(key)) {
        p->runCommand(key);
        return;
    }
    const auto it = commands_.constFind(key);
    if (it != commands_.constEnd() && *it)
        (*it)();
}

// Unlike runCommand, this checks the pages of every tab, not only the current one.
bool MainWindow::handles(const QString &key) const {
    if (commands_.contains(key))
        return true;
    for (const EditorPage *p : pages_)
        if (p && p->takes(key))
            return true;
    return false;
}

// The new page is inserted at the tab's stack index before the old one is removed, keeping indexes
// aligned; the old page is deleted later. commandsChanged refreshes the commands only while the
// page is current, modified marks the tab's active type, and statusMessage feeds the status bar.
void MainWindow::setPage(Tab tab, EditorPage *page) {
    EditorPage *old = pages_[tab];
    const bool wasCurrent = stack_->currentWidget() == old;
    stack_->insertWidget(tab, page);
    stack_->removeWidget(old);
    old->deleteLater();
    pages_[tab] = page;
    connect(page, &EditorPage::commandsChanged, this, [this, page] {
        if (pages_[currentTab()] == page)
            applyPageCommands();
    });
    connect(page, &EditorPage::modified, this,
            [this, tab] { setModified(activeTypeOf(tab), true); });
    connect(page, &EditorPage::statusMessage, this, &MainWindow::setStatusText);
    // A page that replaces the visible one is shown and applied at once. Otherwise that waits
    // until its tab is chosen.
    if (wasCurrent) {
        stack_->setCurrentWidget(page);
        applyPageCommands();
    }
}

// A database tab whose active type is still 0 counts as kActiveDefaultDb. Tabs with no case here
// give 0.
int MainWindow::activeTypeOf(Tab tab) const {
    switch (tab) {
    case kTabDatabase:
        return app_.document.dbActiveType() ? app_.document.dbActiveType() : kActiveDefaultDb;
    case kTabLogo:
        return app_.document.logoActiveType;
    case kTabRC:
        return kActiveKeyMaps;
    case kTabSysPara:
        return kActiveSysParams;
    default:
        return 0;
    }
}

// For each page-command key the current page's last declaration of that key is used. An undeclared
// key hides and disables its button and entries and gives the button the menu-entry tooltip.
// toolEnabled, when set, overrides enabled for the button only. A non-empty caption sets the entry
// text and the button tooltip; an empty one leaves the entry text as it was.
void MainWindow::applyPageCommands() {
    const QList<PageCommand> declared = pages_[currentTab()]->commands();
    for (const char *k : cmd::kPageCommands) {
        const QString key = latin(k);
        const PageCommand *c = nullptr;
        for (const PageCommand &d : declared)
            if (key == QLatin1String(d.key))
                c = &d;
        const bool shown = c && c->shown;
        if (QAction *b = button(key)) {
            b->setVisible(shown && c->toolShown);
            b->setEnabled(shown && c->toolEnabled.value_or(c->enabled));
            b->setToolTip(c && !c->caption.isEmpty() ? plainCaption(c->caption) : menuTooltip(key));
        }
        // Every captioned menu entry bound to the key follows it, so one key can drive several
        // entries.
        for (const MenuEntryDef &e : kMenuEntries) {
            if (!e.caption || key != QLatin1String(e.command))
                continue;
            QAction *a = entry(latin(e.name));
            a->setVisible(shown);
            a->setEnabled(shown && c->enabled);
            if (c && !c->caption.isEmpty())
                a->setText(c->caption);
        }
    }
    // A separator shows when the button after it does.
    const QList<QAction *> tools = toolBar_->actions();
    for (qsizetype i = 0; i < tools.size(); ++i) {
        const QString name = tools[i]->objectName();
        // Only separators SEP3 to SEP7 are managed here. A separator that is last on the bar is
        // hidden.
        if (!name.startsWith(QLatin1String("SEP")) || name.mid(3).toInt() < 3 ||
            name.mid(3).toInt() > 7)
            continue;
        tools[i]->setVisible(i + 1 < tools.size() && tools[i + 1]->isVisible());
    }
    // The database export separator copies the visibility of the mnuFile_ExportDB entry.
    entry(QStringLiteral("mnuFile_SEPDB"))
        ->setVisible(entry(QStringLiteral("mnuFile_ExportDB"))->isVisible());
}

EditorPage *MainWindow::page(Tab tab) const {
    return pages_[tab];
}
Tab MainWindow::currentTab() const {
    return static_cast<Tab>(tabBar_->currentIndex());
}

// askSave false suppresses the Database tab's save question for this one switch. The flag is set
// back to true afterwards, so a later click asks again.
void MainWindow::selectTab(Tab tab, bool askSave) {
    askOnTabChange_ = askSave;
    if (tabBar_->currentIndex() == tab)
        onTabChanged(tab); // the strip reports no change; the steps still refuse it
    else
        tabBar_->setCurrentIndex(tab);
    askOnTabChange_ = true;
}

// The status text lives in panel 1 of the status panels.
void MainWindow::setStatusText(const QString &text) {
    panels_->setText(1, text);
}
QString MainWindow::statusText() const {
    return panels_->text(1);
}

Document &MainWindow::document() {
    return app_.document;
}

// True only when a share file name is set and the document is a share bank.
bool MainWindow::shareFileOpen() const {
    return !app_.document.shareFile().isEmpty() && app_.document.isShareBank();
}

void MainWindow::setConnectedCaption(const QString &suffix) {
    connectedSuffix_ = suffix;
    updateCaption();
}

void MainWindow::setFileCaption(const QString &file) {
    captionFile_ = file;
    updateCaption();
}

// On STB Info the caption shows the connection. Elsewhere it shows the file, as "Vantor Tool -
// v<version> - [C:/a.ssu]", or just the base caption when no file is set.
void MainWindow::updateCaption() {
    if (currentTab() == kTabStbInfo) {
        if (app_.connected) {
            // A system byte naming no known system leaves the caption blank.
            setWindowTitle(connectedSuffix_.isEmpty()
                               ? QString()
                               : baseCaption() + QStringLiteral("  ") + connectedSuffix_);
        } else {
            setWindowTitle(baseCaption());
        }
        return;
    }
    setWindowTitle(captionFile_.isEmpty() ? baseCaption()
                                          : baseCaption() + QStringLiteral(" - [") + captionFile_ +
                                                QStringLiteral("]"));
}

// While connected, Disconnect is shown and Config and Connect are disabled. Disconnecting also
// clears the connected suffix, so the STB Info caption falls back to the base one.
void MainWindow::updateLinkCommands() {
    const bool on = app_.connected;
    button(QStringLiteral("DISCONNECT"))->setVisible(on);
    entry(QStringLiteral("mnuOpt_Disconnect"))->setVisible(on);
    button(QStringLiteral("CONFIG"))->setEnabled(!on);
    button(QStringLiteral("CONNECT"))->setEnabled(!on);
    entry(QStringLiteral("mnuFile_Config"))->setEnabled(!on);
    entry(QStringLiteral("mnuOpt_Connect"))->setEnabled(!on);
    if (!on)
        connectedSuffix_.clear();
    updateCaption();
}

void MainWindow::setMenuEnabled(const QString &name, bool enabled) {
    if (QMenu *m = menu(name)) {
        m->setEnabled(enabled);
        m->menuAction()->setEnabled(enabled);
    }
}

// displayProcessingMsg also reads linkBusy_, so ending a processing message does not re-enable the
// toolbar or tabs while the link is busy.
void MainWindow::setLinkBusy(bool busy) {
    linkBusy_ = busy;
    toolBar_->setEnabled(!busy);
    tabBar_->setEnabled(!busy);
}

void MainWindow::updateImageEntries() {
    const bool on = app_.document.imageMode();
    entry(QStringLiteral("mnuFile_ExportImageBin"))->setVisible(on);
    entry(QStringLiteral("mnuFile_ExportImageRcu"))->setVisible(on);
}

// Also hides separators SEP3 to SEP7, which applyPageCommands otherwise sets from the buttons that
// follow them.
void MainWindow::hideEditingTools() {
    for (const char *k : kEditingButtons)
        button(latin(k))->setVisible(false);
    for (const char *k : {"SEP3", "SEP4", "SEP5", "SEP6", "SEP7"})
        button(latin(k))->setVisible(false);
}

void MainWindow::showSaveTools(bool shown) {
    for (const char *k : {"SAVE", "SAVEAS"})
        button(latin(k))->setVisible(shown);
    for (const char *n : {"mnuFile_Save", "mnuFile_SaveAs"})
        entry(latin(n))->setVisible(shown);
}

// tabGuard_ blocks the re-entry caused by putting back the previous index after a refused switch.
// A switch to prevTab_ does nothing. Each tab sets its stack page, tools, menus and save enabling.
// Afterwards the page's commands are applied, prevTab_ is updated, the caption is refreshed and
// tabShown is emitted.
void MainWindow::onTabChanged(int index) {
    if (tabGuard_ || index < 0 || index == prevTab_)
        return;
    Document &doc = app_.document;
    // Each lambda changes only its own button-and-entry pair and leaves the other two SaveCommands
    // flags as they were.
    const auto setSaveEnabled = [&doc](bool on) {
        SaveCommands c = doc.saveCommands();
        c.saveButton = c.saveEntry = on;
        doc.setSaveCommands(c);
    };
    const auto setSaveAsEnabled = [&doc](bool on) {
        SaveCommands c = doc.saveCommands();
        c.saveAsButton = c.saveAsEntry = on;
        doc.setSaveCommands(c);
    };
    const auto hideEditMenus = [this] {
        menu(QStringLiteral("mnuEdit"))->menuAction()->setVisible(false);
        menu(QStringLiteral("mnuView"))->menuAction()->setVisible(false);
    };

    switch (index) {
    case kTabStbInfo:
        stack_->setCurrentWidget(pages_[kTabStbInfo]);
        hideEditingTools();
        showSaveTools(false);
        hideEditMenus();
        button(QStringLiteral("DISCONNECT"))->setVisible(app_.connected);
        break;
    case kTabRC:
    case kTabSysPara:
        stack_->setCurrentWidget(pages_[index]);
        hideEditingTools();
        hideEditMenus();
        showSaveTools(true);
        // On these tabs Save As needs an open share file, and Save follows the share bank's mark.
        setSaveAsEnabled(shareFileOpen());
        setSaveEnabled(doc.shareModified());
        if (shareFileOpen()) {
            doc.setActiveType(kActiveKeyMaps);
            captionFile_ = doc.shareFile();
        }
        break;
    case kTabLogo:
        stack_->setCurrentWidget(pages_[kTabLogo]);
        hideEditingTools();
        hideEditMenus();
        showSaveTools(true);
        setSaveEnabled(doc.shareModified());
        // The logo tab also allows Save As when its page shows a picture or preview, even with no
        // share file.
        setSaveAsEnabled(pages_[kTabLogo]->hasContent() || shareFileOpen());
        if (!doc.logoFile.isEmpty())
            doc.setActiveType(doc.logoActiveType);
        captionFile_ = doc.shareFile();
        break;
    case kTabDatabase:
        // Only a user database asks here; a share bank switches without the question. Cancel puts
        // the strip back on the previous tab under tabGuard_.
        if (!doc.isShareBank() && askOnTabChange_ && askSaveChanges() == kCancelled) {
            tabGuard_ = true;
            tabBar_->setCurrentIndex(prevTab_);
            tabGuard_ = false;
            return;
        }
        stack_->setCurrentWidget(pages_[kTabDatabase]);
        hideEditingTools();
        // keepSave is true, so the save commands set earlier survive; only menus and tools are
        // reset.
        dbInitialize(true);
        pages_[kTabDatabase]->showPage();
        if (!doc.dbFile().isEmpty()) {
            doc.setActiveType(doc.dbActiveType());
            captionFile_ = doc.dbFile();
        }
        if (shareFileOpen()) {
            setSaveEnabled(doc.shareModified());
            setSaveAsEnabled(true);
        }
        break;
    default:
        return;
    }
    applyPageCommands();
    prevTab_ = index;
    updateCaption();
    // On every tab but STB Info, the kActiveShareBank mark is set to whether the share bank or the
    // database has unsaved changes.
    if (index != kTabStbInfo)
        setModified(kActiveShareBank, doc.shareModified() || doc.dbModified());
    emit tabShown(index);
}

// Relabels the shared Edit entries for networks and hides the channel manager entry and button.
// With keepSave false, the save commands are also reset to their defaults.
void MainWindow::dbInitialize(bool keepSave) {
    showSaveTools(true);
    menu(QStringLiteral("mnuEdit"))->menuAction()->setVisible(true);
    menu(QStringLiteral("mnuView"))->menuAction()->setVisible(true);
    entry(QStringLiteral("mnuEdit_Add"))->setText(QStringLiteral("Add &New Network"));
    entry(QStringLiteral("mnuEdit_Remove"))->setText(QStringLiteral("&Remove Network(s)"));
    entry(QStringLiteral("mnuEdit_Clear"))->setText(QStringLiteral("&Clear Networks"));
    entry(QStringLiteral("mnuEdit_ChannelManager"))->setVisible(false);
    button(QStringLiteral("CHANNELMANAGER"))->setVisible(false);
    if (!keepSave)
        app_.document.setSaveCommands({});
}

void MainWindow::rcInitialize() {
    hideEditingTools();
    menu(QStringLiteral("mnuEdit"))->menuAction()->setVisible(false);
    menu(QStringLiteral("mnuView"))->menuAction()->setVisible(false);
    showSaveTools(true);
}

void MainWindow::setModified(int type, bool flag) {
    app_.document.setModified(type, flag);
}

void MainWindow::syncSaveCommands() {
    const SaveCommands &c = app_.document.saveCommands();
    button(QStringLiteral("SAVE"))->setEnabled(c.saveButton);
    entry(QStringLiteral("mnuFile_Save"))->setEnabled(c.saveEntry);
    button(QStringLiteral("SAVEAS"))->setEnabled(c.saveAsButton);
    entry(QStringLiteral("mnuFile_SaveAs"))->setEnabled(c.saveAsEntry);
}

// The core question gets three actions. Two save the share bank through SAVE and the database
// through SAVEDATABASE, each succeeding only if its mark is cleared afterwards. The third tells
// the database page that its data was dropped. The save commands are resynced afterwards because
// the answer may have saved or dropped data.
int MainWindow::askSaveChanges() {
    SaveChangesActions actions;
    actions.saveShareBank = [this] {
        runCommand(QStringLiteral("SAVE"));
        return !app_.document.shareModified();
    };
    actions.saveDatabase = [this] {
        runCommand(QStringLiteral("SAVEDATABASE"));
        return !app_.document.dbModified();
    };
    actions.databaseDropped = [this] { pages_[kTabDatabase]->databaseDropped(); };
    const int answer = vantor::askSaveChanges(app_, prompter_, actions);
    syncSaveCommands();
    return answer;
}

// on also marks the application not idle, which makes FileMenuCommands refuse drags. The wait
// cursor is set only if no override cursor exists, and turning off pops every override cursor on
// the stack.
void MainWindow::displayProcessingMsg(bool on, const QString &text) {
    app_.idle = !on;
    for (Tab t : {kTabLogo, kTabDatabase})
        pages_[t]->setBusy(on);
    if (on) {
        processing_->setStatus(text.isEmpty() ? QStringLiteral("Processing...") : text);
        // Centres the indicator on the window.
        processing_->move(geometry().center() - processing_->rect().center());
        processing_->show();
        processing_->raise();
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        processing_->hide();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    for (const char *m : {"mnuFile", "mnuEdit", "mnuCommand", "mnuHelp", "mnuView"})
        setMenuEnabled(latin(m), !on);
    // The toolbar and tabs come back only when no link work is running either.
    toolBar_->setEnabled(!on && !linkBusy_);
    tabBar_->setEnabled(!on && !linkBusy_);
}

void MainWindow::showAbout() {
    auto *dlg = new AboutDialog(prompter_, this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->open();
}

// Left and Right on the tab strip are consumed, so the keyboard arrows cannot switch tabs.
bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == tabBar_ && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Left || k == Qt::Key_Right)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// closeApproved_ lets a later close, such as the one closeNow queues, through without asking
// again. When SaveAndClose leaves any mark set, app_.exiting is cleared and the window stays.
void MainWindow::closeEvent(QCloseEvent *event) {
    if (closeApproved_) {
        event->accept();
        return;
    }
    switch (decideExit(app_, prompter_)) {
    case ExitDecision::Refuse:
        event->ignore();
        return;
    case ExitDecision::SaveAndClose: {
        // The database is saved whichever tab is shown; a save that fails keeps the window.
        Document &doc = app_.document;
        // A modified user database is saved with SAVEDATABASE, which skips SAVE's tab check. SAVE
        // does nothing on the STB Info tab, and the mark it leaves keeps the window open.
        runCommand(doc.dbModified() && !doc.isShareBank() ? QStringLiteral("SAVEDATABASE")
                                                          : QStringLiteral("SAVE"));
        if (doc.dbModified() || doc.shareModified()) {
            app_.exiting = false;
            event->ignore();
            return;
        }
        break;
    }
    case ExitDecision::Close:
        if (app_.connected && commands_.contains(QStringLiteral("EXIT_DISCONNECT"))) {
            // The box is reset first; the window closes when that is done.
            event->ignore();
            runCommand(QStringLiteral("EXIT_DISCONNECT"));
            return;
        }
        break;
    }
    closeApproved_ = true;
    event->accept();
}

void MainWindow::closeNow() {
    // Setting closeApproved_ first makes closeEvent accept without the exit question.
    closeApproved_ = true;
    // Queued: the request may come from inside the close that started the disconnect.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

} // namespace vantor::gui
