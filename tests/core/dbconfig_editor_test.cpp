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

class DbConfigEditorTest : public CoreTest {
  protected:
    DbConfigEditorTest() {
        QDir().mkpath(app.strConfigPath);
        DBConfigEntry seven;
        seven.DBBankNum = 7;
        seven.BankMagic = static_cast<int32_t>(0x89ABCDEF);
        seven.DBVersion = 5;
        seven.SatNum = 200;
        seven.TpNum = 3550;
        seven.SrvNum = 5090;
        seven.NvmDBTableOffset = 760;
        seven.NvmVersion = QStringLiteral("V2.1");
        seven.GroupNum = 9;
        seven.ConnectNum = 87;
        seven.LNBNum = 32;
        DBConfigEntry six = seven;
        six.DBBankNum = 6;
        six.DBVersion = 4;
        storeDBConfigs(app, {seven, six});
    }
    DBConfigEditor editor() {
        return DBConfigEditor(app.dbConfigs, prompter, [this](const QList<DBConfigEntry> &c) {
            ++stores;
            return storeDBConfigs(app, c);
        });
    }
    // Types the text into the field as keystrokes would leave it.
    static void typeIn(DBConfigEditor &e, F::Field f, const QString &text) {
        e.type(f, e.text(f), text);
    }
    int stores = 0;
};

TEST_F(DbConfigEditorTest, ListInBankOrderAndFieldsOfTheSelection) {
    DBConfigEditor e = editor();
    EXPECT_EQ(e.entries(), (QStringList{"6", "7"}));
    EXPECT_EQ(e.selected(), 0);
    EXPECT_EQ(e.text(F::BankNum), "6");
    EXPECT_EQ(e.text(F::BankMagic), "0X89ABCDEF");
    EXPECT_EQ(e.text(F::LnbNum), "32");
    EXPECT_FALSE(e.applyEnabled());
}

TEST_F(DbConfigEditorTest, TypingRule) {
    DBConfigEditor e = editor();
    struct Case {
        F::Field field;
        const char *before, *after, *kept;
    } cases[] = {
        {F::BankNum, "6", "61", "61"},     {F::BankNum, "61", "612", "61"},
        {F::SatNum, "200", "200a", "200"}, {F::SatNum, "0", "0X", "0X"},
        {F::SatNum, "0X", "0X1G", "0X"},   {F::SatNum, "12", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(e.type(c.field, c.before, c.after), c.kept) << c.after;
}

TEST_F(DbConfigEditorTest, ApplyKeepsHiddenFieldsAndHandsTheMaximaToTheLibrary) {
    DBConfigEditor e = editor();
    ASSERT_TRUE(e.select(1)); // bank 7
    typeIn(e, F::SatNum, "0X10");
    typeIn(e, F::LnbNum, "16");
    EXPECT_TRUE(e.applyEnabled());
    ASSERT_TRUE(e.apply());
    EXPECT_FALSE(e.applyEnabled());
    EXPECT_EQ(stores, 1);
    const QList<DBConfigEntry> read = readDBConfigFile(app.dbConfigFile());
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].DBBankNum, 7);
    EXPECT_EQ(read[0].SatNum, 16);
    EXPECT_EQ(read[0].LNBNum, 16);
    EXPECT_EQ(read[0].DBVersion, 5);
    EXPECT_EQ(read[0].NvmVersion, "V2.1");
    KRXSetDBBankNum(7, 0);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0), 16);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_LNBS, 0), 16);
}

TEST_F(DbConfigEditorTest, ChecksInOrderEachRefusingWithItsMessage) {
    struct Case {
        F::Field field;
        const char *text;
        const char *message;
    } cases[] = {
        {F::BankNum, "", "Error: UserDB BankNum can not be null!"},
        {F::SrvNum, "", "Error: SRV max number can not be null!"},
        {F::NvmOffset, "", "Error: DB table offset can not be null!"},
        {F::BankNum, "6", "Error: The config(bank number=6) already exists!"},
        {F::BankNum, "0", "Error: The bank number be Wrong!"},
        {F::ConnectNum, "-1", "Error: Connect max number can not be negative!"},
        {F::GroupNum, "0XFFFFFFFF", "Error: Group max number can not be negative!"},
    };
    for (const Case &c : cases) {
        DBConfigEditor e = editor();
        ASSERT_TRUE(e.select(1));
        e.type(c.field, e.text(c.field), c.text);
        if (QString(c.text).isEmpty())
            e.type(c.field, "", ""); // an emptied field
        prompter.clear();
        EXPECT_FALSE(e.apply()) << c.message;
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
        EXPECT_EQ(e.failedField(), c.field);
        EXPECT_EQ(stores, 0);
    }
    // Its own number passes.
    DBConfigEditor e = editor();
    typeIn(e, F::BankNum, "6");
    typeIn(e, F::TpNum, "100");
    EXPECT_TRUE(e.leaveBankNum());
    EXPECT_TRUE(e.apply());
}

TEST_F(DbConfigEditorTest, PendingChangesAddAndDelete) {
    DBConfigEditor e = editor();
    typeIn(e, F::SatNum, "150");
    prompter.queue(PromptAnswer::Cancel);
    EXPECT_FALSE(e.select(1));
    EXPECT_EQ(e.text(F::SatNum), "150");
    prompter.queue(PromptAnswer::No);
    EXPECT_TRUE(e.select(1));
    EXPECT_EQ(e.text(F::SatNum), "200");
    EXPECT_EQ(stores, 0);

    ASSERT_TRUE(e.addConfig());
    EXPECT_EQ(e.selected(), -1);
    EXPECT_EQ(e.text(F::BankNum), "");
    EXPECT_EQ(e.text(F::NvmOffset), "760");
    EXPECT_EQ(e.text(F::ConnectNum), "200");
    EXPECT_TRUE(e.applyEnabled());
    for (auto [f, t] :
         {std::pair{F::BankNum, "1"}, {F::SatNum, "8"}, {F::TpNum, "9"}, {F::SrvNum, "10"}})
        typeIn(e, f, t);
    ASSERT_TRUE(e.apply());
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
    EXPECT_EQ(e.text(F::GroupNum), "1");
    EXPECT_FALSE(QFile::exists(app.dbConfigFile()));
    KRXSetDBBankNum(7, 0);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0), 200); // the built-in default
}

TEST_F(DbConfigEditorTest, AtTheLimitAddSaysMaximum10) {
    QList<DBConfigEntry> many;
    for (int i = 1; i <= kMaxDBConfigs; ++i) {
        DBConfigEntry c;
        c.DBBankNum = i;
        many << c;
    }
    DBConfigEditor e(many, prompter, {});
    EXPECT_FALSE(e.addConfig());
    EXPECT_EQ(prompter.texts(), QStringList{"The system supports configuration Maximum=10"});
    EXPECT_EQ(prompter.shown().first().title, "WARNING");
}

} // namespace

TEST_F(DbConfigEditorTest, AFailedWriteIsSaid) {
    DBConfigEditor e(app.dbConfigs, prompter, [](const QList<DBConfigEntry> &) { return false; });
    typeIn(e, F::SatNum, QStringLiteral("0X10"));
    prompter.clear();
    EXPECT_FALSE(e.apply());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Save \"dbconfig.cfg\" failed!")});
}
