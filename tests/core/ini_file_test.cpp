// The settings files against hand-written files: line endings, case, blanks, quotes,
// duplicates, missing files, and writes that keep every other line.
#include "core_fixture.h"
#include "shell/ini_file.h"

using namespace vantor;

namespace {

class IniTest : public CoreTest {
  protected:
    QString ini() const { return path(QStringLiteral("t.ini")); }
};

// Runs the same file once with CR LF and once with LF line ends; both must read the port as 3 and
// keep the whole comma list of the second value, so the line splitter may not leave a stray CR on
// a value.
TEST_F(IniTest, ReadsCrLfAndLfAlike) {
    for (const char *eol : {"\r\n", "\n"}) {
        writeFile("t.ini",
                  QByteArray("[CONNECT]") + eol + "CommPort=3" + eol + "Settings=9600,e,7,2" + eol);
        EXPECT_EQ(readIniInt("CONNECT", "CommPort", 1, ini()), 3);
        EXPECT_EQ(readIniString("CONNECT", "Settings", "x", ini()), "9600,e,7,2");
    }
}

TEST_F(IniTest, MatchesSectionsAndKeysIgnoringCaseAndBlanks) {
    // Section and key names carry spaces and tabs around them and around the '='. The lookups
    // below use other cases and, in one, a leading blank, and still match, so blanks on both sides
    // are dropped before comparing.
    writeFile("t.ini", "  [ Other Flash Bank ]  \r\n Private Bank Start = 4096 \r\n"
                       "\tapp1 START\t=\t12\r\n");
    EXPECT_EQ(readIniInt("other flash bank", " Private Bank Start", 0, ini()), 4096);
    EXPECT_EQ(readIniInt("OTHER FLASH BANK", "Private Bank Start", 0, ini()), 4096);
    EXPECT_EQ(readIniInt("Other Flash Bank", "APP1 Start", 0, ini()), 12);
}

// [A] holds k twice, so the first value, 1, must come back. The later [a] is the same section in
// another case, yet it is never looked at: its m=4 is not found and the default 9 comes back.
TEST_F(IniTest, FirstDuplicateWinsAndOnlyTheFirstSectionCounts) {
    writeFile("t.ini", "[A]\nk=1\nk=2\n[B]\nj=5\n[a]\nk=3\nm=4\n");
    EXPECT_EQ(readIniInt("A", "k", 0, ini()), 1);
    EXPECT_EQ(readIniInt("A", "m", 9, ini()), 9);
}

// No file exists yet, so both readers fall back to their defaults.
TEST_F(IniTest, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(readIniString("S", "k", "dflt", ini()), "dflt");
    EXPECT_EQ(readIniInt("S", "k", 7, ini()), 7);
    writeFile("t.ini", "[S]\nother=1\nempty=\n");
    // A string default with trailing blanks comes back trimmed, "dflt  " giving "dflt".
    EXPECT_EQ(readIniString("S", "k", "dflt  ", ini()), "dflt");
    // An empty value counts as missing for the integer reader, which gives 7, but the string
    // reader returns it as an empty string, not as the default.
    EXPECT_EQ(readIniInt("S", "empty", 7, ini()), 7);
    EXPECT_EQ(readIniString("S", "empty", "dflt", ini()), "");
}

// Each value is read as a number from its leading characters. "12abc" gives 12 and "3.9" gives 3;
// 0x, 0X and 0b prefixes pick the base, quotes and blanks are stripped, and "4294967295" wraps to
// -1 in 32 bits. A value with no digits gives 0, not the default 99.
TEST_F(IniTest, IntegerReadsTakeTheLeadingNumber) {
    struct Case {
        const char *value;
        int32_t expected;
    } cases[] = {{"42", 42},     {"-5", -5},   {"+8", 8},    {"12abc", 12},
                 {"abc", 0},     {"0x1F", 31}, {"0X10", 16}, {"4294967295", -1},
                 {"\"17\"", 17}, {"  9  ", 9}, {"0b101", 5}, {"3.9", 3}};
    for (const Case &c : cases) {
        writeFile("t.ini", QByteArray("[S]\nk=") + c.value + "\n");
        EXPECT_EQ(readIniInt("S", "k", 99, ini()), c.expected) << c.value;
    }
}

TEST_F(IniTest, StringReadsTrimQuotesAndNuls) {
    // The explicit length of 44 makes the array keep the NUL inside d's value and everything after
    // it. The reads show matching single or double quotes being stripped after trimming, a lone
    // opening quote kept, and the NUL dropped so "te\0st" reads as "test".
    writeFile("t.ini", QByteArray("[S]\na= \"quoted text\" \nb='x'\nc=\"open\nd=te\0st\n", 44));
    EXPECT_EQ(readIniString("S", "a", "", ini()), "quoted text");
    EXPECT_EQ(readIniString("S", "b", "", ini()), "x");
    EXPECT_EQ(readIniString("S", "c", "", ini()), "\"open");
    EXPECT_EQ(readIniString("S", "d", "", ini()), "test");
}

TEST_F(IniTest, LongValuesAreCutToTheBuffer) {
    // A 30000-byte value comes back one character shorter than kIniValueBufferSize, whatever that
    // constant is set to.
    writeFile("t.ini", "[S]\nk=" + QByteArray(30000, 'x') + "\n");
    EXPECT_EQ(readIniString("S", "k", "", ini()).size(), kIniValueBufferSize - 1);
}

TEST_F(IniTest, WritingOneKeyKeepsEveryOtherLine) {
    const QByteArray before = "; settings\r\n[CONNECT]\r\nCommPort = 1\r\n  Settings=x\r\n\r\n"
                              "[Favorite]\r\nFAV_1=News\r\n";
    writeFile("t.ini", before);
    // The key is matched without regard to case, but the line keeps the file's spelling
    // "CommPort". Only that line is rewritten, as key=value without blanks; the comment, the
    // indented key, the blank line and the CR LF ends stay as they were.
    ASSERT_TRUE(writeIniString("connect", "COMMPORT", "4", ini()));
    EXPECT_EQ(readFile("t.ini"), "; settings\r\n[CONNECT]\r\nCommPort=4\r\n  Settings=x\r\n\r\n"
                                 "[Favorite]\r\nFAV_1=News\r\n");
    // A new key in an existing section goes after that section's last key and before the blank
    // line that ends the section.
    ASSERT_TRUE(writeIniString("CONNECT", "Handshaking", "2", ini()));
    EXPECT_EQ(readFile("t.ini"), "; settings\r\n[CONNECT]\r\nCommPort=4\r\n  Settings=x\r\n"
                                 "Handshaking=2\r\n\r\n[Favorite]\r\nFAV_1=News\r\n");
}

TEST_F(IniTest, WritingCreatesFileAndSectionAndKeepsLeadingBlankOfKey) {
    // With no file yet, the writer creates one with CR LF ends, keeps the key's leading blank as
    // given, and puts a blank line before each further section.
    ASSERT_TRUE(writeIniString("Other Flash Bank", " Private Bank Start", "0", ini()));
    ASSERT_TRUE(writeIniString("STB Info", "bigEndian", "1", ini()));
    EXPECT_EQ(readFile("t.ini"),
              "[Other Flash Bank]\r\n Private Bank Start=0\r\n\r\n[STB Info]\r\nbigEndian=1\r\n");
    // An LF file stays LF.
    writeFile("t.ini", "[A]\nk=1\n");
    // A file that uses LF gets its new lines in LF as well.
    ASSERT_TRUE(writeIniString("B", "j", "2", ini()));
    EXPECT_EQ(readFile("t.ini"), "[A]\nk=1\n\n[B]\nj=2\n");
}

TEST_F(IniTest, WrittenValuesStayOnOneLine) {
    // CR and LF in a value each become a space, so the value reads back as "a  b=c" and stays one
    // line. The "=c" does not start a key: the section lists only k.
    ASSERT_TRUE(writeIniString("S", "k", "a\r\nb=c", ini()));
    EXPECT_EQ(readIniString("S", "k", "", ini()), "a  b=c");
    // A freshly built IniFile has nothing until load(), so keys() on it is empty.
    EXPECT_EQ(IniFile(ini()).keys("S").size(), 0); // not loaded yet
    IniFile f(ini());
    f.load();
    EXPECT_EQ(f.keys("S"), QStringList{"k"});
}

TEST_F(IniTest, RemovesKeysAndSections) {
    writeFile("t.ini", "[A]\nk=1\nj=2\n[B]\nx=1\n");
    IniFile f(ini());
    ASSERT_TRUE(f.load());
    // Removal matches section and key names without regard to case. Dropping [B] removes its
    // header and keys, and save() writes back the rest with its LF ends.
    f.removeKey("a", "K");
    f.removeSection("b");
    ASSERT_TRUE(f.save());
    EXPECT_EQ(readFile("t.ini"), "[A]\nj=2\n");
}

TEST_F(IniTest, UnwritableFileReportsFailure) {
    // The parent directory does not exist, and the write reports false instead of creating it.
    EXPECT_FALSE(writeIniString("S", "k", "v", path("no/such/dir/t.ini")));
}

} // namespace
