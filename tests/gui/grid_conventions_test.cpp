// What a user of any grid editor expects of the database window's grids: the row commands on
// a right click, Delete to remove, rows dragged to another place (one step of the history),
// Ctrl+A inside a cell editor, the whole row count of a large grid from the start, the find
// field that keeps the number column in view, the toolbar's move buttons following Remove,
// a header sort that marks the networks changed and File > Export / Import on this page.
#include "database_page_fixture.h"

#include "database/database_window.h"
#include "database/db_export_dialog.h"
#include "database/grid_tab.h"
#include "database/grid_view.h"

#include "database/working_db.h"
#include "editing/grid_model.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

using namespace vantor;
using namespace vantor::gui;

namespace {

const QString kNetworks = QStringLiteral(
    "INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,IFChannelIdx,"
    "IFFreqIdx,TunerNo) VALUES (1,1,'Astra',19.2,0,0,0,0,0),(2,2,'Hotbird',13,0,0,0,0,1),"
    "(3,3,'Thor',-0.8,0,0,0,0,0),(4,4,'Eutelsat',7,0,0,0,0,0)");

struct GridFixture : DatabasePageFixture {
    explicit GridFixture(const QStringList &statements = {kNetworks})
        : DatabasePageFixture(statements) {
        openPage();
        window->resize(900, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    GridTab *networks() const { return page->tab(DatabaseWindow::kNetworks); }
    GridView *grid() const { return networks()->view(); }
    QStringList names() const { return shownRows(DatabaseWindow::kNetworks, {2}); }
    void selectRows(std::initializer_list<int> rows) {
        grid()->clearSelection();
        for (int r : rows)
            grid()->selectionModel()->select(grid()->model()->index(r, 0),
                                             QItemSelectionModel::Select |
                                                 QItemSelectionModel::Rows);
    }
    // A drag of the selected rows dropped at `point` of the grid's viewport.
    void dropAt(const QPoint &point) {
        std::unique_ptr<QMimeData> data(
            grid()->model()->mimeData(grid()->selectionModel()->selectedIndexes()));
        QWidget *port = grid()->viewport();
        QDragEnterEvent enter(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        QDropEvent drop(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &drop);
    }
    QPoint lowerHalf(int row) const {
        const QRect r = grid()->visualRect(grid()->model()->index(row, 2));
        return QPoint(r.center().x(), r.bottom() - 2);
    }
    QPoint upperHalf(int row) const {
        const QRect r = grid()->visualRect(grid()->model()->index(row, 2));
        return QPoint(r.center().x(), r.top() + 2);
    }
};

QStringList entries(const QMenu *menu) {
    QStringList out;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            out << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return out;
}

} // namespace

class GridConventionsTest : public QObject {
    Q_OBJECT
  private slots:
    void rightClickShowsTheTabsRowCommands();
    void deleteKeyRemovesWithTheQuestion();
    void draggedRowsMoveTogetherInOneStep();
    void dragsEndOnlyInThePlaceOrder();
    void ctrlAInACellEditorSelectsItsText();
    void largeGridsCountEveryRowAtOnce();
    void findKeepsTheNumberColumnInView();
    void toolbarMovesFollowRemove();
    void headerSortMarksTheNetworksChanged();
    void fileExportAndImportOpenTheDbWindow();
};

void GridConventionsTest::rightClickShowsTheTabsRowCommands() {
    GridFixture f;
    f.grid()->makeCurrent(1);
    const QPoint at = f.grid()->visualRect(f.grid()->model()->index(1, 2)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, f.grid()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(f.grid()->viewport(), &click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // The Edit menu's entries of the tab, captioned and enabled as there.
    QCOMPARE(entries(menu), (QStringList{"Add New Network", "Remove Network(s)", "Clear Network(s)",
                                         "Move &Down", "Move &Up", "&Move To..."}));
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            QCOMPARE(a->isEnabled(), f.window->entry(a->objectName())->isEnabled());
    // An entry runs the command on the row clicked.
    QAction *down = menu->findChild<QAction *>(QStringLiteral("mnuEdit_MoveDown"));
    QVERIFY(down);
    down->trigger();
    menu->close();
    QCOMPARE(f.names(), (QStringList{"Astra", "Thor", "Hotbird", "Eutelsat"}));

    // The LNB tab without rows: Add only, no Move To; the service tabs add the Channel
    // Manager.
    f.page->setCurrentPage(DatabaseWindow::kLnbs);
    std::unique_ptr<QMenu> lnbs(f.page->rowMenu());
    QCOMPARE(entries(lnbs.get()),
             (QStringList{"Add New LNB", "Remove LNB(s) (off)", "Clear LNB(s) (off)",
                          "Move &Down (off)", "Move &Up (off)"}));
    f.page->setCurrentPage(DatabaseWindow::kTvChannels);
    std::unique_ptr<QMenu> tv(f.page->rowMenu());
    QVERIFY(entries(tv.get()).contains(QStringLiteral("&Channel Manager (off)")));
}

void GridConventionsTest::deleteKeyRemovesWithTheQuestion() {
    GridFixture f;
    f.grid()->setFocus();
    f.grid()->makeCurrent(1);
    f.prompter.setDefaultQuestionAnswer(PromptAnswer::No);
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown()[0].buttons, PromptButtons::YesNo);
    QCOMPARE(f.names().size(), 4); // No: nothing removed
    f.prompter.setDefaultQuestionAnswer(PromptAnswer::Yes);
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    QCOMPARE(f.names(), (QStringList{"Astra", "Thor", "Eutelsat"}));
    // Inside a cell editor Delete edits the text.
    const QModelIndex cell = f.grid()->model()->index(0, 2);
    f.grid()->setCurrentIndex(cell);
    f.grid()->edit(cell);
    auto *e = f.grid()->viewport()->findChild<QLineEdit *>();
    QVERIFY(e);
    e->setCursorPosition(0);
    f.prompter.clear();
    QTest::keyClick(e, Qt::Key_Delete);
    QCOMPARE(e->text(), QStringLiteral("stra"));
    QVERIFY(f.prompter.shown().isEmpty());
    QCOMPARE(f.names().size(), 3);
}

void GridConventionsTest::draggedRowsMoveTogetherInOneStep() {
    GridFixture f;
    f.app.document.setDbModified(false);
    // Astra and Thor dropped below Eutelsat: both go to the end, in their order.
    f.selectRows({0, 2});
    f.dropAt(f.lowerHalf(3));
    QCOMPARE(f.names(), (QStringList{"Hotbird", "Eutelsat", "Astra", "Thor"}));
    QVERIFY(f.app.document.dbModified());
    // The numbers were given anew, as Move To gives them; the moved rows stay selected.
    QCOMPARE(f.shownRows(DatabaseWindow::kNetworks, {0}), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(f.grid()->selectedNumbers().size(), 2);
    QCOMPARE(f.grid()->currentNumber(), 3);
    // One step of the history takes the drag back.
    QCOMPARE(f.window->entry("mnuEdit_Undo")->text(), QStringLiteral("&Undo Move 2 Networks to 3"));
    f.window->entry("mnuEdit_Undo")->trigger();
    QCOMPARE(f.names(), (QStringList{"Astra", "Hotbird", "Thor", "Eutelsat"}));
    // One row dropped above another takes its place.
    f.selectRows({3});
    f.dropAt(f.upperHalf(1));
    QCOMPARE(f.names(), (QStringList{"Astra", "Eutelsat", "Hotbird", "Thor"}));
}

void GridConventionsTest::dragsEndOnlyInThePlaceOrder() {
    GridFixture f;
    // Sorted by name: the rows' order is not their places', so a drop moves nothing.
    f.grid()->sortBy(2);
    QCOMPARE(f.names(), (QStringList{"Astra", "Eutelsat", "Hotbird", "Thor"}));
    QVERIFY(!f.networks()->model()->dragReorders());
    f.selectRows({3});
    std::unique_ptr<QMimeData> data(
        f.grid()->model()->mimeData(f.grid()->selectionModel()->selectedIndexes()));
    QDragEnterEvent enter(f.upperHalf(0), Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(f.grid()->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(f.upperHalf(0), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.grid()->viewport(), &drop);
    QCOMPARE(f.app.db->countRows("FROM SatNetwork WHERE SatName='Thor' AND ShowIdx=3"), 1);
    // Another grid's rows are not taken.
    f.grid()->sortBy(0);
    QVERIFY(f.networks()->model()->dragReorders());
    QMimeData foreign;
    foreign.setData(QStringLiteral("application/x-vantor-grid-rows"), "1 3");
    QDragEnterEvent other(f.upperHalf(0), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.grid()->viewport(), &other);
    QVERIFY(!other.isAccepted());
}

void GridConventionsTest::ctrlAInACellEditorSelectsItsText() {
    GridFixture f;
    f.window->activateWindow();
    f.grid()->setFocus();
    f.grid()->makeCurrent(1);
    // The editor opened as a user opens it: a double click on the cell.
    const QRect cell = f.grid()->visualRect(f.grid()->model()->index(1, 2));
    QTest::mouseClick(f.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    auto *e = f.grid()->viewport()->findChild<QLineEdit *>();
    QVERIFY(e);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e));
    e->deselect();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(e->selectedText(), QStringLiteral("Hotbird"));
    QCOMPARE(f.grid()->selectionModel()->selectedRows().size(), 1);
    QVERIFY(e->isVisible()); // still editing
    // A Remove after it takes the one row only.
    QTest::keyClick(e, Qt::Key_Escape);
    f.prompter.setDefaultQuestionAnswer(PromptAnswer::Yes);
    f.window->runCommand("REMOVE");
    QCOMPARE(f.names(), (QStringList{"Astra", "Thor", "Eutelsat"}));
    // Outside an editor Ctrl+A still selects every row.
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.grid()->selectionModel()->selectedRows().size(), 3);
}

void GridConventionsTest::largeGridsCountEveryRowAtOnce() {
    GridFixture f({QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                                  "WHERE i < 1242) INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,"
                                  "Longitude,NimNo,SysType,IFChannelIdx,IFFreqIdx,TunerNo) "
                                  "SELECT i, i, 'N' || i, 0, 0, 0, 0, 0, 0 FROM n")});
    GridModel *m = f.networks()->model();
    QCOMPARE(m->rowCount(), 1242);
    QCOMPARE(f.networks()->positionCaption()->text(), QStringLiteral("1 / 1242"));
    // Ctrl+End reaches the last row at once; only the chunks shown were read.
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.grid()->currentIndex().row(), 1241);
    QCOMPARE(f.networks()->positionCaption()->text(), QStringLiteral("1242 / 1242"));
    QCOMPARE(f.grid()->currentNumber(), 1242);
    QVERIFY(m->chunksRead() <= 3);
    // The scroll bar's end is the last row.
    QScrollBar *bar = f.grid()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCOMPARE(f.grid()->rowAt(f.grid()->viewport()->height() - 2), 1241);
}

void GridConventionsTest::findKeepsTheNumberColumnInView() {
    GridFixture f;
    f.window->resize(360, 400);
    QTest::qWait(0);
    // The current cell far right: the grid scrolled sideways.
    for (int c = 0; c < f.grid()->model()->columnCount(); ++c)
        f.grid()->setColumnWidth(c, 400);
    f.grid()->setCurrentIndex(f.grid()->model()->index(0, 4));
    QTest::qWait(20);
    f.grid()->scrollTo(f.grid()->currentIndex());
    QScrollBar *bar = f.grid()->horizontalScrollBar();
    if (bar->value() == 0)
        bar->setValue(bar->maximum());
    QVERIFY(bar->value() > 0);
    typeInto(f.networks()->findField(), "Thor");
    QCOMPARE(f.names(), QStringList{"Thor"});
    QCOMPARE(f.grid()->currentIndex().row(), 0);
    QCOMPARE(f.grid()->horizontalScrollBar()->value(), 0);
    QVERIFY(f.grid()->viewport()->rect().intersects(
        f.grid()->visualRect(f.grid()->model()->index(0, 0))));
}

void GridConventionsTest::toolbarMovesFollowRemove() {
    GridFixture f({QStringLiteral("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,SysType) VALUES "
                                  "(1,1,'Astra',0)")});
    // One network: the toolbar's moves as Remove, the Edit entries as Move To.
    for (const char *k : {"REMOVE", "MOVEUP", "MOVEDOWN", "MOVETO"})
        QVERIFY2(f.window->button(QLatin1String(k))->isEnabled(), k);
    for (const char *e : {"mnuEdit_MoveUp", "mnuEdit_MoveDown", "mnuEdit_MoveTo"})
        QVERIFY2(!f.window->entry(QLatin1String(e))->isEnabled(), e);
    QVERIFY(!f.networks()->canMove());
    QVERIFY(f.networks()->canMoveOne());
}

void GridConventionsTest::headerSortMarksTheNetworksChanged() {
    GridFixture f;
    f.app.document.setDbModified(false);
    QTest::mouseClick(f.grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(f.grid()->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    QCOMPARE(f.networks()->model()->sortColumn(), 2);
    QVERIFY(f.app.document.dbModified());
    // Not so for the other grids (their order is not the file's).
    f.page->setCurrentPage(DatabaseWindow::kLnbs);
    f.app.document.setDbModified(false);
    f.page->tab(DatabaseWindow::kLnbs)->view()->sortBy(0);
    QVERIFY(!f.app.document.dbModified());
}

void GridConventionsTest::fileExportAndImportOpenTheDbWindow() {
    GridFixture f;
    QStringList titles;
    for (const char *entry : {"mnuFile_Export", "mnuFile_Import"}) {
        whenModal<DbExportDialog>([&titles](DbExportDialog *d) {
            titles << d->windowTitle();
            d->reject();
        });
        f.window->entry(QLatin1String(entry))->trigger();
    }
    QCOMPARE(titles, (QStringList{"DB Export", "DB Import"}));
    // Without a database file nothing opens.
    f.app.document.setDbFile(QString());
    f.page->showPage();
    f.window->entry("mnuFile_Export")->trigger();
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(GridConventionsTest)
#include "grid_conventions_test.moc"
