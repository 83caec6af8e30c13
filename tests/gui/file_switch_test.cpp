// Switching files in the window: whichever way another file is loaded (Open, Recent Files,
// a dropped file, New, Save As), every tab shows the file under edit, no cell editor of the
// earlier file stays open, the window is back on its first tab, and an edit lands in the
// file shown.
#include "dbcodec.h"
#include "gui_fixture.h"

#include "record_buffer_builder.h"
#include "sharebank_fixture.h"

#include "database/database_window.h"
#include "database/grid_tab.h"
#include "database/grid_view.h"
#include "database/sort_type.h"
#include "database/working_db.h"
#include "editing/grid_model.h"
#include "shell/document.h"
#include "shell/file_menu_commands.h"
#include "shell/recent_files.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>
#include <functional>

using namespace vantor;
using namespace vantor::gui;

namespace {

QByteArray q(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}
ByteVec bv(const QByteArray &b) {
    return ByteVec(b.begin(), b.end());
}

// A share bank whose default database holds these DVB-S networks and a DVB-T one (so an
// open adds no default network), without transponders.
QByteArray bankWithNetworks(const QList<QByteArray> &names) {
    RecordBufferBuilder b(true);
    b.header(0, 0, 0, 0, 0, static_cast<int>(names.size()) + 1, 0, 0);
    for (qsizetype i = 0; i < names.size(); ++i)
        b.network(0, names[i], 0, static_cast<uint16_t>(10 * i));
    b.network(1, "DefaultNet-T", 0, 0);
    const QByteArray defdb = b.bytes();
    SsuFields f;
    f.fileType = KRX_FILE_SHARE_BANK;
    return q(makeSbSsuFile(
        f, makeSbImage(packSubFiles({{0xA0, {bv(defdb.left(14)), bv(defdb.mid(14))}}}, false))));
}

SsuHeader databaseHeader() {
    SsuHeader h;
    h.venderName = "VANTOR";
    h.productModel = "VT100";
    h.chipName = "CHIP";
    h.softwareVersion = "1.0";
    h.fileType = KRX_FILE_USER_DB;
    h.fileLen = 7 * 0x10000 + 84;
    return h;
}

constexpr int kNameColumn = 2;

// Whether a cell editor is open in the grid (shown or not: its tab may be hidden).
bool editing(GridView *view) {
    for (const QLineEdit *e : view->viewport()->findChildren<QLineEdit *>())
        if (!e->isHidden())
            return true;
    return false;
}

struct SwitchFixture : GuiFixture {
    SwitchFixture() {
        routeLibraryMessages(&prompter);
        app.db = WorkingDatabase::create(app.dbFile, prompter);
        page = new DatabaseWindow(app, prompter);
        page->setFileDialogs(&window->fileDialogs());
        window->setPage(kTabDatabase, page);
        files = new FileMenuCommands(*window);
        files->confirmHeader = [](const SsuHeader &, const QString &) { return true; };
        write("first.ssu", bankWithNetworks({"Sat 001", "Sat 002", "Sat 003", "Sat 004"}));
        write("second.ssu", bankWithNetworks({"Hotbird 13E", "Eutelsat 7E"}));
    }
    ~SwitchFixture() { routeLibraryMessages(nullptr); }

    void write(const QString &name, const QByteArray &bytes) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    GridTab *networks() const { return page->tab(DatabaseWindow::kNetworks); }
    QStringList shownNames() const {
        QStringList out;
        GridModel *m = networks()->model();
        for (int r = 0; m && r < m->rowCount(); ++r)
            out << m->index(r, kNameColumn).data().toString();
        return out;
    }
    QStringList storedNames() const {
        QStringList out;
        QSqlQuery rows = app.db->query("SELECT SatName FROM SatNetwork WHERE SysType=0 "
                                       "ORDER BY ShowIdx");
        while (rows.next())
            out << rows.value(0).toString();
        return out;
    }
    // File > Open of the first file, the network tab showing it with a cell editor open on
    // its first name, then another tab chosen.
    void showFirstWithEditorOpen() {
        dialogs.queue(path("first.ssu"));
        window->button("OPEN")->trigger();
        QCOMPARE(shownNames(), (QStringList{"Sat 001", "Sat 002", "Sat 003", "Sat 004"}));
        GridView *view = networks()->view();
        view->setFocus();
        view->edit(networks()->model()->index(0, kNameColumn));
        QVERIFY(editing(view));
    }

    DatabaseWindow *page = nullptr;
    FileMenuCommands *files = nullptr;
};

} // namespace

class FileSwitchTest : public QObject {
    Q_OBJECT
  private slots:
    void everyWayOfLoadingShowsTheFileUnderEdit();
    void saveAsIntoAShareBankShowsItsSortType();
};

