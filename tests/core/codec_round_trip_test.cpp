// End to end with the codec library: working tables -> record buffer -> user database SSU
// file -> record buffer -> working tables, and a second save that must give the same file.
// Skipped while the library's database entry points report that they are not built.
#include "core_fixture.h"
#include "database/record_bridge.h"
#include "database/working_db.h"
#include "record_buffer_builder.h"
#include "shell/dbconfig_file.h"
#include "ssu_fixture.h"

#include "dbcodec.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>

using namespace vantor;

namespace {

class CodecRoundTripTest : public CoreTest {
  protected:
    CodecRoundTripTest() {
        QDir().mkpath(app.tempPath);
        KRXSetProgramFolder(QFile::encodeName(app.appPath).constData());
        db = WorkingDatabase::create(app.dbFile, prompter);
    }
    QStringList dump() {
        QStringList out;
        for (const char *t : {"SatNetwork", "SatTransponder", "SatService", "FavoriteListMember",
                              "SatGroup", "SatConnect", "SatLNB"}) {
            QSqlQuery q = db->query(QString("SELECT * FROM %1 ORDER BY rowid").arg(t));
            while (q.next()) {
                QStringList cells{t};
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                out << cells.join(',');
            }
        }
        return out;
    }
    bool notBuilt() const {
        for (const QString &t : prompter.texts())
            if (t.endsWith(": not implemented"))
                return true;
        return false;
    }
    std::unique_ptr<WorkingDatabase> db;
};

TEST_F(CodecRoundTripTest, SavedDatabaseOpensToTheSameTablesAndSavesIdentically) {
    // The configuration the library installs when it opens a 7-bank database, as after an
    // earlier open in the program.
    DBConfigEntry seven;
    seven.dbBankNum = 7;
    seven.satNum = 200;
    seven.tpNum = 3450;
    seven.srvNum = 5090;
    seven.nvmDbTableOffset = 760;
    seven.groupNum = 9;
    seven.connectNum = 87;
    seven.lnbNum = 32;
    sendDBConfigsToLibrary({seven});
    // A small database in the tables, put there through a hand-built record buffer.
    KRXSetEndian(1);
    RecordBufferBuilder b(true);
    RecordBufferBuilder::Service s;
    s.name24 = "BBC One";
    s.lcn = 1;
    s.favMask = 0x03;
    b.header(0, 0, 1, 1, 1, 1, 1, 1)
        .group(1)
        .connectA(0, 0, 1)
        .lnb(9750, 10600, 11700, 2, 0)
        .connectB(1, 0, 2, 1, 0, 1, 0, 0, 1)
        .network(0, "Astra", 1, 192)
        .satTransponder(11720, 27500, 1, 0, 1, 1051, 1, 1)
        .service(s);
    writeFile("Temp/db.bin", b.bytes());
    ASSERT_GT(loadRecordBuffer(app.tempFile("db.bin"), *db, prompter), 0);
    const QStringList before = dump();

    SsuFields f;
    f.model = "VT590";
    f.fileType = KRX_FILE_USER_DB;
    f.fileLen = 7 * 65536 + 84;
    f.flags = 0;
    ByteVec header = makeSsuHeader(f);
    const QByteArray ssu1 = QFile::encodeName(app.tempFile("one.ssu"));
    const QByteArray ssu2 = QFile::encodeName(app.tempFile("two.ssu"));
    const QByteArray saved = QFile::encodeName(app.tempFile("Database.bin"));
    const QByteArray opened = QFile::encodeName(app.tempFile("db.bin"));

    ASSERT_TRUE(saveRecordBuffer(app.tempFile("Database.bin"), *db, prompter));
    if (!KRXWriteToDbFile(libraryOwner(), header.data(), saved.constData(), ssu1.constData(), 0,
                          0)) {
        if (notBuilt())
            GTEST_SKIP() << "the codec's database entry points are not built yet";
        FAIL() << prompter.texts().join(" | ").toStdString();
    }
    ASSERT_EQ(KRXParseDbFile(libraryOwner(), ssu1.constData(), opened.constData()), 1)
        << prompter.texts().join(" | ").toStdString();
    db->clearDatabaseTables();
    ASSERT_GT(loadRecordBuffer(app.tempFile("db.bin"), *db, prompter), 0);
    EXPECT_EQ(dump(), before);

    ASSERT_TRUE(saveRecordBuffer(app.tempFile("Database.bin"), *db, prompter));
    ASSERT_EQ(
        KRXWriteToDbFile(libraryOwner(), header.data(), saved.constData(), ssu2.constData(), 0, 0),
        1);
    EXPECT_EQ(readFile("Temp/one.ssu"), readFile("Temp/two.ssu"));
}

} // namespace
