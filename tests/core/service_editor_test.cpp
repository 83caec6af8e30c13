// The services editor on the small hand-made channel list: the tree and its nodes, add,
// remove, clear and moves that keep channel numbers dense per system and service type with
// LCNs and favourite members following, the cell ranges, the Add New Channel form and the
// Channel Manager.
#include "editing_fixture.h"

#include "database/channel_manager.h"
#include "database/room.h"
#include "database/service_editor.h"
#include "database/service_forms.h"
#include "editing/grid_model.h"
#include "shell/ansi_text.h"

using namespace vantor;

namespace {

using F = AddNewChannelForm;

// Sets LCN equal to rowid, so the six services start with LCNs 1 to 6 in insertion order. The
// helpers below read the result back as strings.
class ServiceEditorTest : public EditingTest {
  protected:
    ServiceEditorTest() {
        // LCNs 1..6 over all services, in the fixture's order of insertion.
        sql("UPDATE SatService SET LCN = rowid");
    }
    // "ch:name:LCN" of one system and service type, in channel order.
    QStringList channels(int sysType = 0, int serviceType = 0) {
        // A null LCN shows as '-', so a missing LCN stays distinct from an LCN of 0.
        return column(QString("SELECT ChannelNo || ':' || ServiceName || ':' || IFNULL(LCN,'-') "
                              "FROM SatService WHERE SysType=%1 AND ServiceType=%2 ORDER BY "
                              "ChannelNo")
                          .arg(sysType)
                          .arg(serviceType));
    }
    // "list:sys.type:name" of every favourite member: the service each one names.
    QStringList favourites() {
        // Each member is resolved by system type, service type and channel number. A member left
        // pointing at an empty channel shows '-'. ORDER BY 1 sorts by the built string.
        return column("SELECT f.ListNo || ':' || f.SysType || '.' || f.ServiceType || ':' || "
                      "IFNULL((SELECT s.ServiceName FROM SatService s WHERE s.SysType = f.SysType "
                      "AND s.ServiceType = f.ServiceType AND s.ChannelNo = f.ChannelNo), '-') "
                      "FROM FavoriteListMember f ORDER BY 1");
    }
    // Chooses the node, opens the Add form and fills the given fields. A missing form, such as on
    // a full list, or a validation error returns Refused with selectNo 0, so add runs only on a
    // valid form.
    EditResult add(ServiceEditor &e, const QString &node, const QMap<int, QString> &texts) {
        EditContext ctx = context();
        EXPECT_TRUE(e.chooseNode(*db, node));
        auto form = e.addForm(ctx);
        if (!form)
            return {EditOutcome::Refused, 0};
        for (auto it = texts.begin(); it != texts.end(); ++it)
            form->setText(it.key(), it.value());
        if (form->validate())
            return {EditOutcome::Refused, 0};
        return e.add(ctx, *form);
    }
    // Two editors on the same database, one per service type, each with its own chosen node.
    ServiceEditor tv{kTvService};
    ServiceEditor radio{kRadioService};
};

// Lists a node and its descendants depth first, each as "key=text".
QStringList nodes(const GridNode &n) {
    QStringList out{n.key + "=" + n.text};
    for (const GridNode &c : n.children)
        out += nodes(c);
    return out;
}

TEST_F(ServiceEditorTest, TreeOfNetworksAndTranspondersWithServicesOfTheType) {
    GridTree t = tv.tree(*db);
    // Two roots: DVB-T first, then DVB-S with networks by SatNo and each network's transponders
    // under it.
    ASSERT_EQ(t.roots.size(), 2);
    EXPECT_EQ(nodes(t.roots[0]), (QStringList{"RT=DVBT Network List", "ST0004=T",
                                              "ST0004TP5=TP5 (  474000 KHz,    8 KS)"}));
    EXPECT_EQ(nodes(t.roots[1]),
              (QStringList{"RS=DVBS Network List", "SS0001=A[19.2E]",
                           "SS0001TP1=TP1 (   11000 KHz,27500 KS)",
                           "SS0001TP2=TP2 (   11100 KHz,27500 KS)", "SS0002=B[13.0E]",
                           "SS0002TP3=TP3 (   11200 KHz,27500 KS)", "SS0003=C[-5.0E]",
                           "SS0003TP4=TP4 (   11300 KHz,27500 KS)"}));
    EXPECT_EQ(t.initial, "RT");
    t = radio.tree(*db);
    // The radio tree keeps only network B and TP3, where the only radio service is.
    EXPECT_EQ(nodes(t.roots[1]), (QStringList{"RS=DVBS Network List", "SS0002=B[13.0E]",
                                              "SS0002TP3=TP3 (   11200 KHz,27500 KS)"}));
    EXPECT_EQ(t.initial, "RS");
    // No services at all: DVB-T unless a DVB-S transponder exists.
    sql("DELETE FROM SatService");
    EXPECT_EQ(tv.tree(*db).initial, "RS");
    sql("DELETE FROM SatTransponder WHERE SysType=0");
    EXPECT_EQ(tv.tree(*db).initial, "RT");
}

TEST_F(ServiceEditorTest, NodesChooseTheRowsAndTheNumbering) {
    GridModel m(tv, context());
    struct Case {
        const char *key;
        int rows;
        const char *node;
    } cases[] = {{"RS", 4, "RS"},         {"RT", 1, "RT"},
                 {"SS0001", 2, "SS0001"}, {"SS0001TP2", 1, "SS0001TP2"},
                 {"N2", 1, "SS0002"},     {"P5", 1, "ST0004TP5"}};
    for (const Case &c : cases) {
        ASSERT_TRUE(tv.chooseNode(*db, c.key)) << c.key;
        m.select();
        EXPECT_EQ(m.totalRows(), c.rows) << c.key;
        EXPECT_EQ(tv.node(), c.node);
    }
    // Malformed keys and numbers with no row are refused.
    for (const char *bad : {"SSx001", "SS0001XX2", "N99", "P99", "Q1"})
        EXPECT_FALSE(tv.chooseNode(*db, bad)) << bad;
    EXPECT_EQ(m.columnCount(), 26);
    EXPECT_EQ(m.headerData(3, Qt::Horizontal).toString(), "Network Name.");
    EXPECT_EQ(serviceGrid(kRadioService).columns[3].caption, QString("Network Name"));
    // A network node counts channels in its system type.
    ASSERT_TRUE(tv.chooseNode(*db, "SS0003"));
    EXPECT_EQ(tv.maxNumber(*db), 4);
    ASSERT_TRUE(tv.chooseNode(*db, "RT"));
    EXPECT_EQ(tv.maxNumber(*db), 1);
}

TEST_F(ServiceEditorTest, AddShiftsChannelsLcnsAndFavouritesTogether) {
    // Inserting at channel 3 keeps a1 and a2 at 1 and 2 and shifts b3 and c4 to 4 and 5. The new
    // service gets LCN 1, and every other LCN grows by one: a1 1→2, up to t1 6→7.
    EXPECT_EQ(add(tv, "SS0002TP3",
                  {{F::kChannelNo, "3"},
                   {F::kProgramName, "new"},
                   {F::kServiceId, "77"},
                   {F::kPmtPid, "8191"}})
                  .selectNo,
              3);
    EXPECT_EQ(channels(), (QStringList{"1:a1:2", "2:a2:3", "3:new:1", "4:b3:4", "5:c4:5"}));
    // DVB-T and radio numbers stay; their LCNs grow with every other.
    EXPECT_EQ(channels(0, 1), QStringList{"1:b-radio:6"});
    EXPECT_EQ(channels(1, 0), QStringList{"1:t1:7"});
    // The favourite of b3 still names b3.
    EXPECT_EQ(favourites(), (QStringList{"1:0.0:a2", "1:0.0:b3", "1:1.0:t1", "2:0.1:b-radio"}));
    // The row takes its transponder, network and name from the chosen node TP3. NumericSelect is 1
    // and FLAG stays 0.
    EXPECT_EQ(column("SELECT TransportNo || ':' || SatNo || ':' || SatName || ':' || ServiceID || "
                     "':' || pmtPID || ':' || NumericSelect || ':' || FLAG FROM SatService WHERE "
                     "ServiceName='new'"),
              QStringList{"3:2:B:77:8191:1:0"});
    EXPECT_EQ(tv.node(), "SS0002TP3");
    EXPECT_EQ(modifiedMarks, 1);
    // Appending takes the next number.
    EXPECT_EQ(add(radio, "RS", {{F::kServiceId, "1"}}).selectNo, 2);
    EXPECT_EQ(channels(0, 1).size(), 2);
}

TEST_F(ServiceEditorTest, AddFormTypingAndChecks) {
    EditContext ctx = context();
    ASSERT_TRUE(tv.chooseNode(*db, "SS0001TP2"));
    auto form = tv.addForm(ctx);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "Add New Channel");
    EXPECT_EQ(form->text(F::kNetwork), "A[019.2] ");
    EXPECT_EQ(form->text(F::kTransport), "TP2 (11100,27500)");
    EXPECT_EQ(form->choices(F::kNetwork), (QStringList{"A[019.2] ", "B[013.0] ", "C[-005.0] "}));
    // The default channel number is 5, one past the 4 DVB-S TV channels, which is where an append
    // would go.
    EXPECT_EQ(form->text(F::kChannelNo), "5");
    // A network fills the transponders, its first chosen.
    form->choose(F::kNetwork, "B[013.0] ");
    EXPECT_EQ(form->choices(F::kTransport), QStringList{"TP3 (11200,27500)"});
    EXPECT_EQ(form->text(F::kTransport), "TP3 (11200,27500)");

