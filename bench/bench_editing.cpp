// Times the editing layer on the full database (200 networks, 150 of them DVB-S, 3450
// transponders, 5090 services), loaded into a fresh working database before each run:
//   network tab   = the database window's network tab bound and shown (model and grid)
//   service view  = the grid model over all 5090 services opened (first chunk and count)
//   move 1->last  = network 1 moved to the last place, and back (each timed)
//   remove        = one network removed (its transponders, services, favourites and
//                   connections) and everything renumbered
//   cell store    = one network name written through the cell pipeline
//   filter key    = one keystroke of find-as-you-type over the 5090-row service view
// Targets: each command <= 50 ms median, a filter keystroke <= 16 ms.
// Run: build/bench/bench_editing [runs]   (offscreen; no display needed)
#include "bench_timing.h"
#include "full_database.h"

#include "database/database_window.h"
#include "database/grid_tab.h"

#include "database/network_editor.h"
#include "database/working_db.h"
#include "editing/grid_editor.h"
#include "editing/grid_model.h"
#include "shell/prompter.h"

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace vantor;

namespace {

// The services as a grid shows them (the later services tab declares its own).
class ServiceView : public GridEditor {
  public:
    // Built once, on the first call, and shared by every later call. It names SatService with the
    // three key fields SysType, ServiceType and ChannelNo. The two type columns are hidden, and
    // the integer columns carry their upper bounds (ServiceID 65535, each PID 8191, LCN 16383).
    const GridDescriptor &descriptor() const override {
        static const GridDescriptor s{
            "SatService",
            {{.field = "ChannelNo", .caption = "No.", .centred = true, .sortField = "ChannelNo"},
             {.field = "SysType", .shown = false},
             {.field = "ServiceType", .shown = false},
             {.field = "ServiceName",
              .caption = "Service Name",
              .kind = ColumnKind::Name,
              .limit = 24,
              .sortField = "ServiceName"},
             {.field = "SatName", .caption = "Satellite", .sortField = "SatName"},
             {.field = "TransportNo", .caption = "TP"},
             {.field = "ServiceID",
              .caption = "Service ID",
              .kind = ColumnKind::Integer,
              .maximum = 65535},
             {.field = "vidPID",
              .caption = "Video PID",
              .kind = ColumnKind::Integer,
              .maximum = 8191},
             {.field = "audPID",
              .caption = "Audio PID",
              .kind = ColumnKind::Integer,
              .maximum = 8191},
             {.field = "pcrPID",
              .caption = "PCR PID",
              .kind = ColumnKind::Integer,
              .maximum = 8191},
             {.field = "ParentLock",
              .caption = "Lock",
              .kind = ColumnKind::List,
              .list = &ValueLists::listLock},
             {.field = "Scramble",
              .caption = "Scramble",
              .kind = ColumnKind::List,
              .list = &ValueLists::listScramble},
             {.field = "Skip",
              .caption = "Skip",
              .kind = ColumnKind::List,
              .list = &ValueLists::listNy},
             {.field = "srvHD",
              .caption = "HD",
              .kind = ColumnKind::List,
              .list = &ValueLists::listDefinition},
             {.field = "LCN", .caption = "LCN", .kind = ColumnKind::Integer, .maximum = 16383}},
            {QStringLiteral("SysType"), QStringLiteral("ServiceType"), QStringLiteral("ChannelNo")},
            "ChannelNo",
            "SysType, ServiceType, ChannelNo",
            3};
        return s;
    }
    Scope scope() const override { return {}; }
    const GridTexts &texts() const override {
        static const GridTexts t{"Refresh Service Data", "", "", "", "", ""};
        return t;
    }
    // The benchmark only hands this view to a GridModel to open and filter it, so the move
    // declaration is null and the add, remove and clear entry points return default results.
    const MoveDeclaration *moveDeclaration() const override { return nullptr; }
    const QList<FormField> &addFields() const override {
        static const QList<FormField> none;
        return none;
    }
    std::unique_ptr<EditForm> addForm(EditContext &) override { return nullptr; }
    EditResult add(EditContext &, EditForm &) override { return {}; }
    EditResult remove(EditContext &, const QList<int> &) override { return {}; }
    EditResult clear(EditContext &) override { return {}; }
};

} // namespace

