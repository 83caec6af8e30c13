/*
 * Renumbers rows of the working database by place. moveRow parks the moved row on a free number
 * from parkingNumber, shifts the rows between the two places one step towards the old place, then
 * gives the parked row the last slot, repointing follower columns at each stage. The SQL is built
 * from the declaration's table and column names, with scope values and numbers passed as bound
 * parameters. movePlaces reads the ordered place list that moveSetSteps and dropPlace work on;
 * those two only compute positions in that list and touch no database. A moveRow leaves the set of
 * places as it was, so a place list stays valid across a series of steps.
 */
#include "move_rows.h"

#include "database/working_db.h"

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

// Returns the scope conditions followed by " AND ", so a caller can append its own final
// condition. An empty scope yields an empty string, and the WHERE then holds only that final
// condition. The UPDATE ... FROM statements pass the table name with a dot as `qualifier`.
QString where(const Scope &scope, const QString &qualifier) {
    const QString terms = scopeSql(scope, qualifier);
    return terms.isEmpty() ? QString() : terms + QStringLiteral(" AND ");
}

// The column other tables point at: numberColumn when declared, otherwise the place itself.
QString numberOf(const MoveDeclaration &declaration) {
    return QLatin1String(declaration.numberColumn ? declaration.numberColumn
                                                  : declaration.placeColumn);
}

// True only when a separate number column exists; a numberColumn naming the place column counts as
// none, so such declarations take the single-column path.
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
    // Bind order follows the placeholders: the new number, then the new place when the number is
    // separate, then the scope values, then the old number in the final condition.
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
    // Every follower row holding the old number within the follower's own scope is set to the new
    // number.
    for (const Follower &f : declaration.followers)
        db.exec(QStringLiteral("UPDATE ") + QLatin1String(f.table) + QStringLiteral(" SET ") +
                    QLatin1String(f.column) + QStringLiteral("=? WHERE ") + where(f.scope, {}) +
                    QLatin1String(f.column) + QStringLiteral("=?"),
                QVariantList{newNumber} + scopeBinds(f.scope) + QVariantList{number});
}

} // namespace

