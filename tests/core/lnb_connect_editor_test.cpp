// The LNB and connection editors on the small hand-made channel list: which LNB every
// connection points at after removals, clears and moves; modes, their names and the current
// modes; adding connections and their cells.
#include "editing_fixture.h"

#include "database/connect_editor.h"
#include "database/connect_modes.h"
#include "database/lnb_editor.h"
#include "database/lnb_forms.h"
#include "database/room.h"
#include "editing/grid_model.h"

#include "dbcodec.h"

#include <QDir>

using namespace vantor;

namespace {

// The constructor resets the two tables, so every test starts from the seven connections and five
// LNBs described below.
class LnbConnectTest : public EditingTest {
  protected:
    LnbConnectTest() {
        QDir().mkpath(app.configPath);
        reset();
    }
    // LNBs 1..5 told apart by LoFreq; connections 1..5 on LNBs 1..5 (told apart by their
    // DiSEqCPort), 6 on none, 7 on LNB 4 in mode 4.
    void reset() {
        // GroupIdx puts connections 1, 2, 5 and 6 in mode 0, connections 3 and 4 in mode 1, and
        // connection 7 in mode 4. This is why the mode tree later shows S0, S1 and S4.
        sql("DELETE FROM SatLNB; DELETE FROM SatConnect;"
            "INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType) VALUES "
            "(1,101,0,0,0,0),(2,102,0,0,0,0),(3,103,0,0,0,0),(4,104,0,0,0,0),(5,105,0,0,0,0);"
            "INSERT INTO SatConnect (idx,GroupIdx,SatNo,LNBIdx,Used,DiSEqCPort) VALUES "
            "(1,0,1,1,1,1),(2,0,2,2,1,2),(3,1,3,3,1,3),(4,1,1,4,1,4),(5,0,2,5,1,5),"
            "(6,0,3,0,1,6),(7,4,1,4,1,7)");
    }
    // "connection(by its DiSEqCPort) -> LNB LoFreq or -" in connection order.
    QStringList pointers() {
        // LNBIdx 0 shows "-", while a number with no SatLNB row shows "?" and the number. A
        // connection left pointing at a removed or renumbered LNB would show up as "?n" or the
        // wrong LoFreq.
        return column("SELECT c.DiSEqCPort || '>' || IFNULL((SELECT l.LoFreq FROM SatLNB l WHERE "
                      "l.idx = c.LNBIdx), CASE WHEN c.LNBIdx = 0 THEN '-' ELSE '?' || c.LNBIdx "
                      "END) FROM SatConnect c ORDER BY c.idx");
    }
    // Each entry shows the number and the LoFreq, so a renumbering shows as a LoFreq moving to a
    // new number.
    QStringList lnbs() { return column("SELECT idx || ':' || LoFreq FROM SatLNB ORDER BY idx"); }
    QString namesFile() { return app.configFile("GroupName.cfg"); }

