// Times the service file on the full database (200 networks, 3450 transponders, 5090
// services), loaded into a fresh working database before each run:
//   export services = every network written into one service file
//   import services = that file imported into the emptied network tables
//   export / import connect = the LNB and connection tables through a connection file
//   load 60000 networks = a service file of 60 000 network lines (one name in ten
//                         repeated) listed with its repeated-name report
// Targets: each <= 500 ms (median).
// Run: build/bench/bench_dbexchange [runs]
#include "bench_timing.h"
#include "full_database.h"

#include "database/working_db.h"
#include "dbexchange/connect_file.h"
#include "dbexchange/service_file.h"
#include "editing/edit_command.h"
#include "shell/prompter.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace vantor;

int main(int argc, char **argv) {
    QCoreApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    FullDatabase full;
    if (!full.ok())
        return 1;
    WorkingDatabase *db = &full.db();
    ScriptedPrompter &prompter = full.prompter();
    const QString srv = full.filePath("srv.csv"), con = full.filePath("con.csv");
    Timing exportSrv{"export services", 500}, importSrv{"import services", 500},
        exportCon{"export connect", 500}, importCon{"import connect", 500},
        loadMany{"load 60000 networks", 500};
    // The repeated-name report's questions are answered OK: every repeat is reported.
    const QString many = full.filePath("many.csv");
    {
        QByteArray text = "[TITLE]\r\nVersion=VNT DB-SRV 1.0.0\r\n[Net]\r\n";
        for (int n = 1; n <= 60000; ++n)
            text += "Net-" + QByteArray::number(n) + "=,Net " +
                    QByteArray::number(n % 10 == 0 ? n - 5 : n) + ",1,0,0,0,\r\n";
        QFile f(many);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 1;
    }
    int listed = 0;
    EditContext ctx{*db, prompter, {}};
    int networks = 0, transponders = 0, services = 0;
    bool ok = true;
    for (int r = 0; r < runs; ++r) {
        full.load();
        QList<int> satNos;
        QSqlQuery q = db->query(QStringLiteral("SELECT SatNo FROM SatNetwork ORDER BY SatNo"));
        while (q.next())
            satNos << q.value(0).toInt();
        exportSrv.time([&] { ok = exportServices(*db, srv, satNos, prompter) && ok; });
        exportCon.time([&] { ok = exportConnect(*db, con, prompter) && ok; });
        for (const char *t : {"SatNetwork", "SatTransponder", "SatService", "FavoriteListMember"})
            db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        importSrv.time([&] {
            QStringList keys;
            for (const FileNetwork &n : loadServiceFile(srv, prompter))
                keys << n.key;
            ok = importServices(ctx, srv, keys) && ok;
        });
        importCon.time([&] { ok = importConnect(ctx, con) && ok; });
        prompter.setDefaultQuestionAnswer(PromptAnswer::Ok);
        loadMany.time([&] { listed = static_cast<int>(loadServiceFile(many, prompter).size()); });
        networks = db->countRows(QStringLiteral("FROM SatNetwork"));
        transponders = db->countRows(QStringLiteral("FROM SatTransponder"));
        services = db->countRows(QStringLiteral("FROM SatService"));
    }
    std::printf("after import: %d networks, %d transponders, %d services; file %lld bytes; %s\n",
                networks, transponders, services, static_cast<long long>(QFile(srv).size()),
                ok ? "all succeeded" : "A STEP FAILED");
    std::printf("listed %d of 60000 networks\n", listed);
    std::printf("median of %d runs (wall / processor ms, target):\n", runs);
    bool met = ok;
    for (const Timing *t : {&exportSrv, &importSrv, &exportCon, &importCon, &loadMany}) {
        const double w = median(t->wall);
        met = met && w <= t->target;
        std::printf("  %-24s %7.2f / %7.2f   <= %3.0f %s\n", t->name, w, median(t->cpu), t->target,
                    w <= t->target ? "ok" : "OVER");
    }
    return met ? 0 : 1;
}
