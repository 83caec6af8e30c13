// Times the transponders editor on the full database (200 networks, 3450 transponders, 5090
// services), loaded into a fresh working database before each run:
//   open tab      = the transponder tab bound and chosen (tree, DVB-T root, grid)
//   move 1->last  = transponder 1 moved to the last number (its services follow)
//   remove        = one transponder removed (services, favourites) and everything renumbered
//   batch 3000    = a 3000-line batch file added into an empty DVB-S network; the list must
//                   have room, so the transponders from 451 on (and their services) are
//                   removed first (untimed): the batch fills the list to its maximum again
// Targets: batch <= 200 ms, move and remove <= 50 ms (median).
// Run: build/bench/bench_transponders [runs]   (offscreen; no display needed)
#include "bench_timing.h"
#include "full_database.h"

#include "database/grid_tab.h"

#include "database/transponder_editor.h"
#include "database/working_db.h"
#include "shell/prompter.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

using namespace vantor;

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    FullDatabase full;
    if (!full.ok())
        return 1;
    WorkingDatabase *db = &full.db();
    ScriptedPrompter &prompter = full.prompter();
    const QString batch = full.filePath("batch.txt");
    {
        QFile b(batch);
        if (!b.open(QIODevice::WriteOnly))
            return 1;
        b.write("Ku Bench\r\n");
        for (int i = 0; i < 3000; ++i)
            b.write(
                QStringLiteral("%1 %2 27500\r\n").arg(10000 + i).arg(i % 2 ? 'V' : 'H').toLatin1());
    }

    Timing tab{"open transponder tab", 50}, moveOut{"move 1 -> last", 50},
        remove{"remove one + renumber", 50}, batchAdd{"batch add 3000 lines", 200};
    TransponderEditor editor;
    EditContext ctx{*db, prompter, {}};
    int loaded = 0, added = 0;
    QString report;
    for (int r = 0; r < runs; ++r) {
        full.load();
        loaded = db->countRows(QStringLiteral("FROM SatTransponder"));

        gui::GridTab *page = nullptr;
        tab.time([&] {
            page = new gui::GridTab(std::make_unique<TransponderEditor>(), "And &New", prompter);
            page->resize(900, 600);
            page->bind(db);
            page->setFileActive(true);
            page->activate();
            page->show();
            QApplication::processEvents();
        });

        moveOut.time([&] { editor.move(ctx, 1, loaded); });
        remove.time([&] { editor.remove(ctx, {loaded / 2}); });

        db->exec(QStringLiteral("DELETE FROM SatService WHERE TransportNo > 450"));
        db->exec(QStringLiteral("DELETE FROM SatTransponder WHERE TransportNo > 450"));
        db->exec(QStringLiteral("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,SysType) "
                                "VALUES (999,999,'Ku Bench',1,0)"));
        batchAdd.time([&] { report = editor.batchAdd(ctx, batch).report; });
        added = db->countRows(QStringLiteral("FROM SatTransponder WHERE SatNo=999"));
        QApplication::processEvents();
        delete page;
    }
    std::printf("loaded: %d transponders; batch: %s (%d in the new network); %lld messages\n",
                loaded, qPrintable(report), added, static_cast<long long>(prompter.shown().size()));
    for (const Prompt &p : prompter.shown().mid(0, 3))
        std::printf("  message: %s\n", qPrintable(p.text));
    std::printf("median of %d runs (wall / processor ms, target):\n", runs);
    bool met = true;
    for (const Timing *t : {&tab, &moveOut, &remove, &batchAdd}) {
        const double w = median(t->wall);
        met = met && w <= t->target;
        std::printf("  %-24s %7.2f / %7.2f   <= %3.0f %s\n", t->name, w, median(t->cpu), t->target,
                    w <= t->target ? "ok" : "OVER");
    }
    return met ? 0 : 1;
}
