// The networks editor's commands on a small hand-made channel list: what each does to every
// table it touches, and that a No or a failing statement changes nothing.
#include "editing_fixture.h"

#include "database/network_editor.h"
#include "database/network_forms.h"
#include "database/room.h"

#include <QSignalSpy>

using namespace vantor;

namespace {

// Runs the networks editor on the shared editing fixture, which provides networks(), owners(), the
// prompter and modifiedMarks.
class NetworkEditorTest : public EditingTest {
  protected:
    // Add through the form as the dialog fills it.
    EditResult add(const QString &name, const QString &longitude, int at) {
        EditContext ctx = context();
        auto form = editor.addForm(ctx);
        if (!form)
            return {EditOutcome::Refused, 0};
        form->setText(AddNewNetworkForm::kSatelliteName, name);
        form->setText(AddNewNetworkForm::kLongitude, longitude);
        form->setText(AddNewNetworkForm::kNo, QString::number(at));
        if (form->validate())
            return {EditOutcome::Refused, 0};
        return editor.add(ctx, *form);
    }
    NetworkEditor editor;
    // The owner of every related row, with '-' for none; every command below except removal must
    // leave this list exactly as it is, because owners are shown by network name and not by
    // number.
    const QStringList before = {
        "tp1=A",      "tp2=A",      "tp3=B",      "tp4=C",      "tp5=T",      "srv0.0.1=A",
        "srv0.0.2=A", "srv0.0.3=B", "srv0.0.4=C", "srv0.1.1=B", "srv1.0.1=T", "fav0.0.2=A",
        "fav0.0.3=B", "fav0.1.1=B", "fav1.0.1=T", "con1=B",     "con2=C",     "con3=-"};
};

TEST_F(NetworkEditorTest, FixtureOwners) {
    // Each entry is place:name:SatNo; the DVB-T network "T" is absent from this list.
    EXPECT_EQ(networks(), (QStringList{"1:A:1", "2:B:2", "3:C:3"}));
    EXPECT_EQ(owners(), before);
}

TEST_F(NetworkEditorTest, AddAtFirstPlaceShiftsTheOthersAndKeepsTheirRelations) {
    // The spy shows that one successful command emits changed once, naming the tables it wrote.
    QSignalSpy changed(db.get(), &WorkingDatabase::changed);
    const EditResult r = add("D", "42.5", 1);
    ASSERT_EQ(r.outcome, EditOutcome::Done);
    EXPECT_EQ(r.selectNo, 1);
    // Each SatNo follows its place; the new network took place 1 and SatNo 1.
    EXPECT_EQ(networks(), (QStringList{"1:D:1", "2:A:2", "3:B:3", "4:C:5"}));
    EXPECT_EQ(owners(), before);
    // The new row keeps the typed longitude, and its tuner and NIM numbers start at 0.
    EXPECT_EQ(column("SELECT Longitude || '/' || TunerNo || '/' || NimNo FROM SatNetwork WHERE "
                     "SatName='D'"),
              QStringList{"42.5/0/0"});
    EXPECT_EQ(modifiedMarks, 1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed[0][0].toStringList().contains("SatNetwork"));
}

TEST_F(NetworkEditorTest, MoveThereAndBackRestoresEveryNumber) {
    const QStringList start = networks();
    EditContext ctx = context();
    // Moving place 3 to place 1 gives C SatNo 1 and pushes A and B down by one, so SatNos keep
    // following places.
    EXPECT_EQ(editor.move(ctx, 3, 1).selectNo, 1);
    EXPECT_EQ(networks(), (QStringList{"1:C:1", "2:A:2", "3:B:3"}));
    EXPECT_EQ(owners(), before);
    EXPECT_EQ(editor.move(ctx, 1, 3).outcome, EditOutcome::Done);
    EXPECT_EQ(networks(), start);
    EXPECT_EQ(owners(), before);
    // The DVB-T network and the connection without a satellite were never touched.
    EXPECT_EQ(column("SELECT SatNo FROM SatNetwork WHERE SysType=1"), QStringList{"4"});
    // SatNo 255 is the connection's no-satellite mark, and no move may rewrite it.
    EXPECT_EQ(column("SELECT SatNo FROM SatConnect WHERE idx=3"), QStringList{"255"});
    // A move to the same place is Unchanged and adds no mark, so the two real moves leave exactly
    // two marks.
    EXPECT_EQ(editor.move(ctx, 2, 2).outcome, EditOutcome::Unchanged);
    EXPECT_EQ(modifiedMarks, 2);
}

TEST_F(NetworkEditorTest, MoveUpAndDown) {
    EditContext ctx = context();
    // The second argument is the number of selected rows; anything other than one is refused with
    // a prompt.
    EXPECT_EQ(editor.moveBy(ctx, 2, 2, -1).outcome, EditOutcome::Refused);
    EXPECT_EQ(prompter.texts(), QStringList{"Please only select one satellite to move."});
    EXPECT_EQ(prompter.shown()[0].title, "Move to...");
    // Moving the first place up or the last place down is a no-op rather than an error.
    EXPECT_EQ(editor.moveBy(ctx, 1, 1, -1).outcome, EditOutcome::Unchanged);
    EXPECT_EQ(editor.moveBy(ctx, 1, 3, +1).outcome, EditOutcome::Unchanged);
    // Place 2 moves to place 3, and the result selects the new place.
    EXPECT_EQ(editor.moveBy(ctx, 1, 2, +1).selectNo, 3);
    EXPECT_EQ(networks(), (QStringList{"1:A:1", "2:C:2", "3:B:3"}));
    EXPECT_EQ(modifiedMarks, 1);
}

TEST_F(NetworkEditorTest, MoveToFormRangeAndMessage) {
    EditContext ctx = context();
    auto form = editor.moveToForm(ctx, 1);
    ASSERT_TRUE(form);
    EXPECT_EQ(QString::fromUtf8(form->fields()[0].label), "Net No.:");
    form->setText(ChannelMoveToForm::kMoveTo, "4");
    const auto error = form->validate();
    ASSERT_TRUE(error && error->message);
    EXPECT_EQ(error->message->text, "The Net No. only can move to 1 to 3.");
    EXPECT_EQ(error->message->title, "Warning!!");
    // By the inline comment, 2.5 rounds to 2, which is inside 1 to 3 and so passes.
    form->setText(ChannelMoveToForm::kMoveTo, "2.5"); // halves round to the even number
    ASSERT_FALSE(form->validate());
    EXPECT_EQ(editor.moveTo(ctx, *form).selectNo, 2);
    EXPECT_EQ(networks(), (QStringList{"1:B:1", "2:A:2", "3:C:3"}));
    // With nothing selected, no form is built.
    EXPECT_FALSE(editor.moveToForm(ctx, 0));
    // The same form built for channels words its range message with "channel" and 1 to 9.
    EXPECT_EQ(ChannelMoveToForm({}, 1, 9, 1).validate()->message->text,
              "The channel only can move to 1 to 9.");
}

TEST_F(NetworkEditorTest, RemoveKeepsNumbersDenseAndAsksAboutConnectionsOnce) {
    // Answers are used in the order the questions come: first the removal, then whether to drop
    // the connections.
    prompter.queue(PromptAnswer::Yes); // remove
    prompter.queue(PromptAnswer::No);  // keep the connections
    EditContext ctx = context();
    EXPECT_EQ(editor.remove(ctx, {3, 2}).outcome, EditOutcome::Done);
    EXPECT_EQ(prompter.texts(), (QStringList{"Are you sure to remove the selected satellite(s)?",
                                             "Are you remove Connect Info(s)?"}));
    EXPECT_EQ(networks(), QStringList{"1:A:1"});
    // Transponders and channels dense again; the kept connections point at no satellite.
    EXPECT_EQ(owners(),
              (QStringList{"tp1=A", "tp2=A", "tp3=T", "srv0.0.1=A", "srv0.0.2=A", "srv1.0.1=T",
                           "fav0.0.2=A", "fav1.0.1=T", "con1=-", "con2=-", "con3=-"}));
    // Their copies of the network name say so, in the removal's own step.
    EXPECT_EQ(column("SELECT SatNo || ':' || SatName FROM SatConnect ORDER BY idx"),
              (QStringList{"255:Invalid Network", "255:Invalid Network", "255:Invalid Network"}));
    // The whole removal, prompts included, counts as one modification.
    EXPECT_EQ(modifiedMarks, 1);
}

TEST_F(NetworkEditorTest, RemoveWithConnectionsDropsThem) {
    prompter.queue(PromptAnswer::Yes);
    prompter.queue(PromptAnswer::Yes);
    EditContext ctx = context();
    // With Yes twice, B's connection is deleted and the rest renumber from idx 1: C's keeps SatNo
    // 3 and the one without a satellite keeps 255.
    EXPECT_EQ(editor.remove(ctx, {2}).outcome, EditOutcome::Done);
    EXPECT_EQ(networks(), (QStringList{"1:A:1", "2:C:3"}));
    EXPECT_EQ(column("SELECT idx || '=' || SatNo FROM SatConnect ORDER BY idx"),
              (QStringList{"1=3", "2=255"}));
    // No favourite-list rows remain for SysType 0 and ServiceType 1.
    EXPECT_EQ(count("FROM FavoriteListMember WHERE SysType=0 AND ServiceType=1"), 0);
}

// A has no connection, so only the removal question is asked; the survivors keep their SatNos
// while their places close up.
TEST_F(NetworkEditorTest, RemoveOfANetworkWithoutConnectionsAsksOnce) {
    prompter.queue(PromptAnswer::Yes);
    EditContext ctx = context();
    EXPECT_EQ(editor.remove(ctx, {1}).outcome, EditOutcome::Done);
    EXPECT_EQ(prompter.texts().size(), 1);
    EXPECT_EQ(networks(), (QStringList{"1:B:2", "2:C:3"}));
}

// A No cancels before anything is written, for removal and for clear alike.
TEST_F(NetworkEditorTest, NoAndFailuresChangeNothing) {
    EditContext ctx = context();
    prompter.queue(PromptAnswer::No);
    EXPECT_EQ(editor.remove(ctx, {1}).outcome, EditOutcome::Cancelled);
    prompter.queue(PromptAnswer::No);
    EXPECT_EQ(editor.clear(ctx).outcome, EditOutcome::Cancelled);

    // A statement that fails halfway: the connection update after the deletes.
    db->exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON SatConnect BEGIN SELECT RAISE(ABORT, "
             "'refused'); END");
    prompter.queue(PromptAnswer::Yes);
    prompter.queue(PromptAnswer::No);
    // The error prompt starts with "Error " and carries SQLite's message.
    EXPECT_EQ(editor.remove(ctx, {1, 2}).outcome, EditOutcome::Failed);
    EXPECT_TRUE(prompter.texts().last().startsWith("Error "))
        << prompter.texts().last().toStdString();
    EXPECT_TRUE(prompter.texts().last().contains("refused"));
    // The trigger is still in place, and the move fails on it as well.
    EXPECT_EQ(editor.move(ctx, 1, 3).outcome, EditOutcome::Failed);
    // After all these failures the tables and the mark count are as the fixture built them.
    EXPECT_EQ(networks(), (QStringList{"1:A:1", "2:B:2", "3:C:3"}));
    EXPECT_EQ(owners(), before);
    EXPECT_EQ(modifiedMarks, 0);
}

// Clear removes only the DVB-S networks; T stays, its transponder becomes tp1, and every
// connection drops to 255.
TEST_F(NetworkEditorTest, ClearKeepsDvbtAndLeavesTransponderNumbersDense) {
    prompter.queue(PromptAnswer::Yes);
    prompter.queue(PromptAnswer::No);
    EditContext ctx = context();
    EXPECT_EQ(editor.clear(ctx).outcome, EditOutcome::Done);
    EXPECT_EQ(prompter.texts().last(), "Are you remove all Connect Info?");
    EXPECT_EQ(networks(), QStringList{});
    EXPECT_EQ(owners(),
              (QStringList{"tp1=T", "srv1.0.1=T", "fav1.0.1=T", "con1=-", "con2=-", "con3=-"}));
    EXPECT_EQ(column("SELECT DISTINCT SatNo FROM SatConnect"), QStringList{"255"});
}

TEST_F(NetworkEditorTest, FullMatchesWhatTheFileKeeps) {
    // The codec writes at most KRXGetDBMaxNum(0) - 1 networks (199 by default).
    EXPECT_EQ(fileRoom(*db, RoomKind::Networks), 199);
    // Rows 4 to 197 add 194 networks, and with A, B, C and T that makes 198; SatNo i + 1 starts at
    // 5 because T holds 4.
    for (int i = 4; i <= 197; ++i) // 198 networks with T
        db->exec("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,SysType) VALUES (?,?,?,0)",
                 {i, i + 1, QString("N%1").arg(i)});
    // Place 198 brings the count to 199, which is the limit the file can hold, so the next add is
    // refused with the add dialog's title.
    EXPECT_EQ(add("Last", "1", 198).outcome, EditOutcome::Done);
    EXPECT_EQ(count("FROM SatNetwork"), 199);
    EXPECT_EQ(add("Over", "1", 1).outcome, EditOutcome::Refused);
    EXPECT_EQ(prompter.texts().last(), "The satellite list is full!!");
    EXPECT_EQ(prompter.shown().last().title, "Add New Satellite");
}

TEST_F(NetworkEditorTest, DefaultDvbtNetworkNeedsRoomInTheFileToo) {
    // 199 DVB-S networks: the default DVB-T network would be the one the save drops.
    sql("DELETE FROM SatNetwork WHERE SysType=1");
    for (int i = 4; i <= 199; ++i)
        db->exec("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,SysType) VALUES (?,?,?,0)",
                 {i, i + 1, QString("N%1").arg(i)});
    EditContext ctx = context();
    EXPECT_EQ(createNetWork(ctx), EditOutcome::Refused);
    EXPECT_EQ(prompter.texts(), QStringList{"The satellite list is full!!"});
    EXPECT_EQ(count("FROM SatNetwork"), 199);
    EXPECT_EQ(modifiedMarks, 0);
    // Removing the row with SatNo 200, the one added for i = 199, frees a place, and the default
    // network then brings the count back to 199.
    sql("DELETE FROM SatNetwork WHERE SatNo=200");
    EXPECT_EQ(createNetWork(ctx), EditOutcome::Done);
    EXPECT_EQ(count("FROM SatNetwork"), 199);
}

TEST_F(NetworkEditorTest, NewNumbersSkipTheNoSatelliteMark) {
    sql("UPDATE SatNetwork SET SatNo=254 WHERE SatName='T'");
    // With T at 254 the next number would be 255, which is the no-satellite mark, so 256 is used
    // instead.
    EXPECT_EQ(nextSatNo(*db), 256);
    sql("DELETE FROM SatNetwork WHERE SysType=1");
    EditContext ctx = context();
    // With T gone the highest SatNo is 3, so the default network gets 4; a second call finds a
    // DVB-T network and changes nothing.
    EXPECT_EQ(createNetWork(ctx), EditOutcome::Done);
    EXPECT_EQ(column("SELECT SatNo || ':' || SatName FROM SatNetwork WHERE SysType=1"),
              QStringList{"4:DefaultNet-T"});
    EXPECT_EQ(createNetWork(ctx), EditOutcome::Unchanged);
    EXPECT_EQ(modifiedMarks, 1);
    // Parking is above every SatNo in use, 255 of the connection included.
    EXPECT_EQ(parkingNumber(*db, *editor.moveDeclaration()), 256);
    // Only the DVB-S networks are listed.
    EXPECT_EQ(getNetWorkNameList(*db), (QStringList{"A", "B", "C"}));
}

// All the edits go to network B (SatNo 2) in order, so each case's stored value is what the cases
// before it left.
TEST_F(NetworkEditorTest, CellChecks) {
    EditContext ctx = context();
    const QVariantList b{2};
    struct Case {
        const char *field;
        QString text;
        EditOutcome outcome;
        QString stored;
    } cases[] = {
        {"SatName", "  Astra  ", EditOutcome::Done, "Astra"},
        {"SatName", "Astra", EditOutcome::Unchanged, "Astra"},
        {"SatName", "A", EditOutcome::Refused, "Astra"},              // used by network 1
        {"SatName", QString(17, 'x'), EditOutcome::Refused, "Astra"}, // too long
        {"SatName", QString::fromUtf8("\u00e9bcdefg"), EditOutcome::Done,
         QString::fromUtf8("\u00e9bcdefg")},
        {"SatName", QString::fromUtf8("\u00e9bcdefgh"), EditOutcome::Refused,
         QString::fromUtf8("\u00e9bcdefg")},
        {"Longitude", "359.9", EditOutcome::Done, "359.9"},
        {"Longitude", "-360", EditOutcome::Refused, "359.9"},
        {"Longitude", "-", EditOutcome::Done, "0"},
        {"TunerNo", "2", EditOutcome::Refused, "1"},
        {"TunerNo", "-1", EditOutcome::Refused, "1"},
        {"TunerNo", "", EditOutcome::Done, "0"},
    };
    for (const Case &c : cases) {
        const int at = networkGrid().column(c.field);
        EXPECT_EQ(editor.storeCell(ctx, b, at, c.text), c.outcome)
            << c.field << " " << c.text.toStdString();
        EXPECT_EQ(column(QString("SELECT %1 FROM SatNetwork WHERE SatNo=2").arg(c.field)),
                  QStringList{c.stored});
    }
    EXPECT_EQ(prompter.texts(), QStringList{"Satellite Name:A  has Exist!"});
    // The SatNo column cannot be edited through a cell.
    EXPECT_EQ(editor.storeCell(ctx, b, networkGrid().column("SatNo"), "9"), EditOutcome::Refused);
}

} // namespace
