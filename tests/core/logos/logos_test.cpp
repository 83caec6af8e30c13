// The logos under edit: picking, removing, writing and loading the sub-files through the
// shipped tools (Debian's ffmpeg) and through stand-in tools that fail.
#include "core_fixture.h"
#include "logo_fixture.h"

#include "logos/logos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <signal.h>

using namespace vantor;

namespace {

// The message is followed by the picture's path and the cause, so tests match it with startsWith.
const QString kConversionFailed = QStringLiteral("Picture format conversion failed. File:");

} // namespace

class LogosTest : public CoreTest {
  protected:
    // The third LogoTools field is the tool timeout in milliseconds; a case elsewhere gives 300
    // and expects "0.3 s" in the message.
    LogosTest() : logos(LogoTools{shippedEncoder(), shippedDecoder(), 20000}) {
        // Each modified emission appends its type, so a test can count how many changes were
        // signalled and with which type.
        QObject::connect(&logos, &Logos::modified, [this](int type) { modifiedTypes << type; });
    }

    void needFfmpeg() {
        if (!haveFfmpeg())
            GTEST_SKIP() << "ffmpeg is not installed (scripts/setup-deps.sh installs it)";
    }

    // A stand-in tool that runs `body`.
    QString fakeTool(const QString &name, const QByteArray &body) {
        // The parent folder is made first so a tool can live in a folder of its own, e.g.
        // tools-failing/x2.
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        writeScript(p, body);
        return p;
    }

    Logos logos;
    QList<int> modifiedTypes;
};

TEST_F(LogosTest, PickRemoveAndReset) {
    writeFile("tv.bmp", flatBmp(16, 8, 0x00FF00));
    ASSERT_TRUE(logos.selectPicture(LogoSlot::Tv, path("tv.bmp"), prompter));
    const Logo &tv = logos.logo(LogoSlot::Tv);
    // A picked picture shows 1 in the record's second field, while logos loaded from a file show
    // 0.
    EXPECT_EQ(tv.record, (LogoRecord{1, 1, kLogoKindMpeg2, 16, 8}));
    EXPECT_EQ(tv.source, path("tv.bmp"));
    EXPECT_EQ(tv.preview.size(), QSize(16, 8));
    EXPECT_TRUE(logos.takesQuality(LogoSlot::Tv));

    logos.remove(LogoSlot::Tv);
    EXPECT_FALSE(logos.logo(LogoSlot::Tv).present());
    EXPECT_TRUE(logos.logo(LogoSlot::Tv).source.isEmpty());
    EXPECT_TRUE(logos.logo(LogoSlot::Tv).preview.isNull());
    // Picking and removing each signal type 13, giving exactly two entries.
    EXPECT_EQ(modifiedTypes, (QList<int>{13, 13}));

    // A refused picture leaves the logo as it was and marks nothing.
    writeFile("bad.bmp", QByteArray("XX"));
    // The count stays at two, so a refused picture signals nothing.
    EXPECT_FALSE(logos.selectPicture(LogoSlot::Radio, path("bad.bmp"), prompter));
    EXPECT_EQ(modifiedTypes.size(), 2);

    ASSERT_TRUE(logos.selectPicture(LogoSlot::Power, path("tv.bmp"), prompter));
    logos.reset();
    // After reset the record compares equal to a default-made one.
    EXPECT_EQ(logos.logo(LogoSlot::Power).record, LogoRecord{});
}

