// Review of changes and find duplicates on the small hand-made channel list: a set of edits
// through the editors and by SQL read back as added, removed, moved and changed rows with
// their names; an unchanged database, a move there and back, and rows deleted and inserted
// again with the same content give no change; the duplicate kinds and a near miss.
#include "editing_fixture.h"

#include "database/network_editor.h"
#include "review/change_review.h"
#include "review/duplicates.h"
#include "review/opened_tables.h"

#include <QFileInfo>

using namespace vantor;

namespace {

class ReviewTest : public EditingTest {
  protected:
    ReviewTest() {
        sql("UPDATE SatTransponder SET Polarization = 0, OrgNID = 1, TSID = TransportNo;"
            "UPDATE SatService SET ServiceID = rowid * 10, LCN = rowid");
        EXPECT_TRUE(keepOpenedTables(*db));
    }
    QStringList review() { return reviewText(reviewChanges(*db)); }
    NetworkEditor networks_;
};

TEST_F(ReviewTest, UnchangedOrMovedThereAndBackIsNoChange) {
    EXPECT_TRUE(QFileInfo::exists(openedTablesPath(db->path())));
    EXPECT_EQ(review(), QStringList{"No changes."});
    EditContext ctx = context();
    ASSERT_EQ(networks_.move(ctx, 3, 1).outcome, EditOutcome::Done);
    ASSERT_EQ(networks_.move(ctx, 1, 3).outcome, EditOutcome::Done);
    EXPECT_EQ(review(), QStringList{"No changes."});
}

TEST_F(ReviewTest, HandMadeChangesAreListedByTableWithNames) {
    EditContext ctx = context();
    // C to the first place: A and B only shift, the rows of C follow its new SatNo.
    ASSERT_EQ(networks_.move(ctx, 3, 1).outcome, EditOutcome::Done);
    sql("UPDATE SatNetwork SET SatName = 'B2' WHERE SatName = 'B';"
        "UPDATE SatTransponder SET SatNo = (SELECT SatNo FROM SatNetwork WHERE SatName = 'B2') "
        "WHERE TransportNo = 2;"
        "DELETE FROM SatService WHERE ServiceName = 'a1';"
        "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,ServiceType,ServiceName,ServiceID,"
        "SysType) VALUES (5,4,1,0,'new',99,0);"
        "UPDATE SatService SET ServiceID = 77, LCN = 30 WHERE ServiceName = 'b3';"
        "DELETE FROM FavoriteListMember WHERE ListNo = 1 AND ChannelNo = 2 AND SysType = 0;"
        "INSERT INTO FavoriteListMember (ListNo,ServiceType,ChannelNo,SysType) VALUES (3,0,4,0)");
    EXPECT_EQ(review(), (QStringList{
                            "Networks",
                            "  Moved: C (No. 3 -> 1)",
                            "  Changed: B2 (No. 3)",
                            "    SatName: B -> B2",
                            "Transponders",
                            "  Changed: B2 11100 H 27500 (No. 2)",
                            "    SatNo: A -> B2",
                            "Services",
                            "  Added: new (TV, C 11300 H 27500) (No. 5)",
                            "  Removed: a1 (TV, A 11000 H 27500) (No. 1)",
                            "  Changed: b3 (TV, B2 11200 H 27500) (No. 3)",
                            "    ServiceID: 30 -> 77",
                            "    LCN: 3 -> 30",
                            "Favourite lists",
                            "  Added: List 3: c4 (TV, C 11300 H 27500)",
                            "  Removed: List 1: a2 (TV, A 11100 H 27500)",
                        }));
    const ChangeReview r = reviewChanges(*db);
    ASSERT_EQ(r.tables.size(), 4);
    EXPECT_EQ(r.tables[0].table, "SatNetwork");
    EXPECT_EQ(r.tables[0].moved[0].oldNumber, "3");
}

TEST_F(ReviewTest, RowsDeletedAndInsertedAgainAreTheSameRows) {
    // a1 comes back under a new rowid (paired by its content); t1 takes its old rowid again.
    sql("DELETE FROM SatService WHERE ServiceName IN ('a1', 't1');"
        "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,SatName,ServiceType,ServiceName,"
        "ServiceID,LCN,SysType) VALUES (1,5,4,'T',0,'t1',60,6,1),(1,1,1,'A',0,'a1',10,1,0)");
    EXPECT_EQ(review(), QStringList{"No changes."});
    // Another service in the rowid of a removed one (a1's, the last) is a removal and an
    // addition.
    sql("DELETE FROM SatService WHERE ServiceName = 'a1';"
        "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,ServiceType,ServiceName,ServiceID,"
        "LCN,SysType) VALUES (1,1,1,0,'other',11,1,0)");
    EXPECT_EQ(column("SELECT rowid FROM SatService WHERE ServiceName = 'other'"), QStringList{"7"});
    EXPECT_EQ(review(), (QStringList{"Services", "  Added: other (TV, A 11000 H 27500) (No. 1)",
                                     "  Removed: a1 (TV, A 11000 H 27500) (No. 1)"}));
}

TEST_F(ReviewTest, NoCopyIsAnError) {
    QFile::remove(openedTablesPath(db->path()));
    EXPECT_THROW(reviewChanges(*db), SqlError);
}

TEST_F(ReviewTest, DuplicatesOfEachKindAndANearMiss) {
    EXPECT_EQ(duplicatesText(findDuplicates(*db)), QStringList{"No duplicates."});
    sql("UPDATE SatNetwork SET SatName = 'a' WHERE SatName = 'C';"
        // transponder 2 as 1; transponder 3 differs from them in polarization only
        "UPDATE SatTransponder SET Frequency = 11000 WHERE TransportNo IN (2, 3);"
        "UPDATE SatTransponder SET SatNo = 1, Polarization = 1 WHERE TransportNo = 3;"
        // b3 and b-radio share transponder 3 and a name; c4 carries a1's identifiers
        "UPDATE SatService SET ServiceName = 'B3' WHERE ServiceName = 'b-radio';"
        "UPDATE SatTransponder SET TSID = 1 WHERE TransportNo = 4;"
        "UPDATE SatService SET ServiceID = 10 WHERE ServiceName = 'c4'");
    EXPECT_EQ(duplicatesText(findDuplicates(*db)),
              (QStringList{
                  "Networks: same name \"A\"",
                  "  No. 1 A",
                  "  No. 3 a",
                  "Transponders: same frequency, polarization and symbol rate in A",
                  "  No. 1 A 11000 H 27500",
                  "  No. 2 A 11000 H 27500",
                  "Services: same OrgNID 1, TSID 1, ServiceID 10",
                  "  No. 1 a1 (TV, A 11000 H 27500)",
                  "  No. 4 c4 (TV, a 11300 H 27500)",
                  "Services: same name \"b3\" on A 11000 V 27500",
                  "  No. 3 b3 (TV, A 11000 V 27500)",
                  "  No. 1 B3 (Radio, A 11000 V 27500)",
              }));
    const QList<DuplicateGroup> groups = findDuplicates(*db);
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[3].rows[1].serviceType, 1);
    EXPECT_EQ(groups[1].rows[1].satNo, 1);
}

} // namespace
