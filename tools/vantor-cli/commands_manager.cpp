// db manager: the Channel Manager's pages on the working database that "db open" left. One
// run is one visit of the dialog: the page's ">>" (--add) and "<<" (--remove), then one
// Apply; the page's right-hand list is printed afterwards.
#include "cli.h"

#include "database/channel_manager.h"
#include "database/working_db.h"

namespace vantor::cli {

namespace {

// "1,2,3" (blanks allowed); none after a message.
std::optional<QList<int>> channelList(const QString &text, const char *option) {
    // Parts keep their order and duplicates are kept, while empty pieces from doubled or trailing
    // commas are skipped, so "1,,2," gives 1 and 2 and an empty text gives an empty list.
    QList<int> out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = part.trimmed().toInt(&ok);
        // Each part is trimmed first, so " 3" passes, but zero, negative numbers and text that
        // does not parse are refused. The first bad part ends the scan, and no partial list is
        // returned.
        if (!ok || c <= 0) {
            usageError(QStringLiteral("--") + QLatin1String(option) +
                       QStringLiteral(": not a channel number: ") + part);
            return std::nullopt;
        }
        out << c;
    }
    return out;
}

// The options are all checked and the channel lists parsed before the working database is opened,
// so a bad command line leaves the database unopened.
int runManager(Context &ctx, const Args &args, const CommandDefinition &self) {
    if (args.has("tv") && args.has("radio"))
        return usageError(QStringLiteral("--tv and --radio exclude each other"), &self);
    const auto page = ChannelManager::pageNamed(args.value("page"));
    if (!page)
        return usageError(QStringLiteral("--page is favourite, lock, scramble or skip"), &self);
    // Both start as empty lists rather than empty optionals, so an absent option counts as valid;
    // only a failed parse in channelList leaves one empty.
    std::optional<QList<int>> add = QList<int>(), remove = QList<int>();
    if (args.has("add"))
        add = channelList(args.value("add"), "add");
    if (args.has("remove"))
        remove = channelList(args.value("remove"), "remove");
    // channelList has already printed its usage message, so nothing more is printed here.
    if (!add || !remove)
        return kFailed;
    if (!openWorkingDatabase(ctx))
        return kFailed;
    WorkingDatabase &db = *ctx.app().db;
    // Radio is 1; TV, which is also used when neither flag is given, is 0.
    const int serviceType = args.has("radio") ? 1 : 0;
    try {
        ChannelManager m(db, serviceType);
        // The system type is set before the list choice and the channel checks, because those
        // checks read it back through m.sysType().
        m.setSysType(args.has("dvbt") ? 1 : 0);
        if (args.has("list")) {
            bool ok = false;
            const int k = args.value("list").toInt(&ok);
            // The user counts lists from 1 and chooseList from 0, so "--list 1" picks index 0;
            // with three favourite lists, 0 and 4 are refused.
            if (!ok || k < 1 || k > m.favouriteLists().size())
                return usageError(QStringLiteral("--list is 1 .. ") +
                                      QString::number(m.favouriteLists().size()),
                                  &self);
            m.chooseList(k - 1);
        }
        // Every number in both lists must have a SatService row of the chosen system and service
        // type before any move is made, so one unknown channel leaves the page unmoved and nothing
        // applied.
        for (const QList<int> *channels : {&*add, &*remove})
            for (int c : *channels)
                if (db.countRows(QStringLiteral("FROM SatService WHERE SysType=? AND "
                                                "ServiceType=? AND ChannelNo=?"),
                                 {m.sysType(), m.serviceType(), c}) == 0) {
                    printError(QStringLiteral("vantor-cli: no channel ") + QString::number(c));
                    return kFailed;
                }
        m.moveRight(*page, *add);
        m.moveLeft(*page, *remove);
        // Apply runs only when the manager enables it; otherwise nothing is written and the
        // right-hand list is still printed.
        if (m.applyEnabled()) {
            EditContext edit{db, ctx.prompter(), {}};
            // Any outcome other than Done, including one the prompter declines, makes the run fail
            // before the list is printed.
            const EditOutcome o = m.apply(edit);
            if (o != EditOutcome::Done)
                return kFailed;
        }
        for (const ManagerEntry &e : m.right(*page))
            ctx.printDataLine(e.text);
    } catch (const SqlError &e) {
        // A database error from any step of the visit is shown through the prompter's warning,
        // titled as the dialog, instead of printError.
        ctx.prompter().warn(e.message(), QStringLiteral("Channel Manager"));
        return kFailed;
    }
    return ctx.status(true);
}

// The run function is attached after the definition is built, because it needs the definition
// itself to pass to usage errors.
QList<CommandDefinition> build() {
    QList<CommandDefinition> out;
    out.push_back({"db manager",
                   "",
                   "the Channel Manager: move channels into (--add) or out of (--remove) the "
                   "page's right-hand list, apply once, print that list",
                   {{"tv", false, "TV services (the default)"},
                    {"radio", false, "radio services"},
                    {"dvbt", false, "DVB-T numbering (DVB-S without it)"},
                    {"page", true, "favourite | lock | scramble | skip"},
                    {"list", true, "the favourite list K (1 by default)"},
                    {"add", true, "channels CH[,CH...] to the right-hand list"},
                    {"remove", true, "channels CH[,CH...] back to the left-hand list"}},
                   0,
                   0,
                   {}});
    // The lambda looks up managerCommands()[0] only when it runs, by which time the static table
    // below has been built, so build() never calls managerCommands() while the table is still
    // being initialized.
    out[0].run = [](Context &ctx, const Args &a) {
        return runManager(ctx, a, managerCommands()[0]);
    };
    return out;
}

} // namespace

// The table is built once, on the first call, and every later call returns that same list.
const QList<CommandDefinition> &managerCommands() {
    static const QList<CommandDefinition> kCommands = build();
    return kCommands;
}

} // namespace vantor::cli