void FileSwitchTest::everyWayOfLoadingShowsTheFileUnderEdit() {
    struct Way {
        const char *name;
        std::function<void(SwitchFixture &)> load;
        QStringList shown; // the network tab afterwards
    };
    const QStringList second{"Hotbird 13E", "Eutelsat 7E"};
    const QList<Way> ways = {
        {"Open",
         [](SwitchFixture &f) {
             f.dialogs.queue(f.path("second.ssu"));
             f.window->entry("mnuFile_Open")->trigger();
         },
         second},
        {"Recent Files",
         [](SwitchFixture &f) {
             addRecentFile(f.app.iniFile, f.path("second.ssu"));
             f.files->refreshRecentMenu();
             f.files->recentMenu()->actions().constFirst()->trigger();
         },
         second},
        {"drop",
         [](SwitchFixture &f) {
             QMimeData mime;
             mime.setUrls({QUrl::fromLocalFile(f.path("second.ssu"))});
             // The drop goes to the window the drag entered.
             QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton,
                                   Qt::NoModifier);
             QApplication::sendEvent(f.window.get(), &enter);
             QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(f.window.get(), &drop);
             QTRY_COMPARE(f.app.document.dbFile(), f.path("second.ssu"));
         },
         second},
        {"command line", // what "vantor FILE" runs once the window is up
         [](SwitchFixture &f) { f.files->openPath(f.path("second.ssu")); }, second},
        {"New",
         [](SwitchFixture &f) {
             f.files->runCreateWizard = [] { return CreateWizardOutcome{databaseHeader(), 0}; };
             f.dialogs.queue(f.path("new.ssu"));
             f.window->button("NEW")->trigger();
         },
         {}},
        {"Save As",
         [](SwitchFixture &f) {
             f.prompter.queue(PromptAnswer::No); // the header kept
             f.dialogs.queue(f.path("copy.ssu"));
             f.window->button("SAVEAS")->trigger();
         },
         {"Sat 001", "Sat 002", "Sat 003", "Sat 004"}},
    };
    for (const Way &way : ways) {
        SwitchFixture f;
        f.showFirstWithEditorOpen();
        if (std::string(way.name) != "Save As") {
            f.page->setCurrentPage(DatabaseWindow::kTvChannels);
            f.app.document.setDbModified(false);
            f.app.document.setShareModified(false);
        }
        way.load(f);
        const QString name = QString::fromLatin1(way.name);
        QVERIFY2(!f.app.document.dbFile().endsWith("first.ssu"), qPrintable(name));
        QVERIFY2(f.page->currentPage() == DatabaseWindow::kNetworks, qPrintable(name));
        QVERIFY2(!editing(f.networks()->view()), qPrintable(name));
        QVERIFY2(f.shownNames() == way.shown, qPrintable(name + ": " + f.shownNames().join(',')));
        QVERIFY2(f.networks()->positionCaption()->text().endsWith(
                     "/ " + QString::number(way.shown.size())),
                 qPrintable(name));
        if (way.shown.isEmpty())
            continue;
        // An edit of the first row lands on the network shown there, in the file shown.
        QVERIFY(f.networks()->model()->setData(f.networks()->model()->index(0, kNameColumn),
                                               "Edited", Qt::EditRole));
        QStringList expected = way.shown;
        expected[0] = "Edited";
        QVERIFY2(f.storedNames() == expected, qPrintable(name + ": " + f.storedNames().join(',')));
        QCOMPARE(f.shownNames(), expected);
    }
}

void FileSwitchTest::saveAsIntoAShareBankShowsItsSortType() {
    SwitchFixture f;
    f.files->runCreateWizard = [] { return CreateWizardOutcome{databaseHeader(), 0}; };
    f.dialogs.queue(f.path("user.ssu"));
    f.window->button("NEW")->trigger();
    f.page->setCurrentPage(DatabaseWindow::kTvChannels);
    QComboBox *box = f.page->sortTypeBox(DatabaseWindow::kTvChannels);
    QVERIFY(!box->isVisibleTo(f.page)); // a user database has none
    storeSortType(*f.app.db, 1);

    // Save As turns it into a share bank: the boxes show at once, with the stored type.
    f.files->runSaveAsWizard = [](int) {
        SaveAsWizardResult r;
        r.header = databaseHeader();
        r.header.fileType = KRX_FILE_SHARE_BANK;
        r.header.fileLen = 0;
        r.fileType = KRX_FILE_SHARE_BANK;
        return std::optional(r);
    };
    f.prompter.queue(PromptAnswer::Yes);
    f.dialogs.queue(f.path("bank.ssu"));
    f.window->button("SAVEAS")->trigger();
    QVERIFY(f.app.document.isShareBank());
    f.page->setCurrentPage(DatabaseWindow::kTvChannels);
    QVERIFY(box->isVisibleTo(f.page));
    QCOMPARE(box->currentText(), QStringLiteral("Name A-Z"));
}

QTEST_MAIN(FileSwitchTest)
#include "file_switch_test.moc"
