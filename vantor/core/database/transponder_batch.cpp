// Batch Add of the transponders editor: a text file of blocks, each a satellite name line,
// its transponder lines and an empty line. The file is read whole and checked line by line
// before anything is written; the lines kept are inserted in one transaction.
#include "room.h"
#include "transponder_editor.h"

#include "undo_log.h"
#include "working_db.h"

#include "editing/cell_rules.h"
#include "shell/ansi_text.h"
#include "shell/outside_file.h"
#include "shell/prompter.h"

#include <QSet>

namespace vantor {

namespace {

const QString kTitle = QStringLiteral("Batch Add");
// The SysType value for DVB-S; it is matched in the network lookup and written into every inserted
// row.
constexpr int kSatellite = 0;

struct BatchTransponder {
    int satNo;
    QString name;
    int frequency, symbolRate, polarization;
};

// Empty text is refused, and only ASCII 0-9 count, so signs and spaces fail.
bool allDigits(QStringView t) {
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// "FFFF P SSSSS" with a frequency of `width` digits and H or V (either case) as the
// polarization; nothing for any other line or a value the grid's cells would refuse.
std::optional<BatchTransponder> parseLine(const QString &line, int width) {
    // With width 5, "11958 h 27500" passes: spaces at positions 5 and 7, the polarization at 6,
    // and the symbol rate from 8 on. The length check ensures at least one character after the
    // second space.
    if (line.size() < width + 4 || line[width] != QLatin1Char(' ') ||
        line[width + 2] != QLatin1Char(' '))
        return std::nullopt;
    const QChar polarization = line[width + 1].toUpper();
    if (polarization != QLatin1Char('H') && polarization != QLatin1Char('V'))
        return std::nullopt;
    const QStringView frequency = QStringView(line).left(width);
    const QString symbolRate = line.mid(width + 3).trimmed();
    if (!allDigits(frequency) || !allDigits(symbolRate) || symbolRate.size() > 5)
        return std::nullopt;
    const int f = frequency.toInt(), s = symbolRate.toInt();
    // The ranges of the transponder grid's cells.
    const GridDescriptor &grid = dvbsTransponderGrid();
    if (!valueRangeError(grid.columns[grid.column(QStringLiteral("Frequency"))], f).isEmpty() ||
        !valueRangeError(grid.columns[grid.column(QStringLiteral("SymbolRate"))], s).isEmpty())
        return std::nullopt;
    // H is stored as 0 and V as 1.
    const int pol = polarization == QLatin1Char('H') ? 0 : 1;
    // batchAdd fills in the network number and name before it keeps the line.
    return BatchTransponder{0, {}, f, s, pol};
}

// Frequency goes in the high 32 bits and symbol rate in the low, so (11958, 27500) and (27500,
// 11958) get different keys.
qint64 pairKey(int frequency, int symbolRate) {
    return (qint64(frequency) << 32) | qint64(symbolRate);
}

} // namespace

FileActionResult TransponderEditor::batchAdd(EditContext &ctx, const QString &path) {
    QString cause;
    // A file that cannot be read is reported and nothing is written.
    const auto bytes = readOutsideFile(path, kMaxOutsideTextFile, &cause);
    if (!bytes) {
        ctx.prompter.warn(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + cause,
                          kTitle);
        return {EditOutcome::Failed, {}};
    }
    const QString text = AnsiCodePage::decode(*bytes);

    QList<BatchTransponder> kept;
    int skipped = 0;
    bool full = false;
    // Why each skipped line was skipped, by its line number (from 1).
    QStringList details;
    const auto skip = [&](int lineNo, const QString &reason) {
        ++skipped;
        details << QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(": ") +
                       reason;
    };
    try {
        // Slots still free for transponders; each kept line uses one, so the insert can never go
        // past the limit.
        int room = roomLeft(ctx.db, RoomKind::Transponders);
        bool inBlock = false;
        int width = 0;  // frequency digits of the block's lines; 0: lines not taken
        int satNo = -1; // the block's DVB-S network; -1: none bears the name
        QString name;
        QSet<qint64> known; // frequency and symbol rate pairs the network has
        int lineNo = 0;
        // Split on LF only; the CR of CRLF line ends is chopped next, so either ending works.
        for (QString line : text.split(QLatin1Char('\n'))) {
            ++lineNo;
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            // A blank line ends the block, so the next non-blank line is read as a network name.
            if (line.trimmed().isEmpty()) {
                inBlock = false;
                continue;
            }
            if (!inBlock) {
                inBlock = true;
                name = line.trimmed();
                // "C-" names take four-digit frequencies and "Ku" names take five; any other name
                // gives 0, and every line of that block is skipped.
                width = name.startsWith(QLatin1String("C-"))   ? 4
                        : name.startsWith(QLatin1String("Ku")) ? 5
                                                               : 0;
                satNo = -1;
                known.clear();
                // When several DVB-S networks share the name, the lowest SatNo wins. The name is
                // then replaced by the stored one, so inserted rows carry the database's spelling.
                QSqlQuery q = ctx.db.query(QStringLiteral("SELECT SatNo, SatName FROM SatNetwork "
                                                          "WHERE SatName=? AND SysType=? "
                                                          "ORDER BY SatNo"),
                                           {name, kSatellite});
                if (width && q.next()) {
                    satNo = q.value(0).toInt();
                    name = q.value(1).toString();
                    // Seeds the duplicate check with the pairs the network already has.
                    QSqlQuery t = ctx.db.query(QStringLiteral("SELECT Frequency, SymbolRate FROM "
                                                              "SatTransponder WHERE SatNo=?"),
                                               {satNo});
                    while (t.next())
                        known.insert(pairKey(t.value(0).toInt(), t.value(1).toInt()));
                }
                continue;
            }
            if (!width) {
                skip(lineNo, QStringLiteral("the block's name (") + name +
                                 QStringLiteral(") begins neither \"C-\" nor \"Ku\""));
                continue;
            }
            if (satNo < 0) {
                skip(lineNo, QStringLiteral("unknown network (no DVB-S network named ") + name +
                                 QLatin1Char(')'));
                continue;
            }
            std::optional<BatchTransponder> tp = parseLine(line, width);
            if (!tp) {
                skip(lineNo, QStringLiteral("malformed line"));
                continue;
            }
            if (known.contains(pairKey(tp->frequency, tp->symbolRate))) {
                skip(lineNo, QStringLiteral("duplicate (the network has this frequency and "
                                            "symbol rate)"));
                continue;
            }
            // The "full" message is shown once; every later line that would have been added is
            // skipped with "list full".
            if (room <= 0) {
                if (!full)
                    ctx.prompter.tell(QStringLiteral("The transport list is full!!"),
                                      QStringLiteral("Add New Transport"));
                full = true;
                skip(lineNo, QStringLiteral("list full"));
                continue;
            }
            tp->satNo = satNo;
            tp->name = name;
            // Adding the pair here means the same pair appearing twice in the file is kept once
            // and skipped the second time.
            known.insert(pairKey(tp->frequency, tp->symbolRate));
            kept << *tp;
            --room;
        }
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), kTitle);
        return {EditOutcome::Failed, {}};
    }

