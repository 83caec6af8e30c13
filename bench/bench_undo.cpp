// Times Undo and Redo on the full database (200 networks, 3450 transponders, 5090 services, 800
// favourite members added), loaded into a fresh working database before each run:
//   move network      = DVB-S network 1 moved to the last place (transponders, services and
//                       connections follow), then undone and redone
//   remove 100        = 100 scattered DVB-S TV channels removed (LCNs closed up, favourites
//                       dropped, every list renumbered), then undone and redone
//   import            = every network's services imported from a service file into the
//                       emptied network tables (one transaction per network, one step), then
//                       undone and redone
// The commands themselves are timed too: their recording is part of them.
// Targets: each undo <= 50 ms median.
// Run: build/bench/bench_undo [runs]
#include "bench_timing.h"
#include "full_database.h"

#include "database/network_editor.h"
#include "database/record_bridge.h"
#include "database/service_editor.h"
#include "database/working_db.h"
#include "dbexchange/service_file.h"
#include "editing/undo_commands.h"
#include "shell/document.h"
#include "shell/prompter.h"

#include "dbcodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace vantor;

int main(int argc, char **argv) {
    QCoreApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    FullDatabase full;
    if (!full.ok())
        return 1;
    WorkingDatabase *const db = &full.db();
    ScriptedPrompter &prompter = full.prompter();
    const QString srv = full.filePath("srv.csv");

    Timing move{"move network", 500}, moveUndo{"  undo", 50}, moveRedo{"  redo", 50},
        remove{"remove 100 services", 500}, removeUndo{"  undo", 50}, removeRedo{"  redo", 50},
        import{"import all networks", 1000}, importUndo{"  undo", 50}, importRedo{"  redo", 50};
    Document doc;
    EditContext ctx{*db, prompter, {}};
    bool ok = true;
    int services = 0;
    const auto check = [&](const HistoryResult &r) { ok = ok && r.outcome == EditOutcome::Done; };
    for (int r = 0; r < runs; ++r) {
        full.load();
        addFavoriteMembers(*db);

        NetworkEditor networks;
        const int last = networks.maxNumber(*db);
        move.time([&] { ok = networks.move(ctx, 1, last).done() && ok; });
        moveUndo.time([&] { check(undoEdit(*db, doc, prompter)); });
        moveRedo.time([&] { check(redoEdit(*db, doc, prompter)); });

        ServiceEditor tv(kTvService);
        tv.chooseNode(*db, QStringLiteral("RS"));
        const int channels = tv.rowCount(*db);
        QList<int> selected;
        for (int i = 0; i < 100; ++i)
            selected << 1 + (i * 37) % channels;
        remove.time([&] { ok = tv.remove(ctx, selected).done() && ok; });
        removeUndo.time([&] { check(undoEdit(*db, doc, prompter)); });
        removeRedo.time([&] { check(redoEdit(*db, doc, prompter)); });

        QList<int> satNos;
        {
            QSqlQuery q = db->query(QStringLiteral("SELECT SatNo FROM SatNetwork ORDER BY SatNo"));
            while (q.next())
                satNos << q.value(0).toInt();
        }
        ok = exportServices(*db, srv, satNos, prompter) && ok;
        for (const char *t : {"SatNetwork", "SatTransponder", "SatService", "FavoriteListMember"})
            db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        QStringList keys;
        for (const FileNetwork &n : loadServiceFile(srv, prompter))
            keys << n.key;
        import.time([&] { ok = importServices(ctx, srv, keys) && ok;
    });
    services = db->countRows(QStringLiteral("FROM SatService"));
    importUndo.time([&] { check(undoEdit(*db, doc, prompter)); });
    ok = ok && db->countRows(QStringLiteral("FROM SatService")) == 0;
    importRedo.time([&] { check(redoEdit(*db, doc, prompter)); });
    ok = ok && db->countRows(QStringLiteral("FROM SatService")) == services;
}
std::printf("imported %d services; %s\n", services, ok ? "all succeeded" : "A STEP FAILED");
std::printf("median of %d runs (wall / processor ms, target):\n", runs);
bool met = ok;
for (const Timing *t : {&move, &moveUndo, &moveRedo, &remove, &removeUndo, &removeRedo, &import,
                        &importUndo, &importRedo}) {
    const double w = median(t->wall);
    met = met && w <= t->target;
    std::printf("  %-24s %7.2f / %7.2f   <= %4.0f %s\n", t->name, w, median(t->cpu), t->target,
                w <= t->target ? "ok" : "OVER");
}
routeLibraryMessages(nullptr);
return met ? 0 : 1;
}
