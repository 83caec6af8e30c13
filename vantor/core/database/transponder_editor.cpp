/*
 * Implements the transponder grid editor: two column sets picked by the current system type, a
 * tree of DVB-T and DVB-S roots with network nodes under them, and the add, remove and clear
 * edits. The only state is sysType_ and satNo_. chooseNode, add and chooseNodeOf change them, and
 * descriptor, scope, node, canAdd, nodeTakesAdd, addForm and clear read them. Add, remove and
 * clear each run their writes inside runEdit over kTables, under an UndoLog caption. Add inserts
 * at the end and then moves the row to the requested number; remove and clear finish with
 * renumberTransponders.
 */
#include "transponder_editor.h"

#include "network_editor.h"
#include "room.h"
#include "transponder_forms.h"
#include "undo_log.h"
#include "working_db.h"

#include "shell/prompter.h"

namespace vantor {

namespace {

// System type codes as stored in the SysType columns of SatNetwork and SatTransponder; the tree
// files 0 under "DVBS Networks" and 1 under "DVBT Networks".
constexpr int kSatellite = 0;
constexpr int kTerrestrial = 1;

// Shared by the add form's title, the room check and the error prompts of add.
const QString kAddTitle = QStringLiteral("Add New Transport");
const QString kTranspondersFull = QStringLiteral("The transport list is full!!");
// The tables handed to runEdit by add, remove and clear; clear deletes from all three.
const QStringList kTables = {QStringLiteral("SatTransponder"), QStringLiteral("SatService"),
                             QStringLiteral("FavoriteListMember")};

// The three column helpers pass "TransportNo" as the last field name, so every column of both
// grids is tied to the same number field.
ColumnDescriptor locked(const char *field, const char *caption) {
    return lockedColumn(field, caption, "TransportNo");
}

ColumnDescriptor typed(const char *field, const char *caption, int64_t maximum) {
    return integerColumn(field, caption, maximum, "TransportNo");
}

// A widthTwips of 0 is the default that the DVB-S list columns use.
ColumnDescriptor listed(const char *field, const char *caption, QStringList ValueLists::*list,
                        int widthTwips = 0) {
    return listColumn(field, caption, list, "TransportNo", widthTwips);
}

} // namespace

// DVB-S column set: SatNo and SysType are hidden, SatName is locked, and the typed numbers stop at
// 65535 to match 16-bit record fields.
const GridDescriptor &dvbsTransponderGrid() {
    static const GridDescriptor kDescriptor{
        "SatTransponder",
        {
            {.field = "TransportNo",
             .caption = "Transport No.",
             .centred = true,
             .extraTwips = 500,
             .sortField = "TransportNo"},
            hiddenColumn("SatNo"),
            locked("SatName", "Network Name"),
            typed("Frequency", "Frequency (MHz)", 65535),
            typed("SymbolRate", "Symbol Rate (KS)", 65535),
            listed("Polarization", "Polarization", &ValueLists::listHv),
            listed("isHD", "SD/HD", &ValueLists::listDefinition),
            typed("OrgNID", "Orignal Network ID", 65535),
            typed("TSID", "Transponder ID", 65535),
            // 16 bits in the record: a larger value would wrap on save.
            typed("NID", "Network ID", 65535),
            hiddenColumn("SysType"),
        },
        {QStringLiteral("TransportNo")},
        "TransportNo",
        "TransportNo",
        2,
    };
    return kDescriptor;
}

// Built in a lambda because the bandwidth column needs codePastList set after listed() returns,
// which an initializer list cannot do.
const GridDescriptor &dvbtTransponderGrid() {
    static const GridDescriptor kDescriptor = [] {
        ColumnDescriptor bandwidth =
            listed("SymbolRate", "Bandwidth(MHz)", &ValueLists::listBandwidth);
        bandwidth.codePastList = true;
        return GridDescriptor{
            "SatTransponder",
            {
                {.field = "TransportNo",
                 .caption = "Transport No.",
                 .centred = true,
                 .extraTwips = 500,
                 .sortField = "TransportNo"},
                hiddenColumn("SatNo"),
                locked("SatName", "Network Name"),
                typed("Frequency", "Frequency(KHz)", 16777215),
                bandwidth,
                listed("Priority", "Priority", &ValueLists::listPriority, 1700),
                listed("Const", "Const", &ValueLists::listConstellation, 1700),
                listed("HPCodeRate", "HPCodeRate", &ValueLists::listCodeRate, 1200),
                listed("LPCodeRate", "LPCodeRate", &ValueLists::listCodeRate, 1200),
                listed("GI", "GI", &ValueLists::listGuard, 1200),
                listed("FFT", "FFT", &ValueLists::listFft, 1200),
                listed("Hierarchy", "Hierarchy", &ValueLists::listHierarchy, 1700),
                typed("SignalQuality", "SignalQuality", 255),
                typed("OrgNID", "Orignal Network ID", 65535),
                typed("TSID", "Transponder ID", 65535),
                typed("NID", "Network ID", 65535),
                hiddenColumn("SysType"),
            },
            {QStringLiteral("TransportNo")},
            "TransportNo",
            "TransportNo",
            2,
        };
    }();
    return kDescriptor;
}

// One decimal, always with an E suffix: ("Astra", 19.2, 0) gives "Astra[19.2E]" and longitude 5
// gives "[5.0E]". Any other sysType returns the name alone.
QString transponderNodeText(const QString &name, double longitude, int sysType) {
    if (sysType == kSatellite)
        return name + QStringLiteral("[") + QString::number(longitude, 'f', 1) +
               QStringLiteral("E]");
    return name;
}

// Any sysType other than terrestrial, including unknown codes, gets the DVB-S columns.
const GridDescriptor &TransponderEditor::descriptor() const {
    return sysType_ == kTerrestrial ? dvbtTransponderGrid() : dvbsTransponderGrid();
}

// A network node filters the grid by SatNo; a root filters it by SysType.
Scope TransponderEditor::scope() const {
    if (satNo_ >= 0)
        return {{"SatNo", satNo_}};
    return {{"SysType", sysType_}};
}

const GridTexts &TransponderEditor::texts() const {
    static const GridTexts kTexts{
        QStringLiteral("Refresh Transport Data"),
        kAddTitle,
        QStringLiteral("WARNING!!"),
        QStringLiteral("Please only select one satellite to move."),
        QStringLiteral("Move to..."),
        QStringLiteral("TP No."),
    };
    return kTexts;
}

const MoveDeclaration *TransponderEditor::moveDeclaration() const {
    // Numbers are global: a move can pass transponders of other networks; services follow.
    static const MoveDeclaration kMove{
        "SatTransponder", "TransportNo", {}, nullptr, {{"SatService", "TransportNo", {}}},
    };
    return &kMove;
}

const QList<FormField> &TransponderEditor::addFields() const {
    return AddNewTransportForm::allFields();
}

// Lists only networks that own at least one transponder, ordered by SatNo, keyed "S" plus SatNo;
// networks whose SysType is neither 0 nor 1 are dropped. The roots come DVB-T first.
GridTree TransponderEditor::tree(WorkingDatabase &db) {
    GridNode t{QStringLiteral("RT"), QStringLiteral("DVBT Networks"), {}};
    GridNode s{QStringLiteral("RS"), QStringLiteral("DVBS Networks"), {}};
    QSqlQuery q = db.query(QStringLiteral("SELECT SatNo, SatName, Longitude, SysType FROM "
                                          "SatNetwork WHERE SatNo IN (SELECT SatNo FROM "
                                          "SatTransponder) ORDER BY SatNo"));
    while (q.next()) {
        const int sys = q.value(3).toInt();
        GridNode n{QStringLiteral("S") + q.value(0).toString(),
                   transponderNodeText(q.value(1).toString(), q.value(2).toDouble(), sys),
                   {}};
        if (sys == kSatellite)
            s.children << n;
        else if (sys == kTerrestrial)
            t.children << n;
    }
    // "RS" is chosen only when DVB-S has networks and DVB-T has none; in every other case,
    // including an empty tree, the tree starts on "RT".
    const QString initial =
        !s.children.isEmpty() && t.children.isEmpty() ? QStringLiteral("RS") : QStringLiteral("RT");
    return {{t, s}, initial};
}

// "RS" and "RT" are tested before the "S" prefix. "S12" reads network 12's SysType; a bare "S",
// non-numeric digits, an unknown network, any other key or an SQL error all return false. The
// selection changes only on success.
bool TransponderEditor::chooseNode(WorkingDatabase &db, const QString &key) {
    int sysType = -1, satNo = -1;
    if (key == QLatin1String("RS")) {
        sysType = kSatellite;
    } else if (key == QLatin1String("RT")) {
        sysType = kTerrestrial;
    } else if (key.startsWith(QLatin1Char('S'))) {
        bool ok = false;
        satNo = key.mid(1).toInt(&ok);
        if (!ok)
            return false;
        try {
            QSqlQuery q =
                db.query(QStringLiteral("SELECT SysType FROM SatNetwork WHERE SatNo=?"), {satNo});
            if (q.next())
                sysType = q.value(0).toInt();
        } catch (const SqlError &) {
            return false;
        }
    }
    // Also rejects a network found with a SysType other than 0 or 1.
    if (sysType != kSatellite && sysType != kTerrestrial)
        return false;
    sysType_ = sysType;
    satNo_ = satNo;
    return true;
}

// The inverse of chooseNode: a network node gives "S" plus SatNo, a root gives "RT" or "RS".
QString TransponderEditor::node() const {
    if (satNo_ >= 0)
        return QStringLiteral("S") + QString::number(satNo_);
    return sysType_ == kTerrestrial ? QStringLiteral("RT") : QStringLiteral("RS");
}

// Selects the root of the transponder's type, not its network. An unknown number or an SQL error
// leaves the selection as it was.
void TransponderEditor::chooseNodeOf(WorkingDatabase &db, int number) {
    try {
        QSqlQuery q = db.query(
            QStringLiteral("SELECT SysType FROM SatTransponder WHERE TransportNo=?"), {number});
        if (q.next())
            chooseNode(db, q.value(0).toInt() == kTerrestrial ? QStringLiteral("RT")
                                                              : QStringLiteral("RS"));
    } catch (const SqlError &) {
    }
}

const QList<NodeOption> &TransponderEditor::nodeOptions() const {
    static const QList<NodeOption> kOptions = {
        {"net", "S", true, "the transponders of the network with this SatNo"},
        {"dvbs", "RS", false, "all DVB-S transponders"},
        {"dvbt", "RT", false, "all DVB-T transponders"},
    };
    return kOptions;
}

// A root needs a network of its type, even one without transponders, so the form has a network to
// default to. An SQL error means no add.
bool TransponderEditor::canAdd(WorkingDatabase &db) {
    if (satNo_ >= 0)
        return true;
    try {
        return db.countRows(QStringLiteral("FROM SatNetwork WHERE SysType=?"), {sysType_}) > 0;
    } catch (const SqlError &) {
        return false;
    }
}

// Unlike canAdd, this lets an SQL error from countRows propagate to the caller.
bool TransponderEditor::nodeTakesAdd(WorkingDatabase &db) {
    if (satNo_ >= 0)
        return true;
    return db.countRows(QStringLiteral("FROM SatNetwork WHERE SysType=? AND SatNo IN (SELECT "
                                       "SatNo FROM SatTransponder)"),
                        {sysType_}) == 0;
}

// Returns nullptr without a form when the table is full, no network fits, or a query fails; failed
// queries are shown as a warning.
std::unique_ptr<EditForm> TransponderEditor::addForm(EditContext &ctx) {
    int satNo = satNo_, sysType = sysType_;
    QList<NetworkChoice> networks;
    int maxNo = 0, minNo = 0;
    try {
        if (!checkRoom(ctx.db, ctx.prompter, RoomKind::Transponders, kTranspondersFull, kAddTitle))
            return nullptr;
        // The ORDER BY sorts networks that own transponders first, then by lowest SatNo.
        if (satNo < 0) {
            // A root: its first network with transponders, else its first network.
            QSqlQuery first = ctx.db.query(
                QStringLiteral("SELECT SatNo FROM SatNetwork WHERE SysType=? ORDER BY SatNo IN "
                               "(SELECT SatNo FROM SatTransponder) DESC, SatNo LIMIT 1"),
                {sysType_});
            if (!first.next())
                return nullptr; // no network of the system type
            satNo = first.value(0).toInt();
        }
        // The network's own SysType decides the frame, so on a network node it can differ from
        // sysType_.
        QSqlQuery q =
            ctx.db.query(QStringLiteral("SELECT SysType FROM SatNetwork WHERE SatNo=?"), {satNo});
        if (!q.next())
            return nullptr; // no network of the system type
        sysType = q.value(0).toInt();
        if (sysType != kSatellite && sysType != kTerrestrial)
            return nullptr;
        // Only DVB-S networks are listed, because only the DVB S frame offers a SatName choice.
        QSqlQuery n = ctx.db.query(QStringLiteral("SELECT SatNo, SatName FROM SatNetwork WHERE "
                                                  "SysType=? ORDER BY SatNo"),
                                   {kSatellite});
        while (n.next())
            networks << NetworkChoice{n.value(0).toInt(), n.value(1).toString()};
        // The form starts on the next free number and accepts minNo..maxNo. For example, if
        // maxNumber returns 40, the form offers 41, and minNo never drops below 1.
        maxNo = maxNumber(ctx.db) + 1;
        minNo = std::max(minNumber(ctx.db), 1);
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), kAddTitle);
        return nullptr;
    }
    return std::make_unique<AddNewTransportForm>(sysType, maxNo, minNo, satNo, networks);
}

