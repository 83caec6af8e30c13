// Times the record buffer bridge on a full-capacity database (the built-in maxima: 200
// networks, 3450 transponders, 5090 services, 9 groups, 87 connections, 32 LNBs, the 7-bank
// configuration the library installs when it opens a database):
//   open   = KRXParseDbFile + loadRecordBuffer
//   save   = saveRecordBuffer + KRXWriteToDbFile
//   remove = delete one service of 5090 (with its favourite memberships) + renumberChannels
// When the codec's database entry points are not available the library calls are left out
// and only the bridge is timed. Run: build/bench/bench_bridge [runs]
#include "database/record_bridge.h"
#include "database/working_db.h"
#include "full_database.h"
#include "shell/dbconfig_file.h"
#include "shell/prompter.h"

#include "dbcodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

using namespace vantor;

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall time into `wall`, processor time of this process into `cpu` (the machine may be busy).
void timeMs(std::vector<double> &wall, std::vector<double> &cpu, const std::function<void()> &f) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpuMs();
    f();
    cpu.push_back(cpuMs() - c0);
    wall.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    routeLibraryMessages(&prompter);
    auto db = WorkingDatabase::create(dir.filePath("vaz32.mdb"), prompter);
    if (!db)
        return 1;
    KRXSetEndian(1);
    const QString dbBin = dir.filePath("db.bin"), saveBin = dir.filePath("Database.bin"),
                  ssu = dir.filePath("db.ssu");
    {
        QFile f(dbBin);
        f.open(QIODevice::WriteOnly);
        f.write(fullRecordBuffer(199)); // the codec keeps the maximum - 1
    }

    // The codec writes the buffer as a 7-bank big-endian database when it can.
    unsigned char header[80] = {};
    memcpy(header, "VANTOR", 6);
    memcpy(header + 16, "VT590", 5);
    memcpy(header + 32, "CHIP", 4);
    memcpy(header + 48, "1.0", 3);
    const uint32_t len = 7 * 65536 + 84;
    header[64] = len >> 24, header[65] = len >> 16 & 0xFF, header[66] = len >> 8 & 0xFF,
    header[67] = len & 0xFF;
    header[77] = 4;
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
    KRXSetDBBankNum(7, 0);
    const bool codec = KRXWriteToDbFile(nullptr, header, dbBin.toLocal8Bit().constData(),
                                        ssu.toLocal8Bit().constData(), 7, 0) != 0 &&
                       KRXParseDbFile(nullptr, ssu.toLocal8Bit().constData(),
                                      dbBin.toLocal8Bit().constData()) != 0;
    std::printf("codec database entry points: %s\n", codec ? "used" : "not available, bridge only");

    std::vector<double> open, save, remove, openCpu, saveCpu, removeCpu;
    for (int r = 0; r < runs; ++r) {
        db->clearDatabaseTables();
        timeMs(open, openCpu, [&] {
            if (codec)
                KRXParseDbFile(nullptr, ssu.toLocal8Bit().constData(),
                               dbBin.toLocal8Bit().constData());
            loadRecordBuffer(dbBin, *db, prompter);
        });
        timeMs(save, saveCpu, [&] {
            saveRecordBuffer(saveBin, *db, prompter);
            if (codec)
                KRXWriteToDbFile(nullptr, header, saveBin.toLocal8Bit().constData(),
                                 ssu.toLocal8Bit().constData(), 7, 0);
        });
        timeMs(remove, removeCpu, [&] {
            WorkingDatabase::Transaction t(*db);
            db->exec("DELETE * FROM FavoriteListMember WHERE SysType=0 AND ServiceType=0 AND "
                     "ChannelNo=?",
                     {1000});
            db->exec("DELETE * FROM SatService WHERE SysType=0 AND ServiceType=0 AND ChannelNo=?",
                     {1000});
            db->renumberChannels();
            t.commit();
        });
    }
    std::printf("services loaded: %d, messages: %lld\n", db->countRows("FROM SatService"),
                static_cast<long long>(prompter.shown().size()));
    for (const Prompt &p : prompter.shown())
        std::printf("message: %s\n", qPrintable(p.text));
    std::printf("median of %d runs: open %.1f ms, save %.1f ms, remove-and-renumber %.1f ms\n",
                runs, median(open), median(save), median(remove));
    std::printf("processor time:    open %.1f ms, save %.1f ms, remove-and-renumber %.1f ms\n",
                median(openCpu), median(saveCpu), median(removeCpu));
    routeLibraryMessages(nullptr);
    return 0;
}
