/*
 * Gives the sort type names in their numeric order and keeps the sort type of the database under
 * edit as the single row of DbSortType. readSortType and storeSortType both create the table first
 * if it is missing, so they work on any working database.
 */
#include "sort_type.h"

#include "working_db.h"

namespace vantor {

// A name's position is the sort type's value, so entry 3 is "channel", the kNewSortType default.
const QStringList &sortTypeNames() {
    static const QStringList kNames = {
        QStringLiteral("service ID"),
        QStringLiteral("Name A-Z"),
        QStringLiteral("Name Z-A"),
        QStringLiteral("channel"),
        QStringLiteral("favorite first"),
        QStringLiteral("non-favorite first"),
        QStringLiteral("favorite extention first"),
        QStringLiteral("non-favorite extention first"),
        QStringLiteral("free service"),
        QStringLiteral("tpno ASC"),
        QStringLiteral("tpno DASC"),
        QStringLiteral("logical channel"),
        QStringLiteral("logical channel SCR"),
        QStringLiteral("scramble service"),
        QStringLiteral("frequency,tavin"),
    };
    return kNames;
}

namespace {

// Outside the 17 tables of the database under edit, made on first use so that a working
// database an earlier version left works too.
void ensureTable(WorkingDatabase &db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS DbSortType (SortType INTEGER)"));
}

} // namespace

// No row, a value that is not a number, or a value outside 0..255 all give kNewSortType; any byte
// value, such as 200, comes back unchanged.
int readSortType(WorkingDatabase &db) {
    ensureTable(db);
    QSqlQuery q = db.query(QStringLiteral("SELECT SortType FROM DbSortType"));
    if (!q.next())
        return kNewSortType;
    bool ok = false;
    const int type = q.value(0).toInt(&ok);
    return ok && type >= 0 && type <= 255 ? type : kNewSortType;
}

void storeSortType(WorkingDatabase &db, int type) {
    WorkingDatabase::Transaction t(db);
    ensureTable(db);
    // Delete then insert, inside one transaction, keeps exactly one row; the mask keeps the low
    // byte, so 259 is stored as 3.
    db.exec(QStringLiteral("DELETE FROM DbSortType"));
    db.exec(QStringLiteral("INSERT INTO DbSortType (SortType) VALUES (?)"), {type & 0xFF});
    t.commit();
}

} // namespace vantor
