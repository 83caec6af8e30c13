// "vaz32.ini", "dbconfig.cfg", the packed configuration records, folders.
#include "core_fixture.h"
#include "shell/dbconfig_file.h"

#include "dbcodec.h"

#include <QDir>
#include <QFile>

using namespace vantor;

namespace {

class SettingsTest : public CoreTest {};

TEST_F(SettingsTest, FirstStartGivesDefaultLinkSettingsAndFavouriteNames) {
    const ConnectSettings s = readConnectSettings(app.iniFile);
    EXPECT_EQ(s.commPort, 1);
    EXPECT_EQ(s.settings, "115200,n,8,1");
    EXPECT_EQ(s.handshaking, 0);
    EXPECT_EQ(s.deviceName, "DeviceName");
    EXPECT_EQ(s.hostAddress, "127.0.0.1");
    EXPECT_EQ(s.porNumber, 0);
    EXPECT_EQ(s.connectDevice, 0);
    EXPECT_EQ(readFavoriteNames(app.iniFile, 3), (QStringList{"FAV1", "FAV2", "FAV3"}));
}

TEST_F(SettingsTest, LinkSettingsAreWrittenTogetherInOrder) {
    ConnectSettings s;
    s.commPort = 3;
    s.settings = "9600,e,7,2";
    ASSERT_TRUE(writeConnectSettings(app.iniFile, s));
    EXPECT_EQ(readFile("vaz32.ini"), "[CONNECT]\r\nCommPort=3\r\nSettings=9600,e,7,2\r\n"
                                     "Handshaking=0\r\nDeviceName=DeviceName\r\n"
                                     "HostAddress=127.0.0.1\r\nPorNumber=0\r\nConnectDevice=0\r\n");
    EXPECT_EQ(readConnectSettings(app.iniFile).settings, "9600,e,7,2");
}

TEST_F(SettingsTest, FavouriteNamesComeFromTheFile) {
    writeFile("vaz32.ini", "[Favorite]\nFAV_2= Sports \n");
    EXPECT_EQ(readFavoriteNames(app.iniFile, 3), (QStringList{"FAV1", "Sports", "FAV3"}));
}

QByteArray section(int i, int banks, const char *nvm = "V1") {
    return "[BANK-" + QByteArray::number(i) + "]\nDBBankNum=" + QByteArray::number(banks) +
           "\nBankMagic=1\nDBVersion=2\nSatNum=" + QByteArray::number(10 * i) +
           "\nTpNum=3\nSrvNum=4\nNvmDBTableOffset=5\nNvmVersion=" + nvm +
           "\nGroupNum=6\nConnectNum=7\nLNBNum=8\n";
}

TEST_F(SettingsTest, DbConfigSkipsEmptySectionsAndReadsAtMostTwenty) {
    writeFile("Config/dbconfig.cfg",
              "[CONFIGNUM]\nnum=3\n" + section(1, 2) + section(2, 0) + section(3, 4));
    auto got = readDBConfigFile(app.dbConfigFile());
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].satNum, 10);
    EXPECT_EQ(got[1].satNum, 30);
    EXPECT_EQ(got[1].dbBankNum, 4);

    QByteArray many = "[CONFIGNUM]\nnum=25\n";
    for (int i = 1; i <= 25; ++i)
        many += section(i, i);
    writeFile("Config/dbconfig.cfg", many);
    got = readDBConfigFile(app.dbConfigFile());
    ASSERT_EQ(got.size(), 20);
    EXPECT_EQ(got.back().dbBankNum, 20);
    EXPECT_TRUE(readDBConfigFile(path("Config/none.cfg")).isEmpty());
}

