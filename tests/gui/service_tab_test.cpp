// Tabs 2 and 3 of the database window: the network/transponder tree, the service grid's
// columns, Add New Channel, moves that wrap, remove, the Channel Manager dialog, the sort
// type boxes of a default database and the Test menu's "Refresh GridTV".
#include "database_page_fixture.h"
#include "dbcodec.h"

#include "database/channel_manager_dialog.h"
#include "database/database_window.h"
#include "database/form_dialog.h"
#include "database/grid_tab.h"
#include "database/grid_view.h"

#include "database/channel_manager.h"
#include "database/service_forms.h"
#include "database/sort_type.h"
#include "database/working_db.h"
#include "editing/grid_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace vantor;
using namespace vantor::gui;

namespace {

// A main window on the TV tab: Astra (DVB-S, transponders 1 and 2) with TV channels 1..3 and
// radio channel 1, the DVB-T network with TV channel 1; channel 2 in favourite list 1.
struct ServiceFixture : DatabasePageFixture {
    // Each service row sets a distinct LCN from 1 to 5, and only Radio has ServiceType 1, which
    // keeps it off the TV tab and puts it alone on the radio tab.
    ServiceFixture()
        : DatabasePageFixture(
              {"INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,IFChannelIdx,"
               "IFFreqIdx,TunerNo) VALUES (1,1,'Astra',19.2,0,0,0,0,0),(0,2,'DefaultNet-T',0,0,1,"
               "0,0,0)",
               "INSERT INTO SatTransponder "
               "(TransportNo,SatNo,SatName,Frequency,SymbolRate,SysType) "
               "VALUES "
               "(1,1,'Astra',11000,27500,0),(2,1,'Astra',11100,22000,0),(3,2,'T',474000,8,1)",
               "INSERT INTO SatService "
               "(ChannelNo,TransportNo,SatNo,SatName,ServiceType,ServiceName,"
               "ServiceID,ParentLock,Scramble,Skip,LCN,SysType) VALUES "
               "(1,1,1,'Astra',0,'One',11,0,0,0,1,0),(2,1,1,'Astra',0,'Two',12,0,0,0,2,0),"
               "(3,2,1,'Astra',0,'Three',13,0,0,0,3,0),(1,2,1,'Astra',1,'Radio',14,0,0,0,4,0),"
               "(1,3,2,'T',0,'Terra',15,0,0,0,5,1)",
               "INSERT INTO FavoriteList VALUES (1,'a'),(2,'b')",
               "INSERT INTO FavoriteListMember VALUES (1,0,2,0)"}) {
        openPage(DatabaseWindow::kTvChannels);
    }
    // tab() defaults to the TV page, but grid() always reads the TV tab's view, so checks on the
    // radio tab go through tab(p) and rows(p) instead.
    GridTab *tab(int p = DatabaseWindow::kTvChannels) const { return page->tab(p); }
    GridView *grid() const { return tab()->view(); }
    // Nodes are found by their shown text on page p, so callers must spell it as displayed,
    // including the padded transponder form "TP2 (   11100 KHz,22000 KS)".
    QTreeWidgetItem *node(const QString &text, int p = DatabaseWindow::kTvChannels) const {
        return DatabasePageFixture::node(p, text);
    }
    // "ChannelNo:ServiceName" of the shown rows.
    QStringList rows(int p = DatabaseWindow::kTvChannels) const { return shownRows(p, {0, 4}); }
};

} // namespace

class ServiceTabTest : public QObject {
    Q_OBJECT
  private slots:
    void treeAndGrid();
    void addThroughTheDialog();
    void movesWrapAndRemoveKeepsThePosition();
    void channelManagerAppliesAndCancels();
    void sortTypeBoxesForADefaultDatabase();
    void refreshGridTv();
};

