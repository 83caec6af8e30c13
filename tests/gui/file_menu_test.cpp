// The File commands in the window (New, Open, Open image, Save, Save As, the image exports,
// recent files, a dropped file, a file on the command line) and the Create Wizard, Save As
// Wizard and File Header Info windows, with scripted answers and dialogs.
#include "dbcodec.h"
#include "gui_fixture.h"

#include "flash/create_wizard_dialog.h"
#include "flash/file_header_info_dialog.h"
#include "flash/save_as_wizard_dialog.h"
#include "flash_layout_fixture.h"
#include "record_buffer_builder.h"
#include "sharebank_fixture.h"
#include "shell/file_menu_commands.h"
#include "shell/program.h"

#include "database/working_db.h"
#include "shell/dbconfig_file.h"
#include "shell/document.h"
#include "shell/recent_files.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QUrl>

using namespace vantor;
using namespace vantor::gui;

namespace {

// Copies the bytes of a ByteVec into a QByteArray; bv below does the reverse.
QByteArray q(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}
ByteVec bv(const QByteArray &b) {
    return ByteVec(b.begin(), b.end());
}

// The image of a big-endian share bank with a default database and two kept sub-files.
QByteArray shareBankImage() {
    // The record buffer is stored as two pieces of sub-file 0xA0, split after its first 14 bytes.
    // The two other sub-files carry fixed text pieces, and the 0xB1 entry has an empty first
    // piece.
    const QByteArray defdb = sampleRecordBuffer(true, "DefaultNet- S-3");
    return q(makeSbImage(packSubFiles({{0xA0, {bv(defdb.left(14)), bv(defdb.mid(14))}},
                                       {0xB1, {{}, bv("CUSTOMER")}},
                                       {0xF5, {bv("TVLOGO-"), bv("picture")}}},
                                      false)));
}

// Wraps the share-bank image in an SSU frame whose file type is share bank.
QByteArray shareBankFile() {
    SsuFields f;
    f.fileType = KRX_FILE_SHARE_BANK;
    return q(makeSbSsuFile(f, bv(shareBankImage())));
}

// Truncates any existing file. If the open fails, QVERIFY ends only this helper, and nothing is
// written.
void write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Gives an empty array when the file cannot be opened.
QByteArray read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A user-database header whose file length is seven 64k blocks plus 84. The Save As check below
// expects a written file of exactly that size.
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

// The window with its file commands over a working database; the library's boxes go to
// the scripted prompter.
struct FileFixture : GuiFixture {
    // Library messages are routed to the prompter before the database is created, so any message
    // during creation is also scripted. The header-info step is replaced: it records each header
    // it is asked about and returns confirm, which lets a test accept or cancel an open.
    FileFixture() {
        routeLibraryMessages(&prompter);
        app.db = WorkingDatabase::create(app.dbFile, prompter);
        files = new FileMenuCommands(*window);
        files->confirmHeader = [this](const SsuHeader &h, const QString &) {
            shownHeaders << h;
            return confirm;
        };
    }
    // Removes the routing before the prompter is destroyed with the fixture.
    ~FileFixture() { routeLibraryMessages(nullptr); }
    FileMenuCommands *files;
    QList<SsuHeader> shownHeaders;
    bool confirm = true;
};

} // namespace

class FileMenuTest : public QObject {
    Q_OBJECT
  private slots:
    void newAsksBeforeReplacingAndShowsTheDatabase();
    void openCancelledAtHeaderInfoChangesNothing();
    void openSaveAndSaveAsOfAShareBank();
    void imageOpensAndExports();
    void recentDroppedAndCommandLineFiles();
    void createWizardPages();
    void createWizardWrapsAFile();
    void saveAsWizardPages();
    void fileHeaderInfoShowsTheHeader();
};