// A flat picture encoded and decoded back, the head in both byte orders; the stream is one
// frame for Debian's own MPEG-2 decoder too.
TEST_F(LogosTest, EncodeAndDecodeInBothByteOrders) {
    needFfmpeg();
    writeFile("flat.bmp", flatBmp(32, 16, 0x3060C0));
    ASSERT_TRUE(logos.selectPicture(LogoSlot::Tv, path("flat.bmp"), prompter));
    // Each byte order writes to its own folder so both files keep the same name.
    for (const bool big : {true, false}) {
        const QString out = path(big ? "big/tvlogo.bin" : "little/tvlogo.bin");
        QDir().mkpath(QFileInfo(out).absolutePath());
        // The returned size is the whole file, head included, so anything above 7 means a stream
        // was written.
        const int64_t size = logos.save(LogoSlot::Tv, out, 3, big, prompter);
        ASSERT_GT(size, 7) << prompter.texts().join(QLatin1Char('|')).toStdString();
        const QByteArray file = readFile(big ? "big/tvlogo.bin" : "little/tvlogo.bin");
        ASSERT_EQ(file.size(), size);
        // Width 32 = 0x20 and height 16 = 0x10 as two bytes each, swapped between the two orders.
        const QByteArray head = big ? QByteArray("\x01\x00\x01\x00\x20\x00\x10", 7)
                                    : QByteArray("\x01\x00\x01\x20\x00\x10\x00", 7);
        EXPECT_EQ(file.left(7), head);
        EXPECT_EQ(file.mid(7, 4), QByteArray("\x00\x00\x01\xB3", 4)); // sequence header
        EXPECT_EQ(file.right(4), QByteArray("\x00\x00\x01\xB7", 4));  // sequence end

        // An independent decoder: one frame of the picture's size.
        QFile stream(path("stream.m2v"));
        ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
        stream.write(file.mid(7));
        stream.close();
        // ffprobe is optional; with -count_frames and CSV output a one-frame 32 by 16 stream
        // prints "32,16,1".
        const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
        if (!ffprobe.isEmpty()) {
            QProcess probe;
            probe.start(ffprobe,
                        {QStringLiteral("-v"), QStringLiteral("error"),
                         QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                         QStringLiteral("stream=width,height,nb_read_frames"),
                         QStringLiteral("-of"), QStringLiteral("csv=p=0"), path("stream.m2v")});
            ASSERT_TRUE(probe.waitForFinished(20000));
            EXPECT_TRUE(probe.readAllStandardOutput().startsWith("32,16,1"));
        }
        // mpeg2dec is also optional; "-o null" discards the frames, and its report on standard
        // error gives the count decoded.
        const QString mpeg2dec = QStandardPaths::findExecutable(QStringLiteral("mpeg2dec"));
        if (!mpeg2dec.isEmpty()) {
            QProcess dec;
            dec.setWorkingDirectory(app.appPath);
            dec.start(mpeg2dec, {QStringLiteral("-o"), QStringLiteral("null"), path("stream.m2v")});
            ASSERT_TRUE(dec.waitForFinished(20000));
            EXPECT_TRUE(dec.readAllStandardError().contains("1 frames decoded"));
        }

        // Loaded back: the record from the head, the picture decoded for the preview.
        Logos loaded(logos.tools());
        // Loading must use the same byte order as the save, or width and height would come back
        // swapped.
        ASSERT_TRUE(loaded.load(LogoSlot::Tv, out, big, prompter));
        const Logo &l = loaded.logo(LogoSlot::Tv);
        EXPECT_EQ(l.record, (LogoRecord{1, 0, kLogoKindMpeg2, 32, 16}));
        EXPECT_TRUE(l.source.isEmpty());
        ASSERT_EQ(l.preview.size(), QSize(32, 16));
        const QColor c = l.preview.pixelColor(5, 5);
        // The encoding is lossy, so each channel may drift up to 12 from the flat colour 0x3060C0.
        EXPECT_NEAR(c.red(), 0x30, 12);
        EXPECT_NEAR(c.green(), 0x60, 12);
        EXPECT_NEAR(c.blue(), 0xC0, 12);
        // encodedSize counts the stream only, the file length less the 7-byte head.
        EXPECT_EQ(l.encodedSize, size - 7);
    }
    // Across both orders and all loads no box may have been shown.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(LogosTest, SameLevelGivesTheSameBytesAndHigherLevelsShrink) {
    needFfmpeg();
    writeFile("noise.bmp", noisyBmp(64, 48));
    ASSERT_TRUE(logos.selectPicture(LogoSlot::Radio, path("noise.bmp"), prompter));
    // The same level twice must give identical bytes, and levels 2, 16 and 49 must give ever
    // smaller files that still hold a stream past the head.
    const int64_t a = logos.save(LogoSlot::Radio, path("a.bin"), 2, true, prompter);
    EXPECT_EQ(logos.save(LogoSlot::Radio, path("b.bin"), 2, true, prompter), a);
    const int64_t c = logos.save(LogoSlot::Radio, path("c.bin"), 16, true, prompter);
    const int64_t d = logos.save(LogoSlot::Radio, path("d.bin"), 49, true, prompter);
    EXPECT_EQ(readFile("a.bin"), readFile("b.bin"));
    EXPECT_GT(a, c);
    EXPECT_GT(c, d);
    EXPECT_GT(d, 7);
}

