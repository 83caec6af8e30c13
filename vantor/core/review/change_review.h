// Review of changes: what the working tables hold against the copy taken when the file was
// opened, table by table: rows added, removed, moved (their number changed) and fields
// changed (old -> new), each row named the way a person knows it (network name,
// transponder frequency, service name with its transponder).
//
// Row identity. A row is the same row when it keeps its SQLite rowid: the editors change
// rows in place (moves, renumbering, cell stores are UPDATEs), and the copy is a byte image
// of the database, so rowids survive. A rowid match whose identifying fields all differ
// (a service's name and ServiceID, ...) is a new row in a reused rowid: it counts as removed
// and added. Rows left over on both sides are then paired by their natural key (a service's
// type, transponder, ServiceID and name, ...), so a network deleted and imported again with
// the same content shows no change. Numbers that only shifted because other rows were
// added, removed or moved are not reported: within a numbering scope a row counts as moved
// when it falls out of the longest run of rows that kept their order; the LCN the same way.
// Columns that point at other rows (SatNo, TransportNo, LNBIdx, GroupIdx) compare the rows
// they point at, not the numbers. Favourite-list members are compared as (list, service).
#pragma once

#include <QList>
#include <QString>

namespace vantor {

class WorkingDatabase;

struct FieldChange {
    QString field;
    QString before;
    QString after;
};

struct RowChange {
    QString row;       // how a person names the row
    QString number;    // its number now (removed rows: the number it had)
    QString oldNumber; // moved rows: the number it had
    QList<FieldChange> fields;
};

struct TableChanges {
    QString table;   // working table
    QString caption; // "Networks", "Services", ...
    QList<RowChange> added;
    QList<RowChange> removed;
    QList<RowChange> moved;
    QList<RowChange> changed;
    bool isEmpty() const {
        return added.isEmpty() && removed.isEmpty() && moved.isEmpty() && changed.isEmpty();
    }
};

struct ChangeReview {
    // Only tables with changes, in the order networks, transponders, services, favourite
    // lists, LNBs, connections, connection modes.
    QList<TableChanges> tables;
    bool isEmpty() const { return tables.isEmpty(); }
};

// The review of the working database against its copy as opened. Throws SqlError when a
// table cannot be read or there is no copy ("No copy of the database as it was opened").
ChangeReview reviewChanges(WorkingDatabase &db);

// The review as lines of text: a heading per table, then "Added", "Removed", "Moved",
// "Changed" entries ("  Moved: BBC One (No. 5 -> 1)", "    ServiceName: A -> B"); one line
// "No changes." when there are none. The dialog and the command line print the same.
QStringList reviewText(const ChangeReview &review);

} // namespace vantor
