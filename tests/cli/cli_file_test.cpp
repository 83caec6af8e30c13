// vantor-cli on single SSU files and share banks: fixtures built from the byte layouts.
#include "cli_runner.h"
#include "dbcodec.h"
#include "ssu_fixture.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Copies a byte vector into a QByteArray so fixtures can be written with writeFile and compared
// with what readFile returns.
QByteArray toQ(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}
// The reverse copy, for the fixture helpers that take a ByteVec.
ByteVec toV(const QByteArray &b) {
    return ByteVec(b.begin(), b.end());
}

// Reads four bytes at off as one word, little- or big-endian as asked; off + 4 must lie inside b,
// because nothing here checks it. Example: bytes 00 00 04 3C at offset 64 read big-endian give
// 1084.
uint32_t u32At(const QByteArray &b, int off, bool little) {
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + off;
    return little
               ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
               : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}

// An SSU file is an 80-byte header, the data and a 4-byte CRC, so 84 bytes is the smallest file
// that can pass. The CRC32 covers everything but the last four bytes and must equal the word
// stored in them.
bool crcIsRight(const QByteArray &file) {
    const ByteVec v = toV(file);
    return v.size() >= 84 && referenceCrc32(v.data(), v.size() - 4) == beU32(v, v.size() - 4);
}

class CliFileTest : public CliTest {};

