/*
 * Implements the shared part of a grid editor: queries limited to the grid's scope, history
 * captions, the move commands and the cell check-and-write pipeline. Moves enter through move,
 * moveRows, dropRows, moveBy or moveTo and all end in moveStep calls inside runEdit. move and
 * moveRows first name the history step with an UndoLog::Caption. Cells go from storeCell to
 * checkCellForStore and checkCell, then to writeCells, which sends one UPDATE for the row's key.
 * The subclass's descriptor, scope and numberScope decide which table and rows every query here
 * reads or changes.
 */
#include "grid_editor.h"

#include "cell_rules.h"
#include "database/undo_log.h"
#include "database/working_db.h"
#include "shell/prompter.h"

namespace vantor {

QString GridEditor::fromScope() const {
    return fromScope(scope());
}

// Gives "FROM table" alone when the scope yields no SQL, otherwise "FROM table WHERE terms". The
// scope's values are not part of the text, so a caller must bind scopeBinds of the same scope
// alongside it.
QString GridEditor::fromScope(const Scope &scope) const {
    const QString terms = scopeSql(scope);
    return QStringLiteral("FROM ") + QLatin1String(descriptor().table) +
           (terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms);
}

// Looks in numberScope, not the shown scope, so a number counted over the whole table still finds
// its row. The scope's binds come before the number to match the order of the placeholders. No
// matching row gives an empty list; when several rows match, only the first row read is used.
QVariantList GridEditor::keyOfNumber(WorkingDatabase &db, int number) {
    const GridDescriptor &s = descriptor();
    const QString terms = scopeSql(numberScope());
    QSqlQuery q =
        db.query(QStringLiteral("SELECT ") + s.keyFields.join(QLatin1Char(',')) +
                     QStringLiteral(" FROM ") + QLatin1String(s.table) + QStringLiteral(" WHERE ") +
                     (terms.isEmpty() ? QString() : terms + QStringLiteral(" AND ")) +
                     QLatin1String(s.numberField) + QStringLiteral("=?"),
                 scopeBinds(numberScope()) + QVariantList{number});
    QVariantList key;
    if (q.next())
        for (qsizetype i = 0; i < s.keyFields.size(); ++i)
            key << q.value(static_cast<int>(i));
    return key;
}

// numberScope rather than scope, so Move To's range and moveBy's ends cover every numbered row;
// moveToForm takes a 0 from either function to mean there is nothing to move.
int GridEditor::minNumber(WorkingDatabase &db) {
    return db.minValue(QLatin1String(descriptor().numberField), fromScope(numberScope()),
                       scopeBinds(numberScope()));
}

int GridEditor::maxNumber(WorkingDatabase &db) {
    return db.maxValue(QLatin1String(descriptor().numberField), fromScope(numberScope()),
                       scopeBinds(numberScope()));
}

// A function-local static, so the returned reference stays valid after the call.
const QList<NodeOption> &GridEditor::nodeOptions() const {
    static const QList<NodeOption> kNone;
    return kNone;
}

const QList<EditorSwitch> &GridEditor::switches() const {
    static const QList<EditorSwitch> kNone;
    return kNone;
}

const QList<FileAction> &GridEditor::fileActions() const {
    static const QList<FileAction> kNone;
    return kNone;
}

QString GridEditor::addCaption() const {
    return QStringLiteral("Add ") + itemName();
}

// One number names the row ("Remove Row 4"); otherwise the count and a plural ("Remove 3 Rows"),
// which an empty list also takes ("Remove 0 Rows").
QString GridEditor::removeCaption(const QList<int> &numbers) const {
    if (numbers.size() == 1)
        return QStringLiteral("Remove ") + itemName() + QLatin1Char(' ') +
               QString::number(numbers[0]);
    return QStringLiteral("Remove ") + QString::number(numbers.size()) + QLatin1Char(' ') +
           itemName() + QLatin1Char('s');
}

QString GridEditor::clearCaption() const {
    return QStringLiteral("Clear ") + itemName() + QLatin1Char('s');
}

QString GridEditor::moveCaption(int from, int to) const {
    return QStringLiteral("Move ") + itemName() + QLatin1Char(' ') + QString::number(from) +
           QStringLiteral(" to ") + QString::number(to);
}

// A single number falls back to the singular "Move Row 5 to 2" form.
QString GridEditor::moveCaption(const QList<int> &numbers, int to) const {
    if (numbers.size() == 1)
        return moveCaption(numbers[0], to);
    return QStringLiteral("Move ") + QString::number(numbers.size()) + QLatin1Char(' ') +
           itemName() + QStringLiteral("s to ") + QString::number(to);
}

// Counts in the shown scope, unlike minNumber and maxNumber, which use numberScope.
int GridEditor::rowCount(WorkingDatabase &db) {
    return db.countRows(fromScope(), scopeBinds(scope()));
}

// False for a grid without moves; otherwise it returns moveRow's answer.
bool GridEditor::moveStep(WorkingDatabase &db, int from, int to) {
    const MoveDeclaration *m = moveDeclaration();
    return m && moveRow(db, *m, from, to);
}

QStringList GridEditor::moveTables() const {
    const MoveDeclaration *m = moveDeclaration();
    return m ? QStringList{QLatin1String(m->table)} : QStringList{};
}

// The caption object is created before runEdit, so the history step it names covers the move.
EditResult GridEditor::move(EditContext &ctx, int from, int to) {
    const MoveDeclaration *m = moveDeclaration();
    if (!m || from == to)
        return {EditOutcome::Unchanged, 0};
    bool moved = false;
    const UndoLog::Caption caption(ctx.db, moveCaption(from, to));
    const EditOutcome o =
        runEdit(ctx, texts().editTitle, moveTables(), [&] { moved = moveStep(ctx.db, from, to); });
    // runEdit can finish with Done even when no row held place `from`; that case is reported as
    // Unchanged.
    if (o == EditOutcome::Done && !moved)
        return {EditOutcome::Unchanged, 0};
    return {o, o == EditOutcome::Done ? to : 0};
}

// A single number goes through move, so it gets the singular caption and the from == to check.
EditResult GridEditor::moveRows(EditContext &ctx, const QList<int> &numbers, int to) {
    const MoveDeclaration *m = moveDeclaration();
    if (!m || numbers.isEmpty())
        return {EditOutcome::Unchanged, 0};
    if (numbers.size() == 1)
        return move(ctx, numbers[0], to);
    MoveSet set;
    try {
        // Reading the places can throw. The warning and Failed come before any caption or history
        // step is opened.
        set = moveSetSteps(movePlaces(ctx.db, *m), numbers, to);
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), texts().editTitle);
        return {EditOutcome::Failed, 0};
    }
    // No steps means the rows already stand where they would go.
    if (set.steps.isEmpty())
        return {EditOutcome::Unchanged, 0};
    // The caption and the result use set.first, the place the planned steps give the first row,
    // which need not equal `to`.
    const UndoLog::Caption caption(ctx.db, moveCaption(numbers, set.first));
    // All steps run in one runEdit, so they form one history step. The individual moveStep answers
    // are not checked.
    const EditOutcome o = runEdit(ctx, texts().editTitle, moveTables(), [&] {
        for (const MoveStep &step : set.steps)
            moveStep(ctx.db, step.from, step.to);
    });
    return {o, o == EditOutcome::Done ? set.first : 0};
}