void FileMenuTest::newAsksBeforeReplacingAndShowsTheDatabase() {
    FileFixture f;
    // New skips the real wizard and gets this header directly.
    f.files->runCreateWizard = [] { return CreateWizardOutcome{databaseHeader(), 0}; };
    f.dialogs.queue(f.path("new.ssu"));
    f.window->button("NEW")->trigger();
    // New asks for exactly one file, through a save dialog.
    QCOMPARE(f.dialogs.requests().size(), 1);
    // A save dialog: the desktop's dialog asks before an existing file is replaced.
    QVERIFY(f.dialogs.requests()[0].save);
    QVERIFY(QFileInfo::exists(f.path("new.ssu")));
    QCOMPARE(f.window->currentTab(), kTabDatabase);
    // The header's user-database type gives the tab its "User DB" label.
    QCOMPARE(f.window->tabBar()->tabText(kTabDatabase), QStringLiteral("User DB"));
    QCOMPARE(f.window->statusText(), f.path("new.ssu") + " Created");
    QVERIFY(f.window->windowTitle().endsWith("[" + f.path("new.ssu") + "]"));
    // The new file is modified and no question came up on the way to the Database tab.
    QVERIFY(f.app.document.dbModified());
    QVERIFY(f.prompter.shown().isEmpty());
    // Save is enabled because the new document is marked as modified.
    QVERIFY(f.window->button("SAVE")->isEnabled());
}

void FileMenuTest::openCancelledAtHeaderInfoChangesNothing() {
    FileFixture f;
    write(f.path("bank.ssu"), shareBankFile());
    // The header-info step now declines, so the open must stop before anything is loaded.
    f.confirm = false;
    f.dialogs.queue(f.path("bank.ssu"));
    f.window->button("OPEN")->trigger();
    QCOMPARE(f.shownHeaders.size(), 1);
    // The header shown is the one read from the file, which was built with the share-bank type.
    QCOMPARE(int(f.shownHeaders[0].fileType), 6);
    QVERIFY(f.app.document.dbFile().isEmpty());
    // The document keeps its header type 9 and does not take the declined file's type 6.
    QCOMPARE(int(f.app.document.header().fileType), 9);
    QCOMPARE(f.window->currentTab(), kTabStbInfo);
    QVERIFY(f.window->statusText().isEmpty());
    // A cancelled open adds nothing to the recent-files list.
    QVERIFY(readRecentFiles(f.app.iniFile).isEmpty());
}

void FileMenuTest::openSaveAndSaveAsOfAShareBank() {
    FileFixture f;
    const QByteArray original = shareBankFile();
    write(f.path("bank.ssu"), original);
    f.dialogs.queue(f.path("bank.ssu"));
    f.window->entry("mnuFile_Open")->trigger();
    QCOMPARE(f.app.document.dbFile(), f.path("bank.ssu"));
    QCOMPARE(f.window->currentTab(), kTabDatabase);
    // A share bank labels the tab "Default DB", where a user database shows "User DB".
    QCOMPARE(f.window->tabBar()->tabText(kTabDatabase), QStringLiteral("Default DB"));
    QCOMPARE(f.window->statusText(), f.path("bank.ssu") + " Opened");
    QCOMPARE(f.app.db->countRows("FROM SatService"), 3);
    QVERIFY(f.window->button("SAVEAS")->isEnabled());

    // An edit, Save: the marks go off and the file holds the edit.
    f.app.db->exec("UPDATE SatNetwork SET SatName='EDITED' WHERE SatNo=1");
    // Marks the default database as modified, which enables Save.
    f.window->setModified(kActiveDefaultDb, true);
    QVERIFY(f.window->button("SAVE")->isEnabled());
    f.window->button("SAVE")->trigger();
    QCOMPARE(f.window->statusText(), f.path("bank.ssu") + " Saved");
    QVERIFY(!f.app.document.shareModified());
    QVERIFY(!f.window->button("SAVE")->isEnabled());
    QVERIFY(read(f.path("bank.ssu")).contains("EDITED"));

    // Save As a user database through the wizard. The bank's connections are in modes 0 and
    // 1: with the shipped 7-bank configuration (modes 0 to 8) the file keeps them all.
    DBConfigEntry seven;
    seven.dbBankNum = 7;
    seven.satNum = 200;
    seven.tpNum = 3450;
    seven.srvNum = 5090;
    seven.nvmDbTableOffset = 760;
    seven.groupNum = 9;
    seven.connectNum = 87;
    seven.lnbNum = 32;
    sendDBConfigsToLibrary({seven});
    // The wizard answers only when the current file is a share bank; any other type gets nullopt.
    // Its header length leaves out the 84, yet the file written below measures 7 * 0x10000 + 84
    // bytes.
    f.files->runSaveAsWizard = [](int type) {
        SaveAsWizardResult r;
        r.header = databaseHeader();
        r.header.fileLen -= 84;
        r.fileType = KRX_FILE_USER_DB;
        return type == KRX_FILE_SHARE_BANK ? std::optional(r) : std::nullopt;
    };
    // Answers Yes to the question about changing the header of the new file.
    f.prompter.queue(PromptAnswer::Yes);
    f.dialogs.queue(f.path("user.ssu"));
    f.window->button("SAVEAS")->trigger();
    QVERIFY(f.prompter.texts().contains(
        QStringLiteral("Do you want to modify the SSU header of the new SaveAs file?")));
    QCOMPARE(f.app.document.dbFile(), f.path("user.ssu"));
    QCOMPARE(f.window->tabBar()->tabText(kTabDatabase), QStringLiteral("User DB"));
    QCOMPARE(QFileInfo(f.path("user.ssu")).size(), qint64(7 * 0x10000 + 84));
    // The Save As target goes to the top of the recent-files list.
    QCOMPARE(readRecentFiles(f.app.iniFile).first(), f.path("user.ssu"));
}

