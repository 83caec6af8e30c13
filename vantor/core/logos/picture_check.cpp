/*
 * Checks a picked picture before it is used. The name's suffix chooses JPEG or BMP, the file must
 * exist and open, and a logo BMP must have a 24-bit "BM" head. The fully decoded image must have a
 * size within the logo head's range. Each failing check sends its own message through the prompter
 * and yields nothing; the wallpaper check also requires a fixed size.
 */
#include "picture_check.h"

#include "shell/prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace vantor {

namespace {

constexpr int kBitmapHeadSize = 30;
// The two-byte bit count in a BMP's info header; the check wants 24 there, stored as bytes 24 and
// 0.
constexpr int kBitCountAt = 28;

void tellError(Prompter &prompter, int number, const QString &description) {
    prompter.tell(QStringLiteral("An error has been generated! Error number:") +
                  QString::number(number) + QStringLiteral(" Description: ") + description);
}

// The common checks; `slot` empty for the wallpaper, which is shown but never converted
// and so takes any BMP the reader shows.
std::optional<PictureInfo> checkPicture(const QString &path, std::optional<LogoSlot> slot,
                                        Prompter &prompter) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool jpeg = suffix == QLatin1String("jpg");
    if (!jpeg && suffix != QLatin1String("bmp")) {
        prompter.tell(QStringLiteral("The format can not be supported!"));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.exists()) {
        tellError(prompter, 53, QStringLiteral("File not found"));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        tellError(prompter, 75, QStringLiteral("Path/File access error"));
        return std::nullopt;
    }
    // The head is checked only for logo BMPs; a file shorter than 30 bytes that starts with "BM"
    // is refused as not 24-bit.
    if (!jpeg && slot) {
        const QByteArray head = file.read(kBitmapHeadSize);
        if (!head.startsWith("BM")) {
            prompter.tell(QStringLiteral("Bitmap Format Error: Tool supports only 'BM' type"));
            return std::nullopt;
        }
        if (head.size() < kBitmapHeadSize || head[kBitCountAt] != 24 ||
            head[kBitCountAt + 1] != 0) {
            prompter.tell(QStringLiteral("Bitmap Format Error: Tool supports only 24-bit"));
            return std::nullopt;
        }
    }
    file.close();
    // The whole picture is read: a header alone may name a size (or a negative height for
    // a top-down BMP) that the pixels do not back.
    QImageReader reader(path, jpeg ? "jpeg" : "bmp");
    // A picture that cannot be decoded gives a null image with an invalid size, which the check
    // below refuses.
    const QSize size = reader.read().size();
    // Sides above 0xFFFF are refused because the logo head keeps each side in two bytes.
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0 || size.width() > kLogoMaxSide ||
        size.height() > kLogoMaxSide) {
        prompter.tell(
            QStringLiteral("The width*height of picture is error! Can not open the picture!"));
        return std::nullopt;
    }
    PictureInfo info;
    info.jpeg = jpeg;
    // Only the power-on slot keeps a JPEG as kind 2; a JPEG for the TV or radio logo, and any
    // wallpaper, gets kind 1.
    info.kind = jpeg && slot == LogoSlot::Power ? kLogoKindJpeg : kLogoKindMpeg2;
    info.width = size.width();
    info.height = size.height();
    return info;
}

} // namespace

std::optional<PictureInfo> checkLogoPicture(const QString &path, LogoSlot slot,
                                            Prompter &prompter) {
    return checkPicture(path, slot, prompter);
}

std::optional<PictureInfo> checkWallpaperPicture(const QString &path, Prompter &prompter) {
    auto info = checkPicture(path, std::nullopt, prompter);
    // The size is checked after the common checks, so a wallpaper with the wrong size gets only
    // this message.
    if (info && (info->width != kWallpaperWidth || info->height != kWallpaperHeight)) {
        prompter.tell(QStringLiteral(
            "The width*height of picture is not 704*576! Can not open the picture!"));
        return std::nullopt;
    }
    return info;
}

} // namespace vantor
