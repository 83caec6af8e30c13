#include "lnb_forms.h"

#include "connect_editor.h"
#include "network_editor.h"

#include "shell/value_lists.h"

namespace vantor {

namespace {

constexpr int64_t kBelow16Bits = 65536;
constexpr int kLnbIdxLimit = 64;

FormMessage invalidFormat() {
    return {QStringLiteral("Invalid format!"), QStringLiteral("WARNING"), PromptIcon::Error};
}

bool endsInDigit(const QString &t) {
    return !t.isEmpty() && t.back().isDigit();
}

FormField choiceField(int id, const char *label, const char *cli, bool shown = true) {
    return {
        .id = id, .label = label, .cliName = cli, .shown = shown, .choice = true, .assign = true};
}

} // namespace

NumberedAddForm::NumberedAddForm(int numberField, int maxNo, int minNo)
    : numberField_(numberField), maxNo_(maxNo), minNo_(minNo) {
    texts_[numberField] = QString::number(maxNo);
}

void NumberedAddForm::presetChoices() {
    for (const FormField &f : fields())
        if (f.choice && !choices(f.id).isEmpty())
            texts_[f.id] = choices(f.id).first();
}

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

std::optional<FormError> NumberedAddForm::validate() {
    bool ok = false;
    const qlonglong no = text(numberField_).toLongLong(&ok);
    if (!ok || no < minNo_ || no > maxNo_)
        return FormError{numberField_, numberRangeMessage(maxNo_, minNo_)};
    for (const FormField &f : fields()) {
        if (f.id == numberField_)
            continue;
        const bool filled = f.choice ? choices(f.id).contains(text(f.id)) : !text(f.id).isEmpty();
        if (!filled)
            return FormError{f.id, std::nullopt};
    }
    return std::nullopt;
}

int NumberedAddForm::value(int id) const {
    const FormField *f = field(id);
    if (f && f->choice)
        return static_cast<int>(choices(id).indexOf(text(id)));
    return text(id).toInt();
}

AddNewLnbForm::AddNewLnbForm(int maxNo, int minNo) : NumberedAddForm(No, maxNo, minNo) {
    for (int id : {LoFreq, HiFreq, ThresholdFreq})
        texts_[id] = QStringLiteral("0");
    presetChoices();
}

const QList<FormField> &AddNewLnbForm::fieldList() {
    static const QList<FormField> fields = {
        {.id = No, .label = "LNB No.:", .cliName = "at"},
        {.id = LoFreq, .label = "LoFreq:", .cliName = "LoFreq", .assign = true},
        {.id = HiFreq, .label = "HiFreq:", .cliName = "HiFreq", .assign = true},
        {.id = ThresholdFreq,
         .label = "Threshold Freq:",
         .cliName = "ThresholdFreq",
         .assign = true},
        choiceField(LnbType, "LNB Type:", "LNBType"),
        choiceField(CircularLnbType, "Circular LNB Type:", "CircularLNBType"),
    };
    return fields;
}

QStringList AddNewLnbForm::choices(int id) const {
    switch (id) {
    case LnbType:
        return valueLists().ListLnbType;
    case CircularLnbType:
        return valueLists().ListDisableEnable;
    default:
        return {};
    }
}

int64_t AddNewLnbForm::limitOf(int id) const {
    return id == LoFreq || id == HiFreq || id == ThresholdFreq ? kBelow16Bits : 0;
}

AddNewConnectForm::AddNewConnectForm(int maxNo, int minNo, int groupIdx,
                                     QList<ConnectNetwork> networks)
    : NumberedAddForm(No, maxNo, minNo), groupIdx_(groupIdx), networks_(std::move(networks)) {
    presetChoices();
    texts_[Network] = QString::fromLatin1(kInvalidNetwork);
    texts_[LnbIdx] = QString::fromLatin1(kInvalidLnb);
}

const QList<FormField> &AddNewConnectForm::fieldList() {
    static const QList<FormField> fields = {
        {.id = No, .label = "Connect No.:", .cliName = "at"},
        choiceField(Network, "Network:", "SatName"),
        {.id = LnbIdx, .label = "LNB Idx:", .cliName = "LNBIdx", .assign = true},
        choiceField(DiseqcMode, "DiSEqC Mode:", "DiSEqCMode"),
        choiceField(DiseqcRepeat, "DiSEqC Repeat:", "DiSEqCRepeat"),
        choiceField(DiseqcPort, "DiSEqC Port:", "DiSEqCPort"),
        choiceField(Tone22K, "Tone22K:", "Tone22K"),
        choiceField(MotorPosition, "Motor Position:", "MotorPosition"),
        choiceField(LnbPower, "LNB Power:", nullptr, false),
        choiceField(Uncommitted, "Uncommitted:", "Uncommitted"),
        choiceField(Toneburst, "Toneburstl:", "Toneburst"),
        choiceField(Polarization, "Polarization:", "Polarization"),
    };
    return fields;
}

QStringList AddNewConnectForm::choices(int id) const {
    const ValueLists &v = valueLists();
    switch (id) {
    case Network: {
        QStringList names;
        for (const ConnectNetwork &n : networks_)
            names << n.name;
        return names << QString::fromLatin1(kInvalidNetwork);
    }
    case DiseqcMode:
        return v.ListDiseqcVer;
    case DiseqcRepeat:
        return v.ListRepeat;
    case DiseqcPort:
        return v.ListDiseqcPort;
    case Tone22K:
        return v.ListOnOffAuto;
    case MotorPosition:
        return v.ListMotorPos;
    case LnbPower:
        return v.ListNoneOnOff;
    case Uncommitted:
        return v.ListUncommitted;
    case Toneburst:
        return v.ListOffAB;
    case Polarization:
        return v.ListPolarization;
    default:
        return {};
    }
}

TypedText AddNewConnectForm::type(int id, const QString &before, const QString &after) const {
    if (id != LnbIdx)
        return NumberedAddForm::type(id, before, after);
    // Typing into "(Invalid LNB)" replaces it.
    const QString invalid = QString::fromLatin1(kInvalidLnb);
    QString from = before, to = after;
    if (to != invalid && to.contains(invalid)) {
        to.remove(invalid);
        from.clear();
    }
    if (to == invalid)
        return {to, static_cast<int>(to.size()), std::nullopt};
    TypedText t =
        typeWithin(id, from, to, [](const QString &s) { return digitsBelow(s, kLnbIdxLimit + 1); });
    if (t.text != to && endsInDigit(to) && !digitsBelow(to, 0))
        return {before, static_cast<int>(before.size()), invalidFormat()};
    return t;
}

std::optional<FormError> AddNewConnectForm::leave(int id) {
    if (id == LnbIdx) {
        const int v = text(LnbIdx).toInt();
        if (v < kFirstLnb || v > kLastValidLnb)
            setText(LnbIdx, QString::fromLatin1(kInvalidLnb));
    }
    return std::nullopt;
}

int AddNewConnectForm::satNo() const {
    const int at = value(Network);
    return at >= 0 && at < networks_.size() ? networks_[at].satNo : kNoSatelliteNo;
}

int AddNewConnectForm::lnbIdx() const {
    bool ok = false;
    const int v = text(LnbIdx).toInt(&ok);
    return ok && v >= 0 && v < 256 ? v : 0;
}

} // namespace vantor
