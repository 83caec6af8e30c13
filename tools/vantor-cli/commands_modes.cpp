// db mode ...: the connection modes' names (Config/GroupName.cfg, as Mode Edit keeps them)
// and the modes the box scans with and shows (SatGroup of the working database).
#include "cli.h"
#include "shell/startup.h"

#include "database/connect_modes.h"
#include "database/working_db.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace vantor::cli {

namespace {

// The names file lives in the application's configuration folder; its path is asked for afresh on
// each use.
QString namesFile(Context &ctx) {
    return ctx.app().configFile(QStringLiteral("GroupName.cfg"));
}

// Accepts 0 and up; a negative number or text that is not a number gives no value.
std::optional<int> modeNumber(const QString &text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v >= 0 ? std::optional<int>(v) : std::nullopt;
}

// Runs one change of the Mode Edit list and saves the names when it passes.
int editNames(Context &ctx,
              const std::function<std::optional<FormMessage>(ModeEditList &)> &change) {
    // The list is loaded from the file on each run. A change that refuses returns a message, which
    // is shown with only an OK button, and the run fails without writing anything.
    ModeEditList list(modeCapacity(), getGroupName(namesFile(ctx)));
    const QStringList before = list.names();
    if (const auto m = change(list)) {
        ctx.prompter().ask(m->text, m->title, PromptButtons::Ok, m->icon);
        return kFailed;
    }
    // The file is written only when the names differ, so a change that leaves the list as it was
    // does not touch it.
    if (list.names() != before)
        saveGroupName(namesFile(ctx), list.names());
    return ctx.status(true);
}

std::optional<int> nameIndex(Context &ctx, const QString &text) {
    const auto m = modeNumber(text);
    // The number is checked against the names now in the file: with three names, "2" passes and
    // "3" fails.
    if (!m || *m >= getGroupName(namesFile(ctx)).size()) {
        printError(QStringLiteral("vantor-cli: no mode name ") + text);
        return std::nullopt;
    }
    return m;
}

int runList(Context &ctx, const Args &) {
    // Without an opened database, the rows are just the file's names numbered from 0, as "0.
    // NAME".
    const QStringList names = getGroupName(namesFile(ctx));
    QList<ModeEntry> entries;
    for (qsizetype i = 0; i < names.size(); ++i)
        entries << ModeEntry{static_cast<int>(i),
                             QString::number(i) + QStringLiteral(".  ") + names[i]};
    // -1 marks no current mode, so nothing is tagged when the database part is skipped.
    int scan = -1, ui = -1;
    // With an opened database: its modes without a name, and the current ones.
    if (QFileInfo::exists(workingDatabaseMarker(ctx.app())) && openWorkingDatabase(ctx)) {
        try {
            // The database's list replaces the file-only one and takes the file's names for its
            // modes.
            entries = modeEntries(*ctx.app().db, names);
            // currentMode returns a position in entries, not a mode number, which is why the tags
            // below compare against the index i.
            scan = currentMode(*ctx.app().db, ModeRole::Scan, static_cast<int>(entries.size()));
            ui = currentMode(*ctx.app().db, ModeRole::Ui, static_cast<int>(entries.size()));
        } catch (const SqlError &e) {
            printError(QStringLiteral("vantor-cli: ") + e.description());
            return kFailed;
        }
    }
    // For rows made as above, the name is the text after the first ".  ", so "2.  Sat" gives
    // "Sat".
    auto nameOf = [&](const ModeEntry &e) { return e.text.section(QStringLiteral(".  "), 1); };
    if (ctx.options().json) {
        QJsonArray rows;
        for (qsizetype i = 0; i < entries.size(); ++i)
            rows.append(QJsonObject{{QStringLiteral("mode"), entries[i].group},
                                    {QStringLiteral("name"), nameOf(entries[i])},
                                    {QStringLiteral("scan"), scan == i},
                                    {QStringLiteral("ui"), ui == i}});
        ctx.printJson(rows);
        return ctx.status(true);
    }
    for (qsizetype i = 0; i < entries.size(); ++i)
        ctx.printLine(entries[i].text + (scan == i ? QStringLiteral("\t[scan]") : QString()) +
                      (ui == i ? QStringLiteral("\t[ui]") : QString()));
    return ctx.status(true);
}

int runCurrent(Context &ctx, const Args &args, ModeRole role) {
    // A positional that is not a number leaves mode empty; it is still reported as "no mode" only
    // after the database opens, because position stays -1.
    const auto mode = modeNumber(args.positionals[0]);
    if (!openWorkingDatabase(ctx))
        return kFailed;
    WorkingDatabase &db = *ctx.app().db;
    int position = -1;
    try {
        const QList<ModeEntry> entries = modeEntries(db, getGroupName(namesFile(ctx)));
        // The mode number is turned into its position in the database's list, which setCurrentMode
        // takes; if a group number appears twice, the last match wins.
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (mode && entries[i].group == *mode)
                position = static_cast<int>(i);
    } catch (const SqlError &e) {
        printError(QStringLiteral("vantor-cli: ") + e.description());
        return kFailed;
    }
    if (position < 0) {
        printError(QStringLiteral("vantor-cli: no mode ") + args.positionals[0]);
        return kFailed;
    }
    EditContext edit{db, ctx.prompter(), {}};
    const EditOutcome o = setCurrentMode(edit, role, position);
    // Unchanged counts as success, so choosing the mode that is already current still returns a
    // good status.
    return ctx.status(o == EditOutcome::Done || o == EditOutcome::Unchanged);
}

} // namespace

