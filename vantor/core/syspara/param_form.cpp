/*
 * Moves one parameter between SysParam and the editable form, and validates the form before a
 * commit. checkParamForm reports the first failing field in form order together with its message;
 * the definition manager shows the message and gives that field the focus. paramFromForm trusts
 * fields that have passed the checks, and it resets the value and text. addFormItem guards each
 * choice as it is added, so the choices in a form are unique, trimmed and free of separators.
 */
#include "param_form.h"

#include "param_definitions.h"
#include "shell/prompter.h"

namespace vantor {

namespace {

std::optional<int> wholeNumber(const QString &text) {
    bool ok = false;
    // Surrounding spaces are allowed; any other non-numeric text gives nothing.
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

ParamForm paramForm(const SysParam &p, int index) {
    ParamForm f;
    f.position = QString::number(index);
    // The new position starts equal to the current one, so an untouched form leaves the parameter
    // where it is.
    f.newPosition = f.position;
    f.name = p.name;
    f.typeIndex = static_cast<int>(p.type);
    f.length = QString::number(p.length);
    f.items = p.items;
    f.visible = p.visible;
    f.editable = p.editable;
    return f;
}

QString lengthUnit(int typeIndex) {
    return typeIndex == static_cast<int>(ParamType::String) ? QStringLiteral("BYTE")
                                                            : QStringLiteral("BIT");
}

std::optional<ParamFormFailure> checkParamForm(const ParamForm &form, int count) {
    // With count 0, no position passes the range checks below.
    const QString range = QStringLiteral(" out of range(0-%1)!").arg(count - 1);
    const auto position = wholeNumber(form.position);
    if (!position || *position < 0 || *position >= count)
        return ParamFormFailure{ParamFormField::Position,
                                QStringLiteral("'Parameter idx'") + range};
    const auto newPosition = wholeNumber(form.newPosition);
    if (!newPosition || *newPosition < 0 || *newPosition >= count)
        return ParamFormFailure{ParamFormField::NewPosition,
                                QStringLiteral("'Parameter New Idx'") + range};
    const QString name = form.name.trimmed();
    if (name.isEmpty())
        return ParamFormFailure{ParamFormField::Name,
                                QStringLiteral("'Parameter Name' can not be empty!")};
    if (!isStorableName(name))
        return ParamFormFailure{ParamFormField::Name,
                                QStringLiteral("'Parameter Name' can not contain '.' or ';'!")};
    // The length is measured after trimming, the same text that paramFromForm stores.
    if (name.size() > kMaxParamNameLength)
        return ParamFormFailure{ParamFormField::Name,
                                QStringLiteral("'Parameter Name' is longer than %1 characters!")
                                    .arg(kMaxParamNameLength)};
    const auto type = paramTypeFromInt(form.typeIndex);
    if (!type)
        return ParamFormFailure{ParamFormField::Type,
                                QStringLiteral("Please select the 'Parameter Type'!")};
    const auto length = wholeNumber(form.length);
    if (!length || *length <= 0)
        return ParamFormFailure{ParamFormField::Length,
                                QStringLiteral("'Parameter Lenght(BIT)' Must > 0!")};
    // The limit depends on the unit: bytes for a String, bits for Item and Integer.
    const int maxLength = *type == ParamType::String ? kMaxStringBytes : kMaxFieldBits;
    if (*length > maxLength)
        return ParamFormFailure{ParamFormField::Length,
                                QStringLiteral("'Parameter Lenght(%1)' Must <= %2!")
                                    .arg(lengthUnit(form.typeIndex))
                                    .arg(maxLength)};
    // An Item needs at least one choice and no more than its width can number. For example, 2 bits
    // allow up to 4 choices, so a fifth choice fails here.
    if (*type == ParamType::Item &&
        (form.items.isEmpty() || uint64_t(form.items.size()) > (uint64_t(1) << *length)))
        return ParamFormFailure{
            ParamFormField::Items,
            QStringLiteral("Item List out of range,Please modify 'Parameter Lenght(BIT)'!")};
    return std::nullopt;
}

SysParam paramFromForm(const ParamForm &form) {
    SysParam p;
    p.name = form.name.trimmed();
    // The Item fallback only matters for a form that skipped checkParamForm, which rejects an
    // unknown type.
    p.type = paramTypeFromInt(form.typeIndex).value_or(ParamType::Item);
    p.length = form.length.trimmed().toInt();
    // Choices are kept only for an Item; String and Integer parameters drop them.
    if (p.type == ParamType::Item)
        p.items = form.items;
    p.visible = form.visible;
    p.editable = form.editable;
    return p;
}

bool addFormItem(QStringList &items, const QString &item, Prompter &prompter) {
    const QString t = item.trimmed();
    if (t.isEmpty())
        return false;
    // The duplicate check compares the trimmed text, with case significant, so "On" and "on" are
    // both accepted.
    if (items.contains(t)) {
        prompter.tell(QStringLiteral("Then Item Name:") + t + QStringLiteral("already exists!"));
        return false;
    }
    if (!isStorableItem(t)) {
        prompter.tell(QStringLiteral("'Item Name' can not contain '.', ';' or ','!"));
        return false;
    }
    items << t;
    return true;
}

} // namespace vantor
