// The working database: its 17 tables, the query helpers and the renumbering routines.
#include "core_fixture.h"
#include "database/sql_adapter.h"
#include "database/working_db.h"

#include <QDir>
#include <QSqlRecord>

using namespace vantor;

namespace {

class WorkingDbTest : public CoreTest {
  protected:
    // The temp folder may not exist yet, and create needs it to place the database file.
    WorkingDbTest() {
        QDir().mkpath(app.tempPath);
        db = WorkingDatabase::create(app.dbFile, prompter);
    }
    QStringList columns(const QString &table) {
        QStringList out;
        // Column 1 of table_info's result is the column name, and rows come in declaration order.
        QSqlQuery q = db->query("PRAGMA table_info(" + table + ")");
        while (q.next())
            out << q.value(1).toString();
        return out;
    }
    // "k=v" pairs of a two-column query, in order.
    QStringList pairs(const QString &sql) {
        QStringList out;
        QSqlQuery q = db->query(sql);
        while (q.next())
            out << q.value(0).toString() + "=" + q.value(1).toString();
        return out;
    }
    std::unique_ptr<WorkingDatabase> db;
};

TEST_F(WorkingDbTest, TablesHaveTheirColumnsInOrder) {
    ASSERT_TRUE(db);
    EXPECT_TRUE(prompter.shown().isEmpty());
    const QStringList tables = {
        "SatGroup",   "SatConnect",     "SatLNB",     "tmpConnect",   "tmpLNB",
        "SatNetwork", "SatTransponder", "SatService", "FavoriteList", "FavoriteListMember",
        "tmpNetwork", "tmpTransport",   "tmpService", "tmpFavorite",  "tmpManager",
        "RCKeyMaps",  "tmpTest"};
    QStringList created;
    // Ordering sqlite_master by rowid gives the tables in the order they were created.
    QSqlQuery q = db->query("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid");
    while (q.next())
        created << q.value(0).toString();
    EXPECT_EQ(created.mid(0, tables.size()), tables);
    // After them only the history's log, which the record bridge never reads.
    for (const QString &t : created.mid(tables.size()))
        EXPECT_TRUE(t.startsWith("Undo")) << t.toStdString();
    EXPECT_EQ(columns("SatGroup"),
              (QStringList{"idx", "MaxConnect", "CurrGroupIdx", "CurrUIGroupIdx"}));
    EXPECT_EQ(columns("SatNetwork"),
              (QStringList{"ShowIdx", "SatNo", "SatName", "Longitude", "NimNo", "SysType",
                           "IFChannelIdx", "IFFreqIdx", "TunerNo"}));
    EXPECT_EQ(
        columns("SatTransponder"),
        (QStringList{"TransportNo", "SatNo", "SatName", "Frequency", "SymbolRate", "Polarization",
                     "isHD", "Priority", "Const", "HPCodeRate", "LPCodeRate", "GI", "FFT",
                     "Hierarchy", "SignalQuality", "OrgNID", "TSID", "NID", "SysType"}));
    const QStringList service = columns("SatService");
    // SatService has 42 columns: the first eight, one spelled "Collison" as the schema has it, and
    // the last five are checked by name.
    EXPECT_EQ(service.size(), 42);
    EXPECT_EQ(service.mid(0, 8),
              (QStringList{"ChannelNo", "TransportNo", "SatNo", "SatName", "Longitude",
                           "ServiceType", "ServiceName", "ServiceID"}));
    EXPECT_TRUE(service.contains("Collison"));
    EXPECT_EQ(service.mid(37),
              (QStringList{"AudioStreamType", "VideoStreamType", "SysType", "Temp", "FLAG"}));
    EXPECT_EQ(columns("tmpFavorite"), columns("FavoriteListMember"));
    EXPECT_EQ(columns("tmpService").size(), 26);
    EXPECT_EQ(columns("tmpConnect"), columns("SatConnect"));
    // Copying tmpFavorite into FavoriteListMember with SELECT * only works because both tables
    // have the same columns in the same order.
    db->exec("INSERT INTO FavoriteListMember SELECT * FROM tmpFavorite");
}

TEST_F(WorkingDbTest, OldFileIsReplacedAndUndeletableOneRefused) {
    db->exec("INSERT INTO SatLNB (idx) VALUES (1)");
    db.reset();
    // Even a file its owner can only read is replaced, as the empty SatLNB below shows.
    QFile::setPermissions(app.dbFile, QFileDevice::ReadOwner);
    db = WorkingDatabase::create(app.dbFile, prompter);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->countRows("FROM SatLNB"), 0);
    db.reset();
    QFile::remove(app.dbFile);
    // A folder with a subfolder in it now stands at the file's path, so create must fail and
    // report one error message with the path.
    QDir().mkpath(app.dbFile + "/busy");
    EXPECT_FALSE(WorkingDatabase::create(app.dbFile, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"DBEOpenDatabase file error " + app.dbFile});
}

