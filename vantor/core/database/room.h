// The one rule for the room in the database file under edit: how many rows of each kind the
// file keeps when it is saved. Every path that adds rows asks it before adding, and every
// save compares the working tables with it before writing, so nothing is accepted that the
// save would drop. The figures come from the codec (KRXGetDBRoom) for the file's header:
// its layout's count maxima, table slots and NVM sub-tables, as a save keeps them.
#pragma once

#include "dbcodec.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vantor {

class Prompter;
class WorkingDatabase;

// The kinds of rows a database file keeps a bounded number of: the codec's kinds, passed to
// it as they are. Modes are the connection groups: a file keeps modes 0 .. room - 1.
enum class RoomKind {
    Networks = KRX_MAX_NETWORKS,
    Transponders = KRX_MAX_TRANSPONDERS,
    Services = KRX_MAX_SERVICES,
    FavoriteLists = KRX_MAX_FAVORITE_LISTS,
    Modes = KRX_MAX_GROUPS,
    Connections = KRX_MAX_CONNECTIONS,
    Lnbs = KRX_MAX_LNBS,
};

// How many rows of a kind a save into a file under `header80` keeps; -1 when the header
// names no layout a save could use without asking.
int roomInHeader(const QByteArray &header80, RoomKind kind);

// How many rows of a kind the file the working tables belong to (db.fileHeader()) keeps.
// Without a known file layout: the codec's current maxima, one network in reserve as the
// save keeps it, the installation counts at most 255.
int fileRoom(WorkingDatabase &db, RoomKind kind);

// Rows of a kind in the working tables as a save writes them. Modes: the group entries the
// save writes (highest GroupIdx + 1; one when there are LNBs but no connections, since LNBs
// travel only with a group). Throws SqlError.
int roomRows(WorkingDatabase &db, RoomKind kind);

// How many more rows of a kind fit into the file (never below 0). Throws SqlError.
int roomLeft(WorkingDatabase &db, RoomKind kind);
// Whether `rows` more rows of a kind fit. Modes: whether a row in mode `rows` - 1 would.
// Throws SqlError.
bool hasRoom(WorkingDatabase &db, RoomKind kind, int rows = 1);
// Whether a connection may go into mode `mode` (0-based): the file keeps that mode and, when
// no connection is there yet, one more connection. Throws SqlError.
bool connectionFits(WorkingDatabase &db, int mode);

// The adding paths' question: whether `rows` more rows of a kind fit; when they do not,
// `fullText` ("The ... list is full!!") is told under `title`. A failing statement is told
// too. False in both cases.
bool checkRoom(WorkingDatabase &db, Prompter &prompter, RoomKind kind, const QString &fullText,
               const QString &title, int rows = 1);

// A kind of which a save would leave rows out: the rows the tables hold, the file's room.
struct RoomShortfall {
    RoomKind kind;
    int rows;
    int room;
};
// The kinds of which a save under `header80` (empty: the file the tables belong to) would
// leave rows out; empty when everything fits. Throws SqlError.
QList<RoomShortfall> saveShortfall(WorkingDatabase &db, const QByteArray &header80);
// The message of a refused save: each table with its rows, the file's room and the rows left
// out.
QString shortfallMessage(const QList<RoomShortfall> &shortfall);

} // namespace vantor