void FileMenuTest::imageOpensAndExports() {
    FileFixture f;
    // The bank's image (without its SSU frame) inside an image between code and erased flash.
    const QByteArray bankImage = shareBankImage();
    // The image data: 0x40 bytes of 'C', then the bank image, then 0x100 bytes of 0xFF.
    const QByteArray data = QByteArray(0x40, 'C') + bankImage + QByteArray(0x100, '\xFF');
    SsuFields fields;
    fields.fileType = KRX_FILE_WHOLE_FLASH;
    write(f.path("img.ssu"), q(makeSsuFile(fields, bv(data))));
    write(f.path("img.rcu"), "RCU" + data + "END");
    // The image export entries stay hidden until an image is open.
    QVERIFY(!shown(f.window->entry("mnuFile_ExportImageBin")));
    f.dialogs.queue(f.path("img.ssu"));
    f.window->entry("mnuFile_OpenImage")->trigger();
    // If the check fails, the prompter's messages are printed to show why.
    QVERIFY2(f.app.document.imageMode(), qPrintable(f.prompter.texts().join('|')));
    QVERIFY(shown(f.window->entry("mnuFile_ExportImageBin")));
    QVERIFY(shown(f.window->entry("mnuFile_ExportImageRcu")));
    f.dialogs.queue(f.path("out.bin"));
    f.window->entry("mnuFile_ExportImageBin")->trigger();
    QCOMPARE(f.dialogs.requests().back().defaultName, QStringLiteral("image.bin"));
    QCOMPARE(f.dialogs.requests().back().selectedFilter, 2);
    // The .bin export holds the data without its SSU frame, byte for byte.
    QCOMPARE(read(f.path("out.bin")), data);
    // Without the box maker's head and tail files the .rcu export names the first missing.
    f.window->entry("mnuFile_ExportImageRcu")->trigger();
    QCOMPARE(f.prompter.texts().back(),
             "Vnt tool system file(" + f.app.appPath + "imagercu/rcuhead.bin) no exist");
    // New leaves image mode.
    f.files->runCreateWizard = [] { return CreateWizardOutcome{databaseHeader(), 0}; };
    f.dialogs.queue(f.path("new.ssu"));
    f.window->button("NEW")->trigger();
    QVERIFY(!f.app.document.imageMode());
    QVERIFY(!shown(f.window->entry("mnuFile_ExportImageBin")));
}

