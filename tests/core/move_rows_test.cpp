// Moving several rows together: the steps worked out on plain lists against the arrangement
// they must give (a table of cases), then the networks and services editors' multi-row move
// and drop on the hand-made channel list, each one step of the history.
#include "editing_fixture.h"

#include "database/network_editor.h"
#include "database/service_editor.h"
#include "database/undo_log.h"
#include "editing/move_rows.h"
#include "editing/undo_commands.h"
#include "shell/document.h"

using namespace vantor;

namespace {

// The rows (named by their starting place) in place order after the steps, each taken as
// moveRow takes it: the row out of its position, in again at the target's position.
QList<int> arrangement(const QList<int> &places, const QList<MoveStep> &steps) {
    QList<int> rows = places;
    for (const MoveStep &s : steps) {
        const qsizetype from = places.indexOf(s.from), to = places.indexOf(s.to);
        const int row = rows.takeAt(from);
        rows.insert(to, row);
    }
    return rows;
}

struct SetCase {
    QList<int> places, moved;
    int to;
    QList<int> expected; // the rows by starting place, in place order afterwards
    int first;
};

TEST(MoveSetSteps, GiveTheArrangementOfMoveToForSeveralRows) {
    const QList<int> dense{1, 2, 3, 4, 5, 6};
    const QList<int> sparse{2, 5, 7, 8, 11, 12}; // places of a filtered scope
    const SetCase cases[] = {
        {dense, {4}, 1, {4, 1, 2, 3, 5, 6}, 1},        // one row: Move To
        {dense, {2}, 5, {1, 3, 4, 5, 2, 6}, 5},        // one row forward
        {dense, {2, 5}, 1, {2, 5, 1, 3, 4, 6}, 1},     // two rows to the front
        {dense, {5, 2}, 3, {1, 3, 2, 5, 4, 6}, 3},     // any order of naming
        {dense, {1, 2}, 5, {3, 4, 5, 6, 1, 2}, 5},     // to the end
        {dense, {1, 2}, 6, {3, 4, 5, 6, 1, 2}, 5},     // as far back as they fit
        {dense, {1, 3, 6}, 2, {2, 1, 3, 6, 4, 5}, 2},  // moving both ways
        {dense, {3, 4}, 3, {1, 2, 3, 4, 5, 6}, 3},     // already there: no step
        {sparse, {11, 5}, 7, {2, 7, 5, 11, 8, 12}, 7}, // between others' places
        {dense, {9, 2}, 1, {2, 1, 3, 4, 5, 6}, 1},     // a place that is not there
    };
    for (const SetCase &c : cases) {
        const MoveSet set = moveSetSteps(c.places, c.moved, c.to);
        EXPECT_EQ(arrangement(c.places, set.steps), c.expected)
            << "moved " << c.moved.size() << " to " << c.to;
        EXPECT_EQ(set.first, c.first);
    }
    EXPECT_TRUE(moveSetSteps(dense, {3, 4}, 3).steps.isEmpty());
    EXPECT_EQ(moveSetSteps(dense, {9}, 1).first, -1);
    EXPECT_EQ(moveSetSteps(dense, {1}, 9).first, -1);
}

TEST(MoveSetSteps, DropPlaceIsTheGapTheRowsFill) {
    const QList<int> dense{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(dropPlace(dense, {5}, 2, false), 2); // before row 2
    EXPECT_EQ(dropPlace(dense, {1}, 4, false), 3); // row 1 leaves the gap earlier
    EXPECT_EQ(dropPlace(dense, {1, 2}, 4, true), 3);
    EXPECT_EQ(dropPlace(dense, {1, 2}, 6, true), 5); // after the last row
    EXPECT_EQ(dropPlace(dense, {1}, 7, true), -1);
}

class MoveRowsTest : public EditingTest {};

TEST_F(MoveRowsTest, NetworksMoveTogetherWithTheirRelations) {
    const QStringList owners0 = owners();
    NetworkEditor editor;
    EditContext ctx = context();
    // A and C together before B: their SatNo follow their places, relations follow them.
    const EditResult r = editor.moveRows(ctx, {3, 1}, 1);
    ASSERT_EQ(r.outcome, EditOutcome::Done);
    EXPECT_EQ(r.selectNo, 1);
    EXPECT_EQ(networks(), (QStringList{"1:A:1", "2:C:2", "3:B:3"}));
    EXPECT_EQ(owners(), owners0);
    EXPECT_EQ(modifiedMarks, 1);
    EXPECT_EQ(undoEntryCaption(db.get()), "Undo Move 2 Networks to 1");
    EXPECT_EQ(editor.moveRows(ctx, {1, 2}, 1).outcome, EditOutcome::Unchanged);
    EXPECT_EQ(modifiedMarks, 1);
}

TEST_F(MoveRowsTest, ADropOfServicesIsOneStepOfTheHistory) {
    ServiceEditor editor(kTvService);
    editor.chooseNode(*db, "RS");
    EditContext ctx = context();
    auto channels = [this] {
        return column("SELECT ChannelNo || ':' || ServiceName FROM SatService WHERE SysType=0 "
                      "AND ServiceType=0 ORDER BY ChannelNo");
    };
    const QStringList before = channels();
    const QStringList favourites0 =
        column("SELECT s.ServiceName FROM FavoriteListMember f JOIN SatService s ON "
               "s.SysType=f.SysType AND s.ServiceType=f.ServiceType AND s.ChannelNo=f.ChannelNo "
               "WHERE f.SysType=0 AND f.ServiceType=0 ORDER BY s.ServiceName");
    // a2 and b3 dragged below c4.
    const EditResult r = editor.dropRows(ctx, {2, 3}, 4, true);
    ASSERT_EQ(r.outcome, EditOutcome::Done);
    EXPECT_EQ(r.selectNo, 3);
    EXPECT_EQ(channels(), (QStringList{"1:a1", "2:c4", "3:a2", "4:b3"}));
    // The favourite members followed their services.
    EXPECT_EQ(column("SELECT s.ServiceName FROM FavoriteListMember f JOIN SatService s ON "
                     "s.SysType=f.SysType AND s.ServiceType=f.ServiceType AND "
                     "s.ChannelNo=f.ChannelNo WHERE f.SysType=0 AND f.ServiceType=0 ORDER BY "
                     "s.ServiceName"),
              favourites0);
    Document doc;
    EXPECT_EQ(undoEdit(*db, doc, prompter).outcome, EditOutcome::Done);
    EXPECT_EQ(channels(), before);
    EXPECT_EQ(undoEntryCaption(db.get()), "Undo"); // nothing before it
}

} // namespace