// dropPlace turns the gap before or after `target` into a place; a negative answer means the drop
// moves nothing. moveRows then reads the places again.
EditResult GridEditor::dropRows(EditContext &ctx, const QList<int> &numbers, int target,
                                bool after) {
    const MoveDeclaration *m = moveDeclaration();
    if (!m || numbers.isEmpty())
        return {EditOutcome::Unchanged, 0};
    int to = -1;
    try {
        to = dropPlace(movePlaces(ctx.db, *m), numbers, target, after);
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), texts().editTitle);
        return {EditOutcome::Failed, 0};
    }
    if (to < 0)
        return {EditOutcome::Unchanged, 0};
    return moveRows(ctx, numbers, to);
}

EditResult GridEditor::moveBy(EditContext &ctx, int selectedRows, int current, int delta) {
    // Only grids that set the onlyOneToMove text refuse a multi-row selection; the others move the
    // current row.
    if (selectedRows > 1 && !texts().onlyOneToMove.isEmpty()) {
        ctx.prompter.tell(texts().onlyOneToMove, texts().moveTitle, PromptIcon::Information);
        return {EditOutcome::Refused, 0};
    }
    if (current <= 0)
        return {EditOutcome::Unchanged, 0};
    // Worked case: with places 1 to 10, current 10 and delta +1 give 11, past the end. A wrapping
    // grid then goes to 1, while any other grid stays Unchanged. Current 1 and delta -1 give 0,
    // which wraps to 10.
    int target = current + delta;
    const int lo = minNumber(ctx.db), hi = maxNumber(ctx.db);
    if (target < lo || target > hi) {
        if (!wrapsMoves())
            return {EditOutcome::Unchanged, 0};
        target = target > hi ? lo : hi;
    }
    return move(ctx, current, target);
}

