// Pictures and tools for the logo tests: 24-bit BMP files written field by field from the
// BMP layout, a noisy picture, stand-in tool scripts, and the shipped tools.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// A BMP file of w x h pixels: 14-byte file head, 40-byte info head, rows padded to 4 bytes,
// bottom-up (or top-down, a negative height). `rgb(x, y)` gives each pixel as 0xRRGGBB.
QByteArray makeBmp(int w, int h, uint32_t (*rgb)(int x, int y), bool topDown = false,
                   uint16_t bitCount = 24);
// One colour everywhere.
QByteArray flatBmp(int w, int h, uint32_t rgb);
// Every pixel a different pseudo-random colour: pictures that encode big.
QByteArray noisyBmp(int w, int h);

// Writes an executable script.
void writeScript(const QString &path, const QByteArray &body);

// The tools shipped in packaging/bin.
QString shippedEncoder();
QString shippedDecoder();
// ffmpeg is on the PATH (the shipped tools run it).
bool haveFfmpeg();
