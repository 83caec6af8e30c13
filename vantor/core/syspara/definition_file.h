// The definition files: "Config/SysPara.cfg" (working definitions) and
// "Config/DefaultSysPara.cfg" (factory definitions), one key PARAM per group in sections
// SETTPARA, USRIFPARA and CUSTOMIZEPARA, read and written through the INI module.
#pragma once

#include "sys_param.h"

#include <QString>
#include <array>
#include <optional>

namespace vantor {

class Prompter;

inline constexpr const char *kSysParaDefinitionFile = "SysPara.cfg";
inline constexpr const char *kDefaultSysParaDefinitionFile = "DefaultSysPara.cfg";
inline constexpr const char *kDefinitionKey = "PARAM";

struct ParamDefinitions {
    ParamGroups groups;
    // The stored value of a group that failed to parse: the group stays empty, and a write
    // puts this text back so that no failed group is ever replaced by an empty one.
    std::array<std::optional<QString>, kParamGroupCount> unparsed;

    bool allParsed() const {
        for (const auto &u : unparsed)
            if (u)
                return false;
        return true;
    }
};

// Loads the three groups. A group whose value fails shows its message (warning, title "Pase
// System parameter error") and stays empty. A file without UsrIf definitions takes the
// default ones.
ParamDefinitions loadDefinitionFile(const QString &path, Prompter &prompter);

// Writes the three groups (sections in the order SETTPARA, USRIFPARA, CUSTOMIZEPARA for a
// new file; other lines of an existing file are kept). False when the file cannot be
// written.
bool writeDefinitionFile(const QString &path, const ParamDefinitions &defs);

// Before the definitions are first loaded: "SysPara.cfg" is copied from
// "DefaultSysPara.cfg" when it does not exist, and loses any read-only mark.
void ensureWorkingDefinitionFile(const QString &configFolder);

} // namespace vantor
