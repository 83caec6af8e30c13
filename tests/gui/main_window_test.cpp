// The main window: start state, tab changes, routing, the Test menu, the processing
// indicator, the save-changes question and shut-down.
#include "dbcodec.h"
#include "gui_fixture.h"

#include "shell/about_dialog.h"
#include "shell/command_keys.h"
#include "shell/command_tables.h"
#include "shell/editor_page.h"
#include "shell/file_dialogs.h"
#include "shell/processing_window.h"
#include "shell/status_panels.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace vantor;
using namespace vantor::gui;

namespace {

// Sets a header with only fileType filled in. The tests use 4 for a user database and 6 for a
// share bank.
void setFileType(AppState &app, int type) {
    SsuHeader h;
    h.fileType = static_cast<uint16_t>(type);
    app.document.setHeader(h);
}

// Declares commands as a page does and records what the main window routes to it.
class RecordingPage : public EditorPage {
  public:
    QStringList keys; // the commands it takes
    // The keys that runCommand received, in call order.
    QStringList ran;
    QString addCaption; // the caption it gives ADD
    // Applied to every declared command at once.
    bool enabled = true;
    // Counts the showPage calls.
    int shows = 0;
    // Counts the databaseDropped calls.
    int drops = 0;
    // Builds one PageCommand per key. Only ADD gets the caption; every other key gets an empty
    // one, and all share the same enabled flag.
    QList<PageCommand> commands() const override {
        QList<PageCommand> out;
        for (const QString &k : keys)
            out << PageCommand{stored(k), k == "ADD" ? addCaption : QString(), enabled};
        return out;
    }
    void runCommand(const QString &key) override { ran << key; }
    void showPage() override { ++shows; }
    void databaseDropped() override { ++drops; }
    // Emits the page's own signals, as a real page would when its commands change or its data is
    // edited.
    void changeCommands() { emit commandsChanged(); }
    void markModified() { emit modified(); }

