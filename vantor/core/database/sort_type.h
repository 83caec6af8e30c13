// The default database's sort type: how the box orders its services, a byte of the record
// buffer's header. While a file is under edit it is kept in the working database file (one
// row of table "DbSortType"), so that a load, a save and the command line's separate runs
// all see the same value; a new database starts with "channel".
#pragma once

#include <QStringList>

namespace vantor {

class WorkingDatabase;

// "channel".
inline constexpr int kNewSortType = 3;

// The fifteen entries of the "Sort Type:" boxes, in order.
const QStringList &sortTypeNames();

// The sort type of the database under edit (kNewSortType when none was stored). A byte a
// file brought that names no entry is kept as it is, so a save writes it back unchanged.
// Throws SqlError.
int readSortType(WorkingDatabase &db);
// Stores it (0..255); throws SqlError.
void storeSortType(WorkingDatabase &db, int type);

} // namespace vantor
