/*
 * Finds rows in the working tables that share a key and returns them in groups. Four queries run
 * in a fixed order, and that order is the order of the result: network names, then transponder
 * tuning within a network, then service identifiers, then service names on one transponder. Each
 * query uses a COUNT(*) window over its key, keeps only rows whose key occurs more than once, and
 * sorts by that key. collect then cuts the sorted rows into groups, and duplicatesText turns the
 * groups into lines.
 */
#include "duplicates.h"

#include "database/working_db.h"
#include "review_tables.h"

namespace vantor {

namespace {

// The network's name of a transponder row `t`, as a column.
const char *const kNetworkName =
    "(SELECT n.SatName FROM SatNetwork n WHERE n.SatNo=t.SatNo LIMIT 1)";

// The subquery gives NULL when a transponder's SatNo matches no network row, so such rows are
// shown under "Invalid Network" rather than an empty name.
QString networkName(const QVariant &v) {
    return v.isNull() ? QStringLiteral("Invalid Network") : v.toString();
}

// Rows arrive sorted by the group's key (`keyColumns` leading columns); a new key starts a
// new group.
template <typename MakeRow, typename MakeReason>
void collect(QSqlQuery q, int keyColumns, DuplicateKind kind, MakeRow makeRow,
             MakeReason makeReason, QList<DuplicateGroup> &out) {
    // Holds the key of the group being filled, and starts empty.
    QVariantList last;
    while (q.next()) {
        QVariantList key;
        for (int k = 0; k < keyColumns; ++k)
            key << q.value(k);
        // A group also starts when the last group in out is of another kind, so a call's first row
        // never joins the previous call's last group even if the key values happen to be equal.
        // For example, keys A, A, B, B give two groups of two rows.
        if (out.isEmpty() || out.back().kind != kind || key != last) {
            out << DuplicateGroup{kind, makeReason(q), {}};
            last = key;
        }
        out.back().rows << makeRow(q);
    }
}

} // namespace

// Both service kinds fall to the default, so they share the "Services" caption.
QString duplicateTable(DuplicateKind kind) {
    switch (kind) {
    case DuplicateKind::NetworkName:
        return QStringLiteral("Networks");
    case DuplicateKind::Transponder:
        return QStringLiteral("Transponders");
    default:
        return QStringLiteral("Services");
    }
}

QList<DuplicateGroup> findDuplicates(WorkingDatabase &db) {
    QList<DuplicateGroup> out;
    // Names compare as the tables' text columns do (without case).
    collect(
        db.query(QStringLiteral(
            "SELECT upper(SatName), SatName, SysType, SatNo, ShowIdx FROM (SELECT *, COUNT(*) "
            "OVER (PARTITION BY SatName) AS k FROM SatNetwork) WHERE k>1 "
            "ORDER BY upper(SatName), SysType, ShowIdx")),
        1, DuplicateKind::NetworkName,
        [](const QSqlQuery &q) {
            // DuplicateRow's fields, in order, are label, sysType, serviceType, satNo and number;
            // a network has no service type (0), and its number is ShowIdx.
            return DuplicateRow{q.value(1).toString(), q.value(2).toInt(), 0, q.value(3).toInt(),
                                q.value(4).toInt()};
        },
        [](const QSqlQuery &q) {
            return QStringLiteral("same name \"") + q.value(1).toString() + QLatin1Char('"');
        },
        out);

    // The key is the first four columns (SatNo, Frequency, Polarization, SymbolRate), and column 4
    // is the network's name.
    collect(
        db.query(QStringLiteral("SELECT t.SatNo, t.Frequency, t.Polarization, t.SymbolRate, ") +
                 QLatin1String(kNetworkName) +
                 QStringLiteral(", t.SysType, t.TransportNo FROM (SELECT *, COUNT(*) OVER "
                                "(PARTITION BY SatNo, Frequency, Polarization, SymbolRate) "
                                "AS k FROM SatTransponder) t WHERE t.k>1 ORDER BY t.SatNo, "
                                "t.Frequency, t.Polarization, t.SymbolRate, t.TransportNo")),
        4, DuplicateKind::Transponder,
        [](const QSqlQuery &q) {
            return DuplicateRow{transponderLabel(networkName(q.value(4)), q.value(1).toLongLong(),
                                                 q.value(2).toLongLong(), q.value(3).toLongLong()),
                                q.value(5).toInt(), 0, q.value(0).toInt(), q.value(6).toInt()};
        },
        [](const QSqlQuery &q) {
            return QStringLiteral("same frequency, polarization and symbol rate in ") +
                   networkName(q.value(4));
        },
        out);

    // Services with their transponder's identifiers and label.
    const QString services =
        QStringLiteral(
            "SELECT s.SysType, s.ServiceType, s.ChannelNo, s.SatNo, s.ServiceName, s.ServiceID, "
            "s.TransportNo, t.OrgNID, t.TSID, t.Frequency, t.Polarization, t.SymbolRate, ") +
        QLatin1String(kNetworkName) +
        QStringLiteral(" AS NetName FROM SatService s JOIN SatTransponder t "
                       "ON t.TransportNo=s.TransportNo");
    // Each service query puts its key columns before `*`, so the service columns start at `at`:
    // SysType at+0, ServiceType +1, ChannelNo +2 (the row's number), SatNo +3, ServiceName +4,
    // Frequency +9, Polarization +10, SymbolRate +11 and the network name +12.
    auto serviceRow = [](const QSqlQuery &q, int at) {
        const QString transponder =
            transponderLabel(networkName(q.value(at + 12)), q.value(at + 9).toLongLong(),
                             q.value(at + 10).toLongLong(), q.value(at + 11).toLongLong());
        return DuplicateRow{
            serviceLabel(q.value(at + 4).toString(), q.value(at + 1).toLongLong(), transponder),
            q.value(at).toInt(), q.value(at + 1).toInt(), q.value(at + 3).toInt(),
            q.value(at + 2).toInt()};
    };
    // OrgNID and TSID come from the joined transponder, so a service whose TransportNo matches no
    // transponder drops out of the inner join and is never reported.
    collect(
        db.query(QStringLiteral("SELECT OrgNID, TSID, ServiceID, * FROM (SELECT *, COUNT(*) "
                                "OVER (PARTITION BY OrgNID, TSID, ServiceID) AS k FROM (") +
                 services +
                 QStringLiteral(")) WHERE k>1 ORDER BY OrgNID, TSID, ServiceID, SysType, "
                                "ServiceType, ChannelNo")),
        3, DuplicateKind::ServiceIds, [&](const QSqlQuery &q) { return serviceRow(q, 3); },
        [](const QSqlQuery &q) {
            // The reason is built from the three key columns that lead the row.
            return QStringLiteral("same OrgNID %1, TSID %2, ServiceID %3")
                .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        },
        out);
    collect(
        db.query(QStringLiteral("SELECT TransportNo, upper(ServiceName), * FROM (SELECT *, "
                                "COUNT(*) OVER (PARTITION BY TransportNo, ServiceName) AS k "
                                "FROM (") +
                 services +
                 QStringLiteral(")) WHERE k>1 ORDER BY TransportNo, upper(ServiceName), "
                                "SysType, ServiceType, ChannelNo")),
        2, DuplicateKind::ServiceName, [&](const QSqlQuery &q) { return serviceRow(q, 2); },
        [](const QSqlQuery &q) {
            // With `at` at 2, ServiceName is column 6 and the transponder's frequency,
            // polarization, symbol rate and network name are columns 11 to 14.
            return QStringLiteral("same name \"") + q.value(6).toString() +
                   QStringLiteral("\" on ") +
                   transponderLabel(networkName(q.value(14)), q.value(11).toLongLong(),
                                    q.value(12).toLongLong(), q.value(13).toLongLong());
        },
        out);
    return out;
}

// For each group, a heading "Table: reason" is followed by one indented "No. n label" line per
// row.
QStringList duplicatesText(const QList<DuplicateGroup> &groups) {
    if (groups.isEmpty())
        return {QStringLiteral("No duplicates.")};
    QStringList lines;
    for (const DuplicateGroup &g : groups) {
        lines << duplicateTable(g.kind) + QStringLiteral(": ") + g.reason;
        for (const DuplicateRow &r : g.rows)
            lines << QStringLiteral("  No. ") + QString::number(r.number) + QLatin1Char(' ') +
                         r.label;
    }
    return lines;
}

} // namespace vantor
