// params show, set, defs: the system and customer parameters of a share bank and their
// definitions.
#include "cli.h"

#include "shell/one_shot_bank.h"
#include "syspara/definition_manager.h"
#include "syspara/param_definitions.h"
#include "syspara/param_sub_files.h"
#include "syspara/param_values.h"
#include "syspara/system_parameters.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace vantor::cli {

namespace {

// The definitions as the window loads them on its first opening.
void openDefinitions(Context &ctx, SystemParameters &params) {
    // The folder must be set before the definitions are opened, since they are read from it.
    params.setConfigFolder(ctx.app().configPath);
    params.openDefinitions(ctx.prompter());
}

// The parameters of one share-bank file, opened as File > Open does and saved as Save does.
class ParamBank {
  public:
    // bank_ is declared before editors_, so it is built first and its document exists when
    // editors_ takes it.
    ParamBank(Context &ctx, SystemParameters &params)
        : ctx_(ctx), bank_(ctx.app()),
          editors_(bank_.document(), [&params]() -> SystemParameters & { return params; }) {}

    bool open(const QString &path) {
        return bank_.open(path, QStringLiteral("The file type is not supported by this tool!"),
                          ctx_.prompter());
    }
    bool save() { return bank_.save(ctx_.prompter()); }

  private:
    Context &ctx_;
    OneShotBank bank_;
    // The editors reach the parameters through the getter lambda, which holds params by reference,
    // so the SystemParameters given to the constructor must outlive this bank.
    ParamSubFiles editors_;
};

// Lengths are in bytes for strings and in bits otherwise. Items are added only for Item
// parameters, and the raw number only when a value is wanted and the type is not String.
QJsonObject paramJson(const SysParam &p, ParamGroup g, bool withValue) {
    QJsonObject o;
    o[QStringLiteral("name")] = p.name;
    o[QStringLiteral("type")] = paramTypeName(p.type);
    o[QStringLiteral("length")] = p.length;
    o[QStringLiteral("unit")] = p.type == ParamType::String ? "bytes" : "bits";
    o[QStringLiteral("visible")] = p.visible;
    o[QStringLiteral("editable")] = p.editable;
    if (p.type == ParamType::Item)
        o[QStringLiteral("items")] = QJsonArray::fromStringList(p.items);
    if (withValue) {
        o[QStringLiteral("value")] = paramValueText(p, g);
        if (p.type != ParamType::String)
            o[QStringLiteral("number")] = static_cast<qint64>(p.value);
    }
    return o;
}

int runShow(Context &ctx, const Args &args) {
    SystemParameters params;
    // The definitions are loaded before the bank opens, so the bank's values are read against
    // them.
    openDefinitions(ctx, params);
    ParamBank bank(ctx, params);
    if (!bank.open(args.positionals[0]))
        return kFailed;
    // The header is read only after a successful open, since it comes from the opened bank.
    const SysParaHead &head = params.sysParaHead();
    if (ctx.options().json) {
        QJsonObject o;
        o[QStringLiteral("file")] = args.positionals[0];
        o[QStringLiteral("use")] = params.useSysPara();
        o[QStringLiteral("bigEndian")] = params.bigEndian();
        o[QStringLiteral("format")] = head.format;
        o[QStringLiteral("flag")] = head.flag;
        // Each group becomes one array, keyed by the group's name, in kParamGroups order.
        for (ParamGroup g : kParamGroups) {
            QJsonArray list;
            for (const SysParam &p : params.group(g))
                list.append(paramJson(p, g, true));
            o[QLatin1String(paramGroupInfo(g).name)] = list;
        }
        ctx.printJson(o);
        return ctx.status(true);
    }
    ctx.printLine(QStringLiteral("Use Setting|usrif parameter: ") +
                  (params.useSysPara() ? QStringLiteral("yes") : QStringLiteral("no")) +
                  QStringLiteral(" (format %1, flag %2)").arg(head.format).arg(head.flag ? 1 : 0));
    for (ParamGroup g : kParamGroups)
        for (const SysParam &p : params.group(g))
            ctx.printLine(QLatin1String(paramGroupInfo(g).name) + QLatin1Char('.') + p.name +
                          QLatin1Char('=') + paramValueText(p, g));
    return ctx.status(true);
}

// index is the parameter's position in its group's list, as setValueText takes it.
struct Assignment {
    ParamGroup group;
    int index;
    QString value;
};

// GROUP.NAME=VALUE; NAME may leave out a trailing ':' of the parameter's name.
std::optional<Assignment> parseAssignment(const QString &text, const SystemParameters &params,
                                          QString &error) {
    // The group ends at the first '.' and the name at the first '=' after it, so in
    // "Setting.A.B=x=y" the name is "A.B" and the value is "x=y".
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const qsizetype eq = text.indexOf(QLatin1Char('='), dot + 1);
    if (dot < 0 || eq < 0) {
        error = QStringLiteral("'%1' is not GROUP.NAME=VALUE").arg(text);
        return std::nullopt;
    }
    const auto group = paramGroupByName(text.left(dot));
    if (!group) {
        error = QStringLiteral("no group '%1' (Setting, UsrIf or Customize)").arg(text.left(dot));
        return std::nullopt;
    }
    // The name is trimmed but the value is not, so "Setting.Volume = 3" looks up "Volume" and
    // passes " 3".
    const QString name = text.mid(dot + 1, eq - dot - 1).trimmed();
    const ParamList &list = params.group(*group);
    int found = -1;
    // The first pass compares whole names and the second drops a trailing ':', so an exact name
    // always wins; "Volume" finds "Volume:" only when no parameter is named "Volume". Within a
    // pass, the first match in list order is taken.
    for (int pass = 0; pass < 2 && found < 0; ++pass)
        for (int i = 0; i < list.size() && found < 0; ++i) {
            QString candidate = list[i].name;
            if (pass == 1 && candidate.endsWith(QLatin1Char(':')))
                candidate.chop(1);
            if (candidate == name)
                found = i;
        }
    if (found < 0) {
        error = QStringLiteral("no parameter '%1' in %2")
                    .arg(name, QLatin1String(paramGroupInfo(*group).name));
        return std::nullopt;
    }
    // Hidden parameters are refused like locked ones, even though their definition exists.
    if (!list[found].visible || !list[found].editable) {
        error = QStringLiteral("%1.%2 is not editable")
                    .arg(QLatin1String(paramGroupInfo(*group).name), list[found].name);
        return std::nullopt;
    }
    return Assignment{*group, found, text.mid(eq + 1)};
}

// Declared here and defined after the table, so runSet can name its own table entry in usage
// errors.
const CommandDefinition &setDefinition();

int runSet(Context &ctx, const Args &args) {
    if (args.has("use") && args.has("no-use"))
        return usageError(QStringLiteral("--use and --no-use exclude each other"),
                          &setDefinition());
    // positionals[0] is the bank, so a bank alone is accepted only with --use or --no-use.
    if (args.positionals.size() < 2 && !args.has("use") && !args.has("no-use"))
        return usageError(QStringLiteral("nothing to set"), &setDefinition());
    SystemParameters params;
    openDefinitions(ctx, params);
    ParamBank bank(ctx, params);
    if (!bank.open(args.positionals[0]))
        return kFailed;
    // The flag is changed before the assignments, so the check after the loop sees its new state.
    if (args.has("use") || args.has("no-use"))
        params.setUseSysPara(args.has("use"));
    bool systemValues = false;
    // Values change only in memory. The first parse error or refused value ends the run before the
    // save, so the file is left as it was.
    for (const QString &text : args.positionals.mid(1)) {
        QString error;
        const auto a = parseAssignment(text, params, error);
        if (a) {
            if (const auto refused = params.setValueText(a->group, a->index, a->value))
                error = QLatin1String(paramGroupInfo(a->group).name) + QLatin1Char('.') +
                        params.group(a->group)[a->index].name + QStringLiteral(": ") + *refused;
            // Any Setting or UsrIf assignment marks system values; Customize alone does not.
            systemValues |= a->group != ParamGroup::Customize;
        }
        if (!error.isEmpty()) {
            printError(QStringLiteral("vantor-cli: ") + error + QStringLiteral("; nothing saved"));
            return kFailed;
        }
    }
    // Setting and UsrIf values are refused as a whole when the flag is off, even if they parsed.
    if (systemValues && !params.useSysPara()) {
        printError(QStringLiteral("vantor-cli: Setting and UsrIf values are saved only with "
                                  "\"Use Setting|usrif parameter\" set (--use); nothing saved"));
        return kFailed;
    }
    // The bank is saved once, after all the values have been set.
    const bool ok = bank.save();
    if (ok)
        printCreated(ctx, args.positionals[0]);
    return ctx.status(ok);
}

const CommandDefinition &defsDefinition();

int runDefs(Context &ctx, const Args &args) {
    // Each option present adds 1, so two or more chosen is a usage error, and none means list the
    // definitions.
    const int chosen = int(args.has("export")) + int(args.has("import")) + int(args.has("resume"));
    if (chosen > 1)
        return usageError(QStringLiteral("--export, --import and --resume exclude each other"),
                          &defsDefinition());
    SystemParameters params;
    openDefinitions(ctx, params);
    DefinitionManager manager(params);
    if (args.has("export")) {
        const bool ok = manager.exportTo(args.value("export"), nullptr, ctx.prompter());
        if (ok)
            printCreated(ctx, args.value("export"));
        return ctx.status(ok);
    }
    if (args.has("import")) {
        // The import runs only after the prompter confirms. Success reports the configuration's
        // definition file, not the file that was read.
        const bool ok = DefinitionManager::confirmImport(ctx.prompter()) &&
                        manager.importFrom(args.value("import"), ctx.prompter());
        if (ok)
            printCreated(ctx, params.definitionFile());
        return ctx.status(ok);
    }
    if (args.has("resume")) {
        const bool ok = manager.resume(ctx.prompter());
        if (ok)
            printCreated(ctx, params.definitionFile());
        return ctx.status(ok);
    }
    const ParamDefinitions &defs = params.definitions();
    if (ctx.options().json) {
        QJsonObject o;
        o[QStringLiteral("file")] = params.definitionFile();
        for (ParamGroup g : kParamGroups) {
            QJsonObject group;
            QJsonArray list;
            for (const SysParam &p : params.group(g))
                list.append(paramJson(p, g, false));
            group[QStringLiteral("parameters")] = list;
            group[QStringLiteral("blockSize")] =
                static_cast<qint64>(paramBlockSize(params.group(g)));
            // A group's unparsed entry is present only when that group's definitions did not
            // parse; its text is then shown in JSON, and ", not parsed" in the text listing.
            if (const auto &unparsed = defs.unparsed[groupIndex(g)])
                group[QStringLiteral("unparsed")] = *unparsed;
            o[QLatin1String(paramGroupInfo(g).name)] = group;
        }
        ctx.printJson(o);
        return ctx.status(true);
    }
    for (ParamGroup g : kParamGroups) {
        const ParamList &list = params.group(g);
        ctx.printLine(
            QStringLiteral("%1 (%2 parameters, block %3 bytes)%4")
                .arg(QLatin1String(paramGroupInfo(g).selectorText))
                .arg(list.size())
                .arg(paramBlockSize(list))
                .arg(defs.unparsed[groupIndex(g)] ? QStringLiteral(", not parsed") : QString()));
        for (int i = 0; i < list.size(); ++i) {
            const SysParam &p = list[i];
            // Columns are the index right-aligned in 3, the name and type left-aligned in 24 and
            // 7, then the length and its unit.
            QString line = QStringLiteral("  %1 %2 %3 %4 %5")
                               .arg(i, 3)
                               .arg(p.name, -24)
                               .arg(paramTypeName(p.type), -7)
                               .arg(p.length)
                               .arg(p.type == ParamType::String ? QStringLiteral("BYTE")
                                                                : QStringLiteral("BIT"));
            if (!p.visible)
                line += QStringLiteral(" hidden");
            if (!p.editable)
                line += QStringLiteral(" locked");
            if (p.type == ParamType::Item)
                line += QStringLiteral(" [") + p.items.join(QLatin1Char(',')) + QLatin1Char(']');
            ctx.printLine(line);
        }
    }
    return ctx.status(true);
}

} // namespace

