// Opening user databases: images built from the layout tables must give the record
// buffer worked out from the same tables, whatever the mode, byte order or bank order.
#include "dbcodec.h"
#include "userdb_test_env.h"

using namespace dbfix;

namespace {

// Wraps a raw image in an SSU file whose endian flag follows the shape. The length is left to
// makeSsuFile.
ByteVec wrap(const ByteVec &image, const ImageShape &shape, const char *model) {
    SsuFields f;
    f.model = model;
    f.fileType = KRX_FILE_USER_DB;
    f.flags = shape.bigEndian ? 0x00 : 0x80;
    return makeSsuFile(f, image);
}

// A database that fits every mode's smallest tables (120 networks, 140 transponders).
TestDb smallDb(uint32_t seed) {
    return makeDb(4, 3, 2, seed);
}

// Mode indexes the imageShape tables, 0 to 5, for 1, 4, 4, 5, 6 and 7 banks.
struct ModeCase {
    int mode;
    bool bigEndian;
    bool install;
};

class ParseModes : public UserDbTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ParseModes, GivesTheRecordBufferOfTheTables) {
    const ModeCase c = GetParam();
    ImageShape shape = imageShape(c.mode, c.bigEndian);
    if (c.mode == 5) // a 7-bank bank 0 starting with zeros would be taken for mode 3
        std::copy_n("\xEF\xCD\xAB\x89", 4, shape.signature);
    TestDb db = smallDb(100 + c.mode);
    // Installation data goes only into 6- and 7-bank images. Mode 4 gets 1 group, which its
    // opening configuration allows, and mode 5 gets 3 of its 9.
    if (c.install)
        db.install = makeInstall(c.mode == 4 ? 1 : 3, 4, 5, 7);
    // modelFor names a DVB540 or DVB580 model for the shape's family, and these open without a
    // Setting Error question.
    ASSERT_EQ(parse(buildDbFile(db, shape, modelFor(shape.family))), 1)
        << ::testing::PrintToString(rec.texts());
    EXPECT_TRUE(rec.shown().empty()) << ::testing::PrintToString(rec.texts());
    EXPECT_EQ(readBytes(buf), expectedRecordBuffer(db, c.bigEndian));
    EXPECT_EQ(KRXGetDbDataBankNum(), shape.banks);
    // None of these images has backup banks, so every bank counts as data.
    EXPECT_EQ(KRXGetDbBackupBankNum(), 0);
    EXPECT_EQ(KRXGetEndian(), c.bigEndian ? 1 : 0);
}

// Modes 1 and 3 are covered only big-endian and mode 2 only little-endian. Modes 0, 4 and 5 are
// covered in both byte orders.
INSTANTIATE_TEST_SUITE_P(AllModes, ParseModes,
                         ::testing::Values(ModeCase{0, true, false}, ModeCase{0, false, false},
                                           ModeCase{1, true, false}, ModeCase{2, false, false},
                                           ModeCase{3, true, false}, ModeCase{4, true, true},
                                           ModeCase{4, false, true}, ModeCase{5, true, true},
                                           ModeCase{5, false, true}));

TEST_F(UserDbTest, BanksStoredOutOfOrderGiveTheSameBuffer) {
    ImageShape shape = imageShape(4, true);
    // 6 networks of 40 transponders with 12 services each: 240 transponders and 2880 services
    // spread over the 6-bank layout.
    TestDb db = makeDb(6, 40, 12, 9);
    db.install = makeInstall(1, 3, 2, 4);
    ASSERT_EQ(parse(buildDbFile(db, shape, "STB580")), 1);
    const ByteVec inOrder = readBytes(buf);
    for (const std::vector<int> &order :
         {std::vector<int>{1, 0, 2, 3, 4, 5}, std::vector<int>{3, 0, 5, 1, 4, 2}}) {
        // bankOrder permutes where banks sit in the file. The parser orders them by the IDs in
        // their trailers, so the buffer must not change.
        shape.bankOrder = order;
        ASSERT_EQ(parse(buildDbFile(db, shape, "STB580")), 1)
            << ::testing::PrintToString(rec.texts());
        EXPECT_EQ(readBytes(buf), inOrder);
    }
    EXPECT_EQ(inOrder, expectedRecordBuffer(db, true));
}

