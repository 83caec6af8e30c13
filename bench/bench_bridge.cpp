// Times the record buffer bridge on a full-capacity database (the built-in maxima: 200
// networks, 3450 transponders, 5090 services, 9 groups, 87 connections, 32 LNBs, the 7-bank
// configuration the library installs when it opens a database):
//   open   = KRXParseDbFile + loadRecordBuffer
//   save   = saveRecordBuffer + KRXWriteToDbFile
//   remove = delete one service of 5090 (with its favourite memberships) + renumberChannels
//   anchor = the rows the open loaded, inserted into the same schema in a database of its
//            own with the plain sqlite3 C API: one prepared statement per table, one
//            transaction (what storing the rows costs at the least); open and save are also
//            given as multiples of it
// When the codec's database entry points are not available the library calls are left out
// and only the bridge is timed. Run: build/bench/bench_bridge [runs]
#include "database/record_bridge.h"
#include "database/schema.h"
#include "database/sql_adapter.h"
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
#include <sqlite3.h>
#include <string>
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

// The rows of every table of a database, each value with its storage class.
struct AnchorValue {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string bytes;
};
struct AnchorTable {
    std::string insert; // INSERT INTO t VALUES (?, ...)
    std::vector<std::vector<AnchorValue>> rows;
};

std::vector<AnchorTable> readRows(sqlite3 *db) {
    std::vector<AnchorTable> tables;
    std::vector<std::string> names;
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name FROM main.sqlite_master WHERE type='table' AND name NOT LIKE "
                       "'sqlite%' AND name NOT LIKE 'Undo%' ORDER BY rowid",
                       -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    for (const std::string &name : names) {
        AnchorTable t;
        sqlite3_prepare_v2(db, ("SELECT * FROM main.\"" + name + "\"").c_str(), -1, &q, nullptr);
        const int columns = sqlite3_column_count(q);
        t.insert = "INSERT INTO \"" + name + "\" VALUES (";
        for (int c = 0; c < columns; ++c)
            t.insert += c ? ",?" : "?";
        t.insert += ")";
        while (sqlite3_step(q) == SQLITE_ROW) {
            std::vector<AnchorValue> row(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                AnchorValue &v = row[static_cast<size_t>(c)];
                v.type = sqlite3_column_type(q, c);
                if (v.type == SQLITE_INTEGER)
                    v.integer = sqlite3_column_int64(q, c);
                else if (v.type == SQLITE_FLOAT)
                    v.real = sqlite3_column_double(q, c);
                else if (v.type != SQLITE_NULL)
                    v.bytes.assign(static_cast<const char *>(sqlite3_column_blob(q, c)),
                                   static_cast<size_t>(sqlite3_column_bytes(q, c)));
            }
            t.rows.push_back(std::move(row));
        }
        sqlite3_finalize(q);
        if (!t.rows.empty())
            tables.push_back(std::move(t));
    }
    return tables;
}

// One transaction, one prepared statement per table, every value bound.
void insertRows(sqlite3 *db, const std::vector<AnchorTable> &tables) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const AnchorTable &t : tables) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, t.insert.c_str(), -1, &s, nullptr);
        for (const auto &row : t.rows) {
            for (size_t c = 0; c < row.size(); ++c) {
                const AnchorValue &v = row[c];
                const int i = static_cast<int>(c) + 1;
                switch (v.type) {
                case SQLITE_INTEGER:
                    sqlite3_bind_int64(s, i, v.integer);
                    break;
                case SQLITE_FLOAT:
                    sqlite3_bind_double(s, i, v.real);
                    break;
                case SQLITE_TEXT:
                    sqlite3_bind_text(s, i, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                      SQLITE_STATIC);
                    break;
                case SQLITE_BLOB:
                    sqlite3_bind_blob(s, i, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                      SQLITE_STATIC);
                    break;
                default:
                    sqlite3_bind_null(s, i);
                }
            }
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// A database of its own with the working database's tables, indexes and settings.
sqlite3 *anchorDatabase(const QString &path) {
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toLocal8Bit().constData(), &db) != SQLITE_OK)
        return db;
    sqlite3_exec(db, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY",
                 nullptr, nullptr, nullptr);
    for (const QString &s : workingTableStatements() + workingIndexStatements())
        sqlite3_exec(db, jetToSqlite(s).toUtf8().constData(), nullptr, nullptr, nullptr);
    return db;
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

    // The anchor's rows: those an open loads.
    db->clearDatabaseTables();
    loadRecordBuffer(dbBin, *db, prompter);
    const std::vector<AnchorTable> rows = readRows(db->sqliteHandle());
    sqlite3 *anchorDb = anchorDatabase(dir.filePath("anchor.db"));
    size_t rowCount = 0;
    for (const AnchorTable &t : rows)
        rowCount += t.rows.size();

    std::vector<double> open, save, remove, anchor, openCpu, saveCpu, removeCpu, anchorCpu;
    for (int r = 0; r < runs; ++r) {
        for (const AnchorTable &t : rows) {
            const std::string table = t.insert.substr(12, t.insert.find(" VALUES") - 12);
            sqlite3_exec(anchorDb, ("DELETE FROM " + table).c_str(), nullptr, nullptr, nullptr);
        }
        timeMs(anchor, anchorCpu, [&] { insertRows(anchorDb, rows); });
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
    std::printf("anchor: %zu rows in %zu tables\n", rowCount, rows.size());
    std::printf("median of %d runs: open %.1f ms, save %.1f ms, remove-and-renumber %.1f ms, "
                "anchor %.1f ms\n",
                runs, median(open), median(save), median(remove), median(anchor));
    std::printf("processor time:    open %.1f ms, save %.1f ms, remove-and-renumber %.1f ms, "
                "anchor %.1f ms\n",
                median(openCpu), median(saveCpu), median(removeCpu), median(anchorCpu));
    std::printf("processor time:    open/anchor %.2f (target <= 1.3), save/anchor %.2f (target "
                "<= 1.3)\n",
                median(openCpu) / median(anchorCpu), median(saveCpu) / median(anchorCpu));
    sqlite3_close(anchorDb);
    routeLibraryMessages(nullptr);
    return 0;
}
