#include "save_changes.h"

#include "../database/working_db.h"
#include "app_state.h"
#include "prompter.h"

namespace vantor {

namespace {
constexpr uint16_t kShareBankType = 6;
} // namespace

void SetModified(AppState &app, int type, bool flag) {
    auto &cmd = app.saveCommands;
    if (type == 4 || type == 6 || type == 10) {
        if (app.ssuHeader.FileType == kShareBankType) {
            app.bShareModified = flag;
            app.bDBModified = flag;
            cmd.saveEntry = cmd.saveButton = flag;
            cmd.saveAsEntry = cmd.saveAsButton = true;
        } else {
            app.bDBModified = flag;
            cmd.saveButton = flag;
            cmd.saveEntry = true;
        }
    } else if (type >= 12 && type <= 16) {
        app.bShareModified = flag;
        cmd.saveEntry = cmd.saveButton = flag;
        cmd.saveAsEntry = cmd.saveAsButton = true;
    }
}

int AskSaveChanges(AppState &app, Prompter &prompter, const SaveChangesActions &actions) {
    if (app.bShareModified) {
        switch (prompter.ask(QStringLiteral("The sharebank data has not been saved!\r\n"
                                            "Do you want to save it?"),
                             {}, PromptButtons::YesNoCancel, PromptIcon::Question)) {
        case PromptAnswer::Yes:
            if (actions.saveShareBank)
                actions.saveShareBank();
            app.bShareModified = false;
            return kSavedShareBank;
        case PromptAnswer::No:
            app.bShareModified = false;
            return kDropped;
        default:
            return kCancelled;
        }
    }
    if (app.bDBModified) {
        switch (prompter.ask(QStringLiteral("The database data has not been saved!\r\n"
                                            " Do you want to save it?"),
                             {}, PromptButtons::YesNoCancel, PromptIcon::Question)) {
        case PromptAnswer::Yes:
            if (actions.saveDatabase)
                actions.saveDatabase();
            app.bDBModified = false;
            return kSavedDatabase;
        case PromptAnswer::No:
            if (app.db) {
                try {
                    app.db->ClearDatabaseTables();
                } catch (const SqlError &e) {
                    prompter.warn(e.number() + QStringLiteral(":\r\n") + e.description());
                }
            }
            if (actions.databaseDropped)
                actions.databaseDropped();
            app.saveCommands = {};
            app.strDBActiveFile.clear();
            app.bDBModified = false;
            return kDropped;
        default:
            return kCancelled;
        }
    }
    return kNothingPending;
}

ExitDecision DecideExit(AppState &app, Prompter &prompter) {
    if (!app.bIdle)
        return ExitDecision::Refuse;
    app.bExiting = true;
    QString question;
    if (app.bDBModified)
        question = QStringLiteral("Do you want to save database before exit?");
    else if (app.bShareModified)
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
        app.bExiting = false;
        return ExitDecision::Refuse;
    }
}

} // namespace vantor
