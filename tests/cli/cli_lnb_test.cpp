// vantor-cli db lnb, db connect, db mode and dbconfig: LNBs and connections of several
// modes edited, saved and opened again; mode names; configurations and their checks.
#include "cli_runner.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class CliLnbTest : public CliTest {
  protected:
    void SetUp() override {
        newOpenDatabase();
        ASSERT_EQ(run({"db", "network", "add", "Ku Sat", "--longitude", "19.2"}).status, 0);
        ASSERT_EQ(run({"db", "network", "add", "C Sat", "--longitude", "-5"}).status, 0);
    }
    // The listed rows' chosen fields, ':'-joined.
    QStringList lnbs() { return jsonRows({"db", "lnb", "list"}, {"idx", "LoFreq", "LNBType"}); }
    QStringList connections(const QStringList &mode = {}) {
        return jsonRows(QStringList{"db", "connect", "list"} + mode,
                        {"idx", "GroupIdx", "SatName", "LNBIdx", "DiSEqCPort", "Tone22K"});
    }
};

TEST_F(CliLnbTest, LnbsConnectionsAndModesEndToEnd) {
    CliResult r = run({"db", "lnb", "add", "LoFreq=9750", "HiFreq=10600", "LNBType=Uni-Ku"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(run({"db", "lnb", "add", "LoFreq=5150", "LNBType=C band", "--at", "1"}).status, 0);
    ASSERT_EQ(run({"db", "lnb", "add", "LoFreq=10000"}).status, 0);
    EXPECT_EQ(lnbs(), (QStringList{"1:5150:C band", "2:9750:Uni-Ku", "3:10000:None"}));

    // Connections added to mode 1 first, then mode 0.
    r = run({"db", "connect", "add", "--mode", "1", "SatName=Ku Sat", "LNBIdx=2", "DiSEqCPort=AB",
             "Tone22K=ON"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(run({"db", "connect", "add", "--mode", "0", "SatName=C Sat", "LNBIdx=1",
                   "DiSEqCPort=2", "Tone22K=OFF"})
                  .status,
              0);
    ASSERT_EQ(run({"db", "connect", "add", "--mode", "1", "LNBIdx=3", "DiSEqCPort=4"}).status, 0);
    EXPECT_EQ(connections(), (QStringList{"1:1:Ku Sat:2:AB:ON", "2:0:C Sat:1:2:OFF",
                                          "3:1:Invalid Network:3:4:None"}));
    EXPECT_EQ(connections({"--mode", "1"}).size(), 2);

    // Moving LNB 3 to the top keeps each connection on its LNB.
    EXPECT_EQ(run({"db", "lnb", "move", "3", "1"}).status, 0);
    EXPECT_EQ(connections(), (QStringList{"1:1:Ku Sat:3:AB:ON", "2:0:C Sat:2:2:OFF",
                                          "3:1:Invalid Network:1:4:None"}));
    EXPECT_EQ(run({"db", "connect", "set", "3", "SatName=C Sat", "LNBIdx=40"}).status, 0);
    r = run({"db", "connect", "list", "--mode", "1"});
    EXPECT_TRUE(r.out.contains("3\tC Sat\t(Invalid LNB)\tY")) << r.out.toStdString();
    EXPECT_EQ(run({"db", "connect", "set", "3", "LNBIdx=1"}).status, 0);

    // Removing an LNB with No: its connection keeps no LNB rather than the next one.
    r = run({"--answers", "yes,no", "db", "lnb", "remove", "2"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Are you remove Connect Info(s)?"));
    EXPECT_EQ(connections(),
              (QStringList{"1:1:Ku Sat:2:AB:ON", "2:0:C Sat:0:2:OFF", "3:1:C Sat:1:4:None"}));

    // Mode names: the defaults fill the list; make room, name two modes, pick the current.
    EXPECT_EQ(run({"db", "mode", "add", "Fixed"}).status, 1);
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(run({"db", "mode", "delete", "2"}).status, 0);
    EXPECT_EQ(run({"db", "mode", "rename", "0", "Fixed"}).status, 0);
    EXPECT_EQ(run({"db", "mode", "rename", "1", "Motor"}).status, 0);
    EXPECT_EQ(run({"db", "mode", "add", "Motor"}).status, 1);
    EXPECT_EQ(run({"db", "mode", "add", "A,B"}).status, 1);
    EXPECT_EQ(run({"db", "mode", "scan", "1"}).status, 0);
    EXPECT_EQ(run({"db", "mode", "scan", "5"}).status, 1);
    r = run({"db", "mode", "list"});
    EXPECT_EQ(r.out, "0.  Fixed\t[ui]\n1.  Motor\t[scan]\n") << r.err.toStdString();

    ASSERT_EQ(run({"db", "save", path("db.ssu")}).status, 0);
    ASSERT_EQ(run({"db", "open", path("db.ssu")}).status, 0);
    // Numbered in mode order after the reopen; every connection keeps its settings.
    EXPECT_EQ(connections(),
              (QStringList{"1:0:C Sat:0:2:OFF", "2:1:Ku Sat:2:AB:ON", "3:1:C Sat:1:4:None"}));
    EXPECT_EQ(lnbs(), (QStringList{"1:10000:None", "2:9750:Uni-Ku"}));
    EXPECT_EQ(run({"db", "mode", "list"}).out, "0.  Fixed\t[ui]\n1.  Motor\t[scan]\n");

    EXPECT_EQ(run({"--yes", "db", "connect", "clear", "--mode", "1"}).status, 0);
    EXPECT_EQ(connections(), QStringList{"1:0:C Sat:0:2:OFF"});
}

TEST_F(CliLnbTest, RefusedValuesChangeNothing) {
    ASSERT_EQ(run({"db", "lnb", "add", "LoFreq=9750"}).status, 0);
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {{"lnb", "add", "LoFreq=65536"}, 1},        {{"lnb", "add", "LNBType=Nothing"}, 1},
        {{"lnb", "add", "--at", "3"}, 1},           {{"lnb", "set", "1", "HiFreq=70000"}, 1},
        {{"lnb", "set", "1", "idx=2"}, 2},          {{"connect", "add", "LNBIdx=65"}, 1},
        {{"connect", "add", "SatName=Nowhere"}, 1}, {{"connect", "add", "--mode", "x"}, 1},
        {{"connect", "set", "9", "Used=N"}, 1},
    };
    for (const auto &c : cases) {
        const CliResult r = run(QStringList{"db"} + c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << r.err.toStdString();
    }
    EXPECT_EQ(lnbs(), QStringList{"1:9750:None"});
    EXPECT_EQ(connections(), QStringList{});
}

TEST_F(CliLnbTest, DatabaseConfigurations) {
    // A new application folder, the one --app-dir names too, starts with the shipped ones.
    CliResult r = run({"--json", "dbconfig", "list"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonArray shipped = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(shipped.size(), 2);
    EXPECT_EQ(shipped[0].toObject()["DBBankNum"].toInt(), 6);
    EXPECT_EQ(shipped[1].toObject()["DBBankNum"].toInt(), 7);
    // From here on, from none (an emptied file is not seeded again).
    writeFile("app/Config/dbconfig.cfg", "");
    EXPECT_EQ(run({"dbconfig", "list"}).out, "");
    r = run({"dbconfig", "add", "--bank", "7", "SatNum=0X10", "TpNum=100", "SrvNum=200"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(run({"dbconfig", "add", "--bank", "7", "SatNum=1", "TpNum=1", "SrvNum=1"}).status, 1);
    EXPECT_EQ(run({"dbconfig", "add", "--bank", "100", "SatNum=1", "TpNum=1", "SrvNum=1"}).status,
              1);
    r = run({"dbconfig", "add", "--bank", "6", "SatNum=1", "TpNum=1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Error: SRV max number can not be null!")) << r.err.toStdString();
    EXPECT_EQ(run({"dbconfig", "set", "--bank", "7", "LNBNum=-1"}).status, 1);
    // A version written by hand stays through a change.
    QByteArray file = readFile("app/Config/dbconfig.cfg");
    file.replace("NvmVersion=0", "NvmVersion=V9");
    writeFile("app/Config/dbconfig.cfg", file);
    ASSERT_EQ(run({"dbconfig", "set", "--bank", "7", "LNBNum=8"}).status, 0);
    const QJsonObject c = QJsonDocument::fromJson(run({"--json", "dbconfig", "list"}).out.toUtf8())
                              .array()[0]
                              .toObject();
    EXPECT_EQ(c["SatNum"].toInt(), 16);
    EXPECT_EQ(c["LNBNum"].toInt(), 8);
    EXPECT_EQ(c["NvmVersion"].toString(), "V9");
    EXPECT_EQ(c["NvmDBTableOffset"].toInt(), 760);
    EXPECT_EQ(run({"--no", "dbconfig", "delete", "--bank", "7"}).status, 1);
    EXPECT_EQ(run({"--yes", "dbconfig", "delete", "--bank", "7"}).status, 0);
    // None left: the file is gone (the next start seeds the shipped one again).
    EXPECT_FALSE(QFileInfo::exists(path("app/Config/dbconfig.cfg")));
}

} // namespace
