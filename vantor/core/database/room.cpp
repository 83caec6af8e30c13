/*
 * Works out, for each kind of row, how many rows the database file under edit keeps and how many
 * the working tables hold, and turns that into answers for adding paths and into the refusal of a
 * save. The file's room comes from the codec reading the saved header. When the header is too
 * short or the codec gives a negative room, fallbackRoom uses the codec's current maxima instead.
 * roomRows counts the working tables with one SQL query per kind, and roomLeft, hasRoom,
 * connectionFits and checkRoom all build on fileRoom minus roomRows. saveShortfall repeats the
 * comparison for every kind a save writes, and shortfallMessage words the result.
 */
#include "room.h"

#include "working_db.h"

#include "../shell/prompter.h"

#include "dbcodec.h"
#include "formats/ssu_header.h"

#include <QStringList>
#include <algorithm>

namespace vantor {

namespace {

// The record buffer header holds one byte for each installation count.
constexpr int kByteCount = 255;

// Table and row wording of each kind in the message of a refused save.
struct KindText {
    const char *table;
    const char *rows;
};
// shortfallMessage indexes this array with the numeric value of RoomKind, so its entries must stay
// in the order of those values.
const KindText kKindText[] = {
    {"SatNetwork", "networks"}, {"SatTransponder", "transponders"},
    {"SatService", "services"}, {"FavoriteListMember", "favourite lists"},
    {"SatConnect", "modes"},    {"SatConnect", "connections"},
    {"SatLNB", "LNBs"},
};

// Without a known file layout: the maxima the codec gives now.
int fallbackRoom(RoomKind kind) {
    // Networks get the codec maximum minus one, never below 0 (a maximum of 200 gives 199). The
    // three installation counts are clamped into 0..kByteCount, so a maximum of 300 gives 255.
    const int max = KRXGetDBMaxNum(static_cast<int>(kind), 0);
    switch (kind) {
    case RoomKind::Networks:
        return std::max(max - 1, 0);
    case RoomKind::Modes:
    case RoomKind::Connections:
    case RoomKind::Lnbs:
        return std::clamp(max, 0, kByteCount);
    default:
        return std::max(max, 0);
    }
}

} // namespace

// A header shorter than the SSU header size gives -1, which sends fileRoom and saveShortfall to
// their fallbacks.
int roomInHeader(const QByteArray &header80, RoomKind kind) {
    if (header80.size() < static_cast<qsizetype>(formats::ssu::kHeaderSize))
        return -1;
    // The program saves with data bank count 0 (the file's header decides).
    return KRXGetDBRoom(reinterpret_cast<const unsigned char *>(header80.constData()), 0,
                        static_cast<int>(kind));
}

// If the working tables' own header gives a room of 4000 services, the answer is 4000. If that
// header gives -1, the answer is the codec's current maximum.
int fileRoom(WorkingDatabase &db, RoomKind kind) {
    const int room = roomInHeader(db.fileHeader(), kind);
    return room >= 0 ? room : fallbackRoom(kind);
}

// Favourite lists are measured by the highest ListNo, not by a count: lists 1 and 3 give 3. Modes
// with connections are the highest GroupIdx plus one, at least 1, so a highest GroupIdx of 2 gives
// 3.
int roomRows(WorkingDatabase &db, RoomKind kind) {
    switch (kind) {
    case RoomKind::Networks:
        return db.countRows(QStringLiteral("FROM SatNetwork"));
    case RoomKind::Transponders:
        return db.countRows(QStringLiteral("FROM SatTransponder"));
    case RoomKind::Services:
        return db.countRows(QStringLiteral("FROM SatService"));
    case RoomKind::FavoriteLists:
        return std::max(
            db.maxValue(QStringLiteral("ListNo"), QStringLiteral("FROM FavoriteListMember")), 0);
    case RoomKind::Modes:
        if (db.countRows(QStringLiteral("FROM SatConnect")) > 0)
            return std::max(
                db.maxValue(QStringLiteral("GroupIdx"), QStringLiteral("FROM SatConnect")) + 1, 1);
        return db.countRows(QStringLiteral("FROM SatLNB")) > 0 ? 1 : 0;
    case RoomKind::Connections:
        return db.countRows(QStringLiteral("FROM SatConnect"));
    case RoomKind::Lnbs:
        return db.countRows(QStringLiteral("FROM SatLNB"));
    }
    // Reached only for a value outside the listed enumerators.
    return 0;
}

// Room 100 with 103 rows gives 0, not -3.
int roomLeft(WorkingDatabase &db, RoomKind kind) {
    return std::max(fileRoom(db, kind) - roomRows(db, kind), 0);
}

bool hasRoom(WorkingDatabase &db, RoomKind kind, int rows) {
    return roomLeft(db, kind) >= rows;
}

// A mode room of 4 accepts modes 0 to 3. One more connection must also fit.
bool connectionFits(WorkingDatabase &db, int mode) {
    return mode >= 0 && mode < fileRoom(db, RoomKind::Modes) && hasRoom(db, RoomKind::Connections);
}

// Both the room query and the prompt run inside the try, so a failing count is shown as a warning.
// The add is refused just as it is when the list is full.
bool checkRoom(WorkingDatabase &db, Prompter &prompter, RoomKind kind, const QString &fullText,
               const QString &title, int rows) {
    try {
        if (hasRoom(db, kind, rows))
            return true;
        prompter.tell(fullText, title);
    } catch (const SqlError &e) {
        prompter.warn(e.message(), title);
    }
    return false;
}

// Favourite lists are not in kChecked, so they are never reported. A header that gives a negative
// room falls back to the working tables' own file, just like an empty one.
QList<RoomShortfall> saveShortfall(WorkingDatabase &db, const QByteArray &header80) {
    static constexpr RoomKind kChecked[] = {RoomKind::Networks,    RoomKind::Transponders,
                                            RoomKind::Services,    RoomKind::Modes,
                                            RoomKind::Connections, RoomKind::Lnbs};
    QList<RoomShortfall> out;
    // The connection count is read once, before the loop, and decides whether Modes is checked at
    // all.
    const bool anyConnection = db.countRows(QStringLiteral("FROM SatConnect")) > 0;
    for (const RoomKind kind : kChecked) {
        // Without connections the one mode is there for the LNBs, whose own line tells.
        if (kind == RoomKind::Modes && !anyConnection)
            continue;
        int room = header80.isEmpty() ? -1 : roomInHeader(header80, kind);
        if (room < 0)
            room = fileRoom(db, kind);
        const int rows = roomRows(db, kind);
        if (rows > room)
            out.push_back({kind, rows, room});
    }
    return out;
}

QString shortfallMessage(const QList<RoomShortfall> &shortfall) {
    QStringList lines{QStringLiteral("The file cannot keep every row; nothing was saved:")};
    for (const RoomShortfall &s : shortfall) {
        const KindText &t = kKindText[static_cast<int>(s.kind)];
        const QString what = QLatin1String(t.rows);
        if (s.kind == RoomKind::Modes) {
            // For modes, rows is a count of modes, so the highest mode used is rows - 1. With rows
            // 3 and room 2 the line reads "connections in modes 0 to 2, the file keeps modes 0 to
            // 1".
            const QString kept = s.room > 0 ? QStringLiteral("modes 0 to %1").arg(s.room - 1)
                                            : QStringLiteral("no modes");
            lines << QStringLiteral("%1: connections in modes 0 to %2, the file keeps %3")
                         .arg(QLatin1String(t.table))
                         .arg(s.rows - 1)
                         .arg(kept);
            continue;
        }
        // With 5000 services and a room of 4000, the line names 5000 services, 4000 kept and 1000
        // left out.
        lines << QStringLiteral("%1: %2 %3, the file keeps %4: %5 would be left out")
                     .arg(QLatin1String(t.table))
                     .arg(s.rows)
                     .arg(what)
                     .arg(s.room)
                     .arg(s.rows - s.room);
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace vantor
