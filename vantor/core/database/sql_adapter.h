// The one place where the program's SQL (written for the old Jet engine) becomes SQLite's.
#pragma once

#include <QString>

namespace vantor {

// Outside string literals: "DELETE * FROM" becomes "DELETE FROM", "&" (Jet's text
// concatenation) becomes "||", val(x) becomes CAST(x AS REAL)
// (the text's leading number), and in CREATE TABLE statements TEXT columns compare without case as
// Jet's do. IIF, the column types LONG, SHORT, BYTE, SINGLE and "SELECT COUNT(*) AS Total" are
// SQLite's too.
QString jetToSqlite(const QString &jet);

} // namespace vantor
