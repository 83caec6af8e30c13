// One group's definitions as the definition file stores them (key PARAM of the group's
// section): parameters separated by ";", each six fields separated by ".": name, type, width
// in bits (a String's bytes times 8), visible "1"/"0", editable "1"/"0", and the Item's
// choices separated by ",".
#pragma once

#include "sys_param.h"

#include <QString>

namespace vantor {

inline constexpr const char *kDefinitionErrorTitle = "Pase System parameter error";

// The UsrIf definitions used when a definition file has none.
inline constexpr const char *kDefaultUsrIfDefinitions =
    "LogoIndex:.2.8.1.1.;ObjectColor:.1.288.0.0.;FavGroup1:.1.72.1.1.;FavGroup2:.1.72.1.1.;"
    "FavGroupe3:.1.72.1.1.;FavGroup4:.1.72.1.1.;BannerTimeout:.2.8.1.1.";

struct DefinitionParse {
    ParamList params; // empty when the value failed
    QString error;    // the message of the first failing entry, empty when the value parsed
    bool ok() const { return error.isEmpty(); }
};

// Values start as 0 and "". An empty value is an empty group. A failure (an entry without
// exactly six fields, a type or width that is not a number or out of range, a value with
// no entries) leaves the group empty.
DefinitionParse parseDefinitions(const QString &value);

QString formatDefinitions(const ParamList &params);

// Whether the text can be stored in a definition file: names never hold "." or ";", and
// choices neither of those nor ",".
bool isStorableName(const QString &name);
bool isStorableItem(const QString &item);

} // namespace vantor