    LnbEditor lnb;
    // The connection editor reads and writes mode names in this file; the tree and mode tests save
    // names there first.
    ConnectEditor connect{namesFile()};
};

// Removing LNBs 2 and 4 renumbers 3 and 5 to 2 and 3. With Yes to the second question, connections
// 2, 4 and 7 go, and the rest close up to numbers 1..4. With No they stay with LNB 0. In both
// cases the survivors still reach LoFreq 103 and 105, whatever order the numbers are given in.
TEST_F(LnbConnectTest, RemovingLnbsKeepsEveryOtherConnectionOnItsLnbWhateverTheOrder) {
    struct Case {
        PromptAnswer answer;
        QList<int> numbers;
        QStringList pointers;
    } cases[] = {
        {PromptAnswer::Yes, {2, 4}, {"1>101", "3>103", "5>105", "6>-"}},
        {PromptAnswer::Yes, {4, 2}, {"1>101", "3>103", "5>105", "6>-"}},
        // No: the connections stay without an LNB instead of naming the one that moves up.
        {PromptAnswer::No, {4, 2}, {"1>101", "2>-", "3>103", "4>-", "5>105", "6>-", "7>-"}},
    };
    for (const Case &c : cases) {
        reset();
        prompter.clear();
        // The first queued answer is for the LNB question, the second for the question about
        // connections that use those LNBs.
        prompter.queue(PromptAnswer::Yes);
        prompter.queue(c.answer);
        EditContext ctx = context();
        EXPECT_TRUE(lnb.remove(ctx, c.numbers).done());
        EXPECT_EQ(prompter.texts(), (QStringList{"Are you sure to remove the LNB info?",
                                                 "Are you remove Connect Info(s)?"}));
        EXPECT_EQ(lnbs(), (QStringList{"1:101", "2:103", "3:105"}));
        EXPECT_EQ(pointers(), c.pointers);
        // The row count equal to the largest idx shows that connection numbers stay gap-free after
        // the removal.
        EXPECT_EQ(column("SELECT idx FROM SatConnect ORDER BY idx").size(), c.pointers.size());
        EXPECT_EQ(column("SELECT MAX(idx) FROM SatConnect"),
                  QStringList{QString::number(c.pointers.size())});
    }
}

TEST_F(LnbConnectTest, RemovingAnLnbWithoutConnectionsAsksOnce) {
    // With no connection left on LNB 3, only the LNB question is asked. LNBs 4 and 5 become 3 and
    // 4, yet connections 4, 5 and 7 still show 104 and 105.
    sql("UPDATE SatConnect SET LNBIdx=0 WHERE LNBIdx=3");
    EditContext ctx = context();
    prompter.queue(PromptAnswer::Yes);
    EXPECT_TRUE(lnb.remove(ctx, {3}).done());
    EXPECT_EQ(prompter.texts(), QStringList{"Are you sure to remove the LNB info?"});
    EXPECT_EQ(pointers(), (QStringList{"1>101", "2>102", "3>-", "4>104", "5>105", "6>-", "7>104"}));
    EXPECT_EQ(modifiedMarks, 1);
    // No to the first question changes nothing.
    EXPECT_EQ(lnb.remove(ctx, {1}).outcome, EditOutcome::Cancelled);
    EXPECT_EQ(lnbs().size(), 4);
}

TEST_F(LnbConnectTest, ClearingLnbsLeavesConnectionsWithoutOrRemovesThem) {
    EditContext ctx = context();
    prompter.queue(PromptAnswer::Yes);
    prompter.queue(PromptAnswer::No);
    // Yes clears all LNBs; No to the second question keeps every connection but sets each LNBIdx
    // to 0.
    EXPECT_TRUE(lnb.clear(ctx).done());
    EXPECT_EQ(prompter.texts(), (QStringList{"Are you sure to clear the LNB info?",
                                             "Are you remove All Connect Info(s)?"}));
    EXPECT_EQ(count("FROM SatLNB"), 0);
    EXPECT_EQ(column("SELECT DISTINCT LNBIdx FROM SatConnect"), QStringList{"0"});
    // One LNB is put back before the second clear; answering Yes twice then removes every
    // connection as well.
    sql("INSERT INTO SatLNB (idx,LoFreq) VALUES (1,1)");
    prompter.queue(PromptAnswer::Yes);
    prompter.queue(PromptAnswer::Yes);
    EXPECT_TRUE(lnb.clear(ctx).done());
    EXPECT_EQ(count("FROM SatConnect"), 0);
}

TEST_F(LnbConnectTest, MovesKeepConnectionsOnTheSameLnb) {
    EditContext ctx = context();
    const QStringList pairs = pointers();
    // Moving LNB 3 to place 1 shifts 1 and 2 down to 2 and 3. The pointer list is unchanged,
    // because connection LNBIdx values are rewritten to follow their LNBs.
    EXPECT_TRUE(lnb.move(ctx, 3, 1).done());
    EXPECT_EQ(lnbs(), (QStringList{"1:103", "2:101", "3:102", "4:104", "5:105"}));
    EXPECT_EQ(pointers(), pairs);
    EXPECT_TRUE(lnb.move(ctx, 1, 5).done());
    EXPECT_EQ(pointers(), pairs);
    // Move Up with two rows selected is refused with its message.
    EXPECT_EQ(lnb.moveBy(ctx, 2, 2, -1).outcome, EditOutcome::Refused);
    EXPECT_EQ(prompter.texts().last(), "Please only select one LNB to move.");
    // Connections move by number across modes; the LNB they point at stays.
    EXPECT_TRUE(connect.move(ctx, 6, 1).done());
    EXPECT_EQ(column("SELECT DiSEqCPort FROM SatConnect ORDER BY idx"),
              (QStringList{"6", "1", "2", "3", "4", "5", "7"}));
    EXPECT_EQ(pointers().first(), "6>-");
}

TEST_F(LnbConnectTest, AddingAnLnbAtAPlaceKeepsConnections) {
    EditContext ctx = context();
    // The form proposes number 6, one past the five LNBs, with type "None".
    auto form = lnb.addForm(ctx);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->text(AddNewLnbForm::kNo), "6");
    EXPECT_EQ(form->text(AddNewLnbForm::kLnbType), "None");
    // Frequencies stay numbers below 65536; pasted text ending in a digit is told.
    EXPECT_EQ(form->type(AddNewLnbForm::kLoFreq, "6553", "65536").text, "6553");
    const TypedText pasted = form->type(AddNewLnbForm::kLoFreq, "0", "a1");
    EXPECT_EQ(pasted.text, "0");
    ASSERT_TRUE(pasted.message);
    EXPECT_EQ(pasted.message->text, "Invalid format!");
    // Number 7 is past the proposed 6, so validation fails with the range message.
    form->setText(AddNewLnbForm::kNo, "7");
    const auto e = form->validate();
    ASSERT_TRUE(e && e->message);
    EXPECT_EQ(e->message->text, "The No. :6 to 1.");
    form->setText(AddNewLnbForm::kNo, "2");
    form->setText(AddNewLnbForm::kLoFreq, "9750");
    form->setText(AddNewLnbForm::kLnbType, "Uni-Ku");
    ASSERT_FALSE(form->validate());
    const QStringList pairs = pointers();
    // Adding at place 2 shifts LNBs 2..5 to 3..6. selectNo names the new row, "Uni-Ku" is stored
    // as LNBType 3, and every connection still reaches the same LoFreq.
    const EditResult r = lnb.add(ctx, *form);
    EXPECT_TRUE(r.done());
    EXPECT_EQ(r.selectNo, 2);
    EXPECT_EQ(lnbs(), (QStringList{"1:101", "2:9750", "3:102", "4:103", "5:104", "6:105"}));
    EXPECT_EQ(column("SELECT LNBType FROM SatLNB WHERE idx=2"), QStringList{"3"});
    EXPECT_EQ(pointers(), pairs);
}