// A JPEG power-on logo is stored unchanged up to level 5 and converted above it.
TEST_F(LogosTest, JpegPowerOnLogoKeptAsIs) {
    QImage jpeg(40, 30, QImage::Format_RGB32);
    jpeg.fill(Qt::red);
    ASSERT_TRUE(jpeg.save(path("power.jpg"), "JPG"));
    const QByteArray original = readFile("power.jpg");
    ASSERT_TRUE(logos.selectPicture(LogoSlot::Power, path("power.jpg"), prompter));
    EXPECT_EQ(logos.logo(LogoSlot::Power).record.kind, kLogoKindJpeg);
    // At level 1 the JPEG bytes follow the head unchanged; the little-endian head holds kind 2,
    // width 40 = 0x28 and height 30 = 0x1E.
    ASSERT_EQ(logos.save(LogoSlot::Power, path("pologo.bin"), 1, false, prompter),
              original.size() + 7);
    EXPECT_EQ(readFile("pologo.bin"), QByteArray("\x01\x00\x02\x28\x00\x1E\x00", 7) + original);

    // Empty tools suffice here: a JPEG logo's preview needs no external decoder.
    Logos loaded(LogoTools{});
    ASSERT_TRUE(loaded.load(LogoSlot::Power, path("pologo.bin"), false, prompter));
    EXPECT_EQ(loaded.logo(LogoSlot::Power).record.kind, kLogoKindJpeg);
    EXPECT_EQ(loaded.logo(LogoSlot::Power).preview.size(), QSize(40, 30));

    // Without ffmpeg only the part that converts above level 5 is skipped.
    if (!haveFfmpeg())
        return;
    ASSERT_GT(logos.save(LogoSlot::Power, path("pologo6.bin"), 6, false, prompter), 7);
    // Byte 2 of the head is the kind, showing the JPEG was converted at level 6.
    EXPECT_EQ(readFile("pologo6.bin").at(2), char(kLogoKindMpeg2));
}

// Each run sees only fixed names in a folder of its own; the program's folder and its own
// working directory stay as they were.
TEST_F(LogosTest, ToolRunsInAPrivateFolderWithFixedNames) {
    const QString log = path("encoder.log");
    const QString encoder =
        fakeTool("tools/x2", "printf '%s|%s|%s\\n' \"$PWD\" \"$1\" \"$2\" >'" + log.toUtf8() +
                                 "'\nprintf 'MPEG' >\"$1.mpg\"\n");
    logos.setTools(LogoTools{encoder, QString(), 20000});
    // A space and an apostrophe in the name check that the tool never sees the picture's own name.
    writeFile("my picture's name.bmp", flatBmp(8, 8, 0));
    ASSERT_TRUE(logos.selectPicture(LogoSlot::Tv, path("my picture's name.bmp"), prompter));
    const QString cwd = QDir::currentPath();
    ASSERT_EQ(logos.save(LogoSlot::Tv, path("tvlogo.bin"), 7, true, prompter), 11);
    EXPECT_EQ(QDir::currentPath(), cwd);
    const QStringList run = QString::fromUtf8(readFile("encoder.log")).trimmed().split('|');
    ASSERT_EQ(run.size(), 3);
    // The tool is given the fixed base name tempLogo and the level as its second argument.
    EXPECT_EQ(run[1], QStringLiteral("tempLogo"));
    EXPECT_EQ(run[2], QStringLiteral("7"));
    // The run's folder lies outside the program's folder and is gone after the run.
    EXPECT_FALSE(run[0].startsWith(app.appPath));
    EXPECT_FALSE(QFileInfo::exists(run[0])); // removed after the run
    EXPECT_EQ(readFile("tvlogo.bin").mid(7), QByteArray("MPEG"));
}

