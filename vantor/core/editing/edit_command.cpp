#include "edit_command.h"

#include "database/undo_log.h"
#include "database/working_db.h"
#include "shell/prompter.h"

namespace vantor {

EditOutcome runEdit(EditContext &ctx, const QString &title, const QStringList &tables,
                    const std::function<void()> &body) {
    return runRefusableEdit(ctx, title, tables, [&] {
        body();
        return true;
    });
}

EditOutcome runRefusableEdit(EditContext &ctx, const QString &title, const QStringList &tables,
                             const std::function<bool()> &body) {
    try {
        UndoLog::Step step(ctx.db, title);
        WorkingDatabase::Transaction t(ctx.db);
        if (!body())
            return EditOutcome::Refused; // the transaction rolls back before the step ends
        step.finish();
        t.commit();
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), title);
        return EditOutcome::Failed;
    }
    ctx.db.announce(tables, title);
    if (ctx.markModified)
        ctx.markModified();
    return EditOutcome::Done;
}

} // namespace vantor
