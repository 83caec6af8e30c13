/*
 * Undo and Redo share one helper that steps the database history in the chosen direction,
 * announces the touched tables under a caption such as "Undo Move Network 3 to 1", and moves the
 * document's modified mark to match the save point. An SQL error is warned about with the verb as
 * title and reported as Failed. When there is nothing to step, the default result comes back as
 * Unchanged with an empty caption.
 */
#include "undo_commands.h"

#include "database/undo_log.h"
#include "database/working_db.h"
#include "shell/document.h"
#include "shell/prompter.h"

namespace vantor {

namespace {

HistoryResult move(WorkingDatabase &db, Document &doc, Prompter &prompter, bool redo) {
    const QString verb = redo ? QStringLiteral("Redo") : QStringLiteral("Undo");
    HistoryMove m;
    bool atSavePoint = false;
    try {
        m = redo ? db.history().redo() : db.history().undo();
        if (!m.done())
            return {};
        // Read inside the try right after the step, so the mark follows the history's new position
        // and an error here also counts as Failed.
        atSavePoint = db.history().atSavePoint();
    } catch (const SqlError &e) {
        prompter.warn(e.message(), verb);
        return {EditOutcome::Failed, {}};
    }
    db.announce(m.tables, verb + QLatin1Char(' ') + m.caption);
    doc.followSavePoint(atSavePoint);
    return {EditOutcome::Done, m.caption};
}

QString entryCaption(const QString &verb, const QString &caption) {
    return caption.isEmpty() ? verb : verb + QLatin1Char(' ') + caption;
}

} // namespace

HistoryResult undoEdit(WorkingDatabase &db, Document &doc, Prompter &prompter) {
    return move(db, doc, prompter, false);
}

HistoryResult redoEdit(WorkingDatabase &db, Document &doc, Prompter &prompter) {
    return move(db, doc, prompter, true);
}

// A null database yields an empty caption, which entryCaption turns into the bare verb.
QString undoEntryCaption(WorkingDatabase *db) {
    return entryCaption(QStringLiteral("Undo"), db ? db->history().undoCaption() : QString());
}

QString redoEntryCaption(WorkingDatabase *db) {
    return entryCaption(QStringLiteral("Redo"), db ? db->history().redoCaption() : QString());
}

} // namespace vantor