void ServiceTabTest::treeAndGrid() {
    ServiceFixture f;
    QTreeWidget *tree = f.tab()->tree();
    // The DVB-T root is listed before the DVB-S root.
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("DVBT Network List"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("DVBS Network List"));
    // The DVB-T root has a child: it is chosen.
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("DVBT Network List"));
    // With the DVB-T root current, only Terra, the single TV service with SysType 1, is listed.
    QCOMPARE(f.rows(), QStringList{"1:Terra"});
    QVERIFY(f.node("TP2 (   11100 KHz,22000 KS)"));
    // Choosing the network lists Astra's TV channels from both transponders; Radio is left out
    // because it is a radio service.
    tree->setCurrentItem(f.node("Astra[19.2E]"));
    QCOMPARE(f.rows(), (QStringList{"1:One", "2:Two", "3:Three"}));
    // The caption reads current row over row count: the first of three rows.
    QCOMPARE(f.tab()->positionCaption()->text(), QStringLiteral("1 / 3"));
    // Column 4 is the service name column, the same column rows() reads for the name.
    QCOMPARE(f.grid()->currentIndex().column(), 4);
    for (int hidden : {2, 21, 25})
        QVERIFY(f.grid()->isColumnHidden(hidden));
    // The header text is compared exactly as the model gives it, spelling included.
    QCOMPARE(f.tab()->model()->headerData(15, Qt::Horizontal).toString(),
             QStringLiteral("Audio Volumn"));
    // Column 10 shows ParentLock 0 as "Unlock"; the Channel Manager test later expects "Lock"
    // there.
    QCOMPARE(f.tab()->model()->index(0, 10).data().toString(), QStringLiteral("Unlock"));
    // QVERIFY2 reports the failing key, so one broken button is named.
    for (const char *k :
         {"ADD", "REMOVE", "CLEAR", "MOVEUP", "MOVEDOWN", "MOVETO", "CHANNELMANAGER"})
        QVERIFY2(shown(f.window->button(k)) && f.window->button(k)->isEnabled(), k);
    // On a transponder node only Three, the one TV channel on TP2, is listed and Channel Manager
    // is disabled.
    tree->setCurrentItem(f.node("TP2 (   11100 KHz,22000 KS)"));
    QCOMPARE(f.rows(), QStringList{"3:Three"});
    QVERIFY(!f.window->button("CHANNELMANAGER")->isEnabled());
    // The radio tab shows only the network with radio services.
    f.page->setCurrentPage(DatabaseWindow::kRadioChannels);
    // The radio tab starts on the DVB-S root because only Astra carries a radio service.
    QCOMPARE(f.tab(DatabaseWindow::kRadioChannels)->tree()->currentItem()->text(0),
             QStringLiteral("DVBS Network List"));
    QCOMPARE(f.rows(DatabaseWindow::kRadioChannels), QStringList{"1:Radio"});
    // TP1 has no radio service, so it has no node on the radio tab.
    QVERIFY(!f.node("TP1 (   11000 KHz,27500 KS)", DatabaseWindow::kRadioChannels));
}

