// The transponders editor on the small hand-made channel list: the tree and its column sets,
// moves that keep every service with its transponder, add, remove, clear, batch add and the
// cell ranges of both column sets.
#include "editing_fixture.h"

#include "database/network_editor.h"
#include "database/room.h"
#include "database/transponder_editor.h"
#include "database/transponder_forms.h"
#include "editing/grid_model.h"

using namespace vantor;

namespace {

using F = AddNewTransportForm;

class TransponderEditorTest : public EditingTest {
  protected:
    // "TransportNo:Frequency" in number order.
    QStringList transponders() {
        return column("SELECT TransportNo || ':' || Frequency FROM SatTransponder ORDER BY "
                      "TransportNo");
    }
    // Each service with the frequency of its transponder: what no renumbering may change.
    QStringList servicePairs() {
        // A service whose number matches no transponder shows "-", so a renumbering that loses a
        // transponder changes this list.
        return column("SELECT s.ServiceName || '@' || IFNULL(t.Frequency, '-') FROM SatService s "
                      "LEFT JOIN SatTransponder t ON t.TransportNo = s.TransportNo ORDER BY "
                      "s.ServiceName");
    }
    // Add through the form as the dialog fills it; `texts` by field.
    EditResult add(const QString &node, const QMap<int, QString> &texts) {
        // Returns Refused when no form is offered or validate names a field, so only a valid form
        // reaches editor.add.
        EditContext ctx = context();
        EXPECT_TRUE(editor.chooseNode(*db, node));
        auto form = editor.addForm(ctx);
        if (!form)
            return {EditOutcome::Refused, 0};
        for (auto it = texts.begin(); it != texts.end(); ++it)
            form->setText(it.key(), it.value());
        if (form->validate())
            return {EditOutcome::Refused, 0};
        return editor.add(ctx, *form);
    }
    QString batchFile(const QByteArray &bytes) {
        writeFile("batch.txt", bytes);
        return path("batch.txt");
    }
    TransponderEditor editor;
    // The starting service pairs. b-radio and b3 share the 11200 transponder, and t1 is on the
    // DVB-T one.
    const QStringList pairs = {"a1@11000", "a2@11100", "b-radio@11200",
                               "b3@11200", "c4@11300", "t1@474000"};
};

TEST_F(TransponderEditorTest, TreeOfNetworksThatOwnTransponders) {
    // Network 5 owns no transponder, so it is left out of the DVB-S children below.
    sql("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,SysType) VALUES "
        "(4,5,'Empty',1,0)");
    const GridTree t = editor.tree(*db);
    // DVB-T comes first. Network keys are "S" plus SatNo under either root, as S4 under RT in
    // later tests.
    ASSERT_EQ(t.roots.size(), 2);
    EXPECT_EQ(t.roots[0].key, "RT");
    EXPECT_EQ(t.roots[0].text, "DVBT Networks");
    EXPECT_EQ(t.roots[1].key, "RS");
    EXPECT_EQ(t.roots[1].text, "DVBS Networks");
    QStringList s;
    for (const GridNode &n : t.roots[1].children)
        s << n.key + "=" + n.text;
    EXPECT_EQ(s, (QStringList{"S1=A[19.2E]", "S2=B[13.0E]", "S3=C[-5.0E]"}));
    ASSERT_EQ(t.roots[0].children.size(), 1);
    EXPECT_EQ(t.roots[0].children[0].text, "T");
    // The initial node is RT while DVB-T has transponders, and RS once it has none.
    EXPECT_EQ(t.initial, "RT");
    sql("DELETE FROM SatTransponder WHERE SysType=1");
    EXPECT_EQ(editor.tree(*db).initial, "RS");
}

TEST_F(TransponderEditorTest, NodesChooseRowsAndColumnSets) {
    // Transponder 6 has SatNo 255, which no network has, and 7 goes to DVB-T network 4.
    // Transponder 5 gets SymbolRate 1 and HPCodeRate 0 for the DVB-T cells read below.
    sql("INSERT INTO SatTransponder (TransportNo,SatNo,Frequency,SymbolRate,SysType) VALUES "
        "(6,255,12000,1,0),(7,4,506000,5,1);"
        "UPDATE SatTransponder SET SymbolRate=1, HPCodeRate=0 WHERE TransportNo=5");
    // The copies of the network names follow the commands that change networks.
    NetworkEditor networks;
    EditContext ctx = context();
    const int name = networks.descriptor().column("SatName");
    ASSERT_EQ(networks.storeCell(ctx, {1}, name, "Astra"), EditOutcome::Done);
    ASSERT_TRUE(editor.chooseNode(*db, "RS"));
    GridModel m(editor, context());
    EXPECT_EQ(m.columnCount(), 11);
    // Transponders 1 to 4 and 6, all DVB-S.
    EXPECT_EQ(m.totalRows(), 5); // the transponder without a network too
    EXPECT_EQ(m.index(0, 2).data().toString(), "Astra");
    // Row 4 is transponder 6, whose network 255 does not exist.
    EXPECT_EQ(m.index(4, 2).data().toString(), "Invalid Network");
    // Case alone counts too.
    ASSERT_EQ(networks.storeCell(ctx, {1}, name, "ASTRA"), EditOutcome::Done);
    ASSERT_TRUE(editor.chooseNode(*db, "RS"));
    m.select();
    EXPECT_EQ(m.index(0, 2).data().toString(), "ASTRA");
    EXPECT_EQ(m.headerData(3, Qt::Horizontal).toString(), "Frequency (MHz)");

    ASSERT_TRUE(editor.chooseNode(*db, "S4"));
    m.select();
    // S4 is the DVB-T network. Its column set is wider and its rows are transponders 5 and 7.
    EXPECT_EQ(m.columnCount(), 17);
    EXPECT_EQ(m.headerData(4, Qt::Horizontal).toString(), "Bandwidth(MHz)");
    EXPECT_EQ(m.index(0, 4).data().toString(), "7"); // bandwidth position 1
    EXPECT_EQ(m.index(1, 4).data().toString(), "5"); // a code past the list shows as it is
    // HPCodeRate 0 shows as FEC_1_2.
    EXPECT_EQ(m.index(0, 7).data().toString(), "FEC_1_2");

    // An unknown or malformed node is refused, and the node stays S4.
    EXPECT_FALSE(editor.chooseNode(*db, "S99"));
    EXPECT_FALSE(editor.chooseNode(*db, "Sx"));
    EXPECT_EQ(editor.node(), "S4");
}

TEST_F(TransponderEditorTest, MovesKeepEveryServiceWithItsTransponder) {
    EditContext ctx = context();
    // Down the list and back up: the rows between shift, whichever the direction.
    EXPECT_EQ(editor.move(ctx, 1, 5).selectNo, 5);
    EXPECT_EQ(transponders(),
              (QStringList{"1:11100", "2:11200", "3:11300", "4:474000", "5:11000"}));
    EXPECT_EQ(servicePairs(), pairs);
    EXPECT_EQ(editor.move(ctx, 5, 1).outcome, EditOutcome::Done);
    EXPECT_EQ(transponders(),
              (QStringList{"1:11000", "2:11100", "3:11200", "4:11300", "5:474000"}));
    EXPECT_EQ(servicePairs(), pairs);
    // Move Up / Down pass transponders of other networks; nothing past the ends.
    EXPECT_EQ(editor.moveBy(ctx, 1, 4, +1).selectNo, 5);
    EXPECT_EQ(transponders(),
              (QStringList{"1:11000", "2:11100", "3:11200", "4:474000", "5:11300"}));
    EXPECT_EQ(servicePairs(), pairs);
    // Already last or first: Unchanged.
    EXPECT_EQ(editor.moveBy(ctx, 1, 5, +1).outcome, EditOutcome::Unchanged);
    EXPECT_EQ(editor.moveBy(ctx, 1, 1, -1).outcome, EditOutcome::Unchanged);
    // With 2 as the first argument, the move is refused with the one-selection message.
    EXPECT_EQ(editor.moveBy(ctx, 2, 3, -1).outcome, EditOutcome::Refused);
    EXPECT_EQ(prompter.texts().last(), "Please only select one satellite to move.");
    // Three marks: the two moves and the moveBy that changed something. Unchanged and Refused add
    // none.
    EXPECT_EQ(modifiedMarks, 3);

    // Move To offers the whole numbering whatever node is shown.
    ASSERT_TRUE(editor.chooseNode(*db, "S2"));
    auto form = editor.moveToForm(ctx, 3);
    ASSERT_TRUE(form);
    EXPECT_EQ(QString::fromUtf8(form->fields()[0].label), "TP No.:");
    form->setText(ChannelMoveToForm::kMoveTo, "6");
    // The range is 1 to 5, every number across both types, even with S2 shown.
    EXPECT_EQ(form->validate()->message->text, "The TP No. only can move to 1 to 5.");
}

TEST_F(TransponderEditorTest, MovesOverAGapToo) {
    // Numbers a box left with a gap (5 became 7): the rows still walk in order.
    sql("UPDATE SatTransponder SET TransportNo=7 WHERE TransportNo=5;"
        "UPDATE SatService SET TransportNo=7 WHERE TransportNo=5");
    EditContext ctx = context();
    EXPECT_EQ(editor.move(ctx, 7, 1).outcome, EditOutcome::Done);
    // The numbers 1, 2, 3, 4 and 7 stay. 474000 takes 1, each other row takes the next number in
    // that set, and 11300 goes from 4 to 7.
    EXPECT_EQ(transponders(),
              (QStringList{"1:474000", "2:11000", "3:11100", "4:11200", "7:11300"}));
    EXPECT_EQ(servicePairs(), pairs);
}

TEST_F(TransponderEditorTest, AddAppendsOrTakesTheNumberAskedFor) {
    // Without a TP number the row is appended after the highest, as 6.
    EXPECT_EQ(add("S2", {{F::kFreqS, "12000"}, {F::kSymbolRate, "22000"}, {F::kPolarization, "V"}})
                  .selectNo,
              6);
    // The row takes network B (2) from the node, V is stored as 1, and SysType is 0.
    EXPECT_EQ(column("SELECT SatNo || ':' || SatName || ':' || Polarization || ':' || SysType "
                     "FROM SatTransponder WHERE TransportNo=6"),
              QStringList{"2:B:1:0"});
    // Number 1: every other transponder moves up by one with its services.
    EXPECT_EQ(add("RT", {{F::kTpNo, "1"},
                         {F::kFrequency, "16777215"},
                         {F::kBandwidth, "7"},
                         {F::kConstellation, "QAM64"},
                         {F::kHierarchy, "HIERARCHY_4"}})
                  .selectNo,
              1);
    // RT is not a network, so the row goes to the root's first network and the node switches
    // there.
    EXPECT_EQ(editor.node(), "S4"); // the root's first network
    // Bandwidth 7 is stored in SymbolRate as position 1, as the grid shows it.
    EXPECT_EQ(column("SELECT SatNo || ':' || SymbolRate || ':' || Const || ':' || Hierarchy || "
                     "':' || SysType FROM SatTransponder WHERE TransportNo=1"),
              QStringList{"4:1:2:3:1"});
    // The old 1 and 2 are now 2 and 3.
    EXPECT_EQ(transponders().mid(1, 2), (QStringList{"2:11000", "3:11100"}));
    EXPECT_EQ(servicePairs(), pairs);
    // One mark for each add.
    EXPECT_EQ(modifiedMarks, 2);

    // The DVB S frame's network list picks the network the row goes to.
    EditContext ctx = context();
    ASSERT_TRUE(editor.chooseNode(*db, "S1"));
    auto form = editor.addForm(ctx);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->frame(), "DVB S");
    EXPECT_EQ(form->choices(F::kSatName), (QStringList{"A", "B", "C"}));
    // The network list defaults to the shown node's network.
    EXPECT_EQ(form->text(F::kSatName), "A");
    form->setText(F::kSatName, "C");
    form->setText(F::kFreqS, "1");
    form->setText(F::kSymbolRate, "2");
    ASSERT_FALSE(form->validate());
    // Numbers 1 to 7 are taken, so the row gets 8, and the node follows it to S3.
    EXPECT_EQ(editor.add(ctx, *form).selectNo, 8);
    EXPECT_EQ(editor.node(), "S3");
}

