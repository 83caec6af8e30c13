/*
 * Writes chosen networks, with their transponders and services, to a service file and reads such a
 * file back into the database. Export builds three IniWriter parts (TITLE, the Net list, then each
 * network's transponder section followed by its service sections) and joins them in that order.
 * Import runs in steps. loadServiceFile lists the file's networks and reports repeated names, and
 * checkImportNetwork asks for each network whether to overwrite. importServices then reads and
 * checks every picked block with readNetBlock before insertNetBlock writes them inside one
 * refusable edit. The ExchangeField lists fix both the order of values in a line and the columns
 * of the statements.
 */
#include "service_file.h"

#include "exchange_text.h"

#include "database/bulk_statement.h"
#include "database/network_editor.h"
#include "database/record_bridge.h"
#include "database/room.h"
#include "database/service_editor.h"
#include "database/transponder_editor.h"
#include "database/working_db.h"
#include "editing/edit_command.h"
#include "shell/file_replace.h"
#include "shell/ini_file.h"
#include "shell/prompter.h"

#include "dbcodec.h"

#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace vantor {

namespace {

// SysType values: parseNetLine accepts 0 to 2, but readNetBlock reads transponders only for these
// two.
constexpr int kSatellite = 0;
constexpr int kTerrestrial = 1;

const QString kNote = QStringLiteral(
    "SatName and ServiceName can not directly contain '\uFF0C' \uFF0CHere '@#' representatives "
    "'\uFF0C'");
const QString kNetField = QStringLiteral(",SatName,Longitude,NimNo,SysType,TunerNo");
const QString kDvbsTpFieldKey = QStringLiteral("TP Field(dvb-s)");
const QString kDvbtTpFieldKey = QStringLiteral("TP Field(dvb-t)");
// The spaces inside the field lines are written as they stand; fieldNames trims each name, so
// import still matches them.
const QString kDvbsTpField =
    QStringLiteral(",Frequency, SymbolRate, Polarization,isHD,OrgNID , TSID,NID");
const QString kDvbtTpField =
    QStringLiteral(",Frequency, BandWidth,Priority ,Const ,HPCodeRate ,LPCodeRate ,GI ,FFT "
                   ",Hierarchy ,SignalQuality ,OrgNID , TSID,NID ");
const QString kSrvField =
    QStringLiteral(",ServiceName,ServiceID,pmtPID,pcrPID,vidPID, audPID,ParentLock, Scramble,Skip, "
                   "MultiAudio,audio_mode,AudioVol,CASystemID,VisibleService,LCN,LCNGet,LCNEnable,"
                   "NumericSelect,srvHD,ServiceStatus,ServiceType ");

// The fields of each value line in the order written; import places them by the file's
// field line. A DVB-T transponder's bandwidth lives in the SymbolRate column.
const QList<ExchangeField> kDvbsTpFields = {{"Frequency", "Frequency"},
                                            {"SymbolRate", "SymbolRate"},
                                            {"Polarization", "Polarization"},
                                            {"isHD", "isHD"},
                                            {"OrgNID", "OrgNID"},
                                            {"TSID", "TSID"},
                                            {"NID", "NID"}};
const QList<ExchangeField> kDvbtTpFields = {{"Frequency", "Frequency"},
                                            {"BandWidth", "SymbolRate"},
                                            {"Priority", "Priority"},
                                            {"Const", "Const"},
                                            {"HPCodeRate", "HPCodeRate"},
                                            {"LPCodeRate", "LPCodeRate"},
                                            {"GI", "GI"},
                                            {"FFT", "FFT"},
                                            {"Hierarchy", "Hierarchy"},
                                            {"SignalQuality", "SignalQuality"},
                                            {"OrgNID", "OrgNID"},
                                            {"TSID", "TSID"},
                                            {"NID", "NID"}};
// ServiceName first; FLAG and "&" Temp follow the named fields without a name of their own.
const QList<ExchangeField> kSrvFields = {{"ServiceName", "ServiceName"},
                                         {"ServiceID", "ServiceID"},
                                         {"pmtPID", "pmtPID"},
                                         {"pcrPID", "pcrPID"},
                                         {"vidPID", "vidPID"},
                                         {"audPID", "audPID"},
                                         {"ParentLock", "ParentLock"},
                                         {"Scramble", "Scramble"},
                                         {"Skip", "Skip"},
                                         {"MultiAudio", "MultiAudio"},
                                         {"audio_mode", "audio_mode"},
                                         {"AudioVol", "AudioVol"},
                                         {"CASystemID", "CASystemID"},
                                         {"VisibleService", "VisibleService"},
                                         {"LCN", "LCN"},
                                         {"LCNGet", "LCNGet"},
                                         {"LCNEnable", "LCNEnable"},
                                         {"NumericSelect", "NumericSelect"},
                                         {"srvHD", "srvHD"},
                                         {"ServiceStatus", "ServiceStatus"},
                                         {"ServiceType", "ServiceType"}};

// Network keys count from 1: "Net-1", "Net-2", and so on.
QString netKey(int n) {
    return QStringLiteral("Net-") + QString::number(n);
}

// The network line's values, checked as the loader and the importer check them.
struct NetLine {
    QString name;
    double longitude = 0;
    int nimNo = 0;
    int sysType = 0;
    int tunerNo = 0;
};

// Parts: 1 name, 2 longitude, 3 NimNo, 4 SysType, and an optional 5 TunerNo that falls back to 0
// when not numeric. Nothing but blanks may follow part 5.
std::optional<NetLine> parseNetLine(const QString &value) {
    const QStringList p = splitValue(value);
    if (p.size() < 5 || p[2].trimmed().isEmpty() || !isNumericText(p[2]) || !isNumericText(p[3]) ||
        !isNumericText(p[4]) || !blankFrom(p, 6))
        return std::nullopt;
    NetLine n;
    n.name = decodeName(p[1]);
    n.longitude = p[2].trimmed().toDouble();
    n.nimNo = numberValue(p[3]).toInt();
    n.sysType = numberValue(p[4]).toInt();
    if (p.size() > 5 && isNumericText(p[5]))
        n.tunerNo = numberValue(p[5]).toInt();
    // The longitude is truncated first: 359.95 becomes 359 and passes, while 360.5 becomes 360 and
    // is refused; negative values are bounded the same way.
    if (std::fabs(std::trunc(n.longitude)) > 359.9 || n.sysType < 0 || n.sysType > 2)
        return std::nullopt;
    return n;
}

// For a service, the values end with one extra FLAG value after the named fields.
struct Row {
    QVariantList values; // in the order of the record's fields
    QString temp;        // services only
};

struct TpBlock {
    Row row;
    QList<Row> services;
};

// A polarization written as its letter: H (h) 0, V (v) 1; -1 for any other text.
int polarizationCode(const QString &text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("h"), Qt::CaseInsensitive) == 0)
        return 0;
    if (t.compare(QLatin1String("v"), Qt::CaseInsensitive) == 0)
        return 1;
    return -1;
}