TEST_F(WorkingDbTest, QueryHelpers) {
    // On an empty table the max and min helpers return 0, and maxValue also returns 0 for a
    // missing table, while countRows throws SqlError.
    EXPECT_EQ(db->maxValue("ShowIdx", "FROM SatNetwork"), 0);
    EXPECT_EQ(db->minValue("ShowIdx", "FROM SatNetwork"), 0);
    EXPECT_EQ(db->maxValue("Nope", "FROM Nowhere"), 0);
    EXPECT_THROW(db->countRows("FROM Nowhere"), SqlError);
    for (int i : {3, 7, 5})
        db->exec("INSERT INTO SatNetwork (ShowIdx, SatNo, SatName, SysType) VALUES (?, ?, ?, 0)",
                 {i, i * 10, QString("N'%1").arg(i)});
    EXPECT_EQ(db->maxValue("ShowIdx", "FROM SatNetwork"), 7);
    // Of SatNo 30, 70 and 50, only 70 and 50 are above 30, so the minimum is 50.
    EXPECT_EQ(db->minValue("SatNo", "FROM SatNetwork WHERE SatNo>?", {30}), 50);
    EXPECT_EQ(db->countRows("FROM SatNetwork WHERE SatName=?", {"N'5"}), 1);
    bool notFound = false;
    // Ordered by SatNo the rows are 30, 50 and 70, so row 1, counted from 0, is 50.
    EXPECT_EQ(db->fieldValueAt("SatNo", "FROM SatNetwork ORDER BY SatNo", 1, notFound).toInt(), 50);
    EXPECT_FALSE(notFound);
    // Row 3 is past the end and -1 is before the start; both return 0 and set notFound.
    for (int row : {3, -1}) {
        EXPECT_EQ(db->fieldValueAt("SatNo", "FROM SatNetwork", row, notFound).toInt(), 0);
        EXPECT_TRUE(notFound);
    }
    db->fieldValueAt("SatNo", "FROM SatNetwork WHERE SatNo=1", 0, notFound);
    EXPECT_TRUE(notFound);

    db->exec("INSERT INTO SatTransponder (TransportNo, SatNo, SatName, Frequency, SymbolRate) "
             "VALUES (1, 30, 'Astra', 11720, 27500)");
    EXPECT_FALSE(db->transponderIsNew("Astra", 11720, 27500));
    // The name matches whatever its case, while a different symbol rate or a different name makes
    // the transponder new.
    EXPECT_FALSE(db->transponderIsNew("ASTRA", 11720, 27500)); // names compare as Jet's do
    EXPECT_TRUE(db->transponderIsNew("Astra", 11720, 22000));
    EXPECT_TRUE(db->transponderIsNew("Hotbird", 11720, 27500));

    for (int g : {2, 0, 2, 1})
        db->exec("INSERT INTO SatConnect (idx, GroupIdx) VALUES (1, ?)", {g});
    // The GroupIdx values 2, 0, 2 and 1 hold three distinct groups.
    EXPECT_EQ(db->countConnectionGroups(), 3);
}

TEST_F(WorkingDbTest, ClearEmptiesOnlyTheDatabaseTables) {
    for (const char *t :
         {"SatGroup", "SatConnect", "SatLNB", "SatNetwork", "SatTransponder", "SatService",
          "FavoriteListMember", "FavoriteList", "RCKeyMaps", "tmpNetwork"})
        db->exec(QString("INSERT INTO %1 DEFAULT VALUES").arg(t));
    // Only some tables are emptied: FavoriteListMember is cleared, while FavoriteList, RCKeyMaps
    // and tmpNetwork keep their row.
    db->clearDatabaseTables();
    EXPECT_EQ(db->countRows("FROM SatService"), 0);
    EXPECT_EQ(db->countRows("FROM FavoriteListMember"), 0);
    EXPECT_EQ(db->countRows("FROM FavoriteList"), 1);
    EXPECT_EQ(db->countRows("FROM RCKeyMaps"), 1);
    EXPECT_EQ(db->countRows("FROM tmpNetwork"), 1);
}

