/*
 * Reads and writes the product INI file into FlashLayout through one table of ConfigKey entries,
 * each naming a section, a key, how it is read and the field it carries. readProductConfig walks
 * the table in order on a copy of the layout, stops at the first bad key, and commits to the
 * caller's layout only when every key passes and a vendor name is present. writeProductConfig
 * writes every key back in the same order. createProductConfig names the file after the product
 * model and writes a section template first, then the values.
 */
#include "product_config.h"

#include "../shell/app_state.h"
#include "../shell/file_replace.h"
#include "../shell/ini_file.h"
#include "../shell/number_text.h"
#include "../shell/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <functional>

namespace vantor {

namespace {

// Flag: any nonzero value becomes 1. Number: read with a default and checked against the field's
// range. Required: must be present and parse. Text: stored trimmed.
enum class KeyKind { Flag, Number, Required, Text };

// One key of the file: where it lives, how it is read, and the field it carries.
struct ConfigKey {
    const char *section;
    const char *key;
    KeyKind kind;
    // The default for a missing Flag or Number key; Required and Text keys ignore it.
    int32_t def;
    int64_t lo, hi; // range of the field (numbers only)
    // get and set are null for text keys, and text is null for numeric keys; the kind decides
    // which one is used.
    std::function<int64_t(const FlashLayout &)> get;
    std::function<void(FlashLayout &, int64_t)> set;
    QString FlashLayout::*text;
};

// The range of the member's declared type as int64_t, for example 0 to 255 for a uint8_t member.
template <typename T> constexpr int64_t minOf() {
    return std::numeric_limits<T>::min();
}
template <typename T> constexpr int64_t maxOf() {
    return std::numeric_limits<T>::max();
}

// lo and hi come from the field's declared type, so the range check in readProductConfig matches
// what the field can store before set casts to it.
#define VT_NUM(sec, key, kind, def, field)                                                         \
    ConfigKey {                                                                                    \
        sec, key, kind, def, minOf<decltype(FlashLayout::field)>(),                                \
            maxOf<decltype(FlashLayout::field)>(),                                                 \
            [](const FlashLayout &l) { return static_cast<int64_t>(l.field); },                    \
            [](FlashLayout &l, int64_t v) { l.field = static_cast<decltype(l.field)>(v); },        \
            nullptr                                                                                \
    }
#define VT_TEXT(sec, key, field)                                                                   \
    ConfigKey {                                                                                    \
        sec, key, KeyKind::Text, 0, 0, 0, nullptr, nullptr, &FlashLayout::field                    \
    }

constexpr const char *kStb = "STB Info";
constexpr const char *kShare = "Share Bank";
constexpr const char *kDb = "Database Bank";
constexpr const char *kOther = "Other Flash Bank";

// In the order the keys are written.
const std::array<ConfigKey, 29> &configKeys() {
    // Reading also follows this order, so the first failing key in this list ends the read.
    static const std::array<ConfigKey, 29> kKeys = {
        VT_NUM(kStb, "bigEndian", KeyKind::Flag, 0, bigEndian),
        VT_NUM(kStb, "CFG Version", KeyKind::Number, 0, cfgVersion),
        VT_NUM(kShare, "Bank LogoMinSize", KeyKind::Number, 0, logoMinSize),
        VT_NUM(kStb, "System Type", KeyKind::Number, 3, endianByte),
        VT_TEXT(kStb, "Vender Name", venderName),
        VT_TEXT(kStb, "Chip Type", chipType),
        VT_TEXT(kStb, "Product Model", productModel),
        VT_TEXT(kStb, "Software Version", softwareVersion),
        VT_NUM(kStb, "Flash Total Bank", KeyKind::Number, 0, flashSize),
        VT_TEXT(kStb, "Nim Type", nimType),
        VT_NUM(kStb, "Ram Size", KeyKind::Number, 0, ramSize),
        VT_NUM(kStb, "E2prom Size", KeyKind::Number, 0, e2promSize),
        VT_NUM(kDb, "Start Bank", KeyKind::Number, 0, dbStart),
        VT_NUM(kDb, "Bank Number", KeyKind::Number, 0, dbSize),
        VT_NUM(kDb, "Backup Enable", KeyKind::Number, 0, dbBackupSize),
        VT_NUM(kDb, "Backup TYPE", KeyKind::Required, 0, backupType),
        VT_NUM(kDb, "DB Version", KeyKind::Required, 0, dbVersion),
        VT_NUM(kShare, "Start Bank", KeyKind::Number, 0, shareStart),
        VT_NUM(kShare, "Bank Number", KeyKind::Number, 0, shareSize),
        VT_NUM(kShare, "Bank VERSION", KeyKind::Required, 0, shareVersion),
        VT_NUM(kShare, "DefDB VERSION", KeyKind::Required, 0, defDbVersion),
        VT_NUM(kOther, "Loader Start Bank", KeyKind::Number, 0, loaderStart),
        VT_NUM(kOther, "Loader Bank Number", KeyKind::Number, 0, loaderSize),
        VT_NUM(kOther, "APP1 Start", KeyKind::Number, 0, app1Start),
        VT_NUM(kOther, "APP1 Bank Number", KeyKind::Number, 0, app1Size),
        VT_NUM(kOther, "APP2 Start", KeyKind::Number, 0, app2Start),
        VT_NUM(kOther, "APP2 Bank Number", KeyKind::Number, 0, app2Size),
        // The leading blank belongs to these two key names.
        VT_NUM(kOther, " Private Bank Start", KeyKind::Number, 0, privateStart),
        VT_NUM(kOther, " Private Bank Number", KeyKind::Number, 0, privateSize),
    };
    return kKeys;
}

#undef VT_NUM
#undef VT_TEXT

} // namespace

bool readProductConfig(const QString &path, FlashLayout &layout, Prompter &prompter) {
    IniFile ini(path);
    ini.load();
    // Keys are read into a copy, so the caller's layout is left untouched when any key fails.
    FlashLayout read = layout;
    bool ok = true;
    for (const ConfigKey &k : configKeys()) {
        const QString section = QLatin1String(k.section), key = QLatin1String(k.key);
        if (k.kind == KeyKind::Text) {
            // A missing text key yields an empty string.
            read.*k.text = ini.readString(section, key, QString()).trimmed();
            continue;
        }
        int64_t v;
        if (k.kind == KeyKind::Required) {
            // A Required key has no default: a missing key or text that does not parse rejects the
            // whole file.
            const auto n = parseNumberText(ini.readString(section, key, QString()));
            if (!n) {
                ok = false;
                break;
            }
            v = *n;
        } else {
            // A missing Number or Flag key takes the entry's default, for example 3 for "System
            // Type".
            v = ini.readInt(section, key, k.def);
        }
        if (k.kind == KeyKind::Flag) {
            v = v != 0;
        } else if (v < k.lo || v > k.hi) {
            ok = false;
            break;
        }
        k.set(read, v);
    }
    // The vendor name is the only text that must be present.
    if (ok && read.venderName.isEmpty())
        ok = false;
    if (!ok) {
        prompter.warn(QStringLiteral("The Config File ") + path + QStringLiteral(" is Error!"));
        return false;
    }
    // Old-form files carry the byte order only in the system byte: below 128 is big-endian.
    if (read.cfgVersion == 0)
        read.bigEndian = read.endianByte < 128;
    // valid is set only here, after every check has passed.
    read.valid = true;
    layout = read;
    return true;
}

bool loadFlashConfigFile(AppState &app, const QString &path, Prompter &prompter) {
    if (!readProductConfig(path, app.flashLayout, prompter))
        return false;
    // The remembered path changes only after a successful read.
    app.productConfigFile = path;
    return true;
}

bool writeProductConfig(const QString &path, const FlashLayout &layout, QString *reason) {
    IniFile ini(path);
    ini.load();
    for (const ConfigKey &k : configKeys()) {
        const QString section = QLatin1String(k.section), key = QLatin1String(k.key);
        if (k.kind == KeyKind::Text)
            ini.setValue(section, key, layout.*k.text);
        else
            ini.setValue(section, key, QString::number(k.get(layout)));
    }
    return ini.save(reason);
}

bool KRXCreateINI(const QString &path, QString *reason) {
    // A skeleton with the four sections and CRLF line ends, each section empty.
    const QByteArray tmpl = "[STB Info]\r\n\r\n[Database Bank]\r\n\r\n[Share Bank]\r\n\r\n"
                            "[Other Flash Bank]\r\n";
    return replaceFileContents(path, tmpl, reason);
}

// Rejects path separators, "." and "..", and NUL, so the derived file stays inside the config
// folder.
bool isPlainFileName(const QString &name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

QString createProductConfig(const QString &configFolder, const FlashLayout &layout,
                            Prompter &prompter) {
    const QString model = layout.productModel;
    // An empty product model returns an empty path with no message; an unusable name warns first.
    if (model.isEmpty())
        return {};
    if (!isPlainFileName(model)) {
        prompter.warn(QLatin1String(kCreateConfigFailed));
        return {};
    }
    const QString path = QDir(configFolder).filePath(model + QStringLiteral(".ini"));
    // Each step replaces the file whole; the earlier file is never deleted beforehand.
    QString cause;
    // The template is written first and the values second; `cause` holds the reason from whichever
    // step failed.
    if (!KRXCreateINI(path, &cause) || !writeProductConfig(path, layout, &cause)) {
        prompter.warn(withCause(QLatin1String(kCreateConfigFailed), cause));
        return {};
    }
    return path;
}

} // namespace vantor