int main(int argc, char **argv) {
    // Set before the QApplication is built, since the platform is picked then; a platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // atoi gives 0 for text that is not a number, so the count is raised to at least 1:
    // "bench_editing abc" runs once, and no argument runs 11 times.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    FullDatabase full;
    if (!full.ok())
        return 1;
    WorkingDatabase *db = &full.db();
    ScriptedPrompter &prompter = full.prompter();

    // Targets are in milliseconds and are compared against each median wall time.
    Timing tab{"open network tab", 50}, services{"open service view", 50},
        moveOut{"move 1 -> last", 50}, moveBack{"move last -> 1", 50},
        remove{"remove one + renumber", 50}, store{"cell store", 50},
        filter{"filter keystroke", 16};
    // This editor and the service view are reused across runs; the timed tab builds an editor of
    // its own.
    NetworkEditor networks;
    ServiceView serviceView;
    EditContext ctx{*db, prompter, {}};
    int satellites = 0, loaded = 0, all = 0;
    for (int r = 0; r < runs; ++r) {
        // Reloading each run undoes the previous run's move, rename and remove, so every run
        // starts from the same rows.
        full.load();
        // The rows the network editor lists. This count is the last place for the moves and is
        // halved for the remove; it and the two counts below are taken before any edit.
        satellites = networks.rowCount(*db);
        loaded = db->countRows(QStringLiteral("FROM SatService"));
        all = db->countRows(QStringLiteral("FROM SatNetwork"));

        gui::GridTab *networkTab = nullptr;
        // The timing covers building, binding, refreshing and showing the tab, plus processEvents
        // so the events queued by show are handled inside it.
        tab.time([&] {
            networkTab = new gui::GridTab(std::make_unique<NetworkEditor>(), "Add &New", prompter);
            networkTab->resize(900, 600);
            networkTab->bind(db);
            networkTab->setFileActive(true);
            networkTab->refresh();
            networkTab->show();
            QApplication::processEvents();
        });

        std::unique_ptr<GridModel> model;
        // The model is kept beyond the lambda for the filter keystrokes below.
        services.time([&] { model = std::make_unique<GridModel>(serviceView, ctx); });

        moveOut.time([&] { networks.move(ctx, 1, satellites); });
        // Moving back restores the original order, so the store and remove below act on the same
        // numbering each run.
        moveBack.time([&] { networks.move(ctx, satellites, 1); });
        store.time([&] {
            // The key of network 2 is looked up inside the lambda, so the lookup is part of the
            // cell store time.
            networks.storeCell(ctx, networks.keyOfNumber(*db, 2), 2, QStringLiteral("Renamed"));
        });

        const QString typed = QStringLiteral("number 4");
        // Each prefix is one sample, from "n" up to "number 4", so a run adds 8 filter samples and
        // 11 runs give 88.
        for (int k = 1; k <= typed.size(); ++k)
            filter.time([&] { model->setTextFilter(typed.left(k)); });
        model->setTextFilter({});

        // Removes the network at the middle number, for example 75 when 150 rows are listed.
        remove.time([&] { networks.remove(ctx, {satellites / 2}); });
        QApplication::processEvents();
        // Created with new in the timed lambda, the tab is deleted by hand at the end of each run.
        delete networkTab;
    }
    // These counts are those of the last run, since each run overwrites them.
    std::printf("loaded: %d services, %d DVB-S networks of %d; %lld messages\n", loaded, satellites,
                all, static_cast<long long>(prompter.shown().size()));
    // At most the first three messages are printed.
    for (const Prompt &p : prompter.shown().mid(0, 3))
        std::printf("  message: %s\n", qPrintable(p.text));
    std::printf("median of %d runs (wall / processor ms, target):\n", runs);
    bool met = true;
    // One median over its target makes the exit status 1; processor time is printed but not
    // checked.
    for (const Timing *t : {&tab, &services, &moveOut, &moveBack, &remove, &store, &filter}) {
        const double w = median(t->wall);
        met = met && w <= t->target;
        std::printf("  %-24s %7.2f / %7.2f   <= %2.0f %s\n", t->name, w, median(t->cpu), t->target,
                    w <= t->target ? "ok" : "OVER");
    }
    return met ? 0 : 1;
}