TEST_F(TransponderEditorTest, FormTypingAndOkChecksInOrder) {
    F s(0, 6, 1, 2, {{1, "A "}, {2, "B"}});
    EXPECT_EQ(s.text(F::kTpNo), "6");
    EXPECT_EQ(s.text(F::kSatName), "B");
    EXPECT_EQ(s.text(F::kPolarization), "H");
    // The names are trimmed: "A " is offered as "A".
    EXPECT_EQ(s.choices(F::kSatName), (QStringList{"A", "B"}));
    struct Case {
        int field;
        QString before, after, kept;
    } cases[] = {
        {F::kFreqS, "6553", "65536", "6553"},
        {F::kFreqS, "", "65535", "65535"},
        {F::kFreqS, "1", "1a", "1"},
        {F::kSymbolRate, "2750", "275000", "27500"},
        {F::kTpNo, "", "-1", "1"},
    };
    // type returns the text to keep. An edit that breaks the field keeps the old text (65536
    // passes the 16-bit 65535), 275000 is cut to 27500 rather than reverting, and "-1" keeps only
    // "1".
    for (const Case &c : cases)
        EXPECT_EQ(s.type(c.field, c.before, c.after).text, c.kept) << c.after.toStdString();
    F t(1, 6, 1, 4, {});
    EXPECT_EQ(t.frame(), "DVB T");
    // DVB-T frequency allows 24 bits, so 16777215 is the largest.
    EXPECT_EQ(t.type(F::kFrequency, "1677721", "16777216").text, "1677721");
    EXPECT_EQ(t.type(F::kFrequency, "", "16777215").text, "16777215");
    // Leaving an empty frequency returns that field, so focus stays on it.
    EXPECT_EQ(t.leave(F::kFrequency)->field, F::kFrequency); // empty keeps the focus

    s.setText(F::kTpNo, "7");
    auto e = s.validate();
    ASSERT_TRUE(e && e->message);
    // 7 is past the offered 6, and the warning names the range.
    EXPECT_EQ(e->message->text, "The No. :6 to 1.");
    EXPECT_EQ(e->message->title, "Warning!!");
    s.setText(F::kTpNo, "");
    // Fields are checked in this order: TP number, frequency, symbol rate, then network name. Each
    // fix moves the failure to the next.
    EXPECT_EQ(s.validate()->field, F::kTpNo);
    s.setText(F::kTpNo, "3");
    EXPECT_EQ(s.validate()->field, F::kFreqS);
    s.setText(F::kFreqS, "11000");
    EXPECT_EQ(s.validate()->field, F::kSymbolRate);
    s.setText(F::kSymbolRate, "27500");
    s.setText(F::kSatName, "Z");
    EXPECT_EQ(s.validate()->field, F::kSatName);
    s.setText(F::kSatName, "A");
    EXPECT_FALSE(s.validate());
    // satId comes from the chosen name: A is network 1.
    EXPECT_EQ(s.satId(), 1);
    EXPECT_EQ(s.number(), 3);
}

