// The working database: the user or default database under edit, held in the SQLite file
// "Temp/vaz32.mdb" in 17 tables whose names and columns the editors' SQL names literally.
// Statements are written in the program's Jet dialect and pass through jetToSqlite; any value
// that comes from a user or a file is bound to a '?' placeholder, never pasted in.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <stdexcept>

struct sqlite3;

namespace vantor {

class Prompter;
class UndoLog;

// A failing statement, with the engine's error number and description.
class SqlError : public std::runtime_error {
  public:
    SqlError(QString number, QString description);
    const QString &number() const { return number_; }
    const QString &description() const { return description_; }
    // "Error n: description", as every window and the command line show it.
    QString message() const;

  private:
    QString number_;
    QString description_;
};

class WorkingDatabase : public QObject {
    Q_OBJECT
  public:
    // CreateWorkingDatabase: deletes the old file (read-only mark cleared; when it cannot be
    // deleted "DBEOpenDatabase file error <path>" and no database), creates the 17 tables
    // ("Open Database" warnings for a failing one, the others go on) and opens the file
    // again. Null when there is no database.
    static std::unique_ptr<WorkingDatabase> create(const QString &path, Prompter &prompter);
    // The working database an earlier run left at the path, opened as it stands (for the
    // command line, whose commands are separate runs). Null after "DBEOpenDatabase  error
    // <path>" when there is none.
    static std::unique_ptr<WorkingDatabase> openExisting(const QString &path, Prompter &prompter);
    // Closes the connection; the file stays (the command line reopens it).
    ~WorkingDatabase();
    WorkingDatabase(const WorkingDatabase &) = delete;
    WorkingDatabase &operator=(const WorkingDatabase &) = delete;

    const QString &path() const { return path_; }
    QSqlDatabase handle() const;
    // The engine's own connection under the Qt one, for BulkStatement.
    sqlite3 *sqliteHandle() const;

    // Runs one statement; throws SqlError when it fails.
    void exec(const QString &sql, const QVariantList &binds = {});
    // A prepared, executed query positioned before its first row; throws SqlError.
    QSqlQuery query(const QString &sql, const QVariantList &binds = {});
    // A statement prepared once and run many times (bind, then run()).
    QSqlQuery prepare(const QString &sql);
    static void run(QSqlQuery &q);

    // All of one unit of work or none of it; nested uses join the outer one.
    class Transaction {
      public:
        explicit Transaction(WorkingDatabase &db);
        ~Transaction(); // rolls back unless committed
        void commit();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;

      private:
        WorkingDatabase &db_;
        bool owner_;
        bool done_ = false;
    };

    // Empties the tables of the database under edit (not FavoriteList, RCKeyMaps, tmp) and
    // forgets the history.
    void clearDatabaseTables();
    // "SELECT COUNT(*) AS Total " + from; throws SqlError.
    int32_t countRows(const QString &from, const QVariantList &binds = {});
    // "SELECT MIN(column) AS MinNo " + from; 0 on any failure, empty result or null.
    int32_t minValue(const QString &column, const QString &from, const QVariantList &binds = {});
    int32_t maxValue(const QString &column, const QString &from, const QVariantList &binds = {});
    // The value of `expression` in row `row` (0-based) of "SELECT expression AS FdValue " +
    // from; 0 with notFound true for a negative row, an empty result or a row past the end.
    QVariant fieldValueAt(const QString &expression, const QString &from, int row, bool &notFound,
                          const QVariantList &binds = {});
    // False when a transponder of the network (by name) has this frequency and symbol rate.
    bool transponderIsNew(const QString &networkName, int32_t frequency, int32_t symbolRate);
    // Number of distinct GroupIdx values of SatConnect.
    int32_t countConnectionGroups();
    // The transponder, its services and their favourite memberships.
    void deleteTransponder(int32_t satNo, int32_t transportNo);

    // The 80-byte header of the database file these tables are saved into, which decides how
    // many rows of each kind the file keeps (database/room.h); empty when none is known.
    const QByteArray &fileHeader() const { return fileHeader_; }
    void setFileHeader(const QByteArray &header80) { fileHeader_ = header80; }

    // The history of edits (Undo and Redo), kept in the same file.
    UndoLog &history() { return *history_; }

    // Tells every open view that a committed command changed these tables.
    void announce(const QStringList &tables, const QString &description) {
        emit changed(tables, description);
    }

    // Close gaps in the numbering columns (keys keep their order and become 1..n) and follow
    // the new numbers in the rows that refer to them.
    void renumberNetworks();
    void renumberTransponders();
    void renumberChannels();
    void renumberConnections();
    void renumberLnbs();

  signals:
    // A command's changes were committed (`description` names the command).
    void changed(const QStringList &tables, const QString &description);

  private:
    explicit WorkingDatabase(QString path, QString connection);
    // A column that takes the new numbers, in the rows of its scope (empty: all rows).
    struct Follower {
        const char *table;
        const char *column;
        QString scope;
    };
    // Numbers the keys of table.column within scope 1..n and applies the change to `updates`.
    void renumber(const char *table, const char *column, const QString &scope,
                  const QList<Follower> &updates);
    QVariant scalar(const QString &sql, const QVariantList &binds);

    // Sets up the history's log; a failure leaves editing without Undo.
    void installHistory(Prompter &prompter);

    QString path_;
    QString connection_;
    std::unique_ptr<UndoLog> history_;
    int transactionDepth_ = 0;
    QByteArray fileHeader_;
};

} // namespace vantor
