/*
 * Implements the satellite grid over SatNetwork rows with SysType 0: add, remove, clear, the
 * duplicate-name check on cell edits, the default terrestrial network, and upkeep of the
 * network-name copies in other tables. The grid numbers networks by ShowIdx while other tables
 * refer to them by SatNo; the move declaration makes SatNo follow ShowIdx and carries it into
 * SatTransponder, SatService and SatConnect. Removing deletes a network's transponders, services
 * and favourite members, and either deletes its connections or marks them with kNoSatelliteNo and
 * an empty name.
 */
#include "network_editor.h"

#include "network_forms.h"
#include "room.h"
#include "undo_log.h"
#include "working_db.h"

#include "shell/prompter.h"

#include "dbcodec.h"

#include <algorithm>

namespace vantor {

namespace {

// SysType 0 marks the DVB-S networks this grid shows; 1 marks the terrestrial network that
// createNetWork adds.
constexpr int kSatellite = 0; // SysType of the networks this grid shows
constexpr int kTerrestrial = 1;

const QString kNetwork = QStringLiteral("SatNetwork");
const QString kNetworksFull = QStringLiteral("The satellite list is full!!");
const QString kAddNetworkTitle = QStringLiteral("Add New Satellite");
// Every table a remove or clear may write; an add lists only SatNetwork.
const QStringList kNetworkTables = {
    QStringLiteral("SatNetwork"), QStringLiteral("SatTransponder"), QStringLiteral("SatService"),
    QStringLiteral("FavoriteListMember"), QStringLiteral("SatConnect")};

} // namespace

// Shown and numbered by ShowIdx; SatNo, the key, and SysType are hidden columns.
const GridDescriptor &networkGrid() {
    static const GridDescriptor kDescriptor{
        "SatNetwork",
        {
            {.field = "ShowIdx",
             .caption = "No.",
             .centred = true,
             .extraTwips = 100,
             .sortField = "ShowIdx"},
            {.field = "SatNo", .shown = false},
            {.field = "SatName",
             .caption = "Satellite Name",
             .widthTwips = 3000,
             .kind = ColumnKind::Name,
             .limit = kNetworkNameLimit,
             .sortField = "SatName",
             .thenBy = "ShowIdx"},
            {.field = "Longitude",
             .caption = "Longitude",
             .extraTwips = 200,
             .kind = ColumnKind::Longitude,
             .sortField = "Longitude",
             .thenBy = "ShowIdx"},
            {.field = "TunerNo",
             .caption = "TunerNo",
             .extraTwips = 200,
             .kind = ColumnKind::Integer,
             .minimum = 0,
             .maximum = 1,
             .sortField = "TunerNo",
             .thenBy = "ShowIdx"},
            {.field = "SysType", .shown = false},
        },
        {QStringLiteral("SatNo")},
        "ShowIdx",
        "ShowIdx",
        2,
    };
    return kDescriptor;
}

const GridDescriptor &NetworkEditor::descriptor() const {
    return networkGrid();
}

// The scope keeps the terrestrial network out of this grid.
Scope NetworkEditor::scope() const {
    return {{"SysType", kSatellite}};
}

const GridTexts &NetworkEditor::texts() const {
    static const GridTexts kTexts{
        QStringLiteral("Refresh Network Data"),
        kAddNetworkTitle,
        QStringLiteral("Edit Satellite"),
        QStringLiteral("Please only select one satellite to move."),
        QStringLiteral("Move to..."),
        QStringLiteral("Net No."),
    };
    return kTexts;
}

const MoveDeclaration *NetworkEditor::moveDeclaration() const {
    // Each network's SatNo follows its ShowIdx slot; every table that holds SatNo follows.
    static const MoveDeclaration kMove{
        "SatNetwork",
        "ShowIdx",
        {{"SysType", kSatellite}},
        "SatNo",
        {{"SatTransponder", "SatNo", {}}, {"SatService", "SatNo", {}}, {"SatConnect", "SatNo", {}}},
        kNoSatelliteNo,
    };
    return &kMove;
}

// One past the largest SatNo in SatNetwork, stepping over kNoSatelliteNo, which marks "no
// satellite" in other tables. For example, if the largest SatNo is kNoSatelliteNo - 1, the result
// is kNoSatelliteNo + 1.
int nextSatNo(WorkingDatabase &db) {
    int n = db.maxValue(QStringLiteral("SatNo"), QStringLiteral("FROM SatNetwork")) + 1;
    if (n == kNoSatelliteNo)
        ++n;
    return n;
}

const QList<FormField> &NetworkEditor::addFields() const {
    return AddNewNetworkForm::fieldList();
}

std::unique_ptr<EditForm> NetworkEditor::addForm(EditContext &ctx) {
    if (!checkRoom(ctx.db, ctx.prompter, RoomKind::Networks, kNetworksFull, texts().addTitle))
        return nullptr;
    // Read only to open the form; add() computes the place again inside the edit.
    const int place = maxNumber(ctx.db) + 1;
    const int lowest = std::max(minNumber(ctx.db), 1);
    WorkingDatabase *db = &ctx.db;
    // The duplicate-name test queries the database when it runs. It holds a pointer to ctx.db, so
    // the form must not outlive that database.
    return std::make_unique<AddNewNetworkForm>(place, lowest, [db](const QString &name) {
        return db->countRows(QStringLiteral("FROM SatNetwork WHERE SatName=?"), {name}) > 0;
    });
}

EditResult NetworkEditor::add(EditContext &ctx, EditForm &form) {
    auto &f = static_cast<AddNewNetworkForm &>(form);
    if (!checkRoom(ctx.db, ctx.prompter, RoomKind::Networks, kNetworksFull, texts().addTitle))
        return {EditOutcome::Refused, 0};
    int target = 0;
    const UndoLog::Caption named(ctx.db, addCaption());
    const EditOutcome o = runEdit(ctx, texts().addTitle, {kNetwork}, [&] {
        const int place = maxNumber(ctx.db) + 1;
        // The row goes in at the end with a new SatNo and is then moved. For example, with 4
        // networks and 2 typed, it is inserted at 5 and moved from 5 to 2.
        target = std::clamp(f.number(), 1, place);
        // IFChannelIdx and IFFreqIdx are written as 0; every other value comes from the form.
        ctx.db.exec(QStringLiteral("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,"
                                   "IFChannelIdx,IFFreqIdx,TunerNo,SysType) VALUES "
                                   "(?,?,?,?,?,0,0,?,?)"),
                    {place, nextSatNo(ctx.db), f.name(), f.longitude(), f.nimNo(), f.tunerNo(),
                     kSatellite});
        moveRow(ctx.db, *moveDeclaration(), place, target);
    });
    // The new network is the one at the place asked for (its SatNo follows that place).
    return {o, o == EditOutcome::Done ? target : 0};
}

// The order of steps is: confirm, collect the distinct SatNos of the selected rows, ask about
// connections once if any exist, delete per SatNo, then renumber.
EditResult NetworkEditor::remove(EditContext &ctx, const QList<int> &numbers) {
    if (ctx.prompter.ask(QStringLiteral("Are you sure to remove the selected satellite(s)?"),
                         QStringLiteral("Remove Selected Satellite(s)"), PromptButtons::YesNo,
                         PromptIcon::Question) != PromptAnswer::Yes)
        return {EditOutcome::Cancelled, 0};
    QList<int> satNos;
    bool connected = false;
    try {
        for (int no : numbers) {
            const QVariantList key = keyOfNumber(ctx.db, no);
            // Numbers with no row, and rows whose SatNo is already collected, are skipped, so each
            // network is handled once.
            if (key.isEmpty() || satNos.contains(key[0].toInt()))
                continue;
            satNos << key[0].toInt();
            connected = connected || ctx.db.countRows(QStringLiteral("FROM SatConnect WHERE "
                                                                     "SatNo =?"),
                                                      {key[0]}) > 0;
        }
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), QStringLiteral("Remove Selected Satellite(s)"));
        return {EditOutcome::Failed, 0};
    }
    // With nothing matched the result is Unchanged, and the connection question is never asked.
    if (satNos.isEmpty())
        return {EditOutcome::Unchanged, 0};
    // Asked once, at the first network that has connections; the answer holds for all.
    bool dropConnections = false;
    if (connected)
        dropConnections =
            ctx.prompter.ask(QStringLiteral("Are you remove Connect Info(s)?"),
                             QStringLiteral("Remove Connect Info(s)"), PromptButtons::YesNo,
                             PromptIcon::Question) == PromptAnswer::Yes;
    const UndoLog::Caption named(ctx.db, removeCaption(numbers));
    const EditOutcome o =
        runEdit(ctx, QStringLiteral("Remove Selected Satellite(s)"), kNetworkTables, [&] {
            for (int s : satNos) {
                // The SysType is read before the row goes, so that favourite members are matched
                // against this network's own system.
                const int sysType =
                    ctx.db.maxValue(QStringLiteral("SysType"),
                                    QStringLiteral("FROM SatNetwork WHERE SatNo=?"), {s});
                ctx.db.exec(QStringLiteral("DELETE * FROM SatNetwork WHERE SatNo=?"), {s});
                ctx.db.exec(QStringLiteral("DELETE * FROM SatTransponder WHERE SatNo=?"), {s});
                // Favourite members are matched by ChannelNo for each ServiceType 0 .. 2. This
                // runs before SatService is emptied, because the subquery reads those service
                // rows.
                for (int t = 0; t <= 2; ++t)
                    ctx.db.exec(QStringLiteral("DELETE * FROM FavoriteListMember WHERE "
                                               "ServiceType=? AND SysType=? AND ChannelNo IN "
                                               "(SELECT ChannelNo FROM SatService WHERE SatNo=? "
                                               "AND ServiceType=?)"),
                                {t, sysType, s, t});
                ctx.db.exec(QStringLiteral("DELETE * FROM SatService WHERE SatNo=?"), {s});
                if (dropConnections)
                    ctx.db.exec(QStringLiteral("DELETE * FROM SatConnect WHERE SatNo=?"), {s});
                else
                    // Kept without a satellite: the number alone would tie it to another one.
                    ctx.db.exec(
                        QStringLiteral("UPDATE SatConnect SET SatName='', SatNo=? WHERE SatNo=?"),
                        {kNoSatelliteNo, s});
            }
            // Renumbering runs once, after every selected network is gone; the result never names
            // a row to select.
            ctx.db.renumberNetworks();
        });
    return {o, 0};
}