// Reads a transponder or service line by the field positions; false for a bad line.
bool parseRow(const QString &value, const QList<ExchangeField> &fields, const QList<int> &pos,
              bool service, Row &out) {
    // The last used position bounds the line. A service also carries FLAG at last + 1 and Temp at
    // last + 2. Example: 21 service fields in written order give positions 1 to 21, FLAG 22 and
    // Temp 23, so the split (25 parts with the closing comma) must have more than 23 parts and be
    // blank from part 24.
    const QStringList p = splitValue(value);
    int last = 0;
    for (int x : pos)
        last = std::max(last, x);
    const int flagAt = last + 1, tempAt = last + 2;
    if (p.size() <= (service ? tempAt : last) || !blankFrom(p, (service ? tempAt : last) + 1))
        return false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The size check above keeps every pos[i] inside `p`.
        const QString &v = p[pos[i]];
        const QLatin1String column(fields[i].column);
        // A service name stays text even when it looks like a number.
        if (column == QLatin1String("ServiceName")) {
            out.values << decodeName(v);
        } else if (isNumericText(v)) {
            out.values << numberValue(v);
        } else if (column == QLatin1String("Polarization") && polarizationCode(v) >= 0) {
            out.values << polarizationCode(v);
        } else {
            return false;
        }
    }
    if (service) {
        if (!isNumericText(p[flagAt]))
            return false;
        // The leading "&" that export writes before Temp is removed.
        out.temp = p[tempAt].startsWith(QLatin1Char('&')) ? p[tempAt].mid(1) : p[tempAt];
        // A name changed in the file is the name the save writes.
        out.values << static_cast<qlonglong>(serviceNameFlag(numberValue(p[flagAt]).toLongLong(),
                                                             out.temp, out.values[0].toString()));
    }
    return true;
}

