// Key-map exchange files: the text an export writes, the round trip, and what an import
// refuses (the key maps stay as they were).
#include "core_fixture.h"
#include "keymaps/key_names.h"
#include "keymaps/rc_exchange.h"

#include <QDir>
#include <QFileInfo>

using namespace vantor;

namespace {

class RcExchangeTest : public CoreTest {
  protected:
    // The default answer Yes lets every import question pass unless a test queues or sets another
    // answer; the config folder is made so exports have somewhere to write.
    RcExchangeTest() {
        prompter.setDefaultQuestionAnswer(PromptAnswer::Yes);
        QDir().mkpath(app.configPath);
    }
    // rc() and writeRc() use the same relative path, so the text a test writes is the file the
    // import under test reads.
    QString rc() const { return path(QStringLiteral("Config/t.rc")); }
    void writeRc(const QByteArray &text) { writeFile(QStringLiteral("Config/t.rc"), text); }

    // The IR bank holds an empty map at 0 and the filled map at 1 with editIndex 1. The expected
    // export text carries map 1's values, so the IR export takes the map under edit. FP has one
    // map of two keys, and RE is a single two-key list.
    static KeyMaps sample() {
        KeyMaps maps;
        IrKeyMap m;
        m.customerCode = 0;
        m.customerCode1 = 255;
        m.decodeMode = 4;
        m.frequency = 2;
        m.descriptor = "TV 1";
        // Four keys: this count shows up as the fifth KEYHEADER field ("0,255,4,2,4,TV 1") in the
        // exported text.
        m.keys = {18, 1, 0, 76};
        maps.ir.maps = {IrKeyMap{}, m};
        maps.ir.editIndex = 1;
        maps.fp.maps = {{5, 6}};
        maps.re = {200, 3};
        return maps;
    }
};

// The four exports go to one file and each adds its own section, separated by a blank line with
// CRLF endings, each starting with RC_OK=RC_OK. The IR header is customer code, customer code 1,
// decode mode, frequency, key count and descriptor. FP and RE headers hold only the key count, and
// key names have no header, with "B C" keeping its inner space.
TEST_F(RcExchangeTest, ExportWritesOneSectionPerKind) {
    const KeyMaps maps = sample();
    for (RcSection s : {RcSection::Ir, RcSection::Fp, RcSection::Re, RcSection::KeyNames})
        EXPECT_EQ(exportRc(maps, {"A", "B C"}, s, rc(), prompter), ExportResult::Written);
    EXPECT_EQ(readFile("Config/t.rc"), "[IRKEY]\r\n"
                                       "RC_OK=RC_OK\r\n"
                                       "KEYHEADER=0,255,4,2,4,TV 1\r\n"
                                       "KEYCODE=18,1,0,76\r\n"
                                       "\r\n"
                                       "[FPKEY]\r\n"
                                       "RC_OK=RC_OK\r\n"
                                       "KEYHEADER=2\r\n"
                                       "KEYCODE=5,6\r\n"
                                       "\r\n"
                                       "[REKEY]\r\n"
                                       "RC_OK=RC_OK\r\n"
                                       "KEYHEADER=2\r\n"
                                       "KEYCODE=200,3\r\n"
                                       "\r\n"
                                       "[KEYNAME]\r\n"
                                       "RC_OK=RC_OK\r\n"
                                       "KEYCODE=A,B C\r\n");
    // A successful export shows no message and asks no question.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// Every kind is empty here: no IR maps, one FP map with no keys, no RE keys and no names. Each
// returns NothingToWrite and the file is never created.
TEST_F(RcExchangeTest, NothingIsWrittenWithoutAMapAKeyOrAName) {
    KeyMaps empty;
    empty.fp.maps = {{}};
    for (RcSection s : {RcSection::Ir, RcSection::Fp, RcSection::Re, RcSection::KeyNames})
        EXPECT_EQ(exportRc(empty, {}, s, rc(), prompter), ExportResult::NothingToWrite);
    EXPECT_FALSE(QFileInfo::exists(rc()));
}

TEST_F(RcExchangeTest, AFailedWriteIsReported) {
    const QString folder = path(QStringLiteral("Config/t.rc"));
    // A directory at the file's path makes opening for write fail. The message carries the
    // system's reason in parentheses and names the section as "FP Key".
    QDir().mkpath(folder); // a folder where the file should be
    EXPECT_EQ(exportRc(sample(), {}, RcSection::Fp, folder, prompter), ExportResult::Failed);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, "Export FP Keyfails (Is a directory)");
    EXPECT_EQ(prompter.shown()[0].title, "Export FP Keyto File");
}

TEST_F(RcExchangeTest, RoundTripIntoAnotherBank) {
    const KeyMaps from = sample();
    for (RcSection s : {RcSection::Ir, RcSection::Fp, RcSection::Re})
        ASSERT_EQ(exportRc(from, {}, s, rc(), prompter), ExportResult::Written);

    // A bank without maps gets one, without a question.
    KeyMaps to;
    // An empty bank gets the imported map appended as map 0 with no question, which is why shown()
    // is still empty at the check below.
    ASSERT_TRUE(importRcKeys(to, KeyKind::Ir, false, rc(), prompter));
    ASSERT_TRUE(importRcKeys(to, KeyKind::Fp, false, rc(), prompter));
    ASSERT_EQ(to.ir.maps.size(), 1u);
    const IrKeyMap &m = to.ir.maps[0];
    EXPECT_EQ(m.customerCode, 0);
    EXPECT_EQ(m.customerCode1, 255);
    EXPECT_EQ(m.decodeMode, 4);
    EXPECT_EQ(m.frequency, 2);
    EXPECT_EQ(m.descriptor, "TV 1");
    EXPECT_EQ(m.keys, from.ir.maps[1].keys);
    EXPECT_EQ(to.fp.maps, from.fp.maps);
    EXPECT_TRUE(prompter.shown().isEmpty());

    // Into the map under edit of a bank with maps, after the question; RE always asks.
    KeyMaps other = sample();
    other.fp.maps.push_back({});
    other.fp.editIndex = 1;
    ASSERT_TRUE(importRcKeys(other, KeyKind::Fp, false, rc(), prompter));
    ASSERT_TRUE(importRcKeys(other, KeyKind::Re, false, rc(), prompter));
    EXPECT_EQ(other.fp.maps, (std::vector<KeyList>{{5, 6}, {5, 6}}));
    EXPECT_EQ(other.re, from.re);
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Are you sure to import key map,and replace Current Edit Index=1 key "
                           "map?",
                           "Are you sure to import key map,and replace Current key map?"}));
    EXPECT_EQ(prompter.shown()[0].title, "import key map");
}

