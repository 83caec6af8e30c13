#include "undo_log.h"

#include "working_db.h"

namespace vantor {

namespace {

// Older steps are dropped: a step that rewrites every service keeps two copies of 5 090 rows.
constexpr int kMaxSteps = 100;

QString logTable(const QString &table) {
    return QStringLiteral("Undo") + table;
}

int intValue(WorkingDatabase &db, const QString &sql, const QVariantList &binds = {}) {
    QSqlQuery q = db.query(sql, binds);
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

const QStringList &UndoLog::trackedTables() {
    static const QStringList kTables = {
        QStringLiteral("SatNetwork"),         QStringLiteral("SatTransponder"),
        QStringLiteral("SatService"),         QStringLiteral("FavoriteList"),
        QStringLiteral("FavoriteListMember"), QStringLiteral("SatLNB"),
        QStringLiteral("SatConnect"),         QStringLiteral("SatGroup"),
    };
    return kTables;
}

void UndoLog::install() {
    installed_ = false;
    tables_.clear();
    db_.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS UndoStep (Step INTEGER PRIMARY KEY, Caption TEXT, Undone "
        "INTEGER)"));
    // Base: the position with no step done (the newest step dropped for its age).
    db_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS UndoState (SavePoint INTEGER, Base "
                            "INTEGER)"));
    db_.exec(QStringLiteral(
        "INSERT INTO UndoState SELECT 0, 0 WHERE NOT EXISTS (SELECT 1 FROM UndoState)"));
    // The columns a step changed in rows that exist before and after it (Undo rewrites only
    // those, and so only the indexes over them).
    db_.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS UndoColumns (Step INTEGER, TableName TEXT, Columns TEXT)"));
    db_.exec(
        QStringLiteral("DELETE FROM UndoColumns WHERE Step NOT IN (SELECT Step FROM UndoStep)"));
    db_.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS UndoRecording (Step INTEGER)"));
    db_.exec(QStringLiteral("DELETE FROM temp.UndoRecording"));
    for (const QString &name : trackedTables()) {
        QStringList columns, olds;
        {
            QSqlQuery q =
                db_.query(QStringLiteral("PRAGMA main.table_info(") + name + QStringLiteral(")"));
            while (q.next()) {
                const QString c = QLatin1Char('"') + q.value(1).toString() + QLatin1Char('"');
                columns << c;
                olds << QStringLiteral("old.") + c;
            }
        }
        if (columns.isEmpty())
            continue;
        const QString log = logTable(name);
        const QString list = columns.join(QLatin1Char(','));
        // Untyped columns keep every value exactly as the table stored it.
        db_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + log +
                 QStringLiteral(" (Step INTEGER, Rid INTEGER, Image INTEGER, Present INTEGER, ") +
                 list + QStringLiteral(")"));
        db_.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix") + log + QStringLiteral(" ON ") +
                 log + QStringLiteral(" (Step, Image, Rid)"));
        // What a run stopped in the middle of a step left.
        db_.exec(QStringLiteral("DELETE FROM ") + log +
                 QStringLiteral(" WHERE Step NOT IN (SELECT Step FROM UndoStep)"));
        // The first touch of a row in the step keeps its before-image.
        const auto trigger = [&](const char *event, const QString &rowid, const QString &present,
                                 const QString &values) {
            db_.exec(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ") + log + QLatin1Char('_') +
                     QLatin1String(event) + QStringLiteral(" AFTER ") + QLatin1String(event) +
                     QStringLiteral(" ON ") + name + QStringLiteral(" BEGIN INSERT INTO ") + log +
                     QStringLiteral(" (Step, Rid, Image, Present") +
                     (values.isEmpty() ? QString() : QLatin1Char(',') + list) +
                     QStringLiteral(") SELECT r.Step, ") + rowid + QStringLiteral(", 0, ") +
                     present + (values.isEmpty() ? QString() : QLatin1Char(',') + values) +
                     QStringLiteral(" FROM UndoRecording r WHERE NOT EXISTS (SELECT 1 FROM ") +
                     log + QStringLiteral(" u WHERE u.Step = r.Step AND u.Image = 0 AND u.Rid = ") +
                     rowid + QStringLiteral("); END"));
        };
        trigger("INSERT", QStringLiteral("new.rowid"), QStringLiteral("0"), QString());
        trigger("UPDATE", QStringLiteral("old.rowid"), QStringLiteral("1"),
                olds.join(QLatin1Char(',')));
        trigger("DELETE", QStringLiteral("old.rowid"), QStringLiteral("1"),
                olds.join(QLatin1Char(',')));
        tables_ << Table{name, list};
    }
    installed_ = true;
}