// The room is checked again at OK time; a full table refuses the edit without writing.
EditResult TransponderEditor::add(EditContext &ctx, EditForm &form) {
    auto &f = static_cast<AddNewTransportForm &>(form);
    if (!checkRoom(ctx.db, ctx.prompter, RoomKind::Transponders, kTranspondersFull, kAddTitle))
        return {EditOutcome::Refused, 0};
    const int satNo = f.satId();
    int target = 0;
    const UndoLog::Caption named(ctx.db, addCaption());
    const EditOutcome o = runEdit(ctx, kAddTitle, kTables, [&] {
        // The row is always inserted at max+1 and then moved. A requested number above n is
        // clamped to n, e.g. 100 with 40 rows gives 41, so the move goes from 41 to 41.
        const int n = maxNumber(ctx.db) + 1;
        target = std::clamp(f.number(), 1, n);
        // SatName is copied from the network at insert time and stays empty if the network row is
        // missing.
        QString name;
        {
            QSqlQuery q = ctx.db.query(
                QStringLiteral("SELECT SatName FROM SatNetwork WHERE SatNo=?"), {satNo});
            if (q.next())
                name = q.value(0).toString();
        }
        using F = AddNewTransportForm;
        // Choice fields are stored as list positions via value(). Columns the form lacks are fixed
        // at 0: DVB-T Priority, SignalQuality, OrgNID, TSID and NID; DVB-S isHD and NID.
        if (f.sysType() == kTerrestrial)
            ctx.db.exec(QStringLiteral("INSERT INTO SatTransponder (TransportNo, SatNo,SatName,"
                                       "Frequency, SymbolRate, Priority, Const,HPCodeRate, "
                                       "LPCodeRate, GI, FFT,Hierarchy, SignalQuality, "
                                       "OrgNID,TSID,NID,SysType) VALUES "
                                       "(?,?,?,?,?,0,?,?,?,?,?,?,0,0,0,0,?)"),
                        {n, satNo, name, f.value(F::kFrequency), f.value(F::kBandwidth),
                         f.value(F::kConstellation), f.value(F::kHpCodeRate),
                         f.value(F::kLpCodeRate), f.value(F::kGi), f.value(F::kFft),
                         f.value(F::kHierarchy), kTerrestrial});
        else
            ctx.db.exec(QStringLiteral("INSERT INTO SatTransponder (TransportNo, SatNo,SatName,"
                                       "Frequency, SymbolRate, Polarization,isHD,OrgNID, TSID,"
                                       "NID,SysType) VALUES (?,?,?,?,?,?,0,?,?,0,?)"),
                        {n, satNo, name, f.value(F::kFreqS), f.value(F::kSymbolRate),
                         f.value(F::kPolarization), f.value(F::kOnid), f.value(F::kTsid),
                         kSatellite});
        // Because the move declaration has SatService following, the row's services move with it.
        moveRow(ctx.db, *moveDeclaration(), n, target);
    });
    if (o != EditOutcome::Done)
        return {o, 0};
    // The tree then shows the network the transponder went to.
    sysType_ = f.sysType();
    satNo_ = satNo;
    return {o, target};
}

