// The parameter records of the system and customer parameter files: three groups of
// definitions (name, type, width, visibility, choices) each carrying its current value.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace vantor {

enum class ParamType : int { Item = 0, String = 1, Integer = 2 };

// In the order of the group selector.
enum class ParamGroup : int { Setting = 0, UsrIf = 1, Customize = 2 };
inline constexpr int kParamGroupCount = 3;
inline constexpr std::array<ParamGroup, kParamGroupCount> kParamGroups = {
    ParamGroup::Setting, ParamGroup::UsrIf, ParamGroup::Customize};

inline constexpr int kMaxParamsPerGroup = 500;
inline constexpr int kMaxParamNameLength = 50;
// Item and Integer widths in bits.
inline constexpr int kMaxFieldBits = 32;
// A String's width in bytes; wider ones would only make blocks no share bank can hold.
inline constexpr int kMaxStringBytes = 65535;

struct SysParam {
    QString name;
    ParamType type = ParamType::Item;
    int length = 0; // Item, Integer: bits; String: bytes
    QStringList items;
    bool visible = true;
    bool editable = true;
    uint32_t value = 0; // Item: index of the choice; Integer: the number
    QString text;       // String: the value

    // Value and text back to 0 and "".
    void resetValue() {
        value = 0;
        text.clear();
    }
};

using ParamList = QList<SysParam>;
// Indexed by groupIndex().
using ParamGroups = std::array<ParamList, kParamGroupCount>;

struct ParamGroupInfo {
    const char *name;         // "Setting": the command line's GROUP
    const char *selectorText; // "Setting Parameter"
    const char *section;      // "SETTPARA" in the definition file
};

const ParamGroupInfo &paramGroupInfo(ParamGroup group);
inline int groupIndex(ParamGroup group) {
    return static_cast<int>(group);
}
// "Setting", "UsrIf" or "Customize", compared without regard to case.
std::optional<ParamGroup> paramGroupByName(const QString &name);

// "Item", "String", "Integer".
QString paramTypeName(ParamType type);
std::optional<ParamType> paramTypeFromInt(int code);

} // namespace vantor