TEST_F(TransponderEditorTest, FullListRefusesAdd) {
    // Numbers 6 up to the room are added, so the count equals fileRoom.
    sql("WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i+1 FROM n WHERE i < " +
        QString::number(fileRoom(*db, RoomKind::Transponders)) +
        ") INSERT INTO SatTransponder (TransportNo,SatNo,SysType) SELECT i,1,0 FROM n");
    EXPECT_EQ(add("S1", {{F::kFreqS, "1"}, {F::kSymbolRate, "1"}}).outcome, EditOutcome::Refused);
    EXPECT_EQ(prompter.texts().last(), "The transport list is full!!");
    EXPECT_EQ(prompter.shown().last().title, "Add New Transport");
}

TEST_F(TransponderEditorTest, RemoveLeavesNumbersDense) {
    prompter.queue(PromptAnswer::Yes);
    EditContext ctx = context();
    // Removes transponders 1 and 2 with their services after a Yes. The rest are renumbered from 1
    // with no gap.
    EXPECT_EQ(editor.remove(ctx, {2, 1}).outcome, EditOutcome::Done);
    EXPECT_EQ(prompter.texts(), QStringList{"Are you sure to remove the transport(s)?"});
    EXPECT_EQ(prompter.shown()[0].title, "Remove Selected TP(s)");
    EXPECT_EQ(transponders(), (QStringList{"1:11200", "2:11300", "3:474000"}));
    EXPECT_EQ(servicePairs(), (QStringList{"b-radio@11200", "b3@11200", "c4@11300", "t1@474000"}));
    // DVB-S TV channel numbers close up too.
    EXPECT_EQ(column("SELECT ChannelNo FROM SatService WHERE SysType=0 AND ServiceType=0 ORDER "
                     "BY ChannelNo"),
              (QStringList{"1", "2"}));
    // Favourite members follow their channels; those of the removed ones are gone.
    EXPECT_EQ(owners().filter("fav"), (QStringList{"fav0.0.1=B", "fav0.1.1=B", "fav1.0.1=T"}));
    // One mark for the whole removal.
    EXPECT_EQ(modifiedMarks, 1);
    prompter.queue(PromptAnswer::No);
    EXPECT_EQ(editor.remove(ctx, {1}).outcome, EditOutcome::Cancelled);
}

