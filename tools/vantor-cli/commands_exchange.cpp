// "db export-services", "db import-services", "db export-connect", "db import-connect": the
// exchange files of the database under edit.
#include "cli.h"

#include "database/working_db.h"
#include "dbexchange/connect_file.h"
#include "dbexchange/service_file.h"
#include "editing/edit_command.h"

namespace vantor::cli {

namespace {

// The operands after the file: the --net list; without --net there must be none.
std::optional<QStringList> netOperands(const Args &args, const CommandDefinition &cmd) {
    // Positional 0 is the file (at least one operand is required); everything after it is a
    // network.
    const QStringList rest = args.positionals.mid(1);
    // Networks without --net, or --net without networks, are usage errors; usageError prints and
    // the caller returns kUsage.
    if (!args.has("net") && !rest.isEmpty()) {
        usageError(QStringLiteral("networks are named after --net"), &cmd);
        return std::nullopt;
    }
    if (args.has("net") && rest.isEmpty()) {
        usageError(QStringLiteral("--net needs at least one network"), &cmd);
        return std::nullopt;
    }
    return rest;
}

int runExportServices(Context &ctx, const Args &args, const CommandDefinition &cmd) {
    const auto nets = netOperands(args, cmd);
    if (!nets)
        return kUsage;
    // Operands are checked before the working database is opened, so a usage error touches
    // nothing.
    if (!openWorkingDatabase(ctx))
        return kFailed;
    WorkingDatabase &db = *ctx.app().db;
    QList<int> satNos;
    // A SqlError from the count or the query is shown as a warning and ends the command.
    try {
        // Without --net the export takes every SatNo in SatNetwork, ascending. An empty table
        // stops with a message before any file is written.
        if (nets->isEmpty()) {
            if (db.countRows(QStringLiteral("FROM SatNetwork")) == 0) {
                ctx.prompter().tell(QStringLiteral("The Network is Null!!"),
                                    QStringLiteral("Exprot DB"));
                return kFailed;
            }
            QSqlQuery q = db.query(QStringLiteral("SELECT SatNo FROM SatNetwork ORDER BY SatNo"));
            while (q.next())
                satNos << q.value(0).toInt();
        }
    } catch (const SqlError &e) {
        ctx.prompter().warn(e.description(), QStringLiteral("Export DB"));
        return kFailed;
    }
    // With --net only the given SatNo values are taken, in the given order. A non-integer such as
    // "12a" stops at once, before exportServices runs.
    for (const QString &n : *nets) {
        bool ok = false;
        const int satNo = n.toInt(&ok);
        if (!ok) {
            ctx.prompter().tell(QStringLiteral("Get SatNo error"), QStringLiteral("Export DB"));
            return kFailed;
        }
        satNos << satNo;
    }
    // The prompter is passed on, so questions during the export can take --yes / --no.
    return ctx.status(exportServices(db, args.positionals[0], satNos, ctx.prompter()));
}

int runImportServices(Context &ctx, const Args &args, const CommandDefinition &cmd) {
    const auto names = netOperands(args, cmd);
    if (!names)
        return kUsage;
    if (!openWorkingDatabase(ctx))
        return kFailed;
    const QString file = args.positionals[0];
    // The file is read before any name is checked; an empty list of networks ends with kFailed.
    const QList<FileNetwork> nets = loadServiceFile(file, ctx.prompter());
    if (nets.isEmpty())
        return kFailed;
    // Every --net name must be a network of the file, all checked before the first overwrite
    // question is asked.
    for (const QString &name : *names) {
        const bool found = std::any_of(nets.begin(), nets.end(),
                                       [&](const FileNetwork &n) { return n.name == name; });
        if (!found) {
            ctx.prompter().tell(QStringLiteral("The file has no network ") + name);
            return kFailed;
        }
    }
    QStringList keys;
    // Networks are visited in the file's order, not the --net order. StopAll ends the questions
    // early, but the networks already taken are still imported.
    for (const FileNetwork &n : nets) {
        if (!names->isEmpty() && !names->contains(n.name))
            continue;
        const ImportChoice c = checkImportNetwork(*ctx.app().db, n, ctx.prompter());
        if (c == ImportChoice::StopAll)
            break;
        if (c == ImportChoice::Take)
            keys << n.key;
    }
    // Every question is settled before the import: one that --yes / --no did not answer
    // refuses the command with nothing changed.
    if (ctx.prompter().unanswered())
        return kFailed;
    // Nothing taken (all declined, or StopAll first) counts as success with no change.
    if (keys.isEmpty())
        return ctx.status(true);
    // The edit context pairs the working database and the prompter, with its last member left
    // empty.
    EditContext edit{*ctx.app().db, ctx.prompter(), {}};
    return ctx.status(importServices(edit, file, keys));
}

// The connection file covers the LNBs and connections; the file name is the one required operand.
int runExportConnect(Context &ctx, const Args &args) {
    if (!openWorkingDatabase(ctx))
        return kFailed;
    return ctx.status(exportConnect(*ctx.app().db, args.positionals[0], ctx.prompter()));
}

// Importing needs an edit context, like import-services, because it changes the working database.
int runImportConnect(Context &ctx, const Args &args) {
    if (!openWorkingDatabase(ctx))
        return kFailed;
    EditContext edit{*ctx.app().db, ctx.prompter(), {}};
    return ctx.status(importConnect(edit, args.positionals[0]));
}

const CommandDefinition &definition(int i);

} // namespace

// The services commands accept up to 1000 operands: the file plus up to 999 networks.
const QList<CommandDefinition> &exchangeCommands() {
    static const QList<CommandDefinition> kCommands = {
        {"db export-services",
         "OUT [--net SATNO...]",
         "write the networks (default: all) with their transponders and services into a "
         "service file, as Export Service does",
         {{"net", false, "export only the networks with these SatNo, in this order"}},
         1,
         1000,
         [](Context &c, const Args &a) { return runExportServices(c, a, definition(0)); }},
        {"db import-services",
         "IN [--net NAME...]",
         "import the networks of a service file (default: all), as Import Service does; the "
         "overwrite questions take --yes/--no",
         {{"net", false, "import only the networks with these names"}},
         1,
         1000,
         [](Context &c, const Args &a) { return runImportServices(c, a, definition(1)); }},
        {"db export-connect",
         "OUT",
         "write the LNBs and connections into a connection file, as Export Connect does",
         {},
         1,
         1,
         runExportConnect},
        {"db import-connect",
         "IN",
         "replace the LNBs and connections by those of a connection file, as Import Connect does",
         {},
         1,
         1,
         runImportConnect},
    };
    return kCommands;
}

namespace {
// Indices 0 and 1 must match the order of exchangeCommands(); each is reached only from a lambda
// in that list.
const CommandDefinition &definition(int i) {
    return exchangeCommands()[i];
}
} // namespace

} // namespace vantor::cli
