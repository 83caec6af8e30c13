// The one move of the editors' dense numbering: park the row, shift the rows between the two
// places by one towards the old place, put the row at the new place, and re-point every row
// that refers to a moved row. Networks, transponders, channels (their favourite memberships
// following), LNBs and connections all move through it.
#pragma once

#include "column_descriptor.h"

#include <QList>

namespace vantor {

class WorkingDatabase;

// A column elsewhere that points at the moved rows' numbers, within its scope.
struct Follower {
    const char *table;
    const char *column;
    Scope scope;
};

struct MoveDeclaration {
    const char *table;
    const char *placeColumn; // the dense display number (ShowIdx, TransportNo, ChannelNo, idx)
    Scope scope;             // the rows the places count among
    // The number the other tables point at when it is not the place itself (SatNo): it
    // belongs to the place, so a moved row takes the number of the place it moves to.
    const char *numberColumn = nullptr;
    QList<Follower> followers;
    int reserved = -1; // a number that is never used for parking (255: no satellite)
};

// The parking number: one above the largest number in the table and in every follower
// column (whatever their scope), skipping the reserved number.
int parkingNumber(WorkingDatabase &db, const MoveDeclaration &declaration);

// Moves the row at place `from` to place `to`. The rows with places between the two (BETWEEN
// min AND max, whichever the direction) are walked from `from` towards `to`; each takes the
// place and number of the row before it, and the moved row those of the last one. Throws
// SqlError; the caller holds the transaction. False (nothing changed) when no row has `from`.
// Dense places that are the numbers themselves shift by one in one statement per table.
bool moveRow(WorkingDatabase &db, const MoveDeclaration &declaration, int from, int to);

// The places of the declaration's rows, in order.
QList<int> movePlaces(WorkingDatabase &db, const MoveDeclaration &declaration);

// One moveRow of a move of several rows.
struct MoveStep {
    int from, to;
    bool operator==(const MoveStep &) const = default;
};

// The moveRow steps that take the rows at `moved` (places among `places`, which is in
// order) together, in their order, so that the first lands at place `to` and the others on
// the places after it (as far back as they fit when fewer places follow `to`). The other
// rows keep their order. The rows moving towards the end are taken from the last, those
// moving towards the start from the first, so no step disturbs a row already placed. Places not in
// `places` are left out.
struct MoveSet {
    QList<MoveStep> steps;
    int first = -1; // the place the first moved row takes; -1: no such rows or place
};
MoveSet moveSetSteps(const QList<int> &places, const QList<int> &moved, int to);

// Where rows dropped beside the row at place `target` (before it, or after it) land: the
// place the first of them takes. -1 when `target` is not among `places`.
int dropPlace(const QList<int> &places, const QList<int> &moved, int target, bool after);

} // namespace vantor