int parkingNumber(WorkingDatabase &db, const MoveDeclaration &declaration) {
    // Looked up over the whole table and every follower column, ignoring scopes, so the parking
    // number matches no number anywhere. Example: a top of 254 with reserved 255 gives 255, which
    // is skipped to 256; a top of zero or below gives 1.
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
    // Moving to the same place changes nothing and reports false.
    if (from == to)
        return false;
    const QString table = QLatin1String(declaration.table);
    const QString place = QLatin1String(declaration.placeColumn);
    const QString num = numberOf(declaration);

    struct Slot {
        qint64 place, number;
    };
    // The range is the same whichever way the row moves: 7 to 3 and 3 to 7 both cover places 3 to
    // 7.
    const QVariantList bounds{std::min(from, to), std::max(from, to)};
    const QString inRange = QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") +
                            where(declaration.scope, {}) + place +
                            QStringLiteral(" BETWEEN ? AND ?");
    // Dense places that are the numbers themselves (one row per place in the range) shift
    // by one; anything else is walked row by row.
    bool dense = false;
    // The one-statement shift needs place and number to be one column. The check counts rows and
    // distinct places in the range; a move from 3 to 7 is dense only with five rows holding the
    // five places 3 to 7.
    if (!ownNumber(declaration)) {
        QSqlQuery q = db.query(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ") + place +
                                   QStringLiteral(")") + inRange,
                               scopeBinds(declaration.scope) + bounds);
        const qint64 span = bounds[1].toLongLong() - bounds[0].toLongLong() + 1;
        dense = q.next() && q.value(0).toLongLong() == span && q.value(1).toLongLong() == span;
    }
    std::vector<Slot> walk;
    if (dense) {
        // Place equals number here, so only the two ends matter: the moved row is the first slot
        // and place `to` is the last.
        walk = {{from, from}, {to, to}};
    } else {
        // Ordered away from `from`, ascending for a forward move and descending for a backward
        // one, so walk starts at the moved row and ends at the occupied place nearest `to`.
        QSqlQuery q = db.query(QStringLiteral("SELECT ") + place + QStringLiteral(", ") + num +
                                   inRange + QStringLiteral(" ORDER BY ") + place +
                                   (from < to ? QStringLiteral(" ASC") : QStringLiteral(" DESC")),
                               scopeBinds(declaration.scope) + bounds);
        while (q.next())
            walk.push_back({q.value(0).toLongLong(), q.value(1).toLongLong()});
    }
    // No row at `from`: either nothing is in range, or `from` is unoccupied and the first walked
    // place differs.
    if (walk.empty() || walk.front().place != from)
        return false;

    // Park the moved row where no number is in use.
    const qint64 parked = parkingNumber(db, declaration);
    // Parking takes the moved row and its followers out of the range, so the BETWEEN updates below
    // skip them. It also frees the old number for the next row.
    repoint(db, declaration, walk.front().number, parked, parked);

    const int step = from < to ? 1 : -1;
    // Example: from 3 to 7, step 1: places 4 to 7 become 3 to 6. Follower values 4 to 7 drop by
    // one, while those that pointed at 3 now hold the parking number and are not caught.
    if (dense) {
        // The moved row is parked, so the range holds exactly the rows to shift.
        db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + place +
                    QStringLiteral(" = ") + place + QStringLiteral(" + ? WHERE ") +
                    where(declaration.scope, {}) + place + QStringLiteral(" BETWEEN ? AND ?"),
                QVariantList{-step} + scopeBinds(declaration.scope) + bounds);
        // Follower values shift by the same bounds within their own scope, keeping them on the
        // numbers they point at.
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
        // The temp table lasts for the connection, so it is cleared before filling and again after
        // use.
        db.exec(QStringLiteral("DELETE FROM temp.moveMap"));
        QSqlQuery insert = db.prepare(
            QStringLiteral("INSERT INTO temp.moveMap (old, newNumber, newPlace) VALUES (?,?,?)"));
        // Each walked row after the first maps its old number to the number and place of the row
        // before it. Example: non-dense places 3, 5, 8 moved from 3 to 8: 5 takes 3's slot, 8
        // takes 5's, and the parked row later takes 8's.
        for (size_t i = 1; i < walk.size(); ++i) {
            insert.bindValue(0, walk[i].number);
            insert.bindValue(1, walk[i - 1].number);
            insert.bindValue(2, walk[i - 1].place);
            WorkingDatabase::run(insert);
        }
        // Columns are qualified with the table name because the joined map has columns of its own.
        // When the number is the place, setting the place also sets the number.
        const QString self = table + QLatin1Char('.');
        QString set = place + QStringLiteral(" = m.newPlace");
        if (ownNumber(declaration))
            set += QStringLiteral(", ") + num + QStringLiteral(" = m.newNumber");
        // One statement per table matches each row by its number as it was before the statement,
        // so a row's new number is never taken for another row's old one.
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

// The scope is used unqualified, and the rows are ordered by place as moveSetSteps and dropPlace
// expect.
QList<int> movePlaces(WorkingDatabase &db, const MoveDeclaration &declaration) {
    const QString place = QLatin1String(declaration.placeColumn);
    const QString terms = scopeSql(declaration.scope);
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + place + QStringLiteral(" FROM ") +
                               QLatin1String(declaration.table) +
                               (terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms) +
                               QStringLiteral(" ORDER BY ") + place,
                           scopeBinds(declaration.scope));
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

namespace {

// The positions in `places` of the moved rows that are there, in order, without repeats.
QList<qsizetype> movedPositions(const QList<int> &places, const QList<int> &moved) {
    // Moved places absent from `places` are dropped, and a place given twice counts once. Sorting
    // makes the result follow list order, not selection order.
    QList<qsizetype> out;
    for (int m : moved) {
        const qsizetype i = places.indexOf(m);
        if (i >= 0 && !out.contains(i))
            out << i;
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

MoveSet moveSetSteps(const QList<int> &places, const QList<int> &moved, int to) {
    const QList<qsizetype> from = movedPositions(places, moved);
    const qsizetype target = places.indexOf(to);
    if (from.isEmpty() || target < 0)
        return {};
    const qsizetype k = from.size();
    // Clamped so all k rows fit before the end: with ten places, two moved rows and `to` the last
    // place, first is position 8, so they land on the last two places.
    const qsizetype first = std::min(target, places.size() - k);
    // Row i goes from position from[i] to first + i. A move takes the row out and puts it
    // in at its new position; the rows between shift by one.
    MoveSet out{{}, places[first]};
    QList<MoveStep> &steps = out.steps;
    // Rows moving towards the end go last first. With places 1 to 10 and rows 2 and 9 moved to 10,
    // the steps are 9→10, then 2→9. The second step shifts only places 3 to 9, leaving the row
    // already at 10.
    for (qsizetype i = k - 1; i >= 0; --i)
        if (from[i] < first + i)
            steps << MoveStep{places[from[i]], places[first + i]};
    // Rows moving towards the start go first first, for the mirror reason; a row already at its
    // position yields no step.
    for (qsizetype i = 0; i < k; ++i)
        if (from[i] > first + i)
            steps << MoveStep{places[from[i]], places[first + i]};
    return out;
}

int dropPlace(const QList<int> &places, const QList<int> &moved, int target, bool after) {
    const qsizetype at = places.indexOf(target);
    if (at < 0)
        return -1;
    // The gap before position `gap`; the moved rows in front of it leave it earlier.
    const qsizetype gap = at + (after ? 1 : 0);
    // Moved rows in front of the gap leave it, pulling it one place earlier. Example: places 1 to
    // 5, rows 1 and 2 dropped after 4: gap 4, two in front, position 2, place 3. The order becomes
    // 3, 4, 1, 2, 5.
    qsizetype before = 0;
    for (qsizetype i : movedPositions(places, moved))
        before += i < gap;
    const qsizetype first = gap - before;
    // A gap past the end, after the last place with no moved row in front, gives the last place.
    return first < places.size() ? places[first] : places.last();
}

} // namespace vantor