TEST_F(WorkingDbTest, NetworksCloseGapsAmongSatellitesOnly) {
    const int rows[][3] = {{1, 1, 0}, {4, 2, 0}, {9, 3, 0}, {4, 4, 1}, {7, 5, 1}};
    for (const auto &r : rows)
        db->exec("INSERT INTO SatNetwork (ShowIdx, SatNo, SysType) VALUES (?, ?, ?)",
                 {r[0], r[1], r[2]});
    // Only SysType 0 rows are renumbered by ShowIdx order, so 1, 4 and 9 become 1, 2 and 3, while
    // the SysType 1 rows keep 4 and 7.
    db->renumberNetworks();
    EXPECT_EQ(pairs("SELECT SatNo, ShowIdx FROM SatNetwork ORDER BY SatNo"),
              (QStringList{"1=1", "2=2", "3=3", "4=2", "5=7"}));
}

TEST_F(WorkingDbTest, DeleteTransponderThenRenumber) {
    db->exec("INSERT INTO SatNetwork (ShowIdx, SatNo, SysType) VALUES (1, 1, 0)");
    for (int t = 1; t <= 3; ++t) {
        db->exec("INSERT INTO SatTransponder (TransportNo, SatNo) VALUES (?, 1)", {t});
        db->exec("INSERT INTO SatService (ChannelNo, TransportNo, SatNo, ServiceType, SysType) "
                 "VALUES (?, ?, 1, 0, 0)",
                 {t, t});
        db->exec("INSERT INTO FavoriteListMember (ListNo, ServiceType, ChannelNo, SysType) VALUES "
                 "(1, 0, ?, 0)",
                 {t});
    }
    // A terrestrial member with the same channel number stays.
    db->exec("INSERT INTO FavoriteListMember (ListNo, ServiceType, ChannelNo, SysType) VALUES "
             "(1, 0, 2, 1)");
    // Removing transponder 2 of network 1 also removes its SysType 0 favorite member with channel
    // 2, while the SysType 1 member with the same number stays.
    db->deleteTransponder(1, 2);
    EXPECT_EQ(pairs("SELECT TransportNo, SatNo FROM SatTransponder ORDER BY TransportNo"),
              (QStringList{"1=1", "3=1"}));
    EXPECT_EQ(
        pairs("SELECT SysType, ChannelNo FROM FavoriteListMember ORDER BY SysType, ChannelNo"),
        (QStringList{"0=1", "0=3", "1=2"}));
    // Transponder 3 becomes 2, its service follows, and channel 3 closes to 2 in both SatService
    // and the SysType 0 favorites.
    db->renumberTransponders();
    EXPECT_EQ(pairs("SELECT TransportNo, ChannelNo FROM SatService ORDER BY TransportNo"),
              (QStringList{"1=1", "2=2"}));
    EXPECT_EQ(pairs("SELECT TransportNo, SatNo FROM SatTransponder ORDER BY TransportNo"),
              (QStringList{"1=1", "2=1"}));
    EXPECT_EQ(
        pairs("SELECT SysType, ChannelNo FROM FavoriteListMember ORDER BY SysType, ChannelNo"),
        (QStringList{"0=1", "0=2", "1=2"}));
}

