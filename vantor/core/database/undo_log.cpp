/*
 * Keeps an undo and redo history for the tracked tables of the working database by using the
 * engine's pre-update hook on this connection. While a Step owns the recording, Recorder::hook
 * notes each row it touches in a tracked table of "main" and keeps that row's before-image the
 * first time it is touched. finishStep then has Recorder::record compare those images with the
 * rows as they are now, and it writes one binary record per step into UndoJournal, trimming the
 * history to kMaxSteps and dropping the redo branch. restore reads a record back with Reader,
 * checks every length and index, and replays deletes, column updates and re-inserts by rowid.
 * install must run first, because installed_ gates the other calls; UndoState holds the save point
 * and base that position, nextStep and atSavePoint share.
 */
#include "undo_log.h"

#include "working_db.h"

// The hook's declarations are behind this switch; Debian's libsqlite3 is built with it.
#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#define SQLITE_ENABLE_PREUPDATE_HOOK
#endif
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantor {

namespace {

// Older steps are dropped: a step that rewrites every service keeps two images of 5 090 rows.
constexpr int kMaxSteps = 100;

// The record's layout; a record of another layout is refused, never guessed at.
constexpr unsigned char kRecordVersion = 1;

// A row in a record: what the step did to it.
enum RowKind : unsigned char { kInserted = 1, kDeleted = 2, kUpdated = 3 };

// A value's storage class in an image.
enum ValueKind : unsigned char { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kBlob = 4 };

// Returns the first column of the first row as an int, so an empty result reads as 0.
int intValue(WorkingDatabase &db, const QString &sql, const QVariantList &binds = {}) {
    QSqlQuery q = db.query(sql, binds);
    return q.next() ? q.value(0).toInt() : 0;
}

// Wraps the connection's last error in SqlError, with the extended result code as the code text;
// noreturn lets it end a path that has no value to return.
[[noreturn]] void fail(sqlite3 *handle) {
    throw SqlError(QString::number(sqlite3_extended_errcode(handle)),
                   QString::fromUtf8(sqlite3_errmsg(handle)));
}

// Raised by any check a record fails while being read, so a damaged BLOB aborts the restore before
// its commit instead of applying part of it.
[[noreturn]] void damaged() {
    throw SqlError(QStringLiteral("0"), QStringLiteral("The history of edits is damaged"));
}

// Base-128, low bits first: seven bits per byte, with the high bit set on every byte but the last,
// so a 64-bit value needs at most the ten bytes of the buffer. For example, 300 becomes 0xAC 0x02.
void putVarint(std::string &out, uint64_t v) {
    char bytes[10];
    int n = 0;
    while (v >= 0x80) {
        bytes[n++] = static_cast<char>(v | 0x80);
        v >>= 7;
    }
    bytes[n++] = static_cast<char>(v);
    out.append(bytes, static_cast<size_t>(n));
}

// Maps signed to unsigned so that small negatives stay short: 0→0, -1→1, 1→2, -2→3. The shift by
// 63 gives all ones for a negative value and zero otherwise.
uint64_t zigzag(sqlite3_int64 v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

void putRowid(std::string &out, sqlite3_int64 rowid) {
    putVarint(out, zigzag(rowid));
}

// Every value kept with its storage class and exact bytes (integers zigzag-coded).
void putValue(std::string &out, sqlite3_value *v) {
    // A null pointer, which Recorder::image passes when a column can't be read, is stored as NULL.
    const int type = v ? sqlite3_value_type(v) : SQLITE_NULL;
    switch (type) {
    case SQLITE_INTEGER:
        out.push_back(static_cast<char>(kInteger));
        putVarint(out, zigzag(sqlite3_value_int64(v)));
        break;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        // The kind byte is followed by the double's raw bytes in host order, so signed zero and
        // NaN payloads are kept exactly; readers take back sizeof(double) bytes.
        char bytes[1 + sizeof d];
        bytes[0] = static_cast<char>(kReal);
        std::memcpy(bytes + 1, &d, sizeof d);
        out.append(bytes, sizeof bytes);
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // The bytes as stored: text is read as UTF-8, the database's encoding.
        const void *bytes = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(v))
                                                : sqlite3_value_blob(v);
        // Read after the pointer is fetched, so the count matches the representation just
        // produced.
        const int n = sqlite3_value_bytes(v);
        out.push_back(static_cast<char>(type == SQLITE_TEXT ? kText : kBlob));
        putVarint(out, static_cast<uint64_t>(n));
        // An empty text or blob writes only its kind and a zero length, and its pointer is never
        // read.
        if (n > 0)
            out.append(static_cast<const char *>(bytes), static_cast<size_t>(n));
        break;
    }
    default:
        out.push_back(static_cast<char>(kNull));
    }
}

// Reads a record; every length is checked against the end, so a damaged record throws.
class Reader {
  public:
    // The viewed bytes must outlive the Reader; only p_ advances.
    explicit Reader(std::string_view bytes) : p_(bytes.data()), end_(p_ + bytes.size()) {}
    bool atEnd() const { return p_ == end_; }
    unsigned char byte() {
        if (p_ == end_)
            damaged();
        return static_cast<unsigned char>(*p_++);
    }
    // Accepts at most ten bytes (shifts 0 through 63); a longer run of continuation bytes is
    // damage. The bytes 0xAC 0x02 read back as 300.
    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned char b = byte();
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        damaged();
    }
    // Reverses zigzag: ~(z & 1) + 1 is all ones when the low bit is set and zero otherwise. So z =
    // 3 gives 1 ^ all ones = -2, and z = 2 gives 1. Integer values share this coding.
    sqlite3_int64 rowid() {
        const uint64_t z = varint();
        return static_cast<sqlite3_int64>((z >> 1) ^ (~(z & 1) + 1));
    }
    std::string_view take(uint64_t n) {
        // Compared with the bytes left, rather than by forming p_ + n, so a huge damaged length
        // can't move the pointer past the end.
        if (n > static_cast<uint64_t>(end_ - p_))
            damaged();
        std::string_view s(p_, static_cast<size_t>(n));
        p_ += n;
        return s;
    }
    // One value's bytes, its kind byte included.
    std::string_view value() {
        // Skips one value by its kind and returns the span starting at its kind byte, in
        // putValue's format, so record can copy a before-value verbatim and restore can pass it on
        // to bindValue.
        const char *start = p_;
        switch (byte()) {
        case kNull:
            break;
        case kInteger:
            varint();
            break;
        case kReal:
            take(sizeof(double));
            break;
        case kText:
        case kBlob:
            take(varint());
            break;
        default:
            damaged();
        }
        return {start, static_cast<size_t>(p_ - start)};
    }

  private:
    const char *p_;
    const char *end_;
};