TEST_F(UserDbTest, UnknownBankIdFailsTheParse) {
    // Mode 3 is 5 banks of family 1, whose trailer ID byte is 0xFF7E. Image offset 2 * kBank is
    // the third bank.
    ImageShape shape = imageShape(3, false);
    ByteVec image = buildImage(smallDb(3), shape);
    image[2 * kBank + 0xFF7E] = 9; // bank 3 claims ID 9
    ASSERT_EQ(parse(wrap(image, shape, "580")), 0);
    EXPECT_TRUE(shown("DB BankID error!", "Error"));
    // A failed parse must leave no record buffer file behind.
    EXPECT_FALSE(std::filesystem::exists(buf));
}

TEST_F(UserDbTest, FormatVersion2009ReadsTheOldServiceRelation) {
    for (const bool be : {false, true}) {
        // The signature is replaced because mode 5's zero signature would open as mode 3.
        ImageShape shape = imageShape(5, be);
        std::copy_n("\xEF\xCD\xAB\x89", 4, shape.signature);
        shape.version = 0x2009;
        TestDb db = smallDb(21);
        ASSERT_EQ(parse(buildDbFile(db, shape, "580")), 1);
        EXPECT_TRUE(rec.shown().empty()) << ::testing::PrintToString(rec.texts());
        EXPECT_EQ(readBytes(buf), expectedRecordBuffer(db, be));
    }
}

TEST_F(UserDbTest, UnknownFormatVersionWarnsAndOpens) {
    ImageShape shape = imageShape(2, true);
    shape.version = 0x2013;
    TestDb db = smallDb(5);
    ASSERT_EQ(parse(buildDbFile(db, shape, "580")), 1);
    EXPECT_TRUE(shown("Flash DB Version don't match!! STB=0x2013, Vnt-Tool=0x2012 .", "Warning"));
    // A wrong version is reported once for each of mode 2's 4 data banks, and the parse still
    // succeeds.
    EXPECT_EQ(rec.shown().size(), 4u); // one per data bank
    EXPECT_EQ(readBytes(buf), expectedRecordBuffer(db, true));
}

TEST_F(UserDbTest, NetworksOfSystemTypeTwoAreSkippedWithTheirChildren) {
    // makeDb(5, 2, 2, ...) gives 5 networks, each with 2 transponders of 2 services.
    TestDb db = makeDb(5, 2, 2, 33, false);
    // Only network 1 gets type 2 and is dropped with its transponders and services. Network 3's
    // type 1 keeps it.
    db.networks[1].sysType = 2;
    db.networks[3].sysType = 1;
    ImageShape shape = imageShape(2, false);
    ASSERT_EQ(parse(buildDbFile(db, shape, "580")), 1);
    const ByteVec got = readBytes(buf);
    EXPECT_EQ(got, expectedRecordBuffer(db, false));
    EXPECT_EQ(getU16(got, 7, false), 4u); // four networks of types 0 and 1
}

TEST_F(UserDbTest, TransponderOfAMissingNetworkIsNeverEmitted) {
    ImageShape shape = imageShape(2, true);
    TestDb db = makeDb(2, 2, 1, 8, false);
    ByteVec image = buildImage(db, shape);
    // Transponder relation entry 3 points at network ordinal 7, which does not exist.
    putBits(image, shape.layout.tpRel + 3 * 4, 4, 12, 7, true);
    ASSERT_EQ(parse(wrap(image, shape, "580")), 1);
    // The expected buffer drops exactly that transponder from network 1.
    db.networks[1].tps.pop_back();
    EXPECT_EQ(readBytes(buf), expectedRecordBuffer(db, true));
}

// relOffset is where the relation table starts: services at 4, transponders at 0x4F8C and networks
// at 0x8574. Index is written into entry 1.
struct RelationCase {
    uint32_t relOffset; // in the 7-bank layout
    uint16_t index;
    const char *text;
};

class RelationLimits : public UserDbTest, public ::testing::WithParamInterface<RelationCase> {};

