/*
 * Implements the two add forms on one base. NumberedAddForm keeps each field's text, filters
 * keystrokes and checks OK, while the LNB and connection forms supply their fields, value lists
 * and digit limits. The subclass constructors run after the base has set the number field to
 * maxNo, then preset every choice field to the first entry of its list; the connection form then
 * overrides Network and LNB Idx with their invalid texts. After validate() passes, value() gives a
 * typed field as an int and a choice as its index in its list.
 */
#include "lnb_forms.h"

#include "connect_editor.h"
#include "network_editor.h"

#include "shell/value_lists.h"

namespace vantor {

namespace {

// Frequencies stay below 65536, so they fit 16 bits (0 .. 65535).
constexpr int64_t kBelow16Bits = 65536;
// Typing into LNB Idx lets through digits below 65 (kLnbIdxLimit + 1); leave() then narrows the
// value to kFirstLnb .. kLastValidLnb.
constexpr int kLnbIdxLimit = 64;

FormMessage invalidFormat() {
    return {QStringLiteral("Invalid format!"), QStringLiteral("WARNING"), PromptIcon::Error};
}

bool endsInDigit(const QString &t) {
    return !t.isEmpty() && t.back().isDigit();
}

// Choice fields take assignments on the command line. LNB Power passes shown = false and has no
// command-line name.
FormField choiceField(int id, const char *label, const char *cli, bool shown = true) {
    return {
        .id = id, .label = label, .cliName = cli, .shown = shown, .choice = true, .assign = true};
}

} // namespace

// The number field starts at maxNo, the proposed place; every other field is filled by the
// subclass constructor.
NumberedAddForm::NumberedAddForm(int numberField, int maxNo, int minNo)
    : numberField_(numberField), maxNo_(maxNo), minNo_(minNo) {
    texts_[numberField] = QString::number(maxNo);
}

// Calls fields() and choices(), which are virtual, so only a subclass constructor can call it
// usefully: from this base constructor those calls would not reach the overrides. A choice field
// with an empty list stays unset.
void NumberedAddForm::presetChoices() {
    for (const FormField &f : fields())
        if (f.choice && !choices(f.id).isEmpty())
            texts_[f.id] = choices(f.id).first();
}

// Choice fields and unknown ids go to typeWithin with no digit rule. The number field uses limit 0
// (digits only, no upper bound), because its range is checked at OK.
TypedText NumberedAddForm::type(int id, const QString &before, const QString &after) const {
    const FormField *f = field(id);
    if (!f || f->choice)
        return typeWithin(id, before, after, {});
    const int64_t limit = id == numberField_ ? 0 : limitOf(id);
    TypedText t =
        typeWithin(id, before, after, [limit](const QString &s) { return digitsBelow(s, limit); });
    // Text that ends in a digit but is no number (a paste) is told, not trimmed.
    if (t.text != after && endsInDigit(after) && !digitsBelow(after, 0)) {
        t.text = before;
        t.cursor = static_cast<int>(before.size());
        t.message = invalidFormat();
    }
    return t;
}

// Checks run in a fixed order: the number range first, then each other field in field order. The
// first failure wins; an empty field returns its id with no message. For example, with maxNo 6 and
// minNo 1, "0", "7" or "x" fails on the number.
std::optional<FormError> NumberedAddForm::validate() {
    bool ok = false;
    const qlonglong no = text(numberField_).toLongLong(&ok);
    if (!ok || no < minNo_ || no > maxNo_)
        return FormError{numberField_, numberRangeMessage(maxNo_, minNo_)};
    for (const FormField &f : fields()) {
        if (f.id == numberField_)
            continue;
        // A choice counts as filled only when its text is an entry of the current list. The
        // connection form's "Invalid Network" is appended to its list, so it passes this check.
        const bool filled = f.choice ? choices(f.id).contains(text(f.id)) : !text(f.id).isEmpty();
        if (!filled)
            return FormError{f.id, std::nullopt};
    }
    return std::nullopt;
}

// For a choice, indexOf gives -1 when the text is not in the list; validate() has already rejected
// that case. Typed text that is not a number reads as 0.
int NumberedAddForm::value(int id) const {
    const FormField *f = field(id);
    if (f && f->choice)
        return static_cast<int>(choices(id).indexOf(text(id)));
    return text(id).toInt();
}

// The three frequencies start at "0", and the two lists then take their first entries.
AddNewLnbForm::AddNewLnbForm(int maxNo, int minNo) : NumberedAddForm(kNo, maxNo, minNo) {
    for (int id : {kLoFreq, kHiFreq, kThresholdFreq})
        texts_[id] = QStringLiteral("0");
    presetChoices();
}

const QList<FormField> &AddNewLnbForm::fieldList() {
    static const QList<FormField> kFields = {
        {.id = kNo, .label = "LNB No.:", .cliName = "at"},
        {.id = kLoFreq, .label = "LoFreq:", .cliName = "LoFreq", .assign = true},
        {.id = kHiFreq, .label = "HiFreq:", .cliName = "HiFreq", .assign = true},
        {.id = kThresholdFreq,
         .label = "Threshold Freq:",
         .cliName = "ThresholdFreq",
         .assign = true},
        choiceField(kLnbType, "LNB Type:", "LNBType"),
        choiceField(kCircularLnbType, "Circular LNB Type:", "CircularLNBType"),
    };
    return kFields;
}

QStringList AddNewLnbForm::choices(int id) const {
    switch (id) {
    case kLnbType:
        return valueLists().listLnbType;
    case kCircularLnbType:
        return valueLists().listDisableEnable;
    default:
        return {};
    }
}

// Only the three frequencies have a limit; any other id gets 0, meaning digits only.
int64_t AddNewLnbForm::limitOf(int id) const {
    return id == kLoFreq || id == kHiFreq || id == kThresholdFreq ? kBelow16Bits : 0;
}

// presetChoices runs first, then Network and LNB Idx are overwritten, so a new connection starts
// with no network and no LNB.
AddNewConnectForm::AddNewConnectForm(int maxNo, int minNo, int groupIdx,
                                     QList<ConnectNetwork> networks)
    : NumberedAddForm(kNo, maxNo, minNo), groupIdx_(groupIdx), networks_(std::move(networks)) {
    presetChoices();
    texts_[kNetwork] = QString::fromLatin1(kInvalidNetwork);
    texts_[kLnbIdx] = QString::fromLatin1(kInvalidLnb);
}

const QList<FormField> &AddNewConnectForm::fieldList() {
    static const QList<FormField> kFields = {
        {.id = kNo, .label = "Connect No.:", .cliName = "at"},
        choiceField(kNetwork, "Network:", "SatName"),
        {.id = kLnbIdx, .label = "LNB Idx:", .cliName = "LNBIdx", .assign = true},
        choiceField(kDiseqcMode, "DiSEqC Mode:", "DiSEqCMode"),
        choiceField(kDiseqcRepeat, "DiSEqC Repeat:", "DiSEqCRepeat"),
        choiceField(kDiseqcPort, "DiSEqC Port:", "DiSEqCPort"),
        choiceField(kTone22K, "Tone22K:", "Tone22K"),
        choiceField(kMotorPosition, "Motor Position:", "MotorPosition"),
        choiceField(kLnbPower, "LNB Power:", nullptr, false),
        choiceField(kUncommitted, "Uncommitted:", "Uncommitted"),
        choiceField(kToneburst, "Toneburstl:", "Toneburst"),
        choiceField(kPolarization, "Polarization:", "Polarization"),
    };
    return kFields;
}

QStringList AddNewConnectForm::choices(int id) const {
    const ValueLists &v = valueLists();
    switch (id) {
    case kNetwork: {
        QStringList names;
        for (const ConnectNetwork &n : networks_)
            names << n.name;
        // The invalid entry is appended last, so its index equals networks_.size(). satNo() maps
        // that index to kNoSatelliteNo.
        return names << QString::fromLatin1(kInvalidNetwork);
    }
    case kDiseqcMode:
        return v.listDiseqcVer;
    case kDiseqcRepeat:
        return v.listRepeat;
    case kDiseqcPort:
        return v.listDiseqcPort;
    case kTone22K:
        return v.listOnOffAuto;
    case kMotorPosition:
        return v.listMotorPos;
    case kLnbPower:
        return v.listNoneOnOff;
    case kUncommitted:
        return v.listUncommitted;
    case kToneburst:
        return v.listOffAB;
    case kPolarization:
        return v.listPolarization;
    default:
        return {};
    }
}

// Every field except LNB Idx follows the base rules.
TypedText AddNewConnectForm::type(int id, const QString &before, const QString &after) const {
    if (id != kLnbIdx)
        return NumberedAddForm::type(id, before, after);
    // Typing into "(Invalid LNB)" replaces it.
    const QString invalid = QString::fromLatin1(kInvalidLnb);
    QString from = before, to = after;
    // When the invalid text is still present and something was typed around it, that text is
    // removed and `from` is cleared, so the typed digits are judged alone. For example, "(Invalid
    // LNB)5" becomes "5".
    if (to != invalid && to.contains(invalid)) {
        to.remove(invalid);
        from.clear();
    }
    // The invalid text on its own is kept as it is, with the cursor at its end.
    if (to == invalid)
        return {to, static_cast<int>(to.size()), std::nullopt};
    TypedText t =
        typeWithin(id, from, to, [](const QString &s) { return digitsBelow(s, kLnbIdxLimit + 1); });
    // As in the base: text that ends in a digit but is not a number restores `before` and reports
    // "Invalid format!".
    if (t.text != to && endsInDigit(to) && !digitsBelow(to, 0))
        return {before, static_cast<int>(before.size()), invalidFormat()};
    return t;
}

// Leaving LNB Idx replaces any value outside kFirstLnb .. kLastValidLnb with the invalid text.
// Text that is not a number reads as 0 and is judged as 0. Leaving is never blocked.
std::optional<FormError> AddNewConnectForm::leave(int id) {
    if (id == kLnbIdx) {
        const int v = text(kLnbIdx).toInt();
        if (v < kFirstLnb || v > kLastValidLnb)
            setText(kLnbIdx, QString::fromLatin1(kInvalidLnb));
    }
    return std::nullopt;
}

// Both the appended invalid entry and -1 fall outside networks_ and give kNoSatelliteNo.
int AddNewConnectForm::satNo() const {
    const int at = value(kNetwork);
    return at >= 0 && at < networks_.size() ? networks_[at].satNo : kNoSatelliteNo;
}

// Text that is not a number, such as "(Invalid LNB)", or a value outside 0 .. 255 gives 0.
int AddNewConnectForm::lnbIdx() const {
    bool ok = false;
    const int v = text(kLnbIdx).toInt(&ok);
    return ok && v >= 0 && v < 256 ? v : 0;
}

} // namespace vantor
