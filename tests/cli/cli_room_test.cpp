// The room in the opened file: every adding path stops where the file's layout stops (the
// last row fits, one more is refused with its message) and the save then keeps every row;
// a save that would leave rows out fails and leaves the file as it was; LNBs without
// connections and connection modes keep through a save.
#include "cli_runner.h"

namespace {

// What a file of each size keeps, from the layout tables: networks (one in reserve),
// transponders, services, modes, connections, LNBs. The 4- and 5-bank layouts' NVM block
// ends before their group table, so they keep no installation data at all.
struct FileSize {
    int banks;
    int networks, transponders, services, modes, connections, lnbs;
};
const FileSize kSizes[] = {
    {4, 199, 1200, 3050, 0, 0, 0},
    {5, 199, 1200, 3050, 0, 0, 0},
    {7, 199, 3450, 5090, 9, 87, 32},
};

class CliRoomTest : public CliTest {
  protected:
    void newOpen(const QString &name, int banks) const {
        CliResult r = run(QStringList{"db", "new", "--banks", QString::number(banks)} +
                          boxIdentity() + QStringList{path(name)});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        r = run({"db", "open", path(name)});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    // Rows 1 .. n of a table through a recursive count, the columns' values from i.
    void fill(const QString &insert, const QString &select, int from, int to) const {
        if (to < from)
            return;
        sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i+1 FROM n "
                           "WHERE i < %2) %3 SELECT %4 FROM n")
                .arg(from)
                .arg(to)
                .arg(insert, select));
    }
    // A command that must be refused with the list's message.
    void expectFull(const QStringList &args, const char *message, int banks) const {
        const CliResult r = run(args);
        EXPECT_EQ(r.status, 1) << banks << ": " << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(message))) << banks << ": " << r.err.toStdString();
    }
    void expectDone(const QStringList &args, int banks) const {
        const CliResult r = run(args);
        EXPECT_EQ(r.status, 0) << banks << ": " << args.join(' ').toStdString() << "\n"
                               << r.err.toStdString();
    }
};

TEST_F(CliRoomTest, EveryAddingPathStopsAtTheFileRoomAndTheSaveKeepsAll) {
    for (const FileSize &s : kSizes) {
        const QString file = QStringLiteral("db%1.ssu").arg(s.banks);
        newOpen(file, s.banks);
        // Networks: "Ku A" takes the transponders and services; one place is left.
        sql("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType) VALUES "
            "(1,1,'Ku A',19.2,0,0)");
        fill("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType)",
             "i, i, 'N' || i, 0, 0, 0", 2, s.networks - 1);
        expectDone({"db", "network", "add", "Last", "--longitude", "1"}, s.banks);
        expectFull({"db", "network", "add", "More", "--longitude", "1"},
                   "The satellite list is full!!", s.banks);

        // Transponders: batch add of two into room for one adds one; then add by form.
        fill("INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,"
             "Polarization,SysType)",
             "i, 1, 'Ku A', 20000 + i, 27500, 0, 0", 1, s.transponders - 1);
        writeFile("batch.txt", "Ku A\r\n10001 H 22000\r\n10002 V 22000\r\n");
        CliResult r = run({"db", "transponder", "batch", path("batch.txt")});
        EXPECT_EQ(r.status, 0) << s.banks << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("The transport list is full!!")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("1 transponder(s) added")) << r.err.toStdString();
        expectFull({"db", "transponder", "add", "--net", "1", "Frequency=9999", "SymbolRate=1"},
                   "The transport list is full!!", s.banks);
        sql("DELETE FROM SatTransponder WHERE TransportNo=2");
        expectDone({"db", "transponder", "add", "--net", "1", "Frequency=9999", "SymbolRate=1"},
                   s.banks);

        // Services, all on the first transponder.
        fill("INSERT INTO SatService (ChannelNo,TransportNo,SatNo,SatName,ServiceType,"
             "ServiceName,SysType,FLAG)",
             "i, 1, 1, 'Ku A', 0, 'S' || i, 0, 1", 1, s.services - 1);
        expectDone({"db", "service", "add", "--tp", "1", "Last", "ServiceID=1"}, s.banks);
        expectFull({"db", "service", "add", "--tp", "1", "More", "ServiceID=2"},
                   "The service list is full!!", s.banks);

        // LNBs and connections (the last in the file's last mode): the last fits, one more is
        // refused.
        fill("INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType)",
             "i, 9750, 10600, 11700, 0, 0", 1, s.lnbs - 1);
        if (s.lnbs > 0)
            expectDone({"db", "lnb", "add", "LoFreq=5150"}, s.banks);
        expectFull({"db", "lnb", "add", "LoFreq=5150"}, "The LNB list is full!!", s.banks);
        fill("INSERT INTO SatConnect (idx,GroupIdx,SatNo,SatName,LNBIdx,Used)",
             "i, 0, 1, 'Ku A', 1, 1", 1, s.connections - 1);
        if (s.connections > 0)
            expectDone({"db", "connect", "add", "--mode", QString::number(s.modes - 1), "LNBIdx=1"},
                       s.banks);
        expectFull({"db", "connect", "add", "--mode", "0", "LNBIdx=1"},
                   "The Connect list is full!!", s.banks);

        r = run({"db", "save", path(file)});
        ASSERT_EQ(r.status, 0) << s.banks << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("DB Error")) << r.err.toStdString();
        r = run({"db", "open", path(file)});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("SatNetwork %1, SatTransponder %2, SatService "
                                                  "%3, FavoriteListMember 0, SatLNB %4, "
                                                  "SatConnect %5")
                                       .arg(s.networks)
                                       .arg(s.transponders)
                                       .arg(s.services)
                                       .arg(s.lnbs)
                                       .arg(s.connections)))
            << s.banks << ": " << r.out.toStdString();

        // The imports ask the same rule: a network file fits the one place made, not two.
        ASSERT_EQ(run({"db", "export-services", path("net.csv"), "--net", "2"}).status, 0);
        const QByteArray exported = readFile("net.csv");
        ASSERT_TRUE(exported.contains(",N2,")) << exported.toStdString();
        writeFile("imp1.csv", QByteArray(exported).replace(",N2,", ",Imp1,"));
        writeFile("imp2.csv", QByteArray(exported).replace(",N2,", ",Imp2,"));
        sql(QStringLiteral("DELETE FROM SatNetwork WHERE SatNo=%1").arg(s.networks));
        expectDone({"db", "import-services", path("imp1.csv")}, s.banks);
        expectFull({"db", "import-services", path("imp2.csv")}, "The satellite list is full!!",
                   s.banks);

        // A connection file of one LNB more than the room imports the room (a file without
        // connections cannot be exported: one is written by hand then).
        QByteArray con = "[TITLE]\r\nVersion=VNT DB-Connect 1.0.0\r\n[LNB]\r\n[Connect]\r\n";
        if (s.connections > 0) {
            ASSERT_EQ(run({"db", "export-connect", path("con.csv")}).status, 0);
            con = readFile("con.csv");
        }
        ASSERT_TRUE(con.contains("[LNB]")) << con.toStdString();
        con.replace("[LNB]",
                    "[LNB]\r\nLNB-" + QByteArray::number(s.lnbs + 1) + "=,5150,5150,0,0,0,");
        writeFile("con.csv", con);
        r = run({"db", "import-connect", path("con.csv")});
        EXPECT_TRUE(r.err.contains("The LNB list is full!!")) << s.banks << r.err.toStdString();
        r = run({"db", "save", path(file)});
        ASSERT_EQ(r.status, 0) << s.banks << r.err.toStdString();
        r = run({"db", "open", path(file)});
        EXPECT_TRUE(r.out.contains(QStringLiteral("SatNetwork %1,").arg(s.networks)))
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("SatLNB %1,").arg(s.lnbs)))
            << r.out.toStdString();
    }
}

