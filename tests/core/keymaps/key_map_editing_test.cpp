// The key name list and its file, and the editing steps of the key-map editor.
#include "core_fixture.h"
#include "keymaps/key_map_editing.h"
#include "keymaps/key_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vantor;

namespace {

class KeyNamesTest : public CoreTest {
  protected:
    // cfg() is the path of the key name file inside the application's config folder, which these
    // tests read and write.
    QString cfg() const { return app.configFile(QString::fromLatin1(kKeyNameFileName)); }
};

TEST_F(KeyNamesTest, DefaultListAsTheBoxesSpellIt) {
    const QStringList &d = defaultKeyNames();
    // The list is pinned to 77 names with exact spellings at fixed indexes. An index past the end,
    // such as 77, gives "No Key Name".
    ASSERT_EQ(d.size(), 77);
    EXPECT_EQ(d[0], "KEY_NO_KEY");
    EXPECT_EQ(d[22], "EVENT_KEY_FORCE_EXIT");
    EXPECT_EQ(d[44], "KEY_LANGUAEG");
    EXPECT_EQ(d[49], "EDN_OF_USER_KEY");
    EXPECT_EQ(d[76], "KEY_BROW");
    EXPECT_EQ(keyFunctionName(d, 18), "KEY_POWER");
    EXPECT_EQ(keyFunctionName(d, 77), "No Key Name");
}

TEST_F(KeyNamesTest, ApplyAndResumeGoThroughKeyNameCfg) {
    // With no file, readKeyNames falls back to the default list.
    EXPECT_EQ(readKeyNames(cfg()), defaultKeyNames()); // no file
    QDir().mkpath(app.configPath);
    ASSERT_TRUE(applyKeyNames({"A", "B"}, cfg(), prompter));
    // Apply writes a [RCKEY] section with one comma-joined KEYNAME line in CR LF.
    EXPECT_EQ(readFile("Config/KeyName.cfg"), "[RCKEY]\r\nKEYNAME=A,B\r\n");
    EXPECT_EQ(readKeyNames(cfg()), (QStringList{"A", "B"}));
    ASSERT_TRUE(resumeKeyNames(cfg(), prompter));
    EXPECT_EQ(readKeyNames(cfg()), defaultKeyNames());
    // Apply and resume both succeed, yet only one success message appears over the two calls.
    EXPECT_EQ(prompter.texts(), QStringList{"Save IR Key Name list success"});
    EXPECT_EQ(prompter.shown()[0].title, "Save IR Key Name to File");

    QFile::remove(cfg());
    // A directory at the file's path makes the save fail, and the message carries the system error
    // text in parentheses.
    QDir().mkpath(cfg()); // a folder in the file's place
    EXPECT_FALSE(applyKeyNames({"A"}, cfg(), prompter));
    EXPECT_EQ(prompter.texts().last(), "Save IR Key Name list fails (Is a directory)");
}

TEST_F(KeyNamesTest, AFileListIsCutAt256Names) {
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("N%1").arg(i);
    writeFile("Config/KeyName.cfg", "[RCKEY]\nKEYNAME=" + many.join(',').toLatin1() + "\n");
    // Of 300 names in the file, only the first 256 are kept.
    EXPECT_EQ(readKeyNames(cfg()), many.mid(0, 256));
}

TEST_F(KeyNamesTest, AddNewChecksNameIndexAndCount) {
    QStringList names = defaultKeyNames();
    struct Case {
        QString name;
        QString index;
        QString message;
    };
    // Every refused add leaves the list as it was. The index is a position from 0 up to the
    // current count (77 for the default list), so it may append; anything else, including text, is
    // refused.
    const Case refused[] = {
        {"KEY_UP", "3", "Key name:KEY_UP already exists"},
        {"  ", "3", "Key name is blank"},
        {"A,B", "3", "Key name:A,B holds a \",\""},
        {"NEW", "78", "Key Index must be a number from 0 to 77"},
        {"NEW", "-1", "Key Index must be a number from 0 to 77"},
        {"NEW", "x", "Key Index must be a number from 0 to 77"},
    };
    for (const Case &c : refused) {
        prompter.clear();
        EXPECT_FALSE(addKeyName(names, c.name, c.index, prompter));
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
        EXPECT_EQ(prompter.shown()[0].title, "Add key name");
        EXPECT_EQ(names, defaultKeyNames());
    }
    // The name is trimmed, the return value is the index it went in at, and index 0 puts it first.
    EXPECT_EQ(addKeyName(names, " NEW ", "77", prompter), 77);
    EXPECT_EQ(addKeyName(names, "FIRST", "0", prompter), 0);
    EXPECT_EQ(names.first(), "FIRST");
    EXPECT_EQ(names.last(), "NEW");

    QStringList full;
    for (int i = 0; i < 256; ++i)
        full << QStringLiteral("N%1").arg(i);
    prompter.clear();
    // With 256 names every add is refused, even at a valid index.
    EXPECT_FALSE(addKeyName(full, "MORE", "255", prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"Key name max count is 256"});
}

TEST_F(KeyNamesTest, RemoveAndMoveKeepASelection) {
    QStringList names = {"A", "B", "C", "D"};
    // Moving A from 0 to 2 gives B,C,A,D and returns 2, the index to select next.
    EXPECT_EQ(moveKeyName(names, 0, 2), 2);
    EXPECT_EQ(names, (QStringList{"B", "C", "A", "D"}));
    EXPECT_EQ(moveKeyName(names, 3, 2), 2); // the up button
    EXPECT_EQ(names, (QStringList{"B", "C", "D", "A"}));
    // Removing the last entry selects the new last one, index 2. Removing index 0 keeps 0, and an
    // index out of range returns -1.
    EXPECT_EQ(removeKeyName(names, 3), 2); // the last one: the new last is selected
    EXPECT_EQ(removeKeyName(names, 0), 0);
    EXPECT_EQ(names, (QStringList{"C", "D"}));
    EXPECT_EQ(removeKeyName(names, 5), -1);
    EXPECT_EQ(keyFunctionFromText(names, "D"), 1);
    // Text that is not a name is taken as a number from 0 to 255, so "200" gives 200 and "256"
    // gives nullopt.
    EXPECT_EQ(keyFunctionFromText(names, "200"), 200);
    EXPECT_EQ(keyFunctionFromText(names, "256"), std::nullopt);
}

class KeyMapEditingTest : public CoreTest {
  protected:
    // Every confirmation is answered Yes unless a test changes it, so removals go ahead without
    // stopping.
    KeyMapEditingTest() { prompter.setDefaultQuestionAnswer(PromptAnswer::Yes); }
    KeyMaps maps;
};

TEST_F(KeyMapEditingTest, MapIndexesAsTyped) {
    // With 3 maps, 2 is kept and 3 becomes 0. Values above 3, or negative ones, become the last
    // index, 2. With no maps, any value gives 0.
    const std::tuple<int, int, int> cases[] = {
        // typed, map count, kept
        {3, 3, 0}, {2, 3, 2}, {4, 3, 2}, {-1, 3, 2}, {0, 0, 0}, {5, 0, 0}, {1, 1, 0},
    };
    for (const auto &[typed, count, kept] : cases)
        EXPECT_EQ(normalizeMapIndex(typed, count), kept) << typed << " of " << count;
    maps.ir.maps.resize(3);
    EXPECT_TRUE(setMapIndex(maps, KeyKind::Ir, MapIndex::Use, "2"));
    EXPECT_FALSE(setMapIndex(maps, KeyKind::Ir, MapIndex::Use, "x"));
    // "3" of 3 maps is accepted, but is stored as 0 by the same rule.
    EXPECT_TRUE(setMapIndex(maps, KeyKind::Ir, MapIndex::Use, "3"));
    EXPECT_EQ(maps.ir.useIndex, 0);
}

TEST_F(KeyMapEditingTest, AddAndRemoveMaps) {
    for (int i = 0; i < 255; ++i)
        ASSERT_TRUE(addKeyMap(maps, KeyKind::Fp, prompter));
    // Each add selects the new map for editing, so 255 adds leave the edit index at 254; the 256th
    // add is refused.
    EXPECT_EQ(maps.fp.editIndex, 254);
    EXPECT_FALSE(addKeyMap(maps, KeyKind::Fp, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"Key Maps Max number is 255"});
    EXPECT_EQ(prompter.shown()[0].title, "Add key maps");

    prompter.clear();
    maps.ir.maps.resize(3);
    maps.ir.maps[2].customerCode = 7;
    maps.ir.editIndex = 1;
    maps.ir.useIndex = 2;
    // Removing edit map 1 moves later maps down: the map with code 7 is now at 1. The map-in-use
    // index follows it from 2 to 1, and the edit index stays at 1.
    ASSERT_TRUE(removeKeyMap(maps, KeyKind::Ir, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"Are you sure to remove the Key maps(1)?"});
    EXPECT_EQ(prompter.shown()[0].title, "Remove Key Maps");
    ASSERT_EQ(maps.ir.maps.size(), 2u);
    EXPECT_EQ(maps.ir.maps[1].customerCode, 7);
    EXPECT_EQ(maps.ir.editIndex, 1);
    EXPECT_EQ(maps.ir.useIndex, 1);
    ASSERT_TRUE(removeKeyMap(maps, KeyKind::Ir, prompter));
    ASSERT_TRUE(removeKeyMap(maps, KeyKind::Ir, prompter));
    EXPECT_TRUE(maps.ir.maps.empty());
    EXPECT_EQ(maps.ir.editIndex, 0);
    EXPECT_EQ(maps.ir.useIndex, 0);

    prompter.setDefaultQuestionAnswer(PromptAnswer::No);
    // When the confirmation is answered No, nothing is removed and the call returns false.
    EXPECT_FALSE(removeKeyMap(maps, KeyKind::Fp, prompter));
    EXPECT_EQ(maps.fp.maps.size(), 255u);
}

TEST_F(KeyMapEditingTest, IrFieldsTakeOnlyWhatFits) {
    EXPECT_FALSE(setIrField(maps, IrField::CustomerCode, "1")); // no map
    maps.ir.maps.resize(1);
    // Codes accept a 0x or 0X prefix and must fit 0..255; they are shown upper-case with a 0X
    // prefix.
    EXPECT_TRUE(setIrField(maps, IrField::CustomerCode, "0X1f"));
    EXPECT_TRUE(setIrField(maps, IrField::CustomerCode1, "255"));
    for (const char *bad : {"256", "", "-1", "0X100", "abc"})
        EXPECT_FALSE(setIrField(maps, IrField::CustomerCode, bad)) << bad;
    EXPECT_EQ(irFieldText(maps, IrField::CustomerCode), "0X1F");
    EXPECT_EQ(irFieldText(maps, IrField::CustomerCode1), "0XFF");
    // The descriptor is trimmed and must then hold 1 to 8 characters.
    EXPECT_TRUE(setIrField(maps, IrField::Descriptor, "  ABCDEFGH "));
    EXPECT_FALSE(setIrField(maps, IrField::Descriptor, "ABCDEFGHI"));
    EXPECT_FALSE(setIrField(maps, IrField::Descriptor, " "));
    EXPECT_EQ(irFieldText(maps, IrField::Descriptor), "ABCDEFGH");
    EXPECT_TRUE(setDecodeMode(maps, 3));
    EXPECT_TRUE(setFrequency(maps, 2));
    EXPECT_EQ(maps.ir.maps[0].decodeMode, 3);
    EXPECT_EQ(maps.ir.maps[0].frequency, 2);
}

TEST_F(KeyMapEditingTest, AddAndRemoveKeys) {
    int offered = -1;
    const auto pick = [&](int code) {
        offered = code;
        return std::optional<int>(18);
    };
    // No FP map yet: one is added first; the dialog is offered code 0.
    ASSERT_TRUE(addKey(maps, KeyKind::Fp, pick, prompter));
    EXPECT_EQ(maps.fp.maps.size(), 1u);
    EXPECT_EQ(offered, 0);
    // Cancel in the dialog adds nothing.
    EXPECT_FALSE(addKey(
        maps, KeyKind::Fp, [](int) { return std::optional<int>(); }, prompter));
    for (int i = 1; i < 255; ++i)
        ASSERT_TRUE(addKey(maps, KeyKind::Fp, pick, prompter));
    EXPECT_EQ(offered, 254);
    // At 255 keys the next add is refused with the message shown below.
    EXPECT_FALSE(addKey(maps, KeyKind::Fp, pick, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"Keys max number is 256"});
    EXPECT_EQ(prompter.shown()[0].title, "Add new key");

    prompter.clear();
    maps.re = {1, 2, 3};
    // Removing asks for confirmation first, and a later index out of range returns false.
    ASSERT_TRUE(removeKey(maps, KeyKind::Re, 1, prompter));
    EXPECT_EQ(maps.re, (KeyList{1, 3}));
    EXPECT_EQ(prompter.texts(), QStringList{"Are you sure to remove the selected IRKey?"});
    EXPECT_EQ(prompter.shown()[0].title, "Remove Selected Satellite(s)");
    EXPECT_FALSE(removeKey(maps, KeyKind::Re, 2, prompter));
    // A key function must fit 0..255.
    EXPECT_TRUE(setKeyFunction(maps, KeyKind::Re, 1, 255));
    EXPECT_FALSE(setKeyFunction(maps, KeyKind::Re, 1, 256));
    EXPECT_EQ(maps.re, (KeyList{1, 255}));
}

TEST_F(KeyMapEditingTest, ShowingAndResetKeyFields) {
    // Up to 256 keys can be shown; 257 is refused with one message.
    EXPECT_TRUE(keysShowable(KeyList(256, 0), prompter));
    EXPECT_FALSE(keysShowable(KeyList(257, 0), prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"Keys max number is 256"});
    EXPECT_EQ(prompter.shown()[0].title, "Show Key Maps");

    EXPECT_TRUE(setResetKeyEnabled(maps, true));
    // The raw code takes decimal or 0x text and must fit 32 bits. The delay must fit 0..255.
    EXPECT_TRUE(setResetRawCode(maps, "4294967295"));
    EXPECT_EQ(maps.reset.values.rawCode, 0xFFFFFFFFu);
    EXPECT_TRUE(setResetRawCode(maps, "0x05fafa05"));
    EXPECT_EQ(maps.reset.values.rawCode, 0x05FAFA05u);
    EXPECT_FALSE(setResetRawCode(maps, "4294967296"));
    EXPECT_TRUE(setResetDelay(maps, "255"));
    EXPECT_FALSE(setResetDelay(maps, "256"));
    // The default event 300 is accepted here, while trigger key 256 is refused.
    EXPECT_TRUE(setResetDefaultEvent(maps, 300));
    EXPECT_FALSE(setResetTriggerKey(maps, 256));
}

} // namespace