TEST_F(LnbConnectTest, RemovingConnectionsGivesTheSameResultInAnyOrderAndClearKeepsGaps) {
    // Removing connections 1, 3 and 5 in either order leaves 2, 4, 6 and 7 renumbered 1..4, shown
    // as "new:DiSEqCPort".
    for (const QList<int> &numbers : {QList<int>{5, 1, 3}, QList<int>{1, 3, 5}}) {
        reset();
        EditContext ctx = context();
        prompter.queue(PromptAnswer::Yes);
        EXPECT_TRUE(connect.remove(ctx, numbers).done());
        EXPECT_EQ(column("SELECT idx || ':' || DiSEqCPort FROM SatConnect ORDER BY idx"),
                  (QStringList{"1:2", "2:4", "3:6", "4:7"}));
    }
    // Clearing one mode leaves the others' numbers as they were.
    ASSERT_TRUE(connect.chooseNode(*db, "S1"));
    EditContext ctx = context();
    prompter.queue(PromptAnswer::Yes);
    EXPECT_TRUE(connect.clear(ctx).done());
    EXPECT_EQ(column("SELECT idx FROM SatConnect ORDER BY idx"), (QStringList{"1", "3", "4"}));
    EXPECT_EQ(prompter.texts().last(), "Are you sure to clear the Connect info?");
}

