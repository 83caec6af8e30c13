// What every editor command shares: the database it changes, the prompter its questions
// and messages go through, the modified mark, and the runner that makes a command one
// transaction.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vantor {

class Prompter;
class WorkingDatabase;

struct EditContext {
    WorkingDatabase &db;
    Prompter &prompter;
    // Sets the database-changed mark (SetModified); called after a commit only.
    std::function<void()> markModified;
};

enum class EditOutcome {
    Done,      // committed
    Unchanged, // nothing to do (same value, same place, a move past the ends)
    Cancelled, // a question was answered No, or a dialog cancelled
    Refused,   // a rule refused the input (its message was shown)
    Failed,    // the database refused a statement; everything was rolled back
};

struct EditResult {
    EditOutcome outcome = EditOutcome::Unchanged;
    int selectNo = 0; // the "No." of the row to make current afterwards (0: keep the position)

    bool done() const { return outcome == EditOutcome::Done; }
    // The command line's view: nothing refused or failed.
    bool ok() const { return outcome == EditOutcome::Done || outcome == EditOutcome::Unchanged; }
};

// Runs `body` in one transaction, as one step of the history that Undo takes back whole
// (named by the command's UndoLog::Caption, else by `title`). A failing statement rolls all
// of it back and shows "Error <number>: <description>" titled `title` (Failed). After the
// commit the working database announces the change to `tables` and the modified mark is set
// (Done).
EditOutcome runEdit(EditContext &ctx, const QString &title, const QStringList &tables,
                    const std::function<void()> &body);

// runEdit for a body that may refuse part way: when `body` returns false (after its own
// message) everything it did is rolled back and nothing is recorded (Refused).
EditOutcome runRefusableEdit(EditContext &ctx, const QString &title, const QStringList &tables,
                             const std::function<bool()> &body);

} // namespace vantor
