/*
 * Produces BMP bytes and helper executables for the logo tests. `makeBmp` writes the two heads
 * with `put` and asks a colour callback for each pixel. `flatBmp` hands its colour to that
 * callback through a file-scope variable set just before the call. `noisyBmp` derives each colour
 * from the pixel position.
 */
#include "logo_fixture.h"

#include <QFile>
#include <QStandardPaths>

namespace {

// Stores the low `width` bytes of v, least significant first, as the BMP head fields are laid out.
void put(QByteArray &b, int at, uint32_t v, int width) {
    for (int i = 0; i < width; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Seeds from the position and applies three xorshift steps, keeping the low 24 bits as 0xRRGGBB.
// The same x and y always give the same colour.
uint32_t noise(int x, int y) {
    uint32_t s = static_cast<uint32_t>(x * 7919 + y * 104729 + 12345);
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s & 0xFFFFFF;
}

uint32_t flatColour = 0;
uint32_t flat(int, int) {
    return flatColour;
}

} // namespace

QByteArray makeBmp(int w, int h, uint32_t (*rgb)(int x, int y), bool topDown, uint16_t bitCount) {
    // Row length rounded up to a multiple of four bytes: w = 5 gives 15 bytes, padded to 16.
    const int row = (w * 3 + 3) / 4 * 4;
    QByteArray b(54 + row * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put(b, 2, static_cast<uint32_t>(b.size()), 4);
    put(b, 10, 54, 4);
    put(b, 14, 40, 4);
    put(b, 18, static_cast<uint32_t>(w), 4);
    // A negative height marks top-down rows; it is stored as its 32-bit two's complement.
    put(b, 22, static_cast<uint32_t>(topDown ? -h : h), 4);
    put(b, 26, 1, 2);
    put(b, 28, bitCount, 2);
    for (int y = 0; y < h; ++y) {
        // In a bottom-up file, picture row 0 is the last row stored.
        const int fileRow = topDown ? y : h - 1 - y;
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgb(x, y);
            const int at = 54 + fileRow * row + 3 * x;
            // Pixels are stored blue, green, red.
            b[at] = static_cast<char>(c & 0xFF);
            b[at + 1] = static_cast<char>((c >> 8) & 0xFF);
            b[at + 2] = static_cast<char>((c >> 16) & 0xFF);
        }
    }
    return b;
}

QByteArray flatBmp(int w, int h, uint32_t rgb) {
    flatColour = rgb;
    return makeBmp(w, h, flat);
}

QByteArray noisyBmp(int w, int h) {
    return makeBmp(w, h, noise);
}

void writeScript(const QString &path, const QByteArray &body) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write("#!/bin/sh\n" + body);
    f.close();
    // Adds owner execute permission so the script can be run directly. If the file cannot be
    // opened, nothing is written and nothing is reported.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QString shippedEncoder() {
    return QStringLiteral(VANTOR_PACKAGING_BIN "/logotool/x2");
}

QString shippedDecoder() {
    return QStringLiteral(VANTOR_PACKAGING_BIN "/mpeg2dec");
}

bool haveFfmpeg() {
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}
