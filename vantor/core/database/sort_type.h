// The default database's sort type: how the box orders its services. It is kept by the
// program for the file under edit (a new database starts with "channel"); the file has no
// byte for it.
#pragma once

#include <QStringList>

namespace vantor {

// "channel".
inline constexpr int kNewSortType = 3;

// The fifteen entries of the "Sort Type:" boxes, in order.
const QStringList &sortTypeNames();

} // namespace vantor
