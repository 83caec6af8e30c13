// Mode selection: signature when opening, then product family and bank count, then the
// "Setting Error" question.
#include "dbcodec.h"
#include "userdb_test_env.h"

using namespace dbfix;

namespace {

// Builds only the SSU header, declaring a file length of banks * kBank + 84. For example, 4 banks
// declare 4 * kBank + 84 bytes.
ByteVec header(const char *model, uint32_t banks, bool bigEndian = true) {
    SsuFields f;
    f.model = model;
    f.fileType = KRX_FILE_USER_DB;
    // Flag 0x80 marks little-endian content and 0 marks big-endian content, matching the endian
    // checks made after parsing.
    f.flags = bigEndian ? 0 : 0x80;
    f.fileLen = banks * kBank + 84;
    return makeSsuHeader(f);
}

// Family of the created file, told by where its trailer carries the bank ID.
int createdFamily(const ByteVec &file) {
    // Bank 0 starts 80 bytes into the file. Family 1 puts bank ID 1 at trailer byte 0xFF7E and
    // 0xFF at 0xFF7F, and family 0 swaps them. Any other pattern gives -1.
    const size_t bank0 = 80;
    if (file[bank0 + 0xFF7E] == 1 && file[bank0 + 0xFF7F] == 0xFF)
        return 1;
    if (file[bank0 + 0xFF7F] == 1 && file[bank0 + 0xFF7E] == 0xFF)
        return 0;
    return -1;
}

// Each case holds a header model and bank count, and the family expected in the file that creation
// writes without asking.
struct SelectCase {
    const char *model;
    uint32_t banks;
    int family;
};

class CreateSelects : public UserDbTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(CreateSelects, ModeByFamilyAndBankCount) {
    const SelectCase c = GetParam();
    ByteVec h = header(c.model, c.banks);
    ASSERT_EQ(KRXCreateDbFile(testOwner(), h.data(), out.c_str(), 0, 0), 1)
        << ::testing::PrintToString(rec.texts());
    // None of these cases may raise a message box. Only the VT100 cases in SettingQuestion ask.
    EXPECT_TRUE(rec.shown().empty());
    EXPECT_EQ(createdFamily(readBytes(out)), c.family);
}

// Above 4 banks the family is 1 whatever the model (STB540 or VT100 with 5 banks). With 4 banks
// the model decides (540 gives 0, 580 gives 1), and 1 bank gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, CreateSelects,
                         ::testing::Values(SelectCase{"STB540", 4, 0}, SelectCase{"STB560", 1, 0},
                                           SelectCase{"STB580", 4, 1}, SelectCase{"X590", 7, 1},
                                           SelectCase{"STB540", 5, 1}, SelectCase{"VT100", 5, 1},
                                           SelectCase{"VT100", 1, 0}, SelectCase{"VT100", 6, 1}));

TEST_F(UserDbTest, SevenBanksStartingWithZerosOpenAsModeThree) {
    // Formatted 7-bank family-1 image, empty tables, bank 0 starting 00 00 00 00.
    ByteVec image(7 * kBank, 0xFF);
    for (uint32_t b = 0; b < 7; ++b) {
        // Every bank trailer gets the format version 0x2012 at 0xFF7C, big-endian, and an ID of b
        // + 1 at 0xFF7E, the family-1 position.
        putU16(image, b * kBank + 0xFF7C, 0x2012, true);
        image[b * kBank + 0xFF7E] = static_cast<unsigned char>(b + 1);
    }
    // Clears the four-byte bank-0 signature, the same zero signature imageShape gives mode index
    // 3.
    std::fill_n(image.begin(), 4, 0);
    SsuFields f;
    f.model = "STB580";
    f.fileType = KRX_FILE_USER_DB;
    ASSERT_EQ(parse(makeSsuFile(f, image)), 1) << ::testing::PrintToString(rec.texts());
    // Mode index 3 has 5 data banks, so the 7-bank image is read as 5.
    EXPECT_EQ(KRXGetDbDataBankNum(), 5);
    // Empty tables: only the missing version tag is reported.
    EXPECT_EQ(rec.shown().size(), 1u);
    const ByteVec got = readBytes(buf);
    // Only the 14-byte head of the record buffer comes back. Its network, transponder and service
    // counts at 7, 9 and 11 are all zero.
    EXPECT_EQ(got, ByteVec({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The answer is queued for the Setting Error box. The result is what KRXCreateDbFile must return,
// and family is -1 where no file may appear.
struct QuestionCase {
    uint32_t banks;
    int answer;
    int result;
    int family; // of the created file
};

class SettingQuestion : public UserDbTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(SettingQuestion, AnswerDecides) {
    const QuestionCase c = GetParam();
    ByteVec h = header("VT100", c.banks);
    // The queued answer is taken by the first question box, which a VT100 header with 3 or 4 banks
    // raises.
    rec.queueAnswer(c.answer);
    EXPECT_EQ(KRXCreateDbFile(testOwner(), h.data(), out.c_str(), 0, 0), c.result);
    ASSERT_FALSE(rec.shown().empty());
    EXPECT_EQ(rec.shown()[0].title, "Setting Error");
    EXPECT_EQ(rec.shown()[0].text, "Product model(VT100)  or bank number(" +
                                       std::to_string(c.banks) +
                                       ") error. Whether to continue processing the file? ");
    if (c.result)
        EXPECT_EQ(createdFamily(readBytes(out)), c.family);
    else
        EXPECT_FALSE(std::filesystem::exists(out));
}

// Answering NO creates nothing. After YES, 4 banks give family 1 and 3 banks give family 0.
INSTANTIATE_TEST_SUITE_P(Cases, SettingQuestion,
                         ::testing::Values(QuestionCase{4, KRX_ID_NO, 0, -1},
                                           QuestionCase{4, KRX_ID_YES, 1, 1},
                                           QuestionCase{3, KRX_ID_YES, 1, 0}));

TEST_F(UserDbTest, SavingKeepsTheModeOfTheEarlierCall) {
    ByteVec h = header("STB540", 4);
    ASSERT_EQ(KRXCreateDbFile(testOwner(), h.data(), out.c_str(), 0, 0), 1);
    writeBytes(buf, programRecordBuffer(makeDb(1, 1, 1, 3, false), true));
    // On its own this VT100 4-bank header would raise the Setting Error question. Here the mode
    // chosen by the STB540 creation above carries over.
    ByteVec anon = header("VT100", 4);
    const std::string saved = dir.file("saved.ssu");
    ASSERT_EQ(KRXWriteToDbFile(testOwner(), anon.data(), buf.c_str(), saved.c_str(), 0, 0), 1);
    EXPECT_TRUE(rec.shown().empty()) << ::testing::PrintToString(rec.texts());
    // Family 0 is the family of the STB540 creation, not a choice made for the VT100 header.
    EXPECT_EQ(createdFamily(readBytes(saved)), 0);
}

} // namespace