void FileMenuTest::recentDroppedAndCommandLineFiles() {
    FileFixture f;
    write(f.path("bank.ssu"), shareBankFile());
    // The Recent Files menu is disabled while the list is empty.
    QVERIFY(!f.files->recentMenu()->menuAction()->isEnabled());
    f.dialogs.queue(f.path("bank.ssu"));
    f.window->button("OPEN")->trigger();
    QCOMPARE(f.files->recentMenu()->actions().size(), 1);
    // Each entry has a numbered mnemonic prefix, "&1 " for the first.
    QCOMPARE(f.files->recentMenu()->actions()[0]->text(), "&1 " + f.path("bank.ssu"));

    // From the list: the save question first.
    f.window->setModified(kActiveDefaultDb, true);
    // With the database modified, opening from the list first asks whether to save. Cancel stops
    // the open, so no header is shown.
    f.prompter.queue(PromptAnswer::Cancel);
    f.files->recentMenu()->actions()[0]->trigger();
    QCOMPARE(f.shownHeaders.size(), 1);
    // No opens the file without saving, so the header step runs a second time.
    f.prompter.queue(PromptAnswer::No);
    f.files->recentMenu()->actions()[0]->trigger();
    QCOMPARE(f.shownHeaders.size(), 2);

    // A file dropped onto the window opens as with Open.
    write(f.path("drop.ssu"), shareBankFile());
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(f.path("drop.ssu"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &enter);
    // The drag must be accepted on entry for the window to receive the drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &drop);
    // QTRY_COMPARE waits, since the dropped file may open only after events are processed.
    QTRY_COMPARE(f.app.document.dbFile(), f.path("drop.ssu"));

    // A file that is gone leaves the list.
    QFile::remove(f.path("bank.ssu"));
    // Refreshing still lists both files; the missing one is reported and removed only when it is
    // chosen.
    f.files->refreshRecentMenu();
    QCOMPARE(f.files->recentMenu()->actions().size(), 2);
    f.files->recentMenu()->actions()[1]->trigger();
    QCOMPARE(f.prompter.texts().back(), "The file, " + f.path("bank.ssu") + ", is not exist.");
    QCOMPARE(f.files->recentMenu()->actions().size(), 1);

    // "vantor --app-dir DIR FILE" opens the file after start-up.
    AppState app;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    const QString appDir = f.path("app2");
    // A second program with its own state, prompter and dialogs, started with an app folder and a
    // file name on its command line.
    auto window = startProgram(app, prompter, dialogs,
                               {"vantor", "--app-dir", appDir, f.path("drop.ssu")}, QString());
    QVERIFY(window);
    auto *cmds = window->findChild<FileMenuCommands *>();
    QVERIFY(cmds);
    // Set after start-up and before the file opens; the wait below lets the deferred open happen.
    cmds->confirmHeader = [](const SsuHeader &, const QString &) { return true; };
    QTRY_COMPARE(app.document.dbFile(), f.path("drop.ssu"));
    app.document.setDbModified(false);
    app.document.setShareModified(false);
}

void FileMenuTest::createWizardPages() {
    AppState app;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    app.flashLayout = sampleFlashLayout();
    // A layout without a private-data partition, which disables type button 3.
    app.flashLayout.privateSize = 0;
    CreateWizardDialog dlg(app, prompter, dialogs);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Create Wizard"));
    QCOMPARE(dlg.page(), int(CreateWizardDialog::kTypePage));
    // Type 4 is checked when the wizard opens.
    QVERIFY(dlg.typeButton(4)->isChecked());
    QVERIFY(!dlg.typeButton(3)->isEnabled()); // no private-data partition in this layout
    QVERIFY(dlg.typeButton(8)->isEnabled());
    dlg.nextButton()->click();
    QCOMPARE(dlg.page(), int(CreateWizardDialog::kHeaderPage));
    QCOMPARE(dlg.vendorEdit()->text(), QStringLiteral("VANTOR"));
    typeInto(dlg.modelEdit(), "XX590");
    // The model type follows the digits in the model text: "XX590" selects "590", while "XX123"
    // matches no entry and leaves the index at -1.
    QCOMPARE(dlg.modelTypeBox()->currentText(), QStringLiteral("590"));
    typeInto(dlg.modelEdit(), "XX123");
    QCOMPARE(dlg.modelTypeBox()->currentIndex(), -1);
    dlg.nextButton()->click();
    // Next is refused while no model type is selected.
    QCOMPARE(prompter.texts(), QStringList{"Model Type can not be null!"});
    typeInto(dlg.modelEdit(), "VT5600");
    dlg.nextButton()->click();
    QCOMPARE(dlg.page(), int(CreateWizardDialog::kInformationPage));
    QCOMPARE(dlg.nextButton()->text(), QStringLiteral("Finish"));
    QCOMPARE(dlg.sizeEdit()->text(), QStringLiteral("0X20000"));
    QVERIFY(dlg.backupBox()->isChecked());
    // Type 4 asks for no source file, so the file field is hidden.
    QVERIFY(!dlg.fileEdit()->isVisibleTo(&dlg));
    // A keystroke that spoils a number is refused.
    typeInto(dlg.sizeEdit(), "0x18000z");
    QCOMPARE(dlg.sizeEdit()->text(), QStringLiteral("0x18000"));
    // 0x18000 is one and a half 64k blocks, so Finish is refused with the multiple-of-64k message.
    dlg.nextButton()->click();
    QCOMPARE(prompter.texts().back(),
             QStringLiteral("Data size must be an integer multiple of 64k"));
    typeInto(dlg.sizeEdit(), "0x20000");
    dlg.nextButton()->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.cancelled());
    QCOMPARE(dlg.backup(), 1);
    // The header length is the data size plus 84: 0x20000 + 84. The type is 4, the checked button,
    // and the same length is copied into app.workSsuHeader.
    QCOMPARE(dlg.header().fileLen, 0x20000u + 84);
    QCOMPARE(int(dlg.header().fileType), 4);
    QCOMPARE(app.workSsuHeader.fileLen, 0x20000u + 84);
}