// A network's block, read and checked whole before the database is touched.
struct NetBlock {
    NetLine net;
    QList<TpBlock> tps;
};

// Reads the network line, then TP-1, TP-2, and so on from section `key`, and SRV1, SRV2, and so on
// from section "key_TP-n", each run ending at the first missing or empty key. The first bad line
// is reported and gives nullopt. A SysType 2 network comes back without transponders.
std::optional<NetBlock> readNetBlock(const IniFile &ini, const QString &key, Prompter &prompter) {
    NetBlock b;
    const auto net = parseNetLine(ini.readString(QStringLiteral("Net"), key, {}));
    if (!net)
        return std::nullopt;
    b.net = *net;
    if (b.net.sysType != kSatellite && b.net.sysType != kTerrestrial)
        return b;
    const bool dvbt = b.net.sysType == kTerrestrial;
    const QList<ExchangeField> &tpFields = dvbt ? kDvbtTpFields : kDvbsTpFields;
    // The values are checked against the editors' columns (TV and radio share the ranges).
    const GridDescriptor &tpGrid = dvbt ? dvbtTransponderGrid() : dvbsTransponderGrid();
    const GridDescriptor &srvGrid = serviceGrid(0);
    // With no "TP Field" line the written order is used. A field line naming other fields gives
    // empty positions, which refuses the first TP line.
    const QList<int> tpPos =
        fieldPositions(tpFields, ini.value(key, dvbt ? kDvbtTpFieldKey : kDvbsTpFieldKey));
    std::optional<QString> lastSrvFieldLine;
    QList<int> srvPos;
    bool srvPosKnown = false;
    for (int t = 1;; ++t) {
        const QString tpKey = QStringLiteral("TP-") + QString::number(t);
        const QString line = ini.readString(key, tpKey, {});
        if (line.isEmpty())
            break;
        TpBlock tp;
        const QString tpError =
            QStringLiteral("Data format error,") + key + QStringLiteral("  ") + tpKey;
        if (tpPos.isEmpty() || !parseRow(line, tpFields, tpPos, false, tp.row)) {
            prompter.tell(tpError, QStringLiteral("Import DB error"));
            return std::nullopt;
        }
        if (const QString e = rangeError(tpGrid, tpFields, tp.row.values); !e.isEmpty()) {
            prompter.tell(tpError + QStringLiteral(": ") + e, QStringLiteral("Import DB error"));
            return std::nullopt;
        }
        const QString srvSection = key + QStringLiteral("_") + tpKey;
        // The sections mostly repeat one field line: its positions are worked out once.
        const std::optional<QString> srvFieldLine =
            ini.value(srvSection, QStringLiteral("SRV Field"));
        // srvPosKnown marks the first pass, because an absent field line (nullopt) would otherwise
        // match the initial lastSrvFieldLine and leave srvPos empty.
        if (!srvPosKnown || srvFieldLine != lastSrvFieldLine) {
            srvPos = fieldPositions(kSrvFields, srvFieldLine);
            lastSrvFieldLine = srvFieldLine;
            srvPosKnown = true;
        }
        for (int s = 1;; ++s) {
            const QString srvKey = QStringLiteral("SRV") + QString::number(s);
            const QString srvLine = ini.readString(srvSection, srvKey, {});
            if (srvLine.isEmpty())
                break;
            Row srv;
            const QString srvError = QStringLiteral("Data format error,") + srvKey +
                                     QStringLiteral("(") + srvSection + QStringLiteral(")");
            if (srvPos.isEmpty() || !parseRow(srvLine, kSrvFields, srvPos, true, srv)) {
                prompter.tell(srvError, QStringLiteral("Import DB error"));
                return std::nullopt;
            }
            if (const QString e = rangeError(srvGrid, kSrvFields, srv.values); !e.isEmpty()) {
                prompter.tell(srvError + QStringLiteral(": ") + e,
                              QStringLiteral("Import DB error"));
                return std::nullopt;
            }
            tp.services << srv;
        }
        b.tps << tp;
    }
    return b;
}

