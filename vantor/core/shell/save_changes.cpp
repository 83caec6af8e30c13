/*
 * Asks through the prompter whether unsaved share-bank or database changes are to be saved, acts
 * on the answer through the document's modified marks, and decides what a close request of the
 * main window does. askSaveChanges asks at most one question per call, and pending share-bank
 * changes take precedence over database changes. The save callbacks are optional; when one is
 * missing, the save counts as done.
 */
#include "save_changes.h"

#include "../database/working_db.h"
#include "app_state.h"
#include "prompter.h"

namespace vantor {

int askSaveChanges(AppState &app, Prompter &prompter, const SaveChangesActions &actions) {
    Document &doc = app.document;
    if (doc.shareModified()) {
        switch (prompter.ask(QStringLiteral("The sharebank data has not been saved!\r\n"
                                            "Do you want to save it?"),
                             {}, PromptButtons::YesNoCancel, PromptIcon::Question)) {
        case PromptAnswer::Yes:
            // A failing save returns Cancelled before any mark is cleared.
            if (actions.saveShareBank && !actions.saveShareBank())
                return kCancelled;
            doc.setShareModified(false);
            // In a share-bank document the database mark is cleared as well; otherwise the next
            // call would still ask the database question.
            if (doc.isShareBank())
                doc.setDbModified(false);
            return kSavedShareBank;
        case PromptAnswer::No:
            doc.setShareModified(false);
            if (doc.isShareBank())
                doc.setDbModified(false);
            return kDropped;
        // Cancel, and any other answer, leaves every mark as it was.
        default:
            return kCancelled;
        }
    }
    if (doc.dbModified()) {
        switch (prompter.ask(QStringLiteral("The database data has not been saved!\r\n"
                                            " Do you want to save it?"),
                             {}, PromptButtons::YesNoCancel, PromptIcon::Question)) {
        case PromptAnswer::Yes:
            if (actions.saveDatabase && !actions.saveDatabase())
                return kCancelled;
            doc.setDbModified(false);
            return kSavedDatabase;
        case PromptAnswer::No:
            // Discarding the changes empties the working tables. An SQL error is only shown as a
            // warning; the discard still completes and returns Dropped.
            if (app.db) {
                try {
                    app.db->clearDatabaseTables();
                } catch (const SqlError &e) {
                    prompter.warn(e.number() + QStringLiteral(":\r\n") + e.description());
                }
            }
            if (actions.databaseDropped)
                actions.databaseDropped();
            // With its save commands and file name cleared, the document no longer refers to a
            // database file.
            doc.setSaveCommands({});
            doc.setDbFile(QString());
            doc.setDbModified(false);
            return kDropped;
        default:
            return kCancelled;
        }
    }
    return kNothingPending;
}

ExitDecision decideExit(AppState &app, Prompter &prompter) {
    // While an operation runs, the close is refused without any question being asked.
    if (!app.idle)
        return ExitDecision::Refuse;
    app.exiting = true;
    QString question;
    // When both marks are set, only the database question is asked.
    if (app.document.dbModified())
        question = QStringLiteral("Do you want to save database before exit?");
    else if (app.document.shareModified())
        question = QStringLiteral("Do you want to save remote controll setting before exit?");
    if (question.isEmpty())
        return ExitDecision::Close;
    switch (prompter.ask(question, QStringLiteral("Exit ") + QLatin1String(kAppTitle),
                         PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Yes:
        return ExitDecision::SaveAndClose;
    case PromptAnswer::No:
        return ExitDecision::Close;
    default:
        // The exiting flag was set before the question, so a cancelled close must clear it again.
        app.exiting = false;
        return ExitDecision::Refuse;
    }
}

} // namespace vantor