TEST_F(RcExchangeTest, NoToTheQuestionChangesNothing) {
    ASSERT_EQ(exportRc(sample(), {}, RcSection::Ir, rc(), prompter), ExportResult::Written);
    // Once No is the answer, the import returns false and map 0 keeps the empty key list it had in
    // sample().
    prompter.setDefaultQuestionAnswer(PromptAnswer::No);
    KeyMaps maps = sample();
    maps.ir.editIndex = 0;
    EXPECT_FALSE(importRcKeys(maps, KeyKind::Ir, false, rc(), prompter));
    EXPECT_TRUE(maps.ir.maps[0].keys.empty());
}

TEST_F(RcExchangeTest, TheNumberOfCodesWinsOverTheHeader) {
    // The header claims 10 keys but 12 codes follow, and RC_OK sits last in the section. The
    // import still succeeds, so line order within the section does not matter, and all 12 codes
    // are kept.
    writeRc("[IRKEY]\nKEYHEADER=1,2,0,0,10,X\nKEYCODE=0,1,2,3,4,5,6,7,8,9,10,11\nRC_OK=RC_OK\n");
    KeyMaps maps;
    ASSERT_TRUE(importRcKeys(maps, KeyKind::Ir, false, rc(), prompter));
    EXPECT_EQ(maps.ir.maps[0].keys.size(), 12u);
}

