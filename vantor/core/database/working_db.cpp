#include "working_db.h"

#include "../shell/file_replace.h"
#include "../shell/prompter.h"
#include "schema.h"
#include "sql_adapter.h"
#include "undo_log.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

namespace vantor {

// Keeps the number and the text apart so callers can show them separately, as installHistory does;
// what() carries only the description.
SqlError::SqlError(QString number, QString description)
    : std::runtime_error(description.toStdString()), number_(std::move(number)),
      description_(std::move(description)) {}

QString SqlError::message() const {
    return QStringLiteral("Error ") + number_ + QStringLiteral(": ") + description_;
}

namespace {

QString nextConnectionName() {
    // The counter is atomic and shared by every instance, so each database gets its own Qt
    // connection name: "vantor-working-0" first, then "vantor-working-1", and so on.
    static QAtomicInt counter;
    return QStringLiteral("vantor-working-") + QString::number(counter.fetchAndAddRelaxed(1));
}

[[noreturn]] void raise(const QSqlError &e) {
    // Uses the engine's own error code when there is one; when the driver gives none, the
    // QSqlError::ErrorType value stands as the number.
    QString number = e.nativeErrorCode();
    if (number.isEmpty())
        number = QString::number(static_cast<int>(e.type()));
    throw SqlError(number, e.text());
}

int32_t toInt32(const QVariant &v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    // d != d holds only for NaN, so NaN and any value that does not convert both give 0.
    if (!ok || d != d)
        return 0;
    // Out-of-range values are clamped rather than cast: 3e9 gives INT32_MAX and -3e9 gives
    // INT32_MIN. Inside the range the cast truncates toward zero, so 7.9 gives 7 and -7.9 gives
    // -7.
    if (d >= 2147483647.0)
        return INT32_MAX;
    if (d <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(d);
}

// A scratch file rebuilt at every start need not survive a crash of the machine: no waiting
// for the disk. It must survive the end of its process, though (the command line keeps it
// between runs): a process ended mid-transaction leaves the rollback journal in a file, and
// the next connection rolls the transaction back.
void useScratchSettings(QSqlDatabase &db) {
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=TRUNCATE"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    pragma.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
}

} // namespace

WorkingDatabase::WorkingDatabase(QString path, QString connection)
    : path_(std::move(path)), connection_(std::move(connection)),
      history_(std::make_unique<UndoLog>(*this)) {}

void WorkingDatabase::installHistory(Prompter &prompter) {
    try {
        // A failure here only produces a warning: the database stays usable, but without a working
        // history.
        history_->install();
    } catch (const SqlError &e) {
        prompter.warn(e.number() + QLatin1Char(' ') + e.description(),
                      QStringLiteral("Open Database"));
    }
}

WorkingDatabase::~WorkingDatabase() {
    {
        // This copy must go out of scope before removeDatabase, or Qt reports the connection as
        // still in use; the inner braces end it first.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

std::unique_ptr<WorkingDatabase> WorkingDatabase::create(const QString &path, Prompter &prompter) {
    // The old file is removed first, so the tables are created in an empty file rather than on top
    // of an earlier run's data.
    if (!removeFileForce(path)) {
        prompter.tell(QStringLiteral("DBEOpenDatabase file error ") + path);
        return nullptr;
    }
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            // Drops this handle before removeDatabase, for the same reason as in the destructor,
            // so that the failed connection name is freed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            prompter.tell(QStringLiteral("CreateDatabase error "));
            return nullptr;
        }
        QSqlQuery q(db);
        useScratchSettings(db);
        // A failing statement is warned about and skipped, so one bad table or index does not stop
        // the rest from being created.
        auto step = [&](const QString &statement) {
            if (!q.exec(jetToSqlite(statement))) {
                const QSqlError e = q.lastError();
                prompter.warn(e.nativeErrorCode() + QLatin1Char(' ') + e.text(),
                              QStringLiteral("Open Database"));
            }
        };
        for (const QString &s : workingTableStatements())
            step(s);
        for (const QString &s : workingIndexStatements())
            step(s);
        q.finish();
        db.close();
    }
    // From here on the object owns the connection name: any early return destroys wd, and its
    // destructor closes and removes the connection.
    std::unique_ptr<WorkingDatabase> wd(new WorkingDatabase(path, name));
    // Reopens the same named connection that was configured above; passing false stops database()
    // from opening it itself, so the result of open can be checked here.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.open()) {
        prompter.tell(QStringLiteral("CreateDatabase error "));
        return nullptr;
    }
    useScratchSettings(db);
    wd->installHistory(prompter);
    return wd;
}

std::unique_ptr<WorkingDatabase> WorkingDatabase::openExisting(const QString &path,
                                                               Prompter &prompter) {
    if (!QFileInfo(path).isFile()) {
        prompter.tell(QStringLiteral("DBEOpenDatabase  error ") + path);
        return nullptr;
    }
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
    }
    std::unique_ptr<WorkingDatabase> wd(new WorkingDatabase(path, name));
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.open()) {
        prompter.tell(QStringLiteral("DBEOpenDatabase  error ") + path);
        return nullptr;
    }
    useScratchSettings(db);
    wd->installHistory(prompter);
    return wd;
}

