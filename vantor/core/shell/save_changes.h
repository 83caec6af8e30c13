// The question whether pending changes of the document are to be saved, and the questions
// on exit. (The modified marks themselves are the document's.)
#pragma once

#include <functional>

namespace vantor {

class AppState;
class Prompter;

// What askSaveChanges reports; only Cancel stops the calling command.
enum SaveChangesResult {
    kSavedDatabase = 2,
    kSavedShareBank = 3,
    kCancelled = 4,
    kDropped = 5,
    kNothingPending = 6,
};

// The window side of the question's answers.
struct SaveChangesActions {
    std::function<bool()> saveShareBank;   // the Save command; true when the file was written
    std::function<bool()> saveDatabase;    // saves the database under edit
    std::function<void()> databaseDropped; // refresh the views after the tables were emptied
};

// askSaveChanges: share bank first, then database; see SaveChangesResult. A save that fails
// keeps the marks and answers Cancel, so the calling command stops. "No" to the share-bank
// question drops the bank's changes, its default database included.
int askSaveChanges(AppState &app, Prompter &prompter, const SaveChangesActions &actions);

enum class ExitDecision {
    Refuse,       // a long operation runs, or the user cancelled
    SaveAndClose, // run Save, then close
    Close,        // close (disconnecting a connected box first)
};

// The close request of the main window; sets and clears the exiting flag as it goes.
ExitDecision decideExit(AppState &app, Prompter &prompter);

} // namespace vantor