TEST_F(TransponderEditorTest, RemovingATransponderWithoutNetworkTakesOnlyItsOwnFavourites) {
    // A DVB-T transponder whose network is gone: its channel 2 is a favourite, and so is the
    // DVB-S channel 2 of another transponder.
    sql("INSERT INTO SatTransponder (TransportNo,SatNo,SysType) VALUES (6,255,1);"
        "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,ServiceType,ServiceName,SysType) "
        "VALUES (2,6,255,0,'t2',1);"
        "INSERT INTO FavoriteListMember (ListNo,ServiceType,ChannelNo,SysType) VALUES (1,0,2,1)");
    // Only the DVB-T member 1.2 goes. The DVB-S channel 2 stays, so favourites are matched by
    // SysType as well as channel.
    prompter.queue(PromptAnswer::Yes);
    EditContext ctx = context();
    EXPECT_EQ(editor.remove(ctx, {6}).outcome, EditOutcome::Done);
    EXPECT_EQ(column("SELECT SysType || '.' || ChannelNo FROM FavoriteListMember WHERE "
                     "ServiceType=0 ORDER BY SysType, ChannelNo"),
              (QStringList{"0.2", "0.3", "1.1"}));
}

TEST_F(TransponderEditorTest, ClearANetworkKeepsItClearARootEmptiesItsType) {
    EditContext ctx = context();
    ASSERT_TRUE(editor.chooseNode(*db, "S1"));
    prompter.queue(PromptAnswer::Yes);
    // Clearing S1 removes its two transponders and their services. Network A stays, and the
    // numbers close up.
    EXPECT_EQ(editor.clear(ctx).outcome, EditOutcome::Done);
    EXPECT_EQ(prompter.texts().last(), "Are you sure to remove all transports in A[19.2E]?");
    EXPECT_EQ(prompter.shown().last().title, "Remove All Transports");
    EXPECT_EQ(networks(), (QStringList{"1:A:1", "2:B:2", "3:C:3"}));
    EXPECT_EQ(transponders(), (QStringList{"1:11200", "2:11300", "3:474000"}));
    EXPECT_EQ(servicePairs(), (QStringList{"b-radio@11200", "b3@11200", "c4@11300", "t1@474000"}));

    ASSERT_TRUE(editor.chooseNode(*db, "RS"));
    prompter.queue(PromptAnswer::Yes);
    // Clearing the RS root removes every DVB-S transponder with its services and favourites, while
    // DVB-T is left as it was.
    EXPECT_EQ(editor.clear(ctx).outcome, EditOutcome::Done);
    EXPECT_EQ(prompter.texts().last(), "Are you sure to remove all transports in DVBS Networks?");
    EXPECT_EQ(owners(),
              (QStringList{"tp1=T", "srv1.0.1=T", "fav1.0.1=T", "con1=B", "con2=C", "con3=-"}));
    // One mark for each clear.
    EXPECT_EQ(modifiedMarks, 2);
}

