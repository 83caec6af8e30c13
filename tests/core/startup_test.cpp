// Start-up in a fresh application folder: defaults, configurations, the favourite table,
// and the two messages when the working database cannot be rebuilt.
#include "core_fixture.h"
#include "database/working_db.h"
#include "shell/ansi_text.h"
#include "shell/startup.h"

#include "dbcodec.h"

#include <QDir>
#include <QFile>

using namespace vantor;

namespace {

// start() runs the real start-up on this fixture's application state, prompter and temporary
// folder, and records the splash texts in `splash` in the order they arrive.
class StartupTest : public CoreTest {
  protected:
    bool start() {
        return runStartup(app, prompter, QString::fromStdString(dir.path().string()),
                          [this](const QString &s) { splash << s; });
    }
    QStringList splash;
};

TEST_F(StartupTest, FirstStartGivesDefaults) {
    // A leftover file in Temp, which the start-up is expected to clear while it creates the
    // working database there.
    writeFile("Temp/old.tmp", "x");
    ASSERT_TRUE(start());
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(splash, QStringList{"Loading..."});
    EXPECT_TRUE(QDir(path("Config")).exists());
    EXPECT_FALSE(QFile::exists(path("Temp/old.tmp")));
    EXPECT_TRUE(QFile::exists(path("Temp/vaz32.mdb")));
    // With no settings file, the connection falls back to port 1 and 115200,n,8,1.
    EXPECT_EQ(app.connect.commPort, 1);
    EXPECT_EQ(app.connect.settings, "115200,n,8,1");
    EXPECT_EQ(app.flashLayout.valid, false);
    EXPECT_EQ(app.document.header().fileType, 9);
    ASSERT_TRUE(app.db);
    QSqlQuery q = app.db->query("SELECT ListNo, ListName FROM FavoriteList ORDER BY ListNo");
    QStringList names;
    while (q.next())
        names << q.value(0).toString() + ":" + q.value(1).toString();
    // With no favourite names configured, the table gets eight lists, ListNo 1 to 8, named FAV1 to
    // FAV8.
    EXPECT_EQ(names, (QStringList{"1:FAV1", "2:FAV2", "3:FAV3", "4:FAV4", "5:FAV5", "6:FAV6",
                                  "7:FAV7", "8:FAV8"}));
}

TEST_F(StartupTest, FavouriteNamesWithQuotesAndConfigurationsReachTheirPlaces) {
    writeFile("vaz32.ini", "[Favorite]\r\nFAV_1=Kid's\r\n[CONNECT]\r\nCommPort=4\r\n");
    // Three configurations are given, but BANK-2 has DBBankNum 0. The test expects two to be kept,
    // and expects the library to report each kept bank's SatNum as the network maximum once that
    // bank is selected.
    writeFile("Config/dbconfig.cfg", "[CONFIGNUM]\nnum=3\n[BANK-1]\nDBBankNum=2\nSatNum=11\n"
                                     "[BANK-2]\nDBBankNum=0\nSatNum=22\n[BANK-3]\nDBBankNum=7\n"
                                     "SatNum=33\n");
    ASSERT_TRUE(start());
    EXPECT_EQ(app.connect.commPort, 4);
    bool notFound;
    // The single quote in the name must reach the table unchanged.
    EXPECT_EQ(app.db->fieldValueAt("ListName", "FROM FavoriteList WHERE ListNo=1", 0, notFound)
                  .toString(),
              "Kid's");
    ASSERT_EQ(app.dbConfigs.size(), 2);
    KRXSetDBBankNum(7, 0);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0), 33);
    KRXSetDBBankNum(2, 0);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0), 11);
}

TEST_F(StartupTest, CodePageComesFromTheSettings) {
    writeFile("vaz32.ini", "[TEXT]\r\nCodePage=936\r\n");
    ASSERT_TRUE(start());
    // Whether code page 936 takes effect depends on the converters the platform has. The result is
    // kept, and it is judged only after the second start, which must fall back to 1252 with an
    // empty settings file.
    const bool gbk = AnsiCodePage::current() == 936;
    writeFile("vaz32.ini", "");
    ASSERT_TRUE(start());
    EXPECT_EQ(AnsiCodePage::current(), 1252);
    if (!gbk)
        GTEST_SKIP() << "no GBK converter on this system";
}

TEST_F(StartupTest, UndeletableWorkingDatabaseEndsTheProgram) {
    // A folder with content sits where the working database file goes, so the file cannot be
    // removed and rebuilt.
    QDir().mkpath(path("Temp/vaz32.mdb/locked"));
    EXPECT_FALSE(start());
    // Both messages name the database file. The second has two spaces between its words.
    EXPECT_EQ(prompter.texts(), (QStringList{"DBEOpenDatabase file error " + app.dbFile,
                                             "DBEOpenDatabase  error " + app.dbFile}));
    EXPECT_FALSE(app.db);
}

} // namespace
