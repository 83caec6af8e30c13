// Times the services editor on the full database (200 networks, 3450 transponders, 5090
// services, 800 favourite members added), loaded into a fresh working database before each
// run; the commands work on the DVB-S TV list (the largest):
//   open TV tab    = the TV tab bound and chosen (tree of networks and transponders, the
//                    initial node's grid)
//   DVB-S root     = the tree's "DVBS Network List" node chosen (names copied, grid read)
//   move 1->last   = channel 1 moved to the last number (LCNs and favourites follow)
//   remove 100     = 100 selected channels removed (LCNs closed up, favourites dropped) and
//                    every list renumbered
//   filter key     = one keystroke of find-as-you-type over the DVB-S TV grid
// Targets: each <= 50 ms median, a filter keystroke <= 16 ms.
// Run: build/bench/bench_services [runs]   (offscreen; no display needed)
#include "bench_timing.h"
#include "full_database.h"

#include "database/grid_tab.h"

#include "database/service_editor.h"
#include "database/working_db.h"
#include "editing/grid_model.h"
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

    Timing tab{"open TV tab", 50}, root{"choose DVB-S root", 50}, moveOut{"move 1 -> last", 50},
        remove{"remove 100 selected", 50}, filter{"filter keystroke", 16};
    ServiceEditor editor(kTvService);
    EditContext ctx{*db, prompter, {}};
    int loaded = 0, dvbsTv = 0, left = 0;
    for (int r = 0; r < runs; ++r) {
        full.load();
        // Eight lists of 100 members each over the DVB-S TV channels.
        db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 799) INSERT "
            "INTO FavoriteListMember (ListNo, ServiceType, ChannelNo, SysType) SELECT i / 100 + "
            "1, 0, (i % 100) * 7 + 1, 0 FROM n"));
        loaded = db->countRows(QStringLiteral("FROM SatService"));

        gui::GridTab *page = nullptr;
        tab.time([&] {
            page =
                new gui::GridTab(std::make_unique<ServiceEditor>(kTvService), "Add &New", prompter);
            page->resize(1000, 600);
            page->bind(db);
            page->setFileActive(true);
            page->activate();
            page->show();
            QApplication::processEvents();
        });

        GridModel model(editor, ctx);
        root.time([&] {
            editor.chooseNode(*db, QStringLiteral("RS"));
            model.select();
        });
        dvbsTv = model.totalRows();

        moveOut.time([&] { editor.move(ctx, 1, dvbsTv); });

        QList<int> selected;
        for (int i = 0; i < 100; ++i)
            selected << 1 + (i * 37) % dvbsTv; // scattered, not in order
        remove.time([&] { editor.remove(ctx, selected); });
        left = editor.rowCount(*db);

        const QString typed = QStringLiteral("number 4");
        for (int k = 1; k <= typed.size(); ++k)
            filter.time([&] { model.setTextFilter(typed.left(k)); });
        QApplication::processEvents();
        delete page;
    }
    std::printf("loaded: %d services, %d DVB-S TV, %d after the remove; %lld messages\n", loaded,
                dvbsTv, left, static_cast<long long>(prompter.shown().size()));
    for (const Prompt &p : prompter.shown().mid(0, 3))
        std::printf("  message: %s\n", qPrintable(p.text));
    std::printf("median of %d runs (wall / processor ms, target):\n", runs);
    bool met = true;
    for (const Timing *t : {&tab, &root, &moveOut, &remove, &filter}) {
        const double w = median(t->wall);
        met = met && w <= t->target;
        std::printf("  %-24s %7.2f / %7.2f   <= %3.0f %s\n", t->name, w, median(t->cpu), t->target,
                    w <= t->target ? "ok" : "OVER");
    }
    return met ? 0 : 1;
}