TEST_F(SettingsTest, PackedRecordsAreLittleEndianWithSixteenByteVersion) {
    DBConfigEntry e;
    e.dbBankNum = 2;
    e.bankMagic = 0x11223344;
    e.satNum = 200;
    e.nvmVersion = "  ABCDEFGHIJKLMNOPQRS  ";
    e.lnbNum = 32;
    DBConfigEntry f;
    f.nvmVersion = "V1";
    const QByteArray p = packDBConfigs({e, f});
    ASSERT_EQ(p.size(), 112);
    EXPECT_EQ(p.mid(0, 4), QByteArray("\x02\0\0\0", 4));
    EXPECT_EQ(p.mid(4, 4), QByteArray("\x44\x33\x22\x11", 4));
    EXPECT_EQ(p.mid(12, 4), QByteArray("\xC8\0\0\0", 4));
    EXPECT_EQ(p.mid(28, 16), QByteArray("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(p.mid(52, 4), QByteArray("\x20\0\0\0", 4));
    EXPECT_EQ(p.mid(56 + 28, 16), QByteArray("V1\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
}

TEST_F(SettingsTest, ConfigurationsReachTheLibraryAndByteOrderIsKept) {
    DBConfigEntry e;
    e.dbBankNum = 3;
    e.satNum = 77;
    e.tpNum = 88;
    KRXSetEndian(1);
    sendDBConfigsToLibrary({e});
    EXPECT_EQ(KRXGetEndian(), 1);
    KRXSetDBBankNum(3, 0);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0), 77);
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_TRANSPONDERS, 0), 88);
    sendDBConfigsToLibrary({});
    EXPECT_EQ(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0), 200);
}

TEST_F(SettingsTest, DbConfigWriteRoundTripsAndEmptyListLeavesNoFile) {
    QDir().mkpath(app.configPath);
    DBConfigEntry e;
    e.dbBankNum = 2;
    e.nvmVersion = "NV";
    e.lnbNum = 9;
    ASSERT_TRUE(writeDBConfigFile(app.dbConfigFile(), {e}));
    const auto back = readDBConfigFile(app.dbConfigFile());
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].nvmVersion, "NV");
    EXPECT_EQ(back[0].lnbNum, 9);
    EXPECT_TRUE(readFile("Config/dbconfig.cfg")
                    .startsWith("[CONFIGNUM]\r\nnum=1\r\n\r\n[BANK-1]\r\n"
                                "DBBankNum=2\r\nBankMagic=0\r\n"));
    ASSERT_TRUE(writeDBConfigFile(app.dbConfigFile(), {}));
    EXPECT_FALSE(QFile::exists(app.dbConfigFile()));
}

TEST_F(SettingsTest, EnsureFolderCreatesOrClearsTmpFiles) {
    ensureFolder(path("Temp"));
    EXPECT_TRUE(QDir(path("Temp")).exists());
    writeFile("Temp/a.tmp", "x");
    writeFile("Temp/b.TMP.keep", "x");
    writeFile("Temp/db.bin", "x");
    ensureFolder(path("Temp"));
    EXPECT_FALSE(QFile::exists(path("Temp/a.tmp")));
    EXPECT_TRUE(QFile::exists(path("Temp/db.bin")));
    EXPECT_TRUE(QFile::exists(path("Temp/b.TMP.keep")));
}

TEST_F(SettingsTest, AppFolderComesFromTheCommandLine) {
    EXPECT_EQ(resolveAppFolder({"vantor", "--app-dir", "/x/y"}, {}), "/x/y");
    EXPECT_EQ(resolveAppFolder({"vantor", "--app-dir=/x/z"}, {}), "/x/z");
    app.setAppFolder("/x/y");
    EXPECT_EQ(app.appPath, "/x/y/");
    EXPECT_EQ(app.dbFile, "/x/y/Temp/vaz32.mdb");
    EXPECT_EQ(app.iniFile, "/x/y/vaz32.ini");
    EXPECT_EQ(app.dbConfigFile(), "/x/y/Config/dbconfig.cfg");
}

TEST_F(SettingsTest, SeedingCopiesOnlyMissingFiles) {
    writeFile("share/Config/a.cfg", "new");
    writeFile("share/bin/tool", "t");
    writeFile("home/Config/a.cfg", "mine");
    seedFolder(path("share"), path("home"));
    EXPECT_EQ(readFile("home/Config/a.cfg"), "mine");
    EXPECT_EQ(readFile("home/bin/tool"), "t");
}

} // namespace