// Binds one value as it was kept (the record outlives the statement's run).
void bindValue(sqlite3_stmt *stmt, int index, std::string_view value) {
    Reader r(value);
    int rc = SQLITE_OK;
    switch (r.byte()) {
    case kInteger:
        // Integers use the same zigzag coding as rowids, so rowid() decodes them.
        rc = sqlite3_bind_int64(stmt, index, r.rowid());
        break;
    case kReal: {
        double d = 0;
        std::memcpy(&d, r.take(sizeof d).data(), sizeof d);
        rc = sqlite3_bind_double(stmt, index, d);
        break;
    }
    case kText: {
        const std::string_view t = r.take(r.varint());
        // SQLITE_STATIC: the engine reads straight from the record's bytes for the statement's
        // run.
        rc = sqlite3_bind_text(stmt, index, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        break;
    }
    case kBlob: {
        const std::string_view b = r.take(r.varint());
        rc = sqlite3_bind_blob(stmt, index, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
        break;
    }
    default:
        rc = sqlite3_bind_null(stmt, index);
    }
    if (rc != SQLITE_OK)
        fail(sqlite3_db_handle(stmt));
}

// The values of an image, one view each.
void splitImage(std::string_view image, int columns, std::vector<std::string_view> &values) {
    // Fails unless the image holds exactly `columns` values, so an image with a different column
    // count counts as damage.
    values.clear();
    values.reserve(static_cast<size_t>(columns));
    Reader r(image);
    for (int c = 0; c < columns; ++c)
        values.push_back(r.value());
    if (!r.atEnd())
        damaged();
}

// Whether a kept value is the value now, storage class and bytes alike.
bool sameValue(std::string_view kept, sqlite3_value *now) {
    // The storage class must match as well as the bytes: integer 1 and real 1.0 differ, so a
    // change of class alone is recorded as a change.
    Reader r(kept);
    const int type = sqlite3_value_type(now);
    switch (r.byte()) {
    case kInteger:
        return type == SQLITE_INTEGER && r.rowid() == sqlite3_value_int64(now);
    case kReal: {
        if (type != SQLITE_FLOAT)
            return false;
        const double d = sqlite3_value_double(now);
        // A bitwise compare: -0.0 and 0.0 differ, while identical NaNs are equal.
        return std::memcmp(r.take(sizeof d).data(), &d, sizeof d) == 0;
    }
    case kText:
    case kBlob: {
        if (type != (kept[0] == kText ? SQLITE_TEXT : SQLITE_BLOB))
            return false;
        const std::string_view bytes = r.take(r.varint());
        const void *p = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(now))
                                            : sqlite3_value_blob(now);
        // Lengths are compared first, and memcmp is skipped for empty values.
        return static_cast<size_t>(sqlite3_value_bytes(now)) == bytes.size() &&
               (bytes.empty() || std::memcmp(p, bytes.data(), bytes.size()) == 0);
    }
    default:
        return type == SQLITE_NULL;
    }
}

// A statement of the engine's own API, finalized on every path.
class Statement {
  public:
    // A prepare error throws from the constructor, so no destructor runs for that object.
    Statement(sqlite3 *handle, const std::string &sql) : handle_(handle) {
        if (sqlite3_prepare_v2(handle, sql.c_str(), static_cast<int>(sql.size()), &stmt_,
                               nullptr) != SQLITE_OK)
            fail(handle);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return stmt_; }
    // Runs a statement that returns no rows and makes it ready for the next values.
    void run() {
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            fail(handle_);
    }

  private:
    sqlite3 *handle_;
    sqlite3_stmt *stmt_ = nullptr;
};

// Wraps a column name in double quotes, as an SQL identifier.
std::string quoted(const QString &name) {
    return '"' + name.toStdString() + '"';
}

} // namespace