  private:
    // Returns the matching string from cmd::kPageCommands itself, not a copy. A key outside that
    // table maps to cmd::kExport for "EXPORT" and to cmd::kImport for anything else.
    static const char *stored(const QString &key) {
        for (const char *k : cmd::kPageCommands)
            if (key == QLatin1String(k))
                return k;
        return key == "EXPORT" ? cmd::kExport : cmd::kImport;
    }
};

// Converts the char strings of the command tables for comparison with QString values.
QString latin(const char *s) {
    return QString::fromLatin1(s);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void startState();
    void menuCaptionsAndShortcuts();
    void tabsInOrderAndArrowKeysIgnored();
    void clickingSelectedTabDoesNothing();
    void databaseTabShowsEditAndView();
    void databaseTabCancelKeepsPreviousTab();
    void connectedStateOnStbInfoTab();
    void testMenuAppearsOnPanelDoubleClick();
    void testMenuEntries();
    void processingIndicatorLocksTheWindow();
    void editAndViewRouteToDatabasePage();
    void exportImportFollowActiveTab();
    void setModifiedEnablesSave();
    void askSaveChangesAnswers_data();
    void askSaveChangesAnswers();
    void exitAsksDatabaseQuestionFirst();
    void exitCancelKeepsWindow();
    void exitRefusedWhileBusy();
    void exitWhileConnectedDisconnectsFirst();
    void aboutBox();
    void saveDialogAddsTheFilterExtension();
};

void MainWindowTest::startState() {
    GuiFixture f;
    MainWindow &w = *f.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Vantor Tool - v") + latin(VANTOR_VERSION_TEXT));
    // Every button in table order, with its start visibility and tooltip.
    const QList<QAction *> actions = w.toolBar()->actions();
    // There is one toolbar action per kToolButtons entry, in the same order, each named by its
    // key.
    QCOMPARE(actions.size(), qsizetype(std::size(kToolButtons)));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const ToolButtonDef &d = kToolButtons[i];
        QCOMPARE(actions[i]->objectName(), latin(d.key));
        QVERIFY2(actions[i]->isVisible() == d.shownAtStart, d.key);
    }
    QCOMPARE(w.button("CONFIG")->toolTip(), QStringLiteral("Change the Configuration setting"));
    QCOMPARE(w.button("NEW")->toolTip(), QStringLiteral("Create a FLASH bank file"));
    QCOMPARE(w.button("RECV")->toolTip(), QStringLiteral("Receive file from STB..."));
    // A button without a tooltip of its own shows its menu entry's text, never its key.
    QCOMPARE(w.button("MOVEUP")->toolTip(), QStringLiteral("Move Up"));
    QCOMPARE(w.button("SORT")->toolTip(), QStringLiteral("Field Order"));
    QCOMPARE(w.button("SAVEAS")->toolTip(), QStringLiteral("Save As"));
    // Every button with a picture must have a tooltip that is neither empty nor its own key.
    for (const ToolButtonDef &d : kToolButtons)
        if (d.picture) {
            QVERIFY2(!w.button(latin(d.key))->toolTip().isEmpty(), d.key);
            QVERIFY2(w.button(latin(d.key))->toolTip() != latin(d.key), d.key);
        }
    // Menus and entries.
    QVERIFY(shown(w.menu("mnuFile")->menuAction()));
    QVERIFY(shown(w.menu("mnuCommand")->menuAction()));
    QVERIFY(!shown(w.menu("mnuEdit")->menuAction()));
    QVERIFY(!shown(w.menu("mnuView")->menuAction()));
    QVERIFY(!shown(w.menu("mnuTest")->menuAction()));
    for (const char *n :
         {"mnuFile_New", "mnuFile_Open", "mnuFile_OpenImage", "mnuFile_Config", "mnuFile_Exit",
          "mnuFile_AutoSSU", "mnuOpt_Connect", "mnuOpt_Send", "mnuOpt_Receive", "mnuFile_SuperSSU"})
        QVERIFY2(shown(w.entry(latin(n))), n);
    for (const char *n : {"mnuFile_Save", "mnuFile_SaveAs", "mnuOpt_Disconnect",
                          "mnuFile_ExportImageBin", "mnuFile_ExportImageRcu"})
        QVERIFY2(!shown(w.entry(latin(n))), n);
    // The SuperSSU entry is shown but disabled at start.
    QVERIFY(!w.entry("mnuFile_SuperSSU")->isEnabled());
    QCOMPARE(w.tabBar()->currentIndex(), int(kTabStbInfo));
    QVERIFY(!f.app.document.dbModified());
    QVERIFY(!f.app.document.shareModified());
    QVERIFY(!f.app.document.imageMode());
    // The image share file lives in the application's temp path.
    QCOMPARE(f.app.document.imageShareFile(), f.app.tempPath + QStringLiteral("imageShare.ssu"));
}

void MainWindowTest::menuCaptionsAndShortcuts() {
    GuiFixture f;
    MainWindow &w = *f.window;
    for (const MenuEntryDef &e : kMenuEntries) {
        QAction *a = w.entry(latin(e.name));
        QVERIFY2(a, e.name);
        // Entries without a caption in the table are only checked for existence.
        if (!e.caption)
            continue;
        // DB_Initialize renames three Edit entries later; at start they carry their own.
        QCOMPARE(a->text(), latin(e.caption));
        QCOMPARE(a->shortcut(), QKeySequence(latin(e.shortcut)));
    }
    QStringList captions;
    for (QAction *a : w.menuBar()->actions())
        captions << a->text();
    // The menu bar order is fixed, and Test comes last without an accelerator.
    QCOMPARE(captions, (QStringList{"&File", "&Command", "&Edit", "&View", "&Help", "Test"}));
}

