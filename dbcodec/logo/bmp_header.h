// The 54-byte header of an uncompressed 24-bit BMP (file header and information header).
// Header-only so that the older bitmap library, which links nothing of ours, uses it too.
#pragma once

#include <array>
#include <cstdint>

namespace bmp {

constexpr uint32_t kHeaderSize = 54;

inline void putLE(unsigned char *p, uint32_t v, int width) {
    for (int i = 0; i < width; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// pixelBytes counts whatever the caller writes behind the header, filler included.
inline std::array<unsigned char, kHeaderSize> header24(uint32_t width, uint32_t height,
                                                       uint32_t pixelBytes) {
    std::array<unsigned char, kHeaderSize> h{};
    unsigned char *p = h.data();
    p[0] = 'B';
    p[1] = 'M';
    putLE(p + 2, pixelBytes + kHeaderSize, 4); // file size
    putLE(p + 10, kHeaderSize, 4);             // pixel offset
    putLE(p + 14, 40, 4);                      // information header size
    putLE(p + 18, width, 4);
    putLE(p + 22, height, 4);
    putLE(p + 26, 1, 2);  // planes
    putLE(p + 28, 24, 2); // bits per pixel
    // Compression, image size, resolutions and colour counts stay 0.
    return h;
}

} // namespace bmp