TEST_F(LnbConnectTest, RemovingNumbersWithoutRowsChangesNothing) {
    // Number 99 has no row in either table, so both editors report Unchanged, set no modified mark
    // and remove nothing.
    for (GridEditor *editor :
         {static_cast<GridEditor *>(&lnb), static_cast<GridEditor *>(&connect)}) {
        prompter.queue(PromptAnswer::Yes);
        EditContext ctx = context();
        EXPECT_EQ(editor->remove(ctx, {99}).outcome, EditOutcome::Unchanged);
    }
    EXPECT_EQ(modifiedMarks, 0);
    EXPECT_EQ(pointers().size(), 7);
}

TEST_F(LnbConnectTest, ModeTreeNamesAndCurrentModes) {
    // No names: Mode-1 .. Mode-<group maximum>.
    const QStringList defaults = getGroupName(namesFile());
    EXPECT_EQ(defaults.size(), KRXGetDBMaxNum(KRX_MAX_GROUPS, 0));
    EXPECT_EQ(defaults.first(), "Mode-1");
    // The names are trimmed, and saving stops at the first blank name, so "lost" is not written.
    saveGroupName(namesFile(), {" Fixed ", "Motor", "", "lost"});
    EXPECT_EQ(readFile("Config/GroupName.cfg").trimmed(), "[GROUPNAME]\r\nPARAM=Fixed,Motor");
    const GridTree t = connect.tree(*db);
    ASSERT_EQ(t.roots.size(), 1);
    EXPECT_EQ(t.roots[0].text, "Connect Mode");
    QStringList nodes;
    for (const GridNode &n : t.roots[0].children)
        nodes << n.key + "=" + n.text;
    // Only modes that hold connections appear: 0, 1 and 4. Mode 4 has no saved name and shows its
    // default "Mode-5".
    EXPECT_EQ(nodes, (QStringList{"S0=0.  Fixed", "S1=1.  Motor", "S4=4.  Mode-5"}));
    EXPECT_TRUE(connect.chooseNode(*db, "S4"));
    EXPECT_FALSE(connect.chooseNode(*db, "S3"));
    GridModel m(connect, context());
    // Mode 4 holds only connection 7; choosing the root "R" shows all seven.
    EXPECT_EQ(m.totalRows(), 1);
    EXPECT_TRUE(connect.chooseNode(*db, "R"));
    m.select();
    EXPECT_EQ(m.totalRows(), 7);

    // The current modes: positions among the entries; kept even without a SatGroup row.
    EXPECT_EQ(currentMode(*db, ModeRole::Scan, 3), 0);
    EditContext ctx = context();
    // Setting an already current mode reports Unchanged, so modifiedMarks counts only the two real
    // changes.
    EXPECT_EQ(setCurrentMode(ctx, ModeRole::Scan, 2), EditOutcome::Done);
    EXPECT_EQ(setCurrentMode(ctx, ModeRole::Ui, 1), EditOutcome::Done);
    EXPECT_EQ(setCurrentMode(ctx, ModeRole::Ui, 1), EditOutcome::Unchanged);
    EXPECT_EQ(currentMode(*db, ModeRole::Scan, 3), 2);
    EXPECT_EQ(currentMode(*db, ModeRole::Scan, 2), 1); // limited to the last entry
    EXPECT_EQ(currentMode(*db, ModeRole::Ui, 3), 1);
    EXPECT_EQ(modifiedMarks, 2);
}

