// P6 picture from the MPEG-2 decoder to a bottom-up 24-bit BMP the program can show.
#include <algorithm>
#include <string>

#include "../frame/fileio.h"
#include "../frame/message.h"
#include "bmp_header.h"
#include "logo_ops.h"

namespace krx {

namespace {

constexpr uint64_t kMinPpmSize = 20;
// Far above any picture the box shows; keeps the BMP's 32-bit sizes meaningful.
constexpr uint64_t kMaxPpmSize = 0x10000000;
constexpr uint32_t kNumberLimit = 0xFFFFFFFF;

// Errors go through showMessage with a null owner, so they appear even without a window unless
// QuietMessages is active.
void say(const std::string &text) {
    showMessage(nullptr, text, "Error", KRX_MB_OK);
}

// Walks the text header of a PPM without ever stepping past its end.
class PpmCursor {
  public:
    explicit PpmCursor(const Bytes &b) : b_(b) {}
    size_t pos() const { return pos_; }
    bool startsWith(const char *two) const {
        return pos_ + 2 <= b_.size() && b_[pos_] == two[0] && b_[pos_ + 1] == two[1];
    }
    void skipLine() {
        while (pos_ < b_.size() && b_[pos_] != '\n')
            ++pos_;
        if (pos_ < b_.size())
            ++pos_;
    }
    void skipComments() {
        while (pos_ < b_.size() && b_[pos_] == '#')
            skipLine();
    }
    // Skips any non-digit bytes, then reads decimal digits, saturating at 0xFFFFFFFF. With no
    // digits left it returns 0, which the caller rejects as a zero size.
    uint32_t number() {
        while (pos_ < b_.size() && !isDigit(b_[pos_]))
            ++pos_;
        uint64_t v = 0;
        for (; pos_ < b_.size() && isDigit(b_[pos_]); ++pos_)
            v = std::min<uint64_t>(v * 10 + (b_[pos_] - '0'), kNumberLimit);
        return static_cast<uint32_t>(v);
    }

  private:
    static bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
    const Bytes &b_;
    size_t pos_ = 0;
};

} // namespace

int transformPpmToBmp(const char *ppmPathArg, const char *bmpPathArg) {
    const std::string ppmPath = ppmPathArg ? ppmPathArg : "";
    const std::string bmpPath = bmpPathArg ? bmpPathArg : "";
    // A null path is treated like a missing file.
    const auto size = ppmPathArg ? fileSize(ppmPath) : std::nullopt;
    if (!size) {
        say("Open file fail, " + ppmPath);
        return 0;
    }
    if (*size < kMinPpmSize || *size > kMaxPpmSize) {
        say("The File error,lenght=" + std::to_string(*size) + ", " + ppmPath);
        return 0;
    }
    const auto ppm = readFileHead(ppmPath, *size);
    // The read must return the whole size, else the file is reported as not opened.
    if (!ppm || ppm->size() != *size) {
        say("Open file fail, " + ppmPath);
        return 0;
    }

    PpmCursor at(*ppm);
    at.skipComments();
    if (!at.startsWith("P6")) {
        say("The File Type error,no ppm, " + ppmPath);
        return 0;
    }
    // The rest of the magic line is skipped, so width and height are expected on a following line.
    at.skipLine();
    at.skipComments();
    const uint32_t width = at.number();
    const uint32_t height = at.number();
    at.skipLine();
    if (width == 0 || height == 0) {
        say("The File error,Width=" + std::to_string(width) + ", Height=" + std::to_string(height) +
            ", " + ppmPath);
        return 0;
    }
    at.skipComments();
    at.skipLine(); // maximum sample value
    // Pixel data starts right after the sample-value line. That value is not read, so each pixel
    // is taken as three bytes.
    const size_t offset = at.pos();
    const uint64_t rowBytes = 3ull * width;
    // Dividing the remaining bytes by the row length avoids multiplying height by rowBytes. For
    // width 100, the 300-byte rows need height × 300 bytes after offset; extra trailing bytes are
    // ignored.
    if ((ppm->size() - offset) / rowBytes < height) {
        say("The File error,No PixelBits data,Width=" + std::to_string(width) +
            ", Height=" + std::to_string(height) + ", offset=" + std::to_string(offset) +
            ", Len=" + std::to_string(ppm->size()) + ", " + ppmPath);
        return 0;
    }

    // BMP rows run bottom-up, pixels blue-green-red, each row padded to 4 bytes.
    const size_t stride = static_cast<size_t>((rowBytes + 3) & ~uint64_t{3});
    const size_t pixelBytes = stride * height;
    const auto header = bmp::header24(width, height, static_cast<uint32_t>(pixelBytes));
    Bytes out(header.size() + pixelBytes, 0);
    std::copy(header.begin(), header.end(), out.begin());
    for (uint32_t row = 0; row < height; ++row) {
        // BMP row 0 is taken from the PPM's last row.
        const unsigned char *src = ppm->data() + offset + (height - 1 - row) * rowBytes;
        unsigned char *dst = out.data() + header.size() + row * stride;
        for (uint32_t x = 0; x < width; ++x, src += 3, dst += 3) {
            // PPM samples run red-green-blue, so the three bytes are reversed per pixel.
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    // A null BMP path is refused before any write.
    if (!bmpPathArg || !replaceFile(bmpPath, out)) {
        say(withFileReason("Create file fail, " + bmpPath, "Write file fail, " + bmpPath));
        return 0;
    }
    return 1;
}

} // namespace krx
