// The definition manager's parameter form: its fields as typed, and the checks that a
// parameter passes before it replaces the one in the list ("modify Sure").
#pragma once

#include "sys_param.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vantor {

class Prompter;

struct ParamForm {
    QString position;    // "Parameter idx:" (shown, not typed)
    QString newPosition; // "Parameter New Idx:"
    QString name;        // "Parameter Name:"
    int typeIndex = -1;  // "Parameter Type:" 0 Item, 1 String, 2 Integer; -1 none chosen
    QString length;      // "Parameter Lenght:", BIT for Item and Integer, BYTE for String
    QStringList items;   // the Item's choices
    bool visible = true;
    bool editable = true;
};

enum class ParamFormField { Position, NewPosition, Name, Type, Length, Items };

struct ParamFormFailure {
    ParamFormField field; // gets the focus
    QString message;
};

// The form of the parameter at `index`.
ParamForm paramForm(const SysParam &p, int index);
// "BIT" or "BYTE" for the type chosen.
QString lengthUnit(int typeIndex);

// The first failing check, in the order of the form; `count` is the number of parameters in
// the list (positions run 0 .. count - 1).
std::optional<ParamFormFailure> checkParamForm(const ParamForm &form, int count);
// The parameter the form describes (value 0, text "").
SysParam paramFromForm(const ParamForm &form);

// The item editor's "&Add": the trimmed item is appended unless it is blank, already listed
// or not storable (each with its message). True when it was appended.
bool addFormItem(QStringList &items, const QString &item, Prompter &prompter);

} // namespace vantor
