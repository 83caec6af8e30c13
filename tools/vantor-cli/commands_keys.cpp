// keys show, export, import, reset, names: the key maps of a share-bank file, opened as
// File > Open does, changed, and saved as Save does; the key name list in its Config file.
#include "cli.h"

#include "keymaps/key_map_editing.h"
#include "keymaps/key_map_session.h"
#include "keymaps/key_map_sub_files.h"
#include "keymaps/key_names.h"
#include "keymaps/rc_exchange.h"
#include "shell/one_shot_bank.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vantor::cli {

namespace {

// The five --kind values a keys command can take; Reset and Names are not key kinds, so keyKindOf
// gives them no kind of their own.
enum class Kind { Ir, Fp, Re, Reset, Names };

struct KindName {
    const char *name;
    Kind kind;
};
// Table order sets the order of names in the usage error of kindOption; for export the list reads
// ir|fp|re|names.
const KindName kKinds[] = {{"ir", Kind::Ir},
                           {"fp", Kind::Fp},
                           {"re", Kind::Re},
                           {"reset", Kind::Reset},
                           {"names", Kind::Names}};

// Anything but Ir or Fp maps to KeyKind::Re, Reset and Names included; the callers pass only Ir,
// Fp or Re, because Names returns or branches off earlier and selectMap only gets here with Ir or
// Fp.
KeyKind keyKindOf(Kind k) {
    return k == Kind::Ir ? KeyKind::Ir : k == Kind::Fp ? KeyKind::Fp : KeyKind::Re;
}

// --kind, among the kinds the command allows.
std::optional<Kind> kindOption(const Args &args, const CommandDefinition &cmd,
                               std::initializer_list<Kind> allowed) {
    // A value matches only if it is both in kKinds and in the allowed list, so "reset" is refused
    // by export and import even though the table knows it.
    const QString v = args.value("kind");
    for (const KindName &k : kKinds)
        if (v == QLatin1String(k.name) &&
            std::find(allowed.begin(), allowed.end(), k.kind) != allowed.end())
            return k.kind;
    // On no match, it builds the allowed names in table order for the message and returns nullopt;
    // the caller turns that into kUsage, since usageError's own return value is dropped here.
    QStringList names;
    for (const KindName &k : kKinds)
        if (std::find(allowed.begin(), allowed.end(), k.kind) != allowed.end())
            names << QLatin1String(k.name);
    usageError(QStringLiteral("--kind is one of ") + names.join(QLatin1Char('|')), &cmd);
    return std::nullopt;
}

// The key name list lives in the application's Config folder, apart from any bank file; show,
// export, import and names all read it from here.
QString keyNameFile(Context &ctx) {
    return ctx.app().configFile(QString::fromLatin1(kKeyNameFileName));
}

// The key maps of one share-bank file, opened as File > Open does and saved as Save does.
class KeyMapBank {
  public:
    // Members are built in declaration order, ctx_, session_, bank_, editors_; editors_ ties
    // bank_'s document to session_, so both must exist first and reordering the fields would hand
    // it unbuilt objects.
    explicit KeyMapBank(Context &ctx)
        : ctx_(ctx), session_(keyNameFile(ctx)), bank_(ctx.app()),
          editors_(bank_.document(), session_) {}

    // Returns false when OneShotBank::open fails; the text and the prompter are passed to it
    // unchanged, and nothing is loaded into the maps on failure.
    bool open(const QString &path) {
        return bank_.open(path,
                          QStringLiteral("Key maps are kept in share-bank files (type 6) only."),
                          ctx_.prompter());
    }
    bool save() { return bank_.save(ctx_.prompter()); }

    // The maps, byte order and names come from session_, which editors_ links to the opened
    // document, not from bank_ itself.
    KeyMaps &maps() { return session_.maps(); }
    const KeyMaps &maps() const { return session_.maps(); }
    bool little() const { return session_.little(); }
    const QStringList &names() const { return session_.names(); }