    struct Typed {
        int field;
        QString before, after, kept;
    } typed[] = {
        {F::kChannelNo, "", "65535", "65535"},
        {F::kChannelNo, "65535", "655351", "65535"},
        {F::kChannelNo, "6553", "65536", "6553"},
        {F::kPmtPid, "", "8191", "8191"},
        {F::kPmtPid, "819", "8192", "819"},
        {F::kServiceId, "6553", "65536", "6553"},
        {F::kLock, "", "2", ""},
        {F::kLock, "", "1", "1"},
        {F::kProgramName, "ab", "ab'c", "abc"},
        {F::kProgramName, QString(20, 'x'), QString(21, 'x'), QString(20, 'x')},
    };
    // When typing goes past a limit, the text before the keystroke is kept: 65536 is over 65535,
    // 8192 over 8191, a lock of 2 is refused, and 21 characters are over 20. A quote is dropped
    // from a name.
    for (const Typed &t : typed)
        EXPECT_EQ(form->type(t.field, t.before, t.after).text, t.kept) << t.after.toStdString();
    EXPECT_EQ(form->type(F::kProgramName, "ab", "ab'").message->text,
              "Don't allow input {',\"} character!!");

    // 6 is outside 1 to 5, 5 being the append position found above.
    form->setText(F::kChannelNo, "6");
    auto e = form->validate();
    ASSERT_TRUE(e && e->message);
    EXPECT_EQ(e->message->text, "The channel no must in 1 to 5.");
    EXPECT_EQ(e->message->title, "WARNING!!");
    form->setText(F::kChannelNo, "5");
    form->setText(F::kServiceId, "");
    // An empty service ID is reported by its field, without checking the message.
    EXPECT_EQ(form->validate()->field, F::kServiceId);
    form->setText(F::kServiceId, "1");
    form->setText(F::kAudioVol, "256");
    EXPECT_EQ(form->validate()->message->text, "The audio volume must in 0 to 255.");
    form->setText(F::kAudioVol, "255");
    EXPECT_FALSE(form->validate());
}

