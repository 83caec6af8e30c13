/*
 * Lookup tables for the three parameter groups and three value types, indexed by their enum
 * values. The name and integer conversions return nothing for input outside them.
 */
#include "sys_param.h"

namespace vantor {

namespace {

constexpr std::array<ParamGroupInfo, kParamGroupCount> kGroupInfo = {{
    {"Setting", "Setting Parameter", "SETTPARA"},
    {"UsrIf", "UsrIf Parameter", "USRIFPARA"},
    {"Customize", "Customize parameter", "CUSTOMIZEPARA"},
}};

constexpr std::array<const char *, 3> kTypeNames = {"Item", "String", "Integer"};

} // namespace

const ParamGroupInfo &paramGroupInfo(ParamGroup group) {
    return kGroupInfo[groupIndex(group)];
}

std::optional<ParamGroup> paramGroupByName(const QString &name) {
    for (ParamGroup g : kParamGroups)
        if (name.compare(QLatin1String(paramGroupInfo(g).name), Qt::CaseInsensitive) == 0)
            return g;
    return std::nullopt;
}

QString paramTypeName(ParamType type) {
    // type must be 0..2; integer codes are checked into that range by paramTypeFromInt.
    return QLatin1String(kTypeNames[static_cast<int>(type)]);
}

std::optional<ParamType> paramTypeFromInt(int code) {
    if (code < 0 || code > 2)
        return std::nullopt;
    return static_cast<ParamType>(code);
}

} // namespace vantor