void FileMenuTest::createWizardWrapsAFile() {
    QTemporaryDir dir;
    AppState app;
    app.setAppFolder(dir.path());
    ScriptedPrompter prompter;
    routeLibraryMessages(&prompter);
    ScriptedFileDialogs dialogs;
    write(dir.filePath("loader.bin"), QByteArray(1000, 'L'));
    CreateWizardDialog dlg(app, prompter, dialogs);
    // Type 0 wraps a chosen file, so the information page shows the file field and disables the
    // database version.
    dlg.typeButton(0)->click();
    dlg.nextButton()->click();
    for (QLineEdit *e : {dlg.vendorEdit(), dlg.chipEdit(), dlg.versionEdit()})
        typeInto(e, "X");
    typeInto(dlg.modelEdit(), "M540");
    dlg.nextButton()->click();
    QVERIFY(dlg.fileEdit()->isVisibleTo(&dlg));
    QVERIFY(!dlg.dbVersionEdit()->isEnabled());
    dialogs.queue(dir.filePath("loader.bin"));
    dlg.browseButton()->click();
    QCOMPARE(dlg.fileEdit()->text(), dir.filePath("loader.bin"));
    // With the size emptied, the 1000-byte loader is wrapped into a file of 1000 + 84 = 1084
    // bytes.
    typeInto(dlg.sizeEdit(), "");
    dialogs.queue(dir.filePath("loader.ssu"));
    dlg.nextButton()->click();
    // Routing is removed before the checks, which need no library messages.
    routeLibraryMessages(nullptr);
    QVERIFY(dlg.cancelled()); // made here: nothing more for New to do
    QCOMPARE(QFileInfo(dir.filePath("loader.ssu")).size(), qint64(1084));
}

