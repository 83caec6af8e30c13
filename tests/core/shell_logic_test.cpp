// Value lists, the modified flags and the save-changes and exit questions, checkWritable.
#include "core_fixture.h"
#include "database/working_db.h"
#include "dbcodec.h"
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
    EXPECT_EQ(v.listDiseqcPort.size(), 21);
    EXPECT_EQ(v.listDiseqcPort[16], "16");
    EXPECT_EQ(v.listDiseqcPort[20], "BB");
    EXPECT_EQ(v.listUncommitted, v.listDiseqcPort);
    EXPECT_EQ(v.listMotorPos.size(), 33);
    EXPECT_EQ(v.listMotorPos[32], "32");
    EXPECT_EQ(listPosition(v.listPolarization, "H/V"), 3);
    EXPECT_EQ(listPosition(v.listPolarization, "X"), 0);
    EXPECT_EQ(lnbTypeValue("Ku band"), 2);
    EXPECT_EQ(lnbTypeValue("nothing"), 1);
    EXPECT_EQ(channelValue("nothing"), 1);
    EXPECT_EQ(stereo3Value("Stereo"), 1);
    EXPECT_EQ(stereo3Value("Both right"), 3);
    EXPECT_EQ(stereo3Value("nothing"), 1);
    EXPECT_EQ(listText(v.listHv, 5), "V");
    EXPECT_EQ(listTextOrZero(v.listCodeRate, 6), "0");
    EXPECT_EQ(listTextOrZero(v.listCodeRate, 5), "UNDEFINED");
    EXPECT_EQ(offOnValue("OFF"), 0);
    EXPECT_EQ(offOnValue("x"), 1);
    EXPECT_EQ(inactiveValue("Inactive"), 0);
    EXPECT_EQ(offAbValue("OFF"), 0);
    EXPECT_EQ(offAbValue("A"), 1);
    EXPECT_EQ(offAbValue("B"), 2);
}

TEST(ValueLists, SqlDisplayExpression) {
    EXPECT_EQ(listToSqlIif("Pol", {"None", "H", "V"}), "IIF(Pol=0,'None',IIF(Pol=1,'H','V'))");
    EXPECT_EQ(listToSqlIif("F", {"only"}), "'only'");
}

class ShellLogicTest : public CoreTest {};

TEST_F(ShellLogicTest, SetModifiedFollowsTheTypeAndTheFileUnderEdit) {
    Document &doc = app.document;
    int changes = 0;
    QObject::connect(&doc, &Document::marksChanged, [&changes] { ++changes; });
    doc.setModified(kActiveUserDb, true);
    EXPECT_TRUE(doc.dbModified());
    EXPECT_FALSE(doc.shareModified());
    EXPECT_TRUE(doc.saveCommands().saveButton);
    EXPECT_TRUE(doc.saveCommands().saveEntry);
    EXPECT_FALSE(doc.saveCommands().saveAsEntry);
    EXPECT_EQ(changes, 1);
    doc.setModified(kActiveUserDb, false);
    EXPECT_FALSE(doc.saveCommands().saveButton);
    EXPECT_TRUE(doc.saveCommands().saveEntry);
    EXPECT_EQ(changes, 2);

    Document share;
    SsuHeader bank;
    bank.fileType = KRX_FILE_SHARE_BANK;
    share.setHeader(bank);
    share.setModified(kActiveDefaultDb, true);
    EXPECT_TRUE(share.dbModified());
    EXPECT_TRUE(share.shareModified());
    const SaveCommands all{true, true, true, true};
    EXPECT_EQ(share.saveCommands(), all);

    Document keys;
    keys.setModified(kActiveKeyMaps, true);
    EXPECT_TRUE(keys.shareModified());
    EXPECT_FALSE(keys.dbModified());
    Document other;
    other.setModified(KRX_FILE_WHOLE_FLASH, true);
    EXPECT_FALSE(other.dbModified() || other.shareModified() || other.saveCommands().saveEntry);
}