// Messages shown at most once in an import run.
struct FullNotes {
    bool networks = false;
    bool transponders = false;
    bool services = false;
};

// The flag is set either way, so every later call with the same flag shows nothing.
void tellOnce(bool &shown, Prompter &prompter, const QString &text, const QString &title) {
    if (!shown)
        prompter.tell(text, title);
    shown = true;
}

// Removes a network with its transponders, services and favourite memberships.
void removeNetworkRows(WorkingDatabase &db, int satNo, int sysType) {
    db.exec(QStringLiteral("DELETE * FROM SatNetwork WHERE SatNo=?"), {satNo});
    db.exec(QStringLiteral("DELETE * FROM SatTransponder WHERE SatNo=?"), {satNo});
    // Favourite members are removed before the services because the subquery reads SatService;
    // each service type 0 to 2 is cleared in its own statement.
    for (int t = 0; t <= 2; ++t)
        db.exec(QStringLiteral("DELETE * FROM FavoriteListMember WHERE ServiceType=? AND "
                               "SysType=? AND ChannelNo IN (SELECT ChannelNo FROM SatService "
                               "WHERE SatNo=? AND ServiceType=?)"),
                {t, sysType, satNo, t});
    db.exec(QStringLiteral("DELETE * FROM SatService WHERE SatNo=?"), {satNo});
}