void MainWindowTest::tabsInOrderAndArrowKeysIgnored() {
    GuiFixture f;
    QTabBar *tabs = f.window->tabBar();
    QCOMPARE(tabs->count(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(tabs->tabText(i), latin(kTabs[i].caption));
        QCOMPARE(tabs->tabData(i).toString(), latin(kTabs[i].key));
    }
    tabs->setFocus();
    // Arrow keys on the focused tab bar leave the STB information tab selected.
    QTest::keyClick(tabs, Qt::Key_Right);
    QTest::keyClick(tabs, Qt::Key_Left);
    QCOMPARE(tabs->currentIndex(), int(kTabStbInfo));
}

void MainWindowTest::clickingSelectedTabDoesNothing() {
    GuiFixture f;
    MainWindow &w = *f.window;
    auto *db = new RecordingPage;
    w.setPage(kTabDatabase, db);
    // Counts the tabShown emissions.
    QSignalSpy spy(&w, &MainWindow::tabShown);
    // The first selection of the tab emits tabShown once and calls the page's showPage once.
    w.selectTab(kTabDatabase);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(db->shows, 1);
    // A click on the selected tab: no steps run.
    QTest::mouseClick(w.tabBar(), Qt::LeftButton, {}, w.tabBar()->tabRect(kTabDatabase).center());
    w.selectTab(kTabDatabase);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(db->shows, 1);
    QCOMPARE(w.prevTab(), int(kTabDatabase));
}

void MainWindowTest::databaseTabShowsEditAndView() {
    GuiFixture f;
    MainWindow &w = *f.window;
    w.selectTab(kTabDatabase);
    QVERIFY(shown(w.menu("mnuEdit")->menuAction()));
    QVERIFY(shown(w.menu("mnuView")->menuAction()));
    QVERIFY(shown(w.button("SAVE")));
    QVERIFY(shown(w.button("SAVEAS")));
    // On the database tab the Edit entries carry network captions.
    QCOMPARE(w.entry("mnuEdit_Add")->text(), QStringLiteral("Add &New Network"));
    QCOMPARE(w.entry("mnuEdit_Remove")->text(), QStringLiteral("&Remove Network(s)"));
    QCOMPARE(w.entry("mnuEdit_Clear")->text(), QStringLiteral("&Clear Networks"));
    QVERIFY(!shown(w.entry("mnuEdit_ChannelManager")));
    QVERIFY(!shown(w.button("CHANNELMANAGER")));
    // Back on the STB information tab every editing tool is hidden again.
    w.selectTab(kTabStbInfo);
    for (const char *k : kEditingButtons)
        QVERIFY2(!shown(w.button(latin(k))), k);
    QVERIFY(!shown(w.menu("mnuEdit")->menuAction()));
    QVERIFY(!shown(w.entry("mnuFile_Save")));
    // Key maps: Save and Save As shown, Save As disabled without a share bank.
    w.selectTab(kTabRC);
    QVERIFY(shown(w.button("SAVE")));
    QVERIFY(!w.button("SAVEAS")->isEnabled());
    QVERIFY(!shown(w.menu("mnuEdit")->menuAction()));
}

void MainWindowTest::databaseTabCancelKeepsPreviousTab() {
    GuiFixture f;
    MainWindow &w = *f.window;
    w.selectTab(kTabLogo);
    f.app.document.setDbModified(true);
    // Cancel on the unsaved-database question aborts the switch. The Logo tab stays current and
    // the modified flag stays set.
    f.prompter.queue(PromptAnswer::Cancel);
    w.selectTab(kTabDatabase);
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].text,
             QStringLiteral("The database data has not been saved!\r\n Do you want to save it?"));
    QCOMPARE(w.tabBar()->currentIndex(), int(kTabLogo));
    QCOMPARE(w.prevTab(), int(kTabLogo));
    QVERIFY(f.app.document.dbModified());
}

void MainWindowTest::connectedStateOnStbInfoTab() {
    GuiFixture f;
    MainWindow &w = *f.window;
    f.app.connected = true;
    // The connected caption is appended to the base caption after two spaces.
    w.setConnectedCaption(QStringLiteral("DVB-S VANTOR"));
    w.updateLinkCommands();
    QCOMPARE(w.windowTitle(), MainWindow::baseCaption() + QStringLiteral("  DVB-S VANTOR"));
    QVERIFY(shown(w.button("DISCONNECT")));
    QVERIFY(shown(w.entry("mnuOpt_Disconnect")));
    // While connected, Connect and Config are disabled on both the toolbar and the menu.
    QVERIFY(!w.button("CONNECT")->isEnabled());
    QVERIFY(!w.button("CONFIG")->isEnabled());
    QVERIFY(!w.entry("mnuOpt_Connect")->isEnabled());
    QVERIFY(!w.entry("mnuFile_Config")->isEnabled());
    // Another tab hides the button; coming back shows it.
    w.selectTab(kTabRC);
    w.selectTab(kTabStbInfo);
    QVERIFY(shown(w.button("DISCONNECT")));
    QCOMPARE(w.windowTitle(), MainWindow::baseCaption() + QStringLiteral("  DVB-S VANTOR"));
    // After disconnecting, the caption falls back to the base and Connect is enabled again.
    f.app.connected = false;
    w.updateLinkCommands();
    QVERIFY(!shown(w.button("DISCONNECT")));
    QVERIFY(w.button("CONNECT")->isEnabled());
    QCOMPARE(w.windowTitle(), MainWindow::baseCaption());
}

