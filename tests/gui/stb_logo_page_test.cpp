// The STB Logo window: enabled only with a share bank, Select File, a dropped picture, Remove,
// the size label and the preview, and the Wallpaper Edit window.
#include "dbcodec.h"
#include "gui_fixture.h"

#include "logos/logo_tab.h"
#include "logos/stb_logo_page.h"
#include "logos/wallpaper_dialog.h"
#include "shell/command_tables.h"

#include "logos/logos.h"
#include "shell/document.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace vantor;
using namespace vantor::gui;

namespace {

// A 24-bit BMP of one colour, written field by field (rows of whole 4-byte words).
QByteArray bmp(int w, int h) {
    // Each pixel row is padded to whole 4-byte words, e.g. w=5 gives 15 bytes, rounded up to 16.
    const int row = (w * 3 + 3) / 4 * 4;
    // A 54-byte header precedes the pixel data, and every byte starts as 0x40, so the fields not
    // written below keep that value.
    QByteArray b(54 + row * h, '\x40');
    // put writes v in little-endian order over n bytes.
    const auto put = [&b](int at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<uint32_t>(b.size()), 4);
    put(6, 0, 4);
    put(10, 54, 4);
    // 40 is the size of the BITMAPINFOHEADER that follows the 14-byte file header.
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    // 24 bits per pixel; refusedPictureChangesNothing overwrites this byte to make a 16-bit file.
    put(28, 24, 2);
    // Compression, image size, resolutions and palette counts are all zero.
    for (int i = 30; i < 54; ++i)
        b[i] = 0;
    return b;
}

} // namespace

class StbLogoPageTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void usableOnlyWithAShareBank();
    void selectDropAndRemove();
    void refusedPictureChangesNothing();
    void wallpaperIsPickedAndRemembered();

  private:
    // Writes a w by h bitmap into the fixture folder and returns its path for the dialog queue or
    // a drop.
    QString picture(const QString &name, int w, int h) {
        const QString p = f_->path(name);
        QFile file(p);
        file.open(QIODevice::WriteOnly);
        file.write(bmp(w, h));
        return p;
    }
    // A header with the share bank file type is what enables the logo controls.
    void openShareBank() {
        SsuHeader h;
        h.fileType = KRX_FILE_SHARE_BANK;
        f_->app.document.setHeader(h);
    }
    std::unique_ptr<GuiFixture> f_;
    StbLogoPage *page_ = nullptr;
};

// Runs before each test, so every test gets a new fixture and a new page on the logo tab.
void StbLogoPageTest::init() {
    f_ = std::make_unique<GuiFixture>();
    page_ = new StbLogoPage(*f_->window);
    page_->logos().setTools(LogoTools{});
    f_->window->setPage(kTabLogo, page_);
    f_->window->selectTab(kTabLogo);
}

void StbLogoPageTest::cleanup() {
    f_.reset();
}

void StbLogoPageTest::usableOnlyWithAShareBank() {
    QCOMPARE(page_->tabs()->count(), 3);
    QCOMPARE(page_->tabs()->tabText(0), QString("Power On Logo"));
    // Without a share bank, the select buttons and the wallpaper button are disabled.
    QVERIFY(!page_->tab(LogoSlot::Power)->selectButton()->isEnabled());
    QVERIFY(!page_->wallpaperButton()->isEnabled());
    openShareBank();
    for (LogoSlot slot : kLogoSlots)
        QVERIFY(page_->tab(slot)->selectButton()->isEnabled());
    // Remove stays disabled while its slot has no picture.
    QVERIFY(!page_->tab(LogoSlot::Tv)->removeButton()->isEnabled());
    QVERIFY(page_->wallpaperButton()->isEnabled());
}

