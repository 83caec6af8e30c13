// vantor-cli db transponder: the node options, add by field name, batch add, set, move,
// remove and clear, then saved and opened again.
#include "cli_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Fixture: network 1 is the DVB-S network Ku Sat, added through the program; network 2 is a DVB-T
// network (SysType 1, SatNo 2) written straight into the working database by SQL.
class CliTransponderTest : public CliTest {
  protected:
    void SetUp() override {
        newOpenDatabase();
        ASSERT_EQ(run({"db", "network", "add", "Ku Sat", "--longitude", "19.2"}).status, 0);
        // The window adds the DVB-T network after an open; the command line leaves it to us.
        sql("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,IFChannelIdx,"
            "IFFreqIdx,TunerNo) VALUES (0,2,'DefaultNet-T',0,0,1,0,0,0)");
    }
    // "No.:network:frequency:second" of a node's rows; the second column is the symbol rate
    // (DVB-S) or the bandwidth (DVB-T) as shown.
    QStringList rows(const QStringList &node = {}) {
        // With no node option only the DVB-S rows come back, as the expectations below show;
        // --dvbt gives the DVB-T rows.
        return jsonRows(QStringList{"db", "transponder", "list"} + node,
                        {"TransportNo", "SatName", "Frequency", "SymbolRate"});
    }
};

