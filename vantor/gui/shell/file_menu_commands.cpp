/*
 * Carries out the main window's File commands. It registers handlers under command keys on the
 * MainWindow, asks its questions through the window's prompter and dialogs, and hands the real
 * work to the core file functions. It then updates the Database tab text, caption, status text and
 * recent-file list. Each command that replaces the open document first runs the window's
 * save-changes question and stops on Cancel. Recent entries and dropped files both go through
 * openPath, which picks Open or Open image from the file's type. The std::function members let
 * tests stand in for the modal windows.
 */
#include "file_menu_commands.h"

#include "dbcodec.h"
#include "main_window.h"

#include "flash/create_wizard_dialog.h"
#include "flash/file_header_info_dialog.h"
#include "flash/save_as_wizard_dialog.h"

#include "flash/flash_layout_rules.h"
#include "flash/image_file.h"
#include "shell/app_state.h"
#include "shell/document.h"
#include "shell/file_commands.h"
#include "shell/prompter.h"
#include "shell/recent_files.h"
#include "shell/save_changes.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTimer>

namespace vantor::gui {

namespace {

// The one local file a drag carries, or "".
QString draggedFile(const QMimeData *mime) {
    // Exactly one URL is taken. A drag of several files, of a folder or of a remote URL yields "",
    // so the drag is refused.
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().constFirst();
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile() ? url.toLocalFile()
                                                                      : QString();
}

} // namespace

// The window is this object's QObject parent. The keys registered here are what runCommand falls
// back to when the current page does not take a key. SAVEDATABASE is also what the window's
// save-changes question and close run.
FileMenuCommands::FileMenuCommands(MainWindow &window) : QObject(&window), w_(window) {
    w_.setCommand(QStringLiteral("NEW"), [this] { newFile(); });
    w_.setCommand(QStringLiteral("OPEN"), [this] { open(); });
    w_.setCommand(QStringLiteral("OPENIMAGE"), [this] { openImage(); });
    w_.setCommand(QStringLiteral("SAVE"), [this] { save(); });
    w_.setCommand(QStringLiteral("SAVEDATABASE"), [this] { saveDatabase(); });
    w_.setCommand(QStringLiteral("SAVEAS"), [this] { saveAs(); });
    w_.setCommand(QStringLiteral("EXPORTIMAGEBIN"), [this] { exportImageBin(); });
    w_.setCommand(QStringLiteral("EXPORTIMAGERCU"), [this] { exportImageRcu(); });

    // The recent list is put before the File menu's Save entry and filled from the ini file at
    // once.
    recentMenu_ = new QMenu(QStringLiteral("Recent &Files"), &w_);
    recentMenu_->setObjectName(QStringLiteral("mnuFile_Recent"));
    w_.menu(QStringLiteral("mnuFile"))
        ->insertMenu(w_.entry(QStringLiteral("mnuFile_Save")), recentMenu_);
    refreshRecentMenu();

    // Drag and drop on the window are handled by this object's eventFilter.
    w_.setAcceptDrops(true);
    w_.installEventFilter(this);
}

// Order: save question, layout check, Create Wizard, the New file dialog, then vantor::newFile. A
// cancel or failure at any step returns without touching the window.
void FileMenuCommands::newFile() {
    AppState &app = w_.app();
    if (w_.askSaveChanges() == kCancelled)
        return;
    checkFlashLayout(app.flashLayout, w_.prompter()); // its messages only
    std::optional<CreateWizardOutcome> outcome;
    // The test hook, when set, replaces the modal wizard. Its empty result stops New just as a
    // cancelled dialog does.
    if (runCreateWizard) {
        outcome = runCreateWizard();
    } else {
        CreateWizardDialog dlg(app, w_.prompter(), w_.fileDialogs().dialogs(), &w_);
        dlg.exec();
        if (!dlg.cancelled())
            outcome = CreateWizardOutcome{dlg.header(), dlg.backup()};
    }
    if (!outcome)
        return;
    const QString path = w_.fileDialogs().ssuFile(&w_, SsuDialogKind::New);
    if (path.isEmpty())
        return;
    // The window is updated only when the core reports that the file was made.
    if (!vantor::newFile(app, outcome->header, path, outcome->backup, w_.prompter()))
        return;
    // askSave is false, so moving to the Database tab does not ask the save question a second
    // time.
    w_.selectTab(kTabDatabase, false);
    // The tab text tells a share bank ("Default DB") from a user database ("User DB").
    w_.tabBar()->setTabText(kTabDatabase, app.document.isShareBank() ? QStringLiteral("Default DB")
                                                                     : QStringLiteral("User DB"));
    w_.setFileCaption(path);
    w_.setStatusText(path + QStringLiteral(" Created"));
    remember(path);
}

// open and openImage show the same SSU Open dialog. They differ only in whether the file is then
// read as a whole-flash image.
void FileMenuCommands::open() {
    if (w_.askSaveChanges() == kCancelled)
        return;
    const QString path = w_.fileDialogs().ssuFile(&w_, SsuDialogKind::Open);
    if (!path.isEmpty())
        openWith(path, false);
}

void FileMenuCommands::openImage() {
    if (w_.askSaveChanges() == kCancelled)
        return;
    const QString path = w_.fileDialogs().ssuFile(&w_, SsuDialogKind::Open);
    if (!path.isEmpty())
        openWith(path, true);
}

// The save question comes first. A path that no longer names a file is reported and removed from
// the recent list, and the menu is rebuilt. Otherwise a KRX_FILE_WHOLE_FLASH file opens as an
// image and any other type as a file.
void FileMenuCommands::openPath(const QString &path) {
    if (w_.askSaveChanges() == kCancelled)
        return;
    if (!QFileInfo(path).isFile()) {
        w_.prompter().tell(QStringLiteral("The file, ") + path + QStringLiteral(", is not exist."));
        removeRecentFile(w_.app().iniFile, path);
        refreshRecentMenu();
        return;
    }
    openWith(path, ssuFileType(path) == KRX_FILE_WHOLE_FLASH);
}

// The hooks let the core show File Header Info before loading and switch the processing indicator
// around long work. On failure the caption is cleared only when no database file stays open, so an
// earlier open file keeps its caption.
bool FileMenuCommands::openWith(const QString &path, bool image) {
    AppState &app = w_.app();
    FileCommandHooks hooks;
    // The test hook answers when set. Otherwise the dialog is shown, and Cancel makes the hook
    // return false.
    hooks.confirmHeader = [this, path](const SsuHeader &h) {
        if (confirmHeader)
            return confirmHeader(h, path);
        FileHeaderInfoDialog dlg(h, path, true, &w_);
        dlg.exec();
        return !dlg.cancelled();
    };
    hooks.processing = [this](bool on) { w_.displayProcessingMsg(on); };
    const OpenResult r = image ? vantor::openImage(app, path, w_.prompter(), hooks)
                               : openFile(app, path, w_.prompter(), hooks);
    if (r != OpenResult::Opened) {
        if (app.document.dbFile().isEmpty())
            w_.setFileCaption(QString());
        return false;
    }
    showOpened(path);
    return true;
}

// dbInitialize(true) sets up the database's Edit and View menus but leaves the save commands as
// they are. The tab switch that follows does not ask about saving.
void FileMenuCommands::showOpened(const QString &path) {
    const Document &doc = w_.app().document;
    w_.dbInitialize(true);
    w_.selectTab(kTabDatabase, false);
    w_.tabBar()->setTabText(kTabDatabase, doc.isShareBank() ? QStringLiteral("Default DB")
                                                            : QStringLiteral("User DB"));
    w_.setFileCaption(path);
    w_.setStatusText(path + QStringLiteral(" Opened"));
    remember(path);
}

// Save works only on the Database tab for a user database, or on any tab but STB Info for a share
// bank; elsewhere it does nothing. The status and caption then name the share file or the database
// file, whichever was saved.
void FileMenuCommands::save() {
    const Tab tab = w_.currentTab();
    const Document &doc = w_.app().document;
    if (tab == kTabStbInfo || (!doc.isShareBank() && tab != kTabDatabase))
        return;
    FileCommandHooks hooks;
    hooks.processing = [this](bool on) { w_.displayProcessingMsg(on); };
    if (!saveFile(w_.app(), w_.prompter(), hooks))
        return;
    const QString file = doc.isShareBank() ? doc.shareFile() : doc.dbFile();
    w_.setStatusText(file + QStringLiteral(" Saved"));
    w_.setFileCaption(file);
}

// Registered as SAVEDATABASE. It saves without Save's tab check and leaves the caption and status
// alone, for the save-changes question and the window's close.
bool FileMenuCommands::saveDatabase() {
    FileCommandHooks hooks;
    hooks.processing = [this](bool on) { w_.displayProcessingMsg(on); };
    return saveFile(w_.app(), w_.prompter(), hooks);
}

// Outside image mode only the KRX_FILE_USER_DB and KRX_FILE_SHARE_BANK types can be saved as. For
// those the user may first run the Save As Wizard, and cancelling it cancels the whole command. In
// image mode the file dialog comes straight away.
void FileMenuCommands::saveAs() {
    if (w_.currentTab() == kTabStbInfo)
        return;
    AppState &app = w_.app();
    Document &doc = app.document;
    SaveAsRequest request;
    if (!doc.imageMode()) {
        const int type = doc.header().fileType;
        if (type != KRX_FILE_USER_DB && type != KRX_FILE_SHARE_BANK)
            return;
        const PromptAnswer answer = w_.prompter().ask(
            QStringLiteral("Do you want to modify the SSU header of the new SaveAs file?"), {},
            PromptButtons::YesNo, PromptIcon::Question);
        // Answering No skips the wizard and goes on to the file dialog with no wizard result in
        // the request.
        if (answer == PromptAnswer::Yes) {
            if (runSaveAsWizard) {
                request.wizard = runSaveAsWizard(type);
            } else {
                SaveAsWizardDialog dlg(app, w_.prompter(), type, &w_);
                dlg.exec();
                if (!dlg.cancelled())
                    request.wizard = dlg.wizardResult();
            }
            if (!request.wizard)
                return;
        }
    }
    // With no extension given, the Save As dialog keeps the .ssu filter selected.
    request.target = w_.fileDialogs().ssuFile(&w_, SsuDialogKind::SaveAs);
    if (request.target.isEmpty())
        return;
    FileCommandHooks hooks;
    hooks.processing = [this](bool on) { w_.displayProcessingMsg(on); };
    if (!saveAsFile(app, request, w_.prompter(), hooks))
        return;
    // After a successful save the tab text, caption, status and recent list all follow the new
    // target.
    w_.tabBar()->setTabText(kTabDatabase, doc.isShareBank() ? QStringLiteral("Default DB")
                                                            : QStringLiteral("User DB"));
    w_.setFileCaption(request.target);
    w_.setStatusText(request.target + QStringLiteral(" Saved"));
    remember(request.target);
}

// Works only in image mode. The save question comes before the dialog, which suggests "image.bin"
// with the .bin filter. The status is set only on success.
void FileMenuCommands::exportImageBin() {
    AppState &app = w_.app();
    if (!app.document.imageMode() || w_.askSaveChanges() == kCancelled)
        return;
    const QString target = w_.fileDialogs().ssuFile(
        &w_, SsuDialogKind::SaveAs, QStringLiteral("image.bin"), QStringLiteral("bin"));
    if (!target.isEmpty() && exportImageData(app, target, w_.prompter()))
        w_.setStatusText(target + QStringLiteral(" Saved"));
}

// The RCU export also runs checkRcuSystemFiles on the application path before the save question. A
// failed check stops it without asking anything.
void FileMenuCommands::exportImageRcu() {
    AppState &app = w_.app();
    if (!app.document.imageMode() || !checkRcuSystemFiles(app.appPath, w_.prompter()) ||
        w_.askSaveChanges() == kCancelled)
        return;
    const QString target = w_.fileDialogs().ssuFile(
        &w_, SsuDialogKind::SaveAs, QStringLiteral("image.rcu"), QStringLiteral("rcu"));
    if (!target.isEmpty() && vantor::exportImageRcu(app, target, w_.prompter()))
        w_.setStatusText(target + QStringLiteral(" Saved"));
}

// Adds the path to the ini file's list, then rebuilds the menu from that file.
void FileMenuCommands::remember(const QString &path) {
    addRecentFile(w_.app().iniFile, path);
    refreshRecentMenu();
}

// Entries are numbered from 1 with an access-key mark, as in "&1 C:/a.ssu". Each entry captures
// its own path, and the submenu is disabled when the list is empty.
void FileMenuCommands::refreshRecentMenu() {
    recentMenu_->clear();
    const QStringList files = readRecentFiles(w_.app().iniFile);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction *a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        connect(a, &QAction::triggered, this, [this, path] { openPath(path); });
    }
    recentMenu_->menuAction()->setEnabled(!files.isEmpty());
}

// DragEnter is accepted only while the application is idle and the drag carries one existing file.
// Drop accepts one existing file and opens it later from the event loop. Every other event goes on
// to the base filter.
bool FileMenuCommands::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &w_) {
        if (event->type() == QEvent::DragEnter) {
            auto *e = static_cast<QDragEnterEvent *>(event);
            if (w_.app().idle && !draggedFile(e->mimeData()).isEmpty()) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *e = static_cast<QDropEvent *>(event);
            const QString path = draggedFile(e->mimeData());
            if (!path.isEmpty()) {
                e->acceptProposedAction();
                // The questions and dialogs run after the drop has ended.
                QTimer::singleShot(0, this, [this, path] { openPath(path); });
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantor::gui
