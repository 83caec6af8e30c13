// The database window and the grid mechanism every tab shares: page commands per tab,
// the networks tab end to end, cell checks and refusals, drop-down cells, header sorting,
// Ctrl+N and the find field.
#include "database_page_fixture.h"

#include "database/database_window.h"
#include "database/form_dialog.h"
#include "database/grid_tab.h"
#include "database/grid_view.h"
#include "shell/command_keys.h"
#include "shell/command_tables.h"
#include "shell/program.h"

#include "database/network_forms.h"
#include "database/working_db.h"
#include "editing/grid_editor.h"
#include "editing/grid_model.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace vantor;
using namespace vantor::gui;

namespace {

QString latin(const char *s) {
    return QString::fromLatin1(s);
}

// A main window with its database page over a working database of three networks.
struct DatabaseFixture : DatabasePageFixture {
    DatabaseFixture()
        : DatabasePageFixture(
              {"INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,"
               "IFChannelIdx,IFFreqIdx,TunerNo) VALUES (1,1,'Astra',19.2,0,0,0,0,0),"
               "(2,2,'Hotbird',13,0,0,0,0,1),(3,3,'Thor',-0.8,0,0,0,0,0)"}) {
        openPage();
    }
    GridTab *networks() const { return page->tab(DatabaseWindow::kNetworks); }
    GridView *grid() const { return networks()->view(); }
    QStringList names() const { return shownRows(DatabaseWindow::kNetworks, {2}); }
};

// Starts editing a cell and returns its editor.
QLineEdit *editCell(GridView *grid, int row, int column) {
    const QModelIndex i = grid->model()->index(row, column);
    grid->setCurrentIndex(i);
    grid->edit(i);
    return grid->viewport()->findChild<QLineEdit *>();
}

// A grid over the LNB table with a list-valued column, to drive the drop-down cells.
class LnbTestEditor : public GridEditor {
  public:
    const GridDescriptor &descriptor() const override {
        static const GridDescriptor s{"SatLNB",
                                      {{.field = "idx", .caption = "No.", .sortField = "idx"},
                                       {.field = "LoFreq",
                                        .caption = "LoFreq",
                                        .kind = ColumnKind::Integer,
                                        .maximum = 65535},
                                       {.field = "LNBType",
                                        .caption = "LNB Type",
                                        .widthTwips = 1500,
                                        .kind = ColumnKind::List,
                                        .list = &ValueLists::listLnbType}},
                                      {QStringLiteral("idx")},
                                      "idx",
                                      "idx",
                                      2};
        return s;
    }
    Scope scope() const override { return {}; }
    const GridTexts &texts() const override {
        static const GridTexts t{"Refresh LNB", "Add LNB", "Edit LNB", "", "", ""};
        return t;
    }
    const MoveDeclaration *moveDeclaration() const override { return nullptr; }
    const QList<FormField> &addFields() const override {
        static const QList<FormField> none;
        return none;
    }
    std::unique_ptr<EditForm> addForm(EditContext &) override { return nullptr; }
    EditResult add(EditContext &, EditForm &) override { return {}; }
    EditResult remove(EditContext &, const QList<int> &) override { return {}; }
    EditResult clear(EditContext &) override { return {}; }
};

} // namespace

class DatabaseWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void everyCommandKeyReachesAHandler();
    void tabsAndTheirCommands();
    void networksEndToEnd();
    void moveToAndMoveUp();
    void undoAndRedoFromTheEditMenu();
    void keystrokesAndRefusedCells();
    void dropDownCells();
    void headerSortFlipsAndKeepsTheRow();
    void ctrlNAddsBeforeFileNew();
    void findAsYouType();
};