TEST_F(CliRoomTest, ASaveThatWouldLeaveRowsOutFailsAndLeavesTheFile) {
    newOpen("db.ssu", 7);
    sql("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType) VALUES "
        "(1,1,'Ku A',19.2,0,0)");
    ASSERT_EQ(run({"db", "save", path("db.ssu")}).status, 0);
    const QByteArray before = readFile("db.ssu");
    // Rows an SQL tool put in beyond what the file keeps.
    fill("INSERT INTO SatTransponder (TransportNo,SatNo,SatName,Frequency,SymbolRate,"
         "Polarization,SysType)",
         "i, 1, 'Ku A', 10000 + i, 27500, 0, 0", 1, 3451);
    fill("INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType)",
         "i, 9750, 10600, 11700, 0, 0", 1, 33);
    CliResult r = run({"db", "save", path("db.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.out.contains("Saved")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(
        "SatTransponder: 3451 transponders, the file keeps 3450: 1 would be left out"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("SatLNB: 33 LNBs, the file keeps 32: 1 would be left out"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Save Database Failed!")) << r.err.toStdString();
    EXPECT_EQ(readFile("db.ssu"), before);

    // A 5-bank file keeps no installation data: one LNB fails the save too.
    newOpen("db5.ssu", 5);
    const QByteArray before5 = readFile("db5.ssu");
    sql("INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType) VALUES "
        "(1,9750,10600,11700,0,0)");
    r = run({"db", "save", path("db5.ssu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("SatLNB: 1 LNBs, the file keeps 0: 1 would be left out"))
        << r.err.toStdString();
    EXPECT_EQ(readFile("db5.ssu"), before5);
}

TEST_F(CliRoomTest, LnbsWithoutConnectionsAndModesKeepThroughASave) {
    newOpen("db.ssu", 7);
    sql("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,SysType) VALUES "
        "(1,1,'Ku A',19.2,0,0)");
    for (const char *lo : {"9750", "5150", "10000"})
        ASSERT_EQ(run({"db", "lnb", "add", QStringLiteral("LoFreq=%1").arg(lo)}).status, 0);
    CliResult r = run({"db", "save", path("db.ssu")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({"db", "open", path("db.ssu")});
    EXPECT_TRUE(r.out.contains("SatLNB 3, SatConnect 0")) << r.out.toStdString();
    EXPECT_EQ(jsonRows({"db", "lnb", "list"}, {"idx", "LoFreq"}),
              (QStringList{"1:9750", "2:5150", "3:10000"}));

    for (const char *mode : {"5", "0", "2", "5"})
        ASSERT_EQ(run({"db", "connect", "add", "--mode", mode, "LNBIdx=1"}).status, 0);
    ASSERT_EQ(run({"db", "save", path("db.ssu")}).status, 0);
    ASSERT_EQ(run({"db", "open", path("db.ssu")}).status, 0);
    EXPECT_EQ(jsonRows({"db", "connect", "list"}, {"GroupIdx"}), (QStringList{"0", "2", "5", "5"}));
    EXPECT_EQ(jsonRows({"db", "lnb", "list"}, {"idx"}), (QStringList{"1", "2", "3"}));
}

} // namespace
