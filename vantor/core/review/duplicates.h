// Find duplicates: rows of the working tables that a box would take for the same thing.
// Services with the same (OrgNID, TSID, ServiceID) (the first two from the service's
// transponder) or with the same name on one transponder; transponders with the same
// frequency, polarization and symbol rate in one network; networks with the same name.
#pragma once

#include <QList>
#include <QString>

namespace vantor {

class WorkingDatabase;

enum class DuplicateKind { ServiceIds, ServiceName, Transponder, NetworkName };

// One row of a group, with what its tab needs to find it.
struct DuplicateRow {
    QString label;       // "BBC One (TV, Astra 10773 H 22000)"
    int sysType = 0;     // the row's SysType
    int serviceType = 0; // services: 0 TV, 1 radio
    int satNo = 0;       // networks, transponders, services: the network
    int number = 0;      // its "No.": ShowIdx, TransportNo or ChannelNo
};

struct DuplicateGroup {
    DuplicateKind kind;
    QString reason; // "same OrgNID 1, TSID 1051, ServiceID 6301"
    QList<DuplicateRow> rows;
};

// Every group of two or more rows, networks first, then transponders, then services (by the
// identifiers, then by name); rows in their tab's order. Throws SqlError.
QList<DuplicateGroup> findDuplicates(WorkingDatabase &db);

// "Networks", "Transponders", "Services" for a group's kind.
QString duplicateTable(DuplicateKind kind);

// The groups as lines of text ("Services: same name "X" on Astra 10773 H 22000", then
// "  No. 5 BBC One (TV, ...)"), or "No duplicates." The dialog and the command line share it.
QStringList duplicatesText(const QList<DuplicateGroup> &groups);

} // namespace vantor