// Each entry is a malformed command line: no command, an unknown command or sub-command, a missing
// or extra operand, an unknown option, two flags that exclude each other, or an option value that
// is missing or not accepted. Every one must exit with 2, print its message after the program
// prefix and write nothing to stdout.
TEST_F(CliFileTest, UsageErrorsExitWithTwo) {
    const QStringList cases[] = {
        {},
        {"frobnicate"},
        {"sharebank", "shuffle"},
        {"check"},
        {"check", "a", "b"},
        {"check", "--bogus", "a"},
        {"--yes", "--no", "check", "a"},
        {"wrap", "--type", "4", "--vendor", "V", "in", "out"},
        {"wrap", "--type", "x", "in", "out"},
        {"wrap", "--type", "0", "--little", "--big", "in", "out"},
        {"wrap", "--type", "0", "--model-type", "123", "in", "out"},
        {"wrap", "--type"},
    };
    for (const QStringList &args : cases) {
        const CliResult r = run(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("vantor-cli: ")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// The top-level help must name every command, including each sharebank sub-command. A command's
// own help starts with its usage line, and the sharebank help lists only its sub-commands, which
// is why "  wrap" must not appear there.
TEST_F(CliFileTest, HelpOnEveryCommand) {
    CliResult r = runBare({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char *c : {"header", "check", "wrap", "super", "sharebank split", "sharebank build",
                          "sharebank new", "sharebank logo-size"})
        EXPECT_TRUE(r.out.contains(c)) << c;
    r = runBare({"wrap", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("Usage: vantor-cli wrap")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("--data-version"));
    r = runBare({"sharebank", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("sharebank logo-size"));
    EXPECT_FALSE(r.out.contains("  wrap"));
}

// 100 data bytes give a file of 100 + 84 = 184 bytes, which is printed as 0XB8. Flags 0x81 carry
// the little-endian bit. The labels are matched byte for byte, spelling included, so any change to
// the text output breaks these checks.
TEST_F(CliFileTest, HeaderShowsTheFieldsOfALittleEndianFile) {
    SsuFields f;
    f.flags = 0x81;
    f.startAddr = 0x12AB00;
    f.fileType = KRX_FILE_PRIVATE_DATA;
    f.dataVersion = 7;
    writeFile("a.ssu", toQ(makeSsuFile(f, ByteVec(100, 0x11))));
    CliResult r = run({"header", path("a.ssu")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Vender Name:      VANTOR\n"));
    EXPECT_TRUE(r.out.contains("Start Address:    0X12AB00\n"));
    EXPECT_TRUE(r.out.contains("Data Lenght:      0XB8\n"));
    EXPECT_TRUE(r.out.contains("Version:          7\n"));
    EXPECT_TRUE(r.out.contains("Endian:           LITTLE\n"));
    EXPECT_TRUE(r.out.contains("File Type:        3 Private Data\n"));
    EXPECT_TRUE(r.out.contains("SSU check:        passed\n"));

    // The same fields as JSON, with numbers given as plain integers instead of hex text.
    r = run({"--json", "header", path("a.ssu")});
    ASSERT_EQ(r.status, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["fileLen"].toInt(), 184);
    EXPECT_EQ(o["startAddr"].toInt(), 0x12AB00);
    EXPECT_EQ(o["chipName"].toString(), "CHIP");
    EXPECT_EQ(o["fileTypeName"].toString(), "Private Data");
    EXPECT_TRUE(o["checkPassed"].toBool());
}

TEST_F(CliFileTest, HeaderOfAFileThatFailsTheCheck) {
    // Byte 90 lies in the data, which starts at offset 80. Flipping one bit there leaves the
    // header readable but breaks the CRC, so header still prints every field, then exits 1 with
    // the check's message on stderr.
    ByteVec file = makeSsuFile(SsuFields{}, ByteVec(100, 0x11));
    file[90] ^= 1;
    writeFile("bad.ssu", toQ(file));
    const CliResult r = run({"header", path("bad.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains("Product Model:    VT100\n"));
    EXPECT_TRUE(r.out.contains("SSU check:        failed\n"));
    EXPECT_TRUE(
        r.err.contains("Check SSU: Bad SSU File," + path("bad.ssu") + " File's CRC is Wrong!\n"));
}

TEST_F(CliFileTest, CheckReportsTheProgramsMessages) {
    SsuFields shortLen;
    // Ten data bytes make a 94-byte file, and this one passes as written.
    writeFile("good.ssu", toQ(makeSsuFile(SsuFields{}, ByteVec(10, 1))));
    // A right CRC over a FileLen shorter than the file: the library passes it, the program not.
    ByteVec longer = makeSsuFile(SsuFields{}, ByteVec(10, 1));
    // One byte after the CRC makes the file 95 bytes long while its FileLen still says 94.
    longer.push_back(0);
    writeFile("longer.ssu", toQ(longer));
    ByteVec crc = makeSsuFile(SsuFields{}, ByteVec(10, 1));
    // Flipping the last byte damages the stored CRC itself, so the sum over the rest no longer
    // matches it.
    crc.back() ^= 0xFF;
    writeFile("crc.ssu", toQ(crc));
    struct Case {
        const char *file;
        int status;
        QString err;
    } cases[] = {
        {"good.ssu", 0, ""},
        {"longer.ssu", 1, " File Length is Wrong!"},
        {"crc.ssu", 1, " File's CRC is Wrong!"},
    };
    // A pass prints one line on stdout and nothing on stderr. A failure prints only the program's
    // own message: the path followed by the reason.
    for (const Case &c : cases) {
        const CliResult r = run({"check", path(c.file)});
        EXPECT_EQ(r.status, c.status) << c.file;
        if (c.status == 0) {
            EXPECT_EQ(r.out, path(c.file) + ": SSU check passed\n");
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        } else {
            EXPECT_EQ(r.err, "Check SSU: Bad SSU File," + path(c.file) + c.err + "\n");
        }
    }
    // The JSON output still carries checkPassed false alongside exit status 1.
    const CliResult r = run({"--json", "check", path("crc.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(QJsonDocument::fromJson(r.out.toUtf8()).object()["checkPassed"].toBool());
}

// 1000 input bytes with no --size give data of exactly 1000 bytes and a file of 1084. Byte i of
// the input is i * 7 truncated to 8 bits, so a misplaced or shifted copy shows up in the
// comparison.
TEST_F(CliFileTest, WrapPadsToTheDataSize) {
    QByteArray raw(1000, '\0');
    for (int i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<char>(i * 7);
    writeFile("loader.bin", raw);
    const QStringList common = {"wrap",  "--type", "0",  "--vendor",  "VANTOR", "--model",
                                "VT540", "--chip", "C1", "--version", "2.0"};
    CliResult r = run(common + QStringList{path("loader.bin"), path("a.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path("a.ssu") + ": 1084 bytes written\n");
    QByteArray a = readFile("a.ssu");
    ASSERT_EQ(a.size(), 1084);
    EXPECT_EQ(a.left(6), "VANTOR");
    // The model field is zero-padded, so the byte after "VT540" must be 0.
    EXPECT_EQ(a.mid(16, 6), QByteArray("VT540\0", 6));
    // Without --little, the file length at offset 64 is stored big-endian.
    EXPECT_EQ(u32At(a, 64, false), 1084u);
    EXPECT_EQ(a[77], 0);
    EXPECT_EQ(static_cast<uint8_t>(a[79]), 0x01); // 540/560, big-endian
    EXPECT_EQ(a.mid(80, 1000), raw);
    EXPECT_TRUE(crcIsRight(a));

    // --size 0X10000 sets the data to 65536 bytes, so the file is 65536 + 84 = 65620 bytes.
    // --little stores the length and start address little-endian and sets the top bit of byte 79,
    // which gives 0x81.
    r = run(common + QStringList{"--size", "0X10000", "--little", "--start", "0x20000",
                                 path("loader.bin"), path("b.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray b = readFile("b.ssu");
    ASSERT_EQ(b.size(), 65620);
    EXPECT_EQ(u32At(b, 64, true), 65620u);
    EXPECT_EQ(u32At(b, 68, true), 0x20000u);
    EXPECT_EQ(static_cast<uint8_t>(b[79]), 0x81);
    // The data runs from offset 80 to 80 + 65536 = 65616. After the 1000 copied bytes, everything
    // from 1080 on is filled with 0xFF.
    EXPECT_EQ(b.mid(1080, 65616 - 1080), QByteArray(65616 - 1080, '\xFF'));
    EXPECT_TRUE(crcIsRight(b));
}

// Each case breaks one rule: a model name without a known model number, a 17-character vendor,
// type 8, a data size of 999 below the 1000-byte input, 0X4000001 = 67108865 above the 67108864
// limit, and a database version of 256.
TEST_F(CliFileTest, WrapRefusesWithTheWizardsMessages) {
    writeFile("loader.bin", QByteArray(1000, 'x'));
    writeFile("old.ssu", "old");
    const QStringList ok = {"--vendor", "V", "--model", "M540", "--chip", "C", "--version", "1"};
    struct Case {
        QStringList args;
        QString err;
    } cases[] = {
        {{"--type", "0", "--vendor", "V", "--model", "M", "--chip", "C", "--version", "1"},
         "Vantor Tool: Model Type can not be null!\n"},
        {{"--type", "0", "--vendor", QString(17, 'v'), "--model", "M540", "--chip", "C",
          "--version", "1"},
         "Vantor Tool: Vender Name can not be null or longer than 16 characters!\n"},
        {QStringList{"--type", "8"} + ok, "Vantor Tool: Start bank must be a number!\n"},
        {QStringList{"--type", "0", "--size", "999"} + ok,
         "Vantor Tool: Data size must not smaller than file lenght 1000\n"},
        {QStringList{"--type", "1", "--size", "0X4000001"} + ok,
         "Vantor Tool: Data size must smaller than 67108864\n"},
        {QStringList{"--type", "2", "--data-version", "256"} + ok,
         "Vantor Tool: DB Version must smaller than 255!\n"},
    };
    for (const Case &c : cases) {
        const CliResult r =
            run(QStringList{"wrap"} + c.args + QStringList{path("loader.bin"), path("old.ssu")});
        EXPECT_EQ(r.status, 1) << c.err.toStdString();
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readFile("old.ssu"), "old"); // refused before the output is touched
    }
    // A missing input file is reported with its path under the Create SSU File message.
    const CliResult r = run(QStringList{"wrap", "--type", "3"} + ok +
                            QStringList{path("absent.bin"), path("out.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Create SSU File: File:" + path("absent.bin") + " no exist!\n");
}

// The layout file supplies the identity and the flash partitions, and wrap is given only --type.
// For type 1, the APP1 partition at 32768 with 65536 banks sets the start address and data size,
// so the file is 65536 + 84 bytes. bigEndian=0 makes the file little-endian.
TEST_F(CliFileTest, WrapTakesItsDefaultsFromALayoutFile) {
    writeFile("layout.ini", "[STB Info]\nCFG Version=1\nbigEndian=0\nSystem Type=128\n"
                            "Vender Name=LV\nChip Type=LC\n"
                            "Product Model=LM590\nSoftware Version=LS\nFlash Total Bank=4194304\n"
                            "[Database Bank]\nBackup TYPE=0\nDB Version=1\n"
                            "[Share Bank]\nBank VERSION=1\nDefDB VERSION=0\n"
                            "[Other Flash Bank]\nLoader Start Bank=0\n"
                            "Loader Bank Number=32768\nAPP1 Start=32768\n"
                            "APP1 Bank Number=65536\n");
    writeFile("loader.bin", QByteArray(1000, 'x'));
    CliResult r = run(
        {"--layout", path("layout.ini"), "wrap", "--type", "1", path("loader.bin"), path("a.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray a = readFile("a.ssu");
    ASSERT_EQ(a.size(), 65536 + 84);
    // Vendor "LV" is padded with zero bytes.
    EXPECT_EQ(a.left(3), QByteArray("LV\0", 3));
    EXPECT_EQ(u32At(a, 68, true), 32768u);
    EXPECT_EQ(static_cast<uint8_t>(a[79]), 0x82); // little-endian box, model 590

    // This layout declares no partition for type 2, so wrap exits 1.
    r = run(
        {"--layout", path("layout.ini"), "wrap", "--type", "2", path("loader.bin"), path("b.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("no partition for file type 2"));
}

// super overwrites the 64 identity bytes and the data version at offset 78 with 0xFF. It keeps
// bytes 64 to 77, and byte 79 up to the CRC. Because the header changes, the CRC is computed again
// and the result passes check.
TEST_F(CliFileTest, SuperClearsTheIdentity) {
    SsuFields f;
    f.dataVersion = 9;
    f.fileType = KRX_FILE_APPLICATION;
    const ByteVec src = makeSsuFile(f, ByteVec(300, 0x42));
    writeFile("in.ssu", toQ(src));
    const CliResult r = run({"super", path("in.ssu"), path("out.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray out = readFile("out.ssu");
    ASSERT_EQ(out.size(), static_cast<qsizetype>(src.size()));
    EXPECT_EQ(out.left(64), QByteArray(64, '\xFF'));
    EXPECT_EQ(static_cast<uint8_t>(out[78]), 0xFF);
    EXPECT_EQ(out.mid(64, 14), toQ(src).mid(64, 14));
    // The range from 79 to size - 4, which is size - 83 bytes, leaves out the four CRC bytes,
    // which must differ.
    EXPECT_EQ(out.mid(79, out.size() - 83), toQ(src).mid(79, out.size() - 83));
    EXPECT_TRUE(crcIsRight(out));
    EXPECT_EQ(run({"check", path("out.ssu")}).status, 0);
}

// A missing path and a folder path must each give their own message under the Check SSU prefix,
// for all four commands.
TEST_F(CliFileTest, AMissingFileOrAFolderIsNamedAsSuch) {
    QDir().mkpath(path("folder.ssu"));
    for (const QStringList &command : {QStringList{"check"}, QStringList{"header"},
                                       QStringList{"db", "open"}, QStringList{"db", "dump"}}) {
        for (const auto &[name, why] :
             {std::pair{"none.ssu", " The file does not exist!"},
              std::pair{"folder.ssu", " The path is a folder, not a file!"}}) {
            const CliResult r = run(command + QStringList{path(QLatin1String(name))});
            EXPECT_EQ(r.status, 1) << command.join(' ').toStdString();
            EXPECT_EQ(r.err, "Check SSU: Bad SSU File," + path(QLatin1String(name)) + why + "\n")
                << command.join(' ').toStdString();
        }
    }
}

TEST_F(CliFileTest, AFullDiskIsNamedAndTheEarlierFileStays) {
    // The 200000-byte input exceeds the 64 KiB per-file limit this run gets, so writing the output
    // fails part-way through.
    writeFile("app.bin", QByteArray(200000, '\x5A'));
    writeFile("app.ssu", "earlier");
    // 64 KiB per file: the settings fit, the 200 KB image does not.
    const CliResult r =
        runWithFileLimit({"wrap", "--type", "0", "--vendor", "VANTOR", "--model", "VT540", "--chip",
                          "C1", "--version", "2.0", path("app.bin"), path("app.ssu")},
                         64 * 1024);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Error: write file failure! (File too large)"))
        << r.err.toStdString();
    // The failed write leaves the earlier output untouched, and no file named app.ssu followed by
    // a suffix is left in the folder.
    EXPECT_EQ(readFile("app.ssu"), "earlier");
    EXPECT_TRUE(QDir(path(QString())).entryList({"app.ssu?*"}, QDir::Files).isEmpty());
}

// Each source fails the check: byte 200 changed inside the data, the last 10 bytes cut off so the
// trailing word read is wrong, 50 bytes being under the 84-byte minimum, and a path that is never
// written.
TEST_F(CliFileTest, SuperRefusesADamagedOrTruncatedSource) {
    SsuFields f;
    f.fileType = KRX_FILE_APPLICATION;
    const QByteArray good = toQ(makeSsuFile(f, ByteVec(300, 0x42)));
    QByteArray damaged = good;
    damaged[200] = 0x43;
    const struct {
        const char *name;
        QByteArray bytes;
        const char *checkMessage;
    } cases[] = {
        {"damaged.ssu", damaged, " File's CRC is Wrong!"},
        {"truncated.ssu", good.left(good.size() - 10), " File's CRC is Wrong!"},
        {"short.ssu", QByteArray(50, 'x'), " File's CRC is Wrong!"},
        {"missing.ssu", {}, " The file does not exist!"},
    };
    for (const auto &c : cases) {
        if (!c.bytes.isEmpty())
            writeFile(c.name, c.bytes);
        const CliResult r = run({"super", path(c.name), path("out.ssu")});
        EXPECT_EQ(r.status, 1) << c.name;
        // The check's own message; no fresh CRC is stamped over the damage.
        EXPECT_TRUE(r.err.endsWith(QStringLiteral("Check SSU: Bad SSU File,") + path(c.name) +
                                   QLatin1String(c.checkMessage) + QLatin1Char('\n')))
            << r.err.toStdString();
        // No output file is created for any refused source.
        EXPECT_FALSE(QFile::exists(path("out.ssu"))) << c.name;
    }
}

// A share-bank SSU file from the layout tables: big-endian, the given directory entries.
struct SubFile {
    // Directory tag of the sub-file.
    uint8_t tag;
    // Sub-file header, copied into its directory entry; its length is stored in two bytes, so it
    // must fit in 16 bits.
    QByteArray header;
    // Sub-file body, appended to the data area.
    QByteArray data;
};
// Each directory entry holds the tag, the data offset and size as big-endian words, the header
// length in two bytes, and then the header. Offsets count from the start of the data area, so the
// first entry has offset 0. The image is "ShBK_540", a byte 2, the total length, the directory
// size and the data size; 21 = 8 + 1 + 4 + 4 + 4 is that fixed head and 4 is the CRC. The CRC32
// over everything before it follows, then 0xFF up to the next 64 KiB.
QByteArray shareBankFile(const QList<SubFile> &subs, uint8_t dataVersion = 1) {
    auto be32 = [](uint32_t v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>(v >> (24 - 8 * i));
        return b;
    };
    QByteArray dir, data;
    for (const SubFile &s : subs) {
        dir += static_cast<char>(s.tag);
        dir += be32(static_cast<uint32_t>(data.size()));
        dir += be32(static_cast<uint32_t>(s.data.size()));
        dir += static_cast<char>(s.header.size() >> 8);
        dir += static_cast<char>(s.header.size() & 0xFF);
        dir += s.header;
        data += s.data;
    }
    QByteArray image = "ShBK_540";
    image += '\x02';
    image += be32(static_cast<uint32_t>(21 + dir.size() + data.size() + 4));
    image += be32(static_cast<uint32_t>(dir.size()));
    image += be32(static_cast<uint32_t>(data.size()));
    image += dir + data;
    const ByteVec iv = toV(image);
    image += be32(referenceCrc32(iv.data(), iv.size()));
    // Rounds up to whole 65536-byte blocks: an image of 586 bytes becomes 65536.
    const qsizetype padded = (image.size() + 65535) / 65536 * 65536;
    image += QByteArray(padded - image.size(), '\xFF');
    SsuFields f;
    f.fileType = KRX_FILE_SHARE_BANK;
    f.dataVersion = dataVersion;
    return toQ(makeSsuFile(f, toV(image)));
}

// The entries are 1 + 4 + 4 + 2 + 2 = 13 and 1 + 4 + 4 + 2 + 7 = 18 bytes, so the directory is 31
// bytes, the data 530 and the image 21 + 31 + 530 + 4 = 586. Split writes each sub-file as header
// plus data, 32 and 507 bytes, and build from info.bin must recreate the input byte for byte.
TEST_F(CliFileTest, ShareBankSplitBuildAndLogoSize) {
    const QByteArray sys = QByteArray("\x01\x02", 2) + QByteArray(30, 's');
    const QByteArray logo = QByteArray(7, '\x07') + QByteArray(500, 'L');
    writeFile("bank.ssu",
              shareBankFile({{0xB0, sys.left(2), sys.mid(2)}, {0xF5, logo.left(7), logo.mid(7)}}));
    CliResult r = run({"sharebank", "split", path("bank.ssu"), path("parts")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "syspara.bin  32\ntvlogo.bin   507\ninfo.bin     2 sub-files\n");
    EXPECT_EQ(readFile("parts/syspara.bin"), sys);
    EXPECT_EQ(readFile("parts/tvlogo.bin"), logo);

    r = run({"sharebank", "build", path("parts/info.bin"), path("again.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(readFile("again.ssu"), readFile("bank.ssu"));

    r = run({"--json", "sharebank", "logo-size", path("bank.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // Only that the three sizes add up to more than zero is checked.
    EXPECT_EQ(o["logoSize"].toInt() + o["nonLogoSize"].toInt() + o["headerOverhead"].toInt() > 0,
              true);

    // A plain SSU file with no share bank inside cannot be split.
    writeFile("plain.ssu", toQ(makeSsuFile(SsuFields{}, ByteVec(10, 1))));
    r = run({"sharebank", "split", path("plain.ssu"), path("p2")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("Error: ")) << r.err.toStdString();
}

// Without --size the command is refused with the data-size message. With --size 0X30000 the empty
// bank yields a 65620-byte file, and byte 78 holds the --data-version value 3.
TEST_F(CliFileTest, ShareBankNewWritesAnEmptyBank) {
    const QStringList id = boxIdentity();
    CliResult r = run(QStringList{"sharebank", "new"} + id + QStringList{path("s.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Vantor Tool: Data size must smaller than 67108864 or larger than 0!\n");

    r = run(QStringList{"sharebank", "new", "--size", "0X30000", "--data-version", "3"} + id +
            QStringList{path("s.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray s = readFile("s.ssu");
    ASSERT_EQ(s.size(), 65620);
    EXPECT_EQ(s.mid(80, 8), "ShBK_540");
    EXPECT_EQ(u32At(s, 76, false) >> 16, 6u);
    EXPECT_EQ(static_cast<uint8_t>(s[78]), 3);
    EXPECT_TRUE(crcIsRight(s));
    r = run({"sharebank", "split", path("s.ssu"), path("parts")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "info.bin     0 sub-files\n");
}

} // namespace
