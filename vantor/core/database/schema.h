// The 17 CREATE TABLE statements of the working database, in creation order, and the
// indexes that keep the editors' and the bridge's look-ups fast.
#pragma once

#include <QStringList>

namespace vantor {

const QStringList &workingTableStatements();
const QStringList &workingIndexStatements();

} // namespace vantor