TEST_F(TransponderEditorTest, BatchAdd) {
    // C-Band (5) and Other (6) are DVB-S networks, and network 1 is renamed to match the file's
    // first block.
    sql("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,SysType) VALUES (4,5,'C-Band',0),"
        "(5,6,'Other',0);"
        "UPDATE SatNetwork SET SatName='Ku A' WHERE SatNo=1");
    const QString file = batchFile("Ku A\r\n"
                                   "11000 H 27500\r\n" // A has it: skipped
                                   "11720 V 22000\r\n" // added
                                   "11720 v 22000\r\n" // the line before has it: skipped
                                   "12000 X 300\r\n"   // neither H nor V: skipped
                                   "12000 v 300\r\n"   // added
                                   "1200 H 300\r\n"    // malformed: skipped
                                   "\r\n"
                                   "Ku Nowhere\r\n" // no network: skipped
                                   "11000 H 27500\r\n"
                                   "\n"
                                   "Other\n" // another prefix: skipped
                                   "11000 H 27500\n"
                                   "\n"
                                   "C-Band\n"
                                   "3840 H 99999\n" // wider than 16 bits: skipped
                                   "3840 h 27500"); // added, LF and no line end
    EditContext ctx = context();
    // Each block is a network name line followed by "frequency polarization symbolrate" lines, and
    // a blank line ends a block.
    const FileActionResult r = editor.runFileAction(ctx, "batch", file);
    EXPECT_EQ(r.outcome, EditOutcome::Done);
    EXPECT_EQ(r.report, "3 transponder(s) added, 7 line(s) skipped");
    // Each skipped line by its number, with the reason.
    const QString duplicate =
        QStringLiteral(": duplicate (the network has this frequency and symbol rate)");
    EXPECT_EQ(r.details,
              (QStringList{"Line 2" + duplicate, "Line 4" + duplicate, "Line 5: malformed line",
                           "Line 7: malformed line",
                           "Line 10: unknown network (no DVB-S network named Ku Nowhere)",
                           "Line 13: the block's name (Other) begins neither \"C-\" nor \"Ku\"",
                           "Line 16: malformed line"}));
    // Added rows are numbered 6, 7 and 8 in file order. V is stored as 1 and h as 0.
    EXPECT_EQ(
        column("SELECT TransportNo || ':' || SatNo || ':' || SatName || ':' || Frequency "
               "|| ':' || SymbolRate || ':' || Polarization FROM SatTransponder WHERE "
               "TransportNo > 5 ORDER BY TransportNo"),
        (QStringList{"6:1:Ku A:11720:22000:1", "7:1:Ku A:12000:300:1", "8:5:C-Band:3840:27500:0"}));
    // One mark for the run.
    EXPECT_EQ(modifiedMarks, 1);
    // Again: everything is there already.
    EXPECT_EQ(editor.runFileAction(ctx, "batch", file).report,
              "0 transponder(s) added, 10 line(s) skipped");
    EXPECT_EQ(modifiedMarks, 1);

    // Only H and V (either case) are polarizations: lines with other letters add nothing.
    const QStringList before = column(
        "SELECT TransportNo || ':' || SatNo || ':' || Frequency || ':' || SymbolRate || ':' || "
        "Polarization FROM SatTransponder ORDER BY TransportNo");
    const FileActionResult bad =
        editor.runFileAction(ctx, "batch", batchFile("Ku A\n12100 L 300\n12200 R 300\n"));
    // Nothing added gives Unchanged and no mark.
    EXPECT_EQ(bad.outcome, EditOutcome::Unchanged);
    EXPECT_EQ(bad.report, "0 transponder(s) added, 2 line(s) skipped");
    EXPECT_EQ(column("SELECT TransportNo || ':' || SatNo || ':' || Frequency || ':' || "
                     "SymbolRate || ':' || Polarization FROM SatTransponder ORDER BY TransportNo"),
              before);
    EXPECT_EQ(modifiedMarks, 1);
}

