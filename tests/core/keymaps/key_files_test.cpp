// The key sub-files against bytes written out by hand from their layouts, in both byte
// orders; damaged files; a bank's key maps reset before the next bank loads; the writers'
// failures.
#include "keymaps/key_file_codec.h"
#include "keymaps/key_names.h"
#include "shell/prompter.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Each int is cut to one char, so values like 0xFF or 255 can be listed as plain numbers in
// expected files.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}

// Two maps of 3 and 0 keys; map 0 on the fifth decode mode of the byte order's list
// (big-endian TIMING, little-endian SW_NEC), map in use 1.
IrKeyMaps twoIrMaps() {
    IrKeyMaps maps;
    IrKeyMap a;
    a.customerCode = 0x12;
    a.customerCode1 = 0x34;
    // This is a position in the byte order's list of decode modes, not the code written in the
    // file; twoIrMapsFile shows 4 big-endian and 5 little-endian for it.
    a.decodeMode = 4;
    a.frequency = 1;
    a.descriptor = "REMOTE";
    // Only the first map has keys; the second map's key count is 0, so all three key bytes in the
    // file belong to map 0.
    a.keys = {1, 2, 18};
    IrKeyMap b;
    b.customerCode = 0xFF;
    b.decodeMode = 2;
    b.frequency = 3;
    b.descriptor = "ABCDEFGH";
    maps.maps = {a, b};
    maps.useIndex = 1;
    return maps;
}