// The table names the hook compares against, and the rows of the step recording now.
struct UndoLog::Recorder {
    struct Table {
        QString name;
        std::string utf8;
        std::vector<std::string> columns; // quoted, in the table's order
    };
    // Set by record's take while it reads the rows; mutable because record is const.
    struct Row {
        bool before = false;      // present before the step
        mutable bool now = false; // found at the end of the step
        std::string beforeImage;
    };

    std::vector<Table> tables;
    // One map per entry of tables, at the same index; reset must follow any change to tables, as
    // install does.
    std::vector<std::unordered_map<sqlite3_int64, Row>> rows;
    // While this is false the hook ignores every change.
    bool recording = false;

    // Drops every touched row and leaves one empty map per table.
    void reset() { rows.assign(tables.size(), {}); }

    // An exact, case-sensitive match against the name the engine passes; -1 for a table that isn't
    // tracked.
    int tableIndex(const char *name) const {
        for (size_t i = 0; i < tables.size(); ++i)
            if (std::strcmp(tables[i].utf8.c_str(), name) == 0)
                return static_cast<int>(i);
        return -1;
    }

    // read is sqlite3_preupdate_old here, which is valid only inside the hook callback; a column
    // that fails to read is kept as NULL.
    static std::string image(sqlite3 *handle, int columns,
                             int (*read)(sqlite3 *, int, sqlite3_value **)) {
        std::string out;
        out.reserve(static_cast<size_t>(columns) * 4);
        for (int c = 0; c < columns; ++c) {
            sqlite3_value *v = nullptr;
            if (read(handle, c, &v) != SQLITE_OK)
                v = nullptr;
            putValue(out, v);
        }
        return out;
    }

