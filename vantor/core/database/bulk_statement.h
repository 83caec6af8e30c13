// A statement run many times over the working database's own SQLite connection, without the
// per-value overhead of QSqlQuery: the bridge moves thousands of rows per load and save.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

struct sqlite3_stmt;

namespace vantor {

class WorkingDatabase;

class BulkStatement {
  public:
    // Prepares the statement (Jet dialect, '?' placeholders); throws SqlError.
    BulkStatement(WorkingDatabase &db, const QString &sql);
    ~BulkStatement();
    BulkStatement(const BulkStatement &) = delete;
    BulkStatement &operator=(const BulkStatement &) = delete;

    // Placeholders count from 0.
    void bind(int index, int64_t value);
    void bind(int index, int value) { bind(index, static_cast<int64_t>(value)); }
    void bind(int index, unsigned value) { bind(index, static_cast<int64_t>(value)); }
    void bind(int index, double value);
    void bind(int index, const QString &value);
    // An integer, a double, a null or (anything else) the value's text.
    void bind(int index, const QVariant &value);

    // Runs a statement that returns no rows, then makes it ready for the next values.
    void run();
    // Steps a query: true while a row is there; false at the end (and it is reset).
    bool next();

    int columnCount() const;
    QString columnName(int column) const;
    // Index of a result column by name (case-insensitive), -1 when there is none.
    int column(const char *name) const;
    double number(int column) const;   // 0 for NULL or a column of -1
    int64_t integer(int column) const; // the number rounded to the nearest integer
    QString text(int column) const;

  private:
    [[noreturn]] void fail() const;
    WorkingDatabase &db_;
    sqlite3_stmt *stmt_ = nullptr;
};

} // namespace vantor