TEST_P(RelationLimits, IndexBeyondTheTableFailsTheParse) {
    const RelationCase c = GetParam();
    ImageShape shape = imageShape(5, true);
    std::copy_n("\xEF\xCD\xAB\x89", 4, shape.signature);
    ByteVec image = buildImage(smallDb(2), shape);
    // Entry 1 starts relOffset + 4 bytes in. Its second halfword, at +6, is the index reported as
    // logicIdx, while clearing the top bit of the first byte keeps the entry from reading as
    // empty.
    putU16(image, c.relOffset + 4, c.index, true); // position 1
    image[c.relOffset + 4] &= 0x7F;                // not an empty entry
    putU16(image, c.relOffset + 6, c.index, true);
    ASSERT_EQ(parse(wrap(image, shape, "580")), 0);
    EXPECT_TRUE(shown(c.text, "DB Network number Error")) << ::testing::PrintToString(rec.texts());
    EXPECT_FALSE(std::filesystem::exists(buf));
}

// An index equal to the table's maximum already fails (5090 services, 3450 transponders), so valid
// indices run from 0 to max - 1. A network index of 0xFFFE is reported as 65534 against 200.
INSTANTIATE_TEST_SUITE_P(
    Tables, RelationLimits,
    ::testing::Values(
        RelationCase{4, 5090,
                     "parse Relation table error, srv number(logicIdx5090,relIdx1) > Max  "
                     "number(5090)"},
        RelationCase{0x4F8C, 3450,
                     "parse Relation table error, Tp number(logicIdx3450,relIdx1) > Max  "
                     "number(3450)"},
        RelationCase{0x8574, 0xFFFE,
                     "parse Relation table error, Network number(logicIdx65534,relIdx1) > Max  "
                     "number(200)"}));

// The first four bytes go into the count record, and the fifth is the checksum byte that sits in
// the next unit.
struct CountCase {
    unsigned char bytes[5];
    bool ok;
};

class CountRecord : public UserDbTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountRecord, ChecksumAndGroupLimit) {
    const CountCase c = GetParam();
    ImageShape shape = imageShape(5, false);
    std::copy_n("\xEF\xCD\xAB\x89", 4, shape.signature);
    TestDb db = smallDb(4);
    db.install = makeInstall(3, 1, 4, 2);
    ByteVec image = buildImage(db, shape);
    // The count record at 760 is unit 190 of the block, stored in slot 2507 - 190.
    const size_t unit190 = shape.layout.nvm.offset + size_t(2507 - 190) * 8 + 4;
    // Unit 191 lives one slot earlier. Adding size_t(0) - 8 wraps around to subtracting 8.
    const size_t unit191 = unit190 + (size_t(0) - 8);
    std::copy_n(c.bytes, 4, image.begin() + long(unit190));
    image[unit191] = c.bytes[4];
    // The checksum is the sum of the four bytes: 1 + 2 + 3 + 4 = 0x0A passes and 0x0B fails. {0,
    // 0, 10, 0, 10} has a valid sum but 10 groups exceed mode 5's maximum of 9.
    ASSERT_EQ(parse(wrap(image, shape, "580")), c.ok ? 1 : 0);
    if (!c.ok) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Count info error! u8UIGroupIdx=0x%x,u8ScanGroupIdx=0x%x,u8GroupCount=0x%x,"
                      "u8LNBCount=0x%x,u8CheckSum=0x%x. max group num=9",
                      c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3], c.bytes[4]);
        EXPECT_TRUE(shown(text, "Parse Connect Infomation Error"))
            << ::testing::PrintToString(rec.texts());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CountRecord,
                         ::testing::Values(CountCase{{1, 2, 3, 4, 0x0A}, true},
                                           CountCase{{1, 2, 3, 4, 0x0B}, false},
                                           CountCase{{0, 0, 10, 0, 10}, false}));

TEST_F(UserDbTest, WrongVersionTagWarnsAndOpens) {
    ImageShape shape = imageShape(4, true);
    TestDb db = smallDb(6);
    ByteVec image = buildImage(db, shape);
    // In this 6-bank image slot 3023 carries unit 0. Overwriting its first byte turns the tag
    // "DB20…" into "XB20…".
    image[shape.layout.nvm.offset + size_t(3023) * 8 + 4] = 'X'; // unit 0 holds "DB20"
    ASSERT_EQ(parse(wrap(image, shape, "580")), 1);
    EXPECT_TRUE(shown("DB Version does not match [DB201003121640] [XB201003121640]",
                      "Parse Connect Infomation Error"))
        << ::testing::PrintToString(rec.texts());
    // A version tag mismatch is only reported. The tables still give the full buffer.
    EXPECT_EQ(readBytes(buf), expectedRecordBuffer(db, true));
}

