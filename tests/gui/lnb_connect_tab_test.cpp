// Tabs 4 and 5 of the database window and the DB Configuration dialog: the Add New LNB
// dialog and a removal, the mode tree in its "Set Mode" frame with the mode boxes and Mode
// Edit, and the configuration dialog's typing, Apply and OK.
#include "database_page_fixture.h"

#include "database/connect_mode_panel.h"
#include "database/database_window.h"
#include "database/db_config_dialog.h"
#include "database/form_dialog.h"
#include "database/grid_tab.h"
#include "database/grid_view.h"
#include "database/mode_edit_dialog.h"

#include "database/connect_modes.h"
#include "database/lnb_forms.h"
#include "database/network_editor.h"
#include "database/working_db.h"
#include "editing/grid_model.h"
#include "shell/program.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using namespace vantor;
using namespace vantor::gui;

namespace {

// Seeds one network, two LNBs (9750 with type 3 and 5150 with type 1) and three connections in
// groups 0, 1 and 3. Connection 3 names satellite 255 and LNB 0, which match no seeded row, so it
// shows the invalid placeholders checked later.
struct TabsFixture : DatabasePageFixture {
    TabsFixture()
        : DatabasePageFixture(
              {"INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,"
               "IFChannelIdx,IFFreqIdx,TunerNo) VALUES (1,1,'Astra',19.2,0,0,0,0,0)",
               "INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,"
               "CircularLNBType) VALUES (1,9750,10600,11700,3,0),(2,5150,5150,0,1,0)",
               "INSERT INTO SatConnect (idx,GroupIdx,SatNo,SatName,LNBIdx,Used) VALUES "
               "(1,0,1,'',2,1),(2,1,1,'',1,1),(3,3,255,'',0,1)"}) {
        // Written before openPage, so the page reads these two mode names when it opens. Group
        // index 3 has no name in this file.
        saveGroupName(app.configFile("GroupName.cfg"), {"Fixed", "Motor"});
        // The connections' copies of the network names, as a load fills them.
        keepNetworkNameCopies(*app.db, {"SatConnect"});
        // Opened last, after the rows, the name copies and the mode file are all in place.
        openPage();
    }
    // Reads the shown text of a single column, one string per visible row, top to bottom.
    QStringList column(int page, int col) const { return shownRows(page, {col}); }
};

} // namespace

class LnbConnectTabTest : public QObject {
    Q_OBJECT
  private slots:
    void lnbTab();
    void connectionTabAndModes();
    void modeTreeWithoutActiveFile();
    void dbConfigurationDialog();
    void dbConfigurationCancelAndEscNeverHold();
};

void LnbConnectTabTest::lnbTab() {
    TabsFixture f;
    f.page->setCurrentPage(DatabaseWindow::kLnbs);
    // The LNB type is shown as text: type 3 reads "Uni-Ku" and type 1 reads "C band".
    QCOMPARE(f.column(DatabaseWindow::kLnbs, 4), (QStringList{"Uni-Ku", "C band"}));
    whenModal<FormDialog>([](FormDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Add New LNB"));
        // The proposed number is 3, one past the two seeded LNBs.
        QCOMPARE(d->edit(AddNewLnbForm::kNo)->text(), QStringLiteral("3"));
        typeInto(d->edit(AddNewLnbForm::kLoFreq), "99999");
        // "99999" keeps only its first four characters, so the field caps typing at four.
        QCOMPARE(d->edit(AddNewLnbForm::kLoFreq)->text(), QStringLiteral("9999"));
        // Choosing number 1 inserts the new LNB first and pushes the others down: old 1 becomes 2
        // and old 2 becomes 3.
        typeInto(d->edit(AddNewLnbForm::kNo), "1");
        d->choice(AddNewLnbForm::kLnbType)->setCurrentText(QStringLiteral("MDU1"));
        d->accept();
    });
    f.window->runCommand("ADD");
    // The new LNB's row (9999) becomes row 0, followed by the two seeded LNBs in their old order.
    QCOMPARE(f.column(DatabaseWindow::kLnbs, 1), (QStringList{"9999", "9750", "5150"}));
    // The inserted row becomes the grid's current row.
    QCOMPARE(f.page->tab(DatabaseWindow::kLnbs)->view()->currentIndex().row(), 0);
    QVERIFY(f.app.document.dbModified());
    // The connections followed the LNBs down by one.
    QCOMPARE(f.app.db->countRows("FROM SatConnect WHERE idx=1 AND LNBIdx=3"), 1);

    // Remove LNB 3 (5150), keeping its connection without an LNB.
    f.page->tab(DatabaseWindow::kLnbs)->view()->makeCurrent(2);
    // Two answers are queued for the removal. Yes confirms it and No, per the check below, keeps
    // connection 1 with LNBIdx set to 0.
    f.prompter.queue(PromptAnswer::Yes);
    f.prompter.queue(PromptAnswer::No);
    f.window->runCommand("REMOVE");
    QCOMPARE(f.column(DatabaseWindow::kLnbs, 1), (QStringList{"9999", "9750"}));
    QCOMPARE(f.app.db->countRows("FROM SatConnect WHERE idx=1 AND LNBIdx=0"), 1);
    // After row 2 of three goes, the current row moves to row 1, now the last one.
    QCOMPARE(f.page->tab(DatabaseWindow::kLnbs)->view()->currentIndex().row(), 1);
}