// A missing, failing, silent or hanging encoder: the conversion message, and the earlier file
// at the target stays.
TEST_F(LogosTest, FailedConversionKeepsTheEarlierFile) {
    struct Case {
        const char *name;
        QByteArray body; // empty: no tool at all
        const char *cause;
        // A timeout of 300 ms appears in the message as "0.3 s".
        int timeoutMs;
    } cases[] = {
        {"missing", {}, "x2 is missing", 20000},
        {"failing", "echo 'bad picture' >&2\nexit 3\n", "x2 exited with code 3: bad picture",
         20000},
        {"silent", "exit 0\n", "x2 left no picture", 20000},
        {"empty", ": >\"$1.mpg\"\n", "x2 left no picture", 20000},
        {"hanging", "exec sleep 30\n", "x2 did not finish within 0.3 s", 300},
    };
    writeFile("pic.bmp", flatBmp(8, 8, 0));
    ASSERT_TRUE(logos.selectPicture(LogoSlot::Radio, path("pic.bmp"), prompter));
    for (const Case &c : cases) {
        const QString folder = QStringLiteral("tools-") + QLatin1String(c.name);
        QString encoder = path(folder + QStringLiteral("/x2"));
        // With no body the path stays in a folder never created, so the tool is missing.
        if (!c.body.isEmpty())
            encoder = fakeTool(folder + QStringLiteral("/x2"), c.body);
        logos.setTools(LogoTools{encoder, QString(), c.timeoutMs});
        // The target is rewritten before each case so every failure can be seen to leave it
        // untouched.
        writeFile("ralogo.bin", "EARLIER");
        prompter.clear();
        EXPECT_EQ(logos.save(LogoSlot::Radio, path("ralogo.bin"), 1, true, prompter), -1) << c.name;
        EXPECT_EQ(readFile("ralogo.bin"), QByteArray("EARLIER")) << c.name;
        // Each failure shows exactly one box, titled "Save Logo", holding the picture's path and
        // the cause.
        ASSERT_EQ(prompter.shown().size(), 1) << c.name;
        EXPECT_TRUE(prompter.shown()[0].text.startsWith(kConversionFailed + path("pic.bmp")))
            << c.name;
        EXPECT_TRUE(prompter.shown()[0].text.contains(QLatin1String(c.cause)))
            << c.name << " " << prompter.shown()[0].text.toStdString();
        EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Save Logo"));
    }
}