void ServiceTabTest::addThroughTheDialog() {
    ServiceFixture f;
    f.tab()->tree()->setCurrentItem(f.node("TP2 (   11100 KHz,22000 KS)"));
    // The handler is registered before runCommand("ADD") below, which opens the dialog.
    whenModal<AddNewChannelDialog>([](AddNewChannelDialog *d) {
        using F = AddNewChannelForm;
        QCOMPARE(d->windowTitle(), QStringLiteral("Add New Channel"));
        // The network and transport choices start from the tree node chosen above, TP2.
        QCOMPARE(d->choice(F::kNetwork)->currentText(), QStringLiteral("Astra[019.2] "));
        QCOMPARE(d->choice(F::kTransport)->currentText(), QStringLiteral("TP2 (11100,22000)"));
        // The proposed number is 4, one past Three, the highest TV channel on Astra.
        QCOMPARE(d->edit(F::kChannelNo)->text(), QStringLiteral("4"));
        typeInto(d->edit(F::kPmtPid), "8192");
        // The PMT PID field takes at most three characters: "8192" becomes "819".
        QCOMPARE(d->edit(F::kPmtPid)->text(), QStringLiteral("819"));
        d->accept(); // no service ID: stays open
        QVERIFY(d->isVisible());
        typeInto(d->edit(F::kServiceId), "99");
        typeInto(d->edit(F::kProgramName), "New");
        // Asking for number 2 puts the new channel at place 2, so the channels from 2 upward move
        // one place on.
        typeInto(d->edit(F::kChannelNo), "2");
        d->check(F::kLock)->setChecked(true);
        d->accept();
    });
    f.window->runCommand("ADD");
    QCOMPARE(f.tab()->tree()->currentItem()->text(0),
             QStringLiteral("TP2 (   11100 KHz,22000 KS)"));
    // On TP2 the list shows New at 2 and Three moved from 3 to 4; the new row is current.
    QCOMPARE(f.rows(), (QStringList{"2:New", "4:Three"}));
    QCOMPARE(f.grid()->currentIndex().row(), 0);
    QVERIFY(f.app.document.dbModified());
    // The new row is stored with its lock, the three-digit PMT PID and LCN 1.
    QCOMPARE(f.app.db->countRows("FROM SatService WHERE ServiceName='New' AND ParentLock=1 AND "
                                 "pmtPID=819 AND LCN=1"),
             1);
    // The favourite of Two follows it to 3.
    QCOMPARE(f.app.db->countRows("FROM FavoriteListMember WHERE ChannelNo=3"), 1);
}

void ServiceTabTest::movesWrapAndRemoveKeepsThePosition() {
    ServiceFixture f;
    f.tab()->tree()->setCurrentItem(f.node("DVBS Network List"));
    // Row 2 is Three, the last of the three DVB-S TV channels.
    f.grid()->makeCurrent(2);
    f.window->runCommand("MOVEDOWN"); // the last goes to the first place
    QCOMPARE(f.rows(), (QStringList{"1:Three", "2:One", "3:Two"}));
    QCOMPARE(f.grid()->currentIndex().row(), 0);
    f.window->runCommand("MOVEUP"); // and back to the last
    QCOMPARE(f.rows(), (QStringList{"1:One", "2:Two", "3:Three"}));
    QCOMPARE(f.grid()->currentIndex().row(), 2);

    f.grid()->makeCurrent(1);
    // The queued Yes answers the confirmation box that REMOVE shows.
    f.prompter.queue(PromptAnswer::Yes);
    f.window->runCommand("REMOVE");
    QCOMPARE(f.prompter.texts().last(),
             QStringLiteral("Are you sure to remove the selected channel(s)?"));
    // Two is removed and Three is renumbered from 3 to 2.
    QCOMPARE(f.rows(), (QStringList{"1:One", "2:Three"}));
    // The current row stays at index 1, which now holds Three.
    QCOMPARE(f.grid()->currentIndex().row(), 1);
    // The favourite membership of the removed channel 2 goes with it.
    QCOMPARE(f.app.db->countRows("FROM FavoriteListMember"), 0);
}

