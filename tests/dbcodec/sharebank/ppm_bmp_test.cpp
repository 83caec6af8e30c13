/*
 * Tests KRXTransformBmpData, which converts a binary PPM (P6) into a 24-bit BMP. The output has a
 * 54-byte header matching bmpHeader, stores rows bottom-up, reverses RGB to BGR, and pads each row
 * to a multiple of 4 bytes. On every refusal, exactly one message is shown, its owner is null, and
 * no output file is left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bmp_fixture.h"
#include "dbcodec.h"
#include "message_recorder.h"
#include "temp_dir.h"

namespace {

ByteVec bytesOf(const std::string &s) {
    return ByteVec(s.begin(), s.end());
}

// Reads width bytes at off as a little-endian unsigned value.
uint32_t le(const ByteVec &b, size_t off, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= uint32_t(b[off + i]) << (8 * i);
    return v;
}

class PpmToBmp : public ::testing::Test {
  protected:
    void SetUp() override { resetLibraryState(); }
    int convert() { return KRXTransformBmpData(in.c_str(), out.c_str()); }
    MessageRecorder rec;
    TempDir dir;
    std::string in = dir.file("rec0.ppm");
    std::string out = dir.file("Save.bmp");
};

TEST_F(PpmToBmp, TwoByTwoIsFlippedSwappedAndPadded) {
    writeBytes(in, ppmFile("P6\n2 2\n255\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ASSERT_EQ(convert(), 1) << ::testing::PrintToString(rec.texts());
    ByteVec want = bmpHeader(2, 2, 16);
    // The PPM has top row (1,2,3),(4,5,6) and bottom row (7,8,9),(10,11,12). The bottom row is
    // written first as 9,8,7,12,11,10, then two zero bytes pad its 6 bytes to 8, then the top row
    // follows. The 16 passed to bmpHeader is this pixel byte count.
    for (int b : {9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0})
        want.push_back(static_cast<unsigned char>(b));
    EXPECT_EQ(readBytes(out), want);
    EXPECT_TRUE(rec.texts().empty());
}

TEST_F(PpmToBmp, AlignedRowsHaveNoFiller) {
    // 704 pixels wide: rows of 2112 bytes are already a multiple of 4.
    const uint32_t w = 704, h = 3;
    ByteVec pixels(3 * w * h);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i % 251);
    writeBytes(in, ppmFile("P6\n# decoder output\n704 3\n255\n", pixels));
    ASSERT_EQ(convert(), 1);
    const ByteVec got = readBytes(out);
    // 704 × 3 = 2112 bytes per row, which is divisible by 4, so the file is exactly the header
    // plus the pixels.
    ASSERT_EQ(got.size(), 54 + pixels.size());
    EXPECT_EQ(ByteVec(got.begin(), got.begin() + 54), bmpHeader(w, h, 3 * w * h));
    for (uint32_t row = 0; row < h; ++row)
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(got[54 + row * 3 * w + 3 * x + c],
                          pixels[(h - 1 - row) * 3 * w + 3 * x + (2 - c)])
                    << row << "," << x << "," << c;
}

TEST_F(PpmToBmp, CommentsAnywhereInTheHeaderAreSkipped) {
    writeBytes(in, ppmFile("# made by hand\nP6\n# size next\n1 1\n# depth\n255\n", {10, 20, 30}));
    ASSERT_EQ(convert(), 1) << ::testing::PrintToString(rec.texts());
    const ByteVec got = readBytes(out);
    // One pixel is 3 bytes plus 1 filler byte, so the file is 54 + 4 = 58 bytes.
    ASSERT_EQ(got.size(), 58u);
    EXPECT_EQ(ByteVec(got.begin() + 54, got.end()), (ByteVec{30, 20, 10, 0}));
}

TEST_F(PpmToBmp, OddMiddleRowIsBlueGreenRedToo) {
    writeBytes(in, ppmFile("P6\n1 3\n255\n", {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(convert(), 1);
    const ByteVec got = readBytes(out);
    EXPECT_EQ(ByteVec(got.begin() + 54, got.end()), (ByteVec{9, 8, 7, 0, 6, 5, 4, 0, 3, 2, 1, 0}));
    // Offset 22 of the BMP header holds the height, which is 3 here.
    EXPECT_EQ(le(got, 22, 4), 3u);
}

TEST_F(PpmToBmp, RefusesBrokenPictures) {
    const ByteVec twelve{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::string p = in;
    struct Case {
        ByteVec file;
        std::string message;
    } cases[] = {
        {bytesOf("P6\n1 1\n255\n12"), "The File error,lenght=13, " + p},
        {ppmFile("P5\n2 2\n255\n", twelve), "The File Type error,no ppm, " + p},
        {ppmFile("P6\n0 2\n255\n", twelve), "The File error,Width=0, Height=2, " + p},
        {ppmFile("P6\n2\n", ByteVec(20, 'x')), "The File error,Width=2, Height=0, " + p},
        {ppmFile("P6\n2 2\n255\n", ByteVec(twelve.begin(), twelve.end() - 1)),
         "The File error,No PixelBits data,Width=2, Height=2, offset=11, Len=22, " + p},
        {ppmFile("P6\n99999999999 99999999999\n255\n", twelve),
         "The File error,No PixelBits data,Width=4294967295, Height=4294967295, offset=31, "
         "Len=43, " +
             p},
        // 26 bytes declaring 6666 x 6666: refused before any work.
        {ppmFile("P6\n6666 6666\n255\n", ByteVec(9, 1)),
         "The File error,No PixelBits data,Width=6666, Height=6666, offset=17, Len=26, " + p},
        {ppmFile("P6 no newline at all", ByteVec(3, '#')),
         "The File error,Width=0, Height=0, " + p},
    };
    for (const Case &c : cases) {
        rec.clear();
        writeBytes(in, c.file);
        // Each message ends with the input path. In the size errors, offset is the header length
        // and Len is the whole file length. For example, the 2×2 file with one byte missing has
        // offset 11 and Len 22, so it holds 11 pixel bytes where 12 are needed. An oversized width
        // or height is reported as 4294967295.
        EXPECT_EQ(convert(), 0) << c.message;
        EXPECT_EQ(rec.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(rec.shown().back().owner, nullptr);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    rec.clear();
    EXPECT_EQ(KRXTransformBmpData(dir.file("none.ppm").c_str(), out.c_str()), 0);
    writeBytes(in, ppmFile("P6\n2 2\n255\n", twelve));
    EXPECT_EQ(KRXTransformBmpData(in.c_str(), dir.file("no/such/dir/x.bmp").c_str()), 0);
    // The create failure appends the system error text in parentheses. The open failure gives only
    // the path.
    EXPECT_EQ(rec.texts(),
              (std::vector<std::string>{"Open file fail, " + dir.file("none.ppm"),
                                        "Create file fail, " + dir.file("no/such/dir/x.bmp") +
                                            " (No such file or directory)"}));
}

} // namespace