void MainWindowTest::testMenuAppearsOnPanelDoubleClick() {
    // Each panel gets a fresh fixture, so every double-click starts from a hidden Test menu.
    for (int panel = 1; panel <= 4; ++panel) {
        GuiFixture f;
        MainWindow &w = *f.window;
        QVERIFY(!shown(w.menu("mnuTest")->menuAction()));
        QTest::mouseDClick(w.panels()->panel(panel), Qt::LeftButton);
        QVERIFY(shown(w.menu("mnuTest")->menuAction()));
    }
}

void MainWindowTest::testMenuEntries() {
    GuiFixture f;
    MainWindow &w = *f.window;
    // With key maps active, five Test entries run but only two put up a message: the current file
    // type as "16" and the internal version.
    f.app.document.setActiveType(kActiveKeyMaps);
    w.entry("mnuTest_CurFileType")->trigger();
    w.entry("mnuTest_InternalVersion")->trigger();
    w.entry("mnuTest_CheckAllF")->trigger();
    w.entry("mnuTest_ShowGlobal")->trigger();
    w.entry("mnuTest_SetGlobal")->trigger();
    QCOMPARE(f.prompter.texts(),
             (QStringList{"16", "The Internal Version is 1.2.2 Build 0425.1500"}));
}

void MainWindowTest::processingIndicatorLocksTheWindow() {
    GuiFixture f;
    MainWindow &w = *f.window;
    // Entering processing clears app.idle, shows the indicator and disables the toolbar, the tab
    // bar, five menus and the database page. The RC page stays enabled.
    w.displayProcessingMsg(true, QStringLiteral("Loading..."));
    QVERIFY(!f.app.idle);
    QVERIFY(w.processingWindow()->isVisible());
    QVERIFY(!w.toolBar()->isEnabled());
    QVERIFY(!w.tabBar()->isEnabled());
    for (const char *m : {"mnuFile", "mnuEdit", "mnuCommand", "mnuHelp", "mnuView"})
        QVERIFY2(!w.menu(latin(m))->menuAction()->isEnabled(), m);
    QVERIFY(!w.page(kTabDatabase)->isEnabled());
    QVERIFY(w.page(kTabRC)->isEnabled());
    // Leaving processing restores idle and enables everything again.
    w.displayProcessingMsg(false);
    QVERIFY(f.app.idle);
    QVERIFY(!w.processingWindow()->isVisible());
    QVERIFY(w.toolBar()->isEnabled());
    QVERIFY(w.tabBar()->isEnabled());
    QVERIFY(w.menu("mnuFile")->isEnabled());
    QVERIFY(w.page(kTabDatabase)->isEnabled());
}

