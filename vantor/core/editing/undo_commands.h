// Edit > Undo and Redo, and "vantor-cli db undo | db redo": the history's last step taken
// back, or the next undone one done again. The views refresh from the change announcement
// as after any command; the modified mark follows the save point.
#pragma once

#include "edit_command.h"

namespace vantor {

class Document;

struct HistoryResult {
    EditOutcome outcome = EditOutcome::Unchanged; // Unchanged: nothing to undo or redo
    QString caption;                              // the step's ("Move Network 3 to 1")
};

HistoryResult undoEdit(WorkingDatabase &db, Document &doc, Prompter &prompter);
HistoryResult redoEdit(WorkingDatabase &db, Document &doc, Prompter &prompter);

// The Edit entries' captions: "Undo Move Network 3 to 1", or "Undo" when there is nothing.
QString undoEntryCaption(WorkingDatabase *db);
QString redoEntryCaption(WorkingDatabase *db);

} // namespace vantor
