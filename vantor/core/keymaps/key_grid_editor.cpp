/*
 * Builds the RCKeyMaps grid for one key kind, fills that table from the session's key list under
 * edit, and sends each stored cell both into the table and back into the key maps. fill deletes
 * and rewrites only this kind's rows in one transaction, then announces the table so views reload.
 * storeCell runs the shared cell check and writes the function with its name text. It then calls
 * setKeyFunction, and if the key maps refuse, it rebuilds the rows from the maps. No add fields
 * are offered.
 */
#include "key_grid_editor.h"

#include "key_map_editing.h"
#include "key_map_session.h"
#include "key_names.h"

#include "database/working_db.h"
#include "shell/prompter.h"

namespace vantor {

namespace {

constexpr const char *kTable = "RCKeyMaps";
// Index of the hidden KeyName text column, the fourth of the constructor's columns (code, name,
// function, text).
constexpr int kKeyNameTextColumn = 3;

} // namespace

KeyGridEditor::KeyGridEditor(KeyMapSession &session, KeyKind kind)
    : session_(session), kind_(kind) {
    ColumnDescriptor code{.field = "KeyCode", .caption = "KeyCode", .widthTwips = 1350};
    code.sortField = "KeyCode";
    // The name shows the key function through the list in use; it sorts by its text.
    ColumnDescriptor name{.field = "KeyNameIdx", .caption = "KeyName", .widthTwips = 4200};
    name.kind = ColumnKind::List;
    name.values = &session_.names();
    name.pastList = "No Key Name";
    name.sortField = "KeyName";
    // KeyNameIdx is shown twice: as a list column giving the name and as a plain 0..255 number.
    // Both edit the same stored value.
    ColumnDescriptor function{.field = "KeyNameIdx", .caption = "KeyNameIdx", .widthTwips = 1650};
    function.kind = ColumnKind::Integer;
    function.minimum = 0;
    function.maximum = 255;
    function.sortField = "KeyNameIdx";
    // The hidden text is what the name column sorts by, through its sortField "KeyName".
    ColumnDescriptor text{.field = "KeyName", .shown = false};
    descriptor_ = GridDescriptor{.table = kTable,
                                 .columns = {code, name, function, text},
                                 .keyFields = {QStringLiteral("KeyCode")},
                                 .numberField = "KeyCode",
                                 .defaultSort = "KeyCode",
                                 .currentColumn = kKeyNameColumn};
}

Scope KeyGridEditor::scope() const {
    // Limits the shared grid to rows of this kind, the same KeyKind that fill writes, so editors
    // of other kinds share RCKeyMaps without seeing these rows.
    return {{"KeyKind", static_cast<int>(kind_)}};
}

const GridTexts &KeyGridEditor::texts() const {
    // Built once on first use; all three titles share one text.
    static const GridTexts kTexts = [] {
        GridTexts t{};
        t.refreshTitle = t.addTitle = t.editTitle = QStringLiteral("RC Key Mapping");
        return t;
    }();
    return kTexts;
}

const QList<FormField> &KeyGridEditor::addFields() const {
    static const QList<FormField> kNone;
    return kNone;
}

void KeyGridEditor::fill(WorkingDatabase &db) {
    // With no bank open, keys is null: the old rows are still deleted and none are inserted.
    const KeyList *keys = session_.bankOpen() ? session_.maps().editedKeys(kind_) : nullptr;
    WorkingDatabase::Transaction t(db);
    // Deleting first inside the transaction keeps a refill from doubling rows, and touches only
    // this kind.
    db.exec(QStringLiteral("DELETE FROM RCKeyMaps WHERE KeyKind=?"), {static_cast<int>(kind_)});
    // A list longer than kMaxShownKeys leaves the kind with no rows rather than a partial list, as
    // KeyListModel::refresh does.
    if (keys && keys->size() <= kMaxShownKeys) {
        QSqlQuery insert = db.prepare(QStringLiteral(
            "INSERT INTO RCKeyMaps (KeyCode,KeyName,KeyNameIdx,KeyKind) VALUES (?,?,?,?)"));
        // KeyCode is the position in the list: the key at index 5 gets code 5, so after a removal
        // the later keys are renumbered on the next fill.
        for (size_t code = 0; code < keys->size(); ++code) {
            const int function = (*keys)[code];
            insert.bindValue(0, static_cast<int>(code));
            insert.bindValue(1, keyFunctionName(session_.names(), function));
            insert.bindValue(2, function);
            insert.bindValue(3, static_cast<int>(kind_));
            WorkingDatabase::run(insert);
        }
    }
    // Committed before the announcement so listeners read the new rows.
    t.commit();
    db.announce({QLatin1String(kTable)}, QStringLiteral("Key list"));
}

EditOutcome KeyGridEditor::storeCell(EditContext &ctx, const QVariantList &key, int column,
                                     const QString &text) {
    // Only the number column is checked as an integer first; text such as "12a" is refused here.
    if (column == kKeyNameIdxColumn) {
        bool numeric = false;
        text.trimmed().toInt(&numeric);
        if (!numeric)
            return EditOutcome::Refused;
    }
    const CellCheck c = checkCellForStore(ctx, key, column, text);
    if (c.outcome != EditOutcome::Done)
        return c.outcome;
    const int function = c.value.toInt();
    // The first key value is the KeyCode, which is the key's position in the list.
    const int code = key.value(0).toInt();
    // The mark is set once the key maps hold the change too.
    EditContext quiet{ctx.db, ctx.prompter, {}};
    // The function and its name text are written together so the hidden sort text stays in step.
    const EditOutcome o = writeCells(
        quiet, key,
        {{column, function}, {kKeyNameTextColumn, keyFunctionName(session_.names(), function)}});
    if (o != EditOutcome::Done)
        return o;
    // setKeyFunction returns false for a code past the list end, a function outside 0..255, or the
    // value already held. By then the table already holds the new cell, so it is refilled.
    if (!setKeyFunction(session_.maps(), kind_, code, function)) {
        fill(ctx.db); // the grid shows the key maps again
        return EditOutcome::Refused;
    }
    if (ctx.markModified)
        ctx.markModified();
    return EditOutcome::Done;
}

} // namespace vantor
