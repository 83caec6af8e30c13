/*
 * Builds raw bitmap test inputs: a PPM is its text head followed by pixels, and a BMP header is 54
 * bytes with little-endian fields at fixed offsets.
 */
#include "bmp_fixture.h"

ByteVec ppmFile(const std::string &head, const ByteVec &pixels) {
    ByteVec b(head.begin(), head.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

ByteVec bmpHeader(uint32_t w, uint32_t h, uint32_t pixelBytes) {
    ByteVec b(54, 0);
    // Writes the low width bytes of v at off, least significant byte first.
    auto put = [&](size_t off, uint32_t v, int width) {
        for (int i = 0; i < width; ++i)
            b[off + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The file-size field is the pixel bytes plus the 54 header bytes.
    put(2, pixelBytes + 54, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return b;
}