    // The first touch of a row keeps its before-image; later touches change nothing here.
    void touch(sqlite3 *handle, int op, int table, sqlite3_int64 oldKey, sqlite3_int64 newKey) {
        // table comes from tableIndex, so it is within rows, whose size matches tables after
        // reset.
        auto &map = rows[static_cast<size_t>(table)];
        if (op == SQLITE_INSERT) {
            map.try_emplace(newKey); // absent before, unless the step deleted it first
            return;
        }
        // For DELETE and UPDATE, the row under its old key. If a row is updated twice, only the
        // first touch keeps an image, so the record spans from the state before the step began.
        auto [it, first] = map.try_emplace(oldKey);
        if (first) {
            it->second.before = true;
            it->second.beforeImage =
                image(handle, sqlite3_preupdate_count(handle), sqlite3_preupdate_old);
        }
        // A changed rowid: the old row goes, a new one comes.
        if (op == SQLITE_UPDATE && oldKey != newKey)
            map.try_emplace(newKey);
    }

    // The engine's hook signature, with self as the Recorder. Changes in temp or attached
    // databases and in untracked tables are ignored.
    static void hook(void *self, sqlite3 *handle, int op, const char *db, const char *table,
                     sqlite3_int64 oldKey, sqlite3_int64 newKey) {
        auto *r = static_cast<Recorder *>(self);
        if (!r->recording || std::strcmp(db, "main") != 0)
            return;
        const int t = r->tableIndex(table);
        if (t >= 0)
            r->touch(handle, op, t, oldKey, newKey);
    }

    // The record of the step, from the touched rows as they are now (read once at its end,
    // so a statement or transaction rolled back within the step leaves nothing wrong behind):
    // per table with changed rows, its rows in rowid order; inserted and deleted rows whole,
    // updated rows by the columns that changed. Rows the step left as they were are no part
    // of it. Empty when nothing changed.
    std::string record(sqlite3 *handle, QStringList &changedTables) const {
        // Output: one version byte; then, per changed table, its index in tables, its column count
        // and its row count; then, per row, its zigzag rowid and kind byte, followed by a whole
        // image or, for an update, a count and that many (column, before, after) triples.
        std::string out;
        for (size_t t = 0; t < tables.size(); ++t) {
            const auto &map = rows[t];
            if (map.empty())
                continue;
            const int columns = static_cast<int>(tables[t].columns.size());
            std::string sql = "SELECT rowid";
            for (const std::string &c : tables[t].columns)
                sql += ',' + c;
            sql += " FROM main." + tables[t].utf8;
            // Many rows are read in one pass over the table, a few by their rowids.
            const bool scan = map.size() > 256;
            if (!scan)
                sql += " WHERE rowid = ?";
            Statement select(handle, sql);
            sqlite3_stmt *q = select.get();
            std::vector<std::pair<sqlite3_int64, std::string>> changed;
            std::vector<std::string_view> before;
            // A row absent before and present now is an insert. A row updated back to its old
            // values gives n == 0 and no entry. A row inserted and then deleted within the step is
            // never found, so it leaves nothing.
            const auto take = [&](sqlite3_int64 rowid, const Row &row) {
                row.now = true;
                std::string entry;
                if (!row.before) {
                    entry.push_back(static_cast<char>(kInserted));
                    for (int c = 1; c <= columns; ++c)
                        putValue(entry, sqlite3_column_value(q, c));
                } else {
                    // Only the columns that changed: Undo rewrites those and their indexes.
                    splitImage(row.beforeImage, columns, before);
                    std::string part;
                    uint64_t n = 0;
                    for (int c = 0; c < columns; ++c) {
                        sqlite3_value *now = sqlite3_column_value(q, c + 1);
                        if (sameValue(before[static_cast<size_t>(c)], now))
                            continue;
                        ++n;
                        // The column is its position in tables[t].columns, which restore uses to
                        // pick the column name.
                        putVarint(part, static_cast<uint64_t>(c));
                        part.append(before[static_cast<size_t>(c)]);
                        putValue(part, now);
                    }
                    if (n == 0)
                        return;
                    entry.push_back(static_cast<char>(kUpdated));
                    putVarint(entry, n);
                    entry += part;
                }
                changed.emplace_back(rowid, std::move(entry));
            };
            // A lookup that finds no row returns SQLITE_DONE; that row simply stays unmarked in
            // now.
            int rc = SQLITE_DONE;
            if (scan) {
                while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
                    const sqlite3_int64 rowid = sqlite3_column_int64(q, 0);
                    const auto it = map.find(rowid);
                    if (it != map.end())
                        take(rowid, it->second);
                }
            } else {
                for (const auto &[rowid, row] : map) {
                    sqlite3_bind_int64(q, 1, rowid);
                    rc = sqlite3_step(q);
                    if (rc == SQLITE_ROW)
                        take(rowid, row);
                    sqlite3_reset(q);
                    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                        break;
                    // A found row leaves rc at SQLITE_ROW, so it is set back to DONE; the check
                    // below then trips only on an error that broke the loop.
                    rc = SQLITE_DONE;
                }
            }
            if (rc != SQLITE_DONE)
                fail(handle);
            // Rows gone now that were there before.
            for (const auto &[rowid, row] : map)
                if (row.before && !row.now)
                    changed.emplace_back(rowid, static_cast<char>(kDeleted) + row.beforeImage);
            if (changed.empty())
                continue;
            // The map is unordered, so the rows are sorted by rowid here.
            std::sort(changed.begin(), changed.end(),
                      [](const auto &a, const auto &b) { return a.first < b.first; });
            // The version byte is written only once there is content, so a step with no change
            // yields an empty string, which finishStep skips.
            if (out.empty())
                out.push_back(static_cast<char>(kRecordVersion));
            changedTables << tables[t].name;
            // An index into tables, not a name, so a record is readable only against the same list
            // of existing tables; restore also checks the column count.
            putVarint(out, t);
            putVarint(out, static_cast<uint64_t>(columns));
            putVarint(out, changed.size());
            for (const auto &[rowid, entry] : changed) {
                putRowid(out, rowid);
                out += entry;
            }
        }
        return out;
    }
};