// Inserts one checked block in the open transaction; false when the network list is full.
// Nothing here commits: the caller's transaction holds every block of the run.
bool insertNetBlock(WorkingDatabase &db, const NetBlock &b, FullNotes &notes, Prompter &prompter) {
    // A terrestrial block replaces every terrestrial network in the table. Any other block
    // replaces only the networks of its type with the same name.
    const int sysType = b.net.sysType;
    QList<int> replaced;
    QSqlQuery q = sysType == kTerrestrial
                      ? db.query(QStringLiteral("SELECT SatNo FROM SatNetwork WHERE SysType=?"),
                                 {kTerrestrial})
                      : db.query(QStringLiteral("SELECT SatNo FROM SatNetwork WHERE SysType=? "
                                                "AND SatName=?"),
                                 {sysType, b.net.name});
    while (q.next())
        replaced << q.value(0).toInt();
    for (int s : replaced)
        removeNetworkRows(db, s, sysType);
    // Renumbering runs after the removals and before hasRoom and nextSatNo read the table.
    if (!replaced.isEmpty())
        db.renumberNetworks();

    if (!hasRoom(db, RoomKind::Networks)) {
        tellOnce(notes.networks, prompter, QStringLiteral("The satellite list is full!!"),
                 QStringLiteral("Add New Satellite"));
        return false;
    }
    const int satNo = nextSatNo(db);
    // The new network is shown after the last one of its system type.
    const int showIdx = db.maxValue(QStringLiteral("ShowIdx"),
                                    QStringLiteral("FROM SatNetwork WHERE SysType=?"), {sysType}) +
                        1;
    db.exec(QStringLiteral("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,Longitude,NimNo,"
                           "IFChannelIdx,IFFreqIdx,TunerNo,SysType) VALUES (?,?,?,?,?,0,0,?,?)"),
            {showIdx, satNo, b.net.name, b.net.longitude, b.net.nimNo, b.net.tunerNo, sysType});
    // The replaced network's connections go on with the network that replaces it.
    for (int s : replaced)
        db.exec(QStringLiteral("UPDATE SatConnect SET SatNo=?, SatName=? WHERE SatNo=?"),
                {satNo, b.net.name, s});

    const QList<ExchangeField> &tpFields = sysType == kTerrestrial ? kDvbtTpFields : kDvbsTpFields;
    // Placeholders: TransportNo, SatNo and SatName, then one per field, then SysType. The `<=`
    // adds fields + 1, so DVB-S gets 3 + 8 = 11 placeholders for 11 columns.
    QString tpSql = QStringLiteral("INSERT INTO SatTransponder (TransportNo,SatNo,SatName,") +
                    exchangeColumns(tpFields) + QStringLiteral(",SysType) VALUES (?,?,?");
    for (qsizetype i = 0; i <= tpFields.size(); ++i)
        tpSql += QStringLiteral(",?");
    tpSql += QLatin1Char(')');
    // Four leading columns, then 21 fields, then FLAG, Temp and SysType: 4 + 24 = 28 placeholders.
    QString srvSql =
        QStringLiteral("INSERT INTO SatService (ChannelNo,TransportNo,SatNo,SatName,") +
        exchangeColumns(kSrvFields) + QStringLiteral(",FLAG,Temp,SysType) VALUES (?,?,?,?");
    for (qsizetype i = 0; i < kSrvFields.size() + 3; ++i)
        srvSql += QStringLiteral(",?");
    srvSql += QLatin1Char(')');
    // ServiceType is the last named field, index 20. FLAG follows it at index 21 in a service's
    // values.
    const int serviceTypeAt = static_cast<int>(kSrvFields.size() - 1);
    const int maxTransponders = fileRoom(db, RoomKind::Transponders);
    const int maxServices = fileRoom(db, RoomKind::Services);
    // Counts and largest numbers are read once and then kept up to date here: the block is
    // the only writer inside its transaction.
    int transponders = db.countRows(QStringLiteral("FROM SatTransponder"));
    int services = db.countRows(QStringLiteral("FROM SatService"));
    int transportNo =
        db.maxValue(QStringLiteral("TransportNo"), QStringLiteral("FROM SatTransponder"));
    // Channel numbers continue per service type from the largest ChannelNo of this SysType. The
    // table is queried only on the first service of each type.
    QHash<int, int> lastChannel; // by service type
    BulkStatement tpInsert(db, tpSql), srvInsert(db, srvSql);
    const auto bindFrom = [](BulkStatement &q, int first, const QVariantList &values) {
        for (qsizetype i = 0; i < values.size(); ++i)
            q.bind(first + static_cast<int>(i), values[i]);
    };

    // Services are inserted with a single space as SatName.
    const QString blank = QStringLiteral(" ");
    for (const TpBlock &tp : b.tps) {
        if (transponders >= maxTransponders) {
            tellOnce(notes.transponders, prompter, QStringLiteral("The transport list is full!!"),
                     QStringLiteral("Add New Transport"));
            // A full list stops this network's remaining transponders, but the block still counts
            // as written and the run goes on.
            break;
        }
        ++transportNo;
        ++transponders;
        tpInsert.bind(0, transportNo);
        tpInsert.bind(1, satNo);
        tpInsert.bind(2, b.net.name);
        bindFrom(tpInsert, 3, tp.row.values);
        // SysType follows the values. For DVB-S that is index 3 + 7 = 10.
        tpInsert.bind(3 + static_cast<int>(tp.row.values.size()), sysType);
        tpInsert.run();
        for (const Row &srv : tp.services) {
            // A full list ends only this transponder's services; the next transponder checks
            // again.
            if (services >= maxServices) {
                tellOnce(notes.services, prompter, QStringLiteral("The service list is full!!"),
                         QStringLiteral("Add New Service"));
                break;
            }
            const int serviceType = srv.values[serviceTypeAt].toInt();
            if (!lastChannel.contains(serviceType))
                lastChannel.insert(
                    serviceType,
                    db.maxValue(QStringLiteral("ChannelNo"),
                                QStringLiteral("FROM SatService WHERE SysType=? AND ServiceType=?"),
                                {sysType, serviceType}));
            const int channelNo = ++lastChannel[serviceType];
            ++services;
            srvInsert.bind(0, channelNo);
            srvInsert.bind(1, transportNo);
            srvInsert.bind(2, satNo);
            srvInsert.bind(3, blank);
            bindFrom(srvInsert, 4, srv.values);
            // The values end with FLAG, so for 21 fields and FLAG, Temp goes to 26 and SysType to
            // 27, the last of the 28 placeholders.
            const int next = 4 + static_cast<int>(srv.values.size());
            srvInsert.bind(next, srv.temp);
            srvInsert.bind(next + 1, sysType);
            srvInsert.run();
        }
    }
    return true;
}

} // namespace

