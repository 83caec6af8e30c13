// The logo sub-file head, the picture checks and the share-bank length the build makes.
#include "core_fixture.h"
#include "logo_fixture.h"
#include "sharebank_fixture.h"

#include "dbcodec.h"
#include "flash/share_bank_size.h"
#include "logos/logo_layout.h"
#include "logos/picture_check.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

using namespace vantor;

namespace {

// Each int is narrowed to one char, so values written as 0xAB or 0xF0 land as that raw byte; this
// keeps the expected heads readable.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}

} // namespace

// Each head is seven bytes: the first three values as one byte each, then width and height as two
// bytes each in the chosen order, e.g. 352 = 0x0160 gives 01 60 big-endian and 60 01
// little-endian.
TEST(LogoHead, BothByteOrders) {
    struct Case {
        bool big;
        LogoHead head;
        QByteArray expected;
    } cases[] = {
        {true, {1, 0, 1, 352, 240}, bytes({1, 0, 1, 0x01, 0x60, 0x00, 0xF0})},
        {false, {1, 0, 1, 352, 240}, bytes({1, 0, 1, 0x60, 0x01, 0xF0, 0x00})},
        {true, {1, 0, 2, 0xABCD, 7}, bytes({1, 0, 2, 0xAB, 0xCD, 0x00, 0x07})},
        {false, {1, 0, 2, 0xABCD, 7}, bytes({1, 0, 2, 0xCD, 0xAB, 0x07, 0x00})},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(encodeLogoHead(c.head, c.big), c.expected);
        // "tail" after the head checks that decoding reads only the seven head bytes and ignores
        // what follows, as it must for a head sitting in front of a picture stream.
        const auto back = decodeLogoHead(c.expected + "tail", c.big);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->kind, c.head.kind);
        EXPECT_EQ(back->width, c.head.width);
        EXPECT_EQ(back->height, c.head.height);
    }
    // Six bytes are one short of the head, so decoding yields nothing.
    EXPECT_FALSE(decodeLogoHead(bytes({1, 0, 1, 0, 1, 0}), true));
    // The head is followed by the payload unchanged; 16 and 8 appear as 00 10 and 00 08
    // big-endian, and the third byte shows the MPEG-2 kind as 1.
    EXPECT_EQ(logoSubFileBytes(kLogoKindMpeg2, 16, 8, "PIC", true),
              bytes({1, 0, 1, 0, 16, 0, 8}) + "PIC");
}

// Adds nothing to CoreTest; it only groups the picture checks with the fixture's file helpers and
// prompter.
class PictureCheckTest : public CoreTest {};

TEST_F(PictureCheckTest, RefusalsAndKinds) {
    writeFile("flat.bmp", flatBmp(16, 8, 0x204060));
    // Same bytes under an upper-case name: the extension check must not depend on letter case.
    writeFile("FLAT.BMP", flatBmp(16, 8, 0x204060));
    writeFile("top.bmp", makeBmp(
                             20, 6, [](int, int) { return 0x808080u; }, true));
    writeFile("rgb16.bmp", makeBmp(
                               8, 8, [](int, int) { return 0u; }, false, 16));
    // Only the first signature byte is spoiled, so the refusal comes from the 'BM' check and not
    // from a later one.
    QByteArray notBm = flatBmp(8, 8, 0);
    notBm[0] = 'X';
    writeFile("notbm.bmp", notBm);
    // Kept to 30 bytes, the file gets past the 'BM' and bit-depth checks and fails on the picture
    // size.
    writeFile("short.bmp", flatBmp(8, 8, 0).left(30));
    writeFile("tiny.bmp", QByteArray("BM"));
    // BMP bytes under a .png name are refused as unsupported, so the format is chosen by
    // extension, not by content.
    writeFile("pic.png", flatBmp(8, 8, 0));
    QImage jpeg(24, 12, QImage::Format_RGB32);
    jpeg.fill(Qt::darkGreen);
    ASSERT_TRUE(jpeg.save(path("pic.jpg"), "JPG"));

    const QString bm = QStringLiteral("Bitmap Format Error: Tool supports only 'BM' type");
    const QString bits = QStringLiteral("Bitmap Format Error: Tool supports only 24-bit");
    const QString size =
        QStringLiteral("The width*height of picture is error! Can not open the picture!");
    struct Case {
        const char *file;
        LogoSlot slot;
        QString message; // "" = accepted
        uint8_t kind;
        int w, h;
    } cases[] = {
        {"flat.bmp", LogoSlot::Tv, {}, kLogoKindMpeg2, 16, 8},
        {"FLAT.BMP", LogoSlot::Radio, {}, kLogoKindMpeg2, 16, 8},
        {"top.bmp", LogoSlot::Power, {}, kLogoKindMpeg2, 20, 6},
        {"pic.jpg", LogoSlot::Power, {}, kLogoKindJpeg, 24, 12},
        {"pic.jpg", LogoSlot::Tv, {}, kLogoKindMpeg2, 24, 12},
        {"rgb16.bmp", LogoSlot::Tv, bits, 0, 0, 0},
        {"notbm.bmp", LogoSlot::Tv, bm, 0, 0, 0},
        {"tiny.bmp", LogoSlot::Tv, bits, 0, 0, 0},
        {"short.bmp", LogoSlot::Tv, size, 0, 0, 0},
        {"pic.png", LogoSlot::Tv, QStringLiteral("The format can not be supported!"), 0, 0, 0},
        {"gone.bmp", LogoSlot::Tv,
         QStringLiteral("An error has been generated! Error number:53 Description: File not found"),
         0, 0, 0},
    };
    // The prompter is cleared per case so each expectation sees only the boxes of that one check;
    // an accepted picture must show none, a refused one exactly its message.
    for (const Case &c : cases) {
        prompter.clear();
        const auto info = checkLogoPicture(path(QString::fromLatin1(c.file)), c.slot, prompter);
        if (c.message.isEmpty()) {
            ASSERT_TRUE(info) << c.file << prompter.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(info->kind, c.kind) << c.file;
            EXPECT_EQ(info->width, c.w) << c.file;
            EXPECT_EQ(info->height, c.h) << c.file;
            EXPECT_TRUE(prompter.shown().isEmpty());
        } else {
            EXPECT_FALSE(info) << c.file;
            EXPECT_EQ(prompter.texts(), QStringList{c.message}) << c.file;
        }
    }
}