  private:
    Context &ctx_;
    KeyMapSession session_;
    OneShotBank bank_;
    KeyMapSubFiles editors_;
};

// --map I: the map put under edit before an export or import.
bool selectMap(KeyMapBank &bank, Kind kind, const Args &args, const CommandDefinition &cmd,
               int &status) {
    // Without --map the edit index stays as the file was opened, and the call succeeds.
    if (!args.has("map"))
        return true;
    // Only IR and FP hold several maps; --map with re is a usage error, not a failure.
    if (kind != Kind::Ir && kind != Kind::Fp) {
        status = usageError(QStringLiteral("--map goes with --kind ir or fp"), &cmd);
        return false;
    }
    bool numeric = false;
    const int index = args.value("map").toInt(&numeric);
    const int count = mapCount(bank.maps(), keyKindOf(kind));
    // The index must be numeric and inside 0..count-1, except that 0 passes when count is 0 so the
    // default --map 0 works on an empty kind: with count 3, --map 2 passes and --map 3 fails; with
    // count 0 only --map 0 passes.
    if (!numeric || index < 0 || (index >= count && !(count == 0 && index == 0))) {
        printError(QStringLiteral("vantor-cli: the bank has %1 %2 map(s); --map %3 is not one "
                                  "of them")
                       .arg(count)
                       .arg(kind == Kind::Ir ? QStringLiteral("IR") : QStringLiteral("FP"))
                       .arg(args.value("map")));
        // An index out of range is a runtime failure (kFailed), unlike the usage error above; the
        // caller returns whatever status holds.
        status = kFailed;
        return false;
    }
    (kind == Kind::Ir ? bank.maps().ir.editIndex : bank.maps().fp.editIndex) = index;
    return true;
}

// The position in the KeyList is the key code; each entry carries that code, the function number
// stored there and its name from the key name list.
QJsonArray keysJson(const KeyList &keys, const QStringList &names) {
    QJsonArray out;
    for (size_t code = 0; code < keys.size(); ++code) {
        QJsonObject k;
        k[QStringLiteral("code")] = static_cast<int>(code);
        k[QStringLiteral("function")] = keys[code];
        k[QStringLiteral("name")] = keyFunctionName(names, keys[code]);
        out.append(k);
    }
    return out;
}

void printKeys(Context &ctx, const KeyList &keys, const QStringList &names) {
    for (size_t code = 0; code < keys.size(); ++code)
        ctx.printLine(QStringLiteral("  code %1: %2 (%3)")
                          .arg(code)
                          .arg(keyFunctionName(names, keys[code]))
                          .arg(keys[code]));
}

// Pads to two hex digits, so 10 gives "0x0a"; values above 255 print all their digits.
QString hexByte(int v) {
    return QStringLiteral("0x%1").arg(v, 2, 16, QLatin1Char('0'));
}

// The json object always gets inUse and maps, but maps is filled only in JSON mode; text mode
// prints a line per map and its keys instead.
void showIr(Context &ctx, const KeyMapBank &bank, const QStringList &names, QJsonObject &json) {
    const IrKeyMaps &ir = bank.maps().ir;
    // The decode mode names depend on the bank's byte order, so the same decodeMode value can
    // print differently.
    const QStringList &modes = decodeModeNames(bank.little());
    QJsonArray maps;
    if (!ctx.options().json)
        ctx.printLine(
            QStringLiteral("IR maps: %1, in use %2").arg(ir.maps.size()).arg(ir.useIndex));
    for (size_t i = 0; i < ir.maps.size(); ++i) {
        const IrKeyMap &m = ir.maps[i];
        if (ctx.options().json) {
            QJsonObject o;
            // Customer codes go to JSON as plain numbers but to text as hex bytes.
            o[QStringLiteral("customerCode")] = m.customerCode;
            o[QStringLiteral("customerCode1")] = m.customerCode1;
            o[QStringLiteral("decodeMode")] = positionText(modes, m.decodeMode);
            o[QStringLiteral("frequency")] = positionText(kFrequencies, m.frequency);
            o[QStringLiteral("descriptor")] = QString::fromLatin1(m.descriptor);
            o[QStringLiteral("keys")] = keysJson(m.keys, names);
            maps.append(o);
            continue;
        }
        ctx.printLine(QStringLiteral("map %1: customer code %2, customer code1 %3, decode mode "
                                     "%4, frequency %5, descriptor \"%6\", %7 keys")
                          .arg(i)
                          .arg(hexByte(m.customerCode), hexByte(m.customerCode1),
                               positionText(modes, m.decodeMode),
                               positionText(kFrequencies, m.frequency),
                               QString::fromLatin1(m.descriptor))
                          .arg(m.keys.size()));
        printKeys(ctx, m.keys, names);
    }
    QJsonObject o;
    o[QStringLiteral("inUse")] = ir.useIndex;
    o[QStringLiteral("maps")] = maps;
    json[QStringLiteral("ir")] = o;
}

void showFp(Context &ctx, const KeyMapBank &bank, const QStringList &names, QJsonObject &json) {
    const FpKeyMaps &fp = bank.maps().fp;
    QJsonArray maps;
    if (!ctx.options().json)
        ctx.printLine(
            QStringLiteral("FP maps: %1, in use %2").arg(fp.maps.size()).arg(fp.useIndex));
    // Unlike showIr, keysJson runs for every map in both modes; the result is printed only when
    // JSON is on.
    for (size_t i = 0; i < fp.maps.size(); ++i) {
        maps.append(keysJson(fp.maps[i], names));
        if (!ctx.options().json) {
            ctx.printLine(QStringLiteral("map %1: %2 keys").arg(i).arg(fp.maps[i].size()));
            printKeys(ctx, fp.maps[i], names);
        }
    }
    QJsonObject o;
    o[QStringLiteral("inUse")] = fp.useIndex;
    o[QStringLiteral("maps")] = maps;
    json[QStringLiteral("fp")] = o;
}

// RE is a single key list with no map index or in-use value.
void showRe(Context &ctx, const KeyMapBank &bank, const QStringList &names, QJsonObject &json) {
    json[QStringLiteral("re")] = keysJson(bank.maps().re, names);
    if (!ctx.options().json) {
        ctx.printLine(QStringLiteral("RE keys: %1").arg(bank.maps().re.size()));
        printKeys(ctx, bank.maps().re, names);
    }
}

void showReset(Context &ctx, const KeyMapBank &bank, const QStringList &names, QJsonObject &json) {
    const ResetKey &r = bank.maps().reset;
    const ResetKeyValues &v = r.values;
    QJsonObject o;
    o[QStringLiteral("enabled")] = r.enabled;
    // QJsonValue has no unsigned 32-bit form, so the raw code goes through qint64 to keep values
    // above 2^31 positive.
    o[QStringLiteral("rawCode")] = static_cast<qint64>(v.rawCode);
    o[QStringLiteral("defaultEvent")] = v.defaultEvent;
    o[QStringLiteral("defaultEventName")] = keyFunctionName(names, v.defaultEvent);
    o[QStringLiteral("triggerKey")] = v.triggerKey;
    o[QStringLiteral("triggerKeyName")] = keyFunctionName(names, v.triggerKey);
    o[QStringLiteral("delay")] = v.delay;
    json[QStringLiteral("reset")] = o;
    if (ctx.options().json)
        return;
    ctx.printLine(QStringLiteral("Reset key: ") +
                  (r.enabled ? QStringLiteral("on") : QStringLiteral("off")));
    // The raw code prints in decimal and as eight hex digits, e.g. 255 gives "255 (0x000000ff)".
    ctx.printLine(QStringLiteral("  raw code: %1 (0x%2)")
                      .arg(v.rawCode)
                      .arg(v.rawCode, 8, 16, QLatin1Char('0')));
    ctx.printLine(QStringLiteral("  reset default event: %1 (%2)")
                      .arg(keyFunctionName(names, v.defaultEvent))
                      .arg(v.defaultEvent));
    ctx.printLine(QStringLiteral("  trigger key: %1 (%2)")
                      .arg(keyFunctionName(names, v.triggerKey))
                      .arg(v.triggerKey));
    ctx.printLine(QStringLiteral("  delay: %1 s").arg(v.delay));
}

// Each text line is the name's position in the list followed by the name.
void showNames(Context &ctx, const QStringList &names, QJsonObject &json) {
    json[QStringLiteral("names")] = QJsonArray::fromStringList(names);
    if (ctx.options().json)
        return;
    for (qsizetype i = 0; i < names.size(); ++i)
        ctx.printLine(QStringLiteral("%1 %2").arg(i).arg(names[i]));
}

// Declared ahead because keysCommands, defined below, holds the run functions that call it;
// indices follow its list: 0 show, 1 export, 2 import, 3 reset, 4 names.
const CommandDefinition &definition(int index);

int runShow(Context &ctx, const Args &args) {
    std::optional<Kind> kind;
    // Without --kind, the IR, FP, RE and reset parts are shown but not the name list.
    if (args.has("kind")) {
        kind = kindOption(args, definition(0),
                          {Kind::Ir, Kind::Fp, Kind::Re, Kind::Reset, Kind::Names});
        if (!kind)
            return kUsage;
    }
    const QStringList names = readKeyNames(keyNameFile(ctx));
    QJsonObject json;
    // The name list needs no bank, so the BANK argument is never opened in this case.
    if (kind == Kind::Names) {
        showNames(ctx, names, json);
    } else {
        KeyMapBank bank(ctx);
        if (!bank.open(args.positionals[0]))
            return kFailed;
        json[QStringLiteral("file")] = args.positionals[0];
        if (!kind || kind == Kind::Ir)
            showIr(ctx, bank, names, json);
        if (!kind || kind == Kind::Fp)
            showFp(ctx, bank, names, json);
        if (!kind || kind == Kind::Re)
            showRe(ctx, bank, names, json);
        if (!kind || kind == Kind::Reset)
            showReset(ctx, bank, names, json);
    }
    // In JSON mode the whole result is printed once as one object at the end.
    if (ctx.options().json)
        ctx.printJson(json);
    return ctx.status(true);
}

void printExported(Context &ctx, const QString &path, RcSection section) {
    if (ctx.options().json) {
        QJsonObject o;
        o[QStringLiteral("file")] = path;
        o[QStringLiteral("section")] = rcSectionName(section);
        ctx.printJson(o);
    } else {
        ctx.printLine(path + QStringLiteral(": [") + rcSectionName(section) +
                      QStringLiteral("] written"));
    }
}

int runExport(Context &ctx, const Args &args) {
    const auto kind = kindOption(args, definition(1), {Kind::Ir, Kind::Fp, Kind::Re, Kind::Names});
    if (!kind)
        return kUsage;
    const QString out = args.positionals[1];
    const QStringList names = readKeyNames(keyNameFile(ctx));
    // The bank is built only for a map kind; exporting names needs no bank file.
    std::optional<KeyMapBank> bank;
    RcSection section = RcSection::KeyNames;
    if (*kind != Kind::Names) {
        section = rcSectionOf(keyKindOf(*kind));
        bank.emplace(ctx);
        if (!bank->open(args.positionals[0]))
            return kFailed;
        int status = kOk;
        if (!selectMap(*bank, *kind, args, definition(1), status))
            return status;
    }
    // For names an empty KeyMaps is passed, and section stays KeyNames.
    switch (exportRc(bank ? bank->maps() : KeyMaps(), names, section, out, ctx.prompter())) {
    case ExportResult::Written:
        printExported(ctx, out, section);
        return ctx.status(true);
    case ExportResult::NothingToWrite:
        printError(QStringLiteral("vantor-cli: nothing to export: no map, key or name"));
        return kFailed;
    // Failed breaks out to return kFailed with no message here; exportRc is handed the prompter.
    case ExportResult::Failed:
        break;
    }
    return kFailed;
}

int runImport(Context &ctx, const Args &args) {
    const auto kind = kindOption(args, definition(2), {Kind::Ir, Kind::Fp, Kind::Re, Kind::Names});
    if (!kind)
        return kUsage;
    const QString in = args.positionals[1];
    // Names import reads the current list, changes it from the .rc file and writes the Config
    // file; the bank is never opened or saved.
    if (*kind == Kind::Names) {
        QStringList names = readKeyNames(keyNameFile(ctx));
        // The && stops the key name file being written when the import step fails.
        const bool ok = importRcKeyNames(names, in, ctx.prompter()) &&
                        applyKeyNames(names, keyNameFile(ctx), ctx.prompter());
        return ctx.status(ok);
    }
    KeyMapBank bank(ctx);
    if (!bank.open(args.positionals[0]))
        return kFailed;
    int status = kOk;
    // A --map problem leaves ok false and puts its own code in status, so the import and the save
    // are both skipped.
    bool ok = selectMap(bank, *kind, args, definition(2), status);
    if (ok)
        ok = importRcKeys(bank.maps(), keyKindOf(*kind), bank.little(), in, ctx.prompter()) &&
             bank.save();
    if (ok)
        printCreated(ctx, args.positionals[0]);
    // A status set by selectMap (usage or failed) wins; otherwise the result of import and save
    // decides.
    return status != kOk ? status : ctx.status(ok);
}

int runReset(Context &ctx, const Args &args) {
    const CommandDefinition &cmd = definition(3);
    const QStringList names = readKeyNames(keyNameFile(ctx));
    std::optional<uint32_t> code;
    std::optional<int> event, trigger;
    std::optional<uint32_t> delay;
    // Every option is parsed before the bank is opened, so a bad value leaves the file untouched;
    // --code accepts up to 0xFFFFFFFF.
    if (args.has("code") && !(code = parseUnsignedText(args.value("code"), 0xFFFFFFFFu)))
        return usageError(QStringLiteral("--code is a number below 2^32 (decimal or 0X "
                                         "hexadecimal)"),
                          &cmd);
    if (args.has("event") && !(event = keyFunctionFromText(names, args.value("event"))))
        return usageError(QStringLiteral("--event is a key name or a number from 0 to 255"), &cmd);
    if (args.has("trigger") && !(trigger = keyFunctionFromText(names, args.value("trigger"))))
        return usageError(QStringLiteral("--trigger is a key name or a number from 0 to 255"),
                          &cmd);
    if (args.has("delay") && !(delay = parseUnsignedText(args.value("delay"), 255)))
        return usageError(QStringLiteral("--delay is a number of seconds from 0 to 255"), &cmd);
    // --off cannot be combined with values it would make pointless.
    if (args.has("off") && (code || event || trigger || delay))
        return usageError(QStringLiteral("--off takes no other option"), &cmd);

    KeyMapBank bank(ctx);
    if (!bank.open(args.positionals[0]))
        return kFailed;
    KeyMaps &maps = bank.maps();
    // The reset key is turned on unless --off is given, so "keys reset BANK" alone enables it and
    // keeps the stored values.
    setResetKeyEnabled(maps, !args.has("off"));
    if (code)
        maps.reset.values.rawCode = *code;
    if (event)
        setResetDefaultEvent(maps, *event);
    if (trigger)
        setResetTriggerKey(maps, *trigger);
    // The parse above caps the delay at 255, so it fits the uint8_t field.
    if (delay)
        maps.reset.values.delay = static_cast<uint8_t>(*delay);
    const bool ok = bank.save();
    if (ok)
        printCreated(ctx, args.positionals[0]);
    return ctx.status(ok);
}

int runNames(Context &ctx, const Args &args) {
    const CommandDefinition &cmd = definition(4);
    const QString file = keyNameFile(ctx);
    QStringList names = readKeyNames(file);
    // --add and --remove exclude each other, and --index is only for --add.
    if (args.has("add") && args.has("remove"))
        return usageError(QStringLiteral("--add and --remove exclude each other"), &cmd);
    if (args.has("index") && !args.has("add"))
        return usageError(QStringLiteral("--index goes with --add"), &cmd);
    if (args.has("add")) {
        // The default index is the list length as text, which appends: with 12 names it is "12";
        // addKeyName receives the index as text.
        const QString index =
            args.has("index") ? args.value("index") : QString::number(names.size());
        if (!addKeyName(names, args.value("add"), index, ctx.prompter()))
            return kFailed;
        return ctx.status(applyKeyNames(names, file, ctx.prompter()));
    }
    if (args.has("remove")) {
        // indexOf finds the first exact match, so with duplicate names only the first one is
        // removed.
        const qsizetype at = names.indexOf(args.value("remove"));
        if (at < 0) {
            printError(QStringLiteral("vantor-cli: no key name ") + args.value("remove"));
            return kFailed;
        }
        removeKeyName(names, static_cast<int>(at));
        return ctx.status(applyKeyNames(names, file, ctx.prompter()));
    }
    // With neither --add nor --remove the list is only shown, as "keys show --kind names" does.
    QJsonObject json;
    showNames(ctx, names, json);
    if (ctx.options().json)
        ctx.printJson(json);
    return ctx.status(true);
}

} // namespace

