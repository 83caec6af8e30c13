// vantor-cli logo: logos of share banks built from the byte layouts, set, shown, removed and
// listed through the installed program and its shipped tools.
#include "cli_runner.h"
#include "dbcodec.h"
#include "sharebank_fixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// Copies the bytes of a ByteVec into a new QByteArray of the same length, so fixture output can go
// straight to writeFile.
QByteArray toQ(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}

// A one-colour 24-bit BMP, rows of whole 4-byte words.
QByteArray bmp(int w, int h) {
    // The whole buffer starts filled with 0x60, so every pixel gets that one colour. For bmp(32,
    // 16) the size is 54 + 32 * 3 * 16 = 1590 bytes. No row padding is added, so w * 3 must
    // already be a multiple of 4 for the rows to be whole words; w = 32 gives 96-byte rows.
    QByteArray b(54 + w * 3 * h, '\x60');
    // Writes v into n bytes starting at offset at, least significant byte first, because BMP
    // header fields are little-endian.
    const auto put = [&b](int at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The 54 header bytes are zeroed before the fields are set, so any field not written below,
    // such as compression, stays 0 rather than 0x60.
    for (int i = 0; i < 54; ++i)
        b[i] = 0;
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<uint32_t>(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return b;
}

// Each test starts with a share bank holding only the customer-parameter sub-file ("CUS"), plus a
// 32*16 picture to use as a logo.
class CliLogoTest : public CliTest {
  protected:
    CliLogoTest() {
        QDir().mkpath(path("app/Config"));
        SsuFields f;
        f.fileType = KRX_FILE_SHARE_BANK;
        // Only sub-file 0xB1 is packed, with an empty first part and "CUS" as the second; the
        // tests read it back as cuspara.bin to prove logo edits leave it alone.
        const SbImage img = packSubFiles({{0xB1, {{}, {'C', 'U', 'S'}}}}, false);
        writeFile("bank.ssu", toQ(makeSbSsuFile(f, makeSbImage(img))));
        writeFile("tv.bmp", bmp(32, 16));
    }

    QString bank() const { return path("bank.ssu"); }

    // A sub-file as the library splits the bank ("" when the bank holds none).
    QByteArray subFile(const QString &name) const {
        // The split folder is emptied first, so a sub-file the bank no longer holds reads as empty
        // instead of being left over from an earlier split.
        QDir(path("split")).removeRecursively();
        const CliResult r = run({"sharebank", "split", bank(), path("split")});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return readFile("split/" + name);
    }

    // Tests that really encode a logo skip themselves when ffmpeg cannot be found on the PATH.
    bool haveFfmpeg() const {
        return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
    }
};

TEST_F(CliLogoTest, SetShowListRemove) {
    if (!haveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    CliResult r = run({"logo", "set", bank(), "--tv", path("tv.bmp")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("TV logo: MPEG-2 32*16")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("quality level 1")) << r.out.toStdString();
    const QByteArray tv = subFile("tvlogo.bin");
    // Checks only the leading bytes of the stored TV logo and its last four bytes, not the encoded
    // picture in between.
    EXPECT_EQ(tv.left(7), QByteArray("\x01\x00\x01\x00\x20\x00\x10", 7));
    EXPECT_EQ(tv.right(4), QByteArray("\x00\x00\x01\xB7", 4));
    EXPECT_EQ(subFile("cuspara.bin"), QByteArray("CUS"));

    r = run({"logo", "list", bank()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("power-on logo: none"));
    EXPECT_TRUE(r.out.contains("TV logo: MPEG-2 32*16"));

    r = run({"logo", "show", bank(), "--tv", path("out.bmp")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray shown = readFile("out.bmp");
    // The decoded picture comes back as 54 + 32 * 16 * 3 = 1590 bytes, with 96-byte rows that need
    // no padding.
    ASSERT_EQ(shown.size(), 54 + 32 * 16 * 3);
    EXPECT_EQ(shown.left(2), QByteArray("BM"));
    // Bytes 18 to 25 are the width and height fields that bmp() writes at offsets 18 and 22, so
    // they must match the 32*16 input.
    EXPECT_EQ(shown.mid(18, 8), QByteArray("\x20\x00\x00\x00\x10\x00\x00\x00", 8));

    r = run({"logo", "show", bank(), "--power", path("none.bmp")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("no power-on logo")) << r.err.toStdString();

    // Removing the TV logo must empty tvlogo.bin while cuspara.bin stays byte for byte.
    r = run({"logo", "remove", bank(), "--tv"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(subFile("tvlogo.bin").isEmpty());
    EXPECT_EQ(subFile("cuspara.bin"), QByteArray("CUS"));
}

// A failing encoder in the application folder: the conversion message, the bank untouched.
TEST_F(CliLogoTest, FailingEncoderLeavesTheBank) {
    // A script named x2 under app/bin/logotool is picked up as the encoder. It writes a message to
    // stderr and exits with status 4.
    QDir().mkpath(path("app/bin/logotool"));
    QFile x2(path("app/bin/logotool/x2"));
    ASSERT_TRUE(x2.open(QIODevice::WriteOnly));
    x2.write("#!/bin/sh\necho 'no encoder here' >&2\nexit 4\n");
    x2.close();
    x2.setPermissions(x2.permissions() | QFileDevice::ExeOwner);
    const QByteArray before = readFile("bank.ssu");
    const CliResult r = run({"logo", "set", bank(), "--radio", path("tv.bmp")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Picture format conversion failed. File:" + path("tv.bmp")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("no encoder here")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Save share bank Failed!!")) << r.err.toStdString();
    // The failed set must leave bank.ssu exactly as it was before the run.
    EXPECT_EQ(readFile("bank.ssu"), before);
}

// An encoder whose stream makes the bank larger than the layout's share-bank partition (3 MB
// for 512 KiB): every quality level is tried, then the bank is saved with the length message
// against the partition.
TEST_F(CliLogoTest, ABankPastTheLayoutsPartitionIsSavedWithTheMessage) {
    QDir().mkpath(path("app/bin/logotool"));
    QFile x2(path("app/bin/logotool/x2"));
    ASSERT_TRUE(x2.open(QIODevice::WriteOnly));
    // This encoder writes 3,000,000 zero bytes next to its first argument, far beyond the 0x80000
    // (524288) bytes that the layout's Share Bank section allows.
    x2.write("#!/bin/sh\nhead -c 3000000 /dev/zero >\"$1.mpg\"\n");
    x2.close();
    x2.setPermissions(x2.permissions() | QFileDevice::ExeOwner);
    writeFile("layout.ini", "[STB Info]\nVender Name=VANTOR\nChip Type=C1\nProduct Model=VT540\n"
                            "Software Version=2.0\nFlash Total Bank=0x800000\n"
                            "[Database Bank]\nBackup TYPE=0\nDB Version=1\n"
                            "[Share Bank]\nStart Bank=0x200000\nBank Number=0x80000\n"
                            "Bank VERSION=1\nDefDB VERSION=1\n");
    const CliResult r =
        run({"--layout", path("layout.ini"), "logo", "set", bank(), "--tv", path("tv.bmp")});
    // The oversized bank is still saved with status 0, and the length complaint appears only on
    // stderr.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("These logo quality is poor,because logo big too"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(") > Sharebank max lenght(0x80000)")) << r.err.toStdString();
    EXPECT_GT(readFile("bank.ssu").size(), 3000000);
}

TEST_F(CliLogoTest, UsageAndPpmToBmp) {
    // A picture given without --tv or another logo kind, or two kinds at once, is a usage error
    // with status 2.
    EXPECT_EQ(run({"logo", "set", bank(), path("tv.bmp")}).status, 2);
    EXPECT_EQ(run({"logo", "remove", bank(), "--tv", "--radio"}).status, 2);

    // Two rows of two pixels: bottom-up, each pixel as blue, green, red.
    writeFile("in.ppm", QByteArray("P6\n# comment\n2 2\n255\n") +
                            QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C", 12));
    // Traced: the bottom row 07 08 09 / 0A 0B 0C comes first as 09 08 07 0C 0B 0A, then 00 00 pads
    // 6 bytes up to 8. The top row follows the same way.
    const CliResult r = run({"logo", "ppm2bmp", path("in.ppm"), path("out.bmp")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Rows padded to whole 4-byte words, as BMP readers expect.
    EXPECT_EQ(readFile("out.bmp").mid(54),
              QByteArray("\x09\x08\x07\x0C\x0B\x0A\x00\x00\x03\x02\x01\x06\x05\x04\x00\x00", 16));
}

} // namespace