void LnbConnectTabTest::connectionTabAndModes() {
    TabsFixture f;
    f.page->setCurrentPage(DatabaseWindow::kConnections);
    GridTab *tab = f.page->tab(DatabaseWindow::kConnections);
    // The tree's root holds one child per group used by the connections, so groups 0, 1 and 3 give
    // three children. The root starts current, so the grid lists every connection.
    QTreeWidgetItem *root = tab->tree()->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("Connect Mode"));
    QCOMPARE(root->childCount(), 3);
    QCOMPARE(root->child(2)->text(0), QStringLiteral("3.  Mode-4"));
    QCOMPARE(tab->tree()->currentItem(), root);
    // Connection 3 names satellite 255 and LNB 0, which match no row, so it shows "Invalid
    // Network" and "(Invalid LNB)".
    QCOMPARE(f.column(DatabaseWindow::kConnections, 2),
             (QStringList{"Astra", "Astra", "Invalid Network"}));
    QCOMPARE(f.column(DatabaseWindow::kConnections, 3), (QStringList{"2", "1", "(Invalid LNB)"}));
    // Picking the second mode filters the grid to group 1, which holds only connection 2.
    tab->tree()->setCurrentItem(root->child(1));
    QCOMPARE(f.column(DatabaseWindow::kConnections, 0), QStringList{"2"});

    ConnectModePanel *modes = f.page->modePanel();
    QCOMPARE(modes->scanBox()->count(), 3);
    QVERIFY(modes->scanBox()->isEnabled());
    // Emitting activated acts as a user's pick. It stores index 2 as SatGroup's CurrGroupIdx and
    // marks the database modified.
    emit modes->scanBox()->activated(2);
    QCOMPARE(f.app.db->maxValue("CurrGroupIdx", "FROM SatGroup"), 2);
    QVERIFY(f.app.document.dbModified());

    whenModal<ModeEditDialog>([&f](ModeEditDialog *d) {
        // The list starts with the two names from GroupName.cfg.
        QCOMPARE(d->list()->count(), 2);
        // The comma is dropped while typing, so "Mo,tor" arrives as "Motor", which duplicates an
        // existing name.
        typeInto(d->nameField(), "Mo,tor");
        QCOMPARE(d->nameField()->text(), QStringLiteral("Motor"));
        d->addName();
        QCOMPARE(f.prompter.texts().last(), QStringLiteral("The Mode name 'Motor' already exists"));
        d->nameField()->setText(QStringLiteral("Rotor"));
        // Return in the name field adds the name, just as addName does.
        QTest::keyClick(d->nameField(), Qt::Key_Return);
        QCOMPARE(d->list()->count(), 3);
        d->accept();
    });
    QTest::mouseClick(modes->modeEditButton(), Qt::LeftButton);
    // Accepting writes all three names back to GroupName.cfg.
    QCOMPARE(getGroupName(f.app.configFile("GroupName.cfg")),
             (QStringList{"Fixed", "Motor", "Rotor"}));
    // The tree and the scan box are rebuilt after the edit. Both now show "2.  Rotor": the scan
    // box keeps index 2, chosen above.
    QCOMPARE(tab->tree()->topLevelItem(0)->child(2)->text(0), QStringLiteral("2.  Rotor"));
    QCOMPARE(modes->scanBox()->currentText(), QStringLiteral("2.  Rotor"));
}

void LnbConnectTabTest::modeTreeWithoutActiveFile() {
    TabsFixture f;
    // With no active database file, showPage rebuilds the page with only the root mode, an empty
    // scan box and a disabled uiBox.
    f.app.document.setDbFile(QString());
    f.page->showPage();
    f.page->setCurrentPage(DatabaseWindow::kConnections);
    QTreeWidget *tree = f.page->tab(DatabaseWindow::kConnections)->tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Connect Mode"));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
    QCOMPARE(f.page->modePanel()->scanBox()->count(), 0);
    QVERIFY(!f.page->modePanel()->uiBox()->isEnabled());
}