std::unique_ptr<ChannelMoveToForm> GridEditor::moveToForm(EditContext &ctx, int current) {
    // A current value of 0 or less means no current row. The message appears only when the grid
    // sets noRowToMove.
    if (current <= 0) {
        if (!texts().noRowToMove.isEmpty())
            ctx.prompter.tell(texts().noRowToMove, QStringLiteral("Move To..."),
                              PromptIcon::Information);
        return nullptr;
    }
    const int lo = minNumber(ctx.db), hi = maxNumber(ctx.db);
    // A 0 from either bound gives no form and no message.
    if (lo == 0 || hi == 0)
        return nullptr;
    return std::make_unique<ChannelMoveToForm>(texts().moveToLabel, lo, hi, current);
}

EditResult GridEditor::moveTo(EditContext &ctx, const ChannelMoveToForm &form) {
    if (form.target() == form.current())
        return {EditOutcome::Unchanged, 0};
    return move(ctx, form.current(), form.target());
}

GridEditor::CellCheck GridEditor::checkCell(EditContext &ctx, const QVariantList &key, int column,
                                            const QString &text) {
    const GridDescriptor &s = descriptor();
    // Refuses non-editable columns and keys whose length differs from the descriptor's key fields,
    // because the WHERE below needs one value per key field.
    if (!s.editable(column) || key.size() != s.keyFields.size())
        return {EditOutcome::Refused, {}};
    const ColumnDescriptor &c = s.columns[column];
    QStringList terms;
    for (const QString &k : s.keyFields)
        terms << k + QStringLiteral("=?");
    QVariant old;
    {
        // Reads the stored value by the full key; a key that matches no row is refused.
        QSqlQuery q = ctx.db.query(QStringLiteral("SELECT ") + QLatin1String(c.field) +
                                       QStringLiteral(" FROM ") + QLatin1String(s.table) +
                                       QStringLiteral(" WHERE ") + terms.join(" AND "),
                                   key);
        if (!q.next())
            return {EditOutcome::Refused, {}};
        old = q.value(0);
    }
    // A value equal to the old one passes and changes nothing.
    if (text == cellText(c, old))
        return {EditOutcome::Unchanged, old};
    const CellValue v = cellValue(c, text);
    if (v.refused)
        return {EditOutcome::Refused, {}};
    // A second comparison after parsing: typed text that differs from the shown text but parses to
    // a value shown the same way is still Unchanged.
    if (cellText(c, v.value) == cellText(c, old))
        return {EditOutcome::Unchanged, old};
    // A Choice column only takes entries that cellChoices currently offers, compared as strings.
    if (c.kind == ColumnKind::Choice && !cellChoices(ctx.db, c).contains(v.value.toString()))
        return {EditOutcome::Refused, {}};
    // The grid's own rule runs last, so it only sees a parsed value that differs from the stored
    // one.
    if (!acceptCell(ctx, key, c, v.value))
        return {EditOutcome::Refused, {}};
    return {EditOutcome::Done, v.value};
}

