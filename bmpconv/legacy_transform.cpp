// Older callers rely on this variant's quirks: a fixed 16-byte header, its own byte order
// per pixel and rows without filler. Only reading past the input, and pictures larger than
// the file, are not kept.
#include "legacy_transform.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "logo/bmp_header.h"

namespace bmpconv {

namespace {

constexpr long kHeadSize = 16;
constexpr long kMinFileSize = 20;
constexpr int kMaxDigits = 4;
constexpr int kPixel = 3;

// No program registers a handler with this library: its notes go to standard error.
void note(const char *text) {
    std::fprintf(stderr, "%s\n", text);
}

struct File {
    std::FILE *f;
    ~File() {
        if (f)
            std::fclose(f);
    }
};

unsigned readDigits(const unsigned char *head, long &pos) {
    unsigned v = 0;
    for (int n = 0; n < kMaxDigits && pos < kHeadSize && head[pos] >= '0' && head[pos] <= '9';
         ++n, ++pos)
        v = v * 10 + (head[pos] - '0');
    return v;
}

// The crosswise exchange of a pixel pair: byte i of one pixel goes to byte map[i] of the other.
void exchange(unsigned char *a, unsigned char *b, const int (&map)[kPixel]) {
    unsigned char na[kPixel];
    unsigned char nb[kPixel];
    for (int i = 0; i < kPixel; ++i) {
        na[map[i]] = b[i];
        nb[map[i]] = a[i];
    }
    for (int i = 0; i < kPixel; ++i) {
        a[i] = na[i];
        b[i] = nb[i];
    }
}

} // namespace

int legacyTransform(const char *ppmPath, const char *bmpPath) {
    note("KRXTransformBmpData  1");
    if (!ppmPath || !bmpPath)
        return 0;
    File in{std::fopen(ppmPath, "rb")};
    if (!in.f || std::fseek(in.f, 0, SEEK_END) != 0)
        return 0;
    const long size = std::ftell(in.f);
    unsigned char head[kHeadSize];
    if (size < kMinFileSize || std::fseek(in.f, 0, SEEK_SET) != 0 ||
        std::fread(head, 1, kHeadSize, in.f) != kHeadSize)
        return 0;
    note("KRXTransformBmpData  2");

    // The magic line is taken to be bytes 0 to 2; comment lines may follow.
    long pos = 3;
    while (pos < kHeadSize && head[pos] == '#') {
        while (pos < kHeadSize && head[pos] != '\n')
            ++pos;
        ++pos;
    }
    const unsigned width = readDigits(head, pos);
    ++pos; // one separator
    const unsigned height = readDigits(head, pos);
    char text[96];
    std::snprintf(text, sizeof text, "picture size = %4d * %4d", static_cast<int>(width),
                  static_cast<int>(height));
    note(text);
    if (width == 0 || height == 0)
        return 0;

    // Pixel data from byte 16 on. A picture larger than the file holds is refused before any
    // work: its declared size alone could ask for gigabytes.
    const size_t rowBytes = size_t{kPixel} * width;
    if (static_cast<size_t>(size - kHeadSize) / rowBytes < height) {
        std::snprintf(text, sizeof text, "The File error,No PixelBits data,Width=%u, Height=%u,",
                      width, height);
        note(text);
        return 0;
    }
    std::vector<unsigned char> pixels(rowBytes * height, 0);
    if (std::fseek(in.f, kHeadSize, SEEK_SET) != 0)
        return 0;
    (void)std::fread(pixels.data(), 1, pixels.size(), in.f);

    static constexpr int kWide[kPixel] = {1, 0, 2};
    static constexpr int kOther[kPixel] = {0, 2, 1};
    const auto &map = width == 704 ? kWide : kOther;
    for (unsigned y = 0; y < height / 2; ++y) {
        unsigned char *top = pixels.data() + y * rowBytes;
        unsigned char *bottom = pixels.data() + (height - 1 - y) * rowBytes;
        for (unsigned x = 0; x < width; ++x)
            exchange(top + kPixel * x, bottom + kPixel * x, map);
    }

    const auto header = bmp::header24(width, height, static_cast<uint32_t>(pixels.size()));
    File out{std::fopen(bmpPath, "wb")};
    if (!out.f)
        return 0;
    const bool ok = std::fwrite(header.data(), 1, header.size(), out.f) == header.size() &&
                    std::fwrite(pixels.data(), 1, pixels.size(), out.f) == pixels.size();
    return ok ? 1 : 0;
}

} // namespace bmpconv
