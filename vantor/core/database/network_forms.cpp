/*
 * Runs the add-a-DVB-S-network form. The constructor puts the highest allowed place into "No.:"
 * and zeroes the tuner and NIM fields. type() filters each keystroke, and leave() checks or trims
 * a field when focus leaves it. validate() runs the OK checks in a fixed order and stops at the
 * first failure. The result accessors parse the field texts again, so they are meant for use after
 * validate() has accepted the form, which is also when the longitude text has been cut to one
 * decimal digit.
 */
#include "network_forms.h"

#include "editing/cell_rules.h"
#include "editing/typing.h"
#include "name_codec.h"

#include <cmath>

namespace vantor {

namespace {

const QString kWarningTitle = QStringLiteral("WARNING");

// The shared "Invalid format!" error, used for a longitude or tuner text that does not parse as a
// number.
FormMessage invalidFormat() {
    return {QStringLiteral("Invalid format!"), kWarningTitle, PromptIcon::Error};
}

// Whole means it parses as a decimal and has no point, so "12" passes but "12.0" is refused.
bool isWhole(const QString &t) {
    return parseDecimal(t).has_value() && !t.contains(QLatin1Char('.'));
}

} // namespace

AddNewNetworkForm::AddNewNetworkForm(int maxNo, int minNo,
                                     std::function<bool(const QString &)> nameTaken)
    : maxNo_(maxNo), minNo_(minNo), nameTaken_(std::move(nameTaken)) {
    texts_[kNo] = QString::number(maxNo);
    texts_[kTunerNo] = QStringLiteral("0");
    texts_[kNimNo] = QStringLiteral("0");
}

const QList<FormField> &AddNewNetworkForm::fieldList() {
    static const QList<FormField> kFields = {
        {.id = kNo, .label = "No.:", .maxLength = 6, .cliName = "at"},
        {.id = kSatelliteName, .label = "Satellite Name:", .cliName = "NAME", .operand = true},
        {.id = kLongitude, .label = "Longitude:", .maxLength = 6, .cliName = "longitude"},
        {.id = kTunerNo, .label = "Tuner No:", .cliName = "tuner"},
        {.id = kNimNo, .label = "NIM No:", .shown = false},
    };
    return kFields;
}

TypedText AddNewNetworkForm::type(int id, const QString &before, const QString &after) const {
    switch (id) {
    case kNo:
        // An empty text is let through so the user can clear the field while typing; validate()
        // then refuses the empty or out-of-range number.
        return typeWithin(id, before, after,
                          [](const QString &t) { return t.isEmpty() || isWhole(t); });
    case kSatelliteName: {
        TypedText t = typeWithin(id, before, after, [](const QString &s) {
            return !hasQuote(s) && textFitsField(s, QString::number(kNetworkNameLimit));
        });
        // The quote warning is raised only by the edit that brings a quote in, not again while one
        // is already there.
        if (hasQuote(after) && !hasQuote(before))
            t.message = FormMessage{QStringLiteral("Don't allow input {',\"} character!!"),
                                    QStringLiteral("Warning"), PromptIcon::Information};
        return t;
    }
    case kTunerNo:
        // 0 or 1: the record's two-bit field would keep anything else as another tuner.
        return typeWithin(id, before, after, [](const QString &t) {
            return t.isEmpty() || (isWhole(t) && *parseDecimal(t) >= 0 && *parseDecimal(t) <= 1);
        });
    default:
        return typeWithin(id, before, after, {});
    }
}

// Only the name, longitude and tuner fields have leave checks; an empty longitude passes here and
// is refused later by validate().
std::optional<FormError> AddNewNetworkForm::leave(int id) {
    const QString t = text(id);
    switch (id) {
    case kSatelliteName:
        setText(id, t.left(18));
        return std::nullopt;
    case kLongitude: {
        if (t.isEmpty())
            return std::nullopt;
        const auto v = parseDecimal(t);
        if (!v)
            return FormError{id, invalidFormat()};
        if (std::fabs(*v) > kLongitudeLimit)
            return FormError{
                id, FormMessage{QStringLiteral("Overflow!!\r\nLongitude range is (-") +
                                    QString::number(kLongitudeLimit) + QStringLiteral(") - (+") +
                                    QString::number(kLongitudeLimit) + QStringLiteral(")"),
                                kWarningTitle, PromptIcon::Warning}};
        return std::nullopt;
    }
    case kTunerNo: {
        const auto v = parseDecimal(t);
        if (!v)
            return FormError{id, invalidFormat()};
        if (*v > 1)
            return FormError{id, FormMessage{QStringLiteral("Overflow!!\r\nTunerNo range is 0 - 1"),
                                             kWarningTitle, PromptIcon::Warning}};
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The checks run in this order, and the first failure returns that field's error, sometimes with
// no message: number range, longitude present, parsable and in range, name present, tuner present,
// no apostrophe in the name, name not taken.
std::optional<FormError> AddNewNetworkForm::validate() {
    const auto no = parseDecimal(text(kNo));
    if (!no || *no < minNo_ || *no > maxNo_)
        return FormError{kNo, numberRangeMessage(maxNo_, minNo_)};
    QString lon = text(kLongitude);
    if (lon.isEmpty())
        return FormError{kLongitude, std::nullopt};
    const auto v = parseDecimal(lon);
    if (!v)
        return FormError{kLongitude, invalidFormat()};
    if (std::fabs(*v) > kLongitudeLimit)
        return FormError{kLongitude,
                         FormMessage{QStringLiteral("Overflow!!\r\nLongitude range is between -") +
                                         QString::number(kLongitudeLimit) +
                                         QStringLiteral(" and ") + QString::number(kLongitudeLimit),
                                     kWarningTitle, PromptIcon::Warning}};
    // Cuts the text to one digit after the point, so "12.345" becomes "12.3"; a text without a
    // point is left as it is.
    if (const qsizetype dot = lon.indexOf(QLatin1Char('.')); dot >= 0)
        setText(kLongitude, lon.left(dot + 2));
    const QString name = text(kSatelliteName).trimmed();
    if (name.isEmpty())
        return FormError{kSatelliteName, std::nullopt};
    if (text(kTunerNo).isEmpty())
        return FormError{kTunerNo, std::nullopt};
    if (name.contains(QLatin1Char('\'')))
        return FormError{kSatelliteName, std::nullopt};
    if (nameTaken_ && nameTaken_(name))
        return FormError{kSatelliteName, FormMessage{QStringLiteral("Satellite Name:") + name +
                                                         QStringLiteral("  has Exist!"),
                                                     {},
                                                     PromptIcon::Warning}};
    return std::nullopt;
}

double AddNewNetworkForm::longitude() const {
    const auto v = parseDecimal(text(kLongitude));
    // Rounds to tenths, for example 12.34 to 12.3; an unparsable or empty text gives 0.0.
    return v ? std::round(*v * 10.0) / 10.0 : 0.0;
}

int AddNewNetworkForm::number() const {
    const auto v = parseDecimal(text(kNo));
    // Rounds to the nearest whole number; a text that does not parse gives 0.
    return v ? static_cast<int>(std::nearbyint(*v)) : 0;
}

} // namespace vantor
