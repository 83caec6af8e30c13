// Pictures of the real windows for the documentation: the program runs offscreen against
// the simulated box and each window is grabbed into a PNG file.
//
//   make_screenshots OUTPUT_FOLDER
#include "database/channel_manager_dialog.h"
#include "database/database_window.h"
#include "database/db_config_dialog.h"
#include "database/db_export_dialog.h"
#include "database/find_duplicates_dialog.h"
#include "database/form_dialog.h"
#include "database/grid_tab.h"
#include "database/grid_view.h"
#include "database/mode_edit_dialog.h"
#include "database/review_changes_dialog.h"
#include "dbcodec.h"
#include "flash/create_wizard_dialog.h"
#include "flash/file_header_info_dialog.h"
#include "flash/flash_config_dialog.h"
#include "flash/save_as_wizard_dialog.h"
#include "keymaps/key_map_commands.h"
#include "keymaps/rc_key_mapping_page.h"
#include "keymaps/rc_new_dialog.h"
#include "link/config_dialog.h"
#include "link/link_commands.h"
#include "link/receive_type_dialog.h"
#include "link/transfer_window.h"
#include "logos/logo_tab.h"
#include "logos/stb_logo_page.h"
#include "logos/wallpaper_dialog.h"
#include "shell/file_dialogs.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "sim_box.h"
#include "ssu_fixture.h"
#include "syspara/definition_manager_page.h"
#include "syspara/sys_para_page.h"

#include "database/channel_manager.h"
#include "database/connect_modes.h"
#include "database/lnb_forms.h"
#include "database/network_editor.h"
#include "database/network_forms.h"
#include "database/service_editor.h"
#include "database/service_forms.h"
#include "database/sort_type.h"
#include "database/transponder_forms.h"
#include "database/working_db.h"
#include "dbexchange/service_file.h"
#include "editing/grid_editor.h"
#include "keymaps/key_map_session.h"
#include "link/port_settings.h"
#include "logos/logos.h"
#include "review/change_review.h"
#include "review/duplicates.h"
#include "review/opened_tables.h"
#include "shell/app_state.h"
#include "shell/file_commands.h"
#include "shell/prompter.h"
#include "syspara/system_parameters.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <memory>
#include <tuple>

using namespace vantor;
using namespace vantor::gui;

namespace {

bool save(QWidget *w, const QString &folder, const char *name) {
    w->show();
    // Main windows keep the size their caller gave them with resize, such as 1000×680, while
    // dialogs and menus are sized to fit their contents.
    if (!qobject_cast<QMainWindow *>(w))
        w->adjustSize();
    // Pending show, layout and resize events run before the grab, so the picture shows the settled
    // layout rather than the first unsized paint.
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    // The image format follows the file name's suffix, so every name passed here ends in ".png". A
    // failed grab or save yields false, which callers fold into their result with &=.
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Runs a main-window command by its key inside a local event loop. It returns true only if the
// link emits operationFinished within 60 seconds. A timeout leaves done false, and callers treat
// that as a failed command.
bool runCommand(MainWindow &w, LinkCommands &link, const QString &key) {
    QEventLoop loop;
    bool done = false;
    // The handler captures locals by reference, and loop is its context object, so it can only run
    // while this call is waiting.
    auto c = QObject::connect(&link, &LinkCommands::operationFinished, &loop, [&] {
        done = true;
        loop.quit();
    });
    // The command is queued rather than called directly. Otherwise a command that finished at once
    // would call quit before exec starts, that quit would be lost, and the wait would last the
    // whole timeout.
    QTimer::singleShot(0, &loop, [&] { w.runCommand(key); });
    // This is the 60 000 ms cap. The loop quits without setting done, so the caller sees a
    // failure.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    // Cutting the connection before the locals go out of scope means a later operationFinished
    // from another command cannot reach this wait.
    QObject::disconnect(c);
    return done;
}

// A share bank's key maps as the key-map window shows them after Open: two remote controls,
// a front panel, RE keys and the reset key.
bool keyMapPictures(MainWindow &w, const QString &out) {
    // Without the key-map commands object there is nothing to load, and the whole key-map set
    // counts as failed.
    auto *commands = w.findChild<KeyMapCommands *>();
    if (!commands)
        return false;
    // The bank's key sub-files are built as fixed byte strings. Each length is given explicitly
    // because the strings contain zero bytes, and a plain char* constructor would stop at the
    // first one.
    QByteArray ir("\x01\x00\x02\x00", 4);
    ir += QByteArray("\x00\xFF\x00\x00\x00\x0C", 6) + QByteArray("TV-REM\0\0", 8);
    ir += QByteArray("\x20\xDF\x02\x01\x00\x03", 6) + QByteArray("STB\0\0\0\0\0", 8);
    ir += QByteArray("\x12\x01\x02\x03\x04\x13\x10\x0F\x14\x15\x11\x1D", 12);
    ir += QByteArray("\x12\x13\x10", 3);
    KeySubFiles files;
    files.ir = ir;
    files.fp = QByteArray("\x01\x00\x01\x00\x06\x12\x13\x01\x02\x20\x21", 11);
    files.re = QByteArray("\x20\x21\x0F", 3);
    files.reset = QByteArray("\x05\xFA\xFA\x05\x00\x16\x12\x06", 8);
    // The scripted prompter answers any question loadBank asks, so the run never waits for a
    // person.
    ScriptedPrompter quiet;
    if (!commands->session().loadBank(files, false, QStringLiteral("Temp"), quiet))
        return false;
    RcKeyMappingPage *page = commands->page();
    // The window is resized to the same 1000×680 as the other main-window pictures, so they all
    // line up in the documentation.
    w.selectTab(kTabRC);
    w.resize(1000, 680);
    bool ok = save(&w, out, "key-maps.png");
    // Each tab switch followed by save grabs the same window again with a different page of the
    // key-map view in front.
    page->tabs()->setCurrentIndex(RcKeyMappingPage::kTabReset);
    ok &= save(&w, out, "key-maps-reset.png");
    page->tabs()->setCurrentIndex(RcKeyMappingPage::kTabKeyName);
    ok &= save(&w, out, "key-names.png");
    page->tabs()->setCurrentIndex(RcKeyMappingPage::kTabIr);
    // The dialog is built with 12 and the session's current key names. It is parented to the main
    // window but grabbed on its own at its fitted size.
    RcNewDialog newKey(12, commands->session().names(), &w);
    ok &= save(&newKey, out, "new-key.png");
    newKey.close();
    // The bank is closed and the STB information tab selected. The connect picture is later taken
    // without picking a tab, so it relies on this tab being current.
    commands->session().closeBank();
    w.selectTab(kTabStbInfo);
    return ok;
}

// A picture for the logo pictures: a sky gradient with a sun and a name.
QString logoPicture(const QString &folder, const char *name, QSize size, const QString &text) {
    // RGB888 has no alpha. The gradient fill covers every pixel, so nothing uninitialised reaches
    // the file.
    QImage image(size, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x12, 0x3A, 0x7A));
    sky.setColorAt(1, QColor(0x6C, 0xB4, 0xE8));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(0xFF, 0xC8, 0x3C));
    p.setPen(Qt::NoPen);
    // The sun sits three quarters across and a third down, with radius height/8. For 352×288 that
    // gives centre (264, 96) and radius 36.
    p.drawEllipse(QPoint(size.width() * 3 / 4, size.height() / 3), size.height() / 8,
                  size.height() / 8);
    p.setPen(Qt::white);
    QFont font = p.font();
    // Text height scales with the image: 288 / 6 gives 48-pixel text for the logos, and 576 / 6
    // gives 96 for the wallpaper.
    font.setPixelSize(size.height() / 6);
    font.setBold(true);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    // Painting must end before the image is saved, or the saved file could lack the last strokes.
    p.end();
    const QString path = QDir(folder).filePath(QLatin1String(name));
    // The file is written as BMP whatever the suffix says. The save result is ignored and the path
    // is returned either way, so a failed write only shows later, when the picture is selected.
    image.save(path, "BMP");
    return path;
}