TEST_F(UserDbTest, NoInstallationDataPutsTheTablesRightAfterTheHeader) {
    ImageShape shape = imageShape(5, true);
    std::copy_n("\xEF\xCD\xAB\x89", 4, shape.signature);
    // One network with 2 transponders and no services. The services placed next go only to the
    // second transponder.
    TestDb db = makeDb(1, 2, 0, 5, false);
    db.networks[0].tps[1].services = {{record(54, 1), 0}, {record(54, 2), 1}, {record(54, 3), 0}};
    ASSERT_EQ(parse(buildDbFile(db, shape, "580")), 1);
    const ByteVec got = readBytes(buf);
    // The buffer is a 14-byte head, one 24-byte network, two 18-byte transponders and three
    // 56-byte services, with no installation bytes between head and tables.
    ASSERT_EQ(got.size(), 14u + 24 + 18 + 18 + 3 * 56);
    EXPECT_EQ(got[4], 0);
    // Without installation data, the head bytes 2 to 6 (groups and LNB count) are all zero.
    EXPECT_EQ(got[2] | got[3] | got[5] | got[6], 0);
    EXPECT_EQ(getU16(got, 7, true), 1u);
    EXPECT_EQ(getU16(got, 9, true), 2u);
    EXPECT_EQ(getU16(got, 11, true), 3u);
    // The transponder's service count follows its 16-byte record, at 14 + 24 + 16.
    EXPECT_EQ(getU16(got, 14 + 24 + 16, true), 0u); // first transponder: no services
    EXPECT_EQ(got, expectedRecordBuffer(db, true));
}

TEST_F(UserDbTest, UnlistedDatabaseGetsLcnsInRelationOrder) {
    ImageShape shape = imageShape(2, false);
    TestDb db = makeDb(2, 2, 3, 12, false);
    const ByteVec file = buildDbFile(db, shape, "580");
    // Passing false keeps the file's CRC out of the CRC list, so the library treats the file as
    // not saved by the program.
    ASSERT_EQ(parse(file, false), 1);
    const ByteVec got = readBytes(buf);
    // Services follow in relation order; each LCN is its position + 1, the bits beside it kept.
    TestDb want = db;
    uint32_t p = 0;
    for (auto &net : want.networks)
        for (auto &tp : net.tps)
            for (auto &sv : tp.services)
                putBits(sv.rec, 0, 336, 14, ++p, false);
    EXPECT_EQ(got, expectedRecordBuffer(want, false));
    // Once listed (saved by the program), the LCNs stay as they are.
    ASSERT_EQ(parse(file, true), 1);
    EXPECT_EQ(readBytes(buf), expectedRecordBuffer(db, false));
}

TEST_F(UserDbTest, ClassOneFullServiceTableStaysInsideTheImage) {
    ImageShape shape = imageShape(0, true);
    // Mode 0 is the single-bank family-0 layout, and 130 transponders with 650 services is its
    // full service table.
    TestDb db = makeDb(10, 13, 5, 77, false); // 130 transponders, 650 services
    ASSERT_EQ(parse(buildDbFile(db, shape, "540")), 1) << ::testing::PrintToString(rec.texts());
    EXPECT_EQ(readBytes(buf), expectedRecordBuffer(db, true));
}

// name labels the test instance. lengthDelta is added to the declared FileLen, and the payload is
// payloadBytes of 0xFF.
struct FileCase {
    const char *name;
    int lengthDelta; // added to FileLen in the header
    int payloadBytes;
    bool badCrc;
    uint16_t fileType;
    const char *text;
    const char *title;
};

class FileChecks : public UserDbTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileChecks, RefuseWithTheirMessage) {
    const FileCase c = GetParam();
    SsuFields f;
    f.model = "580";
    f.fileType = c.fileType;
    ByteVec payload(size_t(c.payloadBytes), 0xFF);
    f.fileLen = static_cast<uint32_t>(84 + c.payloadBytes + c.lengthDelta);
    ByteVec file = makeSsuFile(f, payload);
    if (c.badCrc)
        file.back() ^= 1;
    // YES is queued so that a Setting Error question, if one is raised, lets the parse go on to
    // the check under test.
    rec.queueAnswer(KRX_ID_YES);
    EXPECT_EQ(parse(file), 0);
    EXPECT_TRUE(shown(c.text, c.title)) << ::testing::PrintToString(rec.texts());
    EXPECT_FALSE(std::filesystem::exists(buf));
}