void UndoLog::clear() {
    if (!installed_)
        return;
    WorkingDatabase::Transaction t(db_);
    for (const Table &table : tables_)
        db_.exec(QStringLiteral("DELETE FROM ") + logTable(table.name));
    db_.exec(QStringLiteral("DELETE FROM UndoStep"));
    db_.exec(QStringLiteral("DELETE FROM UndoColumns"));
    db_.exec(QStringLiteral("UPDATE UndoState SET SavePoint = 0, Base = 0"));
    t.commit();
}

int UndoLog::position() {
    QSqlQuery q = db_.query(QStringLiteral(
        "SELECT IFNULL((SELECT MAX(Step) FROM UndoStep WHERE Undone = 0), Base) FROM UndoState"));
    return q.next() ? q.value(0).toInt() : 0;
}

int UndoLog::nextStep() {
    return intValue(db_, QStringLiteral("SELECT MAX(IFNULL((SELECT MAX(Step) FROM UndoStep), 0), "
                                        "Base) + 1 FROM UndoState"));
}

QString UndoLog::undoCaption() {
    if (!installed_)
        return {};
    try {
        QSqlQuery q = db_.query(QStringLiteral(
            "SELECT Caption FROM UndoStep WHERE Undone = 0 ORDER BY Step DESC LIMIT 1"));
        return q.next() ? q.value(0).toString() : QString();
    } catch (const SqlError &) {
        return {};
    }
}