TEST_F(TransponderEditorTest, BatchAddStopsAtTheLimitInOneTransaction) {
    // Fills up to room - 1, leaving one free number.
    sql("WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i+1 FROM n WHERE i < " +
        QString::number(fileRoom(*db, RoomKind::Transponders) - 1) +
        ") INSERT INTO SatTransponder (TransportNo,SatNo,SysType) SELECT i,2,0 FROM n");
    sql("UPDATE SatNetwork SET SatName='Ku A' WHERE SatNo=1");
    EditContext ctx = context();
    const QString file = batchFile("Ku A\n10001 H 1\n10002 H 1\n10003 H 1\n");
    const FileActionResult r = editor.runFileAction(ctx, "batch", file);
    // The first line takes the last number, each later line is skipped as "list full", and only
    // one prompt is shown.
    EXPECT_EQ(r.report, "1 transponder(s) added, 2 line(s) skipped");
    EXPECT_EQ(r.details, (QStringList{"Line 3: list full", "Line 4: list full"}));
    EXPECT_EQ(prompter.texts(), QStringList{"The transport list is full!!"});
    EXPECT_EQ(count("FROM SatTransponder"), fileRoom(*db, RoomKind::Transponders));

    // A failing insert leaves nothing behind.
    sql("DELETE FROM SatTransponder WHERE TransportNo > 5");
    // Aborts the third line's insert. The run stays in one transaction, so the two lines before it
    // are gone too and the count stays 5.
    db->exec(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON SatTransponder WHEN NEW.Frequency = 10003 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(editor.runFileAction(ctx, "batch", file).outcome, EditOutcome::Failed);
    EXPECT_EQ(count("FROM SatTransponder"), 5);
    EXPECT_EQ(modifiedMarks, 1);
    EXPECT_EQ(editor.runFileAction(ctx, "batch", path("missing.txt")).outcome, EditOutcome::Failed);
}

TEST_F(TransponderEditorTest, CellRangesPerColumnKind) {
    EditContext ctx = context();
    struct Case {
        int sysType;
        const char *field;
        QString text;
        EditOutcome outcome;
        QString stored;
    } cases[] = {
        {0, "Frequency", "65535", EditOutcome::Done, "65535"},
        {0, "Frequency", "65536", EditOutcome::Refused, "65535"},
        {0, "SymbolRate", "", EditOutcome::Done, "0"},
        {0, "NID", "65535", EditOutcome::Done, "65535"},
        {0, "NID", "65536", EditOutcome::Refused, "65535"}, // 16 bits in the record
        {0, "Polarization", "V", EditOutcome::Done, "1"},
        {0, "Polarization", "X", EditOutcome::Refused, "1"},
        {0, "isHD", "HD", EditOutcome::Done, "1"},
        {1, "Frequency", "16777215", EditOutcome::Done, "16777215"},
        {1, "Frequency", "16777216", EditOutcome::Refused, "16777215"},
        {1, "SymbolRate", "6", EditOutcome::Done, "2"},
        {1, "SignalQuality", "255", EditOutcome::Done, "255"},
        {1, "SignalQuality", "256", EditOutcome::Refused, "255"},
        {1, "GI", "GI_1_4", EditOutcome::Done, "3"},
    };
    // Each case runs on the row the case before left, so a Refused case expects the value stored
    // by the one above.
    for (const Case &c : cases) {
        ASSERT_TRUE(editor.chooseNode(*db, c.sysType ? "RT" : "RS"));
        // The DVB-S cases edit transponder 1, and the DVB-T cases edit transponder 5.
        const int tp = c.sysType ? 5 : 1;
        const int at = editor.descriptor().column(c.field);
        EXPECT_EQ(editor.storeCell(ctx, {tp}, at, c.text), c.outcome)
            << c.field << " " << c.text.toStdString();
        EXPECT_EQ(
            column(
                QString("SELECT %1 FROM SatTransponder WHERE TransportNo=%2").arg(c.field).arg(tp)),
            QStringList{c.stored})
            << c.field;
    }
    // Key and network columns are read-only in both grids.
    for (const GridDescriptor *g : {&dvbsTransponderGrid(), &dvbtTransponderGrid()})
        for (const char *f : {"TransportNo", "SatNo", "SatName", "SysType"})
            EXPECT_FALSE(g->editable(g->column(f))) << f;
}

TEST_F(TransponderEditorTest, ACellWriteKeepsTheOtherCellsAndAFailureKeepsTheOldValue) {
    // Codes the box wrote outside the lists stay when another cell of the row changes.
    sql("UPDATE SatTransponder SET Const=7, HPCodeRate=9 WHERE TransportNo=5");
    ASSERT_TRUE(editor.chooseNode(*db, "RT"));
    GridModel m(editor, context());
    // Column 3 is Frequency in the DVB-T grid.
    EXPECT_TRUE(m.setData(m.index(0, 3), "500000"));
    EXPECT_EQ(column("SELECT Frequency || ':' || Const || ':' || HPCodeRate FROM SatTransponder "
                     "WHERE TransportNo=5"),
              QStringList{"500000:7:9"});
    // Blocks every update, so the next write fails.
    db->exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON SatTransponder BEGIN SELECT "
             "RAISE(ABORT, 'refused'); END");
    // setData returns false, the cell keeps 500000, a warning is shown, and no second mark is
    // added.
    EXPECT_FALSE(m.setData(m.index(0, 3), "600000"));
    EXPECT_EQ(m.index(0, 3).data().toString(), "500000");
    EXPECT_EQ(prompter.shown().last().title, "WARNING!!");
    EXPECT_EQ(modifiedMarks, 1);
}

} // namespace
