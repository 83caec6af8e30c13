// The parameter blocks and the two sub-files, against bytes written out by hand from the
// layout: fields in order from bit 0, Strings on the next whole byte.
#include "core_fixture.h"

#include "shell/ansi_text.h"
#include "syspara/bit_field.h"
#include "syspara/param_block.h"
#include "syspara/param_values.h"
#include "syspara/system_parameters.h"

#include <QDir>
#include <QFile>

namespace {

using namespace vantor;

// Item and Integer lengths count bits, and each sample value fits its width, such as 2 in 3 bits,
// 0xABC in 12 bits and 4 in the 4-bit Item with five entries.
SysParam item(int bits, QStringList items, uint32_t value) {
    SysParam p;
    p.name = QStringLiteral("I");
    p.type = ParamType::Item;
    p.length = bits;
    p.items = items;
    p.value = value;
    return p;
}

SysParam integer(int bits, uint32_t value) {
    SysParam p;
    p.name = QStringLiteral("N");
    p.type = ParamType::Integer;
    p.length = bits;
    p.value = value;
    return p;
}

// String lengths count bytes, not bits. The text may be shorter than the length, as with "Hi" in
// three bytes.
SysParam string(int bytes, const QString &text) {
    SysParam p;
    p.name = QStringLiteral("S");
    p.type = ParamType::String;
    p.length = bytes;
    p.text = text;
    return p;
}

// Expected bytes are written as hex text and compared as hex again, so a failing check prints
// readable digits.
QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// Setting: a 3-bit Item and a 5-bit Integer share byte 0; a 12-bit Integer crosses into
// byte 2; a 4-bit Item fills it; a String; a 4-bit Integer whose byte a following String
// leaves; a 3-bit Integer and a 32-bit Integer spread over five bytes.
ParamGroups sampleGroups() {
    // The first test packs groups[0] and groups[2] and expects the Setting and Customize blocks,
    // so groupIndex places Setting first and Customize third.
    ParamGroups g;
    g[groupIndex(ParamGroup::Setting)] = {
        item(3, {"Off", "On", "Auto"}, 2),
        integer(5, 21),
        integer(12, 0xABC),
        item(4, {"a", "b", "c", "d", "e"}, 4),
        string(3, "Hi"),
        integer(4, 9),
        string(2, "Z"),
        integer(3, 5),
        integer(32, 0x12345678),
    };
    // UsrIf holds only whole-byte fields, so its three bytes 07 41 42 are the same in both byte
    // orders and both expected files share one literal for them.
    g[groupIndex(ParamGroup::UsrIf)] = {integer(8, 7), string(2, "AB")};
    // 16 bits plus 1 bit take three bytes. The lone Item bit lands at the top of the third byte in
    // big-endian (80) and at the bottom in little-endian (01).
    g[groupIndex(ParamGroup::Customize)] = {integer(16, 0xBEEF), item(1, {"no", "yes"}, 1)};
    return g;
}

// Each Setting block is fourteen bytes: 1 for the 3+5 bits, 2 for the 12+4 bits, 3 for the String,
// 1 for the 4-bit Integer, 2 for the second String, then 5 for the 3+32 bits.
const char *const kSettingBig = "55abc4486900905a00a2468acf00";
const char *const kSettingLittle = "aabc4a486900095a00c5b3a29100";

// One byte order with its expected Setting and Customize blocks. Both round-trip tests walk
// kOrders, so every check runs big-endian and then little-endian.
struct OrderCase {
    bool bigEndian;
    const char *setting;
    const char *customize;
};

const OrderCase kOrders[] = {
    {true, kSettingBig, "beef80"},
    {false, kSettingLittle, "efbe01"},
};

class SysParaBlockTest : public CoreTest {};

TEST_F(SysParaBlockTest, PacksTheSampleGroupsInBothByteOrders) {
    const ParamGroups groups = sampleGroups();
    for (const OrderCase &c : kOrders) {
        const QByteArray setting = hex(c.setting);
        EXPECT_EQ(packParamBlock(groups[0], c.bigEndian).toHex(), setting.toHex());
        // The system file is a two-byte head, then the UsrIf, Setting and Customize blocks in that
        // order. sysParaFileSize must give the same total, 2 + 3 + 14 + 3 = 22 bytes.
        const QByteArray sys = hex("0100") + hex("074142") + setting + hex(c.customize);
        EXPECT_EQ(buildSysParaFile(groups, c.bigEndian).toHex(), sys.toHex());
        EXPECT_EQ(sysParaFileSize(groups), sys.size());
        // The customer file is the Customize block alone, the same bytes as the tail of the system
        // file.
        EXPECT_EQ(buildCusParaFile(groups[2], c.bigEndian).toHex(), hex(c.customize).toHex());
    }
}

TEST_F(SysParaBlockTest, ReadsTheSampleBytesBackInBothByteOrders) {
    for (const OrderCase &c : kOrders) {
        ParamGroups read = sampleGroups();
        // Every value is reset first, so each value compared below must come from the bytes and
        // not from sampleGroups.
        for (ParamList &params : read)
            for (SysParam &p : params)
                p.resetValue();
        const QByteArray sys = hex("0100") + hex("074142") + hex(c.setting) + hex(c.customize);
        // readSysParaFile fills `read` in place and returns the two-byte head on its own.
        const SysParaHead head = readSysParaFile(read, sys, c.bigEndian);
        EXPECT_EQ(head.format, 1);
        EXPECT_FALSE(head.flag);
        const ParamGroups expected = sampleGroups();
        for (int g = 0; g < kParamGroupCount; ++g)
            for (int i = 0; i < expected[g].size(); ++i) {
                // The streamed group and index name the parameter that failed.
                EXPECT_EQ(read[g][i].value, expected[g][i].value) << g << ":" << i;
                EXPECT_EQ(read[g][i].text, expected[g][i].text) << g << ":" << i;
            }
    }
}

TEST_F(SysParaBlockTest, AFieldPastFourKibibytesIsPackedAndRead) {
    // The String moves the next fields to byte 4100, which is bit 32800. The 16-bit field fills
    // bytes 4100 and 4101 and the 7-bit field fills byte 4102, hence 4103 bytes.
    ParamList params = {string(4100, "x"), integer(16, 0x1234), integer(7, 0x55)};
    for (bool bigEndian : {true, false}) {
        const QByteArray block = packParamBlock(params, bigEndian);
        ASSERT_EQ(block.size(), 4103);
        EXPECT_EQ(block.mid(4100, 2).toHex(), bigEndian ? "1234" : "3412");
        // The 7-bit value sits at the top of its byte in big-endian, where 0x55 shifted left once
        // is 0xAA, and at the bottom in little-endian.
        EXPECT_EQ(static_cast<uint8_t>(block[4102]), bigEndian ? 0xAA : 0x55);
        ParamList read = params;
        // Zeroed so that unpackParamBlock has to recover both values from the block.
        read[1].value = read[2].value = 0;
        unpackParamBlock(read, block, bigEndian);
        EXPECT_EQ(read[1].value, 0x1234u);
        EXPECT_EQ(read[2].value, 0x55u);
    }
}

TEST_F(SysParaBlockTest, BitFieldsLeaveTheirNeighboursAndTheBufferEnd) {
    // Every byte starts as 0xFF, so any bit the write touches outside the field would show.
    QByteArray bytes(5, '\xFF');
    // A 32-bit zero from bit 7 spans bits 7 to 38 of the 40. Big-endian counts from the top of
    // byte 0, so it keeps that byte's top seven bits (fe) and the last bit of byte 4 (01).
    writeBitField(bytes, 7, 32, 0, true);
    EXPECT_EQ(bytes.toHex(), "fe00000001");
    bytes.fill('\xFF');
    // Little-endian counts from the bottom bit, so the kept bits are the low seven of byte 0 (7f)
    // and the top bit of byte 4 (80).
    writeBitField(bytes, 7, 32, 0, false);
    EXPECT_EQ(bytes.toHex(), "7f00000080");
    // Past the end: nothing written, zeros read.
    QByteArray shortBytes = hex("ff");
    // Bits 4 to 11 of a one-byte buffer: the four bits inside it are cleared, and the four past
    // its end are dropped.
    writeBitField(shortBytes, 4, 8, 0, true);
    EXPECT_EQ(shortBytes.toHex(), "f0");
    // Reading the same range fills the missing bits with zero. Big-endian puts the low nibble b in
    // the high half (0xB0), and little-endian puts the high nibble a in the low half (0x0A).
    EXPECT_EQ(readBitField(hex("ab"), 4, 8, true), 0xB0u);
    EXPECT_EQ(readBitField(hex("ab"), 4, 8, false), 0x0Au);
}

TEST_F(SysParaBlockTest, ShortSubFilesReadTheMissingValuesAsZeroAndWarn) {
    SystemParameters params;
    ParamDefinitions defs;
    defs.groups = sampleGroups();
    params.replaceDefinitions(defs);
    // Up to the middle of the Setting block's first String.
    const QByteArray sys = hex("0100") + hex("074142") + hex(kSettingBig).left(4);
    params.loadSysPara(sys, prompter);
    // One byte of the 16-bit Customize field, so it reads as 0xBE00 and the 1-bit Item reads as 0.
    params.loadCusPara(hex("be"), prompter);
    const ParamList &setting = params.group(ParamGroup::Setting);
    EXPECT_EQ(setting[2].value, 0xABCu);
    EXPECT_EQ(setting[4].text, QStringLiteral("H"));
    EXPECT_EQ(setting[5].value, 0u);
    EXPECT_EQ(setting[8].value, 0u);
    EXPECT_EQ(params.group(ParamGroup::Customize)[0].value, 0xBE00u);
    // One warning for each short file, naming the file and the byte count it got.
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_TRUE(prompter.shown()[0].text.contains("syspara.bin (9 bytes)"));
    EXPECT_TRUE(prompter.shown()[1].text.contains("cuspara.bin (1 bytes)"));
    // Unedited, both go back as they came.
    EXPECT_EQ(params.sysParaBytes(), std::optional<QByteArray>(sys));
    EXPECT_EQ(params.cusParaBytes(), hex("be"));
    // An edited value writes the whole layout.
    ASSERT_FALSE(params.setValueText(ParamGroup::Setting, 5, "3"));
    // After an edit the whole layout is written, so the nine bytes grow to the full size. The
    // unedited customer file keeps its one byte.
    EXPECT_EQ(params.sysParaBytes()->size(), sysParaFileSize(params.definitions().groups));
    EXPECT_EQ(params.cusParaBytes(), hex("be"));
    // Editing Customize writes all three bytes: 0xBE00, then the Item's 1 in the top bit (80).
    ASSERT_FALSE(params.setValueText(ParamGroup::Customize, 1, "yes"));
    EXPECT_EQ(params.cusParaBytes(), hex("be0080"));
}

TEST_F(SysParaBlockTest, DoubleByteTextIsCutAtACharacterBoundary) {
    // 936 is a double-byte code page, where each of these two characters takes two bytes.
    AnsiCodePage::set(936);
    ASSERT_TRUE(AnsiCodePage::isDoubleByte());
    ParamList params = {string(3, QStringLiteral("中文")), integer(8, 0x7E)};
    const QByteArray block = packParamBlock(params, true);
    // Only the first character fits in three bytes, because the second would need bytes 2 and 3.
    // Byte 2 is left zero and the Integer 7e follows.
    EXPECT_EQ(block.toHex(), "d6d0007e");
    // 2 + 2 bytes exceed 3, while 2 + 1 bytes fit exactly.
    EXPECT_FALSE(paramTextFits(QStringLiteral("中文"), 3));
    EXPECT_TRUE(paramTextFits(QStringLiteral("中a"), 3));
    unpackParamBlock(params, block, true);
    EXPECT_EQ(params[0].text, QStringLiteral("中"));
    // Sets code page 1252 again so that the tests that follow don't run under 936.
    AnsiCodePage::set(1252);
}

TEST_F(SysParaBlockTest, UseMarkClearedWritesNoSysParaButStillCusPara) {
    SystemParameters params;
    ParamDefinitions defs;
    defs.groups = sampleGroups();
    params.replaceDefinitions(defs);
    // With the use mark cleared, saveSysParaToFile writes nothing and reports 0 bytes, while the
    // customer file is still written with its 3 bytes.
    params.setUseSysPara(false);
    const QString sys = path("Temp/syspara.bin"), cus = path("Temp/cuspara.bin");
    QDir().mkpath(path("Temp"));
    EXPECT_EQ(params.saveSysParaToFile(sys, prompter), std::optional<int64_t>(0));
    EXPECT_FALSE(QFile::exists(sys));
    EXPECT_EQ(params.saveCusParaToFile(cus, prompter), std::optional<int64_t>(3));
    EXPECT_TRUE(QFile::exists(cus));
    params.setUseSysPara(true);
    // With the mark set again, an empty file name gives no size and one message.
    EXPECT_EQ(params.saveSysParaToFile(QString(), prompter), std::nullopt);
    EXPECT_EQ(prompter.texts().join('|'), "Save system parameter error,file name is null!!");
}

} // namespace
