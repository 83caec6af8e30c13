/*
 * Writes and reads the LNB and connection tables as INI exchange text. connectFileText queries
 * SatLNB and SatConnect and writes one numbered value line per row after a TITLE section,
 * replacing each connection's SatNo with the rank of its network in satelliteSatNos. importConnect
 * works in two phases. First it reads and checks every LNB-k and Connect-c line into memory; it
 * stops at the file's room and aborts on any bad line before anything changes. Only then does it
 * run one edit that empties both tables and inserts the rows, turning ranks back into SatNos.
 * exportConnect and connectExportPossible wrap the text with the dialog's checks and messages.
 */
#include "connect_file.h"

#include "exchange_text.h"

#include "database/connect_editor.h"
#include "database/lnb_editor.h"
#include "database/network_editor.h"
#include "database/room.h"
#include "database/undo_log.h"
#include "database/working_db.h"
#include "editing/edit_command.h"
#include "shell/file_replace.h"
#include "shell/ini_file.h"
#include "shell/prompter.h"

#include "dbcodec.h"

#include <QFileInfo>

namespace vantor {

namespace {

// These header texts are written into the LNB and Connect sections exactly as they stand;
// importConnect never reads them back.
const QString kLnbField = QStringLiteral(",LoFreq,HiFreq,ThresholdFreq,LNBType,CircularLNBType");
const QString kConnectField =
    QStringLiteral(",GroupIdx,SatIdx ,LNBNo,Used,DiSEqCMode,DiSEqCPort,DiSEqCRepeat,"
                   "MotorPosition,Tone22K,LNBPower,Uncommitted,Toneburst,Polarization)");
// Pairs of file field name and table column. Value i of a line is read from, checked against and
// bound to entry i, so the column lists built from these tables must keep this order.
const QList<ExchangeField> kLnbFields = {{"LoFreq", "LoFreq"},
                                         {"HiFreq", "HiFreq"},
                                         {"ThresholdFreq", "ThresholdFreq"},
                                         {"LNBType", "LNBType"},
                                         {"CircularLNBType", "CircularLNBType"}};
// SatNo stands where the file has the satellite's rank.
const QList<ExchangeField> kConnectFields = {{"GroupIdx", "GroupIdx"},
                                             {"SatIdx", "SatNo"},
                                             {"LNBNo", "LNBIdx"},
                                             {"Used", "Used"},
                                             {"DiSEqCMode", "DiSEqCMode"},
                                             {"DiSEqCPort", "DiSEqCPort"},
                                             {"DiSEqCRepeat", "DiSEqCRepeat"},
                                             {"MotorPosition", "MotorPosition"},
                                             {"Tone22K", "Tone22K"},
                                             {"LNBPower", "LNBPower"},
                                             {"Uncommitted", "Uncommitted"},
                                             {"Toneburst", "Toneburst"},
                                             {"Polarization", "Polarization"}};
const QString kLnbColumns = exchangeColumns(kLnbFields);
const QString kConnectColumns = exchangeColumns(kConnectFields);
const int kLnbValues = static_cast<int>(kLnbFields.size());
const int kConnectValues = static_cast<int>(kConnectFields.size());
constexpr int kSatAt = 1; // the satellite among a connection's values

// The SatNo of each DVB-S network, in SatNo order: rank r is entry r - 1.
QList<int> satelliteSatNos(WorkingDatabase &db) {
    // Example: DVB-S networks with SatNo 3, 7 and 12 give [3, 7, 12], so rank 2 stands for SatNo
    // 7.
    QList<int> out;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT SatNo FROM SatNetwork WHERE SysType=0 ORDER BY SatNo"));
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// The n numeric values after the leading comma; empty when the line has too few, more, or
// one is not a number.
QVariantList numericValues(const QString &line, int n) {
    // p[0] is the empty text before the leading comma, so value i is p[i]: for n = 5, the line
    // ",9750,10600,11700,0,0" splits into six parts.
    const QStringList p = splitValue(line);
    if (p.size() < n + 1 || !blankFrom(p, n + 1))
        return {};
    QVariantList out;
    for (int i = 1; i <= n; ++i) {
        if (!isNumericText(p[i]))
            return {};
        out << numberValue(p[i]);
    }
    return out;
}

} // namespace

QByteArray connectFileText(WorkingDatabase &db) {
    IniWriter w;
    w.section(QStringLiteral("TITLE"));
    w.value(QStringLiteral("Version"), QLatin1String(kConnectFileVersion));
    // These maxima come from KRXGetDBMaxNum and go into the file's title; importConnect does not
    // read them and uses fileRoom instead.
    w.value(QStringLiteral("Group MAX Number"), QString::number(KRXGetDBMaxNum(KRX_MAX_GROUPS, 0)));
    w.value(QStringLiteral("LNB MAX Number"), QString::number(KRXGetDBMaxNum(KRX_MAX_LNBS, 0)));
    w.value(QStringLiteral("CONNECT MAX Number"),
            QString::number(KRXGetDBMaxNum(KRX_MAX_CONNECTIONS, 0)));
    w.section(QStringLiteral("LNB"));
    w.value(QStringLiteral("LNB Field"), kLnbField);
    QSqlQuery lnbs = db.query(QStringLiteral("SELECT ") + kLnbColumns +
                              QStringLiteral(" FROM SatLNB ORDER BY Idx"));
    // LNB lines are numbered 1, 2, ... in Idx order, whatever the stored Idx values are; import
    // gives them idx 1..n again.
    for (int k = 1; lnbs.next(); ++k) {
        QStringList v;
        for (int i = 0; i < kLnbValues; ++i)
            v << numberText(lnbs.value(i));
        w.value(QStringLiteral("LNB-") + QString::number(k), joinValue(v));
    }
    w.section(QStringLiteral("Connect"));
    w.value(QStringLiteral("Connect Field"), kConnectField);
    // Read once, before the loop, so every connection line is mapped against the same rank list.
    const QList<int> sats = satelliteSatNos(db);
    QSqlQuery cons = db.query(QStringLiteral("SELECT ") + kConnectColumns +
                              QStringLiteral(" FROM SatConnect ORDER BY GroupIdx,idx"));
    for (int c = 1; cons.next(); ++c) {
        QStringList v;
        for (int i = 0; i < kConnectValues; ++i)
            v << numberText(cons.value(i));
        // A SatNo that is not among the DVB-S networks is written as kNoSatelliteNo; a SatNo found
        // at index 1 is written as rank 2.
        const qsizetype rank = sats.indexOf(cons.value(kSatAt).toInt());
        v[kSatAt] = QString::number(rank < 0 ? kNoSatelliteNo : rank + 1);
        w.value(QStringLiteral("Connect-") + QString::number(c), joinValue(v));
    }
    return w.bytes();
}

bool connectExportPossible(WorkingDatabase &db, Prompter &prompter) {
    try {
        // A row in either table is enough. A failing count is swallowed and ends in the same
        // message as two empty tables.
        if (db.countRows(QStringLiteral("FROM SatConnect")) > 0 ||
            db.countRows(QStringLiteral("FROM SatLNB")) > 0)
            return true;
    } catch (const SqlError &) {
    }
    prompter.tell(QStringLiteral("The Connect infomation is NULL!"),
                  QStringLiteral("Export connect infomation"));
    return false;
}

bool exportConnect(WorkingDatabase &db, const QString &path, Prompter &prompter) {
    const QString title = QStringLiteral("Export connect infomation");
    if (!connectExportPossible(db, prompter))
        return false;
    QByteArray text;
    try {
        // The whole text is built before the file is touched, so a query error leaves the existing
        // file as it was.
        text = connectFileText(db);
    } catch (const SqlError &e) {
        prompter.warn(e.message(), title);
        return false;
    }
    if (isReadOnlyFile(path)) {
        prompter.tell(QStringLiteral("The Application Directory is read only, please change its "
                                     "attribute.\r\nAccess denided!!"),
                      QStringLiteral("Export DB"));
        return false;
    }
    QString reason;
    // The file is replaced in one step; on failure, the cause reported by replaceFileContents is
    // added to the message.
    if (!replaceFileContents(path, text, &reason)) {
        prompter.tell(withCause(QStringLiteral("Export connect infomation error"), reason), title);
        return false;
    }
    prompter.tell(QStringLiteral("Export Connect infomation Success!"), title);
    return true;
}

bool importConnect(EditContext &ctx, const QString &path) {
    IniFile ini(path);
    // A missing file and a file that loadExchangeFile rejects get the same "does not exist"
    // message.
    if (!QFileInfo(path).isFile() || !loadExchangeFile(path, ini)) {
        ctx.prompter.tell(QStringLiteral("The File ") + path + QStringLiteral(" does not exist!"),
                          QStringLiteral("Inport DB"));
        return false;
    }
    const QString version =
        splitValue(ini.readString(QStringLiteral("TITLE"), QStringLiteral("Version"), {}))[0];
    if (version != QLatin1String(kConnectFileVersion)) {
        ctx.prompter.tell(QStringLiteral("Data Version[") + version +
                              QStringLiteral("] error, Version=[") +
                              QLatin1String(kConnectFileVersion) + QStringLiteral("]"),
                          QStringLiteral("Import DB connect data"));
        return false;
    }
    const QString errorTitle = QStringLiteral("Import DB Connect error");
    const QString fullTitle = QStringLiteral("Add New Satellite");
    QList<QVariantList> lnbs, cons;
    // The import replaces every LNB and connection: the file's whole room is theirs.
    const int maxLnbs = fileRoom(ctx.db, RoomKind::Lnbs);
    // Reading stops at the first key with no line, so a file with LNB-1, LNB-2 and LNB-4 imports
    // only the first two.
    for (int k = 1;; ++k) {
        const QString key = QStringLiteral("LNB-") + QString::number(k);
        const QString line = ini.readString(QStringLiteral("LNB"), key, {});
        if (line.isEmpty())
            break;
        // Past the room the user is told and reading stops, but the lines already read are still
        // imported.
        if (k > maxLnbs) {
            ctx.prompter.tell(QStringLiteral("The LNB list is full!!"), fullTitle);
            break;
        }
        const QVariantList v = numericValues(line, kLnbValues);
        // Any badly formed or out-of-range line aborts the whole import before either table is
        // touched.
        if (v.isEmpty()) {
            ctx.prompter.tell(QStringLiteral("Data format error,") + key, errorTitle);
            return false;
        }
        if (const QString e = rangeError(lnbGrid(), kLnbFields, v); !e.isEmpty()) {
            ctx.prompter.tell(QStringLiteral("Data format error,") + key + QStringLiteral(": ") + e,
                              errorTitle);
            return false;
        }
        lnbs << v;
    }
    const int maxConnections = fileRoom(ctx.db, RoomKind::Connections);
    const int modes = fileRoom(ctx.db, RoomKind::Modes);
    for (int c = 1;; ++c) {
        const QString key = QStringLiteral("Connect-") + QString::number(c);
        const QString line = ini.readString(QStringLiteral("Connect"), key, {});
        if (line.isEmpty())
            break;
        if (c > maxConnections) {
            ctx.prompter.tell(QStringLiteral("The Connect list is full!!"), fullTitle);
            break;
        }
        const QVariantList v = numericValues(line, kConnectValues);
        if (v.isEmpty()) {
            ctx.prompter.tell(QStringLiteral("Data format error,") + key, errorTitle);
            return false;
        }
        if (const QString e = rangeError(connectGrid(), kConnectFields, v); !e.isEmpty()) {
            ctx.prompter.tell(QStringLiteral("Data format error,") + key + QStringLiteral(": ") + e,
                              errorTitle);
            return false;
        }
        // A connection in a mode the file does not keep is as much beyond its room.
        if (v[0].toInt() >= modes) {
            ctx.prompter.tell(QStringLiteral("The Connect list is full!!"), fullTitle);
            break;
        }
        cons << v;
    }
    const UndoLog::Caption named(ctx.db, QStringLiteral("Import Connect Info"));
    const EditOutcome o =
        runEdit(ctx, QStringLiteral("Import connect infomation"),
                {QStringLiteral("SatLNB"), QStringLiteral("SatConnect")}, [&] {
                    // The file's rows take the place of the old ones wholesale, with fresh idx
                    // numbers starting at 1.
                    ctx.db.exec(QStringLiteral("DELETE * FROM SatLNB"));
                    ctx.db.exec(QStringLiteral("DELETE * FROM SatConnect"));
                    QString lnbSql = QStringLiteral("INSERT INTO SatLNB (idx,") + kLnbColumns +
                                     QStringLiteral(") VALUES (?,?,?,?,?,?)");
                    for (qsizetype k = 0; k < lnbs.size(); ++k)
                        ctx.db.exec(lnbSql, QVariantList{static_cast<int>(k + 1)} + lnbs[k]);
                    // Ranks are resolved against the networks as they stand when the edit runs.
                    const QList<int> sats = satelliteSatNos(ctx.db);
                    const QString conSql =
                        QStringLiteral("INSERT INTO SatConnect (idx,SatName,") + kConnectColumns +
                        QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
                    for (qsizetype c = 0; c < cons.size(); ++c) {
                        QVariantList v = cons[c];
                        const int rank = v[kSatAt].toInt();
                        // With SatNos [3, 7, 12], rank 2 becomes 7; rank 0, kNoSatelliteNo or a
                        // rank past the end of the list becomes kNoSatelliteNo.
                        const int satNo = rank >= 1 && rank != kNoSatelliteNo && rank <= sats.size()
                                              ? sats[rank - 1]
                                              : kNoSatelliteNo;
                        v[kSatAt] = satNo;
                        bool notFound = false;
                        // The network's SatName is copied into the connection row; a connection
                        // with no satellite gets an empty name.
                        const QString name =
                            satNo == kNoSatelliteNo
                                ? QStringLiteral("")
                                : ctx.db
                                      .fieldValueAt(QStringLiteral("SatName"),
                                                    QStringLiteral("FROM SatNetwork WHERE SatNo=?"),
                                                    0, notFound, {satNo})
                                      .toString();
                        // idx c+1, the name and the thirteen values fill the fifteen placeholders.
                        ctx.db.exec(conSql, QVariantList{static_cast<int>(c + 1), name} + v);
                    }
                });
    if (o != EditOutcome::Done)
        return false;
    ctx.prompter.tell(QStringLiteral("Import Connect infomation Success!"),
                      QStringLiteral("Import connect infomation"));
    return true;
}

} // namespace vantor