EditResult TransponderEditor::remove(EditContext &ctx, const QList<int> &numbers) {
    const QString title = QStringLiteral("Remove Selected TP(s)");
    if (ctx.prompter.ask(QStringLiteral("Are you sure to remove the transport(s)?"), title,
                         PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
        return {EditOutcome::Cancelled, 0};
    // Each number is resolved to its owning network before anything is written, so a failing
    // lookup aborts the edit with no changes.
    QList<std::pair<int, int>> rows; // (SatNo, TransportNo)
    try {
        for (int no : numbers) {
            QSqlQuery q = ctx.db.query(
                QStringLiteral("SELECT SatNo FROM SatTransponder WHERE TransportNo=?"), {no});
            // Unknown numbers are skipped and a repeated number is kept once.
            if (q.next() && !rows.contains({q.value(0).toInt(), no}))
                rows.append({q.value(0).toInt(), no});
        }
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), title);
        return {EditOutcome::Failed, 0};
    }
    // When no number matched, no undo caption is opened and nothing runs.
    if (rows.isEmpty())
        return {EditOutcome::Unchanged, 0};
    const UndoLog::Caption named(ctx.db, removeCaption(numbers));
    return {runEdit(ctx, title, kTables,
                    [&] {
                        for (const auto &[s, n] : rows)
                            ctx.db.deleteTransponder(s, n);
                        // Renumbering runs once, after all deletes.
                        ctx.db.renumberTransponders();
                    }),
            0};
}

