// dbconfig ...: the user database configurations of "Config/dbconfig.cfg", edited through
// the DB Configuration dialog's own checks and stored and handed to the library as it does.
#include "cli.h"

#include "shell/dbconfig_editor.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vantor::cli {

namespace {

// The one option that add, set and delete share; the true in the second place marks it as taking a
// value, as the grid commands' option lists use that place.
const std::vector<OptionDefinition> kBankOption = {{"bank", true, "the configuration's DBBankNum"}};

// Each command builds its own editor over the loaded configurations. The store callback captures
// ctx by reference, so the editor must not outlive the Context it was made from.
DBConfigEditor makeEditor(Context &ctx) {
    return DBConfigEditor(
        ctx.app().dbConfigs, ctx.prompter(),
        [&ctx](const QList<DBConfigEntry> &c) { return storeDBConfigs(ctx.app(), c); });
}

// Chooses the configuration of --bank; false after a message.
bool chooseBank(Context &ctx, DBConfigEditor &e, const Args &args) {
    // The trimmed --bank text is looked up in the editor's entry texts. An unknown bank (indexOf
    // gives -1) and a selection the editor refuses end with the same message, which quotes the
    // untrimmed value.
    const qsizetype at = e.entries().indexOf(args.value("bank").trimmed());
    if (at < 0 || !e.select(static_cast<int>(at))) {
        printError(QStringLiteral("vantor-cli: no configuration with bank number ") +
                   args.value("bank"));
        return false;
    }
    Q_UNUSED(ctx);
    return true;
}

// FIELD=VALUE operands typed into the fields, then Apply.
int fillAndApply(Context &ctx, DBConfigEditor &e, const Args &args, const CommandDefinition &self) {
    // Types the value over the field's current text, as a keystroke would in the dialog. It
    // succeeds only if the editor kept all of it, so one refused character makes the returned text
    // differ and refuses the whole value.
    auto typeIn = [&e](DBConfigEditor::Field f, const QString &value) {
        return e.type(f, e.text(f), value) == value;
    };
    // The bank number goes in before any FIELD=VALUE operand. For add it fills the new entry; for
    // set it is typed over the selected entry's own number.
    if (!typeIn(DBConfigEditor::kBankNum, args.value("bank").trimmed())) {
        printError(QStringLiteral("vantor-cli: refused: DBBankNum \"") + args.value("bank") +
                   QStringLiteral("\""));
        return kFailed;
    }
    for (const QString &a : args.positionals) {
        // eq > 0 needs a non-empty name before '='. Both "=5" and "SatNum" (no '=') give no field
        // and end in a usage error. DBBankNum is refused as a FIELD because --bank already sets
        // it.
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        const auto f = eq > 0 ? DBConfigEditor::fieldOfKey(a.left(eq)) : std::nullopt;
        if (!f || *f == DBConfigEditor::kBankNum)
            return usageError(QStringLiteral("not a field to set: ") + a.left(eq), &self);
        if (!typeIn(*f, a.mid(eq + 1))) {
            printError(QStringLiteral("vantor-cli: refused: ") + a);
            return kFailed;
        }
    }
    // Apply runs only after every field took its value, so a refusal above leaves the stored list
    // as it was. Apply's result becomes the exit status.
    return ctx.status(e.apply());
}

// The rows are sorted in a local list, so the application's own order of configurations stays as
// loaded.
int runList(Context &ctx, const Args &) {
    QList<DBConfigEntry> configs = ctx.app().dbConfigs;
    std::sort(configs.begin(), configs.end(), [](const DBConfigEntry &a, const DBConfigEntry &b) {
        return a.dbBankNum < b.dbBankNum;
    });
    QJsonArray rows;
    for (const DBConfigEntry &c : configs) {
        // The cast to uint32_t before qint64 shows a negative magic as its unsigned value; for
        // example, -1 prints as 4294967295.
        const QJsonObject o{{"DBBankNum", c.dbBankNum},
                            {"BankMagic", static_cast<qint64>(static_cast<uint32_t>(c.bankMagic))},
                            {"DBVersion", c.dbVersion},
                            {"SatNum", c.satNum},
                            {"TpNum", c.tpNum},
                            {"SrvNum", c.srvNum},
                            {"NvmDBTableOffset", c.nvmDbTableOffset},
                            {"NvmVersion", c.nvmVersion},
                            {"GroupNum", c.groupNum},
                            {"ConnectNum", c.connectNum},
                            {"LNBNum", c.lnbNum}};
        rows.append(o);
        if (!ctx.options().json) {
            QStringList cells;
            // QJsonObject keeps its keys sorted, so each text line lists the fields alphabetically
            // (BankMagic first), not in the order written above.
            for (auto it = o.begin(); it != o.end(); ++it)
                cells << it.key() + QLatin1Char('=') + it.value().toVariant().toString();
            ctx.printLine(cells.join(QLatin1Char(' ')));
        }
    }
    // JSON mode prints one array after the loop; text mode has already printed one line per
    // configuration inside it.
    if (ctx.options().json)
        ctx.printJson(rows);
    return ctx.status(true);
}

// Declared ahead so the lambdas in the command list can reach their own entry by index. Indices 1,
// 2 and 3 must stay in step with the order of the list below.
const CommandDefinition &definition(int i);

} // namespace