// Confirms twice before anything changes. Only SysType 0 rows are deleted from the four network
// tables, so the terrestrial network stays; the connection answer applies to all of SatConnect.
EditResult NetworkEditor::clear(EditContext &ctx) {
    if (ctx.prompter.ask(QStringLiteral("Are you sure to remove all satellites?"),
                         QStringLiteral("Remove All Satellites"), PromptButtons::YesNo,
                         PromptIcon::Question) != PromptAnswer::Yes)
        return {EditOutcome::Cancelled, 0};
    const bool dropConnections =
        ctx.prompter.ask(QStringLiteral("Are you remove all Connect Info?"),
                         QStringLiteral("Remove All Connect Info"), PromptButtons::YesNo,
                         PromptIcon::Question) == PromptAnswer::Yes;
    const UndoLog::Caption named(ctx.db, clearCaption());
    const EditOutcome o =
        runEdit(ctx, QStringLiteral("Remove All Satellites"), kNetworkTables, [&] {
            // FavoriteListMember and SatService rows are matched by SysType here, not by SatNo.
            for (const char *t :
                 {"SatNetwork", "SatTransponder", "SatService", "FavoriteListMember"})
                ctx.db.exec(QStringLiteral("DELETE * FROM ") + QLatin1String(t) +
                                QStringLiteral(" WHERE SysType = ?"),
                            {kSatellite});
            if (dropConnections)
                ctx.db.exec(QStringLiteral("DELETE * FROM SatConnect"));
            else
                ctx.db.exec(QStringLiteral("UPDATE SatConnect SET SatName='', SatNo=?"),
                            {kNoSatelliteNo});
            // The DVB-T transponders close the gaps the DVB-S ones left.
            ctx.db.renumberTransponders();
        });
    return {o, 0};
}

