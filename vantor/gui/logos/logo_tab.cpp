/*
 * Presents one logo: its source path, pixel size, a note on its encoding and a preview scaled down
 * to fit the tab. showLogo copies what it needs from the Logo into the widgets and image_, and
 * showScaled redraws the preview from image_ on each resize. Select, Remove and a drop only emit
 * signals; nothing here loads a file. editable_ gates Select, Remove and drops alike.
 */
#include "logo_tab.h"

#include "logos/logos.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

// The picture keeps this much room to the tab's edges (width, height).
constexpr int kMarginWidth = 20;
constexpr int kMarginHeight = 70;

} // namespace

QString droppedPicture(const QMimeData *mime) {
    // Accepts exactly one local URL naming an existing file; several files, a remote URL or a
    // folder give an empty string.
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

LogoTab::LogoTab(QWidget *parent) : QWidget(parent) {
    setAcceptDrops(true);
    selectButton_ = new QPushButton(QStringLiteral("Select File"), this);
    pathEdit_ = new QLineEdit(this);
    pathEdit_->setReadOnly(true);
    pathEdit_->setPlaceholderText(QStringLiteral("Select a picture or drop one here"));
    removeButton_ = new QPushButton(QStringLiteral("Remove"), this);
    sizeLabel_ = new QLabel(QStringLiteral("size"), this);
    encodedLabel_ = new QLabel(this);
    encodedLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    picture_ = new QLabel(this);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setMinimumSize(1, 1);
    // The Ignored size policy keeps a large pixmap from forcing the tab larger; showScaled fits
    // the picture to the tab instead.
    picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    auto *top = new QHBoxLayout;
    top->addWidget(selectButton_);
    top->addWidget(pathEdit_, 1);
    top->addWidget(removeButton_);
    auto *info = new QHBoxLayout;
    info->addWidget(sizeLabel_);
    info->addStretch(1);
    info->addWidget(encodedLabel_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(info);
    layout->addWidget(picture_, 1);

    connect(selectButton_, &QPushButton::clicked, this, &LogoTab::selectClicked);
    connect(removeButton_, &QPushButton::clicked, this, &LogoTab::removeClicked);
    // The tab starts read-only until its owner turns editing on.
    setEditable(false);
}

void LogoTab::showLogo(const Logo &logo) {
    present_ = logo.present();
    pathEdit_->setText(logo.source);
    image_ = present_ ? logo.preview : QImage();
    sizeLabel_->setText(present_ ? QString::number(logo.record.width) + QLatin1Char('*') +
                                       QString::number(logo.record.height)
                                 : QStringLiteral("size"));
    QString encoded;
    // With an encoded size, a level above 0 adds the quality level; at level 0 a JPEG adds "JPEG
    // as picked", and other stored data adds "as stored". With no encoded size but a source path,
    // the note says encoding waits for the share bank save.
    if (present_ && logo.encodedSize > 0) {
        encoded = QStringLiteral("Encoded: %1 bytes").arg(logo.encodedSize);
        if (logo.level > 0)
            encoded += QStringLiteral(", quality level %1").arg(logo.level);
        else if (logo.record.kind == kLogoKindJpeg || !logo.stored.isEmpty())
            encoded += logo.record.kind == kLogoKindJpeg ? QStringLiteral(", JPEG as picked")
                                                         : QStringLiteral(", as stored");
    } else if (present_ && !logo.source.isEmpty()) {
        encoded = QStringLiteral("Encoded when the share bank is saved");
    }
    encodedLabel_->setText(encoded);
    if (present_ && image_.isNull())
        picture_->setText(QStringLiteral("(no preview)"));
    else
        picture_->clear();
    removeButton_->setEnabled(editable_ && present_);
    showScaled();
}

void LogoTab::setEditable(bool on) {
    editable_ = on;
    selectButton_->setEnabled(on);
    removeButton_->setEnabled(on && present_);
}

bool LogoTab::hasContent() const {
    return !pathEdit_->text().isEmpty() || !image_.isNull();
}

void LogoTab::showScaled() {
    if (image_.isNull()) {
        picture_->setPixmap(QPixmap());
        return;
    }
    // The picture is only ever shrunk: a 420x370 tab leaves 400x300 of room, so an 800x600 image
    // is drawn at 400x300, while a 100x50 one keeps its size.
    const QSize room(std::max(1, width() - kMarginWidth), std::max(1, height() - kMarginHeight));
    QSize size = image_.size();
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    picture_->setPixmap(
        QPixmap::fromImage(image_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void LogoTab::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    showScaled();
}

void LogoTab::dragEnterEvent(QDragEnterEvent *event) {
    // Leaving the enter event unaccepted refuses the drop, for read-only tabs and for drops
    // without one local file.
    if (editable_ && !droppedPicture(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void LogoTab::dropEvent(QDropEvent *event) {
    const QString path = droppedPicture(event->mimeData());
    // Checked again on drop, since editing may have been turned off after the drag entered.
    if (!editable_ || path.isEmpty())
        return;
    event->acceptProposedAction();
    emit fileDropped(path);
}

} // namespace vantor::gui