UndoLog::UndoLog(WorkingDatabase &db) : db_(db), recorder_(std::make_unique<Recorder>()) {}

// Removes the hook, because recorder_, which the hook points at, is destroyed with this object.
UndoLog::~UndoLog() {
    if (installed_)
        if (sqlite3 *handle = db_.sqliteHandle()) {
            sqlite3_preupdate_hook(handle, nullptr, nullptr);
        }
}

const QStringList &UndoLog::trackedTables() {
    // The order here fixes the table indexes in records, after install skips the tables that don't
    // exist.
    static const QStringList kTables = {
        QStringLiteral("SatNetwork"),         QStringLiteral("SatTransponder"),
        QStringLiteral("SatService"),         QStringLiteral("FavoriteList"),
        QStringLiteral("FavoriteListMember"), QStringLiteral("SatLNB"),
        QStringLiteral("SatConnect"),         QStringLiteral("SatGroup"),
    };
    return kTables;
}

void UndoLog::install() {
    // Cleared first, so a throw below leaves the log uninstalled and all other calls stay inert.
    installed_ = false;
    recorder_->tables.clear();
    sqlite3 *handle = db_.sqliteHandle();
    if (!handle)
        throw SqlError(QStringLiteral("0"), QStringLiteral("No engine connection for Undo"));
    // Tables: those the record names (in trackedTables order); Undone: 1 for the redo branch.
    db_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS UndoJournal (Step INTEGER PRIMARY KEY, "
                            "Caption TEXT, Undone INTEGER, Tables TEXT, Record BLOB)"));
    // Base: the position with no step done (the newest step dropped for its age).
    db_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS UndoState (SavePoint INTEGER, Base "
                            "INTEGER)"));
    // Ensures exactly one state row. SavePoint 0 and Base 0 equal the position of an empty
    // journal, so a fresh journal counts as saved.
    db_.exec(QStringLiteral(
        "INSERT INTO UndoState SELECT 0, 0 WHERE NOT EXISTS (SELECT 1 FROM UndoState)"));
    // An earlier version's log tables.
    for (const QString &old :
         QStringList{QStringLiteral("Step"), QStringLiteral("Columns")} + trackedTables())
        db_.exec(QStringLiteral("DROP TABLE IF EXISTS Undo") + old);
    for (const QString &name : trackedTables()) {
        Recorder::Table table{name, name.toStdString(), {}};
        {
            QSqlQuery q =
                db_.query(QStringLiteral("PRAGMA main.table_info(") + name + QStringLiteral(")"));
            while (q.next())
                table.columns.push_back(quoted(q.value(1).toString()));
        }
        // A table with no columns doesn't exist in this database and gets no index.
        if (!table.columns.empty())
            recorder_->tables.push_back(std::move(table));
    }
    recorder_->reset();
    // Follows the log's own flag, so installing again during a step keeps it recording.
    recorder_->recording = recording_;
    sqlite3_preupdate_hook(handle, &Recorder::hook, recorder_.get());
    installed_ = true;
}