void LnbConnectTabTest::dbConfigurationDialog() {
    GuiFixture f;
    // The dialog needs this folder to write the config file read at the end.
    QDir().mkpath(f.app.configPath);
    addEditorsAndCommands(*f.window);
    // A failed check inside the handler only returns from the lambda, so this flag proves the
    // handler ran at all.
    bool opened = false;
    whenModal<DbConfigDialog>([&opened](DbConfigDialog *d) {
        opened = true;
        QCOMPARE(d->windowTitle(), QStringLiteral("DB Configuration"));
        QCOMPARE(d->configBox()->count(), 0);
        QCOMPARE(d->field(DBConfigEditor::kNvmOffset)->text(), QStringLiteral("760"));
        // Apply stays disabled until addConfig starts a new entry.
        QVERIFY(!d->applyButton()->isEnabled());
        d->addConfig();
        QVERIFY(d->applyButton()->isEnabled());
        typeInto(d->field(DBConfigEditor::kBankNum), "123");
        // "123" is cut to "12", a two-character limit.
        QCOMPARE(d->field(DBConfigEditor::kBankNum)->text(), QStringLiteral("12"));
        typeInto(d->field(DBConfigEditor::kSatNum), "0X1x0");
        // The uppercase "0X" prefix is taken, the lowercase 'x' is refused and "0X10" remains. It
        // is read as hex: 0x10 = 16, as checked below.
        QCOMPARE(d->field(DBConfigEditor::kSatNum)->text(), QStringLiteral("0X10"));
        typeInto(d->field(DBConfigEditor::kTpNum), "100");
        typeInto(d->field(DBConfigEditor::kSrvNum), "200");
        // ok() stores the entry in app.dbConfigs and writes the config file.
        d->ok();
    });
    f.window->runCommand("DBCONFIG");
    QVERIFY(opened);
    QCOMPARE(f.app.dbConfigs.size(), 1);
    QCOMPARE(f.app.dbConfigs[0].dbBankNum, 12);
    QCOMPARE(f.app.dbConfigs[0].satNum, 16);
    QCOMPARE(readDBConfigFile(f.app.dbConfigFile()).size(), 1);
}

void LnbConnectTabTest::dbConfigurationCancelAndEscNeverHold() {
    GuiFixture f;
    // One existing entry with bank number 6, so typing 6 later is a duplicate.
    DBConfigEntry six;
    six.dbBankNum = 6;
    six.satNum = 200;
    six.tpNum = 3448;
    six.srvNum = 4070;
    six.nvmDbTableOffset = 760;
    six.groupNum = 1;
    six.connectNum = 200;
    six.lnbNum = 32;
    f.app.dbConfigs = {six};
    const QString exists = QStringLiteral("Error: The config(bank number=6) already exists!");
    // Add Config, an existing bank number typed, then a way out: closed, nothing said or saved.
    const std::function<void(DbConfigDialog &)> waysOut[] = {
        [](DbConfigDialog &d) { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); },
        [](DbConfigDialog &d) {
            QTest::keyClick(d.field(DBConfigEditor::kBankNum), Qt::Key_Escape);
        },
        [](DbConfigDialog &d) { d.close(); },
    };
    // For each way out (Cancel, Esc in the bank field, close), the duplicate number 6 must not
    // raise the "already exists" message, store an entry or write the file.
    for (const auto &wayOut : waysOut) {
        f.prompter.clear();
        DbConfigDialog d(f.app, f.prompter, f.window.get());
        // Through QWidget::show the dialog opens without blocking, so the test can drive it
        // directly.
        static_cast<QWidget &>(d).show();
        // Waits until the dialog is active, so key clicks and focus changes reach it.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.addConfig();
        typeInto(d.field(DBConfigEditor::kBankNum), "6");
        wayOut(d);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // On failure the message lists every text the prompter showed.
        QVERIFY2(f.prompter.texts().isEmpty(), qPrintable(f.prompter.texts().join('|')));
        QCOMPARE(f.app.dbConfigs.size(), 1);
        QVERIFY(!QFileInfo::exists(f.app.dbConfigFile()));
    }
    // Going on to another field still checks the number, once, and keeps the focus there.
    DbConfigDialog d(f.app, f.prompter, f.window.get());
    static_cast<QWidget &>(d).show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.addConfig();
    typeInto(d.field(DBConfigEditor::kBankNum), "6");
    // Moving focus to the satellite field checks the bank number once. The error is shown and
    // focus goes back to the bank field.
    d.field(DBConfigEditor::kSatNum)->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.prompter.texts(), QStringList{exists});
    QVERIFY(d.field(DBConfigEditor::kBankNum)->hasFocus());
    // Closes the dialog without storing anything.
    d.reject();
}

QTEST_MAIN(LnbConnectTabTest)
#include "lnb_connect_tab_test.moc"