void DatabaseWindowTest::everyCommandKeyReachesAHandler() {
    GuiFixture f;
    addEditorsAndCommands(*f.window);
    QStringList keys;
    for (const ToolButtonDef &b : kToolButtons)
        if (b.picture)
            keys << latin(b.key);
    for (const MenuEntryDef &e : kMenuEntries)
        if (*e.command)
            keys << latin(e.command);
    // The Super SSU entry is shown but always disabled: the command line converts.
    const QString alwaysDisabled = latin(cmd::kSuperSsu);
    for (const QString &k : keys)
        QVERIFY2(f.window->handles(k) || k == alwaysDisabled, qPrintable(k));
}

void DatabaseWindowTest::tabsAndTheirCommands() {
    DatabaseFixture f;
    MainWindow &w = *f.window;
    QTabWidget *tabs = f.page->tabs();
    const QStringList captions = {"Network(dvb-s)", "Transponder    ", "TV Channel",
                                  "Radio Channel",  "LNB Info(dvb-s)", "&Connect Info(dvb-s)"};
    QCOMPARE(tabs->count(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(tabs->tabText(i), captions[i]);
    const struct {
        int tab;
        const char *add, *remove, *clear;
    } cases[] = {
        {0, "Add New Network", "Remove Network(s)", "Clear Network(s)"},
        {1, "Add New Transponder", "Remove Transponder(s)", "Clear Transponder(s)"},
        {2, "Add New Channel", "Remove Channel(s)", "Clear Channel(s)"},
        {3, "Add New Channel", "Remove Channel(s)", "Clear Channel(s)"},
        {4, "Add New LNB", "Remove LNB(s)", "Clear LNB(s)"},
        {5, "Add New ConnectInfo", "Remove ConnectInfo(s)", "Clear ConnectInfo(s)"},
    };
    for (const auto &c : cases) {
        tabs->setCurrentIndex(c.tab);
        QCOMPARE(w.button("ADD")->toolTip(), latin(c.add));
        QCOMPARE(w.entry("mnuEdit_Add")->text(), latin(c.add));
        QCOMPARE(w.button("REMOVE")->toolTip(), latin(c.remove));
        QCOMPARE(w.entry("mnuEdit_Clear")->text(), latin(c.clear));
        QCOMPARE(shown(w.entry("mnuEdit_MoveTo")), c.tab <= 3);
        QCOMPARE(shown(w.button("CHANNELMANAGER")), c.tab == 2 || c.tab == 3);
    }
    // The connection tab adds while DVB-S networks exist; the network tab with three networks
    // offers everything.
    QVERIFY(w.button("ADD")->isEnabled());
    tabs->setCurrentIndex(0);
    for (const char *k : {"ADD", "REMOVE", "CLEAR", "MOVEUP", "MOVEDOWN", "MOVETO", "SORT"})
        QVERIFY2(shown(w.button(latin(k))) && w.button(latin(k))->isEnabled(), k);
    QVERIFY(shown(w.entry("mnuFile_ExportDB")));
    QVERIFY(shown(w.entry("mnuFile_ImportDB")));
    QVERIFY(shown(w.entry("mnuFile_SEPDB")));
    // Left and Right on the tab strip do not switch tabs.
    tabs->tabBar()->setFocus();
    QTest::keyClick(tabs->tabBar(), Qt::Key_Right);
    QCOMPARE(tabs->currentIndex(), 0);
    // Without a file, Add is off; Export DB and Import DB go when the page does.
    f.app.document.setDbFile(QString());
    f.page->showPage();
    QVERIFY(!w.button("ADD")->isEnabled());
    QVERIFY(!shown(w.entry("mnuFile_ExportDB")));
    w.selectTab(kTabStbInfo);
    QVERIFY(!shown(w.button("REMOVE")));
    // The window closes only with the main window.
    QVERIFY(!f.page->close());
}

void DatabaseWindowTest::networksEndToEnd() {
    DatabaseFixture f;
    MainWindow &w = *f.window;
    QCOMPARE(f.names(), (QStringList{"Astra", "Hotbird", "Thor"}));
    QCOMPARE(f.grid()->currentIndex().column(), 2);
    QCOMPARE(f.networks()->positionCaption()->text(), QStringLiteral("1 / 3"));
    QVERIFY(f.grid()->isColumnHidden(1) && f.grid()->isColumnHidden(5));

    // Add at place 1 through the dialog.
    whenModal<AddNewNetworkDialog>([](AddNewNetworkDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Add New Network(dvb-s)"));
        QCOMPARE(d->edit(AddNewNetworkForm::kNo)->text(), QStringLiteral("4"));
        typeInto(d->edit(AddNewNetworkForm::kNo), "1");
        typeInto(d->edit(AddNewNetworkForm::kSatelliteName), "Eutelsat");
        typeInto(d->edit(AddNewNetworkForm::kLongitude), "7");
        d->accept();
    });
    w.runCommand("ADD");
    QCOMPARE(f.names(), (QStringList{"Eutelsat", "Astra", "Hotbird", "Thor"}));
    QCOMPARE(f.grid()->currentIndex().row(), 0);
    QVERIFY(f.app.document.dbModified());
    QCOMPARE(f.networks()->positionCaption()->text(), QStringLiteral("1 / 4"));

    // Remove two selected rows; No to the first question changes nothing.
    f.grid()->clearSelection();
    f.grid()->selectionModel()->select(f.grid()->model()->index(1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f.grid()->selectionModel()->select(f.grid()->model()->index(3, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f.prompter.queue(PromptAnswer::No);
    w.runCommand("REMOVE");
    QCOMPARE(f.names().size(), 4);
    f.prompter.queue(PromptAnswer::Yes);
    w.runCommand("REMOVE");
    QCOMPARE(f.names(), (QStringList{"Eutelsat", "Hotbird"}));
    QCOMPARE(f.networks()->positionCaption()->text().right(1), QStringLiteral("2"));

    // The default DVB-T network is made once and never shown on this tab.
    f.app.document.setDbModified(false);
    f.page->createNetWork();
    f.page->createNetWork();
    QCOMPARE(f.app.db->countRows("FROM SatNetwork WHERE SysType=1"), 1);
    QCOMPARE(f.names().size(), 2);
    QVERIFY(f.app.document.dbModified());

    // Clear: both questions, then an empty grid with Remove off.
    f.prompter.queue(PromptAnswer::Yes);
    f.prompter.queue(PromptAnswer::Yes);
    w.runCommand("CLEAR");
    QCOMPARE(f.names(), QStringList{});
    QVERIFY(!w.button("REMOVE")->isEnabled());
    QCOMPARE(f.networks()->positionCaption()->text(), QStringLiteral("0 / 0"));
}

void DatabaseWindowTest::moveToAndMoveUp() {
    DatabaseFixture f;
    MainWindow &w = *f.window;
    f.grid()->makeCurrent(2);
    whenModal<ChannelMoveToDialog>([](ChannelMoveToDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Move To..."));
        QCOMPARE(d->findChild<QLabel *>("field0")->text(), QStringLiteral("3"));
        typeInto(d->edit(ChannelMoveToForm::kMoveTo), "9x"); // the letter is refused
        QCOMPARE(d->edit(ChannelMoveToForm::kMoveTo)->text(), QStringLiteral("9"));
        d->accept(); // out of range: stays open with the message
        QVERIFY(d->isVisible());
        typeInto(d->edit(ChannelMoveToForm::kMoveTo), "1");
        d->accept();
    });
    w.runCommand("MOVETO");
    QCOMPARE(f.prompter.texts(), QStringList{"The Net No. only can move to 1 to 3."});
    QCOMPARE(f.names(), (QStringList{"Thor", "Astra", "Hotbird"}));
    QCOMPARE(f.grid()->currentIndex().row(), 0);
    w.runCommand("MOVEDOWN");
    QCOMPARE(f.names(), (QStringList{"Astra", "Thor", "Hotbird"}));
    QCOMPARE(f.grid()->currentIndex().row(), 1);
    // Two rows selected: Move Up refuses with its message.
    f.grid()->selectAll();
    w.runCommand("MOVEUP");
    QCOMPARE(f.prompter.texts().last(),
             QStringLiteral("Please only select one satellite to move."));
}

void DatabaseWindowTest::undoAndRedoFromTheEditMenu() {
    DatabaseFixture f;
    MainWindow &w = *f.window;
    QAction *undo = w.entry("mnuEdit_Undo"), *redo = w.entry("mnuEdit_Redo");
    QCOMPARE(undo->shortcut(), QKeySequence("Ctrl+Z"));
    QCOMPARE(redo->shortcut(), QKeySequence("Ctrl+Shift+Z"));
    QVERIFY(undo->isVisible());
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    f.grid()->makeCurrent(2);
    w.runCommand("MOVEUP");
    QCOMPARE(f.names(), (QStringList{"Astra", "Thor", "Hotbird"}));
    QVERIFY(f.app.document.dbModified());
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo Move Network 3 to 2"));
    undo->trigger();
    QCOMPARE(f.names(), (QStringList{"Astra", "Hotbird", "Thor"}));
    QVERIFY(!f.app.document.dbModified()); // back where the file was opened
    QVERIFY(!undo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("&Redo Move Network 3 to 2"));
    redo->trigger();
    QCOMPARE(f.names(), (QStringList{"Astra", "Thor", "Hotbird"}));
    QVERIFY(f.app.document.dbModified());
    QVERIFY(!redo->isEnabled());
}

void DatabaseWindowTest::keystrokesAndRefusedCells() {
    DatabaseFixture f;
    // Keystrokes that break the column's rule are removed.
    QLineEdit *e = editCell(f.grid(), 0, 3);
    QVERIFY(e);
    e->selectAll();
    QTest::keyClicks(e, "12.34");
    QCOMPARE(e->text(), QStringLiteral("12.3"));
    QTest::keyClick(e, Qt::Key_Return); // stored on the next turn of the event loop
    QTRY_COMPARE(f.grid()->model()->index(0, 3).data().toString(), QStringLiteral("12.3"));
    QVERIFY(f.app.document.dbModified());

    e = editCell(f.grid(), 0, 2);
    e->selectAll();
    QTest::keyClicks(e, "O'Neil");
    QCOMPARE(e->text(), QStringLiteral("ONeil")); // a typed apostrophe goes at once
    // A paste keeps what fits the rule.
    e->clear();
    e->insert(QStringLiteral("A\"very long satellite name"));
    emit e->textEdited(e->text());
    QCOMPARE(e->text(), QStringLiteral("Avery long satel"));

    // A refused value: the message, and the old value stays.
    e->setText(QStringLiteral("Hotbird"));
    QTest::keyClick(e, Qt::Key_Return);
    QTRY_COMPARE(f.prompter.texts(), QStringList{"Satellite Name:Hotbird  has Exist!"});
    QCOMPARE(f.grid()->model()->index(0, 2).data().toString(), QStringLiteral("Astra"));
    // Locked columns take no edit.
    QVERIFY(!editCell(f.grid(), 0, 0));
}

void DatabaseWindowTest::dropDownCells() {
    GuiFixture f;
    f.app.db = WorkingDatabase::create(f.app.dbFile, f.prompter);
    f.app.db->exec("INSERT INTO SatLNB (idx,LoFreq,LNBType) VALUES (1,9750,2),(2,5150,1)");
    GridTab tab(std::make_unique<LnbTestEditor>(), "Add &New", f.prompter);
    tab.resize(500, 300);
    tab.bind(f.app.db.get());
    tab.show();
    GridView *grid = tab.view();
    QListWidget *list = grid->dropDown();
    const QModelIndex cell = grid->model()->index(0, 2);
    QCOMPARE(cell.data().toString(), QStringLiteral("Ku band"));

    // A click on the cell's button opens the list under the cell, on the cell's text.
    grid->setCurrentIndex(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      GridView::buttonRect(grid->visualRect(cell)).center());
    QVERIFY(list->isVisible());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Ku band"));
    QCOMPARE(list->width(), grid->columnWidth(2));
    QVERIFY(list->geometry().top() >= grid->visualRect(cell).bottom());
    // Enter stores the chosen text.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!list->isVisible());
    QCOMPARE(cell.data().toString(), QStringLiteral("Uni-Ku"));
    QCOMPARE(f.app.db->maxValue("LNBType", "FROM SatLNB WHERE idx=1"), 3);
    // Escape closes without storing; a row change closes it too.
    grid->openDropDown(cell);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QCOMPARE(cell.data().toString(), QStringLiteral("Uni-Ku"));
    grid->openDropDown(cell);
    grid->setCurrentIndex(grid->model()->index(1, 2));
    QVERIFY(!list->isVisible());
    // A list cell takes no typed text: a double click opens its list.
    QVERIFY(!editCell(grid, 1, 2));
    QVERIFY(list->isVisible());
    // Near the bottom of the grid the list opens above the cell.
    tab.resize(500, 120);
    QApplication::processEvents();
    grid->openDropDown(grid->model()->index(1, 2));
    QVERIFY(list->geometry().bottom() <
            grid->visualRect(grid->model()->index(1, 2)).top() + grid->viewport()->y());
}

void DatabaseWindowTest::headerSortFlipsAndKeepsTheRow() {
    DatabaseFixture f;
    f.grid()->makeCurrent(1); // Hotbird
    QHeaderView *header = f.grid()->horizontalHeader();
    const auto click = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, 5));
    };
    click(3); // longitude, ascending
    QCOMPARE(f.names(), (QStringList{"Thor", "Hotbird", "Astra"}));
    QCOMPARE(f.grid()->currentIndex().row(), 1);
    click(3); // flips
    QCOMPARE(f.names(), (QStringList{"Astra", "Hotbird", "Thor"}));
    click(2); // another column starts ascending
    QCOMPARE(f.names(), (QStringList{"Astra", "Hotbird", "Thor"}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    f.grid()->makeCurrent(0);
    f.window->runCommand("SORT"); // replays a click on the current column: flips
    QCOMPARE(f.names(), (QStringList{"Thor", "Hotbird", "Astra"}));
    QCOMPARE(f.grid()->currentIndex().row(), 2); // Astra stays current
    // The networks' order is the file's: a sort marks it changed.
    QVERIFY(f.app.document.dbModified());
}

void DatabaseWindowTest::ctrlNAddsBeforeFileNew() {
    DatabaseFixture f;
    int fileNew = 0;
    f.window->setCommand("NEW", [&fileNew] { ++fileNew; });
    f.window->activateWindow();
    f.grid()->setFocus();
    bool dialog = false;
    whenModal<AddNewNetworkDialog>([&dialog](AddNewNetworkDialog *d) {
        dialog = true;
        d->reject();
    });
    QTest::keyClick(f.grid(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(dialog);
    QCOMPARE(fileNew, 0);
    QVERIFY(!f.app.document.dbModified()); // cancelled: nothing changed
    // F5 in the grid re-reads the view.
    f.app.db->exec("UPDATE SatNetwork SET SatName='Changed' WHERE SatNo=1");
    QTest::keyClick(f.grid(), Qt::Key_F5);
    QCOMPARE(f.names().first(), QStringLiteral("Changed"));
}

void DatabaseWindowTest::findAsYouType() {
    DatabaseFixture f;
    QLineEdit *find = f.networks()->findField();
    QTest::keyClicks(find, "bird");
    QCOMPARE(f.names(), QStringList{"Hotbird"});
    QCOMPARE(f.networks()->positionCaption()->text(), QStringLiteral("1 / 1"));
    // Commands act on the rows as shown.
    f.prompter.queue(PromptAnswer::Yes);
    f.window->runCommand("REMOVE");
    QCOMPARE(f.names(), QStringList{});
    find->clear();
    QCOMPARE(f.names(), (QStringList{"Astra", "Thor"}));
}

QTEST_MAIN(DatabaseWindowTest)
#include "database_window_test.moc"