QSqlDatabase WorkingDatabase::handle() const {
    return QSqlDatabase::database(connection_, false);
}

sqlite3 *WorkingDatabase::sqliteHandle() const {
    // The QSQLITE driver hands out its sqlite3 pointer inside a QVariant; the type-name check
    // guards the cast, and any other driver gives nullptr.
    const QVariant v = handle().driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

QSqlQuery WorkingDatabase::prepare(const QString &sql) {
    QSqlQuery q(handle());
    // Forward-only: rows are read once, in order, through next(), and every caller in this file
    // walks them that way.
    q.setForwardOnly(true);
    if (!q.prepare(jetToSqlite(sql)))
        raise(q.lastError());
    return q;
}

void WorkingDatabase::run(QSqlQuery &q) {
    if (!q.exec())
        raise(q.lastError());
}

QSqlQuery WorkingDatabase::query(const QString &sql, const QVariantList &binds) {
    QSqlQuery q = prepare(sql);
    // Values bind by position: binds[0] goes to the first '?', binds[1] to the second, and so on.
    for (qsizetype i = 0; i < binds.size(); ++i)
        q.bindValue(static_cast<int>(i), binds[i]);
    run(q);
    return q;
}

void WorkingDatabase::exec(const QString &sql, const QVariantList &binds) {
    QSqlQuery q = query(sql, binds);
    q.finish();
}

WorkingDatabase::Transaction::Transaction(WorkingDatabase &db)
    : db_(db), owner_(db.transactionDepth_ == 0) {
    if (owner_ && !db_.handle().transaction())
        raise(db_.handle().lastError());
    ++db_.transactionDepth_;
}

WorkingDatabase::Transaction::~Transaction() {
    // An inner Transaction left uncommitted changes nothing by itself; the outcome is decided only
    // by the owner's commit or rollback.
    --db_.transactionDepth_;
    if (owner_ && !done_)
        db_.handle().rollback();
}

void WorkingDatabase::Transaction::commit() {
    if (done_)
        return;
    // A commit that fails leaves the transaction to the destructor, which rolls it back.
    if (owner_ && !db_.handle().commit())
        raise(db_.handle().lastError());
    // For an inner Transaction this only marks it done; it is the outer owner's commit that
    // writes.
    done_ = true;
}

void WorkingDatabase::clearDatabaseTables() {
    // The tables are emptied one by one, without a Transaction. A failing DELETE throws and leaves
    // the tables after it, and the history, untouched.
    for (const char *t : {"SatGroup", "SatConnect", "SatLNB", "SatNetwork", "SatTransponder",
                          "SatService", "FavoriteListMember"})
        exec(QStringLiteral("DELETE * FROM ") + QLatin1String(t));
    history_->clear();
}

QVariant WorkingDatabase::scalar(const QString &sql, const QVariantList &binds) {
    QSqlQuery q = query(sql, binds);
    // Returns an invalid QVariant when there is no row, which toInt32 turns into 0.
    if (!q.next())
        return {};
    return q.value(0);
}

int32_t WorkingDatabase::countRows(const QString &from, const QVariantList &binds) {
    // Unlike minValue and maxValue, this has no catch: a failing count throws SqlError to the
    // caller.
    return toInt32(scalar(QStringLiteral("SELECT COUNT(*) AS Total ") + from, binds));
}

int32_t WorkingDatabase::minValue(const QString &column, const QString &from,
                                  const QVariantList &binds) {
    try {
        return toInt32(scalar(
            QStringLiteral("SELECT MIN(") + column + QStringLiteral(") AS MinNo ") + from, binds));
    } catch (const SqlError &) {
        // A failing statement is swallowed and reads as 0, just like a NULL minimum from an empty
        // set.
        return 0;
    }
}

int32_t WorkingDatabase::maxValue(const QString &column, const QString &from,
                                  const QVariantList &binds) {
    try {
        return toInt32(scalar(
            QStringLiteral("SELECT MAX(") + column + QStringLiteral(") AS MaxNo ") + from, binds));
    } catch (const SqlError &) {
        return 0;
    }
}

QVariant WorkingDatabase::fieldValueAt(const QString &expression, const QString &from, int row,
                                       bool &notFound, const QVariantList &binds) {
    // Set before anything else so that every early return reports not found.
    notFound = true;
    if (row < 0)
        return 0;
    QSqlQuery q = query(
        QStringLiteral("SELECT ") + expression + QStringLiteral(" AS FdValue ") + from, binds);
    // Steps through the rows one by one: row 2 returns the third row's value, and a result with
    // only two rows falls out of the loop and returns 0.
    for (int i = 0; q.next(); ++i) {
        if (i == row) {
            notFound = false;
            return q.value(0);
        }
    }
    return 0;
}

bool WorkingDatabase::transponderIsNew(const QString &networkName, int32_t frequency,
                                       int32_t symbolRate) {
    QSqlQuery q = query(QStringLiteral("select Frequency,SymbolRate from SatTransponder where "
                                       "SatName=? ORDER BY SatNo"),
                        {networkName});
    // Both stored values go through toInt32, so doubles or text in the table compare like the
    // int32 arguments.
    while (q.next())
        if (toInt32(q.value(0)) == frequency && toInt32(q.value(1)) == symbolRate)
            return false;
    return true;
}

int32_t WorkingDatabase::countConnectionGroups() {
    QSqlQuery q =
        query(QStringLiteral("SELECT DISTINCT GroupIdx  FROM SatConnect ORDER BY GroupIdx"));
    int32_t n = 0;
    while (q.next())
        ++n;
    return n;
}

void WorkingDatabase::deleteTransponder(int32_t satNo, int32_t transportNo) {
    // The three deletes form one unit: any SqlError unwinds through t's destructor and rolls them
    // all back, or joins an outer Transaction.
    Transaction t(*this);
    exec(QStringLiteral("DELETE * FROM SatTransponder WHERE SatNo=? AND TransportNo=?"),
         {satNo, transportNo});
    // The memberships of exactly these services: matched by each service's own system type,
    // so a transponder without a network never takes another system's favourites along.
    exec(QStringLiteral("DELETE * FROM FavoriteListMember WHERE EXISTS (SELECT 1 FROM SatService "
                        "s WHERE s.SatNo=? AND s.TransportNo=? AND s.SysType="
                        "FavoriteListMember.SysType AND s.ServiceType=FavoriteListMember."
                        "ServiceType AND s.ChannelNo=FavoriteListMember.ChannelNo)"),
         {satNo, transportNo});
    // The services are deleted last, because the membership delete above matches against these
    // rows with EXISTS.
    exec(QStringLiteral("DELETE * FROM SatService WHERE SatNo=? AND TransportNo=?"),
         {satNo, transportNo});
    t.commit();
}

} // namespace vantor
