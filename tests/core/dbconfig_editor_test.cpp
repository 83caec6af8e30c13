// The DB Configuration dialog's logic: the list and its fields, the typing rule, the ordered
// checks of Apply, the pending-change question, Add and Delete, and what is stored and
// handed to the codec library.
#include "core_fixture.h"

#include "shell/dbconfig_editor.h"

#include "dbcodec.h"

#include <QDir>
#include <QFile>

using namespace vantor;

namespace {

using F = DBConfigEditor;

// Checks the DB configuration editor against a fixture that stores bank 7 and then bank 6 before
// each test. editor() builds an editor over app.dbConfigs whose store callback counts each write
// and passes it on to storeDBConfigs. Tests drive the editor through type, select, apply,
// addConfig and deleteConfig, answering its questions through the queued prompter. They then check
// the prompter's messages, the file as read back, the stores count and the maxima the codec
// library reports.
class DbConfigEditorTest : public CoreTest {
  protected:
    DbConfigEditorTest() {
        QDir().mkpath(app.configPath);
        DBConfigEntry seven;
        seven.dbBankNum = 7;
        // 0x89ABCDEF is above the int32 maximum, so the cast stores a negative number; the editor
        // still shows it as "0X89ABCDEF".
        seven.bankMagic = static_cast<int32_t>(0x89ABCDEF);
        seven.dbVersion = 5;
        seven.satNum = 200;
        seven.tpNum = 3550;
        seven.srvNum = 5090;
        seven.nvmDbTableOffset = 760;
        seven.nvmVersion = QStringLiteral("V2.1");
        seven.groupNum = 9;
        seven.connectNum = 87;
        seven.lnbNum = 32;
        // Bank 6 copies every field of bank 7 except the bank number and dbVersion.
        DBConfigEntry six = seven;
        six.dbBankNum = 6;
        six.dbVersion = 4;
        storeDBConfigs(app, {seven, six});
    }
    DBConfigEditor editor() {
        // The callback returns what storeDBConfigs returns, so a failed write reaches the editor,
        // and stores counts each attempted write.
        return DBConfigEditor(app.dbConfigs, prompter, [this](const QList<DBConfigEntry> &c) {
            ++stores;
            return storeDBConfigs(app, c);
        });
    }
    // Types the text into the field as keystrokes would leave it.
    static void typeIn(DBConfigEditor &e, F::Field f, const QString &text) {
        // Passing the current text as the before text makes the edit replace the whole field.
        e.type(f, e.text(f), text);
    }
    int stores = 0;
};

// Bank 7 was stored first, yet the list is sorted by bank number and row 0 is selected; with
// nothing typed, Apply stays disabled.
TEST_F(DbConfigEditorTest, ListInBankOrderAndFieldsOfTheSelection) {
    DBConfigEditor e = editor();
    EXPECT_EQ(e.entries(), (QStringList{"6", "7"}));
    EXPECT_EQ(e.selected(), 0);
    EXPECT_EQ(e.text(F::kBankNum), "6");
    EXPECT_EQ(e.text(F::kBankMagic), "0X89ABCDEF");
    EXPECT_EQ(e.text(F::kLnbNum), "32");
    EXPECT_FALSE(e.applyEnabled());
}

// Each case gives the text before and after a keystroke and what the editor keeps; a refused
// keystroke leaves the before text, for example "0X1G" falls back to "0X" because G is not a hex
// digit.
TEST_F(DbConfigEditorTest, TypingRule) {
    DBConfigEditor e = editor();
    struct Case {
        F::Field field;
        const char *before, *after, *kept;
    } cases[] = {
        {F::kBankNum, "6", "61", "61"},     {F::kBankNum, "61", "612", "61"},
        {F::kSatNum, "200", "200a", "200"}, {F::kSatNum, "0", "0X", "0X"},
        {F::kSatNum, "0X", "0X1G", "0X"},   {F::kSatNum, "12", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(e.type(c.field, c.before, c.after), c.kept) << c.after;
}

TEST_F(DbConfigEditorTest, ApplyKeepsHiddenFieldsAndHandsTheMaximaToTheLibrary) {
    DBConfigEditor e = editor();
    // Bank 7 is row 1 because the rows are sorted.
    ASSERT_TRUE(e.select(1)); // bank 7
    // "0X10" is read as hex, so the stored satNum is 16.
    typeIn(e, F::kSatNum, "0X10");
    typeIn(e, F::kLnbNum, "16");
    EXPECT_TRUE(e.applyEnabled());
    ASSERT_TRUE(e.apply());
    EXPECT_FALSE(e.applyEnabled());
    EXPECT_EQ(stores, 1);
    const QList<DBConfigEntry> read = readDBConfigFile(app.dbConfigFile());
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].dbBankNum, 7);
    EXPECT_EQ(read[0].satNum, 16);
    EXPECT_EQ(read[0].lnbNum, 16);
    // dbVersion and nvmVersion have no editor field, yet Apply keeps their values.
    EXPECT_EQ(read[0].dbVersion, 5);
    EXPECT_EQ(read[0].nvmVersion, "V2.1");
    // After bank 7 is selected in the library, it reports the applied value 16 for both maxima.
    KRXSetDBBankNum(7, 0);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0), 16);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_LNBS, 0), 16);
}