void UndoLog::clear() {
    if (!installed_)
        return;
    // The journal and the state are cleared in one transaction.
    WorkingDatabase::Transaction t(db_);
    db_.exec(QStringLiteral("DELETE FROM UndoJournal"));
    db_.exec(QStringLiteral("UPDATE UndoState SET SavePoint = 0, Base = 0"));
    t.commit();
    // A step recording now starts from the tables as they are.
    recorder_->reset();
}

// The newest step not undone, or Base when there is none. With steps 4, 5 and 6, and 6 undone, the
// position is 5.
int UndoLog::position() {
    QSqlQuery q = db_.query(QStringLiteral("SELECT IFNULL((SELECT MAX(Step) FROM UndoJournal WHERE "
                                           "Undone = 0), Base) FROM UndoState"));
    return q.next() ? q.value(0).toInt() : 0;
}

// One past every step ever kept, undone steps and Base included, so step numbers never repeat:
// steps up to 6 with Base 3 give 7.
int UndoLog::nextStep() {
    return intValue(db_, QStringLiteral("SELECT MAX(IFNULL((SELECT MAX(Step) FROM UndoJournal), "
                                        "0), Base) + 1 FROM UndoState"));
}

QString UndoLog::undoCaption() {
    if (!installed_)
        return {};
    // An SQL error reads as having no step to name.
    try {
        QSqlQuery q = db_.query(QStringLiteral(
            "SELECT Caption FROM UndoJournal WHERE Undone = 0 ORDER BY Step DESC LIMIT 1"));
        return q.next() ? q.value(0).toString() : QString();
    } catch (const SqlError &) {
        return {};
    }
}

QString UndoLog::redoCaption() {
    if (!installed_)
        return {};
    try {
        QSqlQuery q = db_.query(QStringLiteral(
            "SELECT Caption FROM UndoJournal WHERE Undone = 1 ORDER BY Step LIMIT 1"));
        return q.next() ? q.value(0).toString() : QString();
    } catch (const SqlError &) {
        return {};
    }
}

HistoryMove UndoLog::undo() {
    return restore(false);
}

HistoryMove UndoLog::redo() {
    return restore(true);
}