void FileMenuTest::saveAsWizardPages() {
    AppState app;
    ScriptedPrompter prompter;
    SsuHeader current = databaseHeader();
    // A length of 0x10054 (0x10000 + 84) makes the size field show 0X10000; with flags 0x80 the
    // endian box reads LITTLE.
    current.fileLen = 0x10054;
    current.flags = 0x80;
    app.document.setHeader(current);
    // Built for current type 4, so the database option starts checked on the type page.
    SaveAsWizardDialog dlg(app, prompter, 4);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Save As Wizard"));
    QCOMPARE(dlg.vendorEdit()->text(), QStringLiteral("VANTOR"));
    QCOMPARE(dlg.endianBox()->currentText(), QStringLiteral("LITTLE"));
    QCOMPARE(dlg.modelTypeBox()->currentIndex(), -1);
    QCOMPARE(dlg.sizeEdit()->text(), QStringLiteral("0X10000"));
    dlg.nextButton()->click();
    QCOMPARE(prompter.texts(), QStringList{"Model Type can not be null!"});
    dlg.modelTypeBox()->setCurrentIndex(0);
    dlg.nextButton()->click();
    QCOMPARE(dlg.page(), int(SaveAsWizardDialog::kTypePage));
    QVERIFY(dlg.databaseOption()->isChecked());
    dlg.shareBankOption()->click();
    dlg.nextButton()->click();
    QCOMPARE(dlg.page(), int(SaveAsWizardDialog::kInformationPage));
    // Without a layout the start is emptied and the share bank has no backup bank.
    QVERIFY(dlg.startEdit()->text().isEmpty());
    QVERIFY(!dlg.backupBox()->isEnabled());
    QVERIFY(!dlg.startEdit()->isEnabled());
    dlg.customBox()->click();
    QVERIFY(dlg.startEdit()->isEnabled());
    typeInto(dlg.startEdit(), "0x300000");
    typeInto(dlg.sizeEdit(), "0x20000");
    typeInto(dlg.versionNumberEdit(), "300");
    // The version field refuses the third digit, so "300" stays "30" and becomes dataVersion 30.
    QCOMPARE(dlg.versionNumberEdit()->text(), QStringLiteral("30"));
    dlg.nextButton()->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The share-bank option gives file type 6 in the result, with customize set by the Custom box.
    QCOMPARE(dlg.wizardResult().fileType, 6);
    QVERIFY(dlg.wizardResult().customize);
    QCOMPARE(dlg.wizardResult().header.startAddr, 0x300000u);
    QCOMPARE(dlg.wizardResult().header.dataVersion, uint8_t(30));
}

void FileMenuTest::fileHeaderInfoShowsTheHeader() {
    SsuHeader h = databaseHeader();
    h.startAddr = 0x530000;
    h.dataVersion = 3;
    h.flags = 0x80;
    FileHeaderInfoDialog dlg(h, QStringLiteral("/x/db.ssu"), true);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("File Header Info"));
    // Numbers are shown in upper-case hex: 0x530000 reads 0X530000, and the length 7 * 0x10000 +
    // 84 reads 0X70054.
    QCOMPARE(dlg.startEdit()->text(), QStringLiteral("0X530000"));
    QCOMPARE(dlg.lengthEdit()->text(), QStringLiteral("0X70054"));
    QCOMPARE(dlg.dataVersionEdit()->text(), QStringLiteral("3"));
    QCOMPARE(dlg.endianBox()->currentText(), QStringLiteral("LITTLE"));
    QCOMPARE(dlg.typeBox()->count(), 9);
    // The type box holds 9 entries, and the user-database type selects "DB".
    QCOMPARE(dlg.typeBox()->currentText(), QStringLiteral("DB"));
    QVERIFY(dlg.vendorEdit()->isReadOnly());
    QVERIFY(dlg.lengthEdit()->isReadOnly());
    // Every field is disabled, so the dialog only shows the header.
    for (QLineEdit *e : {dlg.vendorEdit(), dlg.chipEdit(), dlg.modelEdit(), dlg.versionEdit(),
                         dlg.startEdit(), dlg.lengthEdit(), dlg.dataVersionEdit()})
        QVERIFY(!e->isEnabled());
    QVERIFY(!dlg.endianBox()->isEnabled());
    QVERIFY(!dlg.typeBox()->isEnabled());
    dlg.show();
    // Cancel closes the dialog and sets the cancelled flag.
    dlg.cancelButton()->click();
    QVERIFY(dlg.cancelled());
}

QTEST_MAIN(FileMenuTest)
#include "file_menu_test.moc"
