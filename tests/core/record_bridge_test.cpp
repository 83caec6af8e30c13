// The record buffer bridge against buffers built by hand from the layout, in both byte
// orders: what lands in the working tables, what goes back, and the messages on the way.
#include "core_fixture.h"
#include "database/record_bridge.h"
#include "database/sort_type.h"
#include "database/working_db.h"
#include "record_buffer_builder.h"

#include "dbcodec.h"

#include <QDir>
#include <QSqlRecord>

using namespace vantor;
using Service = RecordBufferBuilder::Service;

namespace {

// Tables never loaded from a file hold the sort type a new database starts with ("channel"),
// which the header's byte 13 carries.
QByteArray withNewSortType(QByteArray buffer) {
    // The buffer comes in by value, so only the returned copy gets the sort type and the caller's
    // buffer is left as it was.
    buffer[13] = 3;
    return buffer;
}

// Gives each test a new working database. Loads and saves go through files in the temp directory.
// Messages are recorded by the fixture's prompter, and the progress texts passed to the status
// callback are collected in statuses.
class BridgeTest : public CoreTest {
  protected:
    BridgeTest() {
        // load writes its file with writeFile under "Temp/" and then reads it through
        // app.tempFile, and save reads back "Temp/Database.bin", so the tests assume both name the
        // same directory, which must exist.
        QDir().mkpath(app.tempPath);
        db = WorkingDatabase::create(app.dbFile, prompter);
    }
    int64_t load(const QByteArray &bytes, bool big) {
        // The codec's byte order is global and is set before the load, because the buffer is
        // parsed in that order. save uses whichever order was set last.
        KRXSetEndian(big ? 1 : 0);
        writeFile("Temp/db.bin", bytes);
        // The result is compared with the buffer size when the whole buffer was taken in, and with
        // 0 when the load failed.
        return loadRecordBuffer(app.tempFile("db.bin"), *db, prompter,
                                [this](const QString &s) { statuses << s; });
    }
    QByteArray save() {
        // A failed save is reported but does not stop the test, which then reads whatever file is
        // there.
        EXPECT_TRUE(saveRecordBuffer(app.tempFile("Database.bin"), *db, prompter));
        return readFile("Temp/Database.bin");
    }
    // Turns each result row into its cell strings joined by commas, so a whole table compares as
    // one string list. A null or empty cell shows as nothing between two commas, as the AudioLang
    // of the radio service does below.
    QStringList rows(const QString &sql) {
        QStringList out;
        QSqlQuery q = db->query(sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(',');
        }
        return out;
    }
    // Rebuilt for every test by the constructor, so no rows carry over between tests.
    std::unique_ptr<WorkingDatabase> db;
    QStringList statuses;
};

TEST_F(BridgeTest, LoadsEveryTableInBothByteOrders) {
    // Tables and prompter are cleared at the start of each pass, so the little-endian pass cannot
    // see rows or messages from the big-endian one.
    for (bool big : {true, false}) {
        db->clearDatabaseTables();
        prompter.clear();
        const QByteArray buffer = sampleRecordBuffer(big);
        EXPECT_EQ(load(buffer, big), buffer.size());
        // On failure the texts of any prompts are printed, joined by "|".
        EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.texts().join("|").toStdString();
        // Rows come back in SatNo order. The third network has no name in the sample buffer, so
        // its row holds the default name that the next test expects save to write out.
        EXPECT_EQ(rows("SELECT ShowIdx, SatNo, SatName, Longitude, NimNo, SysType, IFChannelIdx, "
                       "IFFreqIdx, TunerNo FROM SatNetwork ORDER BY SatNo"),
                  (QStringList{"1,1,Astra 19.2E,19.2,0,0,5,9,3", "1,2,DVB-T,0,0,1,0,0,0",
                               "2,3,DefaultNet- S-3,-10,0,0,0,0,0"}));
        // DVB-S and DVB-T transponders share the table but are checked with different columns,
        // chosen by SysType.
        EXPECT_EQ(rows("SELECT TransportNo, SatNo, SatName, Frequency, SymbolRate, Polarization, "
                       "isHD, OrgNID, TSID, NID, SysType FROM SatTransponder WHERE SysType=0"),
                  (QStringList{"1,1,Astra 19.2E,11720,27500,1,1,1,1051,1,0",
                               "2,1,Astra 19.2E,12188,27500,0,0,1,1053,1,0"}));
        EXPECT_EQ(rows("SELECT TransportNo, Frequency, SymbolRate, Priority, Const, HPCodeRate, "
                       "LPCodeRate, GI, FFT, Hierarchy, SignalQuality, OrgNID, TSID, NID, SysType "
                       "FROM SatTransponder WHERE SysType=1"),
                  (QStringList{"3,474000,1,0,2,2,4,3,1,0,88,8468,514,12289,1"}));
        // rowid order is the order the services were loaded. The UTF-8 literal holds the radio
        // service's non-ASCII name as it should read after decoding.
        EXPECT_EQ(rows("SELECT ChannelNo, TransportNo, SatNo, SatName, ServiceType, ServiceName, "
                       "ServiceID, pcrPID, vidPID, audPID, pmtPID, LCN, OLCN, AudioVol, "
                       "AudioLang, ParentLock, Scramble, ServiceStatus, PCN, SysType, FLAG "
                       "FROM SatService ORDER BY rowid"),
                  (QStringList{"1,2,1,Astra 19.2E,0,BBC One,4660,8191,101,102,100,1,16383,32,"
                               "eng,1,0,2,0,0,0",
                               QString::fromUtf8("1,2,1,Astra 19.2E,1,Radio Caf\u00e9,0,0,0,2748,"
                                                 "0,2,0,0,,0,0,0,77,0,0"),
                               "1,3,2,DVB-T,0,Das Erste,0,0,0,0,0,3,0,0,,0,1,0,0,1,0"}));
        // 20 hex digits and 28 zeros make 48 digits, the 24 bytes of a name field. The row
        // therefore keeps the raw name bytes next to the decoded text.
        EXPECT_EQ(rows("SELECT Temp FROM SatService WHERE LCN=2"),
                  QStringList{"526164696F20436166E9" + QString(28, QLatin1Char('0'))});
        EXPECT_EQ(rows("SELECT ListNo, SysType, ServiceType, ChannelNo FROM FavoriteListMember "
                       "ORDER BY ListNo"),
                  (QStringList{"1,0,0,1", "3,0,0,1", "8,1,0,1"}));
        EXPECT_EQ(rows("SELECT * FROM SatGroup ORDER BY idx"), (QStringList{"0,2,0,1", "1,1,0,1"}));
        EXPECT_EQ(rows("SELECT idx, GroupIdx, SatNo, LNBIdx, Used, DiSEqCMode, DiSEqCPort, "
                       "DiSEqCRepeat, MotorPosition, Tone22K, LNBPower, Uncommitted, Toneburst, "
                       "Polarization FROM SatConnect ORDER BY idx"),
                  (QStringList{"1,0,1,1,1,1,3,2,7,1,2,4,1,3", "2,0,255,0,0,0,0,0,0,0,0,0,0,0",
                               "3,1,3,2,1,7,31,3,63,3,3,31,3,3"}));
        EXPECT_EQ(rows("SELECT * FROM SatLNB ORDER BY idx"),
                  (QStringList{"1,9750,10600,11700,2,0", "2,5150,5150,0,1,1"}));
        // Progress texts begin with the first of the three satellites and the last one is an empty
        // string.
        EXPECT_EQ(statuses.first(), "Load satellite 1/3...");
        EXPECT_EQ(statuses.back(), "");
    }
}

TEST_F(BridgeTest, SavesWhatItLoadedAndSavesAgainIdentically) {
    for (bool big : {true, false}) {
        db->clearDatabaseTables();
        load(sampleRecordBuffer(big), big);
        // The first save is compared with a sample that carries the default network name. Loading
        // that save and saving again must give the same bytes, so a second round changes nothing.
        const QByteArray saved = save();
        // The unnamed network now carries its default name; everything else is as loaded,
        // the radio name included, byte for byte.
        EXPECT_EQ(saved.toHex(), sampleRecordBuffer(big, "DefaultNet- S-3").toHex()) << big;
        db->clearDatabaseTables();
        load(saved, big);
        EXPECT_EQ(save(), saved);
    }
}

TEST_F(BridgeTest, TheSortTypeTravelsInHeaderByte13) {
    // 200 is above 127, so static_cast<char> stores it as a negative char. readSortType returning
    // 200 shows that the byte is read back unsigned.
    for (const int type : {0, 9, 200}) {
        QByteArray buffer = sampleRecordBuffer(true, "DefaultNet- S-3");
        buffer[13] = static_cast<char>(type);
        db->clearDatabaseTables();
        load(buffer, true);
        EXPECT_EQ(readSortType(*db), type);
        // The saved buffer must equal the loaded one exactly. The sort type is therefore the only
        // header byte these values change.
        EXPECT_EQ(save().toHex(), buffer.toHex()) << type;
    }
    // A sort type stored in the tables, not loaded from a file, also reaches byte 13 on save.
    storeSortType(*db, 1);
    EXPECT_EQ(save()[13], 1);
}

TEST_F(BridgeTest, EditedNameIsEncodedAndUneditedOneKeepsItsBytes) {
    load(sampleRecordBuffer(true), true);
    // FLAG=1 marks the first service's name as edited. The second row's name changes without the
    // flag.
    db->exec("UPDATE SatService SET ServiceName=?, FLAG=1 WHERE LCN=1", {"BBC Two"});
    db->exec("UPDATE SatService SET ServiceName=? WHERE LCN=2", {"ignored"});
    const QByteArray saved = save();
    // Adds up to 112, the offset of the first service's name field in the big-endian sample. The
    // second service's name field starts 56 bytes later.
    const int services = 14 + 2 * 2 + 3 * 2 + 2 * 8 + 3 * 4 + 24 + 18 * 2;
    EXPECT_EQ(saved.mid(services, 24), nameField("BBC Two", 24));
    // The unflagged row keeps its loaded bytes, so "ignored" never reaches the file.
    EXPECT_EQ(saved.mid(services + 56, 24), nameField("Radio Caf\xE9", 24));
}

// With a network but no connection rows, save shows one warning and writes a header and the
// network only.
TEST_F(BridgeTest, SavingWithoutConnectionsWarnsAndWritesNoInstallation) {
    KRXSetEndian(1);
    db->exec("INSERT INTO SatNetwork (ShowIdx, SatNo, SatName, Longitude, SysType) VALUES (1, 1, "
             "'Hotbird', 13, 0)");
    const QByteArray saved = save();
    EXPECT_EQ(prompter.texts(), QStringList{"Warning DB Connect number=0"});
    RecordBufferBuilder expected(true);
    expected.header(0, 0, 0, 0, 0, 1, 0, 0).network(0, "Hotbird", 0, 130);
    // The tables were not loaded from a file, so the expected header carries the sort type a new
    // database starts with.
    EXPECT_EQ(saved.toHex(), withNewSortType(expected.bytes()).toHex());
}

TEST_F(BridgeTest, LoadMessages) {
    // This load goes straight to loadRecordBuffer, skipping load(), because the file must not
    // exist.
    EXPECT_EQ(loadRecordBuffer(app.tempFile("none.bin"), *db, prompter), 0);
    EXPECT_EQ(prompter.shown().back().text,
              "The file, " + app.tempFile("none.bin") + ", is not exist.");
    EXPECT_EQ(prompter.shown().back().title, "Parse DefDB File ");

    RecordBufferBuilder empty(true);
    empty.header(0, 0, 0, 0, 0, 0, 0, 0);
    // A header with all counts zero takes 14 bytes and is still reported as an empty network list.
    EXPECT_EQ(load(empty.bytes(), true), 14);
    EXPECT_EQ(prompter.shown().back().text, "Network total number = 0");
    EXPECT_EQ(prompter.shown().back().title, "Load satellite to Database");

    RecordBufferBuilder many(true);
    // 201 networks is one over the maximum of 200 that the message names.
    many.header(0, 0, 0, 0, 0, 201, 0, 0);
    load(many.bytes(), true);
    EXPECT_EQ(prompter.shown().back().text, "Network total number(201) > Max number(200)");

    QByteArray cut = sampleRecordBuffer(false);
    // Cutting 30 bytes off the end makes the parser run out of input. The load then returns 0 with
    // a single message.
    cut.chop(30);
    prompter.clear();
    EXPECT_EQ(load(cut, false), 0);
    EXPECT_EQ(prompter.texts(), QStringList{"Input past end of file"});
    EXPECT_EQ(prompter.shown().back().title, "Load File to Database");

    RecordBufferBuilder bad(true);
    // A network with system type 3 produces two error texts, in this order.
    bad.header(0, 0, 0, 0, 0, 1, 0, 0).network(3, "X", 0, 0);
    prompter.clear();
    load(bad.bytes(), true);
    EXPECT_EQ(prompter.texts(), (QStringList{"Error:System type = 3", "Error : System type=3"}));
}

TEST_F(BridgeTest, LimitsOfTheConfigurationAreKept) {
    // One bank: at most 2 transponders and 3 services.
    QByteArray rec(56, '\0');
    // Only the bytes this test needs are set in the 56-byte configuration record. The comment
    // above gives the limits they mean.
    rec[0] = 1;
    rec[12] = 10;
    rec[16] = 2;
    rec[20] = 3;
    KRXSetDBConfigInfo(reinterpret_cast<const unsigned char *>(rec.constData()), 1);
    KRXSetDBBankNum(1, 0);
    Service s;
    s.name24 = "S";
    RecordBufferBuilder b(true);
    // The first network brings two transponders, filling the maximum of 2. The third transponder,
    // the first of network B, is refused with one message, yet both networks are stored.
    b.header(0, 0, 0, 0, 0, 2, 4, 5)
        .network(0, "A", 2, 0)
        .satTransponder(1, 1, 0, 0, 0, 0, 0, 1)
        .service(s)
        .satTransponder(2, 1, 0, 0, 0, 0, 0, 0)
        .network(0, "B", 2, 0)
        .satTransponder(3, 1, 0, 0, 0, 0, 0, 0)
        .satTransponder(4, 1, 0, 0, 0, 0, 0, 0);
    load(b.bytes(), true);
    EXPECT_EQ(prompter.texts(), QStringList{"TP number(3) > Max number(2)"});
    EXPECT_EQ(prompter.shown().back().title, "Load TP to Database");
    EXPECT_EQ(db->countRows("FROM SatTransponder"), 2);
    EXPECT_EQ(db->countRows("FROM SatNetwork"), 2);

    // More services on a transponder than the header announces: a question; No leaves the
    // network, Yes loads on until the service maximum stops everything.
    db->clearDatabaseTables();
    prompter.clear();
    RecordBufferBuilder q(true);
    // The transponder announces 2 services while the header's service total is 1, which triggers
    // the question. Nothing is queued on the prompter before this load, and no service row is
    // stored.
    q.header(0, 0, 0, 0, 0, 1, 1, 1)
        .network(0, "A", 1, 0)
        .satTransponder(1, 1, 0, 0, 0, 0, 0, 2)
        .service(s)
        .service(s);
    load(q.bytes(), true);
    EXPECT_EQ(prompter.texts(),
              QStringList{
                  "TP(1)->Service number(2) > Service total number(1). Do you continue to Load?"});
    EXPECT_EQ(prompter.shown().back().buttons, PromptButtons::YesNo);
    EXPECT_EQ(db->countRows("FROM SatService"), 0);

    db->clearDatabaseTables();
    prompter.clear();
    RecordBufferBuilder over(true);
    // The header total of 5 does not trigger the first question, but 4 services on the transponder
    // exceed the maximum of 3. After the queued Yes, loading goes on until the fourth service
    // stops it with a second message.
    over.header(0, 0, 0, 0, 0, 1, 1, 5)
        .network(0, "A", 1, 0)
        .satTransponder(1, 1, 0, 0, 0, 0, 0, 4);
    for (int i = 0; i < 4; ++i)
        over.service(s);
    prompter.queue(PromptAnswer::Yes);
    load(over.bytes(), true);
    EXPECT_EQ(prompter.texts(),
              (QStringList{"TP(1)->Service number(4) > Max number(3). Do you continue to Load?",
                           "Service number(4) > Max number(3)"}));
    EXPECT_EQ(db->countRows("FROM SatService"), 3);
}

TEST_F(BridgeTest, ReadOnlyTargetIsRefused) {
    // Making a directory below the target path leaves a directory named Database.bin. The file
    // cannot be written there, which gives the read-only message.
    QDir().mkpath(app.tempFile("Database.bin/x"));
    EXPECT_FALSE(saveRecordBuffer(app.tempFile("Database.bin"), *db, prompter));
    EXPECT_EQ(prompter.texts(),
              QStringList{"The Application Directory is read only, please change its attribute."});
    EXPECT_EQ(prompter.shown().back().title, "Save Database to File");
}

} // namespace