// The STB Logo window on a share bank with a power-on and a TV logo (encoded by the shipped
// tools when ffmpeg is there), and the Wallpaper Edit window.
bool logoPictures(MainWindow &w, AppState &app, Prompter &prompter, FileDialogs &dialogs,
                  const QString &folder, const QString &out) {
    // The logo tab is expected to hold a StbLogoPage. Any other page makes the logo pictures count
    // as failed.
    auto *page = qobject_cast<StbLogoPage *>(w.page(kTabLogo));
    if (!page)
        return false;
    // The encoder and decoder paths come from a build-time directory macro, and kLogoToolTimeoutMs
    // bounds each tool run.
    page->logos().setTools(LogoTools{QStringLiteral(VANTOR_PACKAGING_BIN "/logotool/x2"),
                                     QStringLiteral(VANTOR_PACKAGING_BIN "/mpeg2dec"),
                                     kLogoToolTimeoutMs});
    // Each slot gets its own generated picture at 352×288, and any refusal from selectPicture
    // clears ok.
    bool ok = page->logos().selectPicture(
        LogoSlot::Power, logoPicture(folder, "power-on.bmp", QSize(352, 288), "VANTOR"), prompter);
    ok &= page->logos().selectPicture(
        LogoSlot::Tv, logoPicture(folder, "tv.bmp", QSize(352, 288), "VT5600 HD"), prompter);
    // The bank is saved only when an ffmpeg executable is on the search path. Without one, the
    // save step is skipped and the window is still grabbed with the pictures selected.
    if (!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        ok &= saveFile(app, prompter);
    w.selectTab(kTabLogo);
    // Tab index 1 of the logo page is shown in the picture.
    page->tabs()->setCurrentIndex(1);
    w.resize(1000, 680);
    ok &= save(&w, out, "stb-logo.png");

    // The wallpaper dialog is built with an empty path string and parented to the main window.
    WallpaperDialog wallpaper(prompter, dialogs, QString(), &w);
    // The wallpaper source is 704×576, twice the logo size in each direction.
    ok &= wallpaper.takePicture(logoPicture(folder, "wallpaper.bmp", QSize(704, 576), "Welcome"));
    ok &= save(&wallpaper, out, "wallpaper-edit.png");
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    // The QApplication must exist before any widget, including those built inside SimBox and
    // startProgram.
    QApplication qapp(argc, argv);
    // A missing folder argument exits with 2, kept apart from the 1 used for start-up and picture
    // failures.
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    // The argument is decoded with the local 8-bit encoding and made absolute. mkpath's result is
    // not checked, so an unusable folder shows up as FAILED lines instead.
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    // Everything the run writes besides the pictures lives under this temporary folder, which is
    // removed when main returns.
    QTemporaryDir tmp;
    // The simulated box runs from the temporary folder with a 1500 write time and a 115200 baud
    // rate. Its device path is what the program is pointed at.
    SimBox box(tmp.path(), QStringLiteral(STBSIM_EXE),
               {QStringLiteral("--write-time"), QStringLiteral("1500"), QStringLiteral("--baud"),
                QStringLiteral("115200")});
    // Every later step needs the box, so a box that failed to start ends the run at once.
    if (!box.ok()) {
        std::fprintf(stderr, "socat or stbsim did not start\n");
        return 1;
    }
    const QString appDir = tmp.filePath(QStringLiteral("app"));
    QDir().mkpath(appDir);
    // The device path goes into the program's ini file in its own app folder, so CONNECT reaches
    // the simulated box.
    writeDevicePath(appDir + QStringLiteral("/vaz32.ini"), box.device());
    // Parameter definitions of a typical box for the System parameter window.
    QDir().mkpath(appDir + QStringLiteral("/Config"));
    // The definitions use two sections, [SETTPARA] and [CUSTOMIZEPARA], each holding one PARAM
    // line of entries separated by semicolons, with CRLF line ends.
    QFile defs(appDir + QStringLiteral("/Config/SysPara.cfg"));
    if (defs.open(QIODevice::WriteOnly))
        defs.write("[SETTPARA]\r\nPARAM=Language.0.3.1.1.English,Deutsch,Francais,Espanol,Italiano;"
                   "Volume.2.6.1.1.;AudioMode.0.2.1.1.Stereo,Left,Right,Mono;"
                   "TVStandard.0.2.1.1.PAL,NTSC,Auto;AspectRatio.0.2.1.1.4:3,16:9,Auto;"
                   "OSDTimeout.2.4.1.1.;ParentalLock.0.1.1.1.Off,On;PinCode.2.16.1.0.;"
                   "TimeZone.2.6.1.1.;LCN.0.1.1.1.Off,On;ProductName.1.128.1.1.\r\n"
                   "[CUSTOMIZEPARA]\r\nPARAM=CustomerID.2.32.1.1.;OEMCode.2.16.1.1.;"
                   "Region.0.2.1.1.Europe,Middle East,Africa\r\n");
    // The file is closed, and so flushed, before startProgram reads the app folder. If open fails,
    // nothing is written and the parameter pictures show no definitions.
    defs.close();

    AppState app;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    // --app-dir points the program at the temporary app folder rather than a real installation. A
    // null window means start-up failed.
    auto window = startProgram(app, prompter, dialogs,
                               {QStringLiteral("vantor"), QStringLiteral("--app-dir"), appDir}, {});
    if (!window)
        return 1;
    // The link commands are not checked for null. The connect, send and receive steps below all go
    // through them.
    auto *link = window->findChild<LinkCommands *>();
    window->resize(1000, 680);
    window->show();
    // The first picture is the unconnected main window, before the key maps are loaded.
    bool ok = save(window.get(), out, "main-window.png");
    ok &= keyMapPictures(*window, out);

    // A failed connect ends the run, because every later step needs the box's layout. The
    // prompter's collected texts, joined with " | ", show what the program reported.
    if (!runCommand(*window, *link, QStringLiteral("CONNECT"))) {
        std::fprintf(stderr, "connect failed: %s\n", qPrintable(prompter.texts().join(" | ")));
        return 1;
    }
    // The size is set again before the connected picture, so it matches the other 1000×680
    // main-window pictures.
    window->resize(1000, 680);
    ok &= save(window.get(), out, "stb-information.png");

    // The dialog gets a one-entry port list mapping COM1 to /dev/ttyS0. Its path field is then
    // overwritten with the simulated box's device.
    ConfigDialog config(app, prompter, {{QStringLiteral("COM1"), QStringLiteral("/dev/ttyS0")}});
    config.devicePathEdit()->setText(box.device());
    ok &= save(&config, out, "configuration.png");

    FlashConfigDialog layout(app, prompter, dialogs);
    ok &= save(&layout, out, "flash-configuration.png");

    ReceiveTypeDialog receiveType(app.flashLayout, prompter);
    ok &= save(&receiveType, out, "receive-type.png");

    // The file windows over the box's layout.
    CreateWizardDialog create(app, prompter, dialogs);
    ok &= save(&create, out, "create-wizard.png");
    // Each next() moves the wizard one page forward, and each page is grabbed in turn.
    create.next();
    ok &= save(&create, out, "create-wizard-header.png");
    create.next();
    ok &= save(&create, out, "create-wizard-information.png");
    // The header copies vendor, model, chip, version, share start, share version and endian byte
    // from the flash layout read on connect. The file length is the fixed value 0x20054 (131 156).
    SsuHeader header;
    header.venderName = app.flashLayout.venderName;
    header.productModel = app.flashLayout.productModel;
    header.chipName = app.flashLayout.chipType;
    header.softwareVersion = app.flashLayout.softwareVersion;
    header.fileType = KRX_FILE_SHARE_BANK;
    header.fileLen = 0x20054;
    header.startAddr = static_cast<uint32_t>(app.flashLayout.shareStart);
    header.dataVersion = app.flashLayout.shareVersion;
    header.flags = app.flashLayout.endianByte;
    FileHeaderInfoDialog info(header, tmp.filePath(QStringLiteral("bank.ssu")), true);
    ok &= save(&info, out, "file-header-info.png");
    // The save-as wizard reads the document's header, so it is set for these pictures and cleared
    // again afterwards.
    app.document.setHeader(header);
    SaveAsWizardDialog saveAs(app, prompter, 6);
    ok &= save(&saveAs, out, "save-as-wizard.png");
    // The first model type is chosen before stepping to the type page.
    saveAs.modelTypeBox()->setCurrentIndex(0);
    saveAs.next();
    ok &= save(&saveAs, out, "save-as-wizard-type.png");
    saveAs.next();
    ok &= save(&saveAs, out, "save-as-wizard-information.png");
    app.document.setHeader({});

    // A send: the transfer window is grabbed in the middle of it.
    SsuFields fields;
    fields.vender = "VANTOR";
    fields.chip = "VC3100";
    fields.model = "VT5600";
    fields.version = "2.10";
    fields.fileType = KRX_FILE_PRIVATE_DATA;
    fields.startAddr = 0x520000;
    const QString file = tmp.filePath(QStringLiteral("private.ssu"));
    // The file carries 60 000 bytes of 0x42 behind the header built from the fields, and the SEND
    // command picks it.
    writeBytes(file.toStdString(), makeSsuFile(fields, ByteVec(60000, 0x42)));
    // The transfer window is looked for under the link commands first, then anywhere under the
    // main window. The result is used without a null check.
    TransferWindow *transfer = link->findChild<TransferWindow *>();
    if (!transfer)
        transfer = window->findChild<TransferWindow *>();
    bool grabbed = false;
    // The window is grabbed the first time its view shows "40" in the Package field, which catches
    // the send mid-way. The flag stops a second grab when later views show 40 again.
    QObject::connect(transfer, &TransferWindow::viewShown, transfer, [&] {
        if (!grabbed && transfer->value(QStringLiteral("Package:")) == QLatin1String("40")) {
            grabbed = true;
            ok &= save(transfer, out, "transfer.png");
        }
    });
    // The scripted file dialog answers SEND's file question with the file just written.
    dialogs.queue(file);
    // The command's own result is ignored here. Only whether the mid-send grab happened counts.
    runCommand(*window, *link, QStringLiteral("SEND"));
    ok &= grabbed;
    // A receive that ended well: the transfer window says so until it is closed.
    link->chooseReceiveType = [] { return ReceiveRequest{3, 0, 0}; };
    dialogs.queue(tmp.filePath(QStringLiteral("received.ssu")));
    runCommand(*window, *link, QStringLiteral("RECV"));
    // The && skips the grab when no completion is shown, so a receive that did not finish well
    // only clears ok.
    ok &= transfer->completedShown() && save(transfer, out, "receive-complete.png");
    transfer->hide();
    runCommand(*window, *link, QStringLiteral("DISCONNECT"));

    // The database window on its network tab, over a small channel list.
    app.db->exec(QString::fromUtf8(
        "INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,IFChannelIdx,"
        "IFFreqIdx,TunerNo) VALUES (1,1,'Astra 1KR',19.2,0,0,0,0,0),(2,2,'Hotbird "
        "13E',13,0,0,0,0,0),"
        "(3,3,'Eutelsat 16E',16,0,0,0,0,0),(4,4,'Astra 2E',28.2,0,0,0,0,1),"
        "(5,5,'Thor 0.8W',-0.8,0,0,0,0,0),(6,6,'T\u00fcrksat',42,0,0,0,0,1),"
        "(7,7,'Hispasat 30W',-30,0,0,0,0,0),(8,8,'Eutelsat 7E',7,0,0,0,0,0)"));
    // Giving the document a database file makes the database window treat the tables as a loaded
    // file. The no-file picture further down depends on the contrast.
    app.document.setDbFile(tmp.filePath(QStringLiteral("user.ssu")));
    window->selectTab(kTabDatabase);
    auto *database = window->findChild<DatabaseWindow *>();
    // makeCurrent(2) puts the cursor on a row, so the picture shows a current row.
    database->tab(DatabaseWindow::kNetworks)->view()->makeCurrent(2);
    window->resize(1000, 680);
    ok &= save(window.get(), out, "database-networks.png");

    // Edit > Undo after a move names it; the move is then undone for the pictures below.
    {
        // Moving row 3 to 1 gives Edit > Undo something to name. UNDO then restores the order the
        // later pictures expect.
        EditContext moveCtx{*app.db, prompter, {}};
        database->tab(DatabaseWindow::kNetworks)->editor()->move(moveCtx, 3, 1);
        QMenu *edit = window->menu(QStringLiteral("mnuEdit"));
        ok &= save(edit, out, "edit-undo.png");
        edit->hide();
        window->runCommand(QStringLiteral("UNDO"));
    }

    // A right click on a network row: the tab's row commands, enabled as in the Edit menu.
    {
        // The current row is set again so rowMenu enables its commands for a real row. The
        // unique_ptr owns the menu it returns.
        database->tab(DatabaseWindow::kNetworks)->view()->makeCurrent(2);
        std::unique_ptr<QMenu> rows(database->rowMenu());
        ok &= save(rows.get(), out, "database-row-menu.png");
        rows->hide();
    }

    // Rows 5 and 6 dragged over the upper half of row 2: the rows under the pointer and the
    // line where they will go, drawn over the window as a desktop's drag shows them.
    {
        GridView *grid = database->tab(DatabaseWindow::kNetworks)->view();
        QAbstractItemModel *rows = grid->model();
        // Model rows 4 and 5 are the fifth and sixth rows. ClearAndSelect with Rows replaces any
        // earlier selection with those two whole rows.
        grid->selectionModel()->select(QItemSelection(rows->index(4, 0), rows->index(5, 0)),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
        window->show();
        QApplication::processEvents();
        // The columns shown (some of the model's are hidden), left to right.
        const int first = grid->horizontalHeader()->logicalIndex(0);
        // length() is the summed width of all visible sections, so the grabbed strip spans every
        // shown column.
        const int width = grid->horizontalHeader()->length();
        const QRect fifth = grid->visualRect(rows->index(4, first));
        // The strip starts at row 5's top and is two rows tall. With 30-pixel rows and row 5 at y
        // 120, it covers y 120 to 179.
        const QRect moved(0, fifth.top(), width, 2 * fifth.height());
        const QPixmap movedRows = grid->viewport()->grab(moved);
        // Row index 1, the second row, marks where the drop line goes: along its top edge.
        const QRect target = grid->visualRect(rows->index(1, first));
        // Cell rectangles are in viewport coordinates while the shot is of the whole window, so
        // every drawing point is shifted by the viewport's offset in the window.
        const QPoint origin = grid->viewport()->mapTo(window.get(), QPoint(0, 0));
        QPixmap shot = window->grab();
        QPainter painter(&shot);
        painter.setPen(QPen(grid->palette().color(QPalette::Highlight), 2));
        // A 2-pixel line in the highlight colour crosses the full strip width at the drop
        // position.
        painter.drawLine(origin + QPoint(0, target.top()),
                         origin + QPoint(moved.right(), target.top()));
        painter.setOpacity(0.65);
        // The rows are drawn at 65 % opacity, a third of the way across and 6 pixels below the
        // line, as a pointer-held drag image.
        painter.drawPixmap(origin + QPoint(width / 3, target.top() + 6), movedRows);
        painter.end();
        const QString path = QDir(out).filePath(QStringLiteral("database-drag.png"));
        const bool saved = shot.save(path);
        // Same report line and result handling as save, since this picture is composed by hand.
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
        ok &= saved;
        // The selection is cleared so the later grid pictures do not show rows 5 and 6 selected.
        grid->clearSelection();
    }

    // The edit fields are filled before the grab, so the dialog is shown in use rather than empty.
    AddNewNetworkForm add(9, 1, {});
    AddNewNetworkDialog addDialog(add, prompter);
    addDialog.edit(AddNewNetworkForm::kSatelliteName)->setText(QStringLiteral("Badr 26E"));
    addDialog.edit(AddNewNetworkForm::kLongitude)->setText(QStringLiteral("26"));
    ok &= save(&addDialog, out, "add-new-network.png");
    ChannelMoveToForm moveTo(QStringLiteral("Net No."), 1, 8, 3);
    ChannelMoveToDialog moveDialog(moveTo, prompter);
    ok &= save(&moveDialog, out, "move-to.png");

    // The transponder tab on one satellite, and the Add New Transport dialog.
    app.db->exec(QStringLiteral(
        "INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,Polarization,"
        "isHD,OrgNID,TSID,NID,SysType) VALUES (1,1,'Astra 1KR',10744,22000,0,0,1,1051,1,0),"
        "(2,1,'Astra 1KR',10773,22000,0,1,1,1053,1,0),(3,1,'Astra 1KR',10832,22000,0,0,1,1057,1,"
        "0),(4,1,'Astra 1KR',11494,22000,0,1,1,1093,1,0),(5,2,'Hotbird 13E',10992,27500,1,0,318,"
        "200,318,0),(6,2,'Hotbird 13E',11013,29900,0,1,318,12400,318,0),(7,3,'Eutelsat 16E',"
        "10721,30000,0,0,1,210,1,0)"));
    // Each exact match of the satellite label, searched through the whole tree, becomes current in
    // turn, so the last match wins. No match leaves the tree as it was.
    database->setCurrentPage(DatabaseWindow::kTransponders);
    GridTab *transponders = database->tab(DatabaseWindow::kTransponders);
    for (QTreeWidgetItem *i : transponders->tree()->findItems(
             QStringLiteral("Astra 1KR[19.2E]"), Qt::MatchExactly | Qt::MatchRecursive))
        transponders->tree()->setCurrentItem(i);
    transponders->view()->makeCurrent(1);
    ok &= save(window.get(), out, "database-transponders.png");
    // The transport form gets the three satellites with transponders as its network choices.
    AddNewTransportForm addTransport(0, 8, 1, 1,
                                     {{1, QStringLiteral("Astra 1KR")},
                                      {2, QStringLiteral("Hotbird 13E")},
                                      {3, QStringLiteral("Eutelsat 16E")}});
    AddNewTransportDialog transportDialog(addTransport, prompter);
    transportDialog.edit(AddNewTransportForm::kFreqS)->setText(QStringLiteral("11053"));
    transportDialog.edit(AddNewTransportForm::kSymbolRate)->setText(QStringLiteral("22000"));
    ok &= save(&transportDialog, out, "add-new-transport.png");

    // The TV tab on one transponder, with the sort type of a default database, and its
    // dialogs.
    app.db->exec(QString::fromUtf8(
        "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,SatName,ServiceType,ServiceName,"
        "ServiceID,pmtPID,pcrPID,vidPID,audPID,ParentLock,Scramble,Skip,MultiAudio,audio_mode,"
        "AudioVol,CASystemID,VisibleService,LCN,LCNGet,LCNEnable,NumericSelect,srvHD,"
        "ServiceStatus,SysType) VALUES "
        "(1,1,1,'Astra 1KR',0,'Das Erste HD',28106,5100,5101,5101,5102,0,0,0,1,0,32,0,1,1,0,0,1,"
        "1,0,0),(2,1,1,'Astra 1KR',0,'ZDF HD',28006,6100,6110,6110,6120,0,0,0,1,0,32,0,1,2,0,0,"
        "1,1,0,0),(3,2,1,'Astra 1KR',0,'arte HD',10302,6400,6410,6410,6420,0,0,0,1,0,32,0,1,3,"
        "0,0,1,1,0,0),(4,3,1,'Astra 1KR',0,'Sky Cinema',10,2000,2001,2001,2002,1,1,0,0,0,32,"
        "1798,1,4,0,0,1,0,0,0),(5,4,1,'Astra 1KR',0,'Nächste',11,2100,2101,2101,2102,0,0,1,"
        "0,1,24,0,1,5,1,1,1,0,1,0),(6,5,2,'Hotbird 13E',0,'Rai 1',3401,1000,1001,1001,1002,0,0,"
        "0,1,0,32,0,1,6,0,0,1,0,0,0),(1,5,2,'Hotbird 13E',1,'Rai Radio 1',3411,1010,1011,0,1012,"
        "0,0,0,0,0,32,0,1,7,0,0,1,0,0,0)"));
    // Four favourite lists, with channels 2 and 3 in the first. The review step later adds a
    // member, so the change shows there.
    app.db->exec(QStringLiteral("INSERT INTO FavoriteList VALUES (1,'a'),(2,'b'),(3,'c'),(4,'d')"));
    app.db->exec(QStringLiteral("INSERT INTO FavoriteListMember VALUES (1,0,2,0),(1,0,3,0)"));
    // The user header is kept aside. For the TV picture the document holds a bare share-bank
    // header, so the tab shows a default database's sort type, and the user header is put back
    // afterwards.
    const SsuHeader userHeader = app.document.header();
    SsuHeader defaultDbHeader;
    defaultDbHeader.fileType = KRX_FILE_SHARE_BANK;
    app.document.setHeader(defaultDbHeader);
    database->setCurrentPage(DatabaseWindow::kTvChannels);
    GridTab *services = database->tab(DatabaseWindow::kTvChannels);
    // Unlike the transponder search, this one is not recursive, so only a top-level "DVBS Network
    // List" item is matched.
    for (QTreeWidgetItem *i :
         services->tree()->findItems(QStringLiteral("DVBS Network List"), Qt::MatchExactly))
        services->tree()->setCurrentItem(i);
    services->view()->makeCurrent(1);
    ok &= save(window.get(), out, "database-tv-channels.png");
    app.document.setHeader(userHeader);

    AddNewChannelForm::Setup channelSetup;
    channelSetup.satNo = 1;
    channelSetup.transportNo = 2;
    channelSetup.upper = 7;
    channelSetup.networks = {
        {1,
         QStringLiteral("Astra 1KR[019.2] "),
         {{1, QStringLiteral("TP1 (10744,22000)")}, {2, QStringLiteral("TP2 (10773,22000)")}}},
        {2, QStringLiteral("Hotbird 13E[013.0] "), {{5, QStringLiteral("TP5 (10992,27500)")}}}};
    // The form is built from the setup: satellite 1, transport 2, upper 7, and two networks with
    // their transponder choices.
    AddNewChannelForm addChannel(channelSetup);
    AddNewChannelDialog channelDialog(addChannel, prompter);
    channelDialog.edit(AddNewChannelForm::kProgramName)->setText(QStringLiteral("tagesschau24"));
    channelDialog.edit(AddNewChannelForm::kServiceId)->setText(QStringLiteral("28721"));
    ok &= save(&channelDialog, out, "add-new-channel.png");

    {
        EditContext ctx{*app.db, prompter, {}};
        // The dialog owns its ChannelManager. The enclosing block destroys both before the next
        // tables are filled.
        ChannelManagerDialog manager(std::make_unique<ChannelManager>(*app.db, kTvService), ctx);
        manager.leftList(0)->item(0)->setSelected(true);
        ok &= save(&manager, out, "channel-manager.png");
        // Page 1 of the manager is grabbed as the lock picture.
        manager.pages()->setCurrentIndex(1);
        ok &= save(&manager, out, "channel-manager-lock.png");
    }
    // The LNB tab, the connection tab on one mode with its "Set Mode" frame, and their
    // dialogs: Add New LNB, Add New Connect, Mode Edit.
    app.db->exec(QStringLiteral(
        "INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType) VALUES "
        "(1,9750,10600,11700,3,0),(2,5150,5150,0,1,0),(3,10750,10750,0,2,1)"));
    app.db->exec(QStringLiteral(
        "INSERT INTO SatConnect (idx,GroupIdx,SatNo,SatName,LNBIdx,Used,DiSEqCMode,DiSEqCPort,"
        "DiSEqCRepeat,MotorPosition,Tone22K,LNBPower,Uncommitted,Toneburst,Polarization) VALUES "
        "(1,0,1,'',1,1,1,1,0,0,3,0,0,0,3),(2,0,2,'',1,1,1,2,0,0,3,0,0,0,3),"
        "(3,0,4,'',3,1,2,3,1,0,1,1,0,2,3),(4,1,1,'',1,1,3,0,0,5,3,0,0,0,3),"
        "(5,1,2,'',1,1,3,0,0,7,3,0,0,0,3),(6,1,255,'',0,0,0,0,0,0,0,0,0,0,0)"));
    // The copies of the network names, as a load fills them.
    keepNetworkNameCopies(*app.db, {QStringLiteral("SatConnect")});
    // The config folder must exist before saveGroupName writes GroupName.cfg. The connection tree
    // is then searched for the label "0.  Fixed dish".
    QDir().mkpath(app.configPath);
    saveGroupName(app.configFile(QStringLiteral("GroupName.cfg")),
                  {QStringLiteral("Fixed dish"), QStringLiteral("Motor")});
    database->setCurrentPage(DatabaseWindow::kLnbs);
    database->tab(DatabaseWindow::kLnbs)->view()->makeCurrent(0);
    ok &= save(window.get(), out, "database-lnbs.png");
    database->setCurrentPage(DatabaseWindow::kConnections);
    GridTab *connections = database->tab(DatabaseWindow::kConnections);
    for (QTreeWidgetItem *i : connections->tree()->findItems(QStringLiteral("0.  Fixed dish"),
                                                             Qt::MatchExactly | Qt::MatchRecursive))
        connections->tree()->setCurrentItem(i);
    connections->view()->makeCurrent(2);
    ok &= save(window.get(), out, "database-connections.png");
    // Without an active database file the mode tree is its root alone and the boxes empty.
    // (the empty working database of start-up).
    const QString userFile = app.document.dbFile();
    // The filled database is moved aside, not closed, and a new empty one stands in while the
    // document has no file. Both are put back afterwards, and showPage runs again so the later
    // dialogs read the filled tables. The create result is not checked.
    std::unique_ptr<WorkingDatabase> userDb = std::move(app.db);
    app.db = WorkingDatabase::create(tmp.filePath(QStringLiteral("start.mdb")), prompter);
    app.document.setDbFile(QString());
    database->showPage();
    database->setCurrentPage(DatabaseWindow::kConnections);
    ok &= save(window.get(), out, "database-connections-no-file.png");
    app.document.setDbFile(userFile);
    app.db = std::move(userDb);
    database->showPage();
    AddNewLnbForm addLnb(4, 1);
    FormDialog lnbDialog(addLnb, prompter);
    lnbDialog.edit(AddNewLnbForm::kLoFreq)->setText(QStringLiteral("9750"));
    lnbDialog.edit(AddNewLnbForm::kHiFreq)->setText(QStringLiteral("10600"));
    lnbDialog.edit(AddNewLnbForm::kThresholdFreq)->setText(QStringLiteral("11700"));
    // The LNB type is chosen by its shown text. If "Uni-Ku" is not among the items, the box keeps
    // its current choice.
    lnbDialog.choice(AddNewLnbForm::kLnbType)->setCurrentText(QStringLiteral("Uni-Ku"));
    ok &= save(&lnbDialog, out, "add-new-lnb.png");
    AddNewConnectForm addConnect(7, 1, 0,
                                 {{1, QStringLiteral("Astra 1KR")},
                                  {2, QStringLiteral("Hotbird 13E")},
                                  {3, QStringLiteral("Eutelsat 16E")}});
    FormDialog connectDialog(addConnect, prompter);
    connectDialog.choice(AddNewConnectForm::kNetwork)
        ->setCurrentText(QStringLiteral("Hotbird 13E"));
    connectDialog.edit(AddNewConnectForm::kLnbIdx)->setText(QStringLiteral("1"));
    connectDialog.choice(AddNewConnectForm::kDiseqcMode)->setCurrentText(QStringLiteral("1.0"));
    connectDialog.choice(AddNewConnectForm::kDiseqcPort)->setCurrentText(QStringLiteral("2"));
    ok &= save(&connectDialog, out, "add-new-connect.png");
    // The mode list is bounded by modeCapacity() and holds the two group names written to
    // GroupName.cfg. Row 1, "Motor", is made current.
    ModeEditList modes(modeCapacity(), {QStringLiteral("Fixed dish"), QStringLiteral("Motor")});
    ModeEditDialog modeDialog(modes, prompter);
    modeDialog.list()->setCurrentRow(1);
    ok &= save(&modeDialog, out, "mode-edit.png");

    // The DB Configuration dialog on the configurations the program ships.
    DBConfigEntry six;
    six.dbBankNum = 6;
    six.satNum = 200;
    six.tpNum = 3448;
    six.srvNum = 4070;
    six.nvmDbTableOffset = 760;
    six.groupNum = 1;
    six.connectNum = 200;
    six.lnbNum = 32;
    // The seven-bank entry copies the six-bank one and changes only the fields that differ. It is
    // listed first.
    DBConfigEntry seven = six;
    seven.dbBankNum = 7;
    seven.tpNum = 3450;
    seven.srvNum = 5090;
    seven.groupNum = 9;
    seven.connectNum = 87;
    app.dbConfigs = {seven, six};
    DbConfigDialog configDialog(app, prompter);
    ok &= save(&configDialog, out, "db-configuration.png");
    // DB Export with two networks picked, and DB Import over a file of three of them.
    DbExportDialog exportDialog(true, *app.db, prompter, nullptr, {});
    // Row 1 is taken before row 0. If moving an item takes it out of the list, the second pick
    // still lands on the original first row.
    for (int row : {1, 0}) {
        exportDialog.available()->setCurrentRow(row);
        exportDialog.moveRight();
    }
    ok &= save(&exportDialog, out, "db-export.png");
    const QString exchange = tmp.filePath(QStringLiteral("networks.csv"));
    // Networks 1, 2 and 3 are exported to the exchange file, and the import dialog must then list
    // exactly three.
    ok &= exportServices(*app.db, exchange, {1, 2, 3}, prompter);
    DbExportDialog importDialog(false, *app.db, prompter, nullptr, {});
    importDialog.loadServiceFile(exchange);
    ok &= importDialog.available()->count() == 3;
    ok &= save(&importDialog, out, "db-import.png");

    // Review Changes after a few edits against the tables as they stood, then Find
    // Duplicates over a copied service and transponder.
    ok &= keepOpenedTables(*app.db);
    app.db->exec(QStringLiteral("UPDATE SatNetwork SET SatName='Hot Bird 13E' WHERE SatNo=2"));
    {
        // ZDF HD to the first place through the editor: LCNs and favourites follow.
        EditContext ctx{*app.db, prompter, {}};
        ServiceEditor tv(kTvService);
        tv.chooseNode(*app.db, QStringLiteral("RS"));
        // The editor moves channel 2 to place 1 and also updates LCNs and favourites. The move
        // must report done.
        ok &= tv.move(ctx, 2, 1).done();
    }
    app.db->exec(QStringLiteral("UPDATE SatService SET ServiceName='arte', pmtPID=6401 WHERE "
                                "ServiceName='arte HD'"));
    app.db->exec(QStringLiteral("DELETE FROM SatService WHERE ServiceName='Sky Cinema'"));
    // This closes the gap left by the deleted Sky Cinema, channel 4: Nächste goes 5→4 and Rai 1
    // 6→5. The radio row has ServiceType 1 and stays at 1.
    app.db->exec(QStringLiteral("UPDATE SatService SET ChannelNo=ChannelNo-1 WHERE SysType=0 AND "
                                "ServiceType=0 AND ChannelNo>4"));
    // Rai 2 takes channel 6, which the renumbering has just freed.
    app.db->exec(QStringLiteral(
        "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,ServiceType,ServiceName,ServiceID,"
        "LCN,SysType) VALUES (6,6,2,0,'Rai 2',3402,7,0)"));
    app.db->exec(QStringLiteral("INSERT INTO FavoriteListMember VALUES (2,0,5,0)"));
    {
        ReviewChangesDialog reviewDialog(reviewChanges(*app.db), app.document.dbFile());
        ok &= save(&reviewDialog, out, "review-changes.png");
    }
    // The second ZDF HD repeats service id 28006, and transponder 8 repeats transponder 2's
    // 10773/22000 with TSID 1053. These give findDuplicates its groups.
    app.db->exec(QStringLiteral(
        "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,ServiceType,ServiceName,ServiceID,"
        "LCN,SysType) VALUES (7,1,1,0,'ZDF HD',28006,8,0)"));
    app.db->exec(QStringLiteral(
        "INSERT INTO SatTransponder (TransportNo,SatNo,Frequency,SymbolRate,Polarization,OrgNID,"
        "TSID,NID,SysType) VALUES (8,1,10773,22000,0,1,1053,1,0)"));
    {
        FindDuplicatesDialog duplicatesDialog;
        duplicatesDialog.setGroups(findDuplicates(*app.db));
        // The second entry of the first group is made current. This assumes at least one group
        // with two entries, as the inserted copies provide.
        duplicatesDialog.tree()->setCurrentItem(duplicatesDialog.tree()->topLevelItem(0)->child(1));
        ok &= save(&duplicatesDialog, out, "find-duplicates.png");
    }

    // The System parameter window on a share bank with values.
    auto *sysPara = qobject_cast<SysParaPage *>(window->page(kTabSysPara));
    SsuHeader bankHeader;
    bankHeader.venderName = QStringLiteral("VANTOR");
    bankHeader.productModel = QStringLiteral("VT5600");
    bankHeader.chipName = QStringLiteral("VC3100");
    bankHeader.softwareVersion = QStringLiteral("2.10");
    bankHeader.fileType = KRX_FILE_SHARE_BANK;
    const QString bankFile = tmp.filePath(QStringLiteral("share.ssu"));
    SystemParameters &params = sysPara->parameters();
    // The page's editors take the bank's parameter sub-files as File > Open hands them over.
    ok &= newShareBankFile(app, bankHeader, bankFile, prompter) &&
          openFile(app, bankFile, prompter) == OpenResult::Opened;
    // System parameters are switched on before any value is set.
    params.setUseSysPara(true);
    // Values are given as the text the page shows. A true result from setValueText counts as a
    // failure, hence the negation.
    for (const auto &[g, index, value] :
         std::initializer_list<std::tuple<ParamGroup, int, QString>>{
             {ParamGroup::Setting, 0, "Deutsch"},
             {ParamGroup::Setting, 1, "24"},
             {ParamGroup::Setting, 3, "Auto"},
             {ParamGroup::Setting, 4, "16:9"},
             {ParamGroup::Setting, 5, "8"},
             {ParamGroup::Setting, 7, "1234"},
             {ParamGroup::Setting, 8, "33"},
             {ParamGroup::Setting, 10, "VT5600 HD"},
             {ParamGroup::UsrIf, 0, "1"},
             {ParamGroup::UsrIf, 2, "News"},
             {ParamGroup::UsrIf, 3, "Sports"},
             {ParamGroup::UsrIf, 4, "Movies"},
             {ParamGroup::UsrIf, 5, "Kids"},
             {ParamGroup::UsrIf, 6, "5"},
             {ParamGroup::Customize, 0, "0X1F2E3D4C"},
             {ParamGroup::Customize, 1, "0X42"},
             {ParamGroup::Customize, 2, "Middle East"}})
        ok &= !params.setValueText(g, index, value);
    window->selectTab(kTabSysPara);
    window->resize(1000, 680);
    // The setting, customize and manager pages are grabbed in turn, with the third definition row
    // current on the manager.
    sysPara->pages()->setCurrentIndex(SysParaPage::kSettingPage);
    ok &= save(window.get(), out, "system-parameters.png");
    sysPara->pages()->setCurrentIndex(SysParaPage::kCustomizePage);
    ok &= save(window.get(), out, "customize-parameters.png");
    sysPara->pages()->setCurrentIndex(SysParaPage::kManagerPage);
    sysPara->managerPage()->parameterList()->setCurrentRow(2);
    ok &= save(window.get(), out, "parameter-manager.png");

    // The logo BMPs go into the temporary folder and only the PNG grabs go to the output folder.
    ok &= logoPictures(*window, app, prompter, dialogs, tmp.path(), out);

    // Both modified flags are cleared before main returns and the window is destroyed, so that
    // teardown finds no unsaved database or share-bank changes.
    app.document.setDbModified(false);
    app.document.setShareModified(false);
    // The exit code is 0 only if every picture and check above succeeded. Any FAILED line or
    // failed step gives 1.
    return ok ? 0 : 1;
}