TEST_F(ServiceEditorTest, FullListRefusesAdd) {
    // Inserts radio DVB-T rows with channels 7 up to the room. That is room − 6 new rows, which
    // with the 6 existing rows makes exactly the file's room, so add is refused at once.
    sql("WITH RECURSIVE n(i) AS (SELECT 7 UNION ALL SELECT i+1 FROM n WHERE i < " +
        QString::number(fileRoom(*db, RoomKind::Services)) +
        ") INSERT INTO SatService (ChannelNo,SatNo,ServiceType,SysType) SELECT i,1,1,1 FROM n");
    EXPECT_EQ(add(tv, "RS", {}).outcome, EditOutcome::Refused);
    EXPECT_EQ(prompter.texts().last(), "The service list is full!!");
    EXPECT_EQ(prompter.shown().last().title, "Add New Service");
}

TEST_F(ServiceEditorTest, RemoveReadsLcnsFromTheTableWhateverTheOrder) {
    // Shared LCNs and an LCN 0: what a box may hold.
    const QString lcns = "UPDATE SatService SET LCN = CASE ServiceName WHEN 'a1' THEN 5 WHEN 'a2' "
                         "THEN 2 WHEN 'b3' THEN 2 WHEN 'c4' THEN 0 WHEN 'b-radio' THEN 3 ELSE 9 "
                         "END";
    QStringList first;
    // The same two channels are removed in both orders, each time from the same fresh rows and
    // answering Yes. The second result must equal the first.
    for (const QList<int> &order : {QList<int>{2, 1}, QList<int>{1, 2}}) {
        sql("DELETE FROM SatService; DELETE FROM FavoriteListMember");
        sql("INSERT INTO SatService (ChannelNo,TransportNo,SatNo,ServiceType,ServiceName,SysType) "
            "VALUES (1,1,1,0,'a1',0),(2,2,1,0,'a2',0),(3,3,2,0,'b3',0),(4,4,3,0,'c4',0),"
            "(1,3,2,1,'b-radio',0),(1,5,4,0,'t1',1);"
            "INSERT INTO FavoriteListMember VALUES (1,0,2,0),(1,0,3,0),(1,0,1,1)");
        sql(lcns);
        prompter.queue(PromptAnswer::Yes);
        EditContext ctx = context();
        // Channels 1 and 2 of DVB-S TV (a1 and a2) go. b3 and c4 close up to 1 and 2, and a2's
        // favourite goes with it.
        EXPECT_EQ(tv.remove(ctx, order).outcome, EditOutcome::Done);
        const QStringList now = channels() + channels(0, 1) + channels(1, 0) + favourites();
        if (first.isEmpty())
            first = now;
        EXPECT_EQ(now, first);
    }
    // Removed LCNs 5 and 2: 2 stays (not above 2), 3 and 9 lose one and two.
    EXPECT_EQ(first,
              (QStringList{"1:b3:2", "2:c4:0", "1:b-radio:2", "1:t1:7", "1:0.0:b3", "1:1.0:t1"}));
    EXPECT_EQ(prompter.texts().first(), "Are you sure to remove the selected channel(s)?");
    EXPECT_EQ(prompter.shown().first().title, "Remove Selected Channel");
    prompter.queue(PromptAnswer::No);
    EditContext ctx = context();
    // No cancels, so the DVB-S TV channel 1 and the DVB-T service with the same number both stay.
    EXPECT_EQ(tv.remove(ctx, {1}).outcome, EditOutcome::Cancelled);
    // The DVB-T service with the same number stays.
    EXPECT_EQ(channels(1, 0), QStringList{"1:t1:7"});
}