void MainWindowTest::editAndViewRouteToDatabasePage() {
    GuiFixture f;
    MainWindow &w = *f.window;
    auto *db = new RecordingPage;
    db->keys = {"ADD",    "REMOVE",         "CLEAR", "MOVEDOWN", "MOVEUP",
                "MOVETO", "CHANNELMANAGER", "SORT",  "REFRESH"};
    db->addCaption = "Add New Network";
    w.setPage(kTabDatabase, db);
    w.selectTab(kTabDatabase);
    const char *entries[] = {
        "mnuEdit_Add",    "mnuEdit_Remove", "mnuEdit_Clear",          "mnuEdit_MoveDown",
        "mnuEdit_MoveUp", "mnuEdit_MoveTo", "mnuEdit_ChannelManager", "mnuView_FieldOrder",
        "mnuView_Refresh"};
    // Each Edit and View entry reaches the page in table order. Field Order runs SORT and Refresh
    // runs REFRESH, so the recorded keys equal the declared ones.
    for (const char *e : entries)
        w.entry(latin(e))->trigger();
    QCOMPARE(db->ran, db->keys);
    // The toolbar buttons run the same commands, captioned as the page says.
    db->ran.clear();
    w.button("ADD")->trigger();
    w.button("SORT")->trigger();
    QCOMPARE(db->ran, (QStringList{"ADD", "SORT"}));
    // The page's caption for ADD becomes both the button's tooltip and the menu entry's text.
    QCOMPARE(w.button("ADD")->toolTip(), QStringLiteral("Add New Network"));
    QCOMPARE(w.entry("mnuEdit_Add")->text(), QStringLiteral("Add New Network"));
    QVERIFY(shown(w.button("MOVETO")));
    QVERIFY(shown(w.button("SEP6"))); // the separator before a shown button
    // Enabling follows the page's declaration when it changes.
    db->enabled = false;
    db->changeCommands();
    QVERIFY(!w.button("REMOVE")->isEnabled());
    QVERIFY(!w.entry("mnuEdit_Remove")->isEnabled());
    // A key the page does not declare is not shown.
    QVERIFY(!shown(w.entry("mnuFile_ExportDB")));
    // The page's change marks the database under edit.
    QVERIFY(!f.app.document.dbModified());
    // A database file is set first. The page's modified signal then marks it modified and enables
    // Save.
    f.app.document.setDbFile(f.path("db.ssu"));
    db->markModified();
    QVERIFY(f.app.document.dbModified());
    QVERIFY(w.button("SAVE")->isEnabled());
    // On another tab the keys are not the page's.
    w.selectTab(kTabStbInfo);
    QVERIFY(!shown(w.button("ADD")));
    db->ran.clear();
    // On another tab, ADD is not routed to the database page.
    w.runCommand("ADD");
    QVERIFY(db->ran.isEmpty());
}

void MainWindowTest::exportImportFollowActiveTab() {
    GuiFixture f;
    MainWindow &w = *f.window;
    RecordingPage *pages[5];
    // Only the RC and database pages declare EXPORT and IMPORT.
    for (int t = 0; t < 5; ++t) {
        pages[t] = new RecordingPage;
        if (t == kTabRC || t == kTabDatabase)
            pages[t]->keys = {"EXPORT", "IMPORT"};
        w.setPage(static_cast<Tab>(t), pages[t]);
    }
    for (int t = 0; t < 5; ++t) {
        w.selectTab(static_cast<Tab>(t));
        w.entry("mnuFile_Export")->trigger();
        w.entry("mnuFile_Import")->trigger();
    }
    // Export and Import triggered on each tab reach only the active tab's page, so those two pages
    // record two keys and the rest record none.
    for (int t = 0; t < 5; ++t) {
        const qsizetype expected = (t == kTabRC || t == kTabDatabase) ? 2 : 0;
        QCOMPARE(pages[t]->ran.size(), expected);
    }
}

void MainWindowTest::setModifiedEnablesSave() {
    GuiFixture f;
    MainWindow &w = *f.window;
    w.selectTab(kTabDatabase);
    // Sets up the database tab before changing the file type and the modified flags.
    w.dbInitialize(false);
    // A user database under edit.
    setFileType(f.app, 4);
    w.setModified(kActiveUserDb, true);
    QVERIFY(f.app.document.dbModified());
    QVERIFY(!f.app.document.shareModified());
    QVERIFY(w.button("SAVE")->isEnabled());
    QVERIFY(w.entry("mnuFile_Save")->isEnabled());
    QVERIFY(!w.button("SAVEAS")->isEnabled());
    // A share bank: both flags, Save As enabled.
    f.app.document.setDbModified(false);
    // Type 6, a share bank, sets both flags and enables Save As. Clearing the flag then disables
    // Save.
    setFileType(f.app, 6);
    w.setModified(kActiveDefaultDb, true);
    QVERIFY(f.app.document.dbModified());
    QVERIFY(f.app.document.shareModified());
    QVERIFY(w.button("SAVEAS")->isEnabled());
    w.setModified(kActiveDefaultDb, false);
    QVERIFY(!w.button("SAVE")->isEnabled());
    QVERIFY(!w.entry("mnuFile_Save")->isEnabled());
    // Logos and key maps touch only the share-bank flag; other types nothing.
    w.setModified(kActiveTvLogo, true);
    QVERIFY(f.app.document.shareModified());
    QVERIFY(!f.app.document.dbModified());
    w.setModified(KRX_FILE_WHOLE_FLASH, false);
    QVERIFY(f.app.document.shareModified());
}