// Header of four bytes, whose last two are the map count 2 and the map in use 1. Then one 14-byte
// record per map, then the keys of every map in map order, giving 4 + 28 + 3 bytes.
QByteArray twoIrMapsFile(bool little) {
    QByteArray b = bytes({1, 0, 2, 1});
    // customer codes, decode code (TIMING 4 / SW_NEC 5), frequency, key count 3, descriptor
    b += bytes({0x12, 0x34, little ? 5 : 4, 1});
    // The key count is the only two-byte field in a record, so it is the only one that changes
    // with byte order; "REMOTE" is padded to eight bytes with zeros.
    b += little ? bytes({3, 0}) : bytes({0, 3});
    b += bytes({'R', 'E', 'M', 'O', 'T', 'E', 0, 0});
    b += bytes({0xFF, 0x00, 2, 3, 0, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'});
    b += bytes({1, 2, 18});
    return b;
}

void expectSameIr(const IrKeyMaps &got, const IrKeyMaps &want) {
    // Sizes are asserted first so that the loop over want.maps never indexes past the end of
    // got.maps.
    ASSERT_EQ(got.maps.size(), want.maps.size());
    EXPECT_EQ(got.useIndex, want.useIndex);
    for (size_t i = 0; i < want.maps.size(); ++i) {
        const IrKeyMap &g = got.maps[i], &w = want.maps[i];
        EXPECT_EQ(g.customerCode, w.customerCode) << i;
        EXPECT_EQ(g.customerCode1, w.customerCode1) << i;
        EXPECT_EQ(g.decodeMode, w.decodeMode) << i;
        EXPECT_EQ(g.frequency, w.frequency) << i;
        EXPECT_EQ(g.descriptor, w.descriptor) << i;
        EXPECT_EQ(g.keys, w.keys) << i;
    }
}

// Writes and reads back the same maps in both byte orders. The output must match the hand-built
// bytes exactly, and no message may be shown.
TEST(KeyFiles, IrMapsInBothByteOrders) {
    for (bool little : {false, true}) {
        SCOPED_TRACE(little);
        ScriptedPrompter prompter;
        const auto written = encodeIrKeyFile(twoIrMaps(), little, prompter);
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, twoIrMapsFile(little));
        EXPECT_EQ(written->size(), 4 + 28 + 3);
        IrKeyMaps read;
        ASSERT_TRUE(decodeIrKeyFile(twoIrMapsFile(little), little, "irkey.bin", read, prompter));
        expectSameIr(read, twoIrMaps());
        EXPECT_TRUE(prompter.shown().isEmpty());
    }
}

// A worked example: little-endian position 4 is written as 5, and position 8 becomes 9, which is
// above 8 and so is written as 0. On reading, little-endian code 4 gives position 3 and code 9
// gives 0, while big-endian code 5 gives 0.
TEST(KeyFiles, DecodeModeFollowsTheByteOrder) {
    struct Case {
        bool little;
        int position;
        int code;
    };
    // Writing: big-endian positions 5 and above become 0; little-endian positions from 4 on
    // move up one, results above 8 become 0.
    const Case writes[] = {{false, 0, 0}, {false, 4, 4}, {false, 5, 0}, {false, 7, 0},
                           {true, 3, 3},  {true, 4, 5},  {true, 7, 8},  {true, 8, 0}};
    for (const Case &c : writes)
        EXPECT_EQ(decodeModeToFile(c.position, c.little), c.code) << c.little << c.position;
    // Reading: big-endian codes above 4 become 0; little-endian codes above 8 become 0 and
    // codes 4..8 move down one.
    const Case reads[] = {{false, 4, 4}, {false, 0, 5}, {false, 0, 9}, {true, 3, 4},
                          {true, 4, 5},  {true, 7, 8},  {true, 0, 9},  {true, 2, 2}};
    for (const Case &c : reads)
        EXPECT_EQ(decodeModeFromFile(c.code, c.little), c.position) << c.little << c.code;
}

TEST(KeyFiles, TimingMapOfABigEndianBankReadsAsRc6InALittleEndianOne) {
    ScriptedPrompter prompter;
    IrKeyMaps maps = twoIrMaps();
    maps.maps[0].decodeMode = 4; // TIMING
    const auto big = encodeIrKeyFile(maps, false, prompter);
    ASSERT_TRUE(big);
    // Byte 4 + 2 is the decode code of map 0: four header bytes, then two customer-code bytes.
    EXPECT_EQ(static_cast<uint8_t>((*big)[4 + 2]), 4);
    // The same bytes with the little-endian key count.
    QByteArray asLittle = *big;
    // Bytes 8 and 9 hold map 0's key count. Swapping them lets the little-endian reader get the
    // same count of 3, so only the decode code is read differently.
    std::swap(asLittle[4 + 4], asLittle[4 + 5]);
    IrKeyMaps read;
    ASSERT_TRUE(decodeIrKeyFile(asLittle, true, "irkey.bin", read, prompter));
    // Big-endian code 4 read in little-endian order is position 3, and the little-endian name list
    // calls that position RC6.
    EXPECT_EQ(decodeModeNames(true)[read.maps[0].decodeMode], "RC6");
}

TEST(KeyFiles, FrontPanelReAndResetKeyFiles) {
    FpKeyMaps fp;
    fp.maps = {{1, 2, 3}, {}, {19}};
    fp.useIndex = 2;
    // FP layout: two leading bytes, map count 3, map in use 2, then every map's key count (3, 0,
    // 1), then all keys in order. The encoder takes no byte order, so the same bytes are expected
    // in both passes.
    const QByteArray fpFile = bytes({1, 0, 3, 2, 3, 0, 1, 1, 2, 3, 19});
    ResetKey reset;
    reset.enabled = true;
    reset.values = {0x11223344, 0x0042, 18, 6};
    for (bool little : {false, true}) {
        SCOPED_TRACE(little);
        ScriptedPrompter prompter;
        EXPECT_EQ(encodeFpKeyFile(fp, prompter), fpFile);
        FpKeyMaps fpRead;
        ASSERT_TRUE(decodeFpKeyFile(fpFile, "fpkey.bin", fpRead, prompter));
        EXPECT_EQ(fpRead.maps, fp.maps);
        EXPECT_EQ(fpRead.useIndex, 2);

        // The RE file is just the key bytes, one per key, with no header.
        EXPECT_EQ(encodeReKeyFile({4, 0, 255}, prompter), bytes({4, 0, 255}));
        KeyList re;
        ASSERT_TRUE(decodeReKeyFile(bytes({4, 0, 255}), "rekey.bin", re, prompter));
        EXPECT_EQ(re, (KeyList{4, 0, 255}));

        // The 8 reset bytes are a 4-byte raw code, a 2-byte default event, the trigger key and the
        // delay; only the first two fields flip with byte order. The 77 passed to the encoder is
        // the count of key names.
        const QByteArray spFile = little ? bytes({0x44, 0x33, 0x22, 0x11, 0x42, 0x00, 18, 6})
                                         : bytes({0x11, 0x22, 0x33, 0x44, 0x00, 0x42, 18, 6});
        EXPECT_EQ(encodeResetKeyFile(reset, little, 77, prompter), spFile);
        ResetKey read;
        ASSERT_TRUE(decodeResetKeyFile(spFile, little, "spkey.bin", read, prompter));
        EXPECT_TRUE(read.enabled);
        EXPECT_EQ(read.values, reset.values);
        EXPECT_TRUE(prompter.shown().isEmpty());
    }
}

TEST(KeyFiles, NothingToWriteIsAnEmptyFileNotAFailure) {
    ScriptedPrompter prompter;
    // Empty maps and a reset key left at its default encode to an engaged empty array, not to a
    // failed optional.
    EXPECT_EQ(encodeIrKeyFile({}, false, prompter), QByteArray());
    EXPECT_EQ(encodeFpKeyFile({}, prompter), QByteArray());
    EXPECT_EQ(encodeReKeyFile({}, prompter), QByteArray());
    EXPECT_EQ(encodeResetKeyFile({}, false, 77, prompter), QByteArray());
}

TEST(KeyFiles, DamagedFilesFailWithAMessageAndLeaveTheKindEmpty) {
    struct Case {
        const char *what;
        KeyKind kind; // Re stands for both rekey.bin and (with reset) spkey.bin
        bool reset;
        QByteArray file;
        QString message;
        QString title;
    };
    // Dropping the last key byte gives 34 of the 35 bytes the two maps need.
    QByteArray irCut = twoIrMapsFile(false);
    irCut.chop(1);
    // IR: 2 maps need 4 + 2·14 = 32 bytes, and 3 keys make 35. A map count of 1 with a key count
    // of 0xFFFF needs 4 + 14 + 65535 = 65553. FP: 3 maps need 4 + 3 count bytes = 7, and counts of
    // 2 and 200 need 6 + 202 = 208. Reset files must be exactly 8 bytes.
    const Case cases[] = {
        {"IR header", KeyKind::Ir, false, bytes({1, 0}),
         "Parse IRMaps error! File:/t/irkey.bin is too short: 2 bytes, 4 needed.",
         "Parse IRMaps file"},
        {"IR records", KeyKind::Ir, false, twoIrMapsFile(false).left(4 + 20),
         "Parse IRMaps error! File:/t/irkey.bin is too short: 24 bytes, 32 needed.",
         "Parse IRMaps file"},
        {"IR keys", KeyKind::Ir, false, irCut,
         "Parse IRMaps error! File:/t/irkey.bin is too short: 34 bytes, 35 needed.",
         "Parse IRMaps file"},
        {"IR key count of 0xFFFF", KeyKind::Ir, false,
         bytes({1, 0, 1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 7}),
         "Parse IRMaps error! File:/t/irkey.bin is too short: 19 bytes, 65553 needed.",
         "Parse IRMaps file"},
        {"FP counts", KeyKind::Fp, false, bytes({1, 0, 3, 0, 1}),
         "Parse FPMaps error! File:/t/fpkey.bin is too short: 5 bytes, 7 needed.",
         "Parse FPMaps file"},
        {"FP keys", KeyKind::Fp, false, bytes({1, 0, 2, 0, 2, 200, 1, 2}),
         "Parse FPMaps error! File:/t/fpkey.bin is too short: 8 bytes, 208 needed.",
         "Parse FPMaps file"},
        {"RE empty", KeyKind::Re, false, QByteArray(),
         "Parse REMaps error! File :/t/rekey.bin lenght = 0.", "Parse REMaps file"},
        {"reset key of 7 bytes", KeyKind::Re, true, QByteArray(7, '\1'),
         "Parse SPMaps error! File :/t/spkey.bin lenght(7) <> 8.", "Parse REMaps file"},
        {"reset key of 9 bytes", KeyKind::Re, true, QByteArray(9, '\1'),
         "Parse SPMaps error! File :/t/spkey.bin lenght(9) <> 8.", "Parse REMaps file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompter;
        KeyMaps maps;
        KeyMaps before;
        // The maps start full in every kind, so the checks after the load show that a failure in
        // one sub-file empties all four kinds and disables the reset key.
        before.ir = twoIrMaps();
        before.fp.maps = {{1}};
        before.re = {9};
        before.reset.enabled = true;
        KeySubFiles files;
        if (c.kind == KeyKind::Ir)
            files.ir = c.file;
        else if (c.kind == KeyKind::Fp)
            files.fp = c.file;
        else if (c.reset)
            files.reset = c.file;
        else
            files.re = c.file;
        maps = before;
        EXPECT_FALSE(loadKeySubFiles(maps, files, false, "/t", prompter));
        ASSERT_EQ(prompter.shown().size(), 1);
        // The message texts and titles are compared verbatim, including spelling and spacing, so
        // any change to them must be matched here.
        EXPECT_EQ(prompter.shown()[0].text, c.message);
        EXPECT_EQ(prompter.shown()[0].title, c.title);
        EXPECT_TRUE(maps.ir.maps.empty());
        EXPECT_TRUE(maps.fp.maps.empty());
        EXPECT_TRUE(maps.re.empty());
        EXPECT_FALSE(maps.reset.enabled);
    }
}

TEST(KeyFiles, MissingFilesNameThemselves) {
    ScriptedPrompter prompter;
    IrKeyMaps ir = twoIrMaps();
    // For a missing file the path is joined to "not exist." with no space, and the IR maps passed
    // in are emptied even though nothing was read.
    EXPECT_FALSE(parseIrKeyFile("/nowhere/irkey.bin", false, ir, prompter));
    EXPECT_TRUE(ir.maps.empty());
    ResetKey reset;
    EXPECT_FALSE(parseResetKeyFile("/nowhere/spkey.bin", false, reset, prompter));
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Parse IRMaps error! File:/nowhere/irkey.binnot exist.",
                           "Parse SPMaps error! File :/nowhere/spkey.binnot exist."}));
}

