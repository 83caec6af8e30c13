// The logos inside a share bank: opened, picked, saved with the quality search against the
// share partition's size, and opened again; a failing tool leaves the bank as it was.
#include "core_fixture.h"
#include "logo_fixture.h"
#include "sharebank_fixture.h"

#include "dbcodec.h"
#include "flash/share_bank_size.h"
#include "logos/logo_sub_files.h"
#include "logos/logos.h"
#include "shell/document.h"
#include "shell/file_commands.h"
#include "shell/startup.h"

#include <QFile>
#include <QFileInfo>

using namespace vantor;

namespace {

QByteArray q(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}
ByteVec bv(const QByteArray &b) {
    return ByteVec(b.begin(), b.end());
}

const QString kPoor = QStringLiteral("These logo quality is poor,because logo big too");

} // namespace

class LogoBankTest : public CoreTest {
  protected:
    LogoBankTest()
        : logos(LogoTools{shippedEncoder(), shippedDecoder(), 30000}),
          subFiles(app.document, logos) {
        EXPECT_TRUE(runStartup(app, prompter, app.appPath));
        prompter.clear();
    }

    // A share bank (big-endian, DataOffset 0x100) holding a customer block and, when given,
    // a radio logo sub-file.
    void writeBank(const QString &relative, const QByteArray &radioLogo = {}) {
        std::vector<std::pair<uint8_t, std::pair<ByteVec, ByteVec>>> parts;
        parts.push_back({0xB1, {{}, bv("CUSTOMER")}});
        if (!radioLogo.isEmpty())
            parts.push_back({0xF6, {bv(radioLogo.left(7)), bv(radioLogo.mid(7))}});
        SsuFields f;
        f.fileType = KRX_FILE_SHARE_BANK;
        f.dataOffset = 0x100;
        writeFile(relative, q(makeSbSsuFile(f, makeSbImage(packSubFiles(parts, false)))));
    }

    bool open(const QString &relative) {
        FileCommandHooks hooks;
        hooks.confirmHeader = [](const SsuHeader &) { return true; };
        return openFile(app, path(relative), prompter, hooks) == OpenResult::Opened;
    }

    void needFfmpeg() {
        if (!haveFfmpeg())
            GTEST_SKIP() << "ffmpeg is not installed (scripts/setup-deps.sh installs it)";
    }

    // The boxes shown, less the note that a bank without a default database has no
    // connections (not the logos' business).
    QStringList texts() const {
        QStringList out = prompter.texts();
        out.removeIf([](const QString &t) { return t.startsWith(QLatin1String("Warning DB")); });
        return out;
    }

    Logos logos;
    LogoSubFiles subFiles;
};

// Picked, saved, opened again: the logo comes back with its size and picture; the picked
// logo marks the share bank modified.
TEST_F(LogoBankTest, SavedBankShowsItsLogosAgain) {
    needFfmpeg();
    writeBank("bank.ssu");
    ASSERT_TRUE(open("bank.ssu")) << prompter.texts().join('|').toStdString();
    writeFile("tv.bmp", flatBmp(48, 32, 0x2080E0));
    ASSERT_TRUE(logos.selectPicture(LogoSlot::Tv, path("tv.bmp"), prompter));
    EXPECT_TRUE(app.document.shareModified());
    ASSERT_TRUE(saveFile(app, prompter)) << prompter.texts().join('|').toStdString();
    EXPECT_FALSE(app.document.shareModified());
    EXPECT_EQ(logos.logo(LogoSlot::Tv).level, 1);
    EXPECT_GT(app.document.logoSizes.logoSize, 7u);

    Logos again(logos.tools());
    LogoSubFiles againFiles(app.document, again);
    ASSERT_TRUE(open("bank.ssu")) << prompter.texts().join('|').toStdString();
    const Logo &tv = again.logo(LogoSlot::Tv);
    EXPECT_EQ(tv.record, (LogoRecord{1, 0, kLogoKindMpeg2, 48, 32}));
    EXPECT_EQ(tv.preview.size(), QSize(48, 32));
    EXPECT_FALSE(again.logo(LogoSlot::Power).present());
    EXPECT_FALSE(again.logo(LogoSlot::Radio).present());
}

