/*
 * Reads a whole SQLite table into a TableRows and builds the display names of transponders and
 * services. readTableRows runs "SELECT rowid, *", keeps the column names after the rowid column,
 * and for each row appends every non-NULL value's bytes to one shared text buffer, recording an
 * offset/length slot per cell (length -1 for NULL). The accessors column, text and number then
 * read through at(), giving "" or 0 for a column of -1. Every failure throws SqlError carrying
 * SQLite's extended error code and message.
 */
#include "review_tables.h"

#include "database/working_db.h"
#include "shell/value_lists.h"

#include <charconv>
#include <sqlite3.h>

namespace vantor {

namespace {

// Without a handle the code is "-1" and the message "no database"; never returns, so callers need
// no value after it.
[[noreturn]] void fail(sqlite3 *handle) {
    throw SqlError(QString::number(handle ? sqlite3_extended_errcode(handle) : -1),
                   QString::fromUtf8(handle ? sqlite3_errmsg(handle) : "no database"));
}

} // namespace

// Linear scan; with two columns of the same name, ignoring case, the first wins.
int TableRows::column(const char *name) const {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QString TableRows::text(int row, int column) const {
    return column < 0 ? QString() : QString::fromUtf8(at(row, column).text);
}

int64_t TableRows::number(int row, int column) const {
    if (column < 0)
        return 0;
    const QByteArrayView t = at(row, column).text;
    int64_t n = 0;
    // Parses an optional '-' and decimal digits only; "12abc" gives 12, while a NULL cell (empty
    // view), "abc" or a value out of int64 range leaves n at 0.
    std::from_chars(t.data(), t.data() + t.size(), n);
    return n;
}

QString transponderLabel(const QString &network, int64_t frequency, int64_t polarization,
                         int64_t symbolRate) {
    QString s = network + QLatin1Char(' ') + QString::number(frequency);
    // A symbol rate of 0 leaves only network and frequency; otherwise a polarization inside listHv
    // is shown by its entry and any other value by its number.
    if (symbolRate != 0) {
        // As the transponder grid shows it.
        const QStringList &hv = valueLists().listHv;
        s += QLatin1Char(' ') +
             (polarization >= 0 && polarization < hv.size() ? hv[polarization]
                                                            : QString::number(polarization)) +
             QLatin1Char(' ') + QString::number(symbolRate);
    }
    return s;
}

QString serviceLabel(const QString &name, int64_t serviceType, const QString &transponder) {
    // A service type of 1 is "Radio"; every other value, 0 or unknown, is shown as "TV".
    return name + QStringLiteral(" (") +
           (serviceType == 1 ? QStringLiteral("Radio") : QStringLiteral("TV")) +
           QStringLiteral(", ") + transponder + QLatin1Char(')');
}

TableRows readTableRows(sqlite3 *handle, const char *table) {
    if (!handle)
        fail(handle);
    const QByteArray sql = QByteArray("SELECT rowid, * FROM ") + table;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        fail(handle);
    TableRows rows;
    const int count = sqlite3_column_count(stmt);
    // Result column 0 is the rowid, so columns[c - 1] names result column c and column indexes
    // match the slot order.
    for (int c = 1; c < count; ++c)
        rows.columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rows.rowids.push_back(sqlite3_column_int64(stmt, 0));
        for (int c = 1; c < count; ++c) {
            // Slots are stored row by row, so cell (row, col) sits at row * columns.size() + col,
            // as at() expects; the offset is taken before the append.
            TableRows::Slot slot{static_cast<qsizetype>(rows.text_.size()), -1};
            if (sqlite3_column_type(stmt, c) != SQLITE_NULL) {
                // sqlite3_column_text is called before sqlite3_column_bytes so the length is that
                // of the text form; an empty string gets length 0, kept apart from NULL's -1.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                slot.length = sqlite3_column_bytes(stmt, c);
                rows.text_.append(text, static_cast<size_t>(slot.length));
            }
            rows.slots_.push_back(slot);
        }
    }
    // Finalized before the result is checked, so the statement is released even when fail throws.
    sqlite3_finalize(stmt);
    // An error part-way through the scan throws, discarding the rows read so far.
    if (rc != SQLITE_DONE)
        fail(handle);
    return rows;
}

} // namespace vantor
