/*
 * Loads and stores the parameter definitions of every group, each under one key in that group's
 * INI section. A group whose text fails to parse keeps its raw text as unparsed, and writing puts
 * that text back unchanged instead of formatting the parsed parameters, so a bad group is saved as
 * it was read. ensureWorkingDefinitionFile gives the config folder a writable working copy made
 * from the default file.
 */
#include "definition_file.h"

#include "param_definitions.h"
#include "shell/ini_file.h"
#include "shell/prompter.h"

#include <QDir>
#include <QFile>

namespace vantor {

namespace {

struct GroupLoad {
    ParamList params;
    std::optional<QString> unparsed;
};

GroupLoad loadGroup(const QString &value, Prompter &prompter) {
    GroupLoad out;
    const DefinitionParse parse = parseDefinitions(value);
    // After a failed parse the warning is shown, and the parameters the parse returned are still
    // kept next to the raw text.
    if (!parse.ok()) {
        prompter.warn(parse.error, QLatin1String(kDefinitionErrorTitle));
        out.unparsed = value;
    }
    out.params = parse.params;
    return out;
}

} // namespace

ParamDefinitions loadDefinitionFile(const QString &path, Prompter &prompter) {
    IniFile ini(path);
    ini.load();
    const auto stored = [&](ParamGroup g) {
        return ini.value(QLatin1String(paramGroupInfo(g).section), QLatin1String(kDefinitionKey))
            .value_or(QString());
    };
    ParamDefinitions defs;
    for (ParamGroup g : kParamGroups) {
        QString value = stored(g);
        // Only UsrIf falls back to built-in definitions, and text of nothing but whitespace counts
        // as blank; other groups parse their empty text.
        if (g == ParamGroup::UsrIf && value.trimmed().isEmpty())
            value = QLatin1String(kDefaultUsrIfDefinitions);
        GroupLoad load = loadGroup(value, prompter);
        defs.groups[groupIndex(g)] = load.params;
        defs.unparsed[groupIndex(g)] = load.unparsed;
    }
    return defs;
}

bool writeDefinitionFile(const QString &path, const ParamDefinitions &defs) {
    IniFile ini(path);
    // The existing file is loaded first, so other sections and keys survive the save.
    ini.load();
    for (ParamGroup g : kParamGroups) {
        const int i = groupIndex(g);
        const QString value =
            defs.unparsed[i] ? *defs.unparsed[i] : formatDefinitions(defs.groups[i]);
        ini.setValue(QLatin1String(paramGroupInfo(g).section), QLatin1String(kDefinitionKey),
                     value);
    }
    return ini.save();
}

void ensureWorkingDefinitionFile(const QString &configFolder) {
    const QDir dir(configFolder);
    const QString working = dir.filePath(QLatin1String(kSysParaDefinitionFile));
    // An existing working file is never overwritten. If the copy fails there is no working file,
    // and the next check skips the permission change.
    if (!QFile::exists(working))
        QFile::copy(dir.filePath(QLatin1String(kDefaultSysParaDefinitionFile)), working);
    // Adds the owner's write permission, because QFile::copy keeps the source's permissions, which
    // may be read-only.
    if (QFile::exists(working))
        QFile::setPermissions(working, QFile::permissions(working) | QFileDevice::WriteOwner);
}

} // namespace vantor
