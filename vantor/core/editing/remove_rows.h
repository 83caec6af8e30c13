// Removing grid rows by their "No.", as the LNB and connection grids do: the Yes/No question,
// the rows that exist (each once, whatever the order of the selection), one question about
// the rows of another table that point at them (asked once, when any has such rows), and one
// transaction that removes them and closes the numbers up.
#pragma once

#include "edit_command.h"

#include <QList>
#include <QVariant>
#include <optional>

namespace vantor {

// Yes to a Yes/No question.
bool askYes(EditContext &ctx, const QString &text, const QString &title);

struct RemoveDeclaration {
    QString question; // "Are you sure to remove the LNB info?"
    QString title;    // its title
    const char *table;
    const char *numberField;
    // Rows of another table that point at a removed row: removed on Yes to the question,
    // otherwise kept with their pointer set to `detached` (so that it names no other row once
    // the numbers close up).
    struct Followers {
        const char *table;
        const char *field;
        QVariant detached;
        QString question;
        QString title;
    };
    std::optional<Followers> followers;
    // Makes the numbers dense again after the rows went.
    std::function<void(WorkingDatabase &)> renumber;
    QString errorTitle; // of a failing statement's message
    QStringList tables; // the tables the removal changes
};

// Nothing changes when the question is answered No (Cancelled) or no row has one of the
// numbers (Unchanged).
EditResult removeRows(EditContext &ctx, const RemoveDeclaration &d, const QList<int> &numbers);

} // namespace vantor