// LengthPlusOne declares 84 + 0x10000 + 1 = 0x10055 bytes against a real 0x10054, and both are
// printed in hex without a prefix. PartBank's 0x10010 payload is no whole number of 0x10000-byte
// banks.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileChecks,
    ::testing::Values(
        FileCase{"NoBanks", 0, 0, false, 4, "The Database size must be at least 1 banks!",
                 "Database size Error"},
        FileCase{"LengthPlusOne", 1, 0x10000, false, 4,
                 "Head.FileLenght(10055) != File lenght(10054) !", "File Error"},
        FileCase{"Crc", 0, 0x10000, true, 4, "SSU file CRC check error!", "Error"},
        FileCase{"Type", 0, 0x10000, false, 5, "FileType(5) is not EN_SSU_DB", "File Error"},
        FileCase{"PartBank", 0, 0x10010, false, 4, "Not whole bank!", "SSU Header Info Error"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UserDbTest, ShortFilesAndMissingPaths) {
    // 82 bytes pass the first size check but fall short of the 84-byte header. The 50-byte file
    // below fails earlier, with a message naming the path.
    writeBytes(src, ByteVec(82, 0));
    EXPECT_EQ(KRXParseDbFile(testOwner(), src.c_str(), buf.c_str()), 0);
    EXPECT_TRUE(shown("File lenght(82) < File header lenght(84)!", "File Error"));
    writeBytes(src, ByteVec(50, 0));
    EXPECT_EQ(KRXParseDbFile(testOwner(), src.c_str(), buf.c_str()), 0);
    EXPECT_TRUE(shown("The file(" + src + ") lenght(50) error!"));
    const std::string missing = dir.file("none.ssu");
    EXPECT_EQ(KRXParseDbFile(testOwner(), missing.c_str(), buf.c_str()), 0);
    EXPECT_TRUE(shown("Open file(" + missing + ") fail!"));
    writeBytes(src, ByteVec(100, 0));
    // A null buffer path is refused as a parameter error.
    EXPECT_EQ(KRXParseDbFile(testOwner(), src.c_str(), nullptr), 0);
    EXPECT_TRUE(shown("Parameter Error at KRXParseDbFile!", "Parameter Error"));
}

TEST_F(UserDbTest, SettingQuestionAnsweredNoOpensNothing) {
    ImageShape shape = imageShape(1, true);
    std::copy_n("\xEF\xCD\xAB\x89", 4, shape.signature);
    // Mode 1 is 4 family-0 banks. The VT100 model names no family, so the Setting Error question
    // is raised.
    const ByteVec file = buildDbFile(smallDb(1), shape, "VT100"); // 4 banks, no family
    rec.queueAnswer(KRX_ID_NO);
    EXPECT_EQ(parse(file), 0);
    ASSERT_FALSE(rec.shown().empty());
    EXPECT_EQ(rec.shown()[0].text, "Product model(VT100)  or bank number(4) error. Whether to "
                                   "continue processing the file? ");
    EXPECT_EQ(rec.shown()[0].title, "Setting Error");
    // Only the low byte of the style is compared: the yes/no buttons and the question icon.
    EXPECT_EQ(rec.shown()[0].style & 0xFFu, unsigned(KRX_MB_YESNO | KRX_MB_ICONQUESTION));
    EXPECT_FALSE(std::filesystem::exists(buf));
}

TEST_F(UserDbTest, OpeningInstallsItsOwnConfiguration) {
    ImageShape shape = imageShape(4, false);
    ASSERT_EQ(parse(buildDbFile(smallDb(3), shape, "580")), 1);
    // The 6-bank configuration of opening answers the maxima.
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_TRANSPONDERS, 0), 3448);
    // These maxima come from the installed 6-bank configuration: 3448 transponders, 200
    // connections and 1 group.
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_CONNECTIONS, 0), 200);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_GROUPS, 0), 1);
    // A 4-bank file has no configuration: the mode's tables answer.
    ASSERT_EQ(parse(buildDbFile(smallDb(3), imageShape(2, false), "580")), 1);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0), 200);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_TRANSPONDERS, 0), 1200);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_SERVICES, 0), 3050);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_CONNECTIONS, 0), 200);
    // The built-in 4-bank tables still report 200 connections and 32 LNBs.
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_LNBS, 0), 32);
}

} // namespace