const QList<CommandDefinition> &modeCommands() {
    static const QList<CommandDefinition> kCommands = {
        {"db mode list",
         "",
         "print the connection modes as the mode tree shows them (with an opened database: "
         "its modes without a name too, and which the box scans with and shows)",
         {},
         0,
         0,
         runList},
        {"db mode add",
         "NAME",
         "add a mode name, as Mode Edit's Add does",
         {},
         1,
         1,
         [](Context &ctx, const Args &a) {
             // Add's refusal message, if any, goes back to editNames, which shows it and skips the
             // save.
             return editNames(ctx, [&](ModeEditList &l) { return l.add(a.positionals[0]); });
         }},
        {"db mode delete",
         "M",
         "delete the name of mode M (the others move up)",
         {},
         1,
         1,
         [](Context &ctx, const Args &a) {
             // The number is checked against the file before the list is loaded for editing, so a
             // missing name fails without a prompt.
             const auto i = nameIndex(ctx, a.positionals[0]);
             if (!i)
                 return static_cast<int>(kFailed);
             return editNames(ctx, [&](ModeEditList &l) {
                 // Remove never refuses here, so the list is saved whenever the removal changed
                 // it.
                 l.remove(*i);
                 return std::optional<FormMessage>();
             });
         }},
        {"db mode rename",
         "M NAME",
         "give mode M another name",
         {},
         2,
         2,
         [](Context &ctx, const Args &a) {
             const auto i = nameIndex(ctx, a.positionals[0]);
             if (!i)
                 return static_cast<int>(kFailed);
             return editNames(ctx, [&](ModeEditList &l) { return l.rename(*i, a.positionals[1]); });
         }},
        {"db mode scan",
         "M",
         "make mode M the one the box scans with (Current Scan)",
         {},
         1,
         1,
         [](Context &ctx, const Args &a) { return runCurrent(ctx, a, ModeRole::Scan); }},
        {"db mode ui",
         "M",
         "make mode M the one the box's menus show (Current UI)",
         {},
         1,
         1,
         [](Context &ctx, const Args &a) { return runCurrent(ctx, a, ModeRole::Ui); }},
    };
    return kCommands;
}

} // namespace vantor::cli
