// Tab 1 of the database window: the network tree and the column set it chooses, the Add New
// Transport dialog, Batch Add with its status text, moves, remove, clear and cell keystrokes.
#include "database_page_fixture.h"

#include "database/database_window.h"
#include "database/form_dialog.h"
#include "database/grid_tab.h"
#include "database/grid_view.h"

#include "database/network_editor.h"
#include "database/transponder_forms.h"
#include "database/working_db.h"
#include "editing/grid_model.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace vantor;
using namespace vantor::gui;

namespace {

// A main window on the transponder tab over Astra (two transponders), the DVB-T network
// (one) and a DVB-S network without transponders.
struct TransponderFixture : DatabasePageFixture {
    TransponderFixture()
        : DatabasePageFixture(
              {"INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,IFChannelIdx,"
               "IFFreqIdx,TunerNo) VALUES "
               "(1,1,'Astra',19.2,0,0,0,0,0),(0,2,'DefaultNet-T',0,0,1,0,0,"
               "0),(2,3,'Ku Empty',5,0,0,0,0,0)",
               "INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,"
               "Polarization,isHD,OrgNID,TSID,NID,SysType) VALUES (1,1,'Astra',11000,27500,"
               "0,0,1,2,3,0),(2,2,'DefaultNet-T',474000,1,0,0,0,0,0,1),(3,1,'Astra',11100,"
               "22000,1,0,0,0,0,0)"}) {
        openPage(DatabaseWindow::kTransponders);
    }
    GridTab *tab() const { return page->tab(DatabaseWindow::kTransponders); }
    GridView *grid() const { return tab()->view(); }
    QTreeWidgetItem *node(const QString &text) const {
        return DatabasePageFixture::node(DatabaseWindow::kTransponders, text);
    }
    // "TransportNo:Frequency" of the shown rows.
    QStringList rows() const { return shownRows(DatabaseWindow::kTransponders, {0, 3}); }
};

} // namespace

class TransponderTabTest : public QObject {
    Q_OBJECT
  private slots:
    void treeChoosesRowsAndColumns();
    void addThroughTheDialog();
    void batchAddReportsInTheStatusBar();
    void movesRemoveAndClear();
    void keystrokesInCells();
};

void TransponderTabTest::treeChoosesRowsAndColumns() {
    TransponderFixture f;
    QTreeWidget *tree = f.tab()->tree();
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("DVBT Networks"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("DVBS Networks"));
    QCOMPARE(tree->topLevelItem(1)->childCount(), 1); // the network without transponders is not
    QVERIFY(tree->topLevelItem(0)->isExpanded() && tree->topLevelItem(1)->isExpanded());
    // Both roots have children: the DVB-T root is chosen, with the DVB-T columns.
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("DVBT Networks"));
    QCOMPARE(f.tab()->model()->columnCount(), 17);
    QCOMPARE(f.tab()->model()->index(0, 4).data().toString(), QStringLiteral("7"));
    QVERIFY(f.grid()->isColumnHidden(1) && f.grid()->isColumnHidden(16));
    // A root takes no Add, Remove or Clear (its networks do); nor the moves that follow
    // Remove.
    for (const char *k : {"ADD", "REMOVE", "CLEAR", "MOVEDOWN"})
        QVERIFY2(!f.window->button(k)->isEnabled(), k);
    QVERIFY(!f.tab()->canAdd() && !f.tab()->canRemove() && !f.tab()->canClear());

    tree->setCurrentItem(f.node("Astra[19.2E]"));
    QCOMPARE(f.tab()->model()->columnCount(), 11);
    QCOMPARE(f.rows(), (QStringList{"1:11000", "3:11100"}));
    QVERIFY(f.grid()->isColumnHidden(10) && !f.grid()->isColumnHidden(9));
    QCOMPARE(f.tab()->positionCaption()->text(), QStringLiteral("1 / 2"));
    QCOMPARE(f.grid()->currentIndex().column(), 2);
    for (const char *k : {"ADD", "REMOVE", "CLEAR"})
        QVERIFY2(f.window->button(k)->isEnabled(), k);
    // The move tools are hidden on this tab; the Edit entries stay and follow Move To.
    for (const char *k : {"MOVEUP", "MOVEDOWN", "MOVETO", "CHANNELMANAGER"})
        QVERIFY2(!shown(f.window->button(k)), k);
    for (const char *e : {"mnuEdit_MoveUp", "mnuEdit_MoveTo"})
        QVERIFY2(shown(f.window->entry(e)) && f.window->entry(e)->isEnabled(), e);
    QCOMPARE(f.tab()->actionButton(0)->text(), QStringLiteral("Batch Add "));

    // F5 reads the chosen node again (a network renamed elsewhere shows).
    NetworkEditor networks;
    EditContext ctx{*f.app.db, f.prompter, {}};
    QCOMPARE(networks.storeCell(ctx, {1}, networks.descriptor().column("SatName"), "Astra 2"),
             EditOutcome::Done);
    QTest::keyClick(f.grid(), Qt::Key_F5);
    QCOMPARE(f.tab()->model()->index(0, 2).data().toString(), QStringLiteral("Astra 2"));
}