// The size must match exactly; one row short is refused with a single box, and the accepted
// picture adds no box of its own.
TEST_F(PictureCheckTest, WallpaperIsExactly704By576) {
    writeFile("wall.bmp", flatBmp(704, 576, 0x102030));
    writeFile("small.bmp", flatBmp(704, 575, 0x102030));
    EXPECT_TRUE(checkWallpaperPicture(path("wall.bmp"), prompter));
    EXPECT_FALSE(checkWallpaperPicture(path("small.bmp"), prompter));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral(
                  "The width*height of picture is not 704*576! Can not open the picture!")});
}

// The length predicted before a build is the length the build makes.
class ShareBankSizeTest : public CoreTest {};

// Lengths come out as whole 64 KiB blocks plus 84 bytes; by the arithmetic of the cases, 25 bytes
// go to the image itself and each included sub-file adds 11 bytes besides its size, so one
// sub-file subtracts 11 and three subtract 33.
TEST_F(ShareBankSizeTest, PredictsTheBuild) {
    struct Case {
        uint32_t dataOffset;
        std::array<uint32_t, 10> sizes;
        uint64_t length;
    } cases[] = {
        // Nothing included: a 25-byte image in one block.
        {0, {}, 65536 + 84},
        // DataOffset 0x100 and an image of 0xFF00 bytes fill one block; one byte more takes two.
        {0x100, {0, 0, 0, 0, 0, 0, 0, 0xFF00 - 25 - 11, 0, 0}, 65536 + 84},
        {0x100, {0, 0, 0, 0, 0, 0, 0, 0xFF00 - 25 - 11 + 1, 0, 0}, 131072 + 84},
        {0x100, {0, 0, 0, 0, 0, 0, 0, 0x7F00 - 25 - 33, 0x4000, 0x4000}, 65536 + 84},
        {0x100, {0, 0, 0, 0, 0, 0, 0, 0x7F00 - 25 - 33 + 1, 0x4000, 0x4000}, 131072 + 84},
    };
    // The share partition must hold the blocks but not the 84 extra bytes: the bank fits at
    // exactly length - 84 and fails one byte below.
    for (const Case &c : cases) {
        EXPECT_EQ(shareBankFileLength(c.dataOffset, c.sizes), c.length);
        EXPECT_TRUE(shareBankFits(c.dataOffset, c.sizes, c.length - 84));
        EXPECT_FALSE(shareBankFits(c.dataOffset, c.sizes, c.length - 85));
    }

    // Built by the library from logo sub-files of those sizes.
    for (const Case &c : cases) {
        // The second loop builds each case through the library so the predicted length is checked
        // against a real build.
        SsuFields f;
        f.fileType = KRX_FILE_SHARE_BANK;
        f.dataOffset = c.dataOffset;
        std::array<uint32_t, 10> words{};
        uint32_t total = 0;
        // Only indices 7 to 9 carry sizes in these cases; an index with size 0 gets no file and
        // stays 0 in the info words.
        for (int i = 7; i < 10; ++i) {
            if (c.sizes[i] == 0)
                continue;
            // A 7-byte head plus sizes[i] - 7 filler bytes makes the sub-file exactly sizes[i]
            // long, the length the prediction counted.
            QByteArray logo = logoSubFileBytes(1, 16, 16, QByteArray(c.sizes[i] - 7, 'x'), true);
            writeFile(QStringLiteral("Temp/") + QLatin1String(kSbNames[i]), logo);
            words[i] = c.sizes[i];
            total += c.sizes[i];
        }
        // The info block carries the SSU header, the summed sub-file size and the size at each
        // index, matching the files written beside it.
        const ByteVec info = makeSbInfo(makeSsuHeader(f), 0, total, words);
        writeFile("Temp/info.bin", QByteArray(reinterpret_cast<const char *>(info.data()),
                                              static_cast<qsizetype>(info.size())));
        // QFile::encodeName gives the local 8-bit form of the path that the C build call takes.
        const QByteArray src = QFile::encodeName(path("Temp/info.bin"));
        const QByteArray dst = QFile::encodeName(path("bank.ssu"));
        // The build call returns 1 on success; anything else fails the case before its length is
        // checked.
        ASSERT_EQ(KRXSSUFile(nullptr, KRX_FILE_SHARE_BANK, KRX_SSU_BUILD, nullptr, src.constData(),
                             dst.constData()),
                  1);
        EXPECT_EQ(static_cast<uint64_t>(QFile(path("bank.ssu")).size()), c.length);
        // Every known sub-file name is removed so the next case builds only from its own files.
        for (const char *name : kSbNames)
            QFile::remove(path(QStringLiteral("Temp/") + QLatin1String(name)));
    }
}
