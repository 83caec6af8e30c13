// The program's SSU header helpers over byte arrays, checked against headers built
// independently from the layout.
#include "core_fixture.h"
#include "flash/ssu_header.h"
#include "ssu_fixture.h"

#include "dbcodec.h"

using namespace vantor;

namespace {

QByteArray qbytes(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}

class SsuHeaderTest : public CoreTest {};

TEST_F(SsuHeaderTest, ParsesBothByteOrdersInTheOrderGiven) {
    for (uint8_t flags : {uint8_t(0x00), uint8_t(0x81)}) {
        SsuFields f;
        f.fileLen = 0x00012054;
        f.startAddr = 0x330000;
        f.dataOffset = 0;
        f.fileType = KRX_FILE_SHARE_BANK;
        f.dataVersion = 3;
        f.flags = flags;
        const QByteArray bytes = "XY" + qbytes(makeSsuHeader(f));
        // The library's byte order is the opposite one: the parse does not look at it.
        KRXSetEndian((flags & 0x80) ? 1 : 0);
        SsuHeader h;
        int pos = 2;
        EXPECT_EQ(ssuHeaderIsBigEndian(bytes, pos), (flags & 0x80) == 0);
        ASSERT_TRUE(parseSsuHeader(bytes, pos, h, (flags & 0x80) == 0, prompter));
        EXPECT_EQ(pos, 82);
        EXPECT_EQ(h.venderName, "VANTOR");
        EXPECT_EQ(h.productModel, "VT100");
        EXPECT_EQ(h.fileLen, 0x00012054u);
        EXPECT_EQ(h.startAddr, 0x330000u);
        EXPECT_EQ(h.fileType, 6);
        EXPECT_EQ(h.dataVersion, 3);
        EXPECT_EQ(h.flags, flags);
    }
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(SsuHeaderTest, ShortLengthIsReportedAndParsingGoesOn) {
    SsuFields f;
    f.fileLen = 84;
    const QByteArray bytes = qbytes(makeSsuHeader(f));
    SsuHeader h;
    int pos = 0;
    EXPECT_TRUE(parseSsuHeader(bytes, pos, h, true, prompter));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, "File Length = 84 is Wrong!");
    EXPECT_EQ(prompter.shown()[0].title, "Parse SSU");
    EXPECT_EQ(h.fileLen, 84u);
    pos = 10;
    EXPECT_FALSE(parseSsuHeader(bytes, pos, h, true, prompter));
}

TEST_F(SsuHeaderTest, ComposeMatchesAnIndependentHeaderAndSetsByteOrder) {
    for (uint8_t flags : {uint8_t(0x00), uint8_t(0x80)}) {
        SsuFields f;
        f.fileLen = 0x10054;
        f.startAddr = 0x1234;
        f.fileType = KRX_FILE_USER_DB;
        f.dataVersion = 0x12;
        f.flags = flags;
        SsuHeader h;
        h.venderName = " VANTOR ";
        h.productModel = "VT100";
        h.chipName = "CHIP";
        h.softwareVersion = "1.00";
        h.fileLen = f.fileLen;
        h.startAddr = f.startAddr;
        h.fileType = f.fileType;
        h.dataVersion = f.dataVersion;
        h.flags = flags;
        QByteArray out;
        int pos = 0;
        ASSERT_TRUE(composeSsuHeader(h, out, pos));
        EXPECT_EQ(out, qbytes(makeSsuHeader(f)));
        EXPECT_EQ(KRXGetEndian(), flags ? 0 : 1);
    }
    SsuHeader empty;
    empty.venderName = "V";
    QByteArray out("keep");
    int pos = 0;
    EXPECT_FALSE(composeSsuHeader(empty, out, pos));
    EXPECT_EQ(out, "keep");
}

TEST_F(SsuHeaderTest, ClearGivesTypeNine) {
    SsuHeader h;
    h.venderName = "x";
    h.fileLen = 5;
    h.clear();
    EXPECT_EQ(h.fileType, 9);
    EXPECT_EQ(h.fileLen, 0u);
    EXPECT_TRUE(h.venderName.isEmpty());
}

TEST_F(SsuHeaderTest, LengthAndCrcAreSetAndTypeChanged) {
    SsuFields f;
    f.fileLen = 200;
    f.flags = 0x80;
    QByteArray bytes = qbytes(makeSsuHeader(f)) + QByteArray(40, 'p');
    KRXSetEndian(1); // the header's own order counts, not the library's
    ASSERT_TRUE(setSsuLengthAndCrc(bytes, prompter));
    f.fileLen = 120;
    ByteVec expected = makeSsuFile(f, ByteVec(36, 'p'));
    EXPECT_EQ(bytes, qbytes(expected));

    ASSERT_TRUE(changeSsuFileType(bytes, 8, prompter));
    EXPECT_EQ(static_cast<unsigned char>(bytes[76]), 8);

    QByteArray tiny(82, '\0');
    prompter.clear();
    EXPECT_FALSE(setSsuLengthAndCrc(tiny, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"Parse SSU Header error"});
    QByteArray noTexts(100, '\0');
    prompter.clear();
    EXPECT_FALSE(changeSsuFileType(noTexts, 1, prompter));
    EXPECT_EQ(prompter.texts().back(), "Write SSU Header error");
}

TEST_F(SsuHeaderTest, HeaderFilesAreReadAndPatchedInPlace) {
    writeFile("f.bin", "0123456789");
    QByteArray head;
    ASSERT_TRUE(readHeaderFile(path("f.bin"), 4, head));
    EXPECT_EQ(head, "0123");
    ASSERT_TRUE(readHeaderFile(path("f.bin"), 12, head));
    EXPECT_EQ(head, QByteArray("0123456789\0\0", 12));
    ASSERT_TRUE(writeHeaderFile(path("f.bin"), "AB"));
    EXPECT_EQ(readFile("f.bin"), "AB23456789");
    EXPECT_FALSE(readHeaderFile(path("none.bin"), 4, head));
}

TEST_F(SsuHeaderTest, CheckSsuFileCases) {
    SsuFields f;
    f.flags = 0x80;
    writeFile("ok.ssu", qbytes(makeSsuFile(f, ByteVec(100, 1))));
    SsuHeader h;
    EXPECT_TRUE(checkSsuFile(path("ok.ssu"), h, prompter));
    EXPECT_EQ(h.fileLen, 184u);
    EXPECT_TRUE(prompter.shown().isEmpty());

    // 84 bytes: passes after the parse's length message.
    writeFile("min.ssu", qbytes(makeSsuFile(f, {})));
    EXPECT_TRUE(checkSsuFile(path("min.ssu"), h, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"File Length = 84 is Wrong!"});

    // CRC right over FileLen bytes, but the file is longer.
    prompter.clear();
    QByteArray longer = qbytes(makeSsuFile(f, ByteVec(10, 2))) + "extra";
    writeFile("long.ssu", longer);
    EXPECT_FALSE(checkSsuFile(path("long.ssu"), h, prompter));
    ASSERT_FALSE(prompter.shown().isEmpty());
    EXPECT_EQ(prompter.shown().back().text,
              "Bad SSU File," + path("long.ssu") + " File Length is Wrong!");
    EXPECT_EQ(prompter.shown().back().title, "Check SSU");
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Warning);

    prompter.clear();
    QByteArray broken = qbytes(makeSsuFile(f, ByteVec(10, 2)));
    broken[90] = 'x';
    writeFile("bad.ssu", broken);
    EXPECT_FALSE(checkSsuFile(path("bad.ssu"), h, prompter));
    EXPECT_EQ(prompter.texts().back(), "Bad SSU File," + path("bad.ssu") + " File's CRC is Wrong!");
}

} // namespace