TEST_F(WorkingDbTest, ChannelsRenumberPerSystemAndServiceType) {
    // (SysType, ServiceType, ChannelNo)
    const int services[][3] = {{0, 0, 2}, {0, 0, 5}, {0, 1, 3}, {1, 0, 4}, {1, 0, 6}};
    for (const auto &s : services) {
        db->exec("INSERT INTO SatService (SysType, ServiceType, ChannelNo) VALUES (?, ?, ?)",
                 {s[0], s[1], s[2]});
        db->exec("INSERT INTO FavoriteListMember (ListNo, SysType, ServiceType, ChannelNo) VALUES "
                 "(2, ?, ?, ?)",
                 {s[0], s[1], s[2]});
    }
    db->exec("INSERT INTO FavoriteListMember (ListNo, SysType, ServiceType, ChannelNo) VALUES "
             "(3, 0, 1, 5)"); // radio member numbered like a TV service: not followed
    // Channels are numbered from 1 within each pair of SysType and ServiceType, in ChannelNo
    // order: 0/0 goes from 2 and 5 to 1 and 2, 0/1 from 3 to 1, and 1/0 from 4 and 6 to 1 and 2.
    // Members follow the service they match, and the list 3 member 0/1=5 matches none, so it keeps
    // 5.
    db->renumberChannels();
    const QString q = "SELECT SysType || '/' || ServiceType, ChannelNo FROM %1 ORDER BY rowid";
    EXPECT_EQ(pairs(q.arg("SatService")),
              (QStringList{"0/0=1", "0/0=2", "0/1=1", "1/0=1", "1/0=2"}));
    EXPECT_EQ(pairs(q.arg("FavoriteListMember")),
              (QStringList{"0/0=1", "0/0=2", "0/1=1", "1/0=1", "1/0=2", "0/1=5"}));
}

TEST_F(WorkingDbTest, LnbsAndConnectionsRenumberAndDuplicatesDoNotHang) {
    for (int i : {2, 5, 5, 0, 9})
        db->exec("INSERT INTO SatLNB (idx) VALUES (?)", {i});
    for (int i : {3, 8})
        db->exec("INSERT INTO SatConnect (idx) VALUES (?)", {i});
    // LNB keys 2, 5, 5, 0 and 9 become 1, 2, 2, 0 and 3: duplicates share one number and 0 stays
    // 0. The same call also closes the connection keys 3 and 8 to 1 and 2.
    db->renumberLnbs();
    EXPECT_EQ(pairs("SELECT rowid, idx FROM SatLNB ORDER BY rowid"),
              (QStringList{"1=1", "2=2", "3=2", "4=0", "5=3"}));
    EXPECT_EQ(pairs("SELECT rowid, idx FROM SatConnect ORDER BY rowid"),
              (QStringList{"1=1", "2=2"}));
}

TEST_F(WorkingDbTest, RenumberKeepsClosedKeysAndStillClosesOddOnes) {
    // Keys already 1..n are left alone; a fraction or a gap is still closed up.
    const struct {
        QVariantList keys;
        QStringList after;
    } cases[] = {{{1, 2, 2, 3, 0}, {"1", "2", "2", "3", "0"}},
                 {{1, 2.5, 3}, {"1", "2", "3"}},
                 {{3, 2}, {"2", "1"}},
                 {{1, 3, 3}, {"1", "2", "2"}}};
    for (const auto &c : cases) {
        db->exec("DELETE FROM SatConnect");
        for (const QVariant &k : c.keys)
            db->exec("INSERT INTO SatConnect (idx) VALUES (?)", {k});
        db->renumberConnections();
        QStringList after;
        QSqlQuery q = db->query("SELECT idx FROM SatConnect ORDER BY rowid");
        while (q.next())
            after << q.value(0).toString();
        // The key count tells which case failed.
        EXPECT_EQ(after, c.after) << c.keys.size();
    }
}

TEST(SqlAdapter, TurnsJetSyntaxIntoSqlite) {
    struct Case {
        const char *jet, *sqlite;
    } cases[] = {
        {"DELETE * FROM SatGroup", "DELETE FROM SatGroup"},
        {"delete  *  from x WHERE a='DELETE * FROM'", "DELETE FROM x WHERE a='DELETE * FROM'"},
        {"SELECT a & 'x&y' & b FROM t", "SELECT a || 'x&y' || b FROM t"},
        {"SELECT * FROM t ORDER BY val(Frequency)",
         "SELECT * FROM t ORDER BY CAST(Frequency AS REAL)"},
        {"SELECT VAL(f(x)), interval(y) FROM t", "SELECT CAST(f(x) AS REAL), interval(y) FROM t"},
        {"CREATE TABLE t (a TEXT, b LONG)", "CREATE TABLE t (a TEXT COLLATE NOCASE, b LONG)"},
        {"SELECT IIF(Pol=0,'None','H') FROM t", "SELECT IIF(Pol=0,'None','H') FROM t"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(jetToSqlite(c.jet), c.sqlite) << c.jet;
}

} // namespace
