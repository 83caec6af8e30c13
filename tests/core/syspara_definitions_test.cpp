// Parameter definitions: the definition text, the definition files and the definition
// manager's operations.
#include "core_fixture.h"

#include "syspara/definition_file.h"
#include "syspara/definition_manager.h"
#include "syspara/param_definitions.h"
#include "syspara/param_values.h"
#include "syspara/system_parameters.h"

namespace {

using namespace vantor;

TEST(SysParaDefinitionText, DefaultUsrIfDefinitionsParseAndFormatBack) {
    // kDefaultUsrIfDefinitions holds seven entries. Formatting the parsed list gives back the same
    // text, so each entry is written in the form it was read.
    const DefinitionParse parse = parseDefinitions(QLatin1String(kDefaultUsrIfDefinitions));
    ASSERT_TRUE(parse.ok());
    ASSERT_EQ(parse.params.size(), 7);
    const SysParam &color = parse.params[1];
    EXPECT_EQ(color.name, "ObjectColor:");
    EXPECT_EQ(color.type, ParamType::String);
    EXPECT_EQ(color.length, 36);
    EXPECT_FALSE(color.visible);
    EXPECT_FALSE(color.editable);
    EXPECT_EQ(parse.params[2].length, 9);
    EXPECT_EQ(parse.params[6].type, ParamType::Integer);
    EXPECT_EQ(parse.params[6].length, 8);
    EXPECT_EQ(formatDefinitions(parse.params), QLatin1String(kDefaultUsrIfDefinitions));

    // The fifth dot field 0 clears editable, and the text after the last dot splits on commas into
    // the items.
    const DefinitionParse items = parseDefinitions("Mode.0.2.1.0.Off,On,Auto");
    ASSERT_TRUE(items.ok());
    EXPECT_EQ(items.params[0].items, QStringList({"Off", "On", "Auto"}));
    EXPECT_FALSE(items.params[0].editable);
    // Blanks alone parse without error, unlike ";" below, which gives the count-0 message.
    EXPECT_TRUE(parseDefinitions("  ").ok());
}

TEST(SysParaDefinitionText, EveryFaultyEntryEmptiesTheGroupWithItsMessage) {
    // Each case has one faulty entry, and any fault empties the whole list even when an earlier
    // entry is well formed. An entry needs six dot fields, the last of which may be empty
    // ("A.x.8.1.1."), and seven are refused. Lengths are checked by type: 33 for type 0, 0 for
    // type 2, and 4 or -8 for type 1 are out of range.
    const struct {
        const char *value;
        const char *message;
    } cases[] = {
        {"A.0.8.1.1", "Pase System parameter error"},
        {"A.0.8.1.1.a;B.0.8.1.1", "Pase System parameter error"},
        {"A.0.8.1.1.a.b", "Pase System parameter error"},
        {"A.x.8.1.1.", "Pase System parameter error,Param type is not Numer"},
        {"A.7.8.1.1.", "Pase System parameter error,Param type is out of range(0-2)"},
        {"A.0.y.1.1.a", "Pase System parameter error,Param Lenght is not Numer"},
        {"A.0.33.1.1.a", "Pase System parameter error,Param Lenght is out of range"},
        {"A.2.0.1.1.", "Pase System parameter error,Param Lenght is out of range"},
        {"A.1.4.1.1.", "Pase System parameter error,Param Lenght is out of range"},
        {"A.1.-8.1.1.", "Pase System parameter error,Param Lenght is out of range"},
        {";", "Pase System parameter error parameter count = 0"},
    };
    // The value is streamed so that a failing case names its entry.
    for (const auto &c : cases) {
        const DefinitionParse parse = parseDefinitions(QLatin1String(c.value));
        EXPECT_EQ(parse.error, QLatin1String(c.message)) << c.value;
        EXPECT_TRUE(parse.params.isEmpty()) << c.value;
    }
}

// A Config folder with factory and working definition files.
class SysParaDefinitionsTest : public CoreTest {
  protected:
    // Only the factory file is written here, and the tests that need a working SysPara.cfg write
    // it themselves.
    SysParaDefinitionsTest() {
        writeFile("Config/DefaultSysPara.cfg", kFactory);
        params.setConfigFolder(app.configPath);
    }