// A hanging encoder's own helper process ends with it, and its scratch folder goes too.
TEST_F(LogosTest, AHangingEncodersHelperEndsWithIt) {
    writeFile("pic.bmp", flatBmp(8, 8, 0));
    ASSERT_TRUE(logos.selectPicture(LogoSlot::Radio, path("pic.bmp"), prompter));
    const QString pidFile = path("helper.pid");
    // The script starts a background sleep, records its pid and waits on it, so the encoder hangs
    // past its 500 ms timeout with a child of its own.
    LogoTools tools{fakeTool("tools/x2", "sleep 30 &\necho $! >'" + pidFile.toUtf8() + "'\nwait\n"),
                    QString(), 500};
    // A scratch folder of the test's own lets the end check that the folder is left empty.
    tools.scratchFolder = path("Temp/scratch-test/");
    logos.setTools(tools);
    EXPECT_EQ(logos.save(LogoSlot::Radio, path("ralogo.bin"), 1, true, prompter), -1);
    const pid_t helper = pid_t(readFile("helper.pid").trimmed().toLongLong());
    ASSERT_GT(helper, 0);
    // Killed, it is gone (or a zombie until its new parent reaps it).
    const auto ended = [helper] {
        if (::kill(helper, 0) != 0 && errno == ESRCH)
            return true;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(helper));
        const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        // The last ')' is used because the process name inside the parentheses may itself contain
        // one.
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.mid(close + 2, 1) == "Z";
    };
    bool gone = false;
    // Polls up to 100 times, 50 ms apart, giving the helper about five seconds to end.
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = ended();
        if (!gone)
            QThread::msleep(50);
    }
    // A helper still alive is killed so the failing test leaves no sleep behind.
    if (!gone)
        ::kill(helper, SIGKILL);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(QDir(path("Temp/scratch-test")).isEmpty());
}

// A removed logo writes no sub-file and leaves none behind.
TEST_F(LogosTest, NoLogoNoSubFile) {
    writeFile("pic.bmp", flatBmp(8, 8, 0));
    ASSERT_TRUE(logos.selectPicture(LogoSlot::Tv, path("pic.bmp"), prompter));
    logos.remove(LogoSlot::Tv);
    writeFile("tvlogo.bin", "STALE");
    // Saving a removed logo returns 0 and deletes the stale file at the target.
    EXPECT_EQ(logos.save(LogoSlot::Tv, path("tvlogo.bin"), 1, true, prompter), 0);
    EXPECT_FALSE(QFileInfo::exists(path("tvlogo.bin")));
    EXPECT_FALSE(logos.takesQuality(LogoSlot::Tv));
}

// Damaged or unshowable sub-files: a head too short is no logo; a picture the decoder cannot
// show keeps the logo without a preview; a loaded logo is written back as it was, its head in
// the byte order of the save.
TEST_F(LogosTest, LoadingDamagedAndUnshowableLogos) {
    // Four bytes are shorter than the head: the load still returns true but no logo is present,
    // with one box titled "Open bin File".
    writeFile("short.bin", QByteArray("\x01\x00\x01\x00", 4));
    ASSERT_TRUE(logos.load(LogoSlot::Power, path("short.bin"), true, prompter));
    EXPECT_FALSE(logos.logo(LogoSlot::Power).present());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Open bin File"));

    prompter.clear();
    // A missing file also returns true, with only the "no exist." message.
    ASSERT_TRUE(logos.load(LogoSlot::Power, path("gone.bin"), true, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("File:") + path("gone.bin") +
                                            QStringLiteral(" no exist.")});

    prompter.clear();
    logos.setTools(LogoTools{QString(), fakeTool("tools/mpeg2dec", "exit 1\n"), 20000});
    writeFile("tvlogo.bin", QByteArray("\x01\x00\x01\x00\x20\x00\x10", 7) + "not a stream");
    ASSERT_TRUE(logos.load(LogoSlot::Tv, path("tvlogo.bin"), true, prompter));
    const Logo &tv = logos.logo(LogoSlot::Tv);
    EXPECT_EQ(tv.record, (LogoRecord{1, 0, kLogoKindMpeg2, 32, 16}));
    EXPECT_TRUE(tv.preview.isNull());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(
        QStringLiteral("Can not open rec0.ppm or file not exist!")));
    EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Displaying"));
    // A loaded logo without a preview does not take a quality level.
    EXPECT_FALSE(logos.takesQuality(LogoSlot::Tv));

    // Level 5 does not re-encode it: the stored 12 bytes come back after a head now in
    // little-endian order, 7 + 12 = 19.
    EXPECT_EQ(logos.save(LogoSlot::Tv, path("again.bin"), 5, false, prompter), 19);
    EXPECT_EQ(readFile("again.bin"),
              QByteArray("\x01\x00\x01\x20\x00\x10\x00", 7) + "not a stream");
}