TEST_F(LnbConnectTest, WithoutAnActiveFileTheModeTreeIsItsRootAlone) {
    saveGroupName(namesFile(), {"Fixed", "Motor"});
    // While the file is inactive, only the root can be chosen, and the tree and mode list are
    // empty.
    connect.setFileActive(false);
    const GridTree t = connect.tree(*db);
    ASSERT_EQ(t.roots.size(), 1);
    EXPECT_EQ(t.roots[0].key, "R");
    EXPECT_EQ(t.roots[0].text, "Connect Mode");
    EXPECT_TRUE(t.roots[0].children.isEmpty());
    EXPECT_TRUE(connect.modes(*db).isEmpty()); // the mode boxes show nothing either
    EXPECT_FALSE(connect.chooseNode(*db, "S0"));
    EXPECT_TRUE(connect.chooseNode(*db, "R"));

    connect.setFileActive(true);
    EXPECT_EQ(connect.tree(*db).roots[0].children.size(), 3); // Fixed, Motor, Mode-5
}

TEST_F(LnbConnectTest, ModeEditList) {
    // The list holds at most 3 names and starts with A and B. add() returns a message or nothing,
    // and nothing is returned both for an accepted name and for a blank one. Names are trimmed
    // before the duplicate check, and a comma makes a name unacceptable. " C " fills the third
    // place, so "D" gets the full message.
    ModeEditList list(3, {"A", "B"});
    EXPECT_FALSE(list.add("  "));
    auto m = list.add(" B ");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, "The Mode name 'B' already exists");
    m = list.add("C,D");
    ASSERT_TRUE(m);
    EXPECT_FALSE(ModeEditList::accepts("C,D"));
    EXPECT_FALSE(list.add(" C "));
    m = list.add("D");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, "The Mode list is full!!");
    EXPECT_EQ(m->title, "Add New Mode");
    EXPECT_FALSE(list.rename(0, " A ")); // its own name passes
    EXPECT_TRUE(list.rename(0, "B"));    // another's does not
    EXPECT_TRUE(list.rename(0, "Y,Z"));
    EXPECT_FALSE(list.rename(0, "Z"));
    EXPECT_EQ(list.names(), (QStringList{"Z", "B", "C"}));
    // remove() returns the row to select next. Removing B from [Z,B,C] gives 1, removing C from
    // [Z,C] gives 0 (clamped to the new last row), and removing Z leaves the list empty with -1.
    EXPECT_EQ(list.remove(1), 1);
    EXPECT_EQ(list.remove(1), 0);
    EXPECT_EQ(list.remove(0), -1);
    EXPECT_TRUE(list.names().isEmpty());
}

