/*
 * Removes rows chosen by number. After a Yes/No question it keeps each existing number once. It
 * asks about the follower table's pointing rows only when some exist, then runs the deletions and
 * the renumbering inside runEdit over the declared tables.
 */
#include "remove_rows.h"

#include "database/working_db.h"
#include "shell/prompter.h"

namespace vantor {

bool askYes(EditContext &ctx, const QString &text, const QString &title) {
    // Any answer but Yes counts as No.
    return ctx.prompter.ask(text, title, PromptButtons::YesNo, PromptIcon::Question) ==
           PromptAnswer::Yes;
}

EditResult removeRows(EditContext &ctx, const RemoveDeclaration &d, const QList<int> &numbers) {
    if (!askYes(ctx, d.question, d.title))
        return {EditOutcome::Cancelled, 0};
    // One fragment serves both the existence count and the delete, so both address the same rows.
    const QString from = QStringLiteral("FROM ") + QLatin1String(d.table) +
                         QStringLiteral(" WHERE ") + QLatin1String(d.numberField) +
                         QStringLiteral("=?");
    const auto &f = d.followers;
    const QString followersFrom = f ? QStringLiteral("FROM ") + QLatin1String(f->table) +
                                          QStringLiteral(" WHERE ") + QLatin1String(f->field) +
                                          QStringLiteral("=?")
                                    : QString();
    QList<int> rows;
    bool followed = false;
    try {
        // Numbers are kept in selection order, skipping repeats and numbers with no row. followed
        // becomes true once any kept row has follower rows.
        for (int n : numbers)
            if (!rows.contains(n) && ctx.db.countRows(from, {n}) > 0) {
                rows << n;
                followed = followed || (f && ctx.db.countRows(followersFrom, {n}) > 0);
            }
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), d.errorTitle);
        return {EditOutcome::Failed, 0};
    }
    if (rows.isEmpty())
        return {EditOutcome::Unchanged, 0};
    // Asked once; the answer holds for every removed row.
    const bool dropFollowers = followed && askYes(ctx, f->question, f->title);
    return {runEdit(ctx, d.errorTitle, d.tables,
                    [&] {
                        // Followers are handled before the row they point at. Without a Yes they
                        // are detached, a statement that also runs for rows that had none.
                        for (int n : rows) {
                            if (dropFollowers)
                                ctx.db.exec(QStringLiteral("DELETE * ") + followersFrom, {n});
                            else if (f)
                                ctx.db.exec(QStringLiteral("UPDATE ") + QLatin1String(f->table) +
                                                QStringLiteral(" SET ") + QLatin1String(f->field) +
                                                QStringLiteral("=? WHERE ") +
                                                QLatin1String(f->field) + QStringLiteral("=?"),
                                            {f->detached, n});
                            ctx.db.exec(QStringLiteral("DELETE * ") + from, {n});
                        }
                        // Renumbering runs once, after all rows are gone, inside the same edit.
                        if (d.renumber)
                            d.renumber(ctx.db);
                    }),
            0};
}

} // namespace vantor