TEST_F(ServiceEditorTest, ClearATransponderTakesOnlyItsServicesOfTheType) {
    ASSERT_TRUE(tv.chooseNode(*db, "SS0002TP3"));
    prompter.queue(PromptAnswer::Yes);
    EditContext ctx = context();
    // Clearing TP3 with TV chosen removes b3 only, not b-radio. c4 moves from channel 4 to 3, and
    // b3's favourite goes.
    EXPECT_EQ(tv.clear(ctx).outcome, EditOutcome::Done);
    EXPECT_EQ(prompter.texts().last(), "Are you sure to Clear the selected Item?");
    EXPECT_EQ(prompter.shown().last().title, "Clear Selected Item");
    // LCNs stay as they were.
    EXPECT_EQ(channels(), (QStringList{"1:a1:1", "2:a2:2", "3:c4:4"}));
    EXPECT_EQ(channels(0, 1), QStringList{"1:b-radio:5"});
    EXPECT_EQ(favourites(), (QStringList{"1:0.0:a2", "1:1.0:t1", "2:0.1:b-radio"}));
}

TEST_F(ServiceEditorTest, MovesCarryLcnsAndFavouritesAndWrapRound) {
    ASSERT_TRUE(tv.chooseNode(*db, "RS"));
    EditContext ctx = context();
    // Moving channel 3 to 1: b3 takes LCN 1, and a1 and a2 go from 1 and 2 to 2 and 3. c4 and the
    // radio service keep 4 and 5.
    EXPECT_EQ(tv.move(ctx, 3, 1).selectNo, 1);
    // b3 takes channel 1 and LCN 1; the LCNs from 1 below its old 3 move up.
    EXPECT_EQ(channels(), (QStringList{"1:b3:1", "2:a1:2", "3:a2:3", "4:c4:4"}));
    EXPECT_EQ(favourites(), (QStringList{"1:0.0:a2", "1:0.0:b3", "1:1.0:t1", "2:0.1:b-radio"}));
    EXPECT_EQ(channels(0, 1), QStringList{"1:b-radio:5"});
    // Move Down on the last goes to the first place, Move Up on the first to the last.
    EXPECT_EQ(tv.moveBy(ctx, 1, 4, +1).selectNo, 1);
    EXPECT_EQ(channels(), (QStringList{"1:c4:1", "2:b3:2", "3:a1:3", "4:a2:4"}));
    // The list after wrapping one way and then back is the same as before both moves.
    EXPECT_EQ(tv.moveBy(ctx, 1, 1, -1).selectNo, 4);
    EXPECT_EQ(channels(), (QStringList{"1:b3:1", "2:a1:2", "3:a2:3", "4:c4:4"}));
    // One modified mark for each of the three moves.
    EXPECT_EQ(modifiedMarks, 3);
}