TEST_F(LnbConnectTest, AddedConnectionsAndTheirCells) {
    EditContext ctx = context();
    // The form takes the chosen node's mode, so the stored row gets GroupIdx 1.
    ASSERT_TRUE(connect.chooseNode(*db, "S1"));
    auto form = connect.addForm(ctx);
    ASSERT_TRUE(form);
    using F = AddNewConnectForm;
    EXPECT_EQ(form->choices(F::kNetwork), (QStringList{"A", "B", "C", "Invalid Network"}));
    EXPECT_EQ(form->text(F::kNetwork), "Invalid Network");
    EXPECT_EQ(form->text(F::kLnbIdx), "(Invalid LNB)");
    // Typing into "(Invalid LNB)" replaces it; numbers stay at most 64; leaving keeps 1..32.
    EXPECT_EQ(form->type(F::kLnbIdx, "(Invalid LNB)", "(Invalid LNB)3").text, "3");
    EXPECT_EQ(form->type(F::kLnbIdx, "6", "65").text, "6");
    form->setText(F::kLnbIdx, "33");
    form->leave(F::kLnbIdx);
    EXPECT_EQ(form->text(F::kLnbIdx), "(Invalid LNB)");
    form->setText(F::kNo, "1");
    form->setText(F::kDiseqcPort, "BA");
    ASSERT_FALSE(form->validate());
    EditResult r = connect.add(ctx, *form);
    ASSERT_TRUE(r.done());
    // "Invalid Network" is stored as SatNo 255, and "(Invalid LNB)" as LNBIdx 0.
    EXPECT_EQ(column("SELECT idx||':'||GroupIdx||':'||SatNo||':'||SatName||':'||LNBIdx||':'||"
                     "Used||':'||DiSEqCPort FROM SatConnect WHERE idx=1"),
              QStringList{"1:1:255:Invalid Network:0:1:19"});

    // The network cell offers the names and stores the SatNo with the name.
    GridModel m(connect, context());
    const int name = connectGrid().column("SatName"), lnbNo = connectGrid().column("LNBIdx");
    const int row = m.rowOfNumber(1);
    EXPECT_EQ(m.index(row, name).data(GridModel::kValueListRole).toStringList().size(), 4);
    // Choosing "C", the third name, stores SatNo 3. A name not offered is refused, and choosing
    // "Invalid Network" goes back to 255.
    EXPECT_TRUE(m.setData(m.index(row, name), "C"));
    EXPECT_EQ(column("SELECT SatNo||':'||SatName FROM SatConnect WHERE idx=1"), QStringList{"3:C"});
    EXPECT_FALSE(m.setData(m.index(row, name), "Nowhere"));
    EXPECT_TRUE(m.setData(m.index(row, name), "Invalid Network"));
    EXPECT_EQ(column("SELECT SatNo FROM SatConnect WHERE idx=1"), QStringList{"255"});
    // An LNB number outside 1..32 shows "(Invalid LNB)".
    struct Case {
        const char *typed;
        const char *shown;
    } cases[] = {{"32", "32"}, {"33", "(Invalid LNB)"}, {"", "(Invalid LNB)"}, {"1", "1"}};
    for (const Case &c : cases) {
        m.setData(m.index(m.rowOfNumber(1), lnbNo), c.typed);
        EXPECT_EQ(m.index(m.rowOfNumber(1), lnbNo).data().toString(), c.shown) << c.typed;
    }
    // 65 is refused outright, while 33 and an empty text are stored and shown as "(Invalid LNB)".
    EXPECT_FALSE(m.setData(m.index(m.rowOfNumber(1), lnbNo), "65"));

    // The list is full at the connection maximum.
    prompter.clear();
    // Rows are added up to the file's connection room; addForm then returns nothing and shows the
    // full message.
    for (int i = count("FROM SatConnect"); i < fileRoom(*db, RoomKind::Connections); ++i)
        sql(QString("INSERT INTO SatConnect (idx,GroupIdx) VALUES (%1,0)").arg(i + 1));
    EXPECT_FALSE(connect.addForm(ctx));
    EXPECT_EQ(prompter.texts(), QStringList{"The Connect list is full!!"});
}

} // namespace

namespace {

TEST_F(LnbConnectTest, AConnectionInAModeTheFileDoesNotKeepIsRefused) {
    EditContext ctx = context();
    const int modes = fileRoom(*db, RoomKind::Modes);
    const int before = count("FROM SatConnect");
    // A mode number equal to the file's mode room is refused with the full message and adds
    // nothing; the last mode, one lower, is accepted.
    AddNewConnectForm beyond(before + 1, 1, modes, {});
    EXPECT_EQ(connect.add(ctx, beyond).outcome, EditOutcome::Refused);
    EXPECT_EQ(prompter.texts(), QStringList{"The Connect list is full!!"});
    EXPECT_EQ(count("FROM SatConnect"), before);
    AddNewConnectForm last(before + 1, 1, modes - 1, {});
    EXPECT_EQ(connect.add(ctx, last).outcome, EditOutcome::Done);
    EXPECT_EQ(count("FROM SatConnect WHERE GroupIdx=" + QString::number(modes - 1)), 1);
}

} // namespace
