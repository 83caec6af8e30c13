/*
 * Implements the LNB grid: the SatLNB column layout, the dialog texts and the add, remove and
 * clear edits. Adding first appends the new LNB after the highest number and then moves it to the
 * number asked for, so the move declaration carries SatConnect.LNBIdx along. Each change runs
 * through runEdit on SatLNB and SatConnect under an undo caption. Remove hands its question texts,
 * the dependent connections and the LNB renumbering to removeRows.
 */
#include "lnb_editor.h"

#include "lnb_forms.h"
#include "room.h"
#include "undo_log.h"
#include "working_db.h"

#include "editing/remove_rows.h"
#include "shell/prompter.h"

namespace vantor {

namespace {

const QString kAddTitle = QStringLiteral("Add New LNB");
const QString kLnbsFull = QStringLiteral("The LNB list is full!!");
// Both tables any LNB edit may write: moves, removes and clears also rewrite LNBIdx in SatConnect.
const QStringList kTables = {QStringLiteral("SatLNB"), QStringLiteral("SatConnect")};

// Frequency columns are integers from 0 to 65535, the same 16-bit range the add form enforces,
// sorted by the value and then by idx so that equal values stay in number order.
ColumnDescriptor frequency(const char *field) {
    return {.field = field,
            .caption = field,
            .widthTwips = 1500,
            .kind = ColumnKind::Integer,
            .minimum = 0,
            .maximum = 65535,
            .sortField = field,
            .thenBy = "idx"};
}

// A column whose cells are picked from one ValueLists member; the default width matches the
// frequency columns.
ColumnDescriptor listed(const char *field, QStringList ValueLists::*list, int widthTwips = 1500) {
    return {.field = field,
            .caption = field,
            .widthTwips = widthTwips,
            .kind = ColumnKind::List,
            .list = list,
            .sortField = field,
            .thenBy = "idx"};
}

void warnSql(EditContext &ctx, const SqlError &e, const QString &title) {
    ctx.prompter.warn(e.message(), title);
}

} // namespace

// Built once on first use and shared afterwards; idx is the only key field, the same number that
// connections store in LNBIdx.
const GridDescriptor &lnbGrid() {
    static const GridDescriptor kDescriptor{
        "SatLNB",
        {
            {.field = "idx",
             .caption = "No.",
             .centred = true,
             .extraTwips = 300,
             .sortField = "idx"},
            frequency("LoFreq"),
            frequency("HiFreq"),
            frequency("ThresholdFreq"),
            listed("LNBType", &ValueLists::listLnbType),
            // Wide enough for its caption.
            listed("CircularLNBType", &ValueLists::listDisableEnable, 1800),
        },
        {QStringLiteral("idx")},
        "idx",
        "idx",
        0,
    };
    return kDescriptor;
}

const GridDescriptor &LnbEditor::descriptor() const {
    return lnbGrid();
}

const GridTexts &LnbEditor::texts() const {
    static const GridTexts kTexts{
        QStringLiteral("WARNING!!"),  kAddTitle,
        QStringLiteral("WARNING!!"),  QStringLiteral("Please only select one LNB to move."),
        QStringLiteral("Move to..."), QStringLiteral("LNB No."),
    };
    return kTexts;
}

const MoveDeclaration *LnbEditor::moveDeclaration() const {
    // Connections point at LNBs by number: they follow every move.
    static const MoveDeclaration kMove{
        "SatLNB", "idx", {}, nullptr, {{"SatConnect", "LNBIdx", {}}}};
    return &kMove;
}

const QList<FormField> &LnbEditor::addFields() const {
    return AddNewLnbForm::fieldList();
}

// Returns null, so no form opens, when the list is full or a number query fails. The form proposes
// maxNumber + 1, which is also its upper bound, and its lower bound is the larger of minNumber and
// 1. For example, 5 and 0 give a proposal of 6 and a range of 1 .. 6.
std::unique_ptr<EditForm> LnbEditor::addForm(EditContext &ctx) {
    if (!checkRoom(ctx.db, ctx.prompter, RoomKind::Lnbs, kLnbsFull, kAddTitle))
        return nullptr;
    try {
        return std::make_unique<AddNewLnbForm>(maxNumber(ctx.db) + 1,
                                               std::max(minNumber(ctx.db), 1));
    } catch (const SqlError &e) {
        // The SQL error is shown under the add title.
        warnSql(ctx, e, kAddTitle);
        return nullptr;
    }
}

EditResult LnbEditor::add(EditContext &ctx, EditForm &form) {
    auto &f = static_cast<AddNewLnbForm &>(form);
    using F = AddNewLnbForm;
    // Room is checked again at OK, not only when the form opened, so a list that is full by now
    // refuses the add here too.
    if (!checkRoom(ctx.db, ctx.prompter, RoomKind::Lnbs, kLnbsFull, kAddTitle))
        return {EditOutcome::Refused, 0};
    int target = 0;
    const UndoLog::Caption named(ctx.db, addCaption());
    // Inside the edit the row is inserted at n = maxNumber + 1 and then moved. For example, with 5
    // as the maximum and 3 typed, the row goes in at 6 and moveRow takes it from 6 to 3 under the
    // move declaration, so connections follow the renumbered LNBs.
    const EditOutcome o = runEdit(ctx, kAddTitle, kTables, [&] {
        const int n = maxNumber(ctx.db) + 1;
        // The clamp keeps the target within 1 .. n even if the typed number lies outside that
        // range.
        target = std::clamp(f.number(), 1, n);
        ctx.db.exec(QStringLiteral("INSERT INTO SatLNB (idx, LoFreq,HiFreq,ThresholdFreq,LNBType,"
                                   "CircularLNBType) VALUES (?,?,?,?,?,?)"),
                    {n, f.value(F::kLoFreq), f.value(F::kHiFreq), f.value(F::kThresholdFreq),
                     f.value(F::kLnbType), f.value(F::kCircularLnbType)});
        moveRow(ctx.db, *moveDeclaration(), n, target);
    });
    // The new row's number is returned only for Done; any other outcome gives 0.
    return {o, o == EditOutcome::Done ? target : 0};
}

EditResult LnbEditor::remove(EditContext &ctx, const QList<int> &numbers) {
    // A removed LNB's connections go (Yes) or stay without an LNB (No): the number alone would
    // name another LNB once the numbers close up.
    const RemoveDeclaration removal{
        QStringLiteral("Are you sure to remove the LNB info?"),
        QStringLiteral("Remove Selected LNB"),
        "SatLNB",
        "idx",
        RemoveDeclaration::Followers{"SatConnect", "LNBIdx", 0,
                                     QStringLiteral("Are you remove Connect Info(s)?"),
                                     QStringLiteral("Remove Connect Info(s)")},
        [](WorkingDatabase &db) { db.renumberLnbs(); },
        texts().editTitle,
        kTables,
    };
    // removeRows asks both questions, runs the deletion and calls renumberLnbs afterwards.
    const UndoLog::Caption named(ctx.db, removeCaption(numbers));
    return removeRows(ctx, removal, numbers);
}

// Both questions are asked before the edit starts, so No on the first one leaves every table
// untouched. The second answer chooses between deleting all connections and setting every LNBIdx
// to 0.
EditResult LnbEditor::clear(EditContext &ctx) {
    if (!askYes(ctx, QStringLiteral("Are you sure to clear the LNB info?"),
                QStringLiteral("Clear LNB Info")))
        return {EditOutcome::Cancelled, 0};
    const bool dropConnections = askYes(ctx, QStringLiteral("Are you remove All Connect Info(s)?"),
                                        QStringLiteral("Remove Connect All Info(s)"));
    const UndoLog::Caption named(ctx.db, clearCaption());
    return {runEdit(ctx, texts().editTitle, kTables,
                    [&] {
                        // Once this delete runs no LNB remains, so the kept connections all point
                        // at 0, the value AddNewConnectForm::lnbIdx gives for "(Invalid LNB)".
                        ctx.db.exec(QStringLiteral("DELETE * FROM SatLNB "));
                        if (dropConnections)
                            ctx.db.exec(QStringLiteral("DELETE * FROM SatConnect"));
                        else
                            ctx.db.exec(QStringLiteral("UPDATE SatConnect SET LNBIdx=0"));
                    }),
            0};
}

} // namespace vantor
