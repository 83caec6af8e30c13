// Value lists, the modified flags and the save-changes and exit questions, CheckWritable.
#include "core_fixture.h"
#include "database/working_db.h"
#include "shell/check_writable.h"
#include "shell/save_changes.h"
#include "shell/value_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vantor;

namespace {

TEST(ValueLists, ListsAndLookups) {
    const ValueLists &v = valueLists();
    EXPECT_EQ(v.ListDiseqcPort.size(), 21);
    EXPECT_EQ(v.ListDiseqcPort[16], "16");
    EXPECT_EQ(v.ListDiseqcPort[20], "BB");
    EXPECT_EQ(v.ListUncommitted, v.ListDiseqcPort);
    EXPECT_EQ(v.ListMotorPos.size(), 33);
    EXPECT_EQ(v.ListMotorPos[32], "32");
    EXPECT_EQ(listPosition(v.ListPolarization, "H/V"), 3);
    EXPECT_EQ(listPosition(v.ListPolarization, "X"), 0);
    EXPECT_EQ(LnbTypeValue("Ku band"), 2);
    EXPECT_EQ(LnbTypeValue("nothing"), 1);
    EXPECT_EQ(ChannelValue("nothing"), 1);
    EXPECT_EQ(Stereo3Value("Stereo"), 1);
    EXPECT_EQ(Stereo3Value("Both right"), 3);
    EXPECT_EQ(Stereo3Value("nothing"), 1);
    EXPECT_EQ(listText(v.ListHV, 5), "V");
    EXPECT_EQ(listTextOrZero(v.ListCodeRate, 6), "0");
    EXPECT_EQ(listTextOrZero(v.ListCodeRate, 5), "UNDEFINED");
    EXPECT_EQ(OffOnValue("OFF"), 0);
    EXPECT_EQ(OffOnValue("x"), 1);
    EXPECT_EQ(InactiveValue("Inactive"), 0);
    EXPECT_EQ(OffABValue("OFF"), 0);
    EXPECT_EQ(OffABValue("A"), 1);
    EXPECT_EQ(OffABValue("B"), 2);
}

TEST(ValueLists, SqlDisplayExpression) {
    EXPECT_EQ(ListToSqlIIf("Pol", {"None", "H", "V"}), "IIF(Pol=0,'None',IIF(Pol=1,'H','V'))");
    EXPECT_EQ(ListToSqlIIf("F", {"only"}), "'only'");
}

class ShellLogicTest : public CoreTest {};

TEST_F(ShellLogicTest, SetModifiedFollowsTheTypeAndTheFileUnderEdit) {
    SetModified(app, 4, true);
    EXPECT_TRUE(app.bDBModified);
    EXPECT_FALSE(app.bShareModified);
    EXPECT_TRUE(app.saveCommands.saveButton);
    EXPECT_TRUE(app.saveCommands.saveEntry);
    EXPECT_FALSE(app.saveCommands.saveAsEntry);
    SetModified(app, 4, false);
    EXPECT_FALSE(app.saveCommands.saveButton);
    EXPECT_TRUE(app.saveCommands.saveEntry);

    AppState share;
    share.ssuHeader.FileType = 6;
    SetModified(share, 10, true);
    EXPECT_TRUE(share.bDBModified);
    EXPECT_TRUE(share.bShareModified);
    EXPECT_TRUE(share.saveCommands.saveEntry && share.saveCommands.saveButton &&
                share.saveCommands.saveAsEntry && share.saveCommands.saveAsButton);

    AppState keys;
    SetModified(keys, 16, true);
    EXPECT_TRUE(keys.bShareModified);
    EXPECT_FALSE(keys.bDBModified);
    AppState other;
    SetModified(other, 7, true);
    EXPECT_FALSE(other.bDBModified || other.bShareModified || other.saveCommands.saveEntry);
}

TEST_F(ShellLogicTest, AskSaveChangesCodes) {
    int saves = 0, dbSaves = 0, drops = 0;
    SaveChangesActions actions{[&] { ++saves; }, [&] { ++dbSaves; }, [&] { ++drops; }};
    EXPECT_EQ(AskSaveChanges(app, prompter, actions), kNothingPending);
    EXPECT_TRUE(prompter.shown().isEmpty());

    app.bShareModified = app.bDBModified = true;
    prompter.queue(PromptAnswer::Cancel);
    EXPECT_EQ(AskSaveChanges(app, prompter, actions), kCancelled);
    EXPECT_TRUE(app.bShareModified);
    EXPECT_EQ(prompter.shown().back().text,
              "The sharebank data has not been saved!\r\nDo you want to save it?");
    EXPECT_EQ(prompter.shown().back().buttons, PromptButtons::YesNoCancel);
    prompter.queue(PromptAnswer::Yes);
    EXPECT_EQ(AskSaveChanges(app, prompter, actions), kSavedShareBank);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(app.bShareModified);

    prompter.queue(PromptAnswer::Yes);
    EXPECT_EQ(AskSaveChanges(app, prompter, actions), kSavedDatabase);
    EXPECT_EQ(prompter.shown().back().text,
              "The database data has not been saved!\r\n Do you want to save it?");
    EXPECT_EQ(dbSaves, 1);

    QDir().mkpath(app.strTempPath);
    app.db = WorkingDatabase::create(app.strDBFile, prompter);
    app.db->exec("INSERT INTO SatNetwork (SatNo) VALUES (1)");
    app.bDBModified = true;
    app.strDBActiveFile = "x.ssu";
    app.saveCommands.saveAsEntry = true;
    prompter.queue(PromptAnswer::No);
    EXPECT_EQ(AskSaveChanges(app, prompter, actions), kDropped);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(app.db->CountRows("FROM SatNetwork"), 0);
    EXPECT_TRUE(app.strDBActiveFile.isEmpty());
    EXPECT_FALSE(app.saveCommands.saveAsEntry);
    EXPECT_FALSE(app.bDBModified);
}

TEST_F(ShellLogicTest, ExitAsksOnlyTheDatabaseQuestionWhenBothArePending) {
    app.bIdle = false;
    EXPECT_EQ(DecideExit(app, prompter), ExitDecision::Refuse);
    EXPECT_FALSE(app.bExiting);
    app.bIdle = true;
    EXPECT_EQ(DecideExit(app, prompter), ExitDecision::Close);
    EXPECT_TRUE(prompter.shown().isEmpty());

    app.bDBModified = app.bShareModified = true;
    prompter.queue(PromptAnswer::Cancel);
    EXPECT_EQ(DecideExit(app, prompter), ExitDecision::Refuse);
    EXPECT_FALSE(app.bExiting);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, "Do you want to save database before exit?");
    EXPECT_EQ(prompter.shown()[0].title, "Exit Vantor Tool");
    prompter.queue(PromptAnswer::Yes);
    EXPECT_EQ(DecideExit(app, prompter), ExitDecision::SaveAndClose);
    EXPECT_TRUE(app.bExiting);
    app.bDBModified = false;
    prompter.queue(PromptAnswer::No);
    EXPECT_EQ(DecideExit(app, prompter), ExitDecision::Close);
    EXPECT_EQ(prompter.shown().back().text,
              "Do you want to save remote controll setting before exit?");
}