    // CRLF lines with one entry per group. The first test compares the seeded working file to
    // these exact bytes.
    static constexpr const char *kFactory = "[SETTPARA]\r\nPARAM=Volume.2.6.1.1.\r\n"
                                            "[USRIFPARA]\r\nPARAM=Logo.2.8.1.1.\r\n"
                                            "[CUSTOMIZEPARA]\r\nPARAM=Id.2.32.1.1.\r\n";
    SystemParameters params;
};

TEST_F(SysParaDefinitionsTest, FirstLoadSeedsTheWorkingFileFromTheFactoryFile) {
    // No working file exists yet, so openDefinitions copies the factory bytes unchanged, CRLF
    // included.
    params.openDefinitions(prompter);
    EXPECT_EQ(readFile("Config/SysPara.cfg"), QByteArray(kFactory));
    EXPECT_EQ(params.group(ParamGroup::Setting)[0].name, "Volume");
    EXPECT_EQ(params.group(ParamGroup::Customize)[0].length, 32);
    // An existing working file is kept.
    writeFile("Config/SysPara.cfg", "[SETTPARA]\nPARAM=Other.2.8.1.1.\n");
    params.openDefinitions(prompter);
    EXPECT_EQ(params.group(ParamGroup::Setting)[0].name, "Other");
    // No UsrIf definitions: the default ones.
    EXPECT_EQ(params.group(ParamGroup::UsrIf).size(), 7);
    EXPECT_TRUE(params.group(ParamGroup::Customize).isEmpty());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(SysParaDefinitionsTest, TheShippedFactoryFileHoldsTheDefaultUsrIfDefinitions) {
    // Reads the shipped file directly, with no working copy involved.
    const ParamDefinitions defs =
        loadDefinitionFile(QStringLiteral(VANTOR_PACKAGING_CONFIG "/DefaultSysPara.cfg"), prompter);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_TRUE(defs.allParsed());
    EXPECT_EQ(formatDefinitions(defs.groups[groupIndex(ParamGroup::UsrIf)]),
              QLatin1String(kDefaultUsrIfDefinitions));
    // Setting and Customize definitions give a new user pages to edit (an empty Setting
    // group leaves the value pages blank).
    const QList<SysParam> &setting = defs.groups[groupIndex(ParamGroup::Setting)];
    // Only lower bounds are checked, so entries added to the shipped file keep this passing.
    ASSERT_GE(setting.size(), 10);
    EXPECT_EQ(setting[0].name, "Menu Language:");
    EXPECT_EQ(setting[0].items.size(), 9);
    EXPECT_GE(defs.groups[groupIndex(ParamGroup::Customize)].size(), 5);
}

TEST_F(SysParaDefinitionsTest, AGroupThatFailedToLoadIsWrittenBackAsItWas) {
    // The Setting entry has four fields, so only that group fails and stays empty.
    writeFile("Config/SysPara.cfg", "[SETTPARA]\nPARAM=Bad.2.8.1\n[USRIFPARA]\nPARAM=U.2.8.1.1.\n"
                                    "[CUSTOMIZEPARA]\nPARAM=C.2.8.1.1.\n");
    params.openDefinitions(prompter);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].title, "Pase System parameter error");
    EXPECT_EQ(prompter.shown()[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(params.group(ParamGroup::Setting).isEmpty());
    EXPECT_EQ(params.group(ParamGroup::UsrIf)[0].name, "U");

    DefinitionManager manager(params);
    // nullptr means there is no pending form to apply before switching groups.
    ASSERT_TRUE(manager.chooseGroup(ParamGroup::Customize, nullptr, prompter));
    manager.clear();
    // Only Customize is rewritten. The failed Setting text goes back exactly as read, LF line ends
    // included, and the cleared group becomes an empty PARAM=.
    ASSERT_TRUE(manager.apply(nullptr, prompter));
    EXPECT_EQ(prompter.shown().last().text, "Parameter save OK");
    EXPECT_EQ(readFile("Config/SysPara.cfg"),
              "[SETTPARA]\nPARAM=Bad.2.8.1\n[USRIFPARA]\nPARAM=U.2.8.1.1.\n"
              "[CUSTOMIZEPARA]\nPARAM=\n");
}

TEST_F(SysParaDefinitionsTest, ImportWritesOnlyAFileThatParsedWhole) {
    params.openDefinitions(prompter);
    // A value is set first to show that a refused import leaves values alone as well as
    // definitions.
    ASSERT_TRUE(params.setValueText(ParamGroup::Setting, 0, "12") == std::nullopt);
    DefinitionManager manager(params);
    writeFile("import.cfg", "[SETTPARA]\nPARAM=New.2.8.1.1.\n[CUSTOMIZEPARA]\nPARAM=x.y\n");
    // The import's Customize entry "x.y" fails to parse, so neither the working file nor the
    // loaded definitions change.
    EXPECT_FALSE(manager.importFrom(path("import.cfg"), prompter));
    EXPECT_EQ(readFile("Config/SysPara.cfg"), QByteArray(kFactory));
    EXPECT_EQ(params.group(ParamGroup::Setting)[0].name, "Volume");
    EXPECT_EQ(params.group(ParamGroup::Setting)[0].value, 12u);
    EXPECT_EQ(prompter.shown().size(), 2); // the parse error, then the refusal

    // The import has no USRIFPARA section, so that group takes the seven defaults.
    writeFile("import.cfg", "[SETTPARA]\nPARAM=New.2.8.1.1.\n[CUSTOMIZEPARA]\nPARAM=C.1.16.1.1.\n");
    ASSERT_TRUE(manager.importFrom(path("import.cfg"), prompter));
    EXPECT_EQ(params.group(ParamGroup::Setting)[0].name, "New");
    EXPECT_EQ(params.group(ParamGroup::UsrIf).size(), 7);
    // Type 1 keeps its length in bytes: the 16 in the text becomes length 2, and the written file
    // shows 16 again.
    EXPECT_EQ(params.group(ParamGroup::Customize)[0].length, 2);
    const QByteArray written = readFile("Config/SysPara.cfg");
    EXPECT_TRUE(written.contains("PARAM=New.2.8.1.1.\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("PARAM=C.1.16.1.1.\r\n")) << written.constData();
}

TEST_F(SysParaDefinitionsTest, ResumeAndExport) {
    writeFile("Config/SysPara.cfg", "[SETTPARA]\nPARAM=Mine.2.8.1.1.\n");
    params.openDefinitions(prompter);
    DefinitionManager manager(params);
    ASSERT_TRUE(manager.chooseGroup(ParamGroup::Setting, nullptr, prompter));

    // Queued answers go to the next prompts in order.
    prompter.queue(PromptAnswer::No);
    // Answering No returns false and keeps the working definitions.
    EXPECT_FALSE(manager.resume(prompter));
    EXPECT_EQ(params.group(ParamGroup::Setting)[0].name, "Mine");
    prompter.queue(PromptAnswer::Yes);
    // Answering Yes replaces the working file with the factory bytes and reloads the manager's
    // working copy.
    ASSERT_TRUE(manager.resume(prompter));
    EXPECT_EQ(prompter.shown().last().title, "Resume factory Parameter");
    EXPECT_EQ(readFile("Config/SysPara.cfg"), QByteArray(kFactory));
    EXPECT_EQ(manager.workingCopy()[0].name, "Volume");

    // Export applies the pending form first, then writes the three groups.
    ParamForm form = paramForm(manager.workingCopy()[0], 0);
    form.name = "Loudness";
    ASSERT_TRUE(manager.exportTo(path("out.cfg"), &form, prompter));
    // Sections are written with CRLF line ends and a blank line between them.
    EXPECT_EQ(readFile("out.cfg"), "[SETTPARA]\r\nPARAM=Loudness.2.6.1.1.\r\n\r\n"
                                   "[USRIFPARA]\r\nPARAM=Logo.2.8.1.1.\r\n\r\n"
                                   "[CUSTOMIZEPARA]\r\nPARAM=Id.2.32.1.1.\r\n");
    // The applied form reaches the working file too, not just the exported one.
    EXPECT_TRUE(readFile("Config/SysPara.cfg").contains("Loudness"));
}

// Three Setting entries: A is a type 0 of 2 bits with items x and y, B is a type 2 of 8 bits, and
// C is a type 1 of 16 bits.
class SysParaManagerTest : public SysParaDefinitionsTest {
  protected:
    // Setting is chosen here so that commit, select and add work on these three.
    SysParaManagerTest() {
        writeFile("Config/SysPara.cfg", "[SETTPARA]\nPARAM=A.0.2.1.1.x,y;B.2.8.1.1.;C.1.16.1.1.\n");
        params.openDefinitions(prompter);
        EXPECT_TRUE(manager.chooseGroup(ParamGroup::Setting, nullptr, prompter));
    }
    // Built after the base constructor sets the config folder but before the body above opens the
    // definitions. chooseGroup in the body then reads them.
    DefinitionManager manager{params};
};

TEST_F(SysParaManagerTest, CommitChecksTheFormInOrder) {
    // A valid form for A at position 0, which each case below breaks in one field.
    const ParamForm good = paramForm(manager.workingCopy()[0], 0);
    // Copies the valid form and applies one change to the copy.
    const auto with = [&](auto change) {
        ParamForm f = good;
        change(f);
        return f;
    };
    const struct {
        ParamForm form;
        ParamFormField field;
        const char *message;
    } cases[] = {
        {with([](ParamForm &f) { f.position = "3"; }), ParamFormField::Position,
         "'Parameter idx' out of range(0-2)!"},
        {with([](ParamForm &f) { f.newPosition = "x"; }), ParamFormField::NewPosition,
         "'Parameter New Idx' out of range(0-2)!"},
        {with([](ParamForm &f) { f.newPosition = "500"; }), ParamFormField::NewPosition,
         "'Parameter New Idx' out of range(0-2)!"},
        {with([](ParamForm &f) { f.name = "  "; }), ParamFormField::Name,
         "'Parameter Name' can not be empty!"},
        {with([](ParamForm &f) { f.name = "a.b"; }), ParamFormField::Name,
         "'Parameter Name' can not contain '.' or ';'!"},
        {with([](ParamForm &f) { f.name = "a;b"; }), ParamFormField::Name,
         "'Parameter Name' can not contain '.' or ';'!"},
        {with([](ParamForm &f) { f.typeIndex = -1; }), ParamFormField::Type,
         "Please select the 'Parameter Type'!"},
        {with([](ParamForm &f) { f.length = "0"; }), ParamFormField::Length,
         "'Parameter Lenght(BIT)' Must > 0!"},
        {with([](ParamForm &f) { f.length = "33"; }), ParamFormField::Length,
         "'Parameter Lenght(BIT)' Must <= 32!"},
        {with([](ParamForm &f) {
             // One bit holds only two items, so three are refused. An empty list is refused as
             // well.
             f.length = "1";
             f.items = {"a", "b", "c"};
         }),
         ParamFormField::Items, "Item List out of range,Please modify 'Parameter Lenght(BIT)'!"},
        {with([](ParamForm &f) { f.items.clear(); }), ParamFormField::Items,
         "Item List out of range,Please modify 'Parameter Lenght(BIT)'!"},
    };
    // Positions run from 0 to 2 for three entries, so "3", "x" and "500" are all refused.
    for (const auto &c : cases) {
        // Cleared so that each case's message is checked alone.
        prompter.clear();
        EXPECT_EQ(manager.commit(c.form, prompter), std::optional(c.field)) << c.message;
        EXPECT_EQ(prompter.texts().join('|'), QLatin1String(c.message));
    }
    // No failing commit marks the group changed.
    EXPECT_FALSE(manager.groupChanged());
}

TEST_F(SysParaManagerTest, CommitReplacesAndMovesTheParameter) {
    ParamForm form = paramForm(manager.workingCopy()[0], 0);
    form.name = "Z";
    form.newPosition = "2";
    // commit returns an empty optional on success.
    EXPECT_FALSE(manager.commit(form, prompter));
    QStringList names;
    for (const SysParam &p : manager.workingCopy())
        names << p.name;
    // A is renamed Z and moved to position 2, B and C shift up, and the selection follows it.
    EXPECT_EQ(names, QStringList({"B", "C", "Z"}));
    EXPECT_EQ(manager.selected(), 2);
    EXPECT_TRUE(manager.groupChanged());
    // A pending form that fails keeps the selection.
    form = paramForm(manager.workingCopy()[2], 2);
    form.length = "";
    // select applies the pending form first, and when that form fails the selection stays where it
    // was.
    EXPECT_FALSE(manager.select(0, &form, prompter));
    EXPECT_EQ(manager.selected(), 2);
    // Choosing another group asks first; No drops the changes.
    prompter.queue(PromptAnswer::No);
    // chooseGroup still returns true after No, and the Setting edits are dropped.
    EXPECT_TRUE(manager.chooseGroup(ParamGroup::UsrIf, nullptr, prompter));
    EXPECT_EQ(prompter.shown().last().text, "Are you save current modify?");
    EXPECT_EQ(params.group(ParamGroup::Setting)[0].name, "A");
}

TEST_F(SysParaManagerTest, ItemsAndTheParameterLimit) {
    QStringList items = {"On"};
    // Names are trimmed before the check, so " On " matches "On".
    EXPECT_FALSE(addFormItem(items, " On ", prompter));
    EXPECT_FALSE(addFormItem(items, "a,b", prompter));
    // A blank name is refused without a message, since only two texts are shown.
    EXPECT_FALSE(addFormItem(items, "  ", prompter));
    // Accepted names are stored trimmed.
    EXPECT_TRUE(addFormItem(items, " Off ", prompter));
    EXPECT_EQ(items, QStringList({"On", "Off"}));
    EXPECT_EQ(prompter.texts(), QStringList({"Then Item Name:Onalready exists!",
                                             "'Item Name' can not contain '.', ';' or ','!"}));

    while (manager.workingCopy().size() < kMaxParamsPerGroup)
        ASSERT_TRUE(manager.add(nullptr, prompter));
    const SysParam &added = manager.workingCopy().last();
    EXPECT_EQ(added.type, ParamType::Item);
    // A new entry is an 8-bit Item, visible and editable.
    EXPECT_EQ(added.length, 8);
    EXPECT_TRUE(added.visible && added.editable);
    // One more than the maximum is refused, with the limit shown as 500.
    EXPECT_FALSE(manager.add(nullptr, prompter));
    EXPECT_EQ(prompter.shown().last().text, "Para number=Max Num 500");
}

TEST(SysParaValues, TypedValuesAreCheckedAgainstTheirWidth) {
    const struct {
        const char *text;
        int bits;
        bool hex;
        EntryCheck check;
        uint32_t value;
    } cases[] = {
        {"255", 8, false, EntryCheck::Accept, 255},
        {"256", 8, false, EntryCheck::Refuse, 0},
        {"0XFF", 8, true, EntryCheck::Accept, 255},
        {"0xff", 8, true, EntryCheck::Accept, 255},
        {"0XFF", 8, false, EntryCheck::Refuse, 0},
        {"0X100", 8, true, EntryCheck::Refuse, 0},
        {"0X", 8, true, EntryCheck::Partial, 0},
        {"", 8, false, EntryCheck::Accept, 0},
        {"4294967295", 32, false, EntryCheck::Accept, 0xFFFFFFFF},
        {"0XFFFFFFFF", 32, true, EntryCheck::Accept, 0xFFFFFFFF},
        {"-1", 8, false, EntryCheck::Refuse, 0},
        {"12a", 8, false, EntryCheck::Refuse, 0},
        {"99999999999", 32, false, EntryCheck::Refuse, 0},
    };
    for (const auto &c : cases) {
        // The range is 0 to 2^bits - 1, so 256 is refused in 8 bits while 0XFFFFFFFF fits 32. Hex
        // needs the flag and the 0X or 0x prefix, and a bare "0X" is Partial. Empty text is
        // accepted as 0, and refused or partial entries report 0.
        const IntegerEntry e = checkIntegerEntry(QLatin1String(c.text), c.bits, c.hex);
        EXPECT_EQ(e.check, c.check) << c.text;
        EXPECT_EQ(e.value, c.value) << c.text;
    }
    SysParam item;
    item.items = {"a", "b", "c"};
    item.value = 7;
    // Value 7 is past the three items, and the last item, "c", is shown.
    EXPECT_EQ(paramValueText(item, ParamGroup::Setting), "c");
    SysParam number;
    number.type = ParamType::Integer;
    number.length = 16;
    number.value = 0xBEEF;
    EXPECT_EQ(paramValueText(number, ParamGroup::Setting), "48879");
    // Setting shows integers in decimal and Customize in uppercase hex with 0X: 0xBEEF is 48879.
    EXPECT_EQ(paramValueText(number, ParamGroup::Customize), "0XBEEF");
}

} // namespace