// Built once on first call; entry order fixes the indices that definition() uses, and each pair of
// numbers matches the count of positional names in its usage text.
const QList<CommandDefinition> &keysCommands() {
    static const QList<CommandDefinition> kCommands = {
        {"keys show",
         "BANK",
         "the key maps of a share-bank file (all kinds, or one), or the key name list",
         {{"kind", true, "ir, fp, re, reset or names"}},
         1,
         1,
         runShow},
        {"keys export",
         "BANK OUT.rc",
         "write the IR or FP map under edit, the RE keys or the key names to an .rc file",
         {{"kind", true, "ir, fp, re or names"}, {"map", true, "the IR or FP map (default 0)"}},
         2,
         2,
         runExport},
        {"keys import",
         "BANK IN.rc",
         "replace a map of the share bank (or the key names) from an .rc file and save",
         {{"kind", true, "ir, fp, re or names"}, {"map", true, "the IR or FP map (default 0)"}},
         2,
         2,
         runImport},
        {"keys reset",
         "BANK",
         "set the reset key of a share-bank file and save",
         {{"code", true, "the power key's raw code"},
          {"event", true, "reset default event: key name or number"},
          {"trigger", true, "the key that triggers the reset: key name or number"},
          {"delay", true, "delay in seconds"},
          {"off", false, "no reset key"}},
         1,
         1,
         runReset},
        {"keys names",
         "",
         "the key name list (Config/KeyName.cfg); add or remove a name",
         {{"add", true, "a name to add"},
          {"index", true, "where --add puts it (default: at the end)"},
          {"remove", true, "a name to remove"}},
         0,
         0,
         runNames},
    };
    return kCommands;
}

namespace {
// No bounds check: callers pass only the constants 0 to 4.
const CommandDefinition &definition(int index) {
    return keysCommands()[index];
}
} // namespace

} // namespace vantor::cli
