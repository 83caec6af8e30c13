/*
 * Implements the modal Wallpaper Edit dialog: a Select File button, a read-only path field and a
 * half-size preview label. A picture comes in through the file dialog or by drag and drop, and
 * both routes end in takePicture. takePicture runs checkWallpaperPicture, stores the path and the
 * image, redraws the preview and emits picked. The initial source is loaded only if it names an
 * existing file.
 */
#include "wallpaper_dialog.h"

#include "logo_tab.h"

#include "shell/file_dialogs.h"

#include "logos/picture_check.h"

#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

// The picture is shown at half size: 352 x 288.
constexpr int kShownWidth = kWallpaperWidth / 2;
constexpr int kShownHeight = kWallpaperHeight / 2;

} // namespace

WallpaperDialog::WallpaperDialog(Prompter &prompter, FileDialogs &dialogs, const QString &source,
                                 QWidget *parent)
    : QDialog(parent), prompter_(prompter), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("Wallpaper Edit"));
    setAcceptDrops(true);
    selectButton_ = new QPushButton(QStringLiteral("Select File"), this);
    pathEdit_ = new QLineEdit(this);
    pathEdit_->setReadOnly(true);
    pathEdit_->setMinimumWidth(260);
    picture_ = new QLabel(this);
    // A fixed size keeps the dialog's layout the same whether a picture is shown or not.
    picture_->setFixedSize(kShownWidth, kShownHeight);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);

    auto *top = new QHBoxLayout;
    top->addWidget(selectButton_);
    top->addWidget(pathEdit_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("704*576 pictures (BMP, JPEG)"), this));
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    layout->addWidget(buttons);

    connect(selectButton_, &QPushButton::clicked, this, &WallpaperDialog::selectFile);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A source naming a missing file leaves source_ empty, so the label reads "No wallpaper" and
    // the file dialog starts with no folder.
    if (!source.isEmpty() && QFileInfo(source).isFile()) {
        source_ = source;
        image_ = QImage(source);
    }
    showPicture();
}

bool WallpaperDialog::selectFile() {
    FileRequest request;
    request.title = QStringLiteral("Select File");
    request.filter = QStringLiteral("Bitmap files(*.bmp)|*.bmp|Jpeg files(*.jpg)|*.jpg");
    request.mustExist = true;
    request.startFolder = source_.isEmpty() ? QString() : QFileInfo(source_).absolutePath();
    const QString path = dialogs_.choose(this, request);
    // Short-circuits: a cancelled file dialog returns false without running the picture check.
    return !path.isEmpty() && takePicture(path);
}

bool WallpaperDialog::takePicture(const QString &path) {
    // A rejected picture leaves the previous source, image and preview as they were.
    if (!checkWallpaperPicture(path, prompter_))
        return false;
    source_ = path;
    image_ = QImage(path);
    showPicture();
    emit picked(path);
    return true;
}

void WallpaperDialog::showPicture() {
    pathEdit_->setText(source_);
    // A null image covers both "no source" and a file QImage could not decode; the "No wallpaper"
    // text appears only in the first case, and otherwise the label is blank while the path still
    // shows.
    if (image_.isNull()) {
        picture_->setPixmap(QPixmap());
        picture_->setText(source_.isEmpty() ? QStringLiteral("No wallpaper") : QString());
        return;
    }
    // The aspect ratio is kept, so a 704 x 576 picture fills the 352 x 288 label exactly.
    picture_->setPixmap(QPixmap::fromImage(
        image_.scaled(kShownWidth, kShownHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void WallpaperDialog::dragEnterEvent(QDragEnterEvent *event) {
    // Drags that droppedPicture turns down are not accepted, so Qt shows them as not droppable.
    if (!droppedPicture(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void WallpaperDialog::dropEvent(QDropEvent *event) {
    const QString path = droppedPicture(event->mimeData());
    if (path.isEmpty())
        return;
    // The drop is accepted before the picture check runs, so a file that then fails
    // checkWallpaperPicture is still accepted as a drop.
    event->acceptProposedAction();
    takePicture(path);
}

} // namespace vantor::gui