void TransponderTabTest::addThroughTheDialog() {
    TransponderFixture f;
    f.tab()->tree()->setCurrentItem(f.node("Astra[19.2E]"));
    whenModal<AddNewTransportDialog>([](AddNewTransportDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Add New Transport"));
        QCOMPARE(d->findChild<QGroupBox *>()->title(), QStringLiteral("DVB S"));
        QCOMPARE(d->edit(AddNewTransportForm::kTpNo)->text(), QStringLiteral("4"));
        QComboBox *names = d->choice(AddNewTransportForm::kSatName);
        QCOMPARE(names->count(), 2);
        QCOMPARE(names->currentText(), QStringLiteral("Astra"));
        typeInto(d->edit(AddNewTransportForm::kFreqS), "65536");
        QCOMPARE(d->edit(AddNewTransportForm::kFreqS)->text(), QStringLiteral("6553"));
        d->accept(); // no symbol rate: stays open
        QVERIFY(d->isVisible());
        typeInto(d->edit(AddNewTransportForm::kSymbolRate), "27500");
        typeInto(d->edit(AddNewTransportForm::kTpNo), "2");
        names->setCurrentText(QStringLiteral("Ku Empty"));
        d->choice(AddNewTransportForm::kPolarization)->setCurrentText(QStringLiteral("V"));
        d->accept();
    });
    f.window->runCommand("ADD");
    // The tree now has the network the transponder went to, chosen.
    QCOMPARE(f.tab()->tree()->currentItem()->text(0), QStringLiteral("Ku Empty[5.0E]"));
    QCOMPARE(f.rows(), QStringList{"2:6553"});
    QCOMPARE(f.grid()->currentIndex().row(), 0);
    QVERIFY(f.app.document.dbModified());
    QCOMPARE(f.app.db->countRows("FROM SatTransponder WHERE TransportNo=3 AND Frequency=474000"),
             1);

    // Ctrl+N in the grid opens the dialog too (DVB T frame on a DVB-T network).
    f.tab()->tree()->setCurrentItem(f.node("DefaultNet-T"));
    bool opened = false;
    whenModal<AddNewTransportDialog>([&opened](AddNewTransportDialog *d) {
        opened = true;
        QCOMPARE(d->findChild<QGroupBox *>()->title(), QStringLiteral("DVB T"));
        QCOMPARE(d->choice(AddNewTransportForm::kBandwidth)->currentText(), QStringLiteral("8"));
        d->reject();
    });
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(opened);
}

void TransponderTabTest::batchAddReportsInTheStatusBar() {
    TransponderFixture f;
    QFile file(f.path("list.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Ku Empty\r\n11000 H 27500\r\n11000 H 27500\r\nbad\r\n");
    file.close();
    f.dialogs.queue(f.path("list.txt"));
    f.app.document.setDbModified(false);
    QTest::mouseClick(f.tab()->actionButton(0), Qt::LeftButton);
    QCOMPARE(f.window->statusText(), QStringLiteral("1 transponder(s) added, 2 line(s) skipped"));
    QVERIFY(f.app.document.dbModified());
    QVERIFY(f.node("Ku Empty[5.0E]"));
    QCOMPARE(f.dialogs.requests().last().filter, QStringLiteral("*.txt|*.txt|*.*|*.*"));
}

void TransponderTabTest::movesRemoveAndClear() {
    TransponderFixture f;
    f.tab()->tree()->setCurrentItem(f.node("Astra[19.2E]"));
    // Numbers run over all networks: moving 1 down passes the DVB-T transponder.
    f.grid()->makeCurrent(0);
    f.window->runCommand("MOVEDOWN");
    QCOMPARE(f.rows(), (QStringList{"2:11000", "3:11100"}));
    QCOMPARE(f.grid()->currentIndex().row(), 0);

    f.grid()->makeCurrent(1);
    f.prompter.queue(PromptAnswer::Yes);
    f.window->runCommand("REMOVE");
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("Are you sure to remove the transport(s)?"));
    QCOMPARE(f.rows(), QStringList{"2:11000"});
    QCOMPARE(f.grid()->currentIndex().row(), 0);

    // A root clears nothing in the window; its network does.
    f.tab()->tree()->setCurrentItem(f.node("DVBS Networks"));
    QVERIFY(!f.window->entry("mnuEdit_Clear")->isEnabled());
    f.prompter.clear();
    f.window->runCommand("CLEAR");
    QVERIFY(f.prompter.texts().isEmpty());
    QCOMPARE(f.app.db->countRows("FROM SatTransponder"), 2);
    f.tab()->tree()->setCurrentItem(f.node("Astra[19.2E]"));
    f.prompter.queue(PromptAnswer::Yes);
    f.window->runCommand("CLEAR");
    QCOMPARE(f.prompter.texts().last(),
             QStringLiteral("Are you sure to remove all transports in Astra[19.2E]?"));
    QCOMPARE(f.app.db->countRows("FROM SatTransponder WHERE SatNo=1"), 0);
    QVERIFY(!f.node("Astra[19.2E]"));
    QCOMPARE(f.app.db->countRows("FROM SatTransponder"), 1);
    QCOMPARE(f.app.db->countRows("FROM SatNetwork"), 3); // networks stay
}

void TransponderTabTest::keystrokesInCells() {
    TransponderFixture f;
    f.tab()->tree()->setCurrentItem(f.node("Astra[19.2E]"));
    const QModelIndex cell = f.grid()->model()->index(0, 3);
    f.grid()->setCurrentIndex(cell);
    f.grid()->edit(cell);
    auto *e = f.grid()->viewport()->findChild<QLineEdit *>();
    QVERIFY(e);
    e->selectAll();
    QTest::keyClicks(e, "65536");
    QCOMPARE(e->text(), QStringLiteral("6553"));
    QTest::keyClick(e, Qt::Key_Return);
    QTRY_COMPARE(f.grid()->model()->index(0, 3).data().toString(), QStringLiteral("6553"));
    // The other cells of the row keep what they held.
    QCOMPARE(f.app.db->countRows("FROM SatTransponder WHERE TransportNo=1 AND OrgNID=1 AND "
                                 "TSID=2 AND NID=3 AND SymbolRate=27500"),
             1);
}

QTEST_MAIN(TransponderTabTest)
#include "transponder_tab_test.moc"