TEST(KeyFiles, EveryKindIsResetBeforeABankLoads) {
    ScriptedPrompter prompter;
    KeyMaps maps;
    KeySubFiles first;
    first.ir = twoIrMapsFile(false);
    // These two bytes make an RE list of keys 1 and 2.
    first.re = bytes({1, 2});
    ASSERT_TRUE(loadKeySubFiles(maps, first, false, "/t", prompter));
    ASSERT_EQ(maps.ir.maps.size(), 2u);

    // The next bank has only fpkey.bin: nothing of the first bank stays, nothing is saved.
    KeySubFiles second;
    // One FP map, map in use 0, one key, key 7.
    second.fp = bytes({1, 0, 1, 0, 1, 7});
    ASSERT_TRUE(loadKeySubFiles(maps, second, false, "/t", prompter));
    EXPECT_TRUE(maps.ir.maps.empty());
    EXPECT_TRUE(maps.re.empty());
    const auto saved = saveKeySubFiles(maps, false, 77, prompter);
    ASSERT_TRUE(saved);
    // Kinds the second bank lacked come back as empty optionals, so saving writes no sub-file for
    // them.
    EXPECT_FALSE(saved->ir);
    EXPECT_FALSE(saved->re);
    EXPECT_FALSE(saved->reset);
    EXPECT_EQ(saved->fp, second.fp);
}