// A noisy picture against a small share partition: the levels rise until the file the build
// makes fits (64 KiB blocks, directory, DataOffset counted); the note past level 15 only.
TEST_F(LogoBankTest, QualitySearchStopsWhereTheBuildFits) {
    needFfmpeg();
    writeBank("bank.ssu");
    ASSERT_TRUE(open("bank.ssu"));
    writeFile("noise.bmp", noisyBmp(256, 200));
    ASSERT_TRUE(logos.selectPicture(LogoSlot::Radio, path("noise.bmp"), prompter));

    // The file length at each level, measured beforehand; the share partition takes the
    // smallest, which the search must reach at the first level that gives it.
    const int levels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 27, 38, 49};
    std::array<uint32_t, 10> sizes{};
    sizes[2] = 8; // cuspara.bin
    std::vector<uint64_t> lengths;
    for (int level : levels) {
        sizes[9] = static_cast<uint32_t>(
            logos.save(LogoSlot::Radio, path("probe.bin"), level, true, prompter));
        lengths.push_back(shareBankFileLength(0x100, sizes));
    }
    ASSERT_GT(lengths.front(), lengths.back()) << "the picture must span 64 KiB blocks";
    size_t first = 0;
    while (lengths[first] > lengths.back())
        ++first;

    app.flashLayout.valid = true;
    app.flashLayout.shareSize = static_cast<uint32_t>(lengths.back() - 84);
    prompter.clear();
    ASSERT_TRUE(saveFile(app, prompter)) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(logos.logo(LogoSlot::Radio).level, levels[first]);
    EXPECT_EQ(texts(), levels[first] > 15 ? QStringList{kPoor} : QStringList{});
    EXPECT_EQ(static_cast<uint64_t>(QFileInfo(path("bank.ssu")).size()), lengths.back());
}

// Nothing fits: every level is tried, the note is shown, the bank is written all the same
// with the "Data Lenght" warning.
TEST_F(LogoBankTest, NothingFitsStillSavesAtTheLastLevel) {
    needFfmpeg();
    writeBank("bank.ssu");
    ASSERT_TRUE(open("bank.ssu"));
    writeFile("noise.bmp", noisyBmp(32, 32));
    ASSERT_TRUE(logos.selectPicture(LogoSlot::Radio, path("noise.bmp"), prompter));
    // Below one 64 KiB block: no bank fits.
    app.flashLayout.valid = true;
    app.flashLayout.shareSize = 0x8000;
    prompter.clear();
    ASSERT_TRUE(saveFile(app, prompter));
    EXPECT_EQ(logos.logo(LogoSlot::Radio).level, 49);
    ASSERT_EQ(texts().size(), 2) << texts().join('|').toStdString();
    EXPECT_EQ(texts()[0], kPoor);
    EXPECT_TRUE(texts()[1].startsWith(QStringLiteral("Data Lenght(0x")));
}

// A missing or failing encoder stops the save before anything is built: the bank keeps its
// bytes, its stored logo included, and stays modified.
TEST_F(LogoBankTest, FailingToolLeavesTheBankUnchanged) {
    const QByteArray stored = QByteArray("\x01\x00\x01\x00\x10\x00\x10", 7) + "old-stream";
    writeBank("bank.ssu", stored);
    const QByteArray before = readFile("bank.ssu");
    logos.setPreviewOnLoad(false);
    ASSERT_TRUE(open("bank.ssu"));
    EXPECT_EQ(logos.logo(LogoSlot::Radio).stored, stored);
    writeFile("pic.bmp", flatBmp(8, 8, 0));
    for (const QString &encoder : {path("no/x2"), path("bin/false-x2")}) {
        if (encoder.endsWith(QLatin1String("false-x2")))
            writeScript(encoder, "exit 1\n");
        logos.setTools(LogoTools{encoder, QString(), 20000});
        ASSERT_TRUE(logos.selectPicture(LogoSlot::Radio, path("pic.bmp"), prompter));
        prompter.clear();
        EXPECT_FALSE(saveFile(app, prompter));
        ASSERT_EQ(texts().size(), 2) << texts().join('|').toStdString();
        EXPECT_TRUE(texts()[0].startsWith(
            QStringLiteral("Picture format conversion failed. File:") + path("pic.bmp")));
        EXPECT_EQ(texts()[1], QStringLiteral("Save share bank Failed!!"));
        EXPECT_EQ(readFile("bank.ssu"), before);
        EXPECT_TRUE(app.document.shareModified());
    }
}
