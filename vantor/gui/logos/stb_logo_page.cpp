/*
 * Builds the logo editor page: a tab widget with one LogoTab per LogoSlot, a Wallpaper... button,
 * and a Logos model whose sub-files are bound to the application's document. Each tab's select,
 * remove and drop signals go to per-slot handlers, and those handlers ask the Logos model to
 * change. The model's changed signal comes back through refresh, which redraws that tab and, for
 * the visible tab, copies the picture's source into the document's logoFile. Editing is allowed
 * only while the document is a share bank and the page is not busy, and this is checked again
 * whenever the document's file changes.
 */
#include "stb_logo_page.h"

#include "logo_tab.h"
#include "wallpaper_dialog.h"

#include "shell/file_dialogs.h"
#include "shell/main_window.h"

#include "logos/logo_sub_files.h"
#include "logos/logos.h"
#include "shell/app_state.h"
#include "shell/document.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

// Indexed by the integer value of LogoSlot, so the order must match kLogoSlots and the three
// entries of tabPages_.
constexpr const char *kTabCaptions[] = {"Power On Logo", "TV Logo", "Radio Logo"};

} // namespace

StbLogoPage::StbLogoPage(MainWindow &window, QWidget *parent)
    : EditorPage(parent), window_(window),
      logos_(new Logos(logoToolsFor(window.app().appPath), this)) {
    setObjectName(QStringLiteral("frmLogo"));
    subFiles_ = std::make_unique<LogoSubFiles>(window.app().document, *logos_);

    tabs_ = new QTabWidget(this);
    for (LogoSlot slot : kLogoSlots) {
        const int i = static_cast<int>(slot);
        auto *tab = new LogoTab(tabs_);
        tabPages_[i] = tab;
        tabs_->addTab(tab, QLatin1String(kTabCaptions[i]));
        // Each lambda captures its slot by value, so one handler serves all three tabs and still
        // knows which logo is meant.
        connect(tab, &LogoTab::selectClicked, this, [this, slot] { selectFile(slot); });
        connect(tab, &LogoTab::removeClicked, this, [this, slot] { removeLogo(slot); });
        connect(tab, &LogoTab::fileDropped, this,
                [this, slot](const QString &path) { takePicture(slot, path); });
    }
    wallpaperButton_ = new QPushButton(QStringLiteral("Wallpaper..."), this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(wallpaperButton_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);

    connect(wallpaperButton_, &QPushButton::clicked, this, &StbLogoPage::editWallpaper);
    connect(tabs_, &QTabWidget::currentChanged, this, &StbLogoPage::currentChanged);
    connect(logos_, &Logos::changed, this, &StbLogoPage::refresh);
    connect(logos_, &Logos::status, this, &EditorPage::statusMessage);
    connect(&window.app().document, &Document::fileChanged, this, &StbLogoPage::updateEnabling);
    // Runs only after every tab exists, since refresh indexes tabPages_ and compares against the
    // current tab index.
    refreshAll();
    updateEnabling();
}

// Resetting here runs before the QObject base deletes logos_ as a child, so LogoSubFiles never
// outlives the Logos it refers to.
StbLogoPage::~StbLogoPage() {
    // The document outlives the page: the editors leave it before the logos go.
    subFiles_.reset();
}

LogoTab *StbLogoPage::tab(LogoSlot slot) const {
    return tabPages_[static_cast<int>(slot)];
}

bool StbLogoPage::hasContent() const {
    // Only the visible tab counts; a null current widget, or one that is not a LogoTab, gives
    // false.
    const auto *current = qobject_cast<const LogoTab *>(tabs_->currentWidget());
    return current && current->hasContent();
}

void StbLogoPage::setBusy(bool busy) {
    busy_ = busy;
    updateEnabling();
}

void StbLogoPage::updateEnabling() {
    // Both conditions must hold: setBusy(true) locks every tab and the wallpaper button even while
    // a share bank is open.
    const bool open = window_.app().document.isShareBank() && !busy_;
    for (LogoTab *t : tabPages_)
        t->setEditable(open);
    wallpaperButton_->setEnabled(open);
}

// slot arrives as an int from Logos::changed and indexes tabPages_ directly, so it must be 0 to 2;
// only the current tab's source goes into logoFile, so the document follows the visible logo.
void StbLogoPage::refresh(int slot) {
    tabPages_[slot]->showLogo(logos_->logo(static_cast<LogoSlot>(slot)));
    if (slot == tabs_->currentIndex())
        window_.app().document.logoFile = logos_->logo(static_cast<LogoSlot>(slot)).source;
    emit commandsChanged();
}

void StbLogoPage::refreshAll() {
    for (LogoSlot slot : kLogoSlots)
        refresh(static_cast<int>(slot));
}

// index is a tab index, taken as the LogoSlot value because the constructor adds tabs in
// kLogoSlots order; setActiveType is called only when that slot holds a picture.
void StbLogoPage::currentChanged(int index) {
    Document &doc = window_.app().document;
    const auto slot = static_cast<LogoSlot>(index);
    doc.logoActiveType = logoActiveType(slot);
    doc.logoFile = logos_->logo(slot).source;
    if (!doc.logoFile.isEmpty())
        doc.setActiveType(doc.logoActiveType);
}

void StbLogoPage::selectFile(LogoSlot slot) {
    FileRequest request;
    request.title = QStringLiteral("Select File");
    // The power-on logo offers only BMP and JPEG; the TV and radio logos also offer *.*. Entries
    // are '|'-separated description and pattern pairs.
    request.filter = slot == LogoSlot::Power
                         ? QStringLiteral("Bitmap files(*.bmp)|*.bmp|Jpeg files(*.jpg)|*.jpg|")
                         : QStringLiteral("Bitmap files(*.bmp)|*.bmp|Jpeg files(*.jpg)|*.jpg|"
                                          "All files(*.*)|*.*");
    request.mustExist = true;
    const QString earlier = logos_->logo(slot).source;
    // The dialog starts in the folder of the slot's current picture, if there is one.
    if (!earlier.isEmpty())
        request.startFolder = QFileInfo(earlier).absolutePath();
    const QString path = window_.fileDialogs().dialogs().choose(this, request);
    if (!path.isEmpty())
        takePicture(slot, path);
}

void StbLogoPage::takePicture(LogoSlot slot, const QString &path) {
    Document &doc = window_.app().document;
    // logoActiveType changes even when selectPicture rejects the picture; logoFile changes only on
    // success.
    doc.logoActiveType = logoActiveType(slot);
    if (logos_->selectPicture(slot, path, window_.prompter()))
        doc.logoFile = path;
}

void StbLogoPage::removeLogo(LogoSlot slot) {
    Document &doc = window_.app().document;
    doc.logoActiveType = logoActiveType(slot);
    logos_->remove(slot);
    doc.logoFile.clear();
}

void StbLogoPage::editWallpaper() {
    Document &doc = window_.app().document;
    WallpaperDialog dialog(window_.prompter(), window_.fileDialogs().dialogs(), doc.wallpaperFile,
                           this);
    // Each picked path is stored at once and marks the wallpaper modified; closing the dialog
    // afterwards does not undo it.
    connect(&dialog, &WallpaperDialog::picked, this, [this, &doc](const QString &path) {
        doc.wallpaperFile = path;
        window_.setModified(kActiveWallpaper, true);
    });
    dialog.exec();
}

} // namespace vantor::gui
