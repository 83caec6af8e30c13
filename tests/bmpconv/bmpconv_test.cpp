// Drives the installed form of the older transform: the shared library, loaded by name.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>

#include "bmp_fixture.h"
#include "temp_dir.h"

namespace {

using Transform = int (*)(const char *, const char *);

// The handle is a function-local static, so dlopen runs once per test process and every fixture
// shares it; nothing closes it. RTLD_NOW makes a library with unresolved symbols fail here rather
// than at the first call. A missing library or symbol gives nullptr, and SetUp turns that into a
// failure that carries dlerror's text.
Transform loadTransform() {
    static void *lib = dlopen(BMPCONV_LIB, RTLD_NOW | RTLD_LOCAL);
    return lib ? reinterpret_cast<Transform>(dlsym(lib, "KRXTransformBmpData")) : nullptr;
}

// Builds the file the transform should write: bmpHeader for the size and pixel byte count, then
// the pixels exactly as given. A 1234 x 5 picture comes to 54 + 18510 bytes, as the last test
// checks.
ByteVec withHeader(uint32_t w, uint32_t h, const ByteVec &pixels) {
    ByteVec b = bmpHeader(w, h, static_cast<uint32_t>(pixels.size()));
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

class Bmpconv : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(transform, nullptr) << dlerror(); }
    // Runs the transform and returns what it printed.
    std::string run(int expected) {
        ::testing::internal::CaptureStderr();
        const int r = transform(in.c_str(), out.c_str());
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(r, expected);
        return printed;
    }
    // Members initialise in declaration order, so dir must come before in and out, which name
    // files inside it.
    Transform transform = loadTransform();
    TempDir dir;
    std::string in = dir.file("rec0.ppm");
    std::string out = dir.file("Save.bmp");
};

TEST_F(Bmpconv, Width704ExchangesTheFirstTwoBytesCrosswise) {
    // The header fills exactly the 16 bytes before the pixels.
    ByteVec pixels(3 * 704 * 2);
    // Taking i modulo 253, which is not a multiple of 3, keeps neighbouring pixels and the two
    // rows different, so a swap in the wrong place shows.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i % 253);
    writeBytes(in, ppmFile("P6\n704 2\n255\n###", pixels));
    EXPECT_EQ(run(1), "KRXTransformBmpData  1\nKRXTransformBmpData  2\n"
                      "picture size =  704 *    2\n");
    ByteVec want(pixels.size());
    const size_t row = 3 * 704;
    // The rows change places, and in each pixel the first two bytes exchange. Pixel 0 of the
    // second row starts at byte 2112 and holds 88, 89, 90; in the top row it becomes 89, 88, 90.
    for (size_t x = 0; x < 704; ++x) {
        const unsigned char *a = &pixels[3 * x];
        const unsigned char *b = &pixels[row + 3 * x];
        unsigned char *top = &want[3 * x];
        unsigned char *bottom = &want[row + 3 * x];
        top[0] = b[1], top[1] = b[0], top[2] = b[2];
        bottom[0] = a[1], bottom[1] = a[0], bottom[2] = a[2];
    }
    EXPECT_EQ(readBytes(out), withHeader(704, 2, want));
}

TEST_F(Bmpconv, OtherWidthsExchangeTheLastTwoBytesAndKeepRowsUnpadded) {
    // "P6\n#abcd\n2 2\n25\n" is 16 bytes. The comment line is accepted, and so is a maximum of 25,
    // which is below some of the sample values.
    writeBytes(in, ppmFile("P6\n#abcd\n2 2\n25\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(run(1), "KRXTransformBmpData  1\nKRXTransformBmpData  2\n"
                      "picture size =    2 *    2\n");
    // The rows swap and each pixel's last two bytes exchange, so 7,8,9 becomes 7,9,8 and 1,2,3
    // becomes 1,3,2. The 6-byte rows get no filler to a multiple of four.
    EXPECT_EQ(readBytes(out), withHeader(2, 2, {7, 9, 8, 10, 12, 11, 1, 3, 2, 4, 6, 5}));
}

TEST_F(Bmpconv, OddMiddleRowStaysAsItWas) {
    writeBytes(in, ppmFile("P6\n1 3\n255\n#####", {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    run(1);
    // With three rows, the first and last swap and have their last two bytes exchanged, while the
    // middle pixel 4,5,6 is copied untouched.
    EXPECT_EQ(readBytes(out), withHeader(1, 3, {7, 9, 8, 4, 5, 6, 1, 3, 2}));
}

TEST_F(Bmpconv, APictureLargerThanTheFileIsRefusedBeforeAnyWork) {
    // Pixels are taken from byte 16: a file of 16 + 11 bytes lacks one for 2 x 2.
    writeBytes(in, ppmFile("P6\n2 2\n255\n#####", ByteVec(11, 1)));
    EXPECT_EQ(run(0), "KRXTransformBmpData  1\nKRXTransformBmpData  2\n"
                      "picture size =    2 *    2\n"
                      "The File error,No PixelBits data,Width=2, Height=2,\n");
    // 26 bytes declaring 6666 x 6666.
    writeBytes(in, ppmFile("P6\n6666 6666\n255\n", ByteVec(9, 1)));
    // The header here is 17 bytes, yet the width and height are still read from the first 16.
    EXPECT_EQ(run(0), "KRXTransformBmpData  1\nKRXTransformBmpData  2\n"
                      "picture size = 6666 * 6666\n"
                      "The File error,No PixelBits data,Width=6666, Height=6666,\n");
    // Neither refusal leaves an output file behind.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(Bmpconv, FailsSilently) {
    // Nineteen bytes with no P6 header print only the first line, so the run fails before any size
    // is read.
    writeBytes(in, ByteVec(19, '1'));
    EXPECT_EQ(run(0), "KRXTransformBmpData  1\n");
    // A width of zero prints the size but no error line, and the transform returns 0.
    writeBytes(in, ppmFile("P6\n0 2\n255\n", ByteVec(20, 1)));
    EXPECT_EQ(run(0), "KRXTransformBmpData  1\nKRXTransformBmpData  2\n"
                      "picture size =    0 *    2\n");
    std::filesystem::remove(in);
    EXPECT_EQ(run(0), "KRXTransformBmpData  1\n");
    EXPECT_FALSE(std::filesystem::exists(out));
    // This call goes straight to transform rather than through run, so stderr is not captured.
    EXPECT_EQ(transform(nullptr, out.c_str()), 0);
}

TEST_F(Bmpconv, HeaderIsReadFromSixteenBytesOnly) {
    // Comments that run past byte 16 leave no size: nothing is read beyond the 16 bytes.
    writeBytes(in, ppmFile("P6\n# a long comment line\n2 2\n255\n", ByteVec(12, 1)));
    EXPECT_EQ(run(0), "KRXTransformBmpData  1\nKRXTransformBmpData  2\n"
                      "picture size =    0 *    0\n");
    // Any one character separates the two numbers.
    writeBytes(in, ppmFile("P6\n1234x5\n255\n##", ByteVec(3 * 1234 * 5, 1)));
    // The header is exactly 16 bytes. Rows of 3702 bytes are not a multiple of four, so the size
    // check below also shows that no padding is added.
    EXPECT_EQ(run(1), "KRXTransformBmpData  1\nKRXTransformBmpData  2\n"
                      "picture size = 1234 *    5\n");
    EXPECT_EQ(readBytes(out).size(), 54u + 3 * 1234 * 5);
}

} // namespace