// Builds the whole file text in memory. Empty when a listed network is not in the table.
QByteArray serviceFileText(WorkingDatabase &db, const QList<int> &satNos, Prompter &prompter) {
    IniWriter title, nets, blocks;
    title.section(QStringLiteral("TITLE"));
    title.value(QStringLiteral("Note"), kNote);
    title.value(QStringLiteral("Version"), QLatin1String(kServiceFileVersion));
    title.value(QStringLiteral("Net MAX Number"),
                QString::number(KRXGetDBMaxNum(KRX_MAX_NETWORKS, 0)));
    title.value(QStringLiteral("TP MAX Number"),
                QString::number(KRXGetDBMaxNum(KRX_MAX_TRANSPONDERS, 0)));
    title.value(QStringLiteral("SRV MAX Number"),
                QString::number(KRXGetDBMaxNum(KRX_MAX_SERVICES, 0)));
    // Written with a leading comma, as a value line.
    title.value(QStringLiteral("Net Number"), QStringLiteral(",") + QString::number(satNos.size()));
    nets.section(QStringLiteral("Net"));
    nets.value(QStringLiteral("Net Field"), kNetField);

    // Prepared once: run for every transponder.
    QSqlQuery srvs = db.prepare(QStringLiteral("SELECT ") + exchangeColumns(kSrvFields) +
                                QStringLiteral(",FLAG,Temp FROM SatService WHERE TransportNo=? "
                                               "ORDER BY ServiceType, ChannelNo"));
    int n = 0;
    for (int satNo : satNos) {
        QSqlQuery net = db.query(QStringLiteral("SELECT SatName,Longitude,NimNo,SysType,TunerNo "
                                                "FROM SatNetwork WHERE SatNo=?"),
                                 {satNo});
        if (!net.next()) {
            prompter.tell(QStringLiteral("The Network is not exist!!"),
                          QStringLiteral("Exprot DB to file"));
            return {};
        }
        // Keys follow the order of `satNos`, not the SatNo values.
        const QString key = netKey(++n);
        const int sysType = net.value(3).toInt();
        nets.value(key, joinValue({encodeName(net.value(0).toString()),
                                   longitudeText(net.value(1).toDouble()), numberText(net.value(2)),
                                   numberText(net.value(3)), numberText(net.value(4))}));
        // Every non-satellite type, SysType 2 included, is written with the DVB-T fields.
        const bool dvbs = sysType == kSatellite;
        const QList<ExchangeField> &tpFields = dvbs ? kDvbsTpFields : kDvbtTpFields;
        QSqlQuery tps = db.query(QStringLiteral("SELECT TransportNo,") + exchangeColumns(tpFields) +
                                     QStringLiteral(" FROM SatTransponder WHERE SatNo=? "
                                                    "ORDER BY TransportNo"),
                                 {satNo});
        IniWriter serviceSections;
        int t = 0;
        while (tps.next()) {
            // The section and its field line are written only for a network with at least one
            // transponder.
            if (t == 0) {
                blocks.section(key);
                blocks.value(dvbs ? kDvbsTpFieldKey : kDvbtTpFieldKey,
                             dvbs ? kDvbsTpField : kDvbtTpField);
            }
            const QString tpKey = QStringLiteral("TP-") + QString::number(++t);
            QStringList tpValues;
            // Column 0 is TransportNo, used only to find the services, so the fields start at
            // column 1.
            for (qsizetype i = 0; i < tpFields.size(); ++i)
                tpValues << numberText(tps.value(static_cast<int>(i + 1)));
            blocks.value(tpKey, joinValue(tpValues));
            // The prepared query is rebound and rerun for each transponder.
            srvs.bindValue(0, tps.value(0));
            WorkingDatabase::run(srvs);
            int s = 0;
            while (srvs.next()) {
                if (s == 0) {
                    serviceSections.section(key + QStringLiteral("_") + tpKey);
                    serviceSections.value(QStringLiteral("SRV Field"), kSrvField);
                }
                // Column 0 is ServiceName. Columns 1 to 21 are the other 20 fields plus FLAG, and
                // column 22 is Temp, written after an "&".
                QStringList v{encodeName(srvs.value(0).toString())};
                for (qsizetype i = 1; i <= kSrvFields.size(); ++i)
                    v << numberText(srvs.value(static_cast<int>(i)));
                v << QStringLiteral("&") +
                         srvs.value(static_cast<int>(kSrvFields.size() + 1)).toString();
                serviceSections.value(QStringLiteral("SRV") + QString::number(++s), joinValue(v));
            }
        }
        // Service sections are gathered apart and appended after the network's section, so each
        // [Net-n] section holds all its TP lines before the "Net-n_TP-m" sections begin.
        if (!serviceSections.bytes().isEmpty())
            blocks.append(serviceSections.bytes());
    }
    title.append(nets.bytes());
    title.append(blocks.bytes());
    return title.bytes();
}