HistoryMove UndoLog::restore(bool redo) {
    // Refused while a step records, since the hook would add restore's own writes to that step.
    if (recording_ || !installed_)
        return {};
    sqlite3 *handle = db_.sqliteHandle();
    if (!handle)
        return {};
    WorkingDatabase::Transaction t(db_);
    int step = 0;
    HistoryMove move;
    std::string record;
    {
        QSqlQuery q = db_.query(
            redo ? QStringLiteral("SELECT Step, Caption, Record FROM UndoJournal WHERE Undone = 1 "
                                  "ORDER BY Step LIMIT 1")
                 : QStringLiteral("SELECT Step, Caption, Record FROM UndoJournal WHERE Undone = 0 "
                                  "ORDER BY Step DESC LIMIT 1"));
        if (!q.next())
            return {};
        step = q.value(0).toInt();
        move.caption = q.value(1).toString();
        const QByteArray bytes = q.value(2).toByteArray();
        record.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    Reader r(record);
    // A record of any other layout is refused.
    if (r.byte() != kRecordVersion)
        damaged();
    // The rows that go (absent in the image restored), then those rewritten, then those that
    // come back with their rowids.
    const RowKind gone = redo ? kDeleted : kInserted;
    const RowKind back = redo ? kInserted : kDeleted;
    while (!r.atEnd()) {
        const uint64_t index = r.varint();
        if (index >= recorder_->tables.size())
            damaged();
        const Recorder::Table &table = recorder_->tables[index];
        const uint64_t columns = r.varint();
        if (columns != table.columns.size())
            damaged();
        const uint64_t count = r.varint();
        struct Change {
            sqlite3_int64 rowid;
            RowKind kind;
            std::vector<std::pair<int, std::string_view>> values; // column, value
        };
        std::vector<Change> changes;
        // Each row takes at least two bytes, so capping by the record's size keeps a damaged count
        // from causing a huge allocation.
        changes.reserve(static_cast<size_t>(std::min<uint64_t>(count, record.size())));
        for (uint64_t i = 0; i < count; ++i) {
            Change c{r.rowid(), static_cast<RowKind>(r.byte()), {}};
            if (c.kind == kUpdated) {
                const uint64_t n = r.varint();
                if (n > columns)
                    damaged();
                for (uint64_t k = 0; k < n; ++k) {
                    const uint64_t column = r.varint();
                    if (column >= columns)
                        damaged();
                    const std::string_view before = r.value();
                    const std::string_view after = r.value();
                    // Only the side being restored is kept.
                    c.values.emplace_back(static_cast<int>(column), redo ? after : before);
                }
            } else if (c.kind == kInserted || c.kind == kDeleted) {
                for (uint64_t k = 0; k < columns; ++k)
                    c.values.emplace_back(static_cast<int>(k), r.value());
            } else {
                damaged();
            }
            changes.push_back(std::move(c));
        }
        const std::string name = "main." + table.utf8;
        {
            // A rowid that is already missing deletes nothing.
            Statement remove(handle, "DELETE FROM " + name + " WHERE rowid = ?");
            for (const Change &c : changes)
                if (c.kind == gone) {
                    sqlite3_bind_int64(remove.get(), 1, c.rowid);
                    remove.run();
                }
        }
        {
            // One statement per set of changed columns.
            std::map<std::vector<int>, std::unique_ptr<Statement>> updates;
            for (const Change &c : changes) {
                if (c.kind != kUpdated || c.values.empty())
                    continue;
                std::vector<int> key;
                for (const auto &[column, value] : c.values)
                    key.push_back(column);
                auto &update = updates[key];
                if (!update) {
                    std::string sql = "UPDATE " + name + " SET ";
                    for (size_t k = 0; k < key.size(); ++k)
                        sql += (k ? "," : "") + table.columns[key[k]] + " = ?";
                    sql += " WHERE rowid = ?";
                    update = std::make_unique<Statement>(handle, sql);
                }
                int bind = 1;
                for (const auto &[column, value] : c.values)
                    bindValue(update->get(), bind++, value);
                sqlite3_bind_int64(update->get(), bind, c.rowid);
                update->run();
            }
        }
        {
            // The rowid is given explicitly, so each returning row gets back its old rowid.
            std::string sql = "INSERT INTO " + name + " (rowid";
            for (const std::string &c : table.columns)
                sql += ',' + c;
            sql += ") VALUES (?";
            for (size_t k = 0; k < table.columns.size(); ++k)
                sql += ",?";
            sql += ')';
            std::unique_ptr<Statement> insert;
            for (const Change &c : changes) {
                if (c.kind != back)
                    continue;
                if (!insert)
                    insert = std::make_unique<Statement>(handle, sql);
                sqlite3_bind_int64(insert->get(), 1, c.rowid);
                int bind = 2;
                for (const auto &[column, value] : c.values)
                    bindValue(insert->get(), bind++, value);
                insert->run();
            }
        }
        // Every table in the record is reported, including one with only deletions.
        move.tables << table.name;
    }
    // Undo sets Undone to 1, making this step the first one to redo; Redo sets it back to 0.
    db_.exec(QStringLiteral("UPDATE UndoJournal SET Undone = ? WHERE Step = ?"),
             {redo ? 0 : 1, step});
    t.commit();
    return move;
}

// forgetSavePoint passes -1, which no position ever equals.
void UndoLog::setSavePoint(int step) {
    if (!installed_)
        return;
    db_.exec(QStringLiteral("UPDATE UndoState SET SavePoint = ?"), {step});
}

void UndoLog::markSaved() {
    try {
        // The save point becomes the step now in force, or Base when none is.
        if (installed_)
            setSavePoint(position());
    } catch (const SqlError &) {
        // Undo then never clears the mark: the safe side.
    }
}

void UndoLog::forgetSavePoint() {
    try {
        setSavePoint(-1);
    } catch (const SqlError &) {
    }
}

bool UndoLog::atSavePoint() {
    if (!installed_)
        return false;
    // Saved when the stored step equals the current position; -1 never does.
    return intValue(db_, QStringLiteral("SELECT SavePoint FROM UndoState")) == position();
}

void UndoLog::dropStep() {
    // Ends the recording and discards the touched rows; the log's flag and the recorder's flag are
    // kept equal.
    recording_ = false;
    recorder_->recording = false;
    recorder_->reset();
}

void UndoLog::finishStep() {
    Recorder &rec = *recorder_;
    // What the journal writes below is no part of the step.
    rec.recording = false;
    sqlite3 *handle = db_.sqliteHandle();
    if (!handle)
        return;
    QStringList tables;
    // The rows are read before the journal is written, while the recorder still holds them.
    const std::string record = rec.record(handle, tables);
    rec.reset();
    if (record.empty())
        return;
    WorkingDatabase::Transaction t(db_);
    // Taken before the redo branch is deleted, so the new step is numbered past the undone steps.
    const int step = nextStep();
    // The undone steps can no longer be redone; a save point among them is lost.
    db_.exec(QStringLiteral("UPDATE UndoState SET SavePoint = -1 WHERE SavePoint IN (SELECT "
                            "Step FROM UndoJournal WHERE Undone = 1)"));
    // The 100th newest live step, or 0 when there are fewer. With live steps 1 to 100, this is 1:
    // step 1 is deleted and Base becomes 1, so 2 to 100 plus the new step make kMaxSteps.
    const int oldest =
        intValue(db_,
                 QStringLiteral("SELECT IFNULL(MAX(Step), 0) FROM (SELECT Step FROM UndoJournal "
                                "WHERE Undone = 0 ORDER BY Step DESC LIMIT -1 OFFSET ?)"),
                 {kMaxSteps - 1});
    db_.exec(QStringLiteral("DELETE FROM UndoJournal WHERE Undone = 1 OR Step <= ?"), {oldest});
    if (oldest > 0)
        db_.exec(QStringLiteral("UPDATE UndoState SET Base = MAX(Base, ?)"), {oldest});
    db_.exec(QStringLiteral("INSERT INTO UndoJournal (Step, Caption, Undone, Tables, Record) "
                            "VALUES (?, ?, 0, ?, ?)"),
             {step, caption_, tables.join(QLatin1Char(',')),
              QByteArray(record.data(), static_cast<qsizetype>(record.size()))});
    t.commit();
}

UndoLog::Step::Step(WorkingDatabase &db, const QString &caption)
    : log_(db.history()), owner_(!log_.recording_ && log_.installed_) {
    if (!owner_)
        return;
    log_.recorder_->reset();
    log_.recorder_->recording = true;
    log_.recording_ = true;
    // A Caption in force takes the place of the step's own caption.
    log_.caption_ = log_.named_.isEmpty() ? caption : log_.named_;
}

UndoLog::Caption::Caption(WorkingDatabase &db, const QString &caption)
    : log_(db.history()), outer_(log_.named_) {
    // An outer command's name stands (a step joined by another keeps the first name).
    if (outer_.isEmpty())
        log_.named_ = caption;
}

UndoLog::Caption::~Caption() {
    // Restores the outer name, or the empty name when there was none.
    log_.named_ = outer_;
}

UndoLog::Step::~Step() {
    if (!owner_)
        return;
    try {
        // The destructor swallows errors from finishing; dropStep still ends the recording.
        if (!finished_)
            finish();
    } catch (const SqlError &) {
    }
    log_.dropStep();
}

void UndoLog::Step::finish() {
    if (!owner_ || finished_)
        return;
    // Set before the work, so a failed finish is not retried by the destructor.
    finished_ = true;
    try {
        log_.finishStep();
    } catch (...) {
        // The recording is ended even when writing the journal fails, and the error then goes to
        // the caller.
        log_.dropStep();
        throw;
    }
    log_.dropStep();
}

} // namespace vantor