TEST(KeyFiles, AResetKeyNobodyEditedIsWrittenBackAsItWas) {
    // Delay 0 and an event past the name list: the editor's checks would refuse both.
    const QByteArray file = bytes({0x05, 0xFA, 0xFA, 0x05, 0x01, 0x00, 18, 0});
    ScriptedPrompter prompter;
    KeyMaps maps;
    KeySubFiles files;
    files.reset = file;
    ASSERT_TRUE(loadKeySubFiles(maps, files, false, "/t", prompter));
    auto saved = saveKeySubFiles(maps, false, 77, prompter);
    ASSERT_TRUE(saved);
    // The reset key was not edited, so it is written back byte for byte without the editor's
    // checks.
    EXPECT_EQ(saved->reset, file);

    // Once edited, the checks apply and the save fails instead of dropping the sub-file.
    maps.reset.values.triggerKey = 19;
    // After an edit, delay 0 is refused, and the whole save fails with one message instead of
    // leaving spkey.bin out.
    EXPECT_FALSE(saveKeySubFiles(maps, false, 77, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"Special key set error"});
    maps.reset.values.delay = 6;
    EXPECT_FALSE(saveKeySubFiles(maps, false, 77, prompter)); // event 256 of 77 names
    maps.reset.values.defaultEvent = 22;
    saved = saveKeySubFiles(maps, false, 77, prompter);
    ASSERT_TRUE(saved);
    // With the event at 22, the saved bytes show the new default event, trigger key 19 and delay 6
    // after the unchanged raw code.
    EXPECT_EQ(saved->reset, bytes({0x05, 0xFA, 0xFA, 0x05, 0x00, 22, 19, 6}));
}

TEST(KeyFiles, AMapTooBigForItsFileFailsTheWriter) {
    ScriptedPrompter prompter;
    FpKeyMaps fp;
    // One FP map of 256 keys, and then 256 empty IR maps, go past what their files can count. Each
    // writer fails and shows one message.
    fp.maps = {KeyList(256, 1)};
    EXPECT_FALSE(encodeFpKeyFile(fp, prompter));
    IrKeyMaps ir;
    ir.maps.resize(256);
    EXPECT_FALSE(encodeIrKeyFile(ir, false, prompter));
    EXPECT_EQ(prompter.shown().size(), 2);
}

} // namespace
