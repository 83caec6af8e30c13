// The working tables as the review and the duplicate finder read them: a whole table in
// memory (rowid and every column as text, NULL kept apart from ""), read straight through
// SQLite so that thousands of rows cost milliseconds.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace vantor {

// One value: its text as SQLite gives it, NULL kept apart from "".
struct Cell {
    QByteArrayView text;
    bool null = true;
    bool operator==(const Cell &other) const { return null == other.null && text == other.text; }
};

struct TableRows {
    QStringList columns;
    std::vector<int64_t> rowids;

    int rowCount() const { return static_cast<int>(rowids.size()); }
    // Index of a column by name (case-insensitive), -1 when there is none.
    int column(const char *name) const;
    Cell at(int row, int column) const {
        const Slot &s = slots_[static_cast<size_t>(row) * static_cast<size_t>(columns.size()) +
                               static_cast<size_t>(column)];
        return s.length < 0 ? Cell{}
                            : Cell{QByteArrayView(text_.data() + s.offset, s.length), false};
    }
    // The cell's text; "" for a column of -1.
    QString text(int row, int column) const;
    // The cell's leading whole number; 0 for a column of -1 or a text without one.
    int64_t number(int row, int column) const;

  private:
    friend TableRows readTableRows(sqlite3 *handle, const char *table);
    struct Slot {
        qsizetype offset;
        qsizetype length; // -1: NULL
    };
    // Every value's text one after the other: one block instead of a block per value.
    std::string text_;
    std::vector<Slot> slots_;
};

// How a person names a transponder ("Astra 10773 H 22000"; a terrestrial one without a
// symbol rate: "DefaultNet-T 474000") and a service ("BBC One (TV, <transponder>)").
QString transponderLabel(const QString &network, int64_t frequency, int64_t polarization,
                         int64_t symbolRate);
QString serviceLabel(const QString &name, int64_t serviceType, const QString &transponder);

// "SELECT rowid, * FROM table"; throws SqlError. `table` is one of the program's own names.
TableRows readTableRows(sqlite3 *handle, const char *table);

} // namespace vantor