    const QString report = QString::number(kept.size()) +
                           QStringLiteral(" transponder(s) added, ") + QString::number(skipped) +
                           QStringLiteral(" line(s) skipped");
    // With nothing to add, the report and details are returned without opening an edit.
    if (kept.isEmpty())
        return {EditOutcome::Unchanged, report, details};
    const UndoLog::Caption named(ctx.db, QStringLiteral("Batch Add Transponders"));
    const EditOutcome o = runEdit(ctx, kTitle, {QStringLiteral("SatTransponder")}, [&] {
        // New TransportNo values follow the current maximum in file order: a maximum of 120 and
        // three kept lines give 121, 122 and 123.
        int next =
            ctx.db.maxValue(QStringLiteral("TransportNo"), QStringLiteral("FROM SatTransponder")) +
            1;
        // Prepared once and rebound for each row; isHD, OrgNID, TSID and NID are written as 0.
        QSqlQuery insert = ctx.db.prepare(QStringLiteral(
            "INSERT INTO SatTransponder (TransportNo, SatNo,SatName,Frequency, SymbolRate, "
            "Polarization,isHD,OrgNID, TSID,NID,SysType) VALUES (?,?,?,?,?,?,0,0,0,0,?)"));
        for (const BatchTransponder &t : kept) {
            insert.bindValue(0, next++);
            insert.bindValue(1, t.satNo);
            insert.bindValue(2, t.name);
            insert.bindValue(3, t.frequency);
            insert.bindValue(4, t.symbolRate);
            insert.bindValue(5, t.polarization);
            insert.bindValue(6, kSatellite);
            WorkingDatabase::run(insert);
        }
    });
    // If the edit did not complete, the count report is dropped, because its numbers would not
    // describe the database.
    if (o != EditOutcome::Done)
        return {o, {}, {}};
    return {o, report, details};
}

} // namespace vantor
