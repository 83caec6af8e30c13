// The checks of a picture picked for a logo or for the wallpaper: the file name's ending,
// the BMP head (type "BM", 24 bits per pixel) and the picture's size as the image reader
// gives it (top-down BMPs and damaged files included).
#pragma once

#include "logo_layout.h"

#include <QString>
#include <optional>

namespace vantor {

class Prompter;

struct PictureInfo {
    uint8_t kind = kLogoKindMpeg2;
    bool jpeg = false;
    int32_t width = 0;
    int32_t height = 0;
};

// The picture for a logo: "*.bmp" or "*.jpg" (any case); a JPEG for the power-on logo is
// kept as it is (kind 2), any other picture is converted (kind 1). Nothing after the
// message of the failing check.
std::optional<PictureInfo> checkLogoPicture(const QString &path, LogoSlot slot, Prompter &prompter);

inline constexpr int32_t kWallpaperWidth = 704;
inline constexpr int32_t kWallpaperHeight = 576;

// The wallpaper: the same checks, and exactly 704 x 576 pixels.
std::optional<PictureInfo> checkWallpaperPicture(const QString &path, Prompter &prompter);

} // namespace vantor
