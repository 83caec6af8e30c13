// The working tables as the file was opened: a copy of the whole working database taken when
// a file is opened or created, kept beside it ("Temp/vaz32.opened.mdb") so that the review
// of changes works across the command line's separate runs too. The copy lies outside the
// working database; nothing here writes into the working tables.
#pragma once

#include <QString>

namespace vantor {

class WorkingDatabase;

// Where the copy of the working database at `workingPath` is kept.
QString openedTablesPath(const QString &workingPath);

// Replaces the copy by the working database as it stands. False when it cannot be written
// (the review then reports that there is no copy).
bool keepOpenedTables(WorkingDatabase &db);

} // namespace vantor
