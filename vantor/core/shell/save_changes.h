// The modified flags, the Save/Save As enabling that follows them, the question whether
// pending changes are to be saved, and the questions on exit.
#pragma once

#include <functional>

namespace vantor {

class AppState;
class Prompter;

// What AskSaveChanges reports; only Cancel stops the calling command.
enum SaveChangesResult {
    kSavedDatabase = 2,
    kSavedShareBank = 3,
    kCancelled = 4,
    kDropped = 5,
    kNothingPending = 6,
};

// The window side of the question's answers.
struct SaveChangesActions {
    std::function<void()> saveShareBank;   // the Save command
    std::function<void()> saveDatabase;    // saves the database under edit
    std::function<void()> databaseDropped; // refresh the views after the tables were emptied
};

// SetModified (active type, flag). Types 4, 6, 10: with a share bank under edit both flags
// take the flag, Save (entry and button) takes it and Save As is enabled; otherwise the
// database flag and the Save button take it and the Save entry is enabled. Types 12..16:
// the share-bank flag, Save takes it, Save As enabled. Other types change nothing.
void SetModified(AppState &app, int type, bool flag);

// AskSaveChanges: share bank first, then database; see SaveChangesResult.
int AskSaveChanges(AppState &app, Prompter &prompter, const SaveChangesActions &actions);

enum class ExitDecision {
    Refuse,       // a long operation runs, or the user cancelled
    SaveAndClose, // run Save, then close
    Close,        // close (disconnecting a connected box first)
};

// The close request of the main window; sets and clears the exiting flag as it goes.
ExitDecision DecideExit(AppState &app, Prompter &prompter);

} // namespace vantor
