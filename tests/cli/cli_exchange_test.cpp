// vantor-cli db export-services / import-services / export-connect / import-connect: a
// round trip export -> clear -> import -> save that reopens to the same tables.
#include "cli_runner.h"

#include <QProcess>

namespace {

// Each test starts from a newly created, opened, empty database.
class CliExchangeTest : public CliTest {
  protected:
    void SetUp() override { newOpenDatabase(); }
    // The working database as sqlite3 dumps it (the history's tables included).
    QByteArray dumpWorking() const {
        // The sqlite3 .dump text covers every table and row, so comparing two dumps catches any
        // change, history entries included.
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {appDir() + "/Temp/vaz32.mdb", ".dump"});
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.readAllStandardOutput();
    }
};

TEST_F(CliExchangeTest, RoundTripThroughBothFilesReopensToTheSameTables) {
    // Names with commas and doubled quotes exercise the CSV escaping. The third network and its
    // transponder and service use system type 1, with its own columns such as FFT, GI and
    // Hierarchy.
    sql("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,IFChannelIdx,"
        "IFFreqIdx,TunerNo) VALUES (1,1,'Ku, O''Sat',19.2,0,0,0,0,0),(2,2,'Ka',-30,0,0,0,0,0),"
        "(1,3,'DefaultNet-T',0,0,1,0,0,0);"
        "INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,Polarization,"
        "isHD,OrgNID,TSID,NID,SysType) VALUES (1,1,'Ku, O''Sat',11778,27500,1,0,1,2,3,0),"
        "(2,2,'Ka',12000,22000,0,0,4,5,6,0);"
        "INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,Priority,"
        "Const,HPCodeRate,LPCodeRate,GI,FFT,Hierarchy,SignalQuality,OrgNID,TSID,NID,SysType) "
        "VALUES (3,3,'DefaultNet-T',474000,8,0,2,1,1,0,1,0,0,7,8,9,1);"
        "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,SatName,ServiceType,ServiceName,"
        "ServiceID,pmtPID,pcrPID,vidPID,audPID,ParentLock,Scramble,Skip,MultiAudio,audio_mode,"
        "AudioVol,CASystemID,VisibleService,LCN,LCNGet,LCNEnable,NumericSelect,srvHD,"
        "ServiceStatus,SysType,FLAG) VALUES "
        "(1,1,1,'',0,'It''s, TV',101,102,103,104,105,0,0,0,0,0,20,0,1,0,0,0,0,0,0,0,1),"
        "(1,2,2,'',1,'Radio',201,202,203,0,205,0,0,0,0,0,20,0,1,0,0,0,0,0,0,0,1),"
        "(1,3,3,'',0,'T1',301,302,303,304,305,0,0,0,0,0,20,0,1,5,0,0,0,0,0,1,1);"
        "INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType) VALUES "
        "(1,9750,10600,11700,2,0);"
        "INSERT INTO SatConnect (idx,GroupIdx,SatNo,SatName,LNBIdx,Used,DiSEqCMode,DiSEqCPort,"
        "DiSEqCRepeat,MotorPosition,Tone22K,LNBPower,Uncommitted,Toneburst,Polarization) VALUES "
        "(1,0,2,'Ka',1,1,1,1,0,0,0,1,0,0,0)");
    // Save writes the file under edit.
    ASSERT_EQ(run({"db", "save", path("db.ssu")}).status, 0);
    // The reference is the dump of the saved file, so the check below compares files, not working
    // tables.
    const CliResult before = run({"db", "dump", path("db.ssu")});
    ASSERT_EQ(before.status, 0) << before.err.toStdString();

    CliResult r = run({"db", "export-services", path("srv.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The comma in "Ku, O'Sat" is written as @# so that it does not split the field; the single
    // quote stays as it is.
    EXPECT_TRUE(readFile("srv.csv").contains("Net-1=,Ku@# O'Sat,19.2,0,0,0,\r\n"));
    ASSERT_EQ(run({"db", "export-connect", path("con.csv")}).status, 0);
    EXPECT_TRUE(readFile("con.csv").contains("Connect-1=,0,2,1,1,1,1,0,0,0,1,0,0,0,\r\n"));

    // All five tables are emptied, so everything after this comes only from the two CSV files.
    sql("DELETE FROM SatNetwork;DELETE FROM SatTransponder;DELETE FROM SatService;"
        "DELETE FROM SatLNB;DELETE FROM SatConnect");
    r = run({"db", "import-services", path("srv.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({"db", "import-connect", path("con.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(run({"db", "save", path("db.ssu")}).status, 0);
    const CliResult after = run({"db", "dump", path("db.ssu")});
    ASSERT_EQ(after.status, 0);
    // The same text after export, clear, import and save shows that the round trip lost nothing.
    EXPECT_EQ(after.out, before.out);

    // Importing one network again asks; --no leaves the table as it is.
    r = run({"--no", "db", "import-services", path("srv.csv"), "--net", "Ka"});
    // Declining still ends with status 0, with the question text on stderr.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("The Network Ka already exists , Are you overwrite ?"))
        << r.err.toStdString();
    r = run({"--yes", "db", "import-services", path("srv.csv"), "--net", "Ka"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // A stray positional argument ends with status 2.
    EXPECT_EQ(run({"db", "export-services", path("x.csv"), "5"}).status, 2);
    r = run({"db", "export-services", path("x.csv"), "--net", "99"});
    // A --net value that matches no network fails with status 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("The Network is not exist!!")) << r.err.toStdString();
}

// An import that a question without --yes / --no, a value out of its column's range or a
// damaged line stops changes nothing, not even the history.
TEST_F(CliExchangeTest, RefusedImportsChangeNothing) {
    sql("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,IFChannelIdx,"
        "IFFreqIdx,TunerNo) VALUES (1,1,'Ka',-30,0,0,0,0,0);"
        "INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,Polarization,"
        "isHD,OrgNID,TSID,NID,SysType) VALUES (1,1,'Ka',12000,22000,0,0,4,5,6,0);"
        "INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType) VALUES "
        "(1,9750,10600,11700,2,0)");
    // Every services file starts with this title. clash.csv adds New before the Ka that clashes,
    // so a refusal at Ka must leave New out as well.
    const QByteArray title = "[TITLE]\r\nVersion=VNT DB-SRV 1.0.0\r\n";
    // A new network first, then one that replaces Ka after its question.
    writeFile("clash.csv", title + "[Net]\r\nNet-1=,New,1,0,0,\r\nNet-2=,Ka,-30,0,0,\r\n"
                                   "[Net-1]\r\nTP-1=,11000,27500,0,0,1,2,3,\r\n");
    // This file runs with --yes so the clash is answered. ServiceID 65536 is one past 65535, and
    // that stops the import.
    writeFile("range.csv", title + "[Net]\r\nNet-1=,New,1,0,0,\r\nNet-2=,Ka,-30,0,0,\r\n"
                                   "[Net-2]\r\nTP-1=,11000,27500,0,0,1,2,3,\r\n"
                                   "[Net-2_TP-1]\r\nSRV1=,s,65536,2,3,4,5,0,0,0,0,0,0,0,1,0,0,0,"
                                   "0,0,0,0,0,&,\r\n");
    // LNB-2's LoFreq of 99999999 is out of range. LNB-1 comes before it and is valid, yet it must
    // not be kept either.
    writeFile("lnb.csv", "[TITLE]\r\nVersion=VNT DB-Connect 1.0.0\r\n[LNB]\r\n"
                         "LNB-1=,9750,10600,11700,2,0,\r\nLNB-2=,99999999,-5,11700,2,0,\r\n");
    const QByteArray before = dumpWorking();
    ASSERT_TRUE(before.contains("Ka"));
    const struct {
        QStringList args;
        QString message;
    } cases[] = {
        {{"db", "import-services", path("clash.csv")}, "this question needs --yes or --no"},
        {{"--yes", "db", "import-services", path("range.csv")},
         "Data format error,SRV1(Net-2_TP-1): ServiceID 65536 is outside 0..65535"},
        {{"db", "import-connect", path("lnb.csv")},
         "Data format error,LNB-2: LoFreq 99999999 is outside 0..65535"},
    };
    for (const auto &c : cases) {
        const CliResult r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // The comparison runs after each case, so a case that changed the database shows up at
        // that case.
        EXPECT_EQ(dumpWorking(), before) << c.args.join(' ').toStdString();
    }
    // Answered, the file goes in whole.
    const CliResult r = run({"--yes", "db", "import-services", path("clash.csv")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QStringList names = jsonRows({"db", "network", "list"}, {"SatName"});
    names.sort();
    // Ka is replaced rather than added twice, which leaves two networks whose sorted names are Ka
    // and New.
    EXPECT_EQ(names, (QStringList{"Ka", "New"}));
}

} // namespace
