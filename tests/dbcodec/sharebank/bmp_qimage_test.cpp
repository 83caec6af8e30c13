// Reads the converted BMP back with Qt's image reader, which knows nothing of our writer,
// and compares every pixel with the PPM.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "dbcodec.h"
#include "message_recorder.h"
#include "temp_dir.h"

namespace {

struct Picture {
    int width;
    int height;
};

class BmpReadBack : public ::testing::TestWithParam<Picture> {};

TEST_P(BmpReadBack, QtSeesThePpmPixels) {
    const Picture pic = GetParam();
    MessageRecorder rec;
    TempDir dir;
    const std::string in = dir.file("rec0.ppm");
    const std::string out = dir.file("Save.bmp");
    const std::string head =
        "P6\n" + std::to_string(pic.width) + " " + std::to_string(pic.height) + "\n255\n";
    ByteVec file(head.begin(), head.end());
    auto sample = [](int x, int y, int c) {
        return static_cast<unsigned char>((x * 31 + y * 17 + c * 89) % 256);
    };
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            for (int c = 0; c < 3; ++c)
                file.push_back(sample(x, y, c));
    writeBytes(in, file);
    ASSERT_EQ(KRXTransformBmpData(in.c_str(), out.c_str()), 1);

    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(out), "BMP"));
    ASSERT_EQ(image.width(), pic.width);
    ASSERT_EQ(image.height(), pic.height);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const QRgb px = image.pixel(x, y);
            ASSERT_EQ(qRed(px), sample(x, y, 0)) << x << "," << y;
            ASSERT_EQ(qGreen(px), sample(x, y, 1)) << x << "," << y;
            ASSERT_EQ(qBlue(px), sample(x, y, 2)) << x << "," << y;
        }
}

// Widths whose rows need 1, 2 and 3 filler bytes, an aligned one and the box's own sizes.
INSTANTIATE_TEST_SUITE_P(Sizes, BmpReadBack,
                         ::testing::Values(Picture{1, 4}, Picture{2, 2}, Picture{3, 5},
                                           Picture{5, 3}, Picture{4, 4}, Picture{704, 9},
                                           Picture{721, 7}));

} // namespace