TEST_F(RcExchangeTest, ImportRefusesWhatTheKeyMapsCannotHold) {
    // Every refusal message starts with "The file:" and the path; some texts add a space before
    // the rest, some do not, exactly as listed.
    const QString lead = QStringLiteral("The file:") + rc();
    // This builds "0,1,…,255": 256 codes, each in range, so only the count breaks the limit of 255
    // per map.
    QByteArray codes256 = "0";
    for (int i = 1; i < 256; ++i)
        codes256 += "," + QByteArray::number(i % 256);
    struct Case {
        KeyKind kind;
        bool little;
        QByteArray text;
        QString message;
    };
    // little chooses the decode-mode range: 0..4 when false, 0..7 when true. Missing or empty
    // RC_OK, an empty KEYCODE, or no section of the asked kind gives "no … key infomation". A
    // short header, a malformed field or an out-of-range value gives "… key infomation error",
    // with a detail line for the ranged checks. The RE cases expect the FP wording.
    const Case cases[] = {
        {KeyKind::Ir, false, "[IRKEY]\nKEYHEADER=1,2,0,0,1,X\nKEYCODE=1\n",
         lead + " no IR key infomation"},
        {KeyKind::Ir, false, "[IRKEY]\nRC_OK=\nKEYHEADER=1,2,0,0,1,X\nKEYCODE=1\n",
         lead + " no IR key infomation"},
        {KeyKind::Ir, false, "[IRKEY]\nRC_OK=RC_OK\nKEYHEADER=1,2,0,0,1,X\nKEYCODE=\n",
         lead + " no IR key infomation"},
        {KeyKind::Fp, false, "[IRKEY]\nRC_OK=RC_OK\nKEYHEADER=1\nKEYCODE=1\n",
         lead + " no FP key infomation"},
        {KeyKind::Re, false, "[REKEY]\nRC_OK=RC_OK\nKEYCODE=1\n", lead + "FP key infomation error"},
        {KeyKind::Ir, false, "[IRKEY]\nRC_OK=RC_OK\nKEYHEADER=1,2,0,0,1\nKEYCODE=1\n",
         lead + "IR key infomation error"},
        {KeyKind::Fp, false, "[FPKEY]\nRC_OK=RC_OK\nKEYHEADER=1,1\nKEYCODE=1\n",
         lead + "FP key infomation error"},
        {KeyKind::Re, false, "[REKEY]\nRC_OK=RC_OK\nKEYHEADER=\nKEYCODE=1,2\n",
         lead + "FP key infomation error"},
        {KeyKind::Fp, false, "[FPKEY]\nRC_OK=RC_OK\nKEYHEADER=256\nKEYCODE=" + codes256 + "\n",
         lead + "FP key infomation error\n256 key codes; a map holds at most 255."},
        {KeyKind::Re, false, "[REKEY]\nRC_OK=RC_OK\nKEYHEADER=2\nKEYCODE=1,256\n",
         lead + "FP key infomation error\nKey code \"256\" is not a number from 0 to 255."},
        {KeyKind::Re, false, "[REKEY]\nRC_OK=RC_OK\nKEYHEADER=2\nKEYCODE=1,-1\n",
         lead + "FP key infomation error\nKey code \"-1\" is not a number from 0 to 255."},
        {KeyKind::Re, false, "[REKEY]\nRC_OK=RC_OK\nKEYHEADER=2\nKEYCODE=1,\n",
         lead + "FP key infomation error\nKey code \"\" is not a number from 0 to 255."},
        {KeyKind::Ir, false, "[IRKEY]\nRC_OK=RC_OK\nKEYHEADER=256,2,0,0,1,X\nKEYCODE=1\n",
         lead + "IR key infomation error\nThe customer code \"256\" is not a number from 0 to "
                "255."},
        {KeyKind::Ir, false, "[IRKEY]\nRC_OK=RC_OK\nKEYHEADER=1,x,0,0,1,X\nKEYCODE=1\n",
         lead + "IR key infomation error\nThe customer code 1 \"x\" is not a number from 0 to "
                "255."},
        {KeyKind::Ir, false, "[IRKEY]\nRC_OK=RC_OK\nKEYHEADER=1,2,5,0,1,X\nKEYCODE=1\n",
         lead + "IR key infomation error\nThe decode mode \"5\" is not a number from 0 to 4."},
        {KeyKind::Ir, true, "[IRKEY]\nRC_OK=RC_OK\nKEYHEADER=1,2,8,0,1,X\nKEYCODE=1\n",
         lead + "IR key infomation error\nThe decode mode \"8\" is not a number from 0 to 7."},
        {KeyKind::Ir, false, "[IRKEY]\nRC_OK=RC_OK\nKEYHEADER=1,2,0,4,1,X\nKEYCODE=1\n",
         lead + "IR key infomation error\nThe frequency \"4\" is not a number from 0 to 3."},
        {KeyKind::Ir, false, "[IRKEY]\nRC_OK=RC_OK\nKEYHEADER=1,2,0,0,1,NINECHARS\nKEYCODE=1\n",
         lead + "IR key infomation error\nThe descriptor \"NINECHARS\" is longer than 8 "
                "characters."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Clearing first makes texts() hold only this case's message, so the check below proves
        // exactly one message was shown.
        prompter.clear();
        writeRc(c.text);
        KeyMaps maps = sample();
        // The copy is compared field by field after the refused import: the IR map count, map 1's
        // keys, the FP maps and the RE keys must all be unchanged.
        const KeyMaps before = maps;
        EXPECT_FALSE(importRcKeys(maps, c.kind, c.little, rc(), prompter));
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
        EXPECT_EQ(maps.ir.maps.size(), before.ir.maps.size());
        EXPECT_EQ(maps.ir.maps[1].keys, before.ir.maps[1].keys);
        EXPECT_EQ(maps.fp.maps, before.fp.maps);
        EXPECT_EQ(maps.re, before.re);
    }
    // The little-endian list has eight modes.
    writeRc("[IRKEY]\nRC_OK=RC_OK\nKEYHEADER=1,2,7,3,1,X\nKEYCODE=1\n");
    KeyMaps maps;
    EXPECT_TRUE(importRcKeys(maps, KeyKind::Ir, true, rc(), prompter));
    EXPECT_EQ(maps.ir.maps[0].decodeMode, 7);
}

TEST_F(RcExchangeTest, KeyNamesRoundTripAndRefusals) {
    ASSERT_EQ(exportRc({}, defaultKeyNames(), RcSection::KeyNames, rc(), prompter),
              ExportResult::Written);
    // The one-name list is replaced whole by the imported defaults after the key-name question,
    // not merged.
    QStringList names = {"X"};
    ASSERT_TRUE(importRcKeyNames(names, rc(), prompter));
    EXPECT_EQ(names, defaultKeyNames());
    EXPECT_EQ(prompter.shown().last().text, "Are you sure to import key name?");
    EXPECT_EQ(prompter.shown().last().title, "import key name");

    // N0 through N256 makes 257 names, one more than the stated maximum of 256.
    QByteArray many = "N0";
    for (int i = 1; i < 257; ++i)
        many += ",N" + QByteArray::number(i);
    const QString lead = QStringLiteral("The file:") + rc();
    const std::pair<QByteArray, QString> cases[] = {
        {"[KEYNAME]\nRC_OK=RC_OK\n", lead + " no key name infomation"},
        {"[KEYNAME]\nRC_OK=RC_OK\nKEYCODE=A,,B\n",
         lead + " key name infomation error\nKey name 1 is blank"},
        {"[KEYNAME]\nRC_OK=RC_OK\nKEYCODE=" + many + "\n",
         lead + " key name infomation error\nKey name max count is 256"},
    };
    for (const auto &[text, message] : cases) {
        prompter.clear();
        writeRc(text);
        names = {"X"};
        EXPECT_FALSE(importRcKeyNames(names, rc(), prompter));
        EXPECT_EQ(prompter.texts(), QStringList{message});
        // After every refusal the list still holds only "X".
        EXPECT_EQ(names, QStringList{"X"});
    }
}

TEST_F(RcExchangeTest, AnExportKeepsTheFilesOtherSections) {
    // An existing file with a comment line and another section keeps both; the exported REKEY
    // section is appended after a blank line.
    writeRc("; mine\r\n[OTHER]\r\nk=v\r\n");
    ASSERT_EQ(exportRc(sample(), {}, RcSection::Re, rc(), prompter), ExportResult::Written);
    EXPECT_TRUE(readFile("Config/t.rc").startsWith("; mine\r\n[OTHER]\r\nk=v\r\n\r\n[REKEY]\r\n"));
}

} // namespace