TEST_F(ServiceEditorTest, MoveNamesTheServiceByItsChannelNotItsLcn) {
    // a1 and c4 share LCN 0, a2 has LCN 3 like the radio service.
    sql("UPDATE SatService SET LCN=0 WHERE ServiceName IN ('a1','c4');"
        "UPDATE SatService SET LCN=3 WHERE ServiceName='a2'");
    ASSERT_TRUE(tv.chooseNode(*db, "RS"));
    EditContext ctx = context();
    // The service is picked by channel 4, so c4 moves and not a1, which shares LCN 0 with it. The
    // radio service's LCN 5 is untouched.
    EXPECT_TRUE(tv.move(ctx, 4, 2).done());
    EXPECT_EQ(channels(), (QStringList{"1:a1:0", "2:c4:2", "3:a2:3", "4:b3:3"}));
    EXPECT_EQ(channels(0, 1), QStringList{"1:b-radio:5"});
    // After moving 4 to 1, the favourites still name the same services.
    EXPECT_TRUE(tv.move(ctx, 4, 1).done());
    EXPECT_EQ(favourites(), (QStringList{"1:0.0:a2", "1:0.0:b3", "1:1.0:t1", "2:0.1:b-radio"}));
    // With no channel selected, no form opens and the user is told to pick one.
    auto form = tv.moveToForm(ctx, 0);
    EXPECT_FALSE(form);
    EXPECT_EQ(prompter.texts().last(), "Please select one channel.");
}

