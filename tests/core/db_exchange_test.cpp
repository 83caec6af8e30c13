// The service and connection exchange files: byte-exact export of a hand-made database,
// import of hand-written files into empty and filled databases, and damaged files that
// leave the tables as they were.
#include "editing_fixture.h"

#include "database/network_editor.h"
#include "database/record_bridge.h"
#include "database/room.h"
#include "database/undo_log.h"
#include "dbexchange/connect_file.h"
#include "dbexchange/exchange_lists.h"
#include "dbexchange/exchange_text.h"
#include "dbexchange/service_file.h"
#include "shell/ansi_text.h"
#include "shell/ini_file.h"

#include "dbcodec.h"

#include <QFile>
#include <QSqlRecord>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantor;

namespace {

// Gives the codec library's maximum count for a kind as decimal text, as the title blocks write
// it.
QString maxNum(int kind) {
    return QString::number(KRXGetDBMaxNum(kind, 0));
}

// The title block of a service file with `nets` networks.
QByteArray srvTitle(int nets) {
    // The Version line must match exactly, as LoadRefusesBadFiles shows. Net Number begins with a
    // comma like the value lines do.
    return ("[TITLE]\r\n"
            "Note=SatName and ServiceName can not directly contain '\uFF0C' \uFF0CHere '@#' "
            "representatives '\uFF0C'\r\n"
            "Version=VNT DB-SRV 1.0.0\r\n"
            "Net MAX Number=" +
            maxNum(0) + "\r\nTP MAX Number=" + maxNum(1) + "\r\nSRV MAX Number=" + maxNum(2) +
            "\r\nNet Number=," + QString::number(nets) + "\r\n")
        .toUtf8();
}

// These spaces and the trailing space are part of the bytes an export must write. Import locates
// values by these field names, not by position.
const QByteArray kSrvField =
    "SRV Field=,ServiceName,ServiceID,pmtPID,pcrPID,vidPID, audPID,ParentLock, Scramble,Skip, "
    "MultiAudio,audio_mode,AudioVol,CASystemID,VisibleService,LCN,LCNGet,LCNEnable,"
    "NumericSelect,srvHD,ServiceStatus,ServiceType \r\n";

// Tests compare whole tables as lists of text rows, so any stray change shows up in an equality
// check.
class DbExchangeTest : public EditingTest {
  protected:
    // Replaces the fixture's channel list by a small one with every exported column set:
    // DVB-S "A,B'x" (SatNo 2) with one transponder and two services, an empty DVB-S "E"
    // (SatNo 5), DVB-T "T" (SatNo 7) with one transponder and one radio service.
    void smallDatabase() {
        sql("DELETE FROM SatNetwork;DELETE FROM SatTransponder;DELETE FROM SatService;"
            "DELETE FROM FavoriteListMember;DELETE FROM SatConnect;DELETE FROM SatLNB");
        // The name holds a comma and a quote, so it is bound as a parameter. In the file it
        // appears as "A@#B'x".
        db->exec("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType,"
                 "IFChannelIdx,IFFreqIdx,TunerNo) VALUES (1,2,?,19.2,1,0,0,0,1),"
                 "(2,5,'E',-30.5,0,0,0,0,0),(1,7,'T',0,0,1,0,0,0)",
                 {"A,B'x"});
        // Columns that do not apply to a system type stay NULL. tables() prints such NULLs as '-',
        // so a NULL can be told apart from a stored value.
        sql("INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,"
            "Polarization,isHD,OrgNID,TSID,NID,SysType) VALUES (1,2,'A',11778,27500,1,0,1,1100,"
            "2,0);"
            "INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,Priority,"
            "Const,HPCodeRate,LPCodeRate,GI,FFT,Hierarchy,SignalQuality,OrgNID,TSID,NID,SysType)"
            " VALUES (2,7,'T',474000,8,1,2,3,4,1,2,0,90,8468,4100,12290,1)");
        // After its named fields, each service's file line carries FLAG and then Temp behind '&'.
        // The first service ends ",3,&t1,", and the NULL Temp of the third ends "&,".
        db->exec("INSERT INTO SatService (ChannelNo,TransportNo,SatNo,SatName,ServiceType,"
                 "ServiceName,ServiceID,pmtPID,pcrPID,vidPID,audPID,ParentLock,Scramble,Skip,"
                 "MultiAudio,audio_mode,AudioVol,CASystemID,VisibleService,LCN,LCNGet,LCNEnable,"
                 "NumericSelect,srvHD,ServiceStatus,SysType,Temp,FLAG) VALUES "
                 "(1,1,2,'A',0,?,28006,100,255,255,256,1,0,0,1,2,30,0,1,5,1,1,1,0,0,0,'t1',3),"
                 "(1,1,2,'A',1,'Radio',28400,110,111,0,112,0,1,1,0,0,25,1280,1,0,0,0,0,0,1,0,'',0),"
                 "(1,2,7,'T',1,'R, T',1,2,3,4,5,0,0,0,0,0,0,0,1,7,1,1,0,0,0,1,NULL,0)",
                 {"It's, on"});
    }
    QByteArray smallServiceFile() {
        // Networks and transponders are numbered by position: "Net-n", then "TP-m" restarting in
        // each network, then a "[Net-n_TP-m]" block per transponder. The empty network E gets a
        // Net line but no block.
        return srvTitle(3) +
               "\r\n[Net]\r\n"
               "Net Field=,SatName,Longitude,NimNo,SysType,TunerNo\r\n"
               "Net-1=,A@#B'x,19.2,1,0,1,\r\n"
               "Net-2=,E,-30.5,0,0,0,\r\n"
               "Net-3=,T,0,0,1,0,\r\n"
               "\r\n[Net-1]\r\n"
               "TP Field(dvb-s)=,Frequency, SymbolRate, Polarization,isHD,OrgNID , TSID,NID\r\n"
               "TP-1=,11778,27500,1,0,1,1100,2,\r\n"
               "\r\n[Net-1_TP-1]\r\n" +
               kSrvField +
               "SRV1=,It's@# on,28006,100,255,255,256,1,0,0,1,2,30,0,1,5,1,1,1,0,0,0,3,&t1,\r\n"
               "SRV2=,Radio,28400,110,111,0,112,0,1,1,0,0,25,1280,1,0,0,0,0,0,1,1,0,&,\r\n"
               "\r\n[Net-3]\r\n"
               "TP Field(dvb-t)=,Frequency, BandWidth,Priority ,Const ,HPCodeRate ,LPCodeRate ,GI "
               ",FFT ,Hierarchy ,SignalQuality ,OrgNID , TSID,NID \r\n"
               "TP-1=,474000,8,1,2,3,4,1,2,0,90,8468,4100,12290,\r\n"
               "\r\n[Net-3_TP-1]\r\n" +
               kSrvField + "SRV1=,R@# T,1,2,3,4,5,0,0,0,0,0,0,0,1,7,1,1,0,0,0,1,0,&,\r\n";
    }
    // Every row of the tables an import touches, as text.
    QStringList tables() {
        // Networks are ordered by SatNo and services by system type, service type and channel. Row
        // order thus follows the numbering an import assigns, not insertion order.
        QStringList out =
            column("SELECT ShowIdx||':'||SatNo||':'||SatName||':'||Longitude||':'||"
                   "NimNo||':'||SysType||':'||TunerNo FROM SatNetwork ORDER BY SatNo");
        out += column("SELECT TransportNo||':'||SatNo||':'||Frequency||':'||SymbolRate||':'||"
                      "IFNULL(Polarization,'-')||':'||IFNULL(isHD,'-')||':'||IFNULL(Priority,'-')||"
                      "':'||IFNULL(SignalQuality,'-')||':'||OrgNID||':'||TSID||':'||NID||':'||"
                      "SysType FROM SatTransponder ORDER BY TransportNo");
        out += column("SELECT SysType||'.'||ServiceType||'.'||ChannelNo||':'||TransportNo||':'||"
                      "SatNo||':'||ServiceName||':'||ServiceID||':'||pmtPID||':'||audPID||':'||"
                      "AudioVol||':'||CASystemID||':'||LCN||':'||ServiceStatus||':'||FLAG||':'||"
                      "IFNULL(Temp,'') FROM SatService ORDER BY SysType,ServiceType,ChannelNo");
        out += column("SELECT 'fav'||ListNo||'.'||SysType||'.'||ServiceType||'.'||ChannelNo FROM "
                      "FavoriteListMember ORDER BY 1");
        out += column("SELECT 'lnb'||idx||':'||LoFreq||':'||HiFreq||':'||ThresholdFreq||':'||"
                      "LNBType||':'||CircularLNBType FROM SatLNB ORDER BY idx");
        out += column("SELECT 'con'||idx||':'||GroupIdx||':'||SatNo||':'||IFNULL(SatName,'')||"
                      "':'||LNBIdx||':'||Used||':'||Polarization FROM SatConnect ORDER BY idx");
        return out;
    }
    // Without keys, every network the loader lists is imported. Loading the file first can add
    // prompts, such as the repeated-name message.
    bool importFile(const QByteArray &text, QStringList keys = {}) {
        writeFile("in.csv", text);
        if (keys.isEmpty())
            for (const FileNetwork &n : loadServiceFile(path("in.csv"), prompter))
                keys << n.key;
        EditContext ctx = context();
        return importServices(ctx, path("in.csv"), keys);
    }
    // Every row of every table of the working database (the history's tables too), each value
    // with its type: what a refused or ended import must leave exactly as it was.
    QString dump(bool withHistory = true) {
        // Each value is written with its type name, and doubles with 17 significant digits. A
        // changed type or a last-bit change in a longitude therefore fails the comparison.
        QString out;
        for (const QString &t :
             column("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")) {
            // Tables whose names start with "Undo" are skipped when the history is left out.
            if (!withHistory && t.startsWith("Undo"))
                continue;
            QSqlQuery q = db->query("SELECT * FROM \"" + t + "\" ORDER BY rowid");
            while (q.next()) {
                out += t;
                for (int i = 0; i < q.record().count(); ++i) {
                    const QVariant v = q.value(i);
                    out +=
                        QStringLiteral("|") + v.typeName() + ":" +
                        (v.isNull()                        ? QStringLiteral("NULL")
                         : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                           : v.toString());
                }
                out += "\n";
            }
        }
        return out;
    }
    // What an import brought, in the form of held(): the LNBs and connections, or the
    // network inserted last with its transponders' service counts.
    QStringList imported(bool connect) {
        // Connections are listed without their SatNo so they compare with held(), which drops the
        // file's rank column.
        if (connect)
            return column("SELECT 'lnb'||idx||':'||LoFreq||':'||HiFreq||':'||ThresholdFreq||':'||"
                          "LNBType||':'||CircularLNBType FROM SatLNB ORDER BY idx") +
                   column("SELECT 'con'||idx||':'||GroupIdx||':'||LNBIdx||':'||Used||':'||"
                          "DiSEqCMode||':'||DiSEqCPort||':'||DiSEqCRepeat||':'||MotorPosition||"
                          "':'||Tone22K||':'||LNBPower||':'||Uncommitted||':'||Toneburst||':'||"
                          "Polarization FROM SatConnect ORDER BY idx");
        // The network inserted last is taken as the imported one, which holds when a single
        // network is imported.
        const QString satNo = "(SELECT SatNo FROM SatNetwork ORDER BY rowid DESC LIMIT 1)";
        QStringList out = column("SELECT 'net:'||SatName FROM SatNetwork ORDER BY rowid DESC "
                                 "LIMIT 1");
        int t = 0;
        for (const QString &no : column("SELECT TransportNo FROM SatTransponder WHERE SatNo=" +
                                        satNo + " ORDER BY TransportNo"))
            out << "TP-" + QString::number(++t) + ":" +
                       QString::number(count("FROM SatService WHERE TransportNo=" + no));
        return out;
    }
    void empty() {
        // The same table list smallDatabase clears, giving a database with no channel list.
        sql("DELETE FROM SatNetwork;DELETE FROM SatTransponder;DELETE FROM SatService;"
            "DELETE FROM FavoriteListMember;DELETE FROM SatConnect;DELETE FROM SatLNB");
    }
};

TEST_F(DbExchangeTest, ExportWritesTheHandWrittenServiceFile) {
    // The export writes the networks by SatNo 2, 5 and 7, and the output must equal
    // smallServiceFile byte for byte.
    smallDatabase();
    ASSERT_TRUE(exportServices(*db, path("out.csv"), {2, 5, 7}, prompter));
    EXPECT_EQ(QString::fromUtf8(readFile("out.csv")), QString::fromUtf8(smallServiceFile()));
    EXPECT_EQ(prompter.texts().last(), "Export DB SRV Success!");
}

TEST_F(DbExchangeTest, ExportFailureKeepsTheEarlierFile) {
    smallDatabase();
    writeFile("out.csv", "earlier");
    prompter.clear();
    // An unknown SatNo fails the whole export and leaves the earlier file untouched.
    EXPECT_FALSE(exportServices(*db, path("out.csv"), {2, 99}, prompter));
    EXPECT_EQ(prompter.texts(),
              (QStringList{"The Network is not exist!!", "Export DB to file error"}));
    EXPECT_EQ(readFile("out.csv"), "earlier");
    EXPECT_FALSE(exportServices(*db, path("out.csv"), {}, prompter));
    EXPECT_EQ(prompter.texts().last(), "Please select Network");
    // With the target read-only, the export is refused with the read-only text and the file keeps
    // its earlier bytes.
    QFile::setPermissions(path("out.csv"), QFileDevice::ReadOwner);
    EXPECT_FALSE(exportServices(*db, path("out.csv"), {2}, prompter));
    EXPECT_EQ(prompter.texts().last(), "The Application Directory is read only, please change "
                                       "its attribute.\r\nAccess denided!!");
    QFile::setPermissions(path("out.csv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile("out.csv"), "earlier");
}

TEST_F(DbExchangeTest, RoundTripRebuildsTheSameTables) {
    // The imported networks take new SatNo numbers (1, 2, 3), so the second export must equal
    // the first and a second import must give the same tables.
    smallDatabase();
    ASSERT_TRUE(exportServices(*db, path("out.csv"), {2, 5, 7}, prompter));
    empty();
    ASSERT_TRUE(importFile(readFile("out.csv")));
    // One import adds one modified mark, however many networks it brings.
    EXPECT_EQ(modifiedMarks, 1);
    EXPECT_EQ(prompter.texts().last(), "Import DB SRV Success!");
    EXPECT_EQ(networks(), (QStringList{"1:A,B'x:1", "2:E:2"}));
    const QStringList imported = tables();
    // The imported networks now have SatNo 1 to 3, so exporting those numbers must give the first
    // file again.
    ASSERT_TRUE(exportServices(*db, path("again.csv"), {1, 2, 3}, prompter));
    EXPECT_EQ(readFile("again.csv"), smallServiceFile());
    empty();
    ASSERT_TRUE(importFile(readFile("again.csv")));
    EXPECT_EQ(tables(), imported);
}

TEST_F(DbExchangeTest, LoadListsTheFileNetworksAndReportsRepeatedNames) {
    // Net-1 and Net-3 share the decoded name "A,B". Both still load, and one message names both
    // keys.
    writeFile("in.csv", srvTitle(3) + "[Net]\r\nNet-1=,A@#B,19.2,0,0,\r\nNet-2=,T,0,0,1,\r\n"
                                      "Net-3=,A@#B,7,1,0,2,\r\n");
    const QList<FileNetwork> nets = loadServiceFile(path("in.csv"), prompter);
    ASSERT_EQ(nets.size(), 3);
    EXPECT_EQ(nets[0].name, "A,B");
    EXPECT_EQ(nets[1].key, "Net-2");
    EXPECT_EQ(nets[1].sysType, 1);
    EXPECT_EQ(nets[2].longitude, 7);
    // Net-3 carries a sixth value (TunerNo) that Net-1 lacks, and both are accepted.
    EXPECT_EQ(prompter.texts(), QStringList{"[Net-1,Net-3] satellite name(A,B) repeat"});
}

// A wrong or missing version, no networks, or a bad network line all refuse the whole file with
// one message. In that message the network is numbered without the dash ("Net2").
TEST_F(DbExchangeTest, LoadRefusesBadFiles) {
    const struct {
        QByteArray text;
        QString message;
    } cases[] = {
        {"[TITLE]\r\nVersion=VNT DB-SRV 1.0.1\r\n[Net]\r\nNet-1=,A,1,0,0,\r\n",
         "Data Version[VNT DB-SRV 1.0.1] error, Version=[VNT DB-SRV 1.0.0]"},
        {"[Net]\r\nNet-1=,A,1,0,0,\r\n", "Data Version[] error, Version=[VNT DB-SRV 1.0.0]"},
        {srvTitle(0), "The File " + path("in.csv") + " Have not satellite information "},
        {srvTitle(2) + "[Net]\r\nNet-1=,A,1,0,0,\r\nNet-2=,B,,0,0,\r\n",
         "Network data Net2 error!"},
        {srvTitle(1) + "[Net]\r\nNet-1=,A,360,0,0,\r\n", "Network data Net1 error!"},
        {srvTitle(1) + "[Net]\r\nNet-1=,A,1,0,3,\r\n", "Network data Net1 error!"},
        {srvTitle(1) + "[Net]\r\nNet-1=,A,1,x,0,\r\n", "Network data Net1 error!"},
        {srvTitle(1) + "[Net]\r\nNet-1=,A,1,0\r\n", "Network data Net1 error!"},
    };
    for (const auto &c : cases) {
        prompter.clear();
        writeFile("in.csv", c.text);
        EXPECT_TRUE(loadServiceFile(path("in.csv"), prompter).isEmpty()) << c.text.constData();
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
    }
    prompter.clear();
    // A missing file gets its own message naming the path.
    EXPECT_TRUE(loadServiceFile(path("none.csv"), prompter).isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{"The File " + path("none.csv") + " does not exist!"});
}

// The file network gives 'h' as its polarization, which is stored as 0 (a 'V' is stored as 1 in
// ImportPlacesValuesByTheFileFieldNames).
TEST_F(DbExchangeTest, ImportIntoFilledDatabaseReplacesSameNameNetworkWhole) {
    // Network B of the fixture (SatNo 2: transponder 3, TV 3, radio 1, favourites, connection
    // 1) is replaced; the new services follow the last existing ones of their type.
    const QByteArray file = srvTitle(1) +
                            "[Net]\r\nNet-1=,B,28.2,0,0,\r\n[Net-1]\r\nTP-1=,12000,22000,h,1,1,2,3,"
                            "\r\n[Net-1_TP-1]\r\nSRV1=,new,1,2,3,4,5,0,0,0,0,0,0,0,1,0,0,0,0,0,0,"
                            "0,0,&,\r\n";
    ASSERT_TRUE(importFile(file));
    EXPECT_EQ(networks(), (QStringList{"1:A:1", "2:C:3", "3:B:5"}));
    EXPECT_EQ(owners(), (QStringList{"tp1=A", "tp2=A", "tp3=C", "tp4=T", "tp5=B", "srv0.0.1=A",
                                     "srv0.0.2=A", "srv0.0.3=C", "srv0.0.4=B", "srv1.0.1=T",
                                     "fav0.0.2=A", "fav1.0.1=T", "con1=B", "con2=C", "con3=-"}));
    // The replacement keeps the file's longitude 28.2 and the new transponder's polarization.
    EXPECT_EQ(column("SELECT Polarization||':'||Longitude FROM SatTransponder t JOIN SatNetwork n "
                     "ON n.SatNo=t.SatNo WHERE n.SatName='B'"),
              QStringList{"0:28.2"});
    EXPECT_EQ(modifiedMarks, 1);
}

TEST_F(DbExchangeTest, OverwrittenDvbtNetworkIsReplacedNotDoubled) {
    // The question names no network: any existing DVB-T network triggers it, even for a new name
    // such as "Other-T".
    prompter.queue(PromptAnswer::Yes);
    const FileNetwork t{"Net-1", "Other-T", 0, 1};
    EXPECT_EQ(checkImportNetwork(*db, t, prompter), ImportChoice::Take);
    EXPECT_EQ(prompter.texts(),
              QStringList{"The DVB-T Network already exists , Are you overwrite ?"});
    // The file network has no transponders, so replacing the DVB-T network removes its services
    // and their favourites.
    ASSERT_TRUE(importFile(srvTitle(1) + "[Net]\r\nNet-1=,Other-T,0,0,1,\r\n"));
    EXPECT_EQ(column("SELECT SatName FROM SatNetwork WHERE SysType=1"), QStringList{"Other-T"});
    EXPECT_EQ(count("FROM SatService WHERE SysType=1"), 0);
    EXPECT_EQ(count("FROM FavoriteListMember WHERE SysType=1"), 0);
}

// A new name is taken without a question. An existing name answered No is left out, and Cancel
// stops the whole import. An unsupported system type (2) is refused without a question, whatever
// the answer.
TEST_F(DbExchangeTest, ImportChecksAskAndRefuse) {
    const struct {
        FileNetwork net;
        PromptAnswer answer;
        ImportChoice choice;
        QString text;
    } cases[] = {
        {{"Net-1", "Z", 0, 0}, PromptAnswer::No, ImportChoice::Take, {}},
        {{"Net-1", "A", 0, 0},
         PromptAnswer::No,
         ImportChoice::Leave,
         "The Network A already exists , Are you overwrite ?"},
        {{"Net-1", "A", 0, 0},
         PromptAnswer::Cancel,
         ImportChoice::StopAll,
         "The Network A already exists , Are you overwrite ?"},
        {{"Net-1", "X", 0, 2},
         PromptAnswer::Yes,
         ImportChoice::Leave,
         "VNT does not support The Network Type"},
    };
    for (const auto &c : cases) {
        prompter.clear();
        prompter.setDefaultQuestionAnswer(c.answer);
        EXPECT_EQ(checkImportNetwork(*db, c.net, prompter), c.choice) << c.net.name.toStdString();
        EXPECT_EQ(prompter.texts(), c.text.isEmpty() ? QStringList{} : QStringList{c.text});
    }
}

// The transponder line gives SymbolRate before Frequency, and the service line gives ServiceID
// before ServiceName. Values land by name; FLAG (8) and Temp ("tmp") follow the named fields.
TEST_F(DbExchangeTest, ImportPlacesValuesByTheFileFieldNames) {
    empty();
    // FLAG and the fields swapped in the field lines land in their own columns.
    const QByteArray file =
        srvTitle(1) +
        "[Net]\r\nNet-1=,S,1,0,0,\r\n[Net-1]\r\nTP Field(dvb-s)=,SymbolRate,Frequency,"
        "Polarization,isHD,OrgNID,TSID,NID\r\nTP-1=,27500,11000,V,0,1,2,3,\r\n[Net-1_TP-1]\r\n"
        "SRV Field=,ServiceID,ServiceName,pmtPID,pcrPID,vidPID,audPID,ParentLock,Scramble,Skip,"
        "MultiAudio,audio_mode,AudioVol,CASystemID,VisibleService,LCN,LCNGet,LCNEnable,"
        "NumericSelect,srvHD,ServiceStatus,ServiceType\r\n"
        "SRV1=,77,x,1,2,3,4,0,0,0,0,0,9,5,1,6,0,0,0,0,2,1,8,&tmp,\r\n";
    ASSERT_TRUE(importFile(file));
    EXPECT_EQ(column("SELECT Frequency||':'||SymbolRate||':'||Polarization FROM SatTransponder"),
              QStringList{"11000:27500:1"});
    EXPECT_EQ(column("SELECT ServiceName||':'||ServiceID||':'||AudioVol||':'||CASystemID||':'||"
                     "ServiceStatus||':'||ServiceType||':'||FLAG||':'||Temp FROM SatService"),
              QStringList{"x:77:9:5:2:1:8:tmp"});
}

// A block that is damaged or holds a value its editor would refuse refuses the whole
// import: the network before it is not imported either, and nothing is recorded.
TEST_F(DbExchangeTest, DamagedOrOutOfRangeBlockChangesNothing) {
    // The head declares two networks and lists only New. Each case adds a second network line and
    // blocks, damaged in one place.
    const QByteArray head = srvTitle(2) + "[Net]\r\nNet-1=,New,1,0,0,\r\n";
    const QByteArray first = "[Net-1]\r\nTP-1=,1,2,0,0,1,2,3,\r\n";
    const QByteArray satellite = "Net-2=,A,2,0,0,\r\n";
    const QByteArray terrestrial = "Net-2=,T,0,0,1,\r\n";
    const QByteArray srv = "[Net-2]\r\nTP-1=,1,2,0,0,1,2,3,\r\n[Net-2_TP-1]\r\n";
    const struct {
        QByteArray net2, tail;
        QString message;
    } cases[] = {
        {satellite, "[Net-2]\r\nTP-1=,1,2,0,0,1,2,\r\n", "Data format error,Net-2  TP-1"},
        {satellite, "[Net-2]\r\nTP-1=,1,2,HV,0,1,2,3,\r\n", "Data format error,Net-2  TP-1"},
        {satellite, "[Net-2]\r\nTP-1=,1,2,X,0,1,2,3,\r\n", "Data format error,Net-2  TP-1"},
        {satellite, "[Net-2]\r\nTP-1=,1,2,0,0,1,2,3,4,\r\n", "Data format error,Net-2  TP-1"},
        {satellite, "[Net-2]\r\nTP-1=,1,2,0,0,1,2,3,\r\nTP-2=,1,x,0,0,1,2,3,\r\n",
         "Data format error,Net-2  TP-2"},
        {satellite, "[Net-2]\r\nTP-1=,99999999,2,0,0,1,2,3,\r\n",
         "Data format error,Net-2  TP-1: Frequency 99999999 is outside 0..65535"},
        {satellite, "[Net-2]\r\nTP-1=,1.5,2,0,0,1,2,3,\r\n",
         "Data format error,Net-2  TP-1: Frequency 1.5 is not a whole number in 0..65535"},
        {satellite, "[Net-2]\r\nTP-1=,1,2,0,0,-1,2,3,\r\n",
         "Data format error,Net-2  TP-1: OrgNID -1 is outside 0..65535"},
        {terrestrial, "[Net-2]\r\nTP-1=,16777216,8,0,0,0,0,0,0,0,0,1,2,3,\r\n",
         "Data format error,Net-2  TP-1: Frequency 16777216 is outside 0..16777215"},
        {satellite, srv + "SRV1=,s,1,2,3,4,5,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0\r\n",
         "Data format error,SRV1(Net-2_TP-1)"},
        {satellite,
         srv + "SRV Field=,ServiceName,Bogus\r\nSRV1=,s,1,2,3,4,5,0,0,0,0,0,0,0,1,0,0,0,0,"
               "0,0,0,0,&,\r\n",
         "Data format error,SRV1(Net-2_TP-1)"},
        {satellite, srv + "SRV1=,s,65536,2,3,4,5,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,&,\r\n",
         "Data format error,SRV1(Net-2_TP-1): ServiceID 65536 is outside 0..65535"},
        {satellite, srv + "SRV1=,s,1,8192,3,4,5,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,&,\r\n",
         "Data format error,SRV1(Net-2_TP-1): pmtPID 8192 is outside 0..8191"},
    };
    // Three snapshots are taken: every table with history, the tables without history, and the
    // undo caption. Both a refusal and the later Undo are checked against them.
    const QString before = dump();
    const QString beforeTables = dump(false);
    const QString undo = db->history().undoCaption();
    for (const auto &c : cases) {
        prompter.clear();
        // Net-1's block is valid in every case, yet it must not be imported when Net-2's block
        // fails.
        EXPECT_FALSE(importFile(head + c.net2 + first + c.tail, {"Net-1", "Net-2"}));
        EXPECT_EQ(prompter.texts(), (QStringList{c.message, "Import to DB error"}))
            << c.tail.constData();
        EXPECT_EQ(dump(), before) << c.tail.constData();
    }
    EXPECT_EQ(modifiedMarks, 0);
    EXPECT_EQ(db->history().undoCaption(), undo);

    // The same networks without the damage go in as one step that Undo takes back whole.
    ASSERT_TRUE(importFile(head + satellite + first + srv +
                               "SRV1=,s,65535,8191,3,4,5,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,&,\r\n",
                           {"Net-1", "Net-2"}));
    // The values at the top of their ranges (ServiceID 65535, pmtPID 8191) are accepted, and both
    // networks arrive.
    EXPECT_EQ(column("SELECT SatName FROM SatNetwork WHERE SatName IN ('New','A')"),
              (QStringList{"New", "A"}));
    EXPECT_EQ(db->history().undoCaption(), "Import DB");
    ASSERT_TRUE(db->history().undo().done());
    // The history's record holds bytes of any value: the tables are compared without it.
    EXPECT_EQ(dump(false), beforeTables);
}

// A process ended between two networks of an import (kill -9) leaves the working database
// as it was for the next run, even when the transaction has spilled pages into the file.
TEST_F(DbExchangeTest, ImportEndedBetweenNetworksLeavesNothing) {
    // 300 transponders per network make the open transaction large enough to spill past a 10-page
    // cache.
    QByteArray file = srvTitle(2) + "[Net]\r\nNet-1=,New,1,0,0,\r\nNet-2=,A,2,0,0,\r\n";
    for (const char *net : {"Net-1", "Net-2"}) {
        file += QByteArray("[") + net + "]\r\n";
        for (int t = 1; t <= 300; ++t)
            file += "TP-" + QByteArray::number(t) + "=," + QByteArray::number(10000 + t) +
                    ",27500,0,0,1,2,3,\r\n";
    }
    writeFile("in.csv", file);
    const QString before = dump();
    const QString undo = db->history().undoCaption();
    // Buffered output is flushed before the fork so the child does not write it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Partway through the import the child kills itself with SIGKILL when the callback gets
    // "Net-2". The transaction never ends, and the next open must find the earlier state.
    if (child == 0) {
        // Small cache: the open transaction writes into the file before it ends.
        db->exec("PRAGMA cache_size=10");
        EditContext ctx = context();
        importServices(ctx, path("in.csv"), {"Net-1", "Net-2"}, [](const QString &key) {
            if (key == "Net-2")
                ::kill(::getpid(), SIGKILL);
        });
        // This is reached only if the callback never kills the child, and the WIFSIGNALED check
        // then fails.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // As the next run finds it.
    db.reset();
    db = WorkingDatabase::openExisting(app.dbFile, prompter);
    ASSERT_TRUE(db);
    EXPECT_EQ(column("PRAGMA integrity_check"), QStringList{"ok"});
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(db->history().undoCaption(), undo);
}

// A service renamed in an exchange file is saved under its new name, while an unchanged
// name keeps the raw bytes it came with.
TEST_F(DbExchangeTest, RenamedServiceKeepsItsNewNameThroughSaveAndReopen) {
    // The name is padded with zeros to 24 bytes and written as upper-case hex. "a1" becomes "6131"
    // followed by 44 zeros.
    const auto rawHex = [](const QByteArray &name) {
        QByteArray raw = name;
        raw.resize(24, '\0');
        return QString::fromLatin1(raw.toHex().toUpper());
    };
    // FLAG 0 with a raw Temp marks a name that keeps its original bytes on save.
    db->exec("UPDATE SatService SET FLAG=0, Temp=? WHERE ServiceName='a1'", {rawHex("a1")});
    db->exec("UPDATE SatService SET FLAG=0, Temp=? WHERE ServiceName='a2'", {rawHex("a2")});
    ASSERT_TRUE(exportServices(*db, path("out.csv"), {1}, prompter));
    QByteArray text = readFile("out.csv");
    ASSERT_TRUE(text.contains("SRV1=,a1,"));
    text.replace("SRV1=,a1,", "SRV1=,Chan renamed,");
    ASSERT_TRUE(importFile(text));
    // The renamed service now has FLAG 1, while the unchanged "a2" keeps FLAG 0.
    EXPECT_EQ(column("SELECT ServiceName||':'||FLAG FROM SatService s JOIN SatNetwork n ON "
                     "n.SatNo=s.SatNo WHERE n.SatName='A' ORDER BY ChannelNo"),
              (QStringList{"Chan renamed:1", "a2:0"}));
    ASSERT_TRUE(saveRecordBuffer(app.tempFile("Database.bin"), *db, prompter));
    db->clearDatabaseTables();
    ASSERT_GT(loadRecordBuffer(app.tempFile("Database.bin"), *db, prompter), 0);
    EXPECT_EQ(column("SELECT ServiceName FROM SatService s JOIN SatNetwork n ON n.SatNo=s.SatNo "
                     "WHERE n.SatName='A' ORDER BY ChannelNo"),
              (QStringList{"Chan renamed", "a2"}));
    // The unchanged service keeps its raw bytes through a save and a reload.
    EXPECT_EQ(column("SELECT Temp FROM SatService WHERE ServiceName='a2'"),
              QStringList{rawHex("a2")});
}

TEST_F(DbExchangeTest, FullNetworkListFailsOnceWithoutChanges) {
    // The network list is filled to the room the file format allows, so a single new network no
    // longer fits.
    const int room = fileRoom(*db, RoomKind::Networks) - count("FROM SatNetwork");
    for (int i = 0; i < room; ++i)
        db->exec("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,SysType) VALUES (?,?,?,0)",
                 {10 + i, 10 + i, "F" + QString::number(i)});
    const QStringList before = tables();
    EXPECT_FALSE(importFile(srvTitle(1) + "[Net]\r\nNet-1=,New,1,0,0,\r\n"));
    EXPECT_EQ(prompter.texts(),
              (QStringList{"The satellite list is full!!", "Import to DB error"}));
    // The full-list refusal leaves every table as it was and adds no modified mark.
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(modifiedMarks, 0);
}

TEST_F(DbExchangeTest, AnsiFileStillImports) {
    empty();
    // Under code page 1252, the byte 0xE9 in a file that is not UTF-8 is read as "é".
    AnsiCodePage::set(1252);
    QByteArray text = srvTitle(1) + "[Net]\r\nNet-1=,Caf\xe9,1,0,0,\r\n";
    ASSERT_TRUE(importFile(text));
    EXPECT_EQ(column("SELECT SatName FROM SatNetwork"), QStringList{QString::fromUtf8("Café")});
}

// In the expected bytes, connections are listed group 0 first. Each SatNo is replaced by the
// network's place: SatNo 2 becomes 1, SatNo 5 becomes 2, and 255 is kept.
TEST_F(DbExchangeTest, ConnectExportWritesRanksAndTheHandWrittenFile) {
    smallDatabase();
    sql("INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType) VALUES "
        "(1,9750,10600,11700,2,0),(2,5150,5750,0,0,1);"
        "INSERT INTO SatConnect (idx,GroupIdx,SatNo,SatName,LNBIdx,Used,DiSEqCMode,DiSEqCPort,"
        "DiSEqCRepeat,MotorPosition,Tone22K,LNBPower,Uncommitted,Toneburst,Polarization) VALUES "
        "(1,1,5,'E',2,1,1,2,0,0,1,1,0,0,2),(2,0,2,'A',1,1,0,0,0,0,0,1,0,0,0),"
        "(3,0,255,'',0,0,0,0,0,0,0,0,0,0,0)");
    ASSERT_TRUE(exportConnect(*db, path("c.csv"), prompter));
    const QByteArray expected =
        "[TITLE]\r\nVersion=VNT DB-Connect 1.0.0\r\nGroup MAX Number=" + maxNum(4).toUtf8() +
        "\r\nLNB MAX Number=" + maxNum(6).toUtf8() +
        "\r\nCONNECT MAX Number=" + maxNum(5).toUtf8() +
        "\r\n\r\n[LNB]\r\nLNB Field=,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType\r\n"
        "LNB-1=,9750,10600,11700,2,0,\r\nLNB-2=,5150,5750,0,0,1,\r\n"
        "\r\n[Connect]\r\nConnect Field=,GroupIdx,SatIdx ,LNBNo,Used,DiSEqCMode,DiSEqCPort,"
        "DiSEqCRepeat,MotorPosition,Tone22K,LNBPower,Uncommitted,Toneburst,Polarization)\r\n"
        "Connect-1=,0,1,1,1,0,0,0,0,0,1,0,0,0,\r\nConnect-2=,0,255,0,0,0,0,0,0,0,0,0,0,0,\r\n"
        "Connect-3=,1,2,2,1,1,2,0,0,1,1,0,0,2,\r\n";
    // The field line's "SatIdx " and its closing ")" must be written exactly as shown.
    EXPECT_EQ(readFile("c.csv"), expected);
    EXPECT_EQ(prompter.texts().last(), "Export Connect infomation Success!");

    // A network removed between export and import: ranks find the networks by place.
    sql("DELETE FROM SatNetwork WHERE SatNo=2;DELETE FROM SatLNB;DELETE FROM SatConnect");
    // Network A is removed and G is added, so the ranks now resolve to other networks.
    db->exec("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,SysType) VALUES (3,9,'G',0)");
    EditContext ctx = context();
    ASSERT_TRUE(importConnect(ctx, path("c.csv")));
    // Rank 1 now lands on E and rank 2 on G. Rank 255 keeps SatNo 255 with an empty name.
    // Connections are numbered by their order in the file.
    EXPECT_EQ(column("SELECT 'con'||idx||':'||GroupIdx||':'||SatNo||':'||SatName||':'||LNBIdx "
                     "FROM SatConnect ORDER BY idx"),
              (QStringList{"con1:0:5:E:1", "con2:0:255::0", "con3:1:9:G:2"}));
    EXPECT_EQ(column("SELECT idx||':'||LoFreq FROM SatLNB ORDER BY idx"),
              (QStringList{"1:9750", "2:5150"}));
    EXPECT_EQ(modifiedMarks, 1);
}

// A wrong version, a short line, a line that is not a number, an extra value or an out-of-range
// value each give one message. The tables stay as they were.
TEST_F(DbExchangeTest, DamagedConnectFileLeavesTablesUnchanged) {
    const QByteArray head = "[TITLE]\r\nVersion=VNT DB-Connect 1.0.0\r\n";
    const struct {
        QByteArray text;
        QString message;
    } cases[] = {
        {"[TITLE]\r\nVersion=VNT DB-Connect 1.0\r\n",
         "Data Version[VNT DB-Connect 1.0] error, Version=[VNT DB-Connect 1.0.0]"},
        {head + "[LNB]\r\nLNB-1=,1,2,3,4,5,\r\nLNB-2=,1,2,3,4\r\n", "Data format error,LNB-2"},
        {head + "[LNB]\r\nLNB-1=,1,2,x,4,5,\r\n", "Data format error,LNB-1"},
        {head + "[LNB]\r\nLNB-1=,1,2,3,4,5,\r\n[Connect]\r\nConnect-1=,0,1,1,1,0,0,0,0,0,1,0,0,"
                "0,\r\nConnect-2=,0,1,1,1,0,0,0,0,0,1,0,0\r\n",
         "Data format error,Connect-2"},
        {head + "[LNB]\r\nLNB-1=,1,2,3,4,5,6,\r\n", "Data format error,LNB-1"},
        {head + "[LNB]\r\nLNB-1=,99999999,10600,11700,2,0,\r\n",
         "Data format error,LNB-1: LoFreq 99999999 is outside 0..65535"},
        {head + "[LNB]\r\nLNB-1=,9750,10600,11700,2,0,\r\nLNB-2=,9750,-5,11700,2,0,\r\n",
         "Data format error,LNB-2: HiFreq -5 is outside 0..65535"},
        {head + "[Connect]\r\nConnect-1=,0,1,65,1,0,0,0,0,0,1,0,0,0,\r\n",
         "Data format error,Connect-1: LNBNo 65 is outside 0..64"},
    };
    const QString before = dump();
    for (const auto &c : cases) {
        prompter.clear();
        writeFile("c.csv", c.text);
        EditContext ctx = context();
        EXPECT_FALSE(importConnect(ctx, path("c.csv")));
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
        EXPECT_EQ(dump(), before);
    }
    EXPECT_EQ(modifiedMarks, 0);
}

// With no connections and no LNBs, nothing is exported and no file is created.
TEST_F(DbExchangeTest, ConnectExportOfNothingIsRefused) {
    sql("DELETE FROM SatConnect;DELETE FROM SatLNB");
    EXPECT_FALSE(exportConnect(*db, path("c.csv"), prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"The Connect infomation is NULL!"});
    EXPECT_FALSE(QFile::exists(path("c.csv")));
}

// What a file holds, as its lines' values: a connection file's LNB lines and its
// connections without the satellite (a rank in the file); the first network of a service
// file with the number of services of each transponder.
QStringList held(const QString &file, bool connect) {
    // The file is read through the same loader the import uses, so held() sees what the import
    // sees.
    IniFile ini(file);
    loadExchangeFile(file, ini);
    QStringList out;
    // Takes values 1 to n, skipping field `skip`, and normalises each through numberValue. In
    // connection lines field 2 is the satellite rank, which the database side does not compare.
    const auto values = [](const QString &line, int n, int skip) {
        const QStringList p = splitValue(line);
        QStringList v;
        for (int i = 1; i <= n; ++i)
            if (i != skip)
                v << numberValue(p[i]).toString();
        return v.join(':');
    };
    if (connect) {
        // Lines are read until the first missing key, so numbering must run without gaps.
        for (int k = 1;; ++k) {
            const QString line = ini.readString("LNB", "LNB-" + QString::number(k), {});
            if (line.isEmpty())
                break;
            out << "lnb" + QString::number(k) + ":" + values(line, 5, 0);
        }
        for (int c = 1;; ++c) {
            const QString line = ini.readString("Connect", "Connect-" + QString::number(c), {});
            if (line.isEmpty())
                break;
            out << "con" + QString::number(c) + ":" + values(line, 13, 2);
        }
        return out;
    }
    // Only the first network and the service count of each of its transponders are listed,
    // matching the single network imported below.
    out << "net:" + decodeName(splitValue(ini.readString("Net", "Net-1", {}))[1]);
    for (int t = 1;; ++t) {
        const QString tp = "TP-" + QString::number(t);
        if (ini.readString("Net-1", tp, {}).isEmpty())
            break;
        int services = 0;
        while (!ini.readString("Net-1_" + tp, "SRV" + QString::number(services + 1), {}).isEmpty())
            ++services;
        out << tp + ":" + QString::number(services);
    }
    return out;
}

// Every readable prefix of the files, and the files with bytes changed, import whole or
// fail with a message; an import that fails leaves the database as it was, one that
// succeeds brings exactly what the file holds.
TEST_F(DbExchangeTest, DamagedFilesNeverCrashAndFailWhole) {
    smallDatabase();
    sql("INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType) VALUES "
        "(1,9750,10600,11700,2,0);"
        "INSERT INTO SatConnect (idx,GroupIdx,SatNo,LNBIdx,Used) VALUES (1,0,2,1,1)");
    ASSERT_TRUE(exportConnect(*db, path("c.csv"), prompter));
    const QByteArray srv = smallServiceFile(), con = readFile("c.csv");
    // Overwrite questions are answered Cancel, so an import that reaches an existing name stops
    // and must leave nothing behind.
    prompter.setDefaultQuestionAnswer(PromptAnswer::Cancel);
    for (const QByteArray *file : {&srv, &con})
        for (qsizetype i = 0; i < file->size(); i += 19) {
            for (const QByteArray &damaged : {file->left(i), QByteArray(*file).replace(i, 1, ","),
                                              QByteArray(*file).replace(i, 1, "\xff")}) {
                const QString before = dump();
                writeFile("d.csv", damaged);
                prompter.clear();
                EditContext ctx = context();
                bool ok;
                if (file == &con) {
                    ok = importConnect(ctx, path("d.csv"));
                } else {
                    QStringList keys;
                    for (const FileNetwork &n : loadServiceFile(path("d.csv"), prompter))
                        keys << n.key;
                    // Only the first listed network is imported, which is the one held() reads
                    // from the file.
                    ok = !keys.isEmpty() && importServices(ctx, path("d.csv"), keys.mid(0, 1));
                }
                // A failed import must leave every table unchanged and give a message. A
                // successful one must bring exactly what the file holds.
                if (!ok) {
                    EXPECT_EQ(dump(), before) << damaged.constData();
                    EXPECT_FALSE(prompter.texts().isEmpty());
                } else {
                    EXPECT_EQ(imported(file == &con), held(path("d.csv"), file == &con))
                        << damaged.constData();
                }
            }
        }
}

TEST_F(DbExchangeTest, ExchangeListsMoveAndAskBeforeAnImport) {
    smallDatabase();
    const auto names = [](const QList<FileNetwork> &l) {
        QStringList out;
        for (const FileNetwork &n : l)
            out << exchangeEntryText(n);
        return out;
    };
    // The first argument is true for export, so the list is filled from the database.
    ExchangeLists out(true, *db, prompter);
    out.fillFromDatabase();
    // Entry text gives the name, then the longitude in brackets as a whole number for DVB-S only
    // (19.2 gives 19, -30.5 gives -30), then four spaces and the system.
    EXPECT_EQ(names(out.available()),
              (QStringList{"A,B'x[19]    DVB-S", "E[-30]    DVB-S", "T    DVB-T"}));
    EXPECT_TRUE(out.moveRight(2));
    out.moveAllRight(); // every network again, in the database's order
    EXPECT_EQ(out.chosenSatNos(), (QList<int>{2, 5, 7}));
    // With every network already chosen there is nothing at index 0 to move, so the move fails.
    EXPECT_FALSE(out.moveRight(0));
    // Removing index 1 (E) leaves SatNo 2 and 7.
    EXPECT_TRUE(out.moveLeft(1));
    EXPECT_EQ(out.chosenSatNos(), (QList<int>{2, 7}));
    out.moveAllLeft();
    EXPECT_EQ(out.available().size(), 3);
    EXPECT_TRUE(out.chosen().isEmpty());
    EXPECT_EQ(exchangeEntryText({"Net-1", "X", 0, 2}), "X    DVB-Other");

    // Import: "E" and the DVB-T network are asked about, "New" is not.
    ExchangeLists in(false, *db, prompter);
    // The import list is filled from file networks: E and T already exist, New does not.
    in.fillFromFile({{"Net-1", "E", -30.5, 0}, {"Net-2", "New", 1, 0}, {"Net-3", "T", 0, 1}});
    prompter.queue(PromptAnswer::No);
    // E exists, and the answer No keeps it out of the chosen list.
    EXPECT_FALSE(in.moveRight(0));
    prompter.queue(PromptAnswer::Yes);
    prompter.queue(PromptAnswer::Cancel);
    // E is asked again and taken on Yes, and New is taken without a question. The DVB-T question
    // is answered Cancel, which keeps T out.
    in.moveAllRight();
    EXPECT_EQ(in.chosenKeys(), (QStringList{"Net-1", "Net-2"}));
    EXPECT_EQ(prompter.texts(),
              (QStringList{"The Network E already exists , Are you overwrite ?",
                           "The Network E already exists , Are you overwrite ?",
                           "The DVB-T Network already exists , Are you overwrite ?"}));
}

TEST(ExchangeText, NumbersNamesAndLongitudes) {
    // A float longitude prints as "19.2", not as its binary expansion, and whole values print
    // without a decimal point.
    EXPECT_EQ(longitudeText(19.2f), "19.2");
    EXPECT_EQ(longitudeText(-0.5), "-0.5");
    EXPECT_EQ(longitudeText(13), "13");
    // Surrounding whitespace, a sign, a dot on either side of the digits and an exponent with
    // digits are accepted. Hex forms, commas, inner spaces, a bare sign or dot, a dangling
    // exponent and digits outside ASCII are refused.
    for (const char *yes : {"1", " -2 ", "+3.5", ".5", "1e3", "7.", "\t+.5E-2\r", "1.e5"})
        EXPECT_TRUE(isNumericText(yes)) << yes;
    for (const char *no :
         {"", " ", "x", "1x", "--1", "1,2", "&H10", ".", "+", "1e", "e3", "1e+", "1 2", "\u0662"})
        EXPECT_FALSE(isNumericText(no)) << no;
    // Commas in names are written as "@#" and read back as commas, since the comma separates
    // values.
    EXPECT_EQ(encodeName("a,b,c"), "a@#b@#c");
    EXPECT_EQ(decodeName("a@#b"), "a,b");
    // Empty fields are kept, including the leading one before the first comma and the trailing one
    // after the last.
    EXPECT_EQ(splitValue(",a,,b,"), (QStringList{"", "a", "", "b", ""}));
}

} // namespace