// Only SatName edits are checked. The name must not be held by any other network of either
// SysType; the key's first value is the edited row's SatNo. On a clash the warning is shown and
// the edit is refused.
bool NetworkEditor::acceptCell(EditContext &ctx, const QVariantList &key,
                               const ColumnDescriptor &column, const QVariant &value) {
    if (qstrcmp(column.field, "SatName") != 0)
        return true;
    if (ctx.db.countRows(QStringLiteral("FROM SatNetwork WHERE SatName=? AND SatNo<>?"),
                         {value, key.value(0)}) == 0)
        return true;
    ctx.prompter.ask(QStringLiteral("Satellite Name:") + value.toString() +
                         QStringLiteral("  has Exist!"),
                     {}, PromptButtons::Ok, PromptIcon::Warning);
    return false;
}

EditOutcome createNetWork(EditContext &ctx) {
    try {
        // A terrestrial network already present gives Unchanged; a failed count gives Failed.
        if (ctx.db.countRows(QStringLiteral("FROM SatNetwork WHERE SysType=?"), {kTerrestrial}) > 0)
            return EditOutcome::Unchanged;
    } catch (const SqlError &) {
        return EditOutcome::Failed;
    }
    // The default network counts like any other: one the file cannot keep is not added,
    // or the save would drop it (and the networks after it).
    if (!checkRoom(ctx.db, ctx.prompter, RoomKind::Networks, kNetworksFull, kAddNetworkTitle))
        return EditOutcome::Refused;
    // The network takes the next SatNo and the fixed name "DefaultNet-T", with SysType 1.
    const EditOutcome o = runEdit(ctx, QStringLiteral("Create Network"), {kNetwork}, [&] {
        ctx.db.exec(
            QStringLiteral("INSERT INTO SatNetwork (SatNo, SatName, Longitude,NimNo,SysType) "
                           "VALUES (?, 'DefaultNet-T', 0 ,0,?)"),
            {nextSatNo(ctx.db), kTerrestrial});
    });
    if (o == EditOutcome::Done) {
        // Part of opening the file, not an edit to undo; the tables now differ from the file.
        try {
            // Clearing the history keeps undo from removing the network. A failure here is
            // ignored, and the save point is forgotten either way.
            ctx.db.history().clear();
        } catch (const SqlError &) {
        }
        ctx.db.history().forgetSavePoint();
    }
    return o;
}

