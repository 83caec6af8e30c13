#include "edit_command.h"

#include "database/network_editor.h"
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
    QStringList announced = tables;
    try {
        UndoLog::Step step(ctx.db, title);
        WorkingDatabase::Transaction t(ctx.db);
        if (!body())
            return EditOutcome::Refused; // the transaction rolls back before the step ends
        // A command that changed networks brings the copies of their names along, in its own
        // step: Undo then takes them back with it.
        if (tables.contains(QStringLiteral("SatNetwork")) && keepNetworkNameCopies(ctx.db) > 0)
            for (const QString &copy : networkNameCopies())
                if (!announced.contains(copy))
                    announced << copy;
        step.finish();
        t.commit();
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), title);
        return EditOutcome::Failed;
    }
    ctx.db.announce(announced, title);
    if (ctx.markModified)
        ctx.markModified();
    return EditOutcome::Done;
}

} // namespace vantor
