// Review Changes and Find Duplicates in the main window: the entries and the Save button's
// menu follow the open database, the review reaches the window, and a duplicate chosen in
// its window is selected in its tab.
#include "database_page_fixture.h"

#include "database/database_window.h"
#include "database/find_duplicates_dialog.h"
#include "database/grid_tab.h"
#include "database/grid_view.h"
#include "database/review_commands.h"

#include "database/working_db.h"
#include "review/change_review.h"
#include "review/opened_tables.h"

#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace vantor;
using namespace vantor::gui;

namespace {

// Two DVB-S networks; services 1..3 on transponder 1 of Astra, 2 and 3 sharing their
// identifiers.
struct ReviewFixture : DatabasePageFixture {
    ReviewFixture()
        : DatabasePageFixture(
              {"INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,"
               "IFChannelIdx,IFFreqIdx,TunerNo) VALUES (1,1,'Astra',19.2,0,0,0,0,0),"
               "(2,2,'Hotbird',13,0,0,0,0,1)",
               "INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,"
               "Polarization,OrgNID,TSID,SysType) VALUES (1,1,'Astra',11000,27500,0,1,5,0)",
               "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,SatName,ServiceType,"
               "ServiceName,ServiceID,SysType) VALUES (1,1,1,'Astra',0,'a',1,0),"
               "(2,1,1,'Astra',0,'b',2,0),(3,1,1,'Astra',0,'c',2,0)"}) {
        openPage();
        commands = new ReviewCommands(*window, *page);
    }
    ReviewCommands *commands = nullptr;
};

} // namespace

class ReviewWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void entriesFollowTheOpenDatabase();
    void reviewReachesTheWindow();
    void chosenDuplicateIsSelectedInItsTab();
};

void ReviewWindowsTest::entriesFollowTheOpenDatabase() {
    ReviewFixture f;
    f.app.document.setDbFile(QString());
    MainWindow &w = *f.window;
    QAction *review = w.entry("mnuFile_ReviewChanges");
    QAction *duplicates = w.entry("mnuEdit_FindDuplicates");
    QVERIFY(review && duplicates);
    QCOMPARE(review->text(), QString("Review Chan&ges..."));
    QVERIFY(!review->isEnabled());
    QVERIFY(!duplicates->isEnabled());
    auto *save = qobject_cast<QToolButton *>(w.toolBar()->widgetForAction(w.button("SAVE")));
    QVERIFY(save);
    QCOMPARE(save->menu(), f.commands->saveMenu());
    QCOMPARE(save->menu()->actions().at(0)->text(), QString("Review Changes..."));
    f.app.document.setDbFile(f.path("db.ssu"));
    QVERIFY(review->isEnabled());
    QVERIFY(duplicates->isEnabled());
    QVERIFY(save->menu()->actions().at(0)->isEnabled());
}

void ReviewWindowsTest::reviewReachesTheWindow() {
    ReviewFixture f;
    QVERIFY(keepOpenedTables(*f.app.db));
    f.app.db->exec("UPDATE SatNetwork SET SatName='Astra 1' WHERE SatNo=1");
    QStringList shown;
    f.commands->showReview = [&](const ChangeReview &r) { shown = reviewText(r); };
    f.window->runCommand("REVIEWCHANGES");
    QCOMPARE(shown, (QStringList{"Networks", "  Changed: Astra 1 (No. 1)",
                                 "    SatName: Astra -> Astra 1"}));
    // Without the copy the box says so and nothing is shown.
    QFile::remove(openedTablesPath(f.app.db->path()));
    shown.clear();
    f.window->runCommand("REVIEWCHANGES");
    QVERIFY(shown.isEmpty());
    QCOMPARE(f.prompter.texts().last(), QString("No copy of the database as it was opened"));
}

void ReviewWindowsTest::chosenDuplicateIsSelectedInItsTab() {
    ReviewFixture f;
    f.app.db->exec("UPDATE SatNetwork SET SatName='Astra' WHERE SatNo=2");
    f.window->selectTab(kTabStbInfo);
    f.window->runCommand("FINDDUPLICATES");
    FindDuplicatesDialog *dialog = f.commands->duplicatesWindow();
    QVERIFY(dialog && dialog->isVisible());
    QTreeWidget *tree = dialog->tree();
    QCOMPARE(tree->topLevelItemCount(), 2);
    // The second service of the identifiers' group: channel 3 on the TV tab.
    tree->setCurrentItem(tree->topLevelItem(1)->child(1));
    QCOMPARE(f.window->currentTab(), kTabDatabase);
    QCOMPARE(f.page->currentPage(), int(DatabaseWindow::kTvChannels));
    QCOMPARE(f.page->tab(DatabaseWindow::kTvChannels)->view()->currentNumber(), 3);
    // The second network of the name group: place 2 on the network tab.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    QCOMPARE(f.page->currentPage(), int(DatabaseWindow::kNetworks));
    QCOMPARE(f.page->tab(DatabaseWindow::kNetworks)->view()->currentNumber(), 2);
    // Closing the file closes the window.
    f.app.document.setDbFile(QString());
    QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(ReviewWindowsTest)
#include "review_windows_test.moc"