// An SqlError while building is shown as a warning, and the empty text then leads to the general
// export error. The file is written only after the read-only check.
bool exportServices(WorkingDatabase &db, const QString &path, const QList<int> &satNos,
                    Prompter &prompter) {
    const QString title = QStringLiteral("Export DB");
    if (satNos.isEmpty()) {
        prompter.tell(QStringLiteral("Please select Network"), title);
        return false;
    }
    QByteArray text;
    try {
        text = serviceFileText(db, satNos, prompter);
    } catch (const SqlError &e) {
        prompter.warn(e.message(), title);
    }
    if (text.isEmpty()) {
        prompter.tell(QStringLiteral("Export DB to file error"), title);
        return false;
    }
    if (isReadOnlyFile(path)) {
        prompter.tell(QStringLiteral("The Application Directory is read only, please change its "
                                     "attribute.\r\nAccess denided!!"),
                      title);
        return false;
    }
    QString reason;
    if (!replaceFileContents(path, text, &reason)) {
        prompter.tell(withCause(QStringLiteral("Export DB to file error"), reason), title);
        return false;
    }
    prompter.tell(QStringLiteral("Export DB SRV Success!"), QStringLiteral("Export DB SRV"));
    return true;
}

// Lists the file's networks as keys, names, longitudes and types for the lists, without reading
// transponders. Any failure gives an empty list after a message.
QList<FileNetwork> loadServiceFile(const QString &path, Prompter &prompter) {
    IniFile ini(path);
    if (!QFileInfo(path).isFile() || !loadExchangeFile(path, ini)) {
        prompter.tell(QStringLiteral("The File ") + path + QStringLiteral(" does not exist!"),
                      QStringLiteral("Inport DB"));
        return {};
    }
    const QString version =
        splitValue(ini.readString(QStringLiteral("TITLE"), QStringLiteral("Version"), {}))[0];
    if (version != QLatin1String(kServiceFileVersion)) {
        prompter.tell(QStringLiteral("Data Version[") + version +
                          QStringLiteral("] error, Version=[") +
                          QLatin1String(kServiceFileVersion) + QStringLiteral("]"),
                      QStringLiteral("Import DB data"));
        return {};
    }
    QList<FileNetwork> out;
    for (int n = 1;; ++n) {
        const QString value = ini.readString(QStringLiteral("Net"), netKey(n), {});
        if (value.isEmpty())
            break;
        const auto net = parseNetLine(value);
        if (!net) {
            prompter.tell(QStringLiteral("Network data Net") + QString::number(n) +
                              QStringLiteral(" error!"),
                          QStringLiteral("Import DB data"));
            return {};
        }
        out << FileNetwork{netKey(n), net->name, net->longitude, net->sysType};
    }
    if (out.isEmpty()) {
        prompter.tell(QStringLiteral("The File ") + path +
                          QStringLiteral(" Have not satellite information "),
                      QStringLiteral("Inport DB"));
        return {};
    }
    // Each repeat is reported with the first network of its name, in the order of the first
    // networks: one pass over a hash instead of comparing every pair.
    QHash<QString, qsizetype> first;
    QList<QList<qsizetype>> repeats(out.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto it = first.constFind(out[i].name);
        if (it == first.constEnd())
            first.insert(out[i].name, i);
        else
            repeats[*it] << i;
    }
    // Example: names A, B, A, A give repeats[0] = {2, 3} and ask about [Net-1,Net-3], then
    // [Net-1,Net-4]. Cancel only stops the questions; the full list is still returned.
    for (qsizetype i = 0; i < out.size(); ++i)
        for (qsizetype j : repeats[i])
            if (prompter.ask(QStringLiteral("[") + out[i].key + QStringLiteral(",") + out[j].key +
                                 QStringLiteral("] satellite name(") + out[i].name +
                                 QStringLiteral(") repeat"),
                             QStringLiteral("Inport DB"), PromptButtons::OkCancel,
                             PromptIcon::Warning) == PromptAnswer::Cancel)
                return out;
    return out;
}