const QList<CommandDefinition> &paramsCommands() {
    // The order is fixed: setDefinition and defsDefinition below read entries 1 and 2.
    static const QList<CommandDefinition> kCommands = {
        {"params show",
         "BANK.ssu",
         "the system and customer parameters of a share bank, as GROUP.NAME=VALUE lines",
         {},
         1,
         1,
         runShow},
        {"params set",
         "BANK.ssu GROUP.NAME=VALUE...",
         "set parameters of a share bank (GROUP Setting, UsrIf or Customize) and save it",
         {{"use", false, "set \"Use Setting|usrif parameter\" (syspara.bin is saved)"},
          {"no-use", false, "clear it (the bank is saved without syspara.bin)"}},
         1,
         100000,
         runSet},
        {"params defs",
         "",
         "list the parameter definitions (Config/SysPara.cfg), or export, import or resume them",
         {{"export", true, "write the three groups' definitions to a file"},
          {"import", true, "take the definitions of a file (only when it parses whole)"},
          {"resume", false, "take the factory definitions (Config/DefaultSysPara.cfg)"}},
         0,
         0,
         runDefs},
    };
    return kCommands;
}

namespace {
// Defined after the table, so the index refers to the built list; these indexes must follow the
// table's order.
const CommandDefinition &setDefinition() {
    return paramsCommands()[1];
}
const CommandDefinition &defsDefinition() {
    return paramsCommands()[2];
}
} // namespace

} // namespace vantor::cli