EditResult TransponderEditor::clear(EditContext &ctx) {
    const QString title = QStringLiteral("Remove All Transports");
    QString text;
    // Starts from the current type but is replaced by the network's own SysType, which the
    // favourites delete needs.
    int networkType = sysType_;
    if (satNo_ < 0) {
        text = sysType_ == kTerrestrial ? QStringLiteral("DVBT Networks")
                                        : QStringLiteral("DVBS Networks");
    } else {
        try {
            QSqlQuery q = ctx.db.query(
                QStringLiteral("SELECT SatName, Longitude, SysType FROM SatNetwork WHERE SatNo=?"),
                {satNo_});
            // If the network lookup finds nothing or fails, text stays empty and the question is
            // still asked.
            if (q.next()) {
                networkType = q.value(2).toInt();
                text =
                    transponderNodeText(q.value(0).toString(), q.value(1).toDouble(), networkType);
            }
        } catch (const SqlError &) {
        }
    }
    if (ctx.prompter.ask(QStringLiteral("Are you sure to remove all transports in ") + text +
                             QStringLiteral("?"),
                         title, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
        return {EditOutcome::Cancelled, 0};
    const UndoLog::Caption named(ctx.db, clearCaption());
    return {
        runEdit(
            ctx, title, kTables,
            [&] {
                if (satNo_ >= 0) {
                    ctx.db.exec(QStringLiteral("DELETE * FROM SatTransponder WHERE SatNo=?"),
                                {satNo_});
                    // Favourite members go before SatService because the subquery reads the
                    // services being removed; ServiceType values 0 through 2 are each cleared.
                    for (int t = 0; t <= 2; ++t)
                        ctx.db.exec(
                            QStringLiteral("DELETE * FROM FavoriteListMember WHERE "
                                           "ServiceType=? AND SysType=? AND ChannelNo IN "
                                           "(SELECT ChannelNo FROM SatService WHERE SatNo=? "
                                           "AND ServiceType=? AND SysType=?)"),
                            {t, networkType, satNo_, t, networkType});
                    ctx.db.exec(QStringLiteral("DELETE * FROM SatService WHERE SatNo=?"), {satNo_});
                } else {
                    // A root clears all three tables by SysType; SatNetwork rows are not touched.
                    for (const char *table : {"SatTransponder", "FavoriteListMember", "SatService"})
                        ctx.db.exec(QStringLiteral("DELETE * FROM ") + QLatin1String(table) +
                                        QStringLiteral(" WHERE SysType=?"),
                                    {sysType_});
                }
                ctx.db.renumberTransponders();
            }),
        0};
}

// A single action, "batch", that reads a .txt file.
const QList<FileAction> &TransponderEditor::fileActions() const {
    static const QList<FileAction> kActions = {
        {"batch", "Batch Add ", "txt",
         "add DVB-S transponders from a text file of satellite blocks"},
    };
    return kActions;
}

// An unknown verb returns a default-constructed result.
FileActionResult TransponderEditor::runFileAction(EditContext &ctx, const QString &verb,
                                                  const QString &path) {
    if (verb == QLatin1String("batch"))
        return batchAdd(ctx, path);
    return {};
}

} // namespace vantor
