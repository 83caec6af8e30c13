// vantor-cli db service and db manager: add by node and field name, list, set (a rename
// marks the service), move, remove, clear, the Channel Manager's pages, then saved and
// opened again with the same services, LCNs and favourites.
#include "cli_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class CliServiceTest : public CliTest {
  protected:
    void SetUp() override {
        newOpenDatabase();
        ASSERT_EQ(run({"db", "network", "add", "Ku Sat", "--longitude", "19.2"}).status, 0);
        ASSERT_EQ(
            run({"db", "transponder", "add", "--net", "1", "Frequency=11720", "SymbolRate=27500"})
                .status,
            0);
    }
    // "CH:name:LCN" of the listed rows.
    QStringList rows(const QStringList &options = {}) {
        return jsonRows(QStringList{"db", "service", "list"} + options,
                        {"ChannelNo", "ServiceName", "LCN"});
    }
    void add(const QStringList &args) {
        const CliResult r = run(QStringList{"db", "service", "add", "--tp", "1"} + args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
};

TEST_F(CliServiceTest, EditedEndToEndAndSaved) {
    add({"One", "ServiceID=1"});
    add({"Two", "ServiceID=2", "pmtPID=8191", "audio_mode=Mono", "ParentLock=1"});
    add({"--at", "1", "Zero", "ServiceID=3"});
    add({"--radio", "Radio", "ServiceID=4"});
    // Each add moves every LCN up by one and gives the new service LCN 1.
    EXPECT_EQ(rows(), (QStringList{"1:Zero:2", "2:One:4", "3:Two:3"}));
    EXPECT_EQ(rows({"--radio"}), QStringList{"1:Radio:1"});
    EXPECT_EQ(
        run({"db", "service", "add", "--tp", "1", "Bad", "ServiceID=1", "pmtPID=8192"}).status, 1);
    EXPECT_EQ(run({"db", "service", "set", "2", "LCN=16384"}).status, 1);
    EXPECT_EQ(run({"db", "service", "set", "2", "LCN=9", "ServiceName=Uno"}).status, 0);

    ASSERT_EQ(run({"db", "manager", "--page", "favourite", "--list", "2", "--add", "1,3"}).status,
              0);
    CliResult r = run({"db", "manager", "--page", "favourite", "--list", "2", "--add", "3"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "0001 Zero\n0003 Two\n"); // applied twice, each member once
    ASSERT_EQ(run({"db", "manager", "--page", "skip", "--add", "2"}).status, 0);
    EXPECT_EQ(run({"db", "manager", "--page", "skip", "--add", "9"}).status, 1);

    // Moving 3 to 1: the favourite of Two follows it.
    ASSERT_EQ(run({"db", "service", "move", "3", "1"}).status, 0);
    EXPECT_EQ(rows(), (QStringList{"1:Two:1", "2:Zero:3", "3:Uno:9"}));

    ASSERT_EQ(run({"db", "save", path("db.ssu")}).status, 0);
    ASSERT_EQ(run({"db", "open", path("db.ssu")}).status, 0);
    EXPECT_EQ(rows(), (QStringList{"1:Two:1", "2:Zero:3", "3:Uno:9"}));
    EXPECT_EQ(rows({"--radio"}), QStringList{"1:Radio:1"});
    r = run({"db", "manager", "--page", "favourite", "--list", "2"});
    EXPECT_EQ(r.out, "0001 Two\n0002 Zero\n");
    r = run({"db", "manager", "--page", "skip"});
    EXPECT_EQ(r.out, "0003 Uno\n");
    r = run({"--json", "db", "service", "list"});
    const QJsonObject two = QJsonDocument::fromJson(r.out.toUtf8()).array()[0].toObject();
    EXPECT_EQ(two["pmtPID"].toInt(), 8191);
    EXPECT_EQ(two["audio_mode"].toString(), "Mono");
    EXPECT_EQ(two["ParentLock"].toString(), "Lock");

    r = run({"--yes", "db", "service", "remove", "1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(rows(), (QStringList{"1:Zero:2", "2:Uno:8"}));
    r = run({"--yes", "db", "service", "clear", "--radio", "--tp", "1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(rows({"--radio"}), QStringList{});
    EXPECT_EQ(run({"db", "service", "clear"}).status, 1); // a node is needed
    EXPECT_EQ(run({"db", "service", "list", "--tv", "--radio"}).status, 1);
}

} // namespace