void StbLogoPageTest::selectDropAndRemove() {
    openShareBank();
    // The queued path is what the file dialog returns next.
    f_->dialogs.queue(picture("tv.bmp", 64, 32));
    page_->tabs()->setCurrentIndex(1);
    page_->tab(LogoSlot::Tv)->selectButton()->click();
    const FileRequest &request = f_->dialogs.requests().last();
    QCOMPARE(request.filter,
             QString("Bitmap files(*.bmp)|*.bmp|Jpeg files(*.jpg)|*.jpg|All files(*.*)|*.*"));
    LogoTab *tv = page_->tab(LogoSlot::Tv);
    QCOMPARE(tv->sizeLabel()->text(), QString("64*32"));
    QCOMPARE(tv->pathEdit()->text(), f_->path("tv.bmp"));
    QVERIFY(!tv->pictureLabel()->pixmap().isNull());
    QVERIFY(tv->removeButton()->isEnabled());
    QVERIFY(page_->hasContent());
    const Document &doc = f_->app.document;
    // Taking a picture marks the share file modified, makes TV the active logo type and enables
    // Save.
    QVERIFY(doc.shareModified());
    QCOMPARE(doc.logoActiveType, kActiveTvLogo);
    QVERIFY(f_->window->button("SAVE")->isEnabled());

    // The power-on tab offers BMP and JPEG only.
    f_->dialogs.queue(QString());
    page_->tab(LogoSlot::Power)->selectButton()->click();
    QCOMPARE(f_->dialogs.requests().last().filter,
             QString("Bitmap files(*.bmp)|*.bmp|Jpeg files(*.jpg)|*.jpg|"));
    QVERIFY(!page_->logos().logo(LogoSlot::Power).present());

    // A picture dropped on the radio tab is taken as if selected.
    page_->tabs()->setCurrentIndex(2);
    LogoTab *radio = page_->tab(LogoSlot::Radio);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(picture("radio.bmp", 40, 20))});
    // The drag must be accepted on enter before the drop is sent.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(radio, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(radio, &drop);
    QCOMPARE(radio->sizeLabel()->text(), QString("40*20"));
    QCOMPARE(page_->logos().logo(LogoSlot::Radio).source, f_->path("radio.bmp"));

    // Remove resets the tab to its empty state, with the size label back to "size".
    tv->removeButton()->click();
    QCOMPARE(tv->sizeLabel()->text(), QString("size"));
    QVERIFY(tv->pathEdit()->text().isEmpty());
    QVERIFY(tv->pictureLabel()->pixmap().isNull());
    QVERIFY(!tv->removeButton()->isEnabled());
    QVERIFY(!page_->logos().logo(LogoSlot::Tv).present());
}

void StbLogoPageTest::refusedPictureChangesNothing() {
    openShareBank();
    QByteArray sixteen = bmp(8, 8);
    // Byte 28 is the low byte of the bit count, so the file claims 16 bits per pixel.
    sixteen[28] = 16;
    QFile f(f_->path("rgb16.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(sixteen);
    f.close();
    f_->dialogs.queue(f_->path("rgb16.bmp"));
    page_->tab(LogoSlot::Power)->selectButton()->click();
    QCOMPARE(f_->prompter.texts(), QStringList{"Bitmap Format Error: Tool supports only 24-bit"});
    QVERIFY(!page_->logos().logo(LogoSlot::Power).present());
    // The refused file leaves the slot empty and the share file unmodified.
    QVERIFY(!f_->app.document.shareModified());
}

void StbLogoPageTest::wallpaperIsPickedAndRemembered() {
    openShareBank();
    const QString wall = picture("wall.bmp", 704, 576);
    const QString small = picture("small.bmp", 352, 288);
    bool seen = false;
    // The zero-delay timer fires once the modal dialog's event loop runs; seen proves the handler
    // was reached.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<WallpaperDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        QCOMPARE(dialog->windowTitle(), QString("Wallpaper Edit"));
        // The 352*288 picture is refused, giving the message checked below.
        QVERIFY(!dialog->takePicture(small));
        QVERIFY(dialog->takePicture(wall));
        QVERIFY(!dialog->pictureLabel()->pixmap().isNull());
        dialog->reject();
    });
    page_->wallpaperButton()->click();
    QVERIFY(seen);
    QCOMPARE(f_->prompter.texts(),
             QStringList{"The width*height of picture is not 704*576! Can not open the picture!"});
    // The path is kept even though the dialog was closed with reject.
    QCOMPARE(f_->app.document.wallpaperFile, wall);

    // Shown again when the window opens next time.
    WallpaperDialog again(f_->prompter, f_->dialogs, f_->app.document.wallpaperFile);
    QVERIFY(!again.pictureLabel()->pixmap().isNull());
}

QTEST_MAIN(StbLogoPageTest)
#include "stb_logo_page_test.moc"