// Take when nothing would be overwritten or the answer is Yes, StopAll on Cancel, and Leave for
// No, any other answer, or an unsupported type.
ImportChoice checkImportNetwork(WorkingDatabase &db, const FileNetwork &network,
                                Prompter &prompter) {
    QString question;
    if (network.sysType == kTerrestrial) {
        if (db.countRows(QStringLiteral("FROM SatNetwork WHERE SysType=?"), {kTerrestrial}) > 0)
            question = QStringLiteral("The DVB-T Network already exists , Are you overwrite ?");
    } else if (network.sysType == kSatellite) {
        if (db.countRows(QStringLiteral("FROM SatNetwork WHERE SysType=? AND SatName=?"),
                         {kSatellite, network.name}) > 0)
            question = QStringLiteral("The Network ") + network.name +
                       QStringLiteral(" already exists , Are you overwrite ?");
    } else {
        prompter.tell(QStringLiteral("VNT does not support The Network Type"));
        return ImportChoice::Leave;
    }
    if (question.isEmpty())
        return ImportChoice::Take;
    switch (prompter.ask(question, QStringLiteral("Import DB"), PromptButtons::YesNoCancel,
                         PromptIcon::Question)) {
    case PromptAnswer::Yes:
        return ImportChoice::Take;
    case PromptAnswer::Cancel:
        return ImportChoice::StopAll;
    default:
        return ImportChoice::Leave;
    }
}

// The load result is not checked. A missing file leaves the ini empty, and readNetBlock then fails
// at the first key. Blocks are written in the order of `keys`, with `progress` told each key
// before its block.
bool importServices(EditContext &ctx, const QString &path, const QStringList &keys,
                    const std::function<void(const QString &key)> &progress) {
    const QString title = QStringLiteral("Import DB");
    IniFile ini(path);
    loadExchangeFile(path, ini);
    // Every block is read and checked before the database is touched.
    QList<NetBlock> blocks;
    for (const QString &key : keys) {
        auto block = readNetBlock(ini, key, ctx.prompter);
        if (!block) {
            ctx.prompter.tell(QStringLiteral("Import to DB error"), title);
            return false;
        }
        blocks << std::move(*block);
    }
    // One transaction and one history step: a refusal, a failing statement or an ended
    // process leaves the tables as they were.
    FullNotes notes;
    const EditOutcome o =
        runRefusableEdit(ctx, title,
                         {QStringLiteral("SatNetwork"), QStringLiteral("SatTransponder"),
                          QStringLiteral("SatService"), QStringLiteral("FavoriteListMember"),
                          QStringLiteral("SatConnect")},
                         [&] {
                             for (qsizetype i = 0; i < blocks.size(); ++i) {
                                 if (progress)
                                     progress(keys[i]);
                                 // A full network list ends the edit with false, so the outcome is
                                 // not Done and the error is reported below.
                                 if (!insertNetBlock(ctx.db, blocks[i], notes, ctx.prompter))
                                     return false;
                             }
                             return true;
                         });
    if (o != EditOutcome::Done) {
        ctx.prompter.tell(QStringLiteral("Import to DB error"), title);
        return false;
    }
    ctx.prompter.tell(QStringLiteral("Import DB SRV Success!"), QStringLiteral("Import DB SRV"));
    return true;
}

} // namespace vantor
