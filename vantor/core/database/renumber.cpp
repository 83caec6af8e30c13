// The five renumbering routines. Each closes the gaps of one numbering column: the keys in
// scope keep their order and become 1..n, and every row that refers to a key follows it.
// The keys are read once, and one statement per table moves them all; the result is that
// of setting key c to j one by one, which never collides because c >= j throughout. Keys
// below 1 are never found by that search and stay; the search stops after the largest key,
// which also bounds it when keys are duplicated.
#include "working_db.h"

namespace vantor {

void WorkingDatabase::renumber(const char *table, const char *column, const QString &scope,
                               const QList<Follower> &updates) {
    const QString col = QLatin1String(column);
    const QString where = scope.isEmpty() ? QString() : scope + QStringLiteral(" AND ");
    const QString keys = QStringLiteral(" FROM ") + QLatin1String(table) +
                         QStringLiteral(" WHERE ") + where + col + QStringLiteral(" >= 1");
    {
        // Whole keys that are already 1..n (as many distinct keys as the largest) map onto
        // themselves: nothing moves, and the map and its updates can be left out.
        // DISTINCT in a subquery walks the key's index in order instead of sorting.
        QSqlQuery q = query(
            QStringLiteral("SELECT COUNT(*), MAX(k), MIN(k = CAST(k AS INTEGER)) FROM (SELECT "
                           "DISTINCT ") +
            col + QStringLiteral(" AS k") + keys + QStringLiteral(")"));
        if (q.next()) {
            const qlonglong count = q.value(0).toLongLong();
            if (count == 0 ||
                (q.value(2).toInt() == 1 && q.value(1).typeId() != QMetaType::QString &&
                 q.value(1).toLongLong() == count))
                return;
        }
    }
    Transaction t(*this);
    exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS renumberMap (old NUMERIC PRIMARY KEY, "
                        "new NUMERIC)"));
    exec(QStringLiteral("DELETE FROM temp.renumberMap"));
    exec(QStringLiteral("INSERT INTO temp.renumberMap (old, new) SELECT k, ROW_NUMBER() OVER "
                        "(ORDER BY k) FROM (SELECT DISTINCT ") +
         col + QStringLiteral(" AS k") + keys + QStringLiteral(")"));
    exec(QStringLiteral("DELETE FROM temp.renumberMap WHERE old = new"));
    if (countRows(QStringLiteral("FROM temp.renumberMap")) > 0) {
        for (const Follower &f : updates) {
            // The map has only old and new: the scope's columns name the updated table's.
            const QString &cond = f.scope;
            const QString target = QLatin1String(f.table) + QLatin1Char('.');
            const QString fc = QLatin1String(f.column);
            exec(QStringLiteral("UPDATE ") + QLatin1String(f.table) + QStringLiteral(" SET ") + fc +
                 QStringLiteral(" = m.new FROM temp.renumberMap AS m WHERE ") +
                 (cond.isEmpty() ? QString() : cond + QStringLiteral(" AND ")) + target + fc +
                 QStringLiteral(" = m.old"));
        }
    }
    exec(QStringLiteral("DELETE FROM temp.renumberMap"));
    t.commit();
}

void WorkingDatabase::renumberNetworks() {
    // The count is over satellite networks, but the update matches ShowIdx in every system
    // type, as the editors expect.
    Transaction t(*this);
    renumber("SatNetwork", "ShowIdx", QStringLiteral("SysType=0"), {{"SatNetwork", "ShowIdx", {}}});
    renumberConnections();
    renumberTransponders();
    t.commit();
}

void WorkingDatabase::renumberTransponders() {
    Transaction t(*this);
    renumber("SatTransponder", "TransportNo", {},
             {{"SatTransponder", "TransportNo", {}}, {"SatService", "TransportNo", {}}});
    renumberChannels();
    t.commit();
}

void WorkingDatabase::renumberChannels() {
    Transaction t(*this);
    for (int y = 0; y <= 2; ++y)
        for (int k = 0; k <= 1; ++k) {
            const QString scope = QStringLiteral("SysType=") + QString::number(y) +
                                  QStringLiteral(" AND ServiceType=") + QString::number(k);
            renumber(
                "SatService", "ChannelNo", scope,
                {{"SatService", "ChannelNo", scope}, {"FavoriteListMember", "ChannelNo", scope}});
        }
    t.commit();
}

void WorkingDatabase::renumberConnections() {
    renumber("SatConnect", "idx", {}, {{"SatConnect", "idx", {}}});
}

void WorkingDatabase::renumberLnbs() {
    Transaction t(*this);
    // Connections point at LNBs by number and follow them.
    renumber("SatLNB", "idx", {}, {{"SatLNB", "idx", {}}, {"SatConnect", "LNBIdx", {}}});
    renumberConnections();
    t.commit();
}

} // namespace vantor