TEST_F(ShellLogicTest, CheckWritableKeepsTheOldFileOrRefuses) {
    writeFile("out.bin", "x");
    EXPECT_TRUE(
        CheckWritable(path("out.bin"), "Save", accessDeniedMessage(kFileReadOnly), prompter));
    EXPECT_TRUE(QDir(QFileInfo(path("out.bin")).absolutePath())
                    .entryList({".write-check-*"}, QDir::Hidden | QDir::Files)
                    .isEmpty());
    EXPECT_TRUE(CheckWritable(path("none.bin"), "Save", "m", prompter));
    EXPECT_TRUE(prompter.shown().isEmpty());

    // A file nobody may write is refused by its permission bits, also when running as root.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(path("out.bin"), readOnly);
    EXPECT_FALSE(
        CheckWritable(path("out.bin"), "Save", accessDeniedMessage(kFileReadOnly), prompter));
    EXPECT_FALSE(QFile::permissions(path("out.bin")) & QFileDevice::WriteOwner);
    QDir().mkpath(path("busy.bin/x"));
    EXPECT_FALSE(
        CheckWritable(path("busy.bin"), "Save", accessDeniedMessage(kFolderReadOnly), prompter));
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].text,
              "Access denided!!\r\nThe file is read only, please change its attribute.");
    EXPECT_EQ(prompter.shown()[1].text,
              "Access denided!!\r\nThe Application Directory is read only, "
              "please change its attribute.");
    EXPECT_EQ(prompter.shown()[1].title, "Save");
    EXPECT_EQ(prompter.shown()[1].icon, PromptIcon::Warning);
}

} // namespace
