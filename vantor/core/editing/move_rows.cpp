#include "move_rows.h"

#include "database/working_db.h"

#include <vector>

namespace vantor {

namespace {

QString where(const Scope &scope, const QString &qualifier) {
    const QString terms = scopeSql(scope, qualifier);
    return terms.isEmpty() ? QString() : terms + QStringLiteral(" AND ");
}

QString numberOf(const MoveSpec &spec) {
    return QLatin1String(spec.numberColumn ? spec.numberColumn : spec.placeColumn);
}

bool ownNumber(const MoveSpec &spec) {
    return spec.numberColumn && qstrcmp(spec.numberColumn, spec.placeColumn) != 0;
}

// Sets the row with number `number` to (newNumber, newPlace) and points the followers of
// `number` at `newNumber`.
void repoint(WorkingDatabase &db, const MoveSpec &spec, qint64 number, qint64 newNumber,
             qint64 newPlace) {
    const QString table = QLatin1String(spec.table);
    const QString num = numberOf(spec);
    QVariantList binds{newNumber};
    QString set = num + QStringLiteral("=?");
    if (ownNumber(spec)) {
        set += QStringLiteral(",") + QLatin1String(spec.placeColumn) + QStringLiteral("=?");
        binds << newPlace;
    }
    db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + set +
                QStringLiteral(" WHERE ") + where(spec.scope, {}) + num + QStringLiteral("=?"),
            binds + scopeBinds(spec.scope) + QVariantList{number});
    for (const Follower &f : spec.followers)
        db.exec(QStringLiteral("UPDATE ") + QLatin1String(f.table) + QStringLiteral(" SET ") +
                    QLatin1String(f.column) + QStringLiteral("=? WHERE ") + where(f.scope, {}) +
                    QLatin1String(f.column) + QStringLiteral("=?"),
                QVariantList{newNumber} + scopeBinds(f.scope) + QVariantList{number});
}

} // namespace

int parkingNumber(WorkingDatabase &db, const MoveSpec &spec) {
    int64_t top = db.MaxValue(numberOf(spec), QStringLiteral("FROM ") + QLatin1String(spec.table));
    for (const Follower &f : spec.followers)
        top = std::max<int64_t>(top, db.MaxValue(QLatin1String(f.column),
                                                 QStringLiteral("FROM ") + QLatin1String(f.table)));
    int64_t p = std::max<int64_t>(top, 0) + 1;
    if (p == spec.reserved)
        ++p;
    return static_cast<int>(p);
}

bool moveRow(WorkingDatabase &db, const MoveSpec &spec, int from, int to) {
    if (from == to)
        return false;
    const QString table = QLatin1String(spec.table);
    const QString place = QLatin1String(spec.placeColumn);
    const QString num = numberOf(spec);

    struct Slot {
        qint64 place, number;
    };
    const QVariantList bounds{std::min(from, to), std::max(from, to)};
    const QString inRange = QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") +
                            where(spec.scope, {}) + place + QStringLiteral(" BETWEEN ? AND ?");
    // Dense places that are the numbers themselves (one row per place in the range) shift
    // by one; anything else is walked row by row.
    bool dense = false;
    if (!ownNumber(spec)) {
        QSqlQuery q = db.query(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ") + place +
                                   QStringLiteral(")") + inRange,
                               scopeBinds(spec.scope) + bounds);
        const qint64 span = bounds[1].toLongLong() - bounds[0].toLongLong() + 1;
        dense = q.next() && q.value(0).toLongLong() == span && q.value(1).toLongLong() == span;
    }
    std::vector<Slot> walk;
    if (dense) {
        walk = {{from, from}, {to, to}};
    } else {
        QSqlQuery q = db.query(QStringLiteral("SELECT ") + place + QStringLiteral(", ") + num +
                                   inRange + QStringLiteral(" ORDER BY ") + place +
                                   (from < to ? QStringLiteral(" ASC") : QStringLiteral(" DESC")),
                               scopeBinds(spec.scope) + bounds);
        while (q.next())
            walk.push_back({q.value(0).toLongLong(), q.value(1).toLongLong()});
    }
    if (walk.empty() || walk.front().place != from)
        return false;

    // Park the moved row where no number is in use.
    const qint64 parked = parkingNumber(db, spec);
    repoint(db, spec, walk.front().number, parked, parked);

    const int step = from < to ? 1 : -1;
    if (dense) {
        // The moved row is parked, so the range holds exactly the rows to shift.
        db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + place +
                    QStringLiteral(" = ") + place + QStringLiteral(" + ? WHERE ") +
                    where(spec.scope, {}) + place + QStringLiteral(" BETWEEN ? AND ?"),
                QVariantList{-step} + scopeBinds(spec.scope) + bounds);
        for (const Follower &f : spec.followers) {
            const QString col = QLatin1String(f.column);
            db.exec(QStringLiteral("UPDATE ") + QLatin1String(f.table) + QStringLiteral(" SET ") +
                        col + QStringLiteral(" = ") + col + QStringLiteral(" + ? WHERE ") +
                        where(f.scope, {}) + col + QStringLiteral(" BETWEEN ? AND ?"),
                    QVariantList{-step} + scopeBinds(f.scope) + bounds);
        }
    } else if (walk.size() > 1) {
        // Shift: every other row takes the place and number of the row before it, all at once.
        db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS moveMap (old NUMERIC, "
                               "newNumber NUMERIC, newPlace NUMERIC)"));
        db.exec(QStringLiteral("DELETE FROM temp.moveMap"));
        QSqlQuery insert = db.prepare(
            QStringLiteral("INSERT INTO temp.moveMap (old, newNumber, newPlace) VALUES (?,?,?)"));
        for (size_t i = 1; i < walk.size(); ++i) {
            insert.bindValue(0, walk[i].number);
            insert.bindValue(1, walk[i - 1].number);
            insert.bindValue(2, walk[i - 1].place);
            WorkingDatabase::run(insert);
        }
        const QString self = table + QLatin1Char('.');
        QString set = place + QStringLiteral(" = m.newPlace");
        if (ownNumber(spec))
            set += QStringLiteral(", ") + num + QStringLiteral(" = m.newNumber");
        db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + set +
                    QStringLiteral(" FROM temp.moveMap AS m WHERE ") + where(spec.scope, self) +
                    self + num + QStringLiteral(" = m.old"),
                scopeBinds(spec.scope));
        for (const Follower &f : spec.followers) {
            const QString ft = QLatin1String(f.table) + QLatin1Char('.');
            db.exec(QStringLiteral("UPDATE ") + QLatin1String(f.table) + QStringLiteral(" SET ") +
                        QLatin1String(f.column) +
                        QStringLiteral(" = m.newNumber FROM temp.moveMap AS m WHERE ") +
                        where(f.scope, ft) + ft + QLatin1String(f.column) +
                        QStringLiteral(" = m.old"),
                    scopeBinds(f.scope));
        }
        db.exec(QStringLiteral("DELETE FROM temp.moveMap"));
    }

    // Place the parked row in the last slot of the walk.
    repoint(db, spec, parked, walk.back().number, walk.back().place);
    return true;
}

} // namespace vantor
