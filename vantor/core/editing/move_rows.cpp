#include "move_rows.h"

#include "database/working_db.h"

#include <vector>

namespace vantor {

namespace {

QString where(const Scope &scope, const QString &qualifier) {
    const QString terms = scopeSql(scope, qualifier);
    return terms.isEmpty() ? QString() : terms + QStringLiteral(" AND ");
}

QString numberOf(const MoveDeclaration &declaration) {
    return QLatin1String(declaration.numberColumn ? declaration.numberColumn
                                                  : declaration.placeColumn);
}

bool ownNumber(const MoveDeclaration &declaration) {
    return declaration.numberColumn &&
           qstrcmp(declaration.numberColumn, declaration.placeColumn) != 0;
}

// Sets the row with number `number` to (newNumber, newPlace) and points the followers of
// `number` at `newNumber`.
void repoint(WorkingDatabase &db, const MoveDeclaration &declaration, qint64 number,
             qint64 newNumber, qint64 newPlace) {
    const QString table = QLatin1String(declaration.table);
    const QString num = numberOf(declaration);
    QVariantList binds{newNumber};
    QString set = num + QStringLiteral("=?");
    if (ownNumber(declaration)) {
        set += QStringLiteral(",") + QLatin1String(declaration.placeColumn) + QStringLiteral("=?");
        binds << newPlace;
    }
    db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + set +
                QStringLiteral(" WHERE ") + where(declaration.scope, {}) + num +
                QStringLiteral("=?"),
            binds + scopeBinds(declaration.scope) + QVariantList{number});
    for (const Follower &f : declaration.followers)
        db.exec(QStringLiteral("UPDATE ") + QLatin1String(f.table) + QStringLiteral(" SET ") +
                    QLatin1String(f.column) + QStringLiteral("=? WHERE ") + where(f.scope, {}) +
                    QLatin1String(f.column) + QStringLiteral("=?"),
                QVariantList{newNumber} + scopeBinds(f.scope) + QVariantList{number});
}

} // namespace

int parkingNumber(WorkingDatabase &db, const MoveDeclaration &declaration) {
    int64_t top = db.maxValue(numberOf(declaration),
                              QStringLiteral("FROM ") + QLatin1String(declaration.table));
    for (const Follower &f : declaration.followers)
        top = std::max<int64_t>(top, db.maxValue(QLatin1String(f.column),
                                                 QStringLiteral("FROM ") + QLatin1String(f.table)));
    int64_t p = std::max<int64_t>(top, 0) + 1;
    if (p == declaration.reserved)
        ++p;
    return static_cast<int>(p);
}

bool moveRow(WorkingDatabase &db, const MoveDeclaration &declaration, int from, int to) {
    if (from == to)
        return false;
    const QString table = QLatin1String(declaration.table);
    const QString place = QLatin1String(declaration.placeColumn);
    const QString num = numberOf(declaration);

    struct Slot {
        qint64 place, number;
    };
    const QVariantList bounds{std::min(from, to), std::max(from, to)};
    const QString inRange = QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") +
                            where(declaration.scope, {}) + place +
                            QStringLiteral(" BETWEEN ? AND ?");
    // Dense places that are the numbers themselves (one row per place in the range) shift
    // by one; anything else is walked row by row.
    bool dense = false;
    if (!ownNumber(declaration)) {
        QSqlQuery q = db.query(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ") + place +
                                   QStringLiteral(")") + inRange,
                               scopeBinds(declaration.scope) + bounds);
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
                               scopeBinds(declaration.scope) + bounds);
        while (q.next())
            walk.push_back({q.value(0).toLongLong(), q.value(1).toLongLong()});
    }
    if (walk.empty() || walk.front().place != from)
        return false;

    // Park the moved row where no number is in use.
    const qint64 parked = parkingNumber(db, declaration);
    repoint(db, declaration, walk.front().number, parked, parked);

    const int step = from < to ? 1 : -1;
    if (dense) {
        // The moved row is parked, so the range holds exactly the rows to shift.
        db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + place +
                    QStringLiteral(" = ") + place + QStringLiteral(" + ? WHERE ") +
                    where(declaration.scope, {}) + place + QStringLiteral(" BETWEEN ? AND ?"),
                QVariantList{-step} + scopeBinds(declaration.scope) + bounds);
        for (const Follower &f : declaration.followers) {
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
        if (ownNumber(declaration))
            set += QStringLiteral(", ") + num + QStringLiteral(" = m.newNumber");
        db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + set +
                    QStringLiteral(" FROM temp.moveMap AS m WHERE ") +
                    where(declaration.scope, self) + self + num + QStringLiteral(" = m.old"),
                scopeBinds(declaration.scope));
        for (const Follower &f : declaration.followers) {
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
    repoint(db, declaration, parked, walk.back().number, walk.back().place);
    return true;
}

} // namespace vantor