TEST_F(CliTransponderTest, EditedEndToEndAndSaved) {
    // The field name and the polarization value are both accepted in lower case here.
    CliResult r = run({"db", "transponder", "add", "--net", "1", "Frequency=11720",
                       "SymbolRate=27500", "polarization=v"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "added No. 1\n");
    // On the DVB-T network the SymbolRate field carries the bandwidth, 7.
    r = run({"db", "transponder", "add", "--net", "2", "Frequency=474000", "SymbolRate=7",
             "Const=QAM64"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // --at 1 puts the new row first, so the program again prints No. 1 and the row added earlier
    // becomes No. 2.
    r = run(
        {"db", "transponder", "add", "--dvbs", "--at", "1", "Frequency=11000", "SymbolRate=22000"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "added No. 1\n");
    // The numbers run across the networks: the DVB-S rows are 1 and 2, and the DVB-T row follows
    // as 3.
    EXPECT_EQ(rows(), (QStringList{"1:Ku Sat:11000:22000", "2:Ku Sat:11720:27500"}));
    EXPECT_EQ(rows({"--dvbt"}), QStringList{"3:DefaultNet-T:474000:7"});
    r = run({"db", "transponder", "list", "--net", "1"});
    // The text header must match the program's spelling exactly; the row added without a
    // polarization lists H and SD.
    EXPECT_TRUE(r.out.startsWith("Transport No.\tNetwork Name\tFrequency (MHz)\tSymbol Rate "
                                 "(KS)\tPolarization\tSD/HD\tOrignal Network ID\tTransponder "
                                 "ID\tNetwork ID\n1\tKu Sat\t11000\t22000\tH\tSD\t0\t0\t0\n"))
        << r.out.toStdString();

    // A DVB-T row takes the DVB-T columns.
    EXPECT_EQ(run({"db", "transponder", "set", "3", "Frequency=16777215", "GI=GI_1_4"}).status, 0);
    // A DVB-S column on a DVB-T row is a usage error with status 2, apart from the status 1 of
    // refused values.
    EXPECT_EQ(run({"db", "transponder", "set", "3", "Polarization=H"}).status, 2);
    // After the move the DVB-T row is No. 1 and the DVB-S rows become 2 and 3, so the batch's new
    // row below is No. 4.
    EXPECT_EQ(run({"db", "transponder", "move", "3", "1"}).status, 0);
    EXPECT_EQ(rows({"--dvbt"}), QStringList{"1:DefaultNet-T:16777215:7"});

    // Batch format: a network name line, then "frequency polarization symbol-rate" lines, with a
    // blank line before the next network; lines end in CRLF.
    writeFile("batch.txt", "Ku Sat\r\n11000 H 22000\r\n12000 V 27500\r\n10700 H\r\n\r\n"
                           "Ku Nowhere\r\n11000 H 22000\r\n");
    r = run({"db", "transponder", "batch", path("batch.txt")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "1 transponder(s) added, 3 line(s) skipped\n"
                     "  Line 2: duplicate (the network has this frequency and symbol rate)\n"
                     "  Line 4: malformed line\n"
                     "  Line 7: unknown network (no DVB-S network named Ku Nowhere)\n");
    EXPECT_EQ(rows(), (QStringList{"2:Ku Sat:11000:22000", "3:Ku Sat:11720:27500",
                                   "4:Ku Sat:12000:27500"}));

    // After the reopen the numbers follow the file's order, network by network, so the move's
    // placement of the DVB-T row first is not kept.
    ASSERT_EQ(run({"db", "save", path("db.ssu")}).status, 0);
    ASSERT_EQ(run({"db", "open", path("db.ssu")}).status, 0);
    // Saved per network: the DVB-S network's transponders first in the file.
    EXPECT_EQ(rows(), (QStringList{"1:Ku Sat:11000:22000", "2:Ku Sat:11720:27500",
                                   "3:Ku Sat:12000:27500"}));
    EXPECT_EQ(rows({"--dvbt"}), QStringList{"4:DefaultNet-T:16777215:7"});
    r = run({"--json", "db", "transponder", "list", "--dvbt"});
    const QJsonObject t = QJsonDocument::fromJson(r.out.toUtf8()).array()[0].toObject();
    // The DVB-T settings GI and Const come back from the saved file by name.
    EXPECT_EQ(t["GI"].toString(), "GI_1_4");
    EXPECT_EQ(t["Const"].toString(), "QAM64");

    // Removing 1 and 2 renumbers the rest, so 12000 becomes No. 1.
    EXPECT_EQ(run({"--yes", "db", "transponder", "remove", "1", "2"}).status, 0);
    EXPECT_EQ(rows(), QStringList{"1:Ku Sat:12000:27500"});
    // Even with --yes, clear without a node option is refused.
    EXPECT_EQ(run({"--yes", "db", "transponder", "clear"}).status, 1); // which node?
    r = run({"--yes", "db", "transponder", "clear", "--dvbt"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // --yes still prints the confirmation question to standard error, then takes it as answered.
    EXPECT_TRUE(r.err.contains("Are you sure to remove all transports in DVBT Networks?"));
    EXPECT_EQ(rows({"--dvbt"}), QStringList{});
    EXPECT_EQ(rows(), QStringList{"1:Ku Sat:12000:27500"});
}

TEST_F(CliTransponderTest, RefusedValuesExitOneAndChangeNothing) {
    ASSERT_EQ(run({"db", "transponder", "add", "--net", "1", "Frequency=11720", "SymbolRate=27500"})
                  .status,
              0);
    // Status 1 marks a value the program refuses and status 2 an argument it does not take, such
    // as Const on a DVB-S row or a stray word. Frequency 65536 is refused on DVB-S although a
    // DVB-T row took 16777215. With only one row present, --at 3 and move 1 2 are refused, and
    // network 9 does not exist.
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {{"add", "--net", "1", "Frequency=65536", "SymbolRate=1"}, 1},
        {{"add", "--net", "1", "Frequency=1"}, 1}, // no symbol rate
        {{"add", "--net", "1", "Frequency=1", "SymbolRate=1", "Polarization=X"}, 1},
        {{"add", "--net", "1", "Frequency=1", "SymbolRate=1", "--at", "3"}, 1},
        {{"add", "--net", "1", "Frequency=1", "SymbolRate=1", "Const=QPSK"}, 2},
        {{"add", "--net", "1", "Frequency=1", "SymbolRate=1", "stray"}, 2},
        {{"add", "--net", "9", "Frequency=1", "SymbolRate=1"}, 1},
        {{"add", "--net", "1", "--dvbt", "Frequency=1"}, 1},
        {{"set", "1", "NID=65536"}, 1},
        {{"move", "1", "2"}, 1},
        {{"batch", "missing.txt"}, 1},
    };
    for (const auto &c : cases) {
        const CliResult r = run(QStringList{"db", "transponder"} + c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << r.err.toStdString();
    }
    // After all the refused commands, the single row added at the start is still the only one.
    EXPECT_EQ(rows(), QStringList{"1:Ku Sat:11720:27500"});
}

} // namespace