QString UndoLog::redoCaption() {
    if (!installed_)
        return {};
    try {
        QSqlQuery q = db_.query(
            QStringLiteral("SELECT Caption FROM UndoStep WHERE Undone = 1 ORDER BY Step LIMIT 1"));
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
    if (recording_ || !installed_)
        return {};
    WorkingDatabase::Transaction t(db_);
    int step = 0;
    HistoryMove move;
    {
        QSqlQuery q = db_.query(
            redo ? QStringLiteral(
                       "SELECT Step, Caption FROM UndoStep WHERE Undone = 1 ORDER BY Step LIMIT 1")
                 : QStringLiteral("SELECT Step, Caption FROM UndoStep WHERE Undone = 0 ORDER BY "
                                  "Step DESC LIMIT 1"));
        if (!q.next())
            return {};
        step = q.value(0).toInt();
        move.caption = q.value(1).toString();
    }
    const int image = redo ? 1 : 0;
    for (const Table &table : tables_) {
        const QString log = logTable(table.name);
        if (intValue(db_,
                     QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + log +
                         QStringLiteral(" WHERE Step = ? AND Image = ?)"),
                     {step, image}) == 0)
            continue;
        // Rows absent in the image go, rows in both take the changed columns' values, rows
        // absent now come back with their rowids.
        db_.exec(QStringLiteral("DELETE FROM main.") + table.name +
                     QStringLiteral(" WHERE rowid IN (SELECT Rid FROM ") + log +
                     QStringLiteral(" WHERE Step = ? AND Image = ? AND Present = 0)"),
                 {step, image});
        QString changed;
        {
            QSqlQuery q = db_.query(
                QStringLiteral("SELECT Columns FROM UndoColumns WHERE Step = ? AND TableName = ?"),
                {step, table.name});
            if (q.next())
                changed = q.value(0).toString();
        }
        if (!changed.isEmpty()) {
            QStringList sets;
            for (const QString &c : changed.split(QLatin1Char(',')))
                sets << c + QStringLiteral(" = l.") + c;
            db_.exec(QStringLiteral("UPDATE main.") + table.name + QStringLiteral(" SET ") +
                         sets.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + log +
                         QStringLiteral(" AS l WHERE l.Step = ? AND l.Image = ? AND l.Present = 1 "
                                        "AND ") +
                         table.name + QStringLiteral(".rowid = l.Rid"),
                     {step, image});
        }
        db_.exec(QStringLiteral("INSERT INTO main.") + table.name + QStringLiteral(" (rowid,") +
                     table.columns + QStringLiteral(") SELECT Rid,") + table.columns +
                     QStringLiteral(" FROM ") + log +
                     QStringLiteral(" l WHERE Step = ? AND Image = ? AND Present = 1 AND EXISTS "
                                    "(SELECT 1 FROM ") +
                     log +
                     QStringLiteral(" o WHERE o.Step = l.Step AND o.Image = ? AND o.Rid = l.Rid "
                                    "AND o.Present = 0) ORDER BY Rid"),
                 {step, image, 1 - image});
        move.tables << table.name;
    }
    db_.exec(QStringLiteral("UPDATE UndoStep SET Undone = ? WHERE Step = ?"), {redo ? 0 : 1, step});
    t.commit();
    return move;
}

void UndoLog::setSavePoint(int step) {
    if (!installed_)
        return;
    db_.exec(QStringLiteral("UPDATE UndoState SET SavePoint = ?"), {step});
}

void UndoLog::markSaved() {
    try {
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
    return intValue(db_, QStringLiteral("SELECT SavePoint FROM UndoState")) == position();
}

UndoLog::Step::Step(WorkingDatabase &db, const QString &caption)
    : log_(db.history()), owner_(log_.recording_ == 0 && log_.installed_) {
    if (!owner_)
        return;
    try {
        const int step = log_.nextStep();
        db.exec(QStringLiteral("INSERT INTO temp.UndoRecording (Step) VALUES (?)"), {step});
        log_.recording_ = step;
        log_.caption_ = log_.named_.isEmpty() ? caption : log_.named_;
    } catch (const SqlError &) {
        // The edit goes on unrecorded; Undo then reaches only the steps before it.
        owner_ = false;
    }
}

UndoLog::Caption::Caption(WorkingDatabase &db, const QString &caption)
    : log_(db.history()), outer_(log_.named_) {
    // An outer command's name stands (a step joined by another keeps the first name).
    if (outer_.isEmpty())
        log_.named_ = caption;
}

UndoLog::Caption::~Caption() {
    log_.named_ = outer_;
}

UndoLog::Step::~Step() {
    if (!owner_)
        return;
    try {
        if (!finished_)
            finish();
    } catch (const SqlError &) {
    }
    try {
        log_.db_.exec(QStringLiteral("DELETE FROM temp.UndoRecording"));
    } catch (const SqlError &) {
    }
    log_.recording_ = 0;
}

void UndoLog::Step::finish() {
    if (!owner_ || finished_)
        return;
    finished_ = true;
    WorkingDatabase &db = log_.db_;
    const int step = log_.recording_;
    WorkingDatabase::Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM temp.UndoRecording"));
    bool changed = false;
    for (const Table &table : log_.tables_) {
        const QString log = logTable(table.name);
        if (intValue(db,
                     QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + log +
                         QStringLiteral(" WHERE Step = ? AND Image = 0)"),
                     {step}) == 0)
            continue;
        QStringList now;
        for (const QString &c : table.columns.split(QLatin1Char(',')))
            now << QStringLiteral("t.") + c;
        db.exec(QStringLiteral("INSERT INTO ") + log +
                    QStringLiteral(" (Step, Rid, Image, Present,") + table.columns +
                    QStringLiteral(") SELECT b.Step, b.Rid, 1, t.rowid IS NOT NULL,") +
                    now.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + log +
                    QStringLiteral(" b LEFT JOIN main.") + table.name +
                    QStringLiteral(" t ON t.rowid = b.Rid WHERE b.Step = ? AND b.Image = 0"),
                {step});
        // Rows the step touched without changing them are no part of it; of the others, the
        // columns that changed are noted.
        const QStringList columns = table.columns.split(QLatin1Char(','));
        QStringList same, differs;
        for (const QString &c : columns) {
            same << QStringLiteral("b.") + c + QStringLiteral(" IS a.") + c;
            differs << QStringLiteral("MAX(b.") + c + QStringLiteral(" IS NOT a.") + c +
                           QLatin1Char(')');
        }
        const QString pairs = QStringLiteral(" FROM ") + log + QStringLiteral(" b JOIN ") + log +
                              QStringLiteral(" a ON a.Step = b.Step AND a.Image = 1 AND a.Rid = "
                                             "b.Rid WHERE b.Step = ? AND b.Image = 0 AND "
                                             "b.Present = 1 AND a.Present = 1");
        db.exec(QStringLiteral("DELETE FROM ") + log +
                    QStringLiteral(" WHERE Step = ? AND Rid IN (SELECT b.Rid") + pairs +
                    QStringLiteral(" AND ") + same.join(QStringLiteral(" AND ")) + QLatin1Char(')'),
                {step, step});
        if (intValue(db,
                     QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + log +
                         QStringLiteral(" WHERE Step = ?)"),
                     {step}) == 0)
            continue;
        QStringList changedColumns;
        {
            QSqlQuery q = db.query(
                QStringLiteral("SELECT ") + differs.join(QLatin1Char(',')) + pairs, {step});
            if (q.next())
                for (qsizetype i = 0; i < columns.size(); ++i)
                    if (q.value(static_cast<int>(i)).toInt() == 1)
                        changedColumns << columns[i];
        }
        if (!changedColumns.isEmpty())
            db.exec(QStringLiteral("INSERT INTO UndoColumns (Step, TableName, Columns) VALUES "
                                   "(?, ?, ?)"),
                    {step, table.name, changedColumns.join(QLatin1Char(','))});
        changed = true;
    }
    if (changed) {
        // The undone steps can no longer be redone; a save point among them is lost.
        db.exec(QStringLiteral("UPDATE UndoState SET SavePoint = -1 WHERE SavePoint IN (SELECT "
                               "Step FROM UndoStep WHERE Undone = 1)"));
        const int oldest =
            intValue(db,
                     QStringLiteral("SELECT IFNULL(MAX(Step), 0) FROM (SELECT Step FROM UndoStep "
                                    "WHERE Undone = 0 ORDER BY Step DESC LIMIT -1 OFFSET ?)"),
                     {kMaxSteps - 1});
        const QString dropped = QStringLiteral(
            " WHERE Step IN (SELECT Step FROM UndoStep WHERE Undone = 1 OR Step <= ?)");
        for (const Table &table : log_.tables_)
            db.exec(QStringLiteral("DELETE FROM ") + logTable(table.name) + dropped, {oldest});
        db.exec(QStringLiteral("DELETE FROM UndoColumns") + dropped, {oldest});
        db.exec(QStringLiteral("DELETE FROM UndoStep WHERE Undone = 1 OR Step <= ?"), {oldest});
        if (oldest > 0)
            db.exec(QStringLiteral("UPDATE UndoState SET Base = MAX(Base, ?)"), {oldest});
        db.exec(QStringLiteral("INSERT INTO UndoStep (Step, Caption, Undone) VALUES (?, ?, 0)"),
                {step, log_.caption_});
    }
    t.commit();
    log_.recording_ = 0;
}

} // namespace vantor
