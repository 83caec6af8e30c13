/*
 * Holds the definitions with their values, together with the bytes of both sub-files as last
 * loaded or written. Two edited flags decide whether values are read from those kept bytes and
 * whether sub-files are written as kept or built from the values. Loading the system sub-file
 * replaces all three groups, so the customer sub-file must be loaded after it to refill Customize.
 * Value changes emit valuesChanged, and new definitions also emit definitionsChanged.
 */
#include "system_parameters.h"
#include "../shell/outside_file.h"

#include "param_values.h"
#include "shell/check_writable.h"
#include "shell/file_replace.h"
#include "shell/prompter.h"

#include <QDir>
#include <QFile>

namespace vantor {

namespace {

void resetValues(ParamList &params) {
    for (SysParam &p : params)
        p.resetValue();
}

QString lengthMismatchMessage(const char *file, int64_t length, int64_t expected) {
    return QStringLiteral("The length of %1 (%2 bytes) does not match the parameter definitions "
                          "(%3 bytes)! It is saved unchanged unless a value is edited.")
        .arg(QLatin1String(file))
        .arg(length)
        .arg(expected);
}

std::optional<QByteArray> readWholeFile(const QString &path) {
    return readOutsideFile(path, kMaxOutsideSubFile);
}

} // namespace

SystemParameters::SystemParameters(QObject *parent) : QObject(parent) {}

void SystemParameters::setConfigFolder(const QString &folder) {
    configFolder_ = folder;
}

QString SystemParameters::definitionFile() const {
    return QDir(configFolder_).filePath(QLatin1String(kSysParaDefinitionFile));
}

QString SystemParameters::defaultDefinitionFile() const {
    return QDir(configFolder_).filePath(QLatin1String(kDefaultSysParaDefinitionFile));
}

void SystemParameters::openDefinitions(Prompter &prompter) {
    ensureWorkingDefinitionFile(configFolder_);
    loadDefinitions(definitionFile(), prompter);
}

void SystemParameters::loadDefinitions(const QString &path, Prompter &prompter) {
    replaceDefinitions(loadDefinitionFile(path, prompter));
}

// Definitions from a file carry no values, so readKeptValues fills them from the kept bytes.
void SystemParameters::replaceDefinitions(const ParamDefinitions &defs) {
    defs_ = defs;
    readKeptValues();
    emit definitionsChanged(-1);
    emit valuesChanged();
}

bool SystemParameters::replaceGroup(ParamGroup g, const ParamList &params) {
    // Works on a copy so that a failed write leaves defs_ and the shown values as they were; the
    // group's unparsed entry is reset with it.
    ParamDefinitions next = defs_;
    next.groups[groupIndex(g)] = params;
    next.unparsed[groupIndex(g)].reset();
    if (!writeDefinitionFile(definitionFile(), next))
        return false;
    defs_ = next;
    readKeptValues();
    emit definitionsChanged(groupIndex(g));
    emit valuesChanged();
    return true;
}

// Re-reads values under the current definitions without overwriting edits. While the system
// sub-file is unedited, its bytes (or a reset) supply Setting and UsrIf, and Customize too unless
// that was edited. An unedited customer sub-file then sets Customize from its own bytes, or resets
// it.
void SystemParameters::readKeptValues() {
    ParamList &customize = defs_.groups[groupIndex(ParamGroup::Customize)];
    if (!sysParaEdited_) {
        // Starting from a copy of the definitions lets the reader fill values into their layout.
        ParamGroups read = defs_.groups;
        if (sysParaKept_) {
            head_ = readSysParaFile(read, *sysParaKept_, bigEndian_);
        } else {
            head_ = SysParaHead{};
            for (ParamList &params : read)
                resetValues(params);
        }
        defs_.groups[groupIndex(ParamGroup::Setting)] = read[groupIndex(ParamGroup::Setting)];
        defs_.groups[groupIndex(ParamGroup::UsrIf)] = read[groupIndex(ParamGroup::UsrIf)];
        if (!cusParaEdited_)
            customize = read[groupIndex(ParamGroup::Customize)];
    }
    if (!cusParaEdited_) {
        if (cusParaKept_)
            readCusParaFile(customize, *cusParaKept_, bigEndian_);
        else
            resetValues(customize);
    }
}

void SystemParameters::setUseSysPara(bool use) {
    if (use == useSysPara_)
        return;
    useSysPara_ = use;
    emit valuesChanged();
}

void SystemParameters::markEdited(ParamGroup g) {
    // Every edit marks syspara.bin to be rebuilt; only a Customize edit marks cuspara.bin too.
    sysParaEdited_ = true;
    if (g == ParamGroup::Customize)
        cusParaEdited_ = true;
}

std::optional<QString> SystemParameters::setValueText(ParamGroup g, int index,
                                                      const QString &text) {
    ParamList &params = defs_.groups[groupIndex(g)];
    if (index < 0 || index >= params.size())
        return QStringLiteral("no parameter %1").arg(index);
    // Changing a copy leaves the stored value untouched when the text is refused.
    SysParam p = params[index];
    if (auto refused = setParamValueText(p, g, text))
        return refused;
    params[index] = p;
    markEdited(g);
    emit valuesChanged();
    return std::nullopt;
}

void SystemParameters::setValue(ParamGroup g, int index, uint32_t value) {
    ParamList &params = defs_.groups[groupIndex(g)];
    if (index < 0 || index >= params.size())
        return;
    // Stored as given, with no check against the choices or width; shownItemIndex clamps an Item
    // index beyond its list when shown.
    params[index].value = value;
    markEdited(g);
    emit valuesChanged();
}

void SystemParameters::loadSysPara(const std::optional<QByteArray> &bytes, Prompter &prompter) {
    sysParaKept_ = bytes;
    sysParaEdited_ = false;
    // The mark follows the sub-file: a bank without syspara.bin loads with the mark cleared, so a
    // save writes none.
    useSysPara_ = bytes.has_value();
    ParamGroups read = defs_.groups;
    if (bytes) {
        head_ = readSysParaFile(read, *bytes, bigEndian_);
    } else {
        head_ = SysParaHead{};
        for (ParamList &params : read)
            resetValues(params);
    }
    // The Customize values are those of "cuspara.bin", which is loaded next.
    for (ParamGroup g : kParamGroups)
        defs_.groups[groupIndex(g)] = read[groupIndex(g)];
    emit valuesChanged();
    // The warning comes after the values are shown. The kept bytes stay, so the sub-file is
    // written back unchanged until a value is edited.
    if (bytes && bytes->size() != sysParaFileSize(defs_.groups))
        prompter.warn(
            lengthMismatchMessage("syspara.bin", bytes->size(), sysParaFileSize(defs_.groups)),
            QLatin1String(kParseParamTitle));
}

void SystemParameters::loadCusPara(const std::optional<QByteArray> &bytes, Prompter &prompter) {
    cusParaKept_ = bytes;
    cusParaEdited_ = false;
    ParamList &customize = defs_.groups[groupIndex(ParamGroup::Customize)];
    if (bytes)
        readCusParaFile(customize, *bytes, bigEndian_);
    else
        resetValues(customize);
    emit valuesChanged();
    if (bytes && bytes->size() != cusParaFileSize(customize))
        prompter.warn(
            lengthMismatchMessage("cuspara.bin", bytes->size(), cusParaFileSize(customize)),
            QLatin1String(kParseParamTitle));
}

std::optional<QByteArray> SystemParameters::sysParaBytes() const {
    if (!useSysPara_)
        return std::nullopt;
    // Kept bytes are returned as they are, even when their length differs from the definitions'.
    if (sysParaKept_ && !sysParaEdited_)
        return sysParaKept_;
    return buildSysParaFile(defs_.groups, bigEndian_);
}

QByteArray SystemParameters::cusParaBytes() const {
    if (cusParaKept_ && !cusParaEdited_)
        return *cusParaKept_;
    return buildCusParaFile(group(ParamGroup::Customize), bigEndian_);
}

void SystemParameters::keepWritten() {
    const QByteArray cus = cusParaBytes();
    sysParaKept_ = sysParaBytes();
    // An empty customer sub-file is kept as none, and the system bytes are nothing while the mark
    // is clear.
    cusParaKept_ = cus.isEmpty() ? std::nullopt : std::optional<QByteArray>(cus);
    sysParaEdited_ = false;
    cusParaEdited_ = false;
}

int64_t SystemParameters::parseSysPara(const QString &path, Prompter &prompter) {
    std::optional<QByteArray> bytes;
    if (!path.isEmpty()) {
        // A missing file is reported, then loaded as nothing, which resets the values and returns
        // 0.
        bytes = readWholeFile(path);
        if (!bytes)
            prompter.warn(QStringLiteral("Parse system parameter error! File:") + path +
                              QStringLiteral("not exist."),
                          QLatin1String(kParseParamTitle));
    }
    loadSysPara(bytes, prompter);
    return bytes ? bytes->size() : 0;
}

int64_t SystemParameters::parseCusPara(const QString &path, Prompter &prompter) {
    std::optional<QByteArray> bytes;
    if (!path.isEmpty()) {
        bytes = readWholeFile(path);
        if (!bytes)
            prompter.warn(QStringLiteral("Parse customize system parameter error! File:") + path +
                              QStringLiteral("not exist."),
                          QLatin1String(kParseParamTitle));
    }
    loadCusPara(bytes, prompter);
    return bytes ? bytes->size() : 0;
}

std::optional<int64_t> SystemParameters::writeSubFile(const QString &path, const QByteArray &bytes,
                                                      const char *nullNameMessage,
                                                      Prompter &prompter) {
    if (path.isEmpty()) {
        prompter.warn(QLatin1String(nullNameMessage), QStringLiteral("Save File"));
        return std::nullopt;
    }
    const QString title = QStringLiteral("Save Database to File");
    const QString denied = accessDeniedMessage(kFolderReadOnly);
    if (!checkWritable(path, title, denied, prompter))
        return std::nullopt;
    QString cause;
    if (!replaceFileContents(path, bytes, &cause)) {
        prompter.warn(replaceFailureText(denied, path, cause), title);
        return std::nullopt;
    }
    return bytes.size();
}

std::optional<int64_t> SystemParameters::saveSysParaToFile(const QString &path,
                                                           Prompter &prompter) {
    const auto bytes = sysParaBytes();
    // With the mark cleared nothing is written, and 0 is a success; failures return nothing.
    if (!bytes)
        return 0;
    return writeSubFile(path, *bytes, "Save system parameter error,file name is null!!", prompter);
}

std::optional<int64_t> SystemParameters::saveCusParaToFile(const QString &path,
                                                           Prompter &prompter) {
    return writeSubFile(path, cusParaBytes(), "Save system parameter error,file name is null!!",
                        prompter);
}

} // namespace vantor
