/*
 * Holds the shared form machinery (field lookup, length-limited typing, the default no-op leave)
 * and the move-to form. The move-to form accepts a number or blank text while it is typed in, then
 * validate rounds the number and checks it against the range before setting target. Read target
 * only after validate returns nothing.
 */
#include "edit_form.h"

#include "typing.h"

#include <cmath>

#include <QRegularExpression>

namespace vantor {

FormMessage numberRangeMessage(int maxNo, int minNo) {
    // The maximum comes first in the text, as the parameter order gives it.
    return {QStringLiteral("The No. :") + QString::number(maxNo) + QStringLiteral(" to ") +
                QString::number(minNo) + QStringLiteral("."),
            QStringLiteral("Warning!!"), PromptIcon::None};
}

bool digitsBelow(const QString &t, int64_t limit) {
    // Only digits or nothing pass, so a sign or a point fails at once.
    static const QRegularExpression kDigits(QStringLiteral("^\\d*$"));
    if (!kDigits.match(t).hasMatch())
        return false;
    if (t.isEmpty() || limit == 0)
        return true;
    bool ok = false;
    // Text that overflows a long long fails to parse and is refused. The bound is strict: with
    // limit 65536, "65535" passes and "65536" does not.
    const qlonglong v = t.toLongLong(&ok);
    return ok && v < limit;
}

const FormField *EditForm::field(int id) const {
    for (const FormField &f : fields())
        if (f.id == id)
            return &f;
    return nullptr;
}

TypedText EditForm::typeWithin(int id, const QString &before, const QString &after,
                               const std::function<bool(const QString &)> &accepts) const {
    const FormField *f = field(id);
    // An unknown id or a zero maxLength puts no limit on length.
    const int max = f ? f->maxLength : 0;
    const Admitted a = admitTyping(before, after, [&](const QString &t) {
        return (max <= 0 || t.size() <= max) && (!accepts || accepts(t));
    });
    return {a.text, a.cursor, std::nullopt};
}

TypedText EditForm::type(int id, const QString &before, const QString &after) const {
    return typeWithin(id, before, after, {});
}

std::optional<FormError> EditForm::leave(int) {
    return std::nullopt;
}

ChannelMoveToForm::ChannelMoveToForm(QString label, int minNo, int maxNo, int current)
    : label_(std::move(label)), minNo_(minNo), maxNo_(maxNo), current_(current) {
    // The label text is kept in a member, so the const char* in the field stays valid for the
    // form's lifetime; fields_ must therefore be built after it.
    currentLabel_ = label_.isEmpty() ? QByteArray("Current Channel:") : (label_ + ":").toUtf8();
    fields_ = {
        {.id = kCurrent, .label = currentLabel_.constData(), .readOnly = true},
        {.id = kMoveTo, .label = "Move To:", .maxLength = 4, .cliName = "TO", .operand = true},
    };
    texts_[kCurrent] = QString::number(current);
}

TypedText ChannelMoveToForm::type(int id, const QString &before, const QString &after) const {
    // The read-only current field keeps its text whatever is typed.
    if (id != kMoveTo)
        return {before, 0, std::nullopt};
    TypedText t = typeWithin(id, before.trimmed(), after.trimmed(), [](const QString &s) {
        return s.isEmpty() || parseDecimal(s).has_value();
    });
    return t;
}

std::optional<FormError> ChannelMoveToForm::validate() {
    const auto v = parseDecimal(text(kMoveTo));
    // Rounded as the old runtime rounds: halves to the even number.
    const double rounded = v ? std::nearbyint(*v) : 0;
    if (!v || rounded < minNo_ || rounded > maxNo_) {
        const QString range = QString::number(minNo_) + QStringLiteral(" to ") +
                              QString::number(maxNo_) + QStringLiteral(".");
        const QString text =
            label_.isEmpty()
                ? QStringLiteral("The channel only can move to ") + range
                : QStringLiteral("The ") + label_ + QStringLiteral(" only can move to ") + range;
        return FormError{kMoveTo, FormMessage{text, QStringLiteral("Warning!!"), PromptIcon::None}};
    }
    // target_ is set only when the value is in range; a failed validate leaves the previous
    // target.
    target_ = static_cast<int>(rounded);
    return std::nullopt;
}

} // namespace vantor