void MainWindowTest::askSaveChangesAnswers_data() {
    QTest::addColumn<bool>("share");
    QTest::addColumn<bool>("db");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("drops");
    // Each row gives the two flags, the single queued answer, the code askSaveChanges returns, the
    // saves run and the database drops. "share cancel" sets both flags, and its Cancel returns the
    // same code as "db cancel".
    QTest::newRow("nothing") << false << false << int(PromptAnswer::Yes) << 6 << 0 << 0;
    QTest::newRow("share yes") << true << false << int(PromptAnswer::Yes) << 3 << 1 << 0;
    QTest::newRow("share no") << true << false << int(PromptAnswer::No) << 5 << 0 << 0;
    QTest::newRow("share cancel") << true << true << int(PromptAnswer::Cancel) << 4 << 0 << 0;
    QTest::newRow("db yes") << false << true << int(PromptAnswer::Yes) << 2 << 1 << 0;
    QTest::newRow("db no") << false << true << int(PromptAnswer::No) << 5 << 0 << 1;
    QTest::newRow("db cancel") << false << true << int(PromptAnswer::Cancel) << 4 << 0 << 0;
}

void MainWindowTest::askSaveChangesAnswers() {
    QFETCH(bool, share);
    QFETCH(bool, db);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(int, saves);
    QFETCH(int, drops);
    GuiFixture f;
    MainWindow &w = *f.window;
    auto *page = new RecordingPage;
    w.setPage(kTabDatabase, page);
    int saved = 0;
    // The saves succeed: their marks go off.
    w.setCommand(QStringLiteral("SAVE"), [&] {
        ++saved;
        f.app.document.setShareModified(false);
    });
    w.setCommand(QStringLiteral("SAVEDATABASE"), [&] {
        ++saved;
        f.app.document.setDbModified(false);
    });
    f.app.document.setShareModified(share);
    f.app.document.setDbModified(db);
    // A database file is set, so a drop shows up as a cleared file name.
    f.app.document.setDbFile(f.path("db.ssu"));
    f.prompter.queue(static_cast<PromptAnswer>(answer));
    QCOMPARE(w.askSaveChanges(), result);
    QCOMPARE(saved, saves);
    QCOMPARE(page->drops, drops);
    // Any set flag makes the first question a Yes/No/Cancel prompt. When the share flag is set,
    // that question is the share-bank one.
    if (share || db)
        QCOMPARE(f.prompter.shown()[0].buttons, PromptButtons::YesNoCancel);
    if (share) {
        QCOMPARE(f.prompter.shown()[0].text,
                 QStringLiteral("The sharebank data has not been saved!\r\nDo you want to save "
                                "it?"));
    }
    // Answering No to the database question drops it: the page hears databaseDropped and the file
    // name is cleared.
    if (drops)
        QVERIFY(f.app.document.dbFile().isEmpty());
}

void MainWindowTest::exitAsksDatabaseQuestionFirst() {
    GuiFixture f;
    MainWindow &w = *f.window;
    // The database is saved on any tab; a save that fails keeps the window open.
    int saved = 0;
    bool works = false;
    w.setCommand(QStringLiteral("SAVEDATABASE"), [&] {
        ++saved;
        if (works) {
            f.app.document.setDbModified(false);
            f.app.document.setShareModified(false);
        }
    });
    f.app.document.setDbModified(true);
    f.app.document.setShareModified(true);
    // The first Yes runs a save that leaves the flags set, so close() is refused and app.exiting
    // stays false.
    f.prompter.queue(PromptAnswer::Yes);
    QVERIFY(!w.close());
    QVERIFY(!f.app.exiting);
    works = true;
    // Now the save clears both flags. One Yes to the database question is enough, and no
    // share-bank question follows, so two prompts are shown in all.
    f.prompter.queue(PromptAnswer::Yes);
    QVERIFY(w.close());
    QCOMPARE(f.prompter.shown().size(), 2);
    const Prompt &p = f.prompter.shown()[0];
    QCOMPARE(p.text, QStringLiteral("Do you want to save database before exit?"));
    QCOMPARE(p.title, QStringLiteral("Exit Vantor Tool"));
    QCOMPARE(p.icon, PromptIcon::Question);
    QCOMPARE(saved, 2);
}