TEST_F(ShellLogicTest, AskSaveChangesCodes) {
    Document &doc = app.document;
    int saves = 0, dbSaves = 0, drops = 0;
    bool saveWorks = true;
    SaveChangesActions actions{[&] { return ++saves, saveWorks; },
                               [&] { return ++dbSaves, saveWorks; }, [&] { ++drops; }};
    EXPECT_EQ(askSaveChanges(app, prompter, actions), kNothingPending);
    EXPECT_TRUE(prompter.shown().isEmpty());

    doc.setShareModified(true);
    doc.setDbModified(true);
    prompter.queue(PromptAnswer::Cancel);
    EXPECT_EQ(askSaveChanges(app, prompter, actions), kCancelled);
    EXPECT_TRUE(doc.shareModified());
    EXPECT_EQ(prompter.shown().back().text,
              "The sharebank data has not been saved!\r\nDo you want to save it?");
    EXPECT_EQ(prompter.shown().back().buttons, PromptButtons::YesNoCancel);
    // A save that fails keeps the mark and stops the command.
    saveWorks = false;
    prompter.queue(PromptAnswer::Yes);
    EXPECT_EQ(askSaveChanges(app, prompter, actions), kCancelled);
    EXPECT_TRUE(doc.shareModified());
    saveWorks = true;
    prompter.queue(PromptAnswer::Yes);
    EXPECT_EQ(askSaveChanges(app, prompter, actions), kSavedShareBank);
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(doc.shareModified());

    prompter.queue(PromptAnswer::Yes);
    EXPECT_EQ(askSaveChanges(app, prompter, actions), kSavedDatabase);
    EXPECT_EQ(prompter.shown().back().text,
              "The database data has not been saved!\r\n Do you want to save it?");
    EXPECT_EQ(dbSaves, 1);

    QDir().mkpath(app.tempPath);
    app.db = WorkingDatabase::create(app.dbFile, prompter);
    app.db->exec("INSERT INTO SatNetwork (SatNo) VALUES (1)");
    doc.setDbModified(true);
    doc.setDbFile("x.ssu");
    doc.setSaveCommands({false, false, true, true});
    prompter.queue(PromptAnswer::No);
    EXPECT_EQ(askSaveChanges(app, prompter, actions), kDropped);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(app.db->countRows("FROM SatNetwork"), 0);
    EXPECT_TRUE(doc.dbFile().isEmpty());
    EXPECT_FALSE(doc.saveCommands().saveAsEntry);
    EXPECT_FALSE(doc.dbModified());

    // For a share bank, "No" drops the bank's changes, its database included.
    SsuHeader bank;
    bank.fileType = KRX_FILE_SHARE_BANK;
    doc.setHeader(bank);
    doc.setModified(kActiveDefaultDb, true);
    prompter.queue(PromptAnswer::No);
    EXPECT_EQ(askSaveChanges(app, prompter, actions), kDropped);
    EXPECT_FALSE(doc.shareModified() || doc.dbModified());
}

TEST_F(ShellLogicTest, ExitAsksOnlyTheDatabaseQuestionWhenBothArePending) {
    app.idle = false;
    EXPECT_EQ(decideExit(app, prompter), ExitDecision::Refuse);
    EXPECT_FALSE(app.exiting);
    app.idle = true;
    EXPECT_EQ(decideExit(app, prompter), ExitDecision::Close);
    EXPECT_TRUE(prompter.shown().isEmpty());

    app.document.setDbModified(true);
    app.document.setShareModified(true);
    prompter.queue(PromptAnswer::Cancel);
    EXPECT_EQ(decideExit(app, prompter), ExitDecision::Refuse);
    EXPECT_FALSE(app.exiting);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, "Do you want to save database before exit?");
    EXPECT_EQ(prompter.shown()[0].title, "Exit Vantor Tool");
    prompter.queue(PromptAnswer::Yes);
    EXPECT_EQ(decideExit(app, prompter), ExitDecision::SaveAndClose);
    EXPECT_TRUE(app.exiting);
    app.document.setDbModified(false);
    prompter.queue(PromptAnswer::No);
    EXPECT_EQ(decideExit(app, prompter), ExitDecision::Close);
    EXPECT_EQ(prompter.shown().back().text,
              "Do you want to save remote controll setting before exit?");
}

TEST_F(ShellLogicTest, CheckWritableKeepsTheOldFileOrRefuses) {
    writeFile("out.bin", "x");
    EXPECT_TRUE(
        checkWritable(path("out.bin"), "Save", accessDeniedMessage(kFileReadOnly), prompter));
    EXPECT_TRUE(QDir(QFileInfo(path("out.bin")).absolutePath())
                    .entryList({".write-check-*"}, QDir::Hidden | QDir::Files)
                    .isEmpty());
    EXPECT_TRUE(checkWritable(path("none.bin"), "Save", "m", prompter));
    EXPECT_TRUE(prompter.shown().isEmpty());

    // A file nobody may write is refused by its permission bits, also when running as root.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(path("out.bin"), readOnly);
    EXPECT_FALSE(
        checkWritable(path("out.bin"), "Save", accessDeniedMessage(kFileReadOnly), prompter));
    EXPECT_FALSE(QFile::permissions(path("out.bin")) & QFileDevice::WriteOwner);
    QDir().mkpath(path("busy.bin/x"));
    EXPECT_FALSE(
        checkWritable(path("busy.bin"), "Save", accessDeniedMessage(kFolderReadOnly), prompter));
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