TEST_F(ServiceEditorTest, CellRangesAndTheRenameFlag) {
    ASSERT_TRUE(tv.chooseNode(*db, "RS"));
    EditContext ctx = context();
    // The key names the row the check query reads: system 0, service type 0, channel 2, which is
    // a2.
    const QVariantList key{0, 0, 2};
    struct Case {
        const char *field;
        QString text;
        EditOutcome outcome;
        QString stored;
    } cases[] = {
        {"LCN", "16383", EditOutcome::Done, "16383"},
        {"LCN", "16384", EditOutcome::Refused, "16383"}, // 14 bits: 16384 would save as 0
        {"pmtPID", "8191", EditOutcome::Done, "8191"},
        {"vidPID", "8192", EditOutcome::Refused, ""},
        {"ServiceID", "65535", EditOutcome::Done, "65535"},
        {"AudioVol", "256", EditOutcome::Refused, ""},
        {"ParentLock", "Lock", EditOutcome::Done, "1"},
        {"audio_mode", "Both right", EditOutcome::Done, "3"},
        {"ServiceStatus", "Del", EditOutcome::Done, "2"},
        {"ServiceName", " News 24 ", EditOutcome::Done, "News 24"},
        {"ServiceName", "it's", EditOutcome::Refused, "News 24"},
    };
    for (const Case &c : cases) {
        const int at = tv.descriptor().column(c.field);
        EXPECT_EQ(tv.storeCell(ctx, key, at, c.text), c.outcome) << c.field;
        EXPECT_EQ(column(QString("SELECT IFNULL(%1,'') FROM SatService WHERE SysType=0 AND "
                                 "ServiceType=0 AND ChannelNo=2")
                             .arg(c.field)),
                  QStringList{c.stored})
            << c.field;
    }
    // A rename marks the service; no other cell does.
    EXPECT_EQ(column("SELECT ServiceName FROM SatService WHERE FLAG=1"), QStringList{"News 24"});
    // The columns that place a service in the tables cannot be edited in the grid.
    for (const char *f : {"ChannelNo", "TransportNo", "SatName", "SatNo", "ServiceType", "SysType"})
        EXPECT_FALSE(tv.descriptor().editable(tv.descriptor().column(f))) << f;
}

TEST_F(ServiceEditorTest, NameRuleWithDoubleByteCodePages) {
    // A name with a character above 127 in the code page keeps to (24 - 1) / 2 characters.
    ASSERT_TRUE(tv.chooseNode(*db, "RS"));
    EditContext ctx = context();
    auto form = tv.addForm(ctx);
    ASSERT_TRUE(form);
    const int name = tv.descriptor().column("ServiceName");
    for (const auto &[page, wide] : {std::pair{1252, QChar(0xE9)}, std::pair{936, QChar(0x4E2D)},
                                     std::pair{950, QChar(0x53F0)}}) {
        // The code page is global state, so each pass sets its own. It is set back to 1252 after
        // the loop so later checks run with it.
        AnsiCodePage::set(page);
        // Eleven characters is (24 − 1) / 2, the limit in the comment above, so twelve must be
        // refused.
        const QString eleven(11, wide), twelve(12, wide);
        EXPECT_EQ(form->type(F::kProgramName, eleven, twelve).text, eleven) << page;
        EXPECT_EQ(form->type(F::kProgramName, "", eleven).text, eleven) << page;
        EXPECT_EQ(tv.storeCell(ctx, {0, 0, 1}, name, twelve), EditOutcome::Refused) << page;
        EXPECT_EQ(tv.storeCell(ctx, {0, 0, 1}, name, eleven), EditOutcome::Done) << page;
        EXPECT_EQ(column("SELECT ServiceName FROM SatService WHERE ChannelNo=1 AND SysType=0 AND "
                         "ServiceType=0"),
                  QStringList{eleven});
    }
    AnsiCodePage::set(1252);
    // Plain ASCII may use all 24 bytes.
    EXPECT_EQ(tv.storeCell(ctx, {0, 0, 1}, name, QString(24, 'x')), EditOutcome::Done);
    EXPECT_EQ(tv.storeCell(ctx, {0, 0, 1}, name, QString(25, 'x')), EditOutcome::Refused);
}

// Adds three favourite lists and clears lock, scramble and skip, so each flag page starts with
// every service on the left.
class ChannelManagerTest : public ServiceEditorTest {
  protected:
    ChannelManagerTest() {
        sql("INSERT INTO FavoriteList VALUES (1,'a'),(2,'b'),(3,'c');"
            "UPDATE SatService SET ParentLock=0, Scramble=0, Skip=0");
    }
    static QList<int> numbers(const QList<ManagerEntry> &entries) {
        QList<int> out;
        for (const ManagerEntry &e : entries)
            out << e.channelNo;
        return out;
    }
};