void MainWindowTest::exitCancelKeepsWindow() {
    GuiFixture f;
    MainWindow &w = *f.window;
    f.app.document.setShareModified(true);
    // With only the share flag set, the question asks about the remote control setting. Cancel
    // refuses the close and the window stays visible.
    f.prompter.queue(PromptAnswer::Cancel);
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QVERIFY(!f.app.exiting);
    QCOMPARE(f.prompter.texts(),
             QStringList{"Do you want to save remote controll setting before exit?"});
}

void MainWindowTest::exitRefusedWhileBusy() {
    GuiFixture f;
    MainWindow &w = *f.window;
    // While processing, close() is refused before any question. Once idle, with nothing modified,
    // it closes.
    w.displayProcessingMsg(true);
    QVERIFY(!w.close());
    QVERIFY(f.prompter.shown().isEmpty());
    w.displayProcessingMsg(false);
    QVERIFY(w.close());
}

void MainWindowTest::exitWhileConnectedDisconnectsFirst() {
    GuiFixture f;
    MainWindow &w = *f.window;
    f.app.connected = true;
    int disconnects = 0;
    // The disconnect command clears the connection and then calls closeNow, which finishes the
    // shutdown.
    w.setCommand(QStringLiteral("EXIT_DISCONNECT"), [&] {
        ++disconnects;
        f.app.connected = false;
        w.closeNow();
    });
    f.app.document.setDbModified(true);
    // No to the database question leads on to the disconnect command, run exactly once.
    f.prompter.queue(PromptAnswer::No);
    w.close();
    QCOMPARE(disconnects, 1);
    // QTRY_VERIFY polls the event loop until the window is hidden or the timeout passes.
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(f.prompter.texts(), QStringList{"Do you want to save database before exit?"});
}

void MainWindowTest::aboutBox() {
    GuiFixture f;
    f.window->entry("mnuHelp_About")->trigger();
    // The About dialog is found as a child of the main window.
    auto *about = f.window->findChild<AboutDialog *>();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Vantor Tool"));
    QCOMPARE(about->findChild<QLabel *>("lblTitle")->text(), QStringLiteral("Vantor Tool"));
    QCOMPARE(about->findChild<QLabel *>("lblVersion")->text(), QStringLiteral("Version ") +
                                                                   latin(VANTOR_VERSION_TEXT) +
                                                                   QStringLiteral(", @20121106"));
    // System info shows one message whose text starts with "Qt ".
    about->findChild<QPushButton *>("cmdSysInfo")->click();
    QCOMPARE(f.prompter.shown().size(), 1);
    QVERIFY(f.prompter.texts()[0].startsWith(QStringLiteral("Qt ")));
    about->close();
}

void MainWindowTest::saveDialogAddsTheFilterExtension() {
    // Only a single "*.ext" pattern gives a suffix. "*" or two patterns give an empty string.
    QCOMPARE(filterSuffix(QStringLiteral("Flash Data File (*.ssu)")), QStringLiteral("ssu"));
    QCOMPARE(filterSuffix(QStringLiteral("(*.bin)")), QStringLiteral("bin"));
    QCOMPARE(filterSuffix(QStringLiteral("All (*)")), QString());
    QCOMPARE(filterSuffix(QStringLiteral("Pictures (*.bmp *.jpg)")), QString());
    // The desktop's dialog: a name typed without an extension gets the chosen filter's.
    QTemporaryDir dir;
    FileRequest r;
    r.save = true;
    r.title = QStringLiteral("Save As");
    // The filter is written as description|pattern pairs separated by '|'.
    r.filter = QStringLiteral("Flash Data File (*.ssu)|*.ssu|(*.bin)|*.bin");
    r.startFolder = dir.path();
    bool typed = false;
    // Runs once the modal file dialog's loop starts. If no Qt-drawn QFileDialog with a
    // fileNameEdit is active, it returns early, typed stays false and the check below fails.
    QTimer::singleShot(0, [&typed] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *name = dlg ? dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name)
            return;
        name->setText(QStringLiteral("received"));
        typed = true;
        // accept is invoked by name, as a slot, on the dialog found.
        QMetaObject::invokeMethod(dlg, "accept");
    });
    const QString chosen = QtFileDialogs().choose(nullptr, r);
    QVERIFY(typed);
    // The chosen filter's ".ssu" is appended to the typed name "received".
    QCOMPARE(chosen, QDir(dir.path()).filePath(QStringLiteral("received.ssu")));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