const QList<CommandDefinition> &dbConfigCommands() {
    // Built once, on the first call. The two numbers after the options are the least and most
    // positional operands: add takes any number of FIELD=VALUE, set needs at least one, delete
    // takes none.
    static const QList<CommandDefinition> kCommands = {
        {"dbconfig list",
         "",
         "print the user database configurations by bank number",
         {},
         0,
         0,
         runList},
        {"dbconfig add", "FIELD=VALUE...",
         "add a configuration, as Add Config and Apply do; FIELD is SatNum | TpNum | SrvNum | "
         "NvmDBTableOffset | GroupNum | ConnectNum | LNBNum | BankMagic (decimal or 0X "
         "hexadecimal; the dialog's defaults otherwise)",
         kBankOption, 0, 1 << 20,
         [](Context &ctx, const Args &a) {
             // --bank is declared but not enforced by the option list, so each command checks for
             // it itself.
             if (!a.has("bank"))
                 return usageError(QStringLiteral("--bank is needed"), &definition(1));
             DBConfigEditor e = makeEditor(ctx);
             // A new entry is started as Add Config does; fillAndApply then types the bank and
             // fields into it.
             if (!e.addConfig())
                 return static_cast<int>(kFailed);
             return fillAndApply(ctx, e, a, definition(1));
         }},
        {"dbconfig set", "FIELD=VALUE...",
         "change fields of the configuration of --bank and apply (DBVersion and NvmVersion "
         "stay)",
         kBankOption, 1, 1 << 20,
         [](Context &ctx, const Args &a) {
             if (!a.has("bank"))
                 return usageError(QStringLiteral("--bank is needed"), &definition(2));
             DBConfigEditor e = makeEditor(ctx);
             // set selects the existing entry first, so the fields typed afterwards change that
             // entry.
             if (!chooseBank(ctx, e, a))
                 return static_cast<int>(kFailed);
             return fillAndApply(ctx, e, a, definition(2));
         }},
        {"dbconfig delete", "", "delete the configuration of --bank (asks first)", kBankOption, 0,
         0,
         [](Context &ctx, const Args &a) {
             if (!a.has("bank"))
                 return usageError(QStringLiteral("--bank is needed"), &definition(3));
             DBConfigEditor e = makeEditor(ctx);
             if (!chooseBank(ctx, e, a))
                 return static_cast<int>(kFailed);
             // Deletion only selects and deletes; any confirmation goes through the editor and the
             // prompter.
             return ctx.status(e.deleteConfig());
         }},
    };
    return kCommands;
}

namespace {
// Only runs from a command lambda, by which time the static list is built.
const CommandDefinition &definition(int i) {
    return dbConfigCommands()[i];
}
} // namespace

} // namespace vantor::cli
