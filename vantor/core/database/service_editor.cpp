/*
 * Edits TV or radio channels: it describes the service grid, builds the network and transponder
 * tree that filters it, and adds, removes, clears and moves rows of SatService together with their
 * FavoriteListMember entries. Its state is the service type, the system type (0 satellite, 1
 * terrestrial) and an optional SatNo and TransportNo. chooseNode sets that state from a tree or
 * option key, scope() turns it into the grid filter, and updateMove rebuilds move_ after the type
 * or system changes, so renumbering stays within one (SysType, ServiceType). Every change runs
 * through runEdit over kTables under an UndoLog caption, and the adding paths first ask checkRoom
 * whether the file keeps another service.
 */
#include "service_editor.h"

#include "room.h"
#include "service_forms.h"
#include "undo_log.h"
#include "working_db.h"

#include "shell/prompter.h"

#include <cmath>

namespace vantor {

namespace {

// These are the SysType values stored in SatNetwork and SatService. The tree skips any other
// value, and chooseNode refuses it.
constexpr int kSatellite = 0;
constexpr int kTerrestrial = 1;
constexpr int64_t kMaxLcn = 16383; // 14-bit field

const QString kAddTitle = QStringLiteral("Add New Service");
const QString kServicesFull = QStringLiteral("The service list is full!!");
// These are the tables every edit here touches; they go to runEdit and are returned by moveTables.
const QStringList kTables = {QStringLiteral("SatService"), QStringLiteral("FavoriteListMember")};

// Clears both the column's sort field and its tie-break field, leaving every other setting as
// built.
ColumnDescriptor unsorted(ColumnDescriptor c) {
    c.sortField = nullptr;
    c.thenBy = nullptr;
    return c;
}

// The two grids differ only in the network column's caption. The key is SysType, ServiceType,
// ChannelNo, the same triple that removal and moves filter by.
GridDescriptor makeServiceGrid(const char *networkCaption) {
    using V = ValueLists;
    ColumnDescriptor channel = lockedColumn("ChannelNo", "CH No.", nullptr);
    ColumnDescriptor name{.field = "ServiceName",
                          .caption = "Service Name",
                          .widthTwips = 2000,
                          .kind = ColumnKind::Name,
                          .limit = kServiceNameLimit,
                          .sortField = "ServiceName",
                          .flagField = "FLAG"};
    // SatNo is hidden but still sortable, with ties broken by ChannelNo.
    ColumnDescriptor satNo = hiddenColumn("SatNo");
    satNo.sortField = "SatNo";
    satNo.thenBy = "ChannelNo";
    // The network name sorts by itself and then by ChannelNo, and is left-aligned.
    ColumnDescriptor satName = lockedColumn("SatName", networkCaption, "ChannelNo");
    satName.centred = false;
    return GridDescriptor{
        "SatService",
        {
            channel,
            lockedColumn("TransportNo", "TP No.", "ChannelNo"),
            satNo,
            satName,
            name,
            integerColumn("ServiceID", "Service ID", 65535, nullptr),
            integerColumn("pmtPID", "PMT PID", 8191, nullptr),
            integerColumn("pcrPID", "PCR PID", 8191, nullptr),
            unsorted(integerColumn("vidPID", "V.PID", 8191, nullptr)),
            unsorted(integerColumn("audPID", "A.PID", 8191, nullptr)),
            listColumn("ParentLock", "Parent Lock", &V::listLock, nullptr),
            listColumn("Scramble", "Scramble", &V::listScramble, nullptr),
            listColumn("Skip", "Skip", &V::listNy, nullptr),
            unsorted(listColumn("MultiAudio", "Multi-Audio", &V::listNy, nullptr)),
            unsorted(listColumn("audio_mode", "Audio Mode", &V::listStereo4, nullptr)),
            unsorted(integerColumn("AudioVol", "Audio Volumn", 255, nullptr)),
            unsorted(integerColumn("CASystemID", "CA System ID", 65535, nullptr)),
            unsorted(listColumn("VisibleService", "VisibleService", &V::listNy, nullptr)),
            integerColumn("LCN", "LCN", kMaxLcn, nullptr),
            unsorted(listColumn("LCNGet", "LCNGet", &V::listNy, nullptr)),
            unsorted(listColumn("LCNEnable", "LCNEnable", &V::listNy, nullptr)),
            hiddenColumn("ServiceType"),
            unsorted(listColumn("NumericSelect", "Numeric Select", &V::listNy, nullptr)),
            unsorted(listColumn("srvHD", "SD/HD", &V::listDefinition, nullptr)),
            listColumn("ServiceStatus", "ServiceStatus", &V::listEditFlag, nullptr),
            hiddenColumn("SysType"),
        },
        {QStringLiteral("SysType"), QStringLiteral("ServiceType"), QStringLiteral("ChannelNo")},
        "ChannelNo",
        "ChannelNo",
        4,
    };
}

// Terrestrial network 12 gives "ST0012" and satellite network 7 gives "SS0007". chooseNode reads
// the SatNo back from the four characters after the prefix.
QString networkKey(int sysType, int satNo) {
    return (sysType == kTerrestrial ? QStringLiteral("ST") : QStringLiteral("SS")) +
           QStringLiteral("%1").arg(satNo, 4, 10, QLatin1Char('0'));
}

// A satellite named "Astra" at 19.2 gives "Astra[19.2E]", while a terrestrial network shows only
// its name.
QString networkNodeText(const QString &name, double longitude, int sysType) {
    if (sysType == kTerrestrial)
        return name;
    return name + QStringLiteral("[") + QString::number(longitude, 'f', 1) + QStringLiteral("E]");
}

// "Astra[019.2] ": the longitude as "000.0".
QString networkChoiceText(const QString &name, double longitude) {
    // The number is padded from its absolute value and the sign is put in front afterwards, so -5
    // gives "Name[-005.0] " and the zero padding never swallows the minus sign.
    const QString digits =
        QStringLiteral("%1").arg(std::fabs(longitude), 5, 'f', 1, QLatin1Char('0'));
    return name + QStringLiteral("[") + (longitude < 0 ? QStringLiteral("-") : QString()) + digits +
           QStringLiteral("] ");
}

void warn(EditContext &ctx, const SqlError &e, const QString &title) {
    ctx.prompter.warn(e.message(), title);
}

} // namespace

// Any type other than kRadioService gets the TV grid. Both grids are built once, on first use.
const GridDescriptor &serviceGrid(int serviceType) {
    static const GridDescriptor kTvGrid = makeServiceGrid("Network Name.");
    static const GridDescriptor kRadioGrid = makeServiceGrid("Network Name");
    return serviceType == kRadioService ? kRadioGrid : kTvGrid;
}

// (5, 474000, 6875) gives "TP5 (  474000 KHz, 6875 KS)": the frequency is right-aligned in 8
// characters and the symbol rate in 5.
QString serviceTransponderText(int transportNo, qint64 frequency, qint64 symbolRate) {
    return QStringLiteral("TP") + QString::number(transportNo) + QStringLiteral(" (") +
           QStringLiteral("%1").arg(frequency, 8) + QStringLiteral(" KHz,") +
           QStringLiteral("%1").arg(symbolRate, 5) + QStringLiteral(" KS)");
}

// Unlike setServiceType, the constructor keeps the given type as it is.
ServiceEditor::ServiceEditor(int serviceType) : serviceType_(serviceType) {
    updateMove();
}

// Any value other than kRadioService becomes kTvService.
void ServiceEditor::setServiceType(int type) {
    serviceType_ = type == kRadioService ? kRadioService : kTvService;
    updateMove();
}

// The move renumbers SatService.ChannelNo within the current system and service type, and carries
// the same numbers into FavoriteListMember.ChannelNo. setServiceType and chooseNode call this
// after changing the state, so a move uses the type and system currently in force.
void ServiceEditor::updateMove() {
    const Scope numbers = numberScope();
    move_ = MoveDeclaration{"SatService",
                            "ChannelNo",
                            numbers,
                            nullptr,
                            {{"FavoriteListMember", "ChannelNo", numbers}}};
}

const GridDescriptor &ServiceEditor::descriptor() const {
    return serviceGrid(serviceType_);
}

// SatNo and TransportNo join the filter only when they are set, that is, at zero or above. After
// choosing "SS0003", the filter is the service type, SysType 0 and SatNo 3.
Scope ServiceEditor::scope() const {
    Scope s{{"ServiceType", serviceType_}, {"SysType", sysType_}};
    if (satNo_ >= 0)
        s.append({"SatNo", satNo_});
    if (transportNo_ >= 0)
        s.append({"TransportNo", transportNo_});
    return s;
}

// Channel numbers count per system and service type, not per network or transponder, so choosing a
// node never changes this scope.
Scope ServiceEditor::numberScope() const {
    return {{"SysType", sysType_}, {"ServiceType", serviceType_}};
}

QString ServiceEditor::itemName() const {
    return serviceType_ == kRadioService ? QStringLiteral("Radio Channel")
                                         : QStringLiteral("TV Channel");
}

const GridTexts &ServiceEditor::texts() const {
    static const GridTexts kTexts{
        QStringLiteral("WARNING!!"),
        QStringLiteral("Add New Service"),
        QStringLiteral("WARNING!!"),
        QString(),
        QStringLiteral("Move To..."),
        QString(),
        QStringLiteral("Please select one channel."),
    };
    return kTexts;
}

const QList<FormField> &ServiceEditor::addFields() const {
    return AddNewChannelForm::fieldList();
}

// There are two roots, DVB-T first and then DVB-S. A network appears only if it has services of
// the current type, and a transponder appears only if it carries such services on that network.
// Transponder keys extend the network key, as in "SS0003TP12", which chooseNode parses back.
GridTree ServiceEditor::tree(WorkingDatabase &db) {
    GridNode t{QStringLiteral("RT"), QStringLiteral("DVBT Network List"), {}};
    GridNode s{QStringLiteral("RS"), QStringLiteral("DVBS Network List"), {}};
    QSqlQuery n =
        db.query(QStringLiteral("SELECT SatNo, SatName, Longitude, SysType FROM SatNetwork "
                                "WHERE SatNo IN (SELECT SatNo FROM SatService WHERE "
                                "ServiceType=?) ORDER BY SatNo"),
                 {serviceType_});
    QSqlQuery tp = db.prepare(QStringLiteral(
        "SELECT TransportNo, Frequency, SymbolRate FROM SatTransponder WHERE TransportNo IN "
        "(SELECT DISTINCT TransportNo FROM SatService WHERE SatNo=? AND ServiceType=?) ORDER BY "
        "TransportNo"));
    while (n.next()) {
        const int sys = n.value(3).toInt();
        if (sys != kSatellite && sys != kTerrestrial)
            continue;
        const int satNo = n.value(0).toInt();
        GridNode net{networkKey(sys, satNo),
                     networkNodeText(n.value(1).toString(), n.value(2).toDouble(), sys),
                     {}};
        // The transponder query is prepared once and rebound for each network, with both its SatNo
        // and the service type.
        tp.bindValue(0, satNo);
        tp.bindValue(1, serviceType_);
        WorkingDatabase::run(tp);
        while (tp.next())
            net.children << GridNode{net.key + QStringLiteral("TP") + tp.value(0).toString(),
                                     serviceTransponderText(tp.value(0).toInt(),
                                                            tp.value(1).toLongLong(),
                                                            tp.value(2).toLongLong()),
                                     {}};
        (sys == kSatellite ? s : t).children << net;
    }
    // The DVB-T root is selected when it has networks, and otherwise the DVB-S root when that has
    // networks. An empty tree picks DVB-T when there are no satellite transponders and DVB-S
    // otherwise.
    QString initial;
    if (!t.children.isEmpty())
        initial = t.key;
    else if (!s.children.isEmpty())
        initial = s.key;
    else
        initial =
            db.countRows(QStringLiteral("FROM SatTransponder WHERE SysType=?"), {kSatellite}) == 0
                ? t.key
                : s.key;
    return {{t, s}, initial};
}

// Accepts the tree's keys: RT and RS, or ST or SS with four digits and an optional "TP" plus a
// number. It also accepts the option keys N<SatNo> and P<TransportNo>, which look up the system,
// and for P also the network, in the database. A bad number, an unknown network or transponder, an
// unknown prefix, a system other than 0 or 1, or a failing query returns false and leaves the
// state untouched. "SS0003TP12" gives satellite network 3, transponder 12.
bool ServiceEditor::chooseNode(WorkingDatabase &db, const QString &key) {
    int sysType = -1, satNo = -1, transportNo = -1;
    bool ok = true;
    try {
        if (key == QLatin1String("RT")) {
            sysType = kTerrestrial;
        } else if (key == QLatin1String("RS")) {
            sysType = kSatellite;
        } else if ((key.startsWith(QLatin1String("ST")) || key.startsWith(QLatin1String("SS"))) &&
                   key.size() >= 6) {
            sysType = key.startsWith(QLatin1String("ST")) ? kTerrestrial : kSatellite;
            satNo = key.mid(2, 4).toInt(&ok);
            // Anything after the four digits must start with "TP", so "SS0003XX5" is refused.
            if (ok && key.size() > 6) {
                if (key.mid(6, 2) != QLatin1String("TP"))
                    return false;
                transportNo = key.mid(8).toInt(&ok);
            }
        } else if (key.startsWith(QLatin1Char('N'))) {
            satNo = key.mid(1).toInt(&ok);
            QSqlQuery q =
                db.query(QStringLiteral("SELECT SysType FROM SatNetwork WHERE SatNo=?"), {satNo});
            if (q.next())
                sysType = q.value(0).toInt();
        } else if (key.startsWith(QLatin1Char('P'))) {
            transportNo = key.mid(1).toInt(&ok);
            QSqlQuery q = db.query(
                QStringLiteral("SELECT t.SatNo, n.SysType FROM SatTransponder AS t JOIN SatNetwork "
                               "AS n ON n.SatNo = t.SatNo WHERE t.TransportNo=?"),
                {transportNo});
            if (q.next()) {
                satNo = q.value(0).toInt();
                sysType = q.value(1).toInt();
            }
        }
    } catch (const SqlError &) {
        return false;
    }
    // sysType stays -1 when no branch or no query row set it, which refuses the key.
    if (!ok || (sysType != kSatellite && sysType != kTerrestrial))
        return false;
    // The three fields are replaced together, so choosing a root clears both SatNo and
    // TransportNo, and choosing a network clears the transponder.
    sysType_ = sysType;
    satNo_ = satNo;
    transportNo_ = transportNo;
    updateMove();
    return true;
}

// An N or P choice comes back in tree form: "P12" on satellite network 3 gives "SS0003TP12".
QString ServiceEditor::node() const {
    if (satNo_ < 0)
        return sysType_ == kTerrestrial ? QStringLiteral("RT") : QStringLiteral("RS");
    const QString net = networkKey(sysType_, satNo_);
    return transportNo_ >= 0 ? net + QStringLiteral("TP") + QString::number(transportNo_) : net;
}

void ServiceEditor::chooseNodeOf(WorkingDatabase &, int) {
    // Numbers already count within the node's system type: the node stays.
}

// The second field of each option is the key prefix chooseNode understands: N and P are followed
// by a number, while RS and RT stand alone.
const QList<NodeOption> &ServiceEditor::nodeOptions() const {
    static const QList<NodeOption> kOptions = {
        {"net", "N", true, "the services of the network with this SatNo"},
        {"tp", "P", true, "the services of the transponder with this TransportNo"},
        {"dvbs", "RS", false, "DVB-S services (the default)"},
        {"dvbt", "RT", false, "DVB-T services"},
    };
    return kOptions;
}

const QList<EditorSwitch> &ServiceEditor::switches() const {
    static const QList<EditorSwitch> kSwitches = {
        {"tv", "TV services (the default)"},
        {"radio", "radio services"},
    };
    return kSwitches;
}

// Unknown names are ignored and leave the type as it was.
void ServiceEditor::setSwitch(const QString &name) {
    if (name == QLatin1String("tv"))
        setServiceType(kTvService);
    else if (name == QLatin1String("radio"))
        setServiceType(kRadioService);
}

// Adding needs at least one network of the current system that has a transponder, because the form
// picks a network and then one of its transponders. A failing query counts as "no".
bool ServiceEditor::canAdd(WorkingDatabase &db) {
    try {
        return db.countRows(QStringLiteral("FROM SatNetwork WHERE SysType=? AND SatNo IN (SELECT "
                                           "SatNo FROM SatTransponder)"),
                            {sysType_}) > 0;
    } catch (const SqlError &) {
        return false;
    }
}

// Room is checked before the form is built, so a full list stops here. With channels 1 to 40, the
// form offers numbers from 1 to 41, where 41 appends the channel at the end.
std::unique_ptr<EditForm> ServiceEditor::addForm(EditContext &ctx) {
    AddNewChannelForm::Setup setup;
    setup.serviceType = serviceType_;
    setup.sysType = sysType_;
    setup.satNo = satNo_;
    setup.transportNo = transportNo_;
    try {
        if (!checkRoom(ctx.db, ctx.prompter, RoomKind::Services, kServicesFull, kAddTitle))
            return nullptr;
        QSqlQuery n = ctx.db.query(
            QStringLiteral("SELECT SatNo, SatName, Longitude FROM SatNetwork WHERE SysType=? AND "
                           "SatNo IN (SELECT SatNo FROM SatTransponder) ORDER BY SatNo"),
            {sysType_});
        // Unlike the tree, these transponder choices are unpadded, as in "TP12 (11778000,27500)".
        QSqlQuery tp = ctx.db.prepare(QStringLiteral(
            "SELECT TransportNo, Frequency, SymbolRate FROM SatTransponder WHERE SatNo=? ORDER "
            "BY TransportNo, SatNo"));
        while (n.next()) {
            ChannelNetworkChoice c{n.value(0).toInt(),
                                   networkChoiceText(n.value(1).toString(), n.value(2).toDouble()),
                                   {}};
            tp.bindValue(0, c.satNo);
            WorkingDatabase::run(tp);
            while (tp.next())
                c.transponders << ChannelTransponderChoice{
                    tp.value(0).toInt(), QStringLiteral("TP") + tp.value(0).toString() +
                                             QStringLiteral(" (") + tp.value(1).toString() +
                                             QStringLiteral(",") + tp.value(2).toString() +
                                             QStringLiteral(")")};
            setup.networks << c;
        }
        setup.upper = maxNumber(ctx.db) + 1;
        setup.lower = std::max(minNumber(ctx.db), 1);
    } catch (const SqlError &e) {
        warn(ctx, e, kAddTitle);
        return nullptr;
    }
    return std::make_unique<AddNewChannelForm>(setup);
}

// Room is checked again here, because the working tables may have changed since the form opened.
EditResult ServiceEditor::add(EditContext &ctx, EditForm &form) {
    auto &f = static_cast<AddNewChannelForm &>(form);
    using F = AddNewChannelForm;
    if (!checkRoom(ctx.db, ctx.prompter, RoomKind::Services, kServicesFull, kAddTitle))
        return {EditOutcome::Refused, 0};
    int target = 0;
    const UndoLog::Caption named(ctx.db, addCaption());
    const EditOutcome o = runEdit(ctx, kAddTitle, kTables, [&] {
        // The service is inserted at the end and then moved to the number asked for, which is
        // clamped to 1..n. With channels 1 to 10, asking for 4 inserts 11 and moves it to 4, while
        // asking for 50 leaves it at 11.
        const int n = maxNumber(ctx.db) + 1;
        target = std::clamp(f.channelNo(), 1, n);
        // The name stays empty when the network is not found.
        QString satName;
        {
            QSqlQuery q = ctx.db.query(
                QStringLiteral("SELECT SatName FROM SatNetwork WHERE SatNo=?"), {f.satNo()});
            if (q.next())
                satName = q.value(0).toString();
        }
        // Every existing LCN in the table, of any type, is raised by one, and the inserted row
        // takes LCN 1 along with NumericSelect 1.
        ctx.db.exec(QStringLiteral("UPDATE SatService SET LCN=LCN+1"));
        ctx.db.exec(
            QStringLiteral(
                "INSERT INTO SatService (ChannelNo,TransportNo,SatNo,SatName, Temp, ServiceType, "
                "ServiceName, ServiceID, pmtPID, pcrPID, vidPID, audPID,OLCN, ParentLock, "
                "Scramble, Skip, MultiAudio ,ADPid ,ADStreamType ,AudioPIDChanged ,AudioLang "
                ",audio_mode, AudioVol, FLAG, CASystemID, PCN, VisibleService,LCN,LCNGet,"
                "LCNEnable,Collison,UserModify,AudioStreamType,VideoStreamType,NumericSelect,"
                "srvHD,ServiceStatus,SysType) VALUES (?,?,?,?,'0',?,?,?,?,?,?,?,0,?,?,0,0,0,0,0,'',"
                "?,?,0,0,0,0,1,0,0,0,0,0,0,1,0,0,?)"),
            {n, f.transportNo(), f.satNo(), satName, serviceType_, f.programName(),
             f.value(F::kServiceId), f.value(F::kPmtPid), f.value(F::kPcrPid),
             f.value(F::kVideoPid), f.value(F::kAudioPid), f.value(F::kLock), f.value(F::kScramble),
             f.value(F::kAudioMode), f.value(F::kAudioVol), sysType_});
        // Channels and favourite members from the target up move up by one.
        moveRow(ctx.db, move_, n, target);
    });
    if (o != EditOutcome::Done)
        return {o, 0};
    // The tree then shows the transponder the service went to.
    satNo_ = f.satNo();
    transportNo_ = f.transportNo();
    return {o, target};
}

// Confirmation comes first, so an empty selection still asks before returning Unchanged.
EditResult ServiceEditor::remove(EditContext &ctx, const QList<int> &numbers) {
    const QString title = QStringLiteral("Remove Selected Channel");
    if (ctx.prompter.ask(QStringLiteral("Are you sure to remove the selected channel(s)?"), title,
                         PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
        return {EditOutcome::Cancelled, 0};
    if (numbers.isEmpty())
        return {EditOutcome::Unchanged, 0};
    const UndoLog::Caption named(ctx.db, removeCaption(numbers));
    return {runEdit(ctx, title, kTables,
                    [&] {
                        auto &db = ctx.db;
                        // The temp table survives between calls. It is emptied before and after
                        // each use so that earlier picks never leak into the next removal.
                        db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS removedChannel "
                                               "(ChannelNo NUMERIC PRIMARY KEY, LCN NUMERIC)"));
                        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.ixRemovedLcn ON "
                                               "removedChannel (LCN)"));
                        db.exec(QStringLiteral("DELETE FROM temp.removedChannel"));
                        // Each LCN as the table holds it, whatever the grid shows.
                        QSqlQuery pick = db.prepare(QStringLiteral(
                            "INSERT OR IGNORE INTO temp.removedChannel (ChannelNo, LCN) SELECT "
                            "ChannelNo, LCN FROM SatService WHERE SysType=? AND ServiceType=? "
                            "AND ChannelNo=?"));
                        for (int c : numbers) {
                            pick.bindValue(0, sysType_);
                            pick.bindValue(1, serviceType_);
                            pick.bindValue(2, c);
                            WorkingDatabase::run(pick);
                        }
                        const QVariantList scope{sysType_, serviceType_};
                        // Favourite members go first, while the services they refer to still
                        // exist.
                        for (const char *table : {"FavoriteListMember", "SatService"})
                            db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table) +
                                        QStringLiteral(" WHERE SysType=? AND ServiceType=? AND "
                                                       "ChannelNo IN (SELECT ChannelNo FROM "
                                                       "temp.removedChannel)"),
                                    scope);
                        // Removing LCN l lowers every LCN above l by one; one by one or all
                        // at once, an LCN x loses the number of removed LCNs below x.
                        db.exec(QStringLiteral(
                            "UPDATE SatService SET LCN = LCN - (SELECT COUNT(*) FROM "
                            "temp.removedChannel AS r WHERE r.LCN < SatService.LCN) WHERE LCN > "
                            "(SELECT MIN(LCN) FROM temp.removedChannel)"));
                        db.exec(QStringLiteral("DELETE FROM temp.removedChannel"));
                        // Renumbering closes the gaps the deleted channel numbers left.
                        db.renumberChannels();
                    }),
            0};
}