TEST_F(BridgeTest, ConnectionsOfSeveralModesKeepTheirSwitchingAcrossSaveAndLoad) {
    // Added in any order: the numbers run across the modes.
    KRXSetEndian(1);
    db->exec("INSERT INTO SatNetwork (ShowIdx, SatNo, SatName, Longitude, SysType) VALUES (1, 1, "
             "'Hotbird', 13, 0)");
    db->exec("INSERT INTO SatLNB (idx,LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType) "
             "VALUES (1,9750,10600,11700,3,0)");
    // Rows are inserted with GroupIdx 1, 0, 1 and different switching values, so their order in
    // the saved buffer and after the reload shows how they are numbered.
    db->exec("INSERT INTO SatConnect (idx,GroupIdx,SatNo,SatName,LNBIdx,Used,DiSEqCMode,"
             "DiSEqCPort,DiSEqCRepeat,MotorPosition,Tone22K,LNBPower,Uncommitted,Toneburst,"
             "Polarization) VALUES (1,1,1,'',1,1,1,2,0,0,1,0,0,0,1),"
             "(2,0,255,'',0,1,2,17,1,5,2,1,3,2,2),(3,1,1,'',1,0,3,20,3,32,3,2,20,3,3)");
    RecordBufferBuilder expected(true);
    // The connection entries come in the order of the rows with DiSEqCMode 2, 1 and 3, not in idx
    // order.
    expected.header(0, 0, 2, 3, 1, 1, 0, 0)
        .group(1)
        .group(2)
        .connectA(255, 32, 1)
        .connectA(0, 0, 1)
        .connectA(0, 0, 0)
        .lnb(9750, 10600, 11700, 3, 0)
        .connectB(2, 1, 17, 2, 5, 1, 3, 2, 2)
        .connectB(1, 0, 2, 1, 0, 0, 0, 0, 1)
        .connectB(3, 3, 20, 3, 32, 2, 20, 3, 3)
        .network(0, "Hotbird", 0, 130);
    const QByteArray saved = save();
    EXPECT_EQ(saved.toHex(), withNewSortType(expected.bytes()).toHex());

    db->clearDatabaseTables();
    // After the reload, the row saved first (old idx 2) becomes idx 1 and old idx 1 becomes 2. Old
    // idx 3 stays 3, and each keeps its own switching values.
    load(saved, true);
    // Numbered in mode order now, each with its own settings.
    EXPECT_EQ(rows("SELECT idx, GroupIdx, SatNo, LNBIdx, Used, DiSEqCMode, DiSEqCPort, "
                   "DiSEqCRepeat, MotorPosition, Tone22K, LNBPower, Uncommitted, Toneburst, "
                   "Polarization FROM SatConnect ORDER BY idx"),
              (QStringList{"1,0,255,0,1,2,17,1,5,2,1,3,2,2", "2,1,1,1,1,1,2,0,0,1,0,0,0,1",
                           "3,1,1,1,0,3,20,3,32,3,2,20,3,3"}));
}
