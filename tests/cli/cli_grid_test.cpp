// vantor-cli db <table> <verb>: the grid commands on the working database, checked and
// answered as in the window, then saved and opened again.
#include "cli_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Every test starts from a newly made database that is already opened, so db commands work on it
// straight away.
class CliGridTest : public CliTest {
  protected:
    void SetUp() override { newOpenDatabase(); }
    // "No.:name:longitude:tuner" of the grid's rows.
    QStringList rows() {
        // jsonRows reads the list as JSON and joins the named fields with ":", giving strings such
        // as "1:Hotbird:13:1".
        return jsonRows({"db", "network", "list"}, {"ShowIdx", "SatName", "Longitude", "TunerNo"});
    }
};

// --at 1 puts Hotbird in front, so Astra becomes No. 2, and a row added without --tuner gets tuner
// 0. save and then open must bring the edited rows back unchanged.
TEST_F(CliGridTest, AddListSetMoveRemoveAndSave) {
    EXPECT_EQ(run({"db", "network", "add", "Astra", "--longitude", "19.2"}).status, 0);
    CliResult r =
        run({"db", "network", "add", "Hotbird", "--longitude", "13", "--tuner", "1", "--at", "1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "added No. 1\n");
    EXPECT_EQ(rows(), (QStringList{"1:Hotbird:13:1", "2:Astra:19.2:0"}));
    r = run({"db", "network", "list"});
    EXPECT_EQ(r.out,
              "No.\tSatellite Name\tLongitude\tTunerNo\n1\tHotbird\t13\t1\n2\tAstra\t19.2\t0\n");

    EXPECT_EQ(run({"db", "network", "set", "2", "SatName=Astra 1", "Longitude=19.3"}).status, 0);
    EXPECT_EQ(run({"db", "network", "move", "2", "1"}).status, 0);
    EXPECT_EQ(rows(), (QStringList{"1:Astra 1:19.3:0", "2:Hotbird:13:1"}));

    EXPECT_EQ(run({"db", "network", "save", path("db.ssu")}).status, 2); // no such verb
    ASSERT_EQ(run({"db", "save", path("db.ssu")}).status, 0);
    ASSERT_EQ(run({"db", "open", path("db.ssu")}).status, 0);
    EXPECT_EQ(rows(), (QStringList{"1:Astra 1:19.3:0", "2:Hotbird:13:1"}));

    // The removal asks for confirmation, which --yes answers.
    r = run({"--yes", "db", "network", "remove", "1"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(rows(), QStringList{"1:Hotbird:13:1"});
}

TEST_F(CliGridTest, SeveralRowsMoveTogetherInOneStep) {
    for (const char *name : {"A", "B", "C", "D"})
        ASSERT_EQ(run({"db", "network", "add", name, "--longitude", "1"}).status, 0);
    const QStringList start = rows();
    // C and A, named in any order, go together to place 1 in their order.
    CliResult r = run({"db", "network", "move", "3", "1", "1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(rows(), (QStringList{"1:A:1:0", "2:C:1:0", "3:B:1:0", "4:D:1:0"}));
    // As far back as they fit.
    r = run({"db", "network", "move", "1", "2", "4"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(rows(), (QStringList{"1:B:1:0", "2:D:1:0", "3:A:1:0", "4:C:1:0"}));
    // After the two moves above, two undos bring back the starting order.
    r = run({"db", "undo"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({"db", "undo"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(rows(), start);
    // The target is checked as Move To checks it.
    EXPECT_EQ(run({"db", "network", "move", "1", "2", "9"}).status, 1);
    EXPECT_EQ(rows(), start);
}

// Every refusal exits 1 and leaves the table as it was. Where the message is empty, only the
// vantor-cli prefix is checked.
TEST_F(CliGridTest, RefusedValuesExitOneAndChangeNothing) {
    ASSERT_EQ(run({"db", "network", "add", "Astra", "--longitude", "19.2"}).status, 0);
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"add", "Astra", "--longitude", "1"}, "Vantor Tool: Satellite Name:Astra  has Exist!\n"},
        {{"add", "It's", "--longitude", "1"}, "Warning: Don't allow input {',\"} character!!\n"},
        {{"add", "Far", "--longitude", "400"},
         "WARNING: Overflow!!\nLongitude range is (-359.9) - (+359.9)\n"},
        {{"add", "Far", "--longitude", "1", "--at", "5"}, "Warning!!: The No. :2 to 1.\n"},
        {{"add", "Far", "--longitude", "1", "--tuner", "-1"}, ""},
        {{"set", "1", "SatName=Ok", "TunerNo=2"}, ""}, // the second refuses both
        {{"set", "1", "Longitude=12.34"}, ""},
        {{"move", "1", "3"}, "Warning!!: The Net No. only can move to 1 to 1.\n"},
        {{"remove", "7"}, ""},
    };
    for (const auto &c : cases) {
        const CliResult r = run(QStringList{"db", "network"} + c.args);
        EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("vantor-cli: ")) << r.err.toStdString();
    }
    EXPECT_EQ(rows(), QStringList{"1:Astra:19.2:0"});
    // Setting SatNo is a usage error, so it exits with status 2.
    EXPECT_EQ(run({"db", "network", "set", "1", "SatNo=3"}).status, 2);
}

TEST_F(CliGridTest, AnswersOneByOne) {
    ASSERT_EQ(run({"db", "network", "add", "Astra", "--longitude", "19.2"}).status, 0);
    // A connection that names Astra makes remove ask a second question about connection rows.
    sql("INSERT INTO SatConnect (idx,GroupIdx,SatNo,SatName,LNBIdx,Used) VALUES "
        "(1,0,1,'Astra',1,1)");
    // Without an answer the question fails the command and nothing changes.
    CliResult r = run({"db", "network", "remove", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(rows().size(), 1);
    // Remove the network, keep its connection (without a satellite).
    r = run({"--answers", "yes,no", "db", "network", "remove", "1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Each question is echoed to stderr with the given answer in brackets, and the answers are
    // used in order.
    EXPECT_TRUE(r.err.contains("Are you sure to remove the selected satellite(s)? [yes]"));
    EXPECT_TRUE(r.err.contains("Are you remove Connect Info(s)? [no]"));
    EXPECT_EQ(rows(), QStringList{});
    const QJsonObject dump =
        QJsonDocument::fromJson(run({"--json", "db", "dump"}).out.toUtf8()).object();
    ASSERT_EQ(dump["connections"].toArray().size(), 1);
    // The kept connection's SatNo becomes 255 once its network is gone.
    EXPECT_EQ(dump["connections"].toArray()[0].toObject()["SatNo"].toInt(), 255);
    // An answer that is neither yes nor no is a usage error.
    EXPECT_EQ(run({"--answers", "maybe", "db", "network", "clear"}).status, 2);
}

TEST_F(CliGridTest, DamagedWorkingDatabaseFailsWithTheEngineError) {
    ASSERT_EQ(run({"db", "network", "add", "Astra", "--longitude", "19.2"}).status, 0);
    // Renaming the table and putting one without SatName in its place makes the update fail inside
    // the database engine, and that engine error reaches stderr.
    sql("ALTER TABLE SatNetwork RENAME TO Kept; "
        "CREATE TABLE SatNetwork (ShowIdx INTEGER, SatNo INTEGER); "
        "INSERT INTO SatNetwork VALUES (1, 1)");
    const CliResult r = run({"db", "network", "set", "1", "SatName=Other"});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Error ")) << r.err.toStdString();
}

class CliGridBareTest : public CliTest {};

// Without a database opened first, the grid commands refuse and point to 'db open'.
TEST_F(CliGridBareTest, NeedsAnOpenedDatabase) {
    const CliResult r = run({"db", "network", "list"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("run 'db open' first")) << r.err.toStdString();
}

} // namespace