// Each case starts from a fresh editor on bank 7, so only one field is wrong; "0XFFFFFFFF" is -1
// as a signed 32-bit value, hence the negative message.
TEST_F(DbConfigEditorTest, ChecksInOrderEachRefusingWithItsMessage) {
    struct Case {
        F::Field field;
        const char *text;
        const char *message;
    } cases[] = {
        {F::kBankNum, "", "Error: UserDB BankNum can not be null!"},
        {F::kSrvNum, "", "Error: SRV max number can not be null!"},
        {F::kNvmOffset, "", "Error: DB table offset can not be null!"},
        {F::kBankNum, "6", "Error: The config(bank number=6) already exists!"},
        {F::kBankNum, "0", "Error: The bank number be Wrong!"},
        {F::kConnectNum, "-1", "Error: Connect max number can not be negative!"},
        {F::kGroupNum, "0XFFFFFFFF", "Error: Group max number can not be negative!"},
    };
    for (const Case &c : cases) {
        DBConfigEditor e = editor();
        ASSERT_TRUE(e.select(1));
        e.type(c.field, e.text(c.field), c.text);
        if (QString(c.text).isEmpty())
            e.type(c.field, "", ""); // an emptied field
        // Clearing here leaves only the message that Apply shows.
        prompter.clear();
        EXPECT_FALSE(e.apply()) << c.message;
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
        EXPECT_EQ(e.failedField(), c.field);
        EXPECT_EQ(stores, 0);
    }
    // Its own number passes.
    DBConfigEditor e = editor();
    // Row 0 is bank 6, so typing 6 matches its own entry and is not a duplicate.
    typeIn(e, F::kBankNum, "6");
    typeIn(e, F::kTpNum, "100");
    EXPECT_TRUE(e.leaveBankNum());
    EXPECT_TRUE(e.apply());
}

TEST_F(DbConfigEditorTest, PendingChangesAddAndDelete) {
    DBConfigEditor e = editor();
    typeIn(e, F::kSatNum, "150");
    // Cancel leaves the selection and the typed text alone; No drops the edit and moves to the new
    // row, and neither stores.
    prompter.queue(PromptAnswer::Cancel);
    EXPECT_FALSE(e.select(1));
    EXPECT_EQ(e.text(F::kSatNum), "150");
    prompter.queue(PromptAnswer::No);
    EXPECT_TRUE(e.select(1));
    EXPECT_EQ(e.text(F::kSatNum), "200");
    EXPECT_EQ(stores, 0);

    // Add selects no row, leaves the bank number blank and prefills the other fields, so Apply is
    // enabled at once.
    ASSERT_TRUE(e.addConfig());
    EXPECT_EQ(e.selected(), -1);
    EXPECT_EQ(e.text(F::kBankNum), "");
    EXPECT_EQ(e.text(F::kNvmOffset), "760");
    EXPECT_EQ(e.text(F::kConnectNum), "200");
    EXPECT_TRUE(e.applyEnabled());
    for (auto [f, t] :
         {std::pair{F::kBankNum, "1"}, {F::kSatNum, "8"}, {F::kTpNum, "9"}, {F::kSrvNum, "10"}})
        typeIn(e, f, t);
    ASSERT_TRUE(e.apply());
    // The new bank 1 sorts first and becomes the selection.
    EXPECT_EQ(e.entries(), (QStringList{"1", "6", "7"}));
    EXPECT_EQ(e.selected(), 0);
    EXPECT_EQ(app.dbConfigs.size(), 3);

    // Delete asks; deleting every configuration deletes the file and the library has none.
    prompter.queue(PromptAnswer::No);
    EXPECT_FALSE(e.deleteConfig());
    for (int i = 0; i < 3; ++i) {
        prompter.queue(PromptAnswer::Yes);
        EXPECT_TRUE(e.deleteConfig());
    }
    EXPECT_TRUE(e.entries().isEmpty());
    // With no entries left, the fields show defaults, such as group 1.
    EXPECT_EQ(e.text(F::kGroupNum), "1");
    EXPECT_FALSE(QFile::exists(app.dbConfigFile()));
    KRXSetDBBankNum(7, 0);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0), 200); // the built-in default
}

TEST_F(DbConfigEditorTest, AtTheLimitAddSaysMaximum10) {
    QList<DBConfigEntry> many;
    for (int i = 1; i <= kMaxDBConfigs; ++i) {
        DBConfigEntry c;
        c.dbBankNum = i;
        many << c;
    }
    // An empty store callback is passed, since Add refuses at the limit before anything could be
    // stored.
    DBConfigEditor e(many, prompter, {});
    EXPECT_FALSE(e.addConfig());
    EXPECT_EQ(prompter.texts(), QStringList{"The system supports configuration Maximum=10"});
    EXPECT_EQ(prompter.shown().first().title, "WARNING");
}

} // namespace

TEST_F(DbConfigEditorTest, AFailedWriteIsSaid) {
    // This store callback always fails, so Apply returns false and names the file it could not
    // save.
    DBConfigEditor e(app.dbConfigs, prompter, [](const QList<DBConfigEntry> &) { return false; });
    typeIn(e, F::kSatNum, QStringLiteral("0X10"));
    prompter.clear();
    EXPECT_FALSE(e.apply());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Save \"dbconfig.cfg\" failed!")});
}