TEST_F(ChannelManagerTest, FavouritesApplyOnceAndCancelChangesNothing) {
    ChannelManager m(*db, kTvService);
    EXPECT_EQ(m.favouriteLists(), (QStringList{"1-MUSIC", "2-SPORTS", "3-SHOPPING"}));
    EXPECT_EQ(m.list(), 1);
    EXPECT_EQ(m.sysType(), 0);
    // List 1 in system 0 starts with channels 2 and 3, the a2 and b3 members.
    EXPECT_EQ(numbers(m.right(ManagerPage::Favourite)), (QList<int>{2, 3}));
    EXPECT_EQ(m.left(ManagerPage::Favourite)[0].text, "0001 a1");
    // Moving 1 and 2 right, with 2 already there, and then 3 left leaves 1 and 2.
    m.moveRight(ManagerPage::Favourite, {1, 2});
    m.moveLeft(ManagerPage::Favourite, {3});
    EXPECT_EQ(numbers(m.right(ManagerPage::Favourite)), (QList<int>{1, 2}));
    // Nothing reaches the real tables before Apply (a Cancel leaves them so).
    EXPECT_EQ(favourites(), (QStringList{"1:0.0:a2", "1:0.0:b3", "1:1.0:t1", "2:0.1:b-radio"}));
    EXPECT_TRUE(m.applyEnabled());
    EditContext ctx = context();
    // Apply writes the pending state and turns itself off until the next change.
    EXPECT_EQ(m.apply(ctx), EditOutcome::Done);
    EXPECT_FALSE(m.applyEnabled());
    // Channel 1 is already a member after the first apply. The tables still hold a1 only once
    // afterwards.
    m.moveRight(ManagerPage::Favourite, {1});
    EXPECT_EQ(m.apply(ctx), EditOutcome::Done);
    EXPECT_EQ(favourites(), (QStringList{"1:0.0:a1", "1:0.0:a2", "1:1.0:t1", "2:0.1:b-radio"}));
    // One modified mark for each of the two applies.
    EXPECT_EQ(modifiedMarks, 2);
}

TEST_F(ChannelManagerTest, FlagsStayWithinTheirSystemType) {
    ChannelManager m(*db, kTvService);
    m.moveRight(ManagerPage::Lock, {1});
    // Lock goes on channel 1, and skip on channels 1 and 4.
    m.moveRight(ManagerPage::Skip, {1, 4});
    EXPECT_EQ(numbers(m.left(ManagerPage::Lock)), (QList<int>{2, 3, 4}));
    EditContext ctx = context();
    EXPECT_EQ(m.apply(ctx), EditOutcome::Done);
    // Only DVB-S rows change: 0.1 gets lock and skip, 0.4 gets skip. DVB-T channel 1 keeps 000
    // although it has the same number.
    EXPECT_EQ(column("SELECT SysType || '.' || ChannelNo || ':' || ParentLock || Scramble || Skip "
                     "FROM SatService WHERE ServiceType=0 ORDER BY SysType, ChannelNo"),
              (QStringList{"0.1:101", "0.2:000", "0.3:000", "0.4:001", "1.1:000"}));
    EXPECT_EQ(column("SELECT ParentLock FROM SatService WHERE ServiceType=1"), QStringList{"0"});
}

TEST_F(ChannelManagerTest, EntriesCarryTheirChannelNumbers) {
    // Numbers from 10000 up have five digits: the entry's data names the service.
    sql("UPDATE SatService SET ChannelNo=ChannelNo+9998 WHERE SysType=0 AND ServiceType=0");
    ChannelManager m(*db, kTvService);
    const QList<ManagerEntry> left = m.left(ManagerPage::Scramble);
    ASSERT_EQ(left.size(), 4);
    EXPECT_EQ(left[2].text, "10001 b3");
    // The entry's channelNo is passed to moveRight, so the move names b3 by its data, not by the
    // text shown.
    m.moveRight(ManagerPage::Scramble, {left[2].channelNo});
    EditContext ctx = context();
    m.apply(ctx);
    EXPECT_EQ(column("SELECT ServiceName FROM SatService WHERE Scramble=1"), QStringList{"b3"});
}

} // namespace