EditOutcome GridEditor::writeCells(EditContext &ctx, const QVariantList &key,
                                   const QList<CellWrite> &cells) {
    const GridDescriptor &s = descriptor();
    if (cells.isEmpty())
        return EditOutcome::Unchanged;
    QStringList terms;
    for (const QString &k : s.keyFields)
        terms << k + QStringLiteral("=?");
    // "Edit Network 3 Longitude": the row by its number, the first cell by its caption.
    QString caption = QStringLiteral("Edit ") + itemName();
    try {
        // The row's number only makes the caption richer. A SqlError here is swallowed, and the
        // caption then lacks the number.
        QSqlQuery q = ctx.db.query(QStringLiteral("SELECT ") + QLatin1String(s.numberField) +
                                       QStringLiteral(" FROM ") + QLatin1String(s.table) +
                                       QStringLiteral(" WHERE ") + terms.join(" AND "),
                                   key);
        if (q.next())
            caption += QLatin1Char(' ') + q.value(0).toString();
    } catch (const SqlError &) {
    }
    // Only the first cell's column names the caption, however many cells are written.
    caption += QLatin1Char(' ') + QString::fromUtf8(s.columns[cells[0].column].caption).trimmed();
    const UndoLog::Caption named(ctx.db, caption);
    // Only the grid's own table is named as changed.
    return runEdit(ctx, texts().editTitle, {QLatin1String(s.table)}, [&] {
        QStringList sets;
        QVariantList binds;
        // Linked cells follow the given cells, so they are written in the same UPDATE.
        QList<CellWrite> all = cells;
        for (const CellWrite &w : cells)
            all += linkedCells(ctx, s.columns[w.column], w.value);
        for (const CellWrite &w : all) {
            // The flag goes first: a renamed service is marked before its name is written.
            if (const char *flag = s.columns[w.column].flagField; flag) {
                // sets and binds are prepended together, so each "=?" keeps its value in the same
                // position.
                sets.prepend(QLatin1String(flag) + QStringLiteral("=?"));
                binds.prepend(1);
            }
            sets << QLatin1String(s.columns[w.column].field) + QStringLiteral("=?");
            binds << w.value;
        }
        // The SET values come first and the key last, matching the placeholders of SET before
        // WHERE.
        ctx.db.exec(QStringLiteral("UPDATE ") + QLatin1String(s.table) + QStringLiteral(" SET ") +
                        sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") +
                        terms.join(QStringLiteral(" AND ")),
                    binds + key);
    });
}

GridEditor::CellCheck GridEditor::checkCellForStore(EditContext &ctx, const QVariantList &key,
                                                    int column, const QString &text) {
    try {
        // Only SqlError is caught here; other exceptions from checkCell pass through to the
        // caller.
        return checkCell(ctx, key, column, text);
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), texts().editTitle);
        return {EditOutcome::Failed, {}};
    }
}

EditOutcome GridEditor::storeCell(EditContext &ctx, const QVariantList &key, int column,
                                  const QString &text) {
    const CellCheck c = checkCellForStore(ctx, key, column, text);
    // Only Done writes. Unchanged, Refused and Failed return without opening a history step.
    if (c.outcome != EditOutcome::Done)
        return c.outcome;
    return writeCells(ctx, key, {{column, c.value}});
}

} // namespace vantor
