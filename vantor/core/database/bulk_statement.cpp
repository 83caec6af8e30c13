/*
 * Wraps one prepared SQLite statement on the working database's connection, so it can be bound and
 * stepped many times. The constructor translates the SQL with jetToSqlite and prepares it. bind
 * takes zero-based parameter indexes; run executes the statement to the end and next steps row by
 * row, and each resets the statement for reuse when it finishes. Every SQLite failure is thrown as
 * an SqlError carrying the extended error code and the message. The column readers accept the -1
 * that column() returns for an unknown name and give zero or empty text for it.
 */
#include "bulk_statement.h"

#include "sql_adapter.h"
#include "working_db.h"

#include <cmath>
#include <sqlite3.h>

namespace vantor {

BulkStatement::BulkStatement(WorkingDatabase &db, const QString &sql) : db_(db) {
    const QByteArray text = jetToSqlite(sql).toUtf8();
    if (sqlite3_prepare_v2(db_.sqliteHandle(), text.constData(), static_cast<int>(text.size()),
                           &stmt_, nullptr) != SQLITE_OK)
        fail();
}

BulkStatement::~BulkStatement() {
    sqlite3_finalize(stmt_);
}

void BulkStatement::fail() const {
    sqlite3 *h = db_.sqliteHandle();
    // The error code is carried as text; with no handle, it is -1 with the message "no database".
    throw SqlError(QString::number(h ? sqlite3_extended_errcode(h) : -1),
                   QString::fromUtf8(h ? sqlite3_errmsg(h) : "no database"));
}

void BulkStatement::bind(int index, int64_t value) {
    // One is added because SQLite numbers parameters from 1.
    if (sqlite3_bind_int64(stmt_, index + 1, value) != SQLITE_OK)
        fail();
}

void BulkStatement::bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index + 1, value) != SQLITE_OK)
        fail();
}

void BulkStatement::bind(int index, const QString &value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed when this method
    // returns.
    if (sqlite3_bind_text(stmt_, index + 1, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
}

void BulkStatement::bind(int index, const QVariant &value) {
    if (value.isNull()) {
        if (sqlite3_bind_null(stmt_, index + 1) != SQLITE_OK)
            fail();
        return;
    }
    // Int, LongLong, UInt and Bool are bound as 64-bit integers and Double as a real. Every other
    // type, ULongLong included, is bound as its toString() text.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        bind(index, static_cast<int64_t>(value.toLongLong()));
        return;
    case QMetaType::Double:
        bind(index, value.toDouble());
        return;
    default:
        bind(index, value.toString());
    }
}

void BulkStatement::run() {
    const int rc = sqlite3_step(stmt_);
    // The reset comes before the result is checked, so the statement can be rebound and run again
    // even after a failed step.
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail();
}

bool BulkStatement::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    // The reset happens only once the rows run out, so while next() keeps returning true the
    // statement stays on its current row.
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

int BulkStatement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString BulkStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

int BulkStatement::column(const char *name) const {
    // The match ignores case; no match gives -1.
    for (int i = 0; i < columnCount(); ++i)
        if (sqlite3_stricmp(sqlite3_column_name(stmt_, i), name) == 0)
            return i;
    return -1;
}

double BulkStatement::number(int column) const {
    if (column < 0)
        return 0;
    return sqlite3_column_double(stmt_, column);
}

int64_t BulkStatement::integer(int column) const {
    const double d = number(column);
    // d == d is false only for NaN. NaN and values beyond about ±9.2e18, near the int64 limits,
    // give 0. Other values round to the nearest integer, so 2.5 gives 2 in the default rounding
    // mode.
    if (!(d == d) || d > 9.2e18 || d < -9.2e18)
        return 0;
    return static_cast<int64_t>(std::nearbyint(d));
}

QString BulkStatement::text(int column) const {
    if (column < 0)
        return {};
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    // A NULL column yields a null pointer and so empty text. The byte count bounds the conversion,
    // so embedded zero bytes are kept.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

} // namespace vantor
