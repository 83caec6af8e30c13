// The DB Export / DB Import window: the moves between its two lists, Export Service and
// Export Connect against the core's files, Import Service with its overwrite questions
// answered through the prompter, Import Connect, and the window opened from the File menu.
#include "database_page_fixture.h"

#include "database/db_export_dialog.h"

#include "database/working_db.h"
#include "dbexchange/connect_file.h"
#include "dbexchange/service_file.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>

using namespace vantor;
using namespace vantor::gui;

namespace {

// Two DVB-S networks and a DVB-T one, each with a transponder and a service, an LNB and
// two connections.
struct ExchangeFixture : DatabasePageFixture {
    // Seeds the working database: Astra (SatNo 1) and Hotbird (SatNo 2) are DVB-S networks with
    // ShowIdx 1 and 2, and Terr (SatNo 3) is the only DVB-T network. Each network has one
    // transponder and one service, and both connections use LNB 1 and name only the two DVB-S
    // networks.
    ExchangeFixture()
        : DatabasePageFixture(
              {"INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,"
               "IFChannelIdx,IFFreqIdx,TunerNo) VALUES (1,1,'Astra',19.2,0,0,0,0,0),"
               "(2,2,'Hotbird',13,0,0,0,0,0),(1,3,'Terr',0,0,1,0,0,0)",
               "INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,"
               "Polarization,SysType) VALUES (1,1,'Astra',11778,27500,1,0),"
               "(2,2,'Hotbird',12000,27500,0,0),(3,3,'Terr',474000,8,0,1)",
               "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,SatName,ServiceType,"
               "ServiceName,ServiceID,SysType) VALUES (1,1,1,'Astra',0,'One',1,0),"
               "(2,2,2,'Hotbird',0,'Two',2,0),(1,3,3,'Terr',0,'Three',3,1)",
               "INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType) "
               "VALUES (1,9750,10600,11700,3,0)",
               "INSERT INTO SatConnect (idx,GroupIdx,SatNo,SatName,LNBIdx,Used) VALUES "
               "(1,0,1,'Astra',1,1),(2,0,2,'Hotbird',1,1)"}) {}
    // Builds the dialog over the seeded database, the scripted prompter and the window's file
    // dialogs. The callback counts each time the dialog reports the database as modified, so tests
    // can compare that count after each import or export. The dialog is shown so that button
    // clicks reach it.
    std::unique_ptr<DbExportDialog> dialog(bool exportMode) {
        auto d = std::make_unique<DbExportDialog>(
            exportMode, *app.db, prompter, &window->fileDialogs(), [this] { ++modifiedMarks; });
        d->show();
        return d;
    }
    // A missing or unreadable file gives an empty array, so a comparison against expected file
    // text fails instead of reading garbage.
    QByteArray read(const QString &name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Collects the first column of each result row as text, in the order the query returns them.
    QStringList rows(const QString &sql) const {
        QStringList out;
        QSqlQuery q = app.db->query(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Counts the dialog's modified callbacks; it starts at zero for each fixture.
    int modifiedMarks = 0;
};

// The list's item texts from top to bottom, so a comparison checks order as well as content.
QStringList texts(const QListWidget *l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Clicks the first button whose caption matches exactly. If none matches, QFAIL records a failure
// with the caption as its message and returns from this helper only.
void click(QDialog *d, const char *caption) {
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->text() == QLatin1String(caption)) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    QFAIL(caption);
}

// Expected list captions: a DVB-S network shows its longitude in brackets, so Astra's 19.2 appears
// as "[19]", while the DVB-T network shows no bracket.
const QString kAstra = QStringLiteral("Astra[19]    DVB-S"),
              kHotbird = QStringLiteral("Hotbird[13]    DVB-S"),
              kTerr = QStringLiteral("Terr    DVB-T");

} // namespace

class DbExportDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void exportMovesAndFiles();
    void importWithQuestions();
    void openedFromTheFileMenu();
};

void DbExportDialogTest::exportMovesAndFiles() {
    ExchangeFixture f;
    auto d = f.dialog(true);
    QCOMPARE(d->windowTitle(), QStringLiteral("DB Export"));
    // Before any move, the available list holds the seeded networks in database order.
    QCOMPARE(texts(d->available()), (QStringList{kAstra, kHotbird, kTerr}));

    // Row 1 is Hotbird, so only Hotbird moves to the chosen list.
    d->available()->setCurrentRow(1);
    click(d.get(), ">>");
    QCOMPARE(texts(d->available()), (QStringList{kAstra, kTerr}));
    QCOMPARE(texts(d->chosen()), (QStringList{kHotbird}));
    click(d.get(), "all >>"); // the database's networks in their order
    QCOMPARE(texts(d->available()), QStringList());
    QCOMPARE(texts(d->chosen()), (QStringList{kAstra, kHotbird, kTerr}));
    d->chosen()->setCurrentRow(0);
    click(d.get(), "<<");
    QCOMPARE(texts(d->available()), (QStringList{kAstra}));
    QCOMPARE(texts(d->chosen()), (QStringList{kHotbird, kTerr}));
    click(d.get(), "<< all");
    QCOMPARE(texts(d->available()), (QStringList{kAstra, kHotbird, kTerr}));
    QCOMPARE(texts(d->chosen()), QStringList());

    // With the chosen list empty, Export Service only shows this message and asks for no file.
    click(d.get(), "Export Service");
    QCOMPARE(f.prompter.texts(), QStringList{"Please select Network"});
    // Row 2 (Terr) goes first, leaving Astra at row 0, so the chosen list keeps the click order:
    // Terr, then Astra.
    for (int row : {2, 0}) {
        d->available()->setCurrentRow(row);
        click(d.get(), ">>");
    }
    QCOMPARE(texts(d->chosen()), (QStringList{kTerr, kAstra}));
    // The queued path is what the scripted save dialog returns for the next request.
    f.dialogs.queue(f.path("srv.csv"));
    click(d.get(), "Export Service");
    // The file must equal the core's service text for SatNo 3 then 1, the chosen order.
    QCOMPARE(f.read("srv.csv"), serviceFileText(*f.app.db, {3, 1}, f.prompter));
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("Export DB SRV Success!"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Satellite Import - ") + f.path("srv.csv"));
    QVERIFY(!d->cancelled());

    f.dialogs.queue(f.path("con.csv"));
    click(d.get(), "Export Connect");
    // The connect export holds every connection, whatever the chosen list contains.
    QCOMPARE(f.read("con.csv"), connectFileText(*f.app.db));
    QCOMPARE(d->windowTitle(), QStringLiteral("Connect Export - ") + f.path("con.csv"));
    // Neither export marks the database as modified.
    QCOMPARE(f.modifiedMarks, 0);
}

void DbExportDialogTest::importWithQuestions() {
    ExchangeFixture f;
    // Both files are written from the database as seeded, before the changes below.
    QVERIFY(exportServices(*f.app.db, f.path("srv.csv"), {1, 2, 3}, f.prompter));
    QVERIFY(exportConnect(*f.app.db, f.path("con.csv"), f.prompter));
    // Since the export: Hotbird removed, Astra's transponder and the connections changed.
    f.app.db->exec("DELETE FROM SatNetwork WHERE SatNo=2");
    f.app.db->exec("DELETE FROM SatTransponder WHERE SatNo=2");
    f.app.db->exec("DELETE FROM SatService WHERE SatNo=2");
    f.app.db->exec("UPDATE SatTransponder SET Frequency=10000 WHERE SatNo=1");
    f.app.db->exec("DELETE FROM SatConnect");
    // Cleared so that each later check counts only the messages the dialog shows.
    f.prompter.clear();

    auto d = f.dialog(false);
    QCOMPARE(d->windowTitle(), QStringLiteral("DB Import"));
    // A file that is no service file: its message, and the caption stays.
    QFile wrong(f.path("wrong.csv"));
    QVERIFY(wrong.open(QIODevice::WriteOnly));
    // A connect-file title, which Load Service must refuse.
    wrong.write("[TITLE]\nVersion=,VNT DB-Connect 1.0.0,\n");
    wrong.close();
    f.dialogs.queue(f.path("wrong.csv"));
    click(d.get(), "Load Service");
    QCOMPARE(texts(d->available()), QStringList());
    QCOMPARE(f.prompter.texts().size(), 1);
    QCOMPARE(d->windowTitle(), QStringLiteral("DB Import"));
    f.prompter.clear();
    f.dialogs.queue(f.path("srv.csv"));
    click(d.get(), "Load Service");
    QCOMPARE(texts(d->available()), (QStringList{kAstra, kHotbird, kTerr}));
    QCOMPARE(d->windowTitle(), QStringLiteral("Satellite Export  - ") + f.path("srv.csv"));

    // Astra exists: No leaves it, Yes takes it.
    const QString astraQuestion =
        QStringLiteral("The Network Astra already exists , Are you overwrite ?");
    // Row 0 is Astra, which is still in the database, so moving it raises the overwrite question.
    d->available()->setCurrentRow(0);
    f.prompter.queue(PromptAnswer::No);
    click(d.get(), ">>");
    QCOMPARE(texts(d->available()), (QStringList{kAstra, kHotbird, kTerr}));
    QCOMPARE(f.prompter.texts(), QStringList{astraQuestion});
    f.prompter.queue(PromptAnswer::Yes);
    click(d.get(), ">>");
    QCOMPARE(texts(d->chosen()), (QStringList{kAstra}));
    // all >>: Hotbird goes without a question; Cancel on the DVB-T question stops there.
    f.prompter.clear();
    f.prompter.queue(PromptAnswer::Cancel);
    // The networks are taken in list order: Astra has already moved, Hotbird is not in the
    // database and moves without a question, and the Cancel on Terr's question leaves Terr behind.
    click(d.get(), "all >>");
    QCOMPARE(f.prompter.texts(),
             QStringList{"The DVB-T Network already exists , Are you overwrite ?"});
    QCOMPARE(texts(d->available()), (QStringList{kTerr}));
    QCOMPARE(texts(d->chosen()), (QStringList{kAstra, kHotbird}));
    d->chosen()->setCurrentRow(1);
    click(d.get(), "<<");
    QCOMPARE(texts(d->available()), (QStringList{kTerr, kHotbird}));
    // Networks moved back are added at the end, so Astra follows Terr and Hotbird rather than
    // returning to its file position.
    click(d.get(), "<< all");
    QCOMPARE(texts(d->available()), (QStringList{kTerr, kHotbird, kAstra}));
    // Two answers are queued because only Terr and Astra exist in the database; Hotbird needs
    // none.
    f.prompter.queue(PromptAnswer::Yes); // Terr
    f.prompter.queue(PromptAnswer::Yes); // Astra
    click(d.get(), "all >>");
    QCOMPARE(texts(d->chosen()), (QStringList{kTerr, kHotbird, kAstra}));

    f.prompter.clear();
    click(d.get(), "Import Service");
    QCOMPARE(f.prompter.texts(), QStringList{"Import DB SRV Success!"});
    QVERIFY(!d->cancelled());
    // Only the import marks the database as modified, once per import.
    QCOMPARE(f.modifiedMarks, 1);
    // Replaced, not doubled; Astra's transponder as exported.
    QCOMPARE(f.rows("SELECT SatName FROM SatNetwork ORDER BY SysType, ShowIdx"),
             (QStringList{"Hotbird", "Astra", "Terr"}));
    // The value 10000 has gone, so Astra's transponder was replaced with the exported 11778.
    QCOMPARE(f.rows("SELECT Frequency FROM SatTransponder ORDER BY Frequency"),
             (QStringList{"11778", "12000", "474000"}));
    QCOMPARE(f.rows("SELECT ServiceName FROM SatService ORDER BY ServiceName"),
             (QStringList{"One", "Three", "Two"}));

    f.dialogs.queue(f.path("con.csv"));
    click(d.get(), "Import Connect");
    QCOMPARE(d->windowTitle(), QStringLiteral("Connect Import - ") + f.path("con.csv"));
    QCOMPARE(f.modifiedMarks, 2);
    // The connections follow their networks' ranks: Hotbird is now the first DVB-S network.
    QCOMPARE(f.rows("SELECT SatName || '/' || LNBIdx FROM SatConnect ORDER BY idx"),
             (QStringList{"Hotbird/1", "Astra/1"}));
}

void DbExportDialogTest::openedFromTheFileMenu() {
    ExchangeFixture f;
    f.openPage();
    bool seen = false;
    // The handler runs once the modal dialog is up. It checks the export mode and its list, then
    // rejects the dialog so that the menu command returns.
    whenModal<DbExportDialog>([&seen](DbExportDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("DB Export"));
        QCOMPARE(texts(d->available()), (QStringList{kAstra, kHotbird, kTerr}));
        seen = true;
        d->reject();
    });
    f.window->entry("mnuFile_ExportDB")->trigger();
    // The flag proves the menu entry really opened the dialog and did not return without it.
    QVERIFY(seen);
}

QTEST_MAIN(DbExportDialogTest)
#include "db_export_dialog_test.moc"