void ServiceTabTest::channelManagerAppliesAndCancels() {
    ServiceFixture f;
    f.tab()->tree()->setCurrentItem(f.node("DVBS Network List"));
    f.grid()->makeCurrent(1);
    whenModal<ChannelManagerDialog>([](ChannelManagerDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Channel Manager"));
        QCOMPARE(d->favouriteBox()->itemText(0), QStringLiteral("1-MUSIC"));
        QCOMPARE(d->sysTypeBox()->currentText(), QStringLiteral("DVB S"));
        // Right list 0 holds the one member of favourite list 1, shown as zero-padded number and
        // name.
        QCOMPARE(d->rightList(0)->count(), 1);
        QCOMPARE(d->rightList(0)->item(0)->text(), QStringLiteral("0002 Two"));
        // Apply stays disabled until something is moved.
        QVERIFY(!d->applyButton()->isEnabled());
        d->leftList(1)->item(0)->setSelected(true); // One to the locked list
        d->moveSelected(1, true);
        // The moved item carries its channel number, 1, in Qt::UserRole.
        QCOMPARE(d->rightList(1)->item(0)->data(Qt::UserRole).toInt(), 1);
        QVERIFY(d->applyButton()->isEnabled());
        // The Ok button is found by its label, mnemonic included, and clicked.
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("&Ok"))
                b->click();
    });
    // Clearing the flag first lets the check after the dialog prove that the dialog set it.
    f.app.document.setDbModified(false);
    f.window->runCommand("CHANNELMANAGER");
    // Row 0, One, now shows "Lock", and the current row is kept.
    QCOMPARE(f.tab()->model()->index(0, 10).data().toString(), QStringLiteral("Lock"));
    QCOMPARE(f.grid()->currentIndex().row(), 1);
    QVERIFY(f.app.document.dbModified());
    // DVB-T channel 1 stays unlocked.
    QCOMPARE(f.app.db->countRows("FROM SatService WHERE ParentLock=1"), 1);

    whenModal<ChannelManagerDialog>([](ChannelManagerDialog *d) {
        d->leftList(0)->item(0)->setSelected(true);
        d->moveSelected(0, true);
        d->reject(); // Cancel: nothing applied
    });
    f.window->runCommand("CHANNELMANAGER");
    // The membership count is still 1 after the cancelled dialog.
    QCOMPARE(f.app.db->countRows("FROM FavoriteListMember"), 1);
}

void ServiceTabTest::sortTypeBoxesForADefaultDatabase() {
    ServiceFixture f;
    QComboBox *tv = f.page->sortTypeBox(DatabaseWindow::kTvChannels);
    QComboBox *radio = f.page->sortTypeBox(DatabaseWindow::kRadioChannels);
    QVERIFY(!tv->isVisible()); // a user database: no sort type
    SsuHeader bank;
    bank.fileType = KRX_FILE_SHARE_BANK; // the tab reads "Default DB"
    f.app.document.setHeader(bank);
    // The page is switched away and back before the box's visibility is checked.
    f.page->setCurrentPage(DatabaseWindow::kRadioChannels);
    f.page->setCurrentPage(DatabaseWindow::kTvChannels);
    QVERIFY(tv->isVisible());
    // A default database offers 15 sort types.
    QCOMPARE(tv->count(), 15);
    QCOMPARE(tv->currentText(), QStringLiteral("channel"));
    f.app.document.setDbModified(false);
    // Emitting activated stands in for a user choice of index 1.
    emit tv->activated(1);
    QCOMPARE(f.page->sortType(), 1);
    // The radio box follows the choice made in the TV box.
    QCOMPARE(radio->currentIndex(), 1);
    QVERIFY(f.app.document.dbModified());
    // Another file loaded: the boxes show its sort type.
    storeSortType(*f.app.db, kNewSortType);
    f.app.document.announceDatabaseLoaded();
    // kNewSortType shows as "channel", the same text as before index 1 was chosen.
    QCOMPARE(tv->currentText(), QStringLiteral("channel"));
}

void ServiceTabTest::refreshGridTv() {
    ServiceFixture f;
    f.tab()->tree()->setCurrentItem(f.node("DVBS Network List"));
    // The row is changed in the database directly, so the grid shows the old name until refreshed.
    f.app.db->exec("UPDATE SatService SET ServiceName='Renamed' WHERE ChannelNo=1 AND SysType=0");
    f.page->refreshTvGrid(); // the Test menu entry's handler (program.cpp)
    QCOMPARE(f.rows().first(), QStringLiteral("1:Renamed"));
}

QTEST_MAIN(ServiceTabTest)
#include "service_tab_test.moc"
