// Times the review of changes and the duplicate finder on the full database (200 networks,
// 3450 transponders, 5090 services, 800 favourite members), loaded into a fresh working
// database before each run:
//   keep opened tables = the copy of the working database taken when a file is opened
//   review, 100 changes = the review after 100 edits: a network move, 10 service moves, 20
//                         services removed and 20 added through the services editor, 40
//                         renamed, 9 ServiceIDs changed (the editor's moves and removes
//                         renumber every list and close the LCN gaps)
//   find duplicates     = every duplicate group of the full database
// Target: the review <= 200 ms median.
// Run: build/bench/bench_review [runs]
#include "bench_timing.h"
#include "full_database.h"

#include "database/network_editor.h"
#include "database/record_bridge.h"
#include "database/service_editor.h"
#include "database/working_db.h"
#include "review/change_review.h"
#include "review/duplicates.h"
#include "review/opened_tables.h"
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

    Timing keep{"keep opened tables", 200}, review{"review, 100 changes", 200},
        duplicates{"find duplicates", 200};
    int loaded = 0, entries = 0, groups = 0;
    QStringList sample;
    for (int r = 0; r < runs; ++r) {
        full.load();
        addFavoriteMembers(*db);
        loaded = db->countRows(QStringLiteral("FROM SatService"));
        keep.time([&] { keepOpenedTables(*db); });

        EditContext ctx{*db, prompter, {}};
        NetworkEditor networks;
        networks.move(ctx, 10, 2);
        ServiceEditor tv(kTvService);
        tv.chooseNode(*db, QStringLiteral("RS"));
        const int count = tv.rowCount(*db);
        for (int i = 0; i < 10; ++i)
            tv.move(ctx, 50 + i * 97, 3 + i * 211);
        QList<int> removed;
        for (int i = 0; i < 20; ++i)
            removed << 1 + (i * 137) % count;
        tv.remove(ctx, removed);
        for (int i = 0; i < 20; ++i)
            db->exec(QStringLiteral(
                         "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,ServiceType,"
                         "ServiceName,ServiceID,LCN,SysType) SELECT MAX(ChannelNo)+1, 7, 1, 0, "
                         "?, 60000 + ?, MAX(ChannelNo)+1, 0 FROM SatService WHERE SysType=0 AND "
                         "ServiceType=0"),
                     {QStringLiteral("Added %1").arg(i), i});
        db->exec(QStringLiteral("UPDATE SatService SET ServiceName = ServiceName || ' HD', FLAG "
                                "= 1 WHERE rowid % 120 = 5"));
        db->exec(QStringLiteral("UPDATE SatService SET ServiceID = ServiceID + 1 WHERE rowid % "
                                "550 = 7"));

        ChangeReview result;
        review.time([&] { result = reviewChanges(*db); });
        entries = 0;
        for (const TableChanges &t : result.tables)
            entries += static_cast<int>(t.added.size() + t.removed.size() + t.moved.size() +
                                        t.changed.size());
        sample.clear();
        for (const TableChanges &t : result.tables)
            sample << QStringLiteral("%1: %2 added, %3 removed, %4 moved, %5 changed")
                          .arg(t.caption)
                          .arg(t.added.size())
                          .arg(t.removed.size())
                          .arg(t.moved.size())
                          .arg(t.changed.size());
        if (r == 0 && qEnvironmentVariableIsSet("BENCH_REVIEW_TEXT"))
            for (const QString &line : reviewText(result))
                std::printf("%s\n", qPrintable(line));

        QList<DuplicateGroup> found;
        duplicates.time([&] { found = findDuplicates(*db); });
        groups = static_cast<int>(found.size());
    }
    std::printf("loaded: %d services; review: %d entries; duplicates: %d groups; %lld messages\n",
                loaded, entries, groups, static_cast<long long>(prompter.shown().size()));
    for (const Prompt &p : prompter.shown().mid(0, 3))
        std::printf("  message: %s\n", qPrintable(p.text));
    for (const QString &line : sample)
        std::printf("  %s\n", qPrintable(line));
    std::printf("median of %d runs (wall / processor ms, target):\n", runs);
    bool met = true;
    for (const Timing *t : {&keep, &review, &duplicates}) {
        const double w = median(t->wall);
        met = met && w <= t->target;
        std::printf("  %-24s %7.2f / %7.2f   <= %3.0f %s\n", t->name, w, median(t->cpu), t->target,
                    w <= t->target ? "ok" : "OVER");
    }
    return met ? 0 : 1;
}