// Deletes the services in the current scope, which may be a whole system, one network or one
// transponder. It then deletes every favourite member that no longer matches any service, and
// renumbers the channels.
EditResult ServiceEditor::clear(EditContext &ctx) {
    const QString title = QStringLiteral("Clear Selected Item");
    if (ctx.prompter.ask(QStringLiteral("Are you sure to Clear the selected Item?"), title,
                         PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
        return {EditOutcome::Cancelled, 0};
    const Scope s = scope();
    const UndoLog::Caption named(ctx.db, clearCaption());
    return {runEdit(ctx, title, kTables,
                    [&] {
                        ctx.db.exec(QStringLiteral("DELETE FROM SatService WHERE ") + scopeSql(s),
                                    scopeBinds(s));
                        ctx.db.exec(QStringLiteral(
                            "DELETE FROM FavoriteListMember WHERE NOT EXISTS (SELECT 1 FROM "
                            "SatService AS s WHERE s.SysType = FavoriteListMember.SysType AND "
                            "s.ServiceType = FavoriteListMember.ServiceType AND s.ChannelNo = "
                            "FavoriteListMember.ChannelNo)"));
                        ctx.db.renumberChannels();
                    }),
            0};
}

QStringList ServiceEditor::moveTables() const {
    return kTables;
}

// The LCN follows the channel number. If `from` holds LCN 8 and moves to 3, LCNs 3 to 7 become 4
// to 8 and the moved service takes 3. If it holds LCN 2 and moves to 5, LCNs 3 to 5 become 2 to 4
// and it takes 5. An unknown `from` returns false before anything changes.
bool ServiceEditor::moveStep(WorkingDatabase &db, int from, int to) {
    const QVariantList key{sysType_, serviceType_};
    QSqlQuery q = db.query(QStringLiteral("SELECT LCN FROM SatService WHERE SysType=? AND "
                                          "ServiceType=? AND ChannelNo=?"),
                           key + QVariantList{from});
    if (!q.next())
        return false;
    const qint64 lcn = q.value(0).toLongLong();
    // The moved service is named by its channel number, so services sharing its LCN (or
    // having LCN 0) keep theirs.
    if (lcn >= to)
        db.exec(QStringLiteral("UPDATE SatService SET LCN=LCN+1 WHERE SysType=? AND "
                               "ServiceType=? AND LCN>=? AND LCN<? AND ChannelNo<>?"),
                key + QVariantList{to, lcn, from});
    else
        db.exec(QStringLiteral("UPDATE SatService SET LCN=LCN-1 WHERE SysType=? AND "
                               "ServiceType=? AND LCN>? AND LCN<=? AND ChannelNo<>?"),
                key + QVariantList{lcn, to, from});
    db.exec(QStringLiteral("UPDATE SatService SET LCN=? WHERE SysType=? AND ServiceType=? AND "
                           "ChannelNo=?"),
            QVariantList{to} + key + QVariantList{from});
    // Only after the LCNs are settled are the channel numbers and their favourite members moved by
    // the shared move declaration.
    return moveRow(db, move_, from, to);
}

} // namespace vantor