// The tables that keep a copy of SatName next to their SatNo.
const QStringList &networkNameCopies() {
    static const QStringList kTables = {QStringLiteral("SatTransponder"),
                                        QStringLiteral("SatService"), QStringLiteral("SatConnect")};
    return kTables;
}

// Returns the number of rows changed by all statements together; a statement that reports -1 adds
// 0.
int keepNetworkNameCopies(WorkingDatabase &db, const QStringList &tables) {
    int changed = 0;
    const auto update = [&](const QString &sql, const QVariantList &binds) {
        QSqlQuery q = db.query(sql, binds);
        changed += std::max(0, q.numRowsAffected());
    };
    // Each statement writes only the rows whose copy differs.
    for (const QString &t : tables) {
        // Services show no "Invalid Network": a service at SatNo 255 names no network.
        const bool invalidName = t != QLatin1String("SatService");
        // First statement: rows whose SatNo matches a network, other than kNoSatelliteNo, take
        // that network's name when theirs differs. The comparison is byte for byte, and IS NOT
        // also counts NULL as different.
        update(
            QStringLiteral("UPDATE ") + t +
                QStringLiteral(" SET SatName = n.SatName FROM SatNetwork AS n WHERE n.SatNo = ") +
                t + QStringLiteral(".SatNo AND ") + t + QStringLiteral(".SatNo <> ? AND ") + t +
                QStringLiteral(".SatName IS NOT n.SatName COLLATE BINARY"),
            {kNoSatelliteNo});
        // Second statement: rows at kNoSatelliteNo read "Invalid Network", in every table except
        // SatService.
        if (invalidName)
            update(QStringLiteral("UPDATE ") + t +
                       QStringLiteral(" SET SatName = 'Invalid Network' WHERE SatNo = ? AND "
                                      "SatName IS NOT 'Invalid Network' COLLATE BINARY"),
                   {kNoSatelliteNo});
        // Third statement: rows whose SatNo matches no network get an empty name. Outside
        // SatService, rows at kNoSatelliteNo are excluded because the previous statement named
        // them. For example, a SatConnect row at SatNo 7 with no network 7 becomes ''.
        update(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET SatName = '' WHERE ") +
                   (invalidName ? QStringLiteral("SatNo <> ? AND ") : QString()) +
                   QStringLiteral("SatNo NOT IN (SELECT SatNo FROM SatNetwork) AND SatName IS "
                                  "NOT ''"),
               invalidName ? QVariantList{kNoSatelliteNo} : QVariantList{});
    }
    return changed;
}

// Names of the SysType 0 networks, in SatNo order rather than in the grid's ShowIdx order.
QStringList getNetWorkNameList(WorkingDatabase &db) {
    QStringList names;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT SatName FROM SatNetwork WHERE SysType=? ORDER BY SatNo"),
                 {kSatellite});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace vantor
