// The "RC  Key Mapping" window over a share bank's key maps: its place in the main window and
// the File menu, the fields, the grids and the key name tab, with scripted boxes and dialogs.
#include "gui_fixture.h"

#include "keymaps/key_grid.h"
#include "keymaps/key_map_commands.h"
#include "keymaps/rc_key_mapping_page.h"

#include "database/grid_view.h"

#include "database/working_db.h"
#include "editing/grid_model.h"
#include "keymaps/key_grid_editor.h"
#include "keymaps/key_map_session.h"
#include "shell/app_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace vantor;
using namespace vantor::gui;

namespace {

// The key grids show the keys through the working database, as in the program.
struct KeyFixture : GuiFixture {
    // Created before any KeyMapCommands in each test, since the grids read key names through this
    // database.
    KeyFixture() { app.db = WorkingDatabase::create(app.dbFile, prompter); }
};

// One IR map of three keys (KEY_POWER, KEY_UP, KEY_DOWN), big-endian; an RE list.
KeySubFiles sampleBank() {
    KeySubFiles files;
    // The explicit length is needed because the literal holds zero bytes, which would otherwise
    // end it early.
    files.ir = QByteArray("\x01\x00\x01\x00\x12\x34\x00\x00\x00\x03TV\0\0\0\0\0\0\x12\x01\x02", 21);
    // The length is given for the same reason, so the RE list is exactly one byte.
    files.re = QByteArray("\x03", 1);
    return files;
}

// Reads through the view's model, so row numbers follow the displayed order, including after a
// heading click has sorted the rows.
QString cellText(KeyGrid *g, int row, int column) {
    return g->view()->model()->index(row, column).data().toString();
}

// Return commits the edit; fields such as the customer code, the map index and the key name act
// only then, while typeInto alone just shows what the field accepts.
void enter(QLineEdit *e, const QString &text) {
    typeInto(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

// An unreadable or missing file gives an empty array, so a comparison or contains check on it
// fails instead of stopping the test.
QByteArray fileText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each slot builds its own fixture and loads its own bank, so the tests do not depend on their
// order.
class KeyMapsPageTest : public QObject {
    Q_OBJECT
  private slots:
    void sitsOnTheRcTabAndRetitlesTheFileMenu();
    void withoutAShareBankNothingIsEditable();
    void fieldsAndMapsMarkTheBankModified();
    void keysAreAddedPickedAndRemovedInTheGrid();
    void aNamePickedInTheGridIsSaved();
    void exportAndImportThroughTheFileMenu();
    void keyNameTab();
};

void KeyMapsPageTest::sitsOnTheRcTabAndRetitlesTheFileMenu() {
    KeyFixture f;
    // Built over the fixture's window, whose RC tab then holds this page; the test keeps only a
    // reference and never deletes it.
    auto &cmds = *new KeyMapCommands(*f.window);
    QCOMPARE(f.window->page(kTabRC), cmds.page());
    QAction *exportEntry = f.window->entry("mnuFile_Export");
    QAction *importEntry = f.window->entry("mnuFile_Import");
    // With the RC tab selected and its first inner tab current, the File entries are renamed for
    // IR keys.
    f.window->selectTab(kTabRC);
    QCOMPARE(exportEntry->text(), QStringLiteral("&Export IR Key"));
    QCOMPARE(importEntry->text(), QStringLiteral("&Import IR Key"));
    const std::pair<int, const char *> tabs[] = {
        {RcKeyMappingPage::kTabFp, "FP Key"},
        {RcKeyMappingPage::kTabRe, "RE Key"},
        {RcKeyMappingPage::kTabKeyName, "Key Name"},
    };
    for (const auto &[tab, name] : tabs) {
        cmds.page()->tabs()->setCurrentIndex(tab);
        QCOMPARE(exportEntry->text(), QStringLiteral("&Export ") + QLatin1String(name));
        QCOMPARE(importEntry->text(), QStringLiteral("&Import ") + QLatin1String(name));
        QVERIFY(shown(exportEntry) && exportEntry->isEnabled());
    }
    // The reset tab keeps the entry on show but disables export.
    cmds.page()->tabs()->setCurrentIndex(RcKeyMappingPage::kTabReset);
    QVERIFY(shown(exportEntry));
    QVERIFY(!exportEntry->isEnabled());
    // Leaving the RC tab gives back the plain labels and an enabled entry.
    f.window->selectTab(kTabStbInfo);
    QCOMPARE(exportEntry->text(), QStringLiteral("&Export"));
    QCOMPARE(importEntry->text(), QStringLiteral("&Import"));
    QVERIFY(exportEntry->isEnabled());
}

void KeyMapsPageTest::withoutAShareBankNothingIsEditable() {
    KeyFixture f;
    auto &cmds = *new KeyMapCommands(*f.window);
    RcKeyMappingPage *page = cmds.page();
    // Before any bank is loaded, the map box, the grids and the reset check box are disabled.
    QVERIFY(!page->mapsFrame(KeyKind::Ir).box->isEnabled());
    QVERIFY(!page->grid(KeyKind::Re)->isEnabled());
    QVERIFY(!page->useResetKeyBox()->isEnabled());
    // Loading fills the IR grid with the sample's three keys.
    QVERIFY(cmds.session().loadBank(sampleBank(), false, f.app.tempPath, f.prompter));
    QCOMPARE(page->grid(KeyKind::Ir)->model()->rowCount(), 3);
    // Closing the bank empties the grid and disables the controls again.
    cmds.session().closeBank();
    QCOMPARE(page->grid(KeyKind::Ir)->model()->rowCount(), 0);
    QVERIFY(!page->mapsFrame(KeyKind::Fp).box->isEnabled());
}

void KeyMapsPageTest::fieldsAndMapsMarkTheBankModified() {
    KeyFixture f;
    auto &cmds = *new KeyMapCommands(*f.window);
    RcKeyMappingPage *page = cmds.page();
    f.window->selectTab(kTabRC);
    QVERIFY(cmds.session().loadBank(sampleBank(), false, f.app.tempPath, f.prompter));
    QCOMPARE(page->customerCodeEdit()->text(), QStringLiteral("0X12"));
    QCOMPARE(page->decodeModeBox()->count(), 5); // big-endian list
    // Loading alone leaves the share bank unmodified.
    QVERIFY(!f.app.document.shareModified());

    // 0X1f is read as hexadecimal, 0x1F = 31, and Return writes it into the first IR map and marks
    // the bank modified.
    enter(page->customerCodeEdit(), "0X1f");
    QCOMPARE(cmds.session().maps().ir.maps[0].customerCode, 31);
    QVERIFY(f.app.document.shareModified());
    // An empty entry is not taken; the field shows the stored value again, upper-cased as 0X1F.
    enter(page->customerCodeEdit(), "");
    QCOMPARE(page->customerCodeEdit()->text(), QStringLiteral("0X1F")); // shown again
    typeInto(page->customerCode1Edit(), "256"); // the box refuses the last key
    QCOMPARE(page->customerCode1Edit()->text(), QStringLiteral("25"));

    const RcKeyMappingPage::MapsFrame &maps = page->mapsFrame(KeyKind::Ir);
    // Adding a map raises the total to 2 and moves the edit index to the new map, whose grid is
    // empty.
    maps.addMaps->click();
    QCOMPARE(maps.total->text(), QStringLiteral("2"));
    QCOMPARE(maps.editIndex->text(), QStringLiteral("1"));
    QCOMPARE(page->grid(KeyKind::Ir)->model()->rowCount(), 0);
    enter(maps.editIndex, "2"); // the map count wraps to 0
    QCOMPARE(maps.editIndex->text(), QStringLiteral("0"));
    // Back on map 0, the grid shows its three keys again.
    QCOMPARE(page->grid(KeyKind::Ir)->model()->rowCount(), 3);
    // The Yes answer is queued before the click so the confirmation is answered at once instead of
    // blocking.
    f.prompter.queue(PromptAnswer::Yes);
    maps.removeMaps->click();
    QCOMPARE(f.prompter.shown().last().text,
             QStringLiteral("Are you sure to remove the Key maps(0)?"));
    // The question named map 0, the one in the edit index, and the total drops back to 1.
    QCOMPARE(maps.total->text(), QStringLiteral("1"));

    page->tabs()->setCurrentIndex(RcKeyMappingPage::kTabReset);
    QVERIFY(!page->useResetKeyBox()->isChecked());
    // Turning the reset key on enables it in the session and fills default values for the raw code
    // and the trigger key.
    page->useResetKeyBox()->click();
    QVERIFY(cmds.session().maps().reset.enabled);
    QCOMPARE(page->rawCodeEdit()->text(), QStringLiteral("0x05fafa05"));
    QCOMPARE(page->triggerKeyBox()->currentText(), QStringLiteral("KEY_POWER"));
}

void KeyMapsPageTest::keysAreAddedPickedAndRemovedInTheGrid() {
    KeyFixture f;
    auto &cmds = *new KeyMapCommands(*f.window);
    RcKeyMappingPage *page = cmds.page();
    f.window->selectTab(kTabRC);
    QVERIFY(cmds.session().loadBank(sampleBank(), false, f.app.tempPath, f.prompter));
    KeyGrid *grid = page->grid(KeyKind::Ir);
    QCOMPARE(cellText(grid, 0, kKeyNameColumn), QStringLiteral("KEY_POWER"));

    int offered = -1;
    // The picker replaces the key dialog: it records the code it is offered and answers 19, which
    // the grid shows as KEY_MENU.
    grid->setKeyPicker([&](int code) {
        offered = code;
        return std::optional<int>(19);
    });
    grid->addButton()->click();
    // The offered code is 3, the one after the existing codes 0 to 2; the new row is then
    // selected.
    QCOMPARE(offered, 3);
    QCOMPARE(cellText(grid, 3, kKeyNameColumn), QStringLiteral("KEY_MENU"));
    QCOMPARE(grid->selectedCode(), 3);
    QVERIFY(f.app.document.shareModified());

    // A cell picked by name or number.
    QAbstractItemModel *m = grid->view()->model();
    // A name typed into the name cell stores its index; the key list checked below shows KEY_EXIT
    // stored as 16.
    QVERIFY(m->setData(m->index(0, kKeyNameColumn), QStringLiteral("KEY_EXIT")));
    QVERIFY(m->setData(m->index(1, kKeyNameIdxColumn), QStringLiteral("200")));
    // The index column takes 200 but refuses 256, leaving 200 in place.
    QVERIFY(!m->setData(m->index(1, kKeyNameIdxColumn), QStringLiteral("256")));
    // Index 200 has no entry in the name list, so the name cell reads No Key Name.
    QCOMPARE(cellText(grid, 1, kKeyNameColumn), QStringLiteral("No Key Name"));
    QCOMPARE(cmds.session().maps().ir.maps[0].keys, (KeyList{16, 200, 2, 19}));

    // A click on a heading sorts by it.
    QHeaderView *header = grid->view()->horizontalHeader();
    // The click lands 5 pixels inside the index heading's section.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(kKeyNameIdxColumn) + 5, 5));
    // The indexes 16, 200, 2 and 19 now show ascending: 2, 16, 19, 200.
    QCOMPARE(cellText(grid, 0, kKeyNameIdxColumn), QStringLiteral("2"));
    QCOMPARE(cellText(grid, 3, kKeyNameIdxColumn), QStringLiteral("200"));

    // Remove on code 1 (the last row now): the keys behind move down, code 1 stays selected.
    grid->selectCode(1);
    // Codes stay tied to the keys, not to the displayed rows: code 1 is the key of index 200.
    f.prompter.queue(PromptAnswer::Yes);
    grid->removeButton()->click();
    QCOMPARE(f.prompter.shown().last().text,
             QStringLiteral("Are you sure to remove the selected IRKey?"));
    QCOMPARE(cmds.session().maps().ir.maps[0].keys, (KeyList{16, 2, 19}));
    // After the removal the former code 2 becomes code 1, so the selection stays on code 1.
    QCOMPARE(grid->selectedCode(), 1);
}

void KeyMapsPageTest::aNamePickedInTheGridIsSaved() {
    KeyFixture f;
    auto &cmds = *new KeyMapCommands(*f.window);
    f.window->selectTab(kTabRC);
    QVERIFY(cmds.session().loadBank(sampleBank(), false, f.app.tempPath, f.prompter));
    GridView *view = cmds.page()->grid(KeyKind::Ir)->view();
    // Opens the name drop-down on the third key's name cell.
    view->openDropDown(view->model()->index(2, kKeyNameColumn));
    QListWidget *list = view->dropDown();
    QVERIFY(list->isVisible());
    list->setCurrentRow(16); // KEY_EXIT
    // Return takes the list's current row as the cell's new name.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(cellText(cmds.page()->grid(KeyKind::Ir), 2, kKeyNameColumn),
             QStringLiteral("KEY_EXIT"));
    QVERIFY(f.app.document.shareModified());

    // irkey.bin as Save writes it: the third key's function is 0x10.
    const std::optional<KeySubFiles> saved = cmds.session().saveBank(f.prompter);
    QVERIFY(saved);
    // The saved bytes equal the sample except for the last one.
    QCOMPARE(saved->ir,
             QByteArray("\x01\x00\x01\x00\x12\x34\x00\x00\x00\x03TV\0\0\0\0\0\0\x12\x01\x10", 21));
}

void KeyMapsPageTest::exportAndImportThroughTheFileMenu() {
    KeyFixture f;
    auto &cmds = *new KeyMapCommands(*f.window);
    RcKeyMappingPage *page = cmds.page();
    f.window->selectTab(kTabRC);
    QVERIFY(cmds.session().loadBank(sampleBank(), false, f.app.tempPath, f.prompter));
    // A path inside the fixture's folder, under its Config subfolder.
    const QString rc = f.path("Config/remote.rc");
    // The queued path answers the save dialog without showing it.
    f.dialogs.queue(rc);
    f.window->entry("mnuFile_Export")->trigger();
    // Each dialog request records its filter, start folder and whether it is a save dialog.
    QCOMPARE(f.dialogs.requests().last().filter,
             QStringLiteral("RC&Key mapping Files (*.rc)|*.rc"));
    QCOMPARE(f.dialogs.requests().last().startFolder, f.app.configPath);
    QVERIFY(f.dialogs.requests().last().save);
    // The export is text with CRLF line ends under an IR section header.
    QCOMPARE(
        fileText(rc),
        QByteArray("[IRKEY]\r\nRC_OK=RC_OK\r\nKEYHEADER=18,52,0,0,3,TV\r\nKEYCODE=18,1,2\r\n"));

    // Into the front panel, which has no map yet.
    QFile::remove(rc);
    QFile out(rc);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // A hand-written front panel export in the form the import reads.
    out.write("[FPKEY]\r\nRC_OK=RC_OK\r\nKEYHEADER=2\r\nKEYCODE=4,3\r\n");
    out.close();
    // The FP inner tab makes Import target the front panel keys.
    page->tabs()->setCurrentIndex(RcKeyMappingPage::kTabFp);
    f.dialogs.queue(rc);
    f.window->entry("mnuFile_Import")->trigger();
    // The import creates the first FP map and fills its grid.
    QCOMPARE(page->mapsFrame(KeyKind::Fp).total->text(), QStringLiteral("1"));
    QCOMPARE(cellText(page->grid(KeyKind::Fp), 1, kKeyNameColumn), QStringLiteral("KEY_LEFT"));
    QVERIFY(f.app.document.shareModified());
}

void KeyMapsPageTest::keyNameTab() {
    KeyFixture f;
    auto &cmds = *new KeyMapCommands(*f.window);
    RcKeyMappingPage *page = cmds.page();
    QVERIFY(cmds.session().loadBank(sampleBank(), false, f.app.tempPath, f.prompter));
    f.window->selectTab(kTabRC);
    page->tabs()->setCurrentIndex(RcKeyMappingPage::kTabKeyName);

    // Entering a name already in the list is refused with this message.
    enter(page->keyNameEdit(), "KEY_UP");
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("Key name:KEY_UP already exists"));
    // The index field, left uncommitted, gives the position where the next entered name goes.
    typeInto(page->keyIndexEdit(), "1");
    // KEY_HOME is inserted at row 1 and selected.
    enter(page->keyNameEdit(), "KEY_HOME");
    QCOMPARE(page->nameList()->item(1)->text(), QStringLiteral("KEY_HOME"));
    QCOMPARE(page->nameList()->currentRow(), 1);
    QCOMPARE(page->keyIndexEdit()->text(), QStringLiteral("78"));
    // Displayed only: the grid keeps the list in use until Apply.
    QCOMPARE(cellText(page->grid(KeyKind::Ir), 1, kKeyNameColumn), QStringLiteral("KEY_UP"));

    page->nameList()->setCurrentRow(1);
    // Delete on the selected row removes KEY_HOME, so KEY_UP is back at row 1.
    QTest::keyClick(page->nameList(), Qt::Key_Delete);
    QCOMPARE(page->nameList()->item(1)->text(), QStringLiteral("KEY_UP"));
    // Moves the name at row 1 to row 0.
    page->moveName(1, 0);
    QCOMPARE(page->nameList()->item(0)->text(), QStringLiteral("KEY_UP"));
    // Apply writes KeyName.cfg in the config folder and reports success; from then on the grid
    // takes names from the saved list.
    page->applyNames();
    QCOMPARE(f.prompter.texts().last(), QStringLiteral("Save IR Key Name list success"));
    QVERIFY(fileText(f.app.configFile("KeyName.cfg")).contains("KEYNAME=KEY_UP,KEY_NO_KEY,"));
    // Row 1's key keeps its number, and in the reordered list that number now names KEY_NO_KEY.
    QCOMPARE(cellText(page->grid(KeyKind::Ir), 1, kKeyNameColumn), QStringLiteral("KEY_NO_KEY"));
    // Resume brings back the list in use before these edits, 77 names, and the grid follows it.
    page->resumeNames();
    QCOMPARE(cellText(page->grid(KeyKind::Ir), 1, kKeyNameColumn), QStringLiteral("KEY_UP"));
    QCOMPARE(page->nameList()->count(), 77);
}

// Creates the application object and runs the slots in declaration order.
QTEST_MAIN(KeyMapsPageTest)
#include "key_maps_page_test.moc"
