/*
 * Backs the add-transponder dialog: sysType 0 selects the DVB S fields, 1 the DVB T fields, and
 * any other value none. Choice fields draw from the shared value lists or, for SatName, from the
 * networks handed in; typed fields accept digits below a per-field bound. The constructor seeds
 * every text, type() filters keystrokes, leave() holds focus on empty frequency and symbol-rate
 * fields, and validate() checks fields in order. value() and satId() then read the results, with
 * choice fields giving list positions.
 */
#include "transponder_forms.h"

#include "shell/value_lists.h"

namespace vantor {

namespace {

// Exclusive upper bounds: 65536 allows at most 65535, and 16777216 allows at most 16777215.
constexpr int64_t kBelow16Bits = 65536;
constexpr int64_t kBelow24Bits = 16777216;

int64_t limitOf(int id) {
    switch (id) {
    case AddNewTransportForm::kFreqS:
    case AddNewTransportForm::kSymbolRate:
    case AddNewTransportForm::kOnid:
    case AddNewTransportForm::kTsid:
        return kBelow16Bits;
    case AddNewTransportForm::kFrequency:
        return kBelow24Bits;
    default:
        return 0;
    }
}

// ONID and TSID are hidden but still assigned and validated; the constructor seeds them with "0"
// so validate passes. SatName has no command-line name.
const QList<FormField> &dvbsFields() {
    static const QList<FormField> kFields = {
        {.id = AddNewTransportForm::kTpNo, .label = "TP No.:", .cliName = "at"},
        {.id = AddNewTransportForm::kFreqS,
         .label = "Frequency(KHz):",
         .cliName = "Frequency",
         .assign = true},
        {.id = AddNewTransportForm::kSymbolRate,
         .label = "Symbol Rate:",
         .maxLength = 5,
         .cliName = "SymbolRate",
         .assign = true},
        {.id = AddNewTransportForm::kSatName, .label = "SatName:", .choice = true},
        {.id = AddNewTransportForm::kPolarization,
         .label = "Polarization:",
         .cliName = "Polarization",
         .choice = true,
         .assign = true},
        {.id = AddNewTransportForm::kOnid,
         .label = "ONID:",
         .maxLength = 5,
         .cliName = "OrgNID",
         .shown = false,
         .assign = true},
        {.id = AddNewTransportForm::kTsid,
         .label = "TSID:",
         .maxLength = 5,
         .cliName = "TSID",
         .shown = false,
         .assign = true},
    };
    return kFields;
}

const QList<FormField> &dvbtFields() {
    // Every DVB T field after frequency is a choice field that is also assigned.
    auto list = [](int id, const char *label, const char *cli) {
        return FormField{.id = id, .label = label, .cliName = cli, .choice = true, .assign = true};
    };
    static const QList<FormField> kFields = {
        {.id = AddNewTransportForm::kTpNo, .label = "TP No.:", .cliName = "at"},
        {.id = AddNewTransportForm::kFrequency,
         .label = "Frequency(KHz):",
         .cliName = "Frequency",
         .assign = true},
        list(AddNewTransportForm::kBandwidth, "Band Width(MHz):", "SymbolRate"),
        list(AddNewTransportForm::kConstellation, "Constellation", "Const"),
        list(AddNewTransportForm::kHpCodeRate, "HP Code Rate", "HPCodeRate"),
        list(AddNewTransportForm::kLpCodeRate, "LP Code Rate", "LPCodeRate"),
        list(AddNewTransportForm::kGi, "GI", "GI"),
        list(AddNewTransportForm::kFft, "FFT", "FFT"),
        list(AddNewTransportForm::kHierarchy, "Hierarchy", "Hierarchy"),
    };
    return kFields;
}

// SatName returns nullptr here because choices() serves it from networks_.
const QStringList *listOf(int id) {
    const ValueLists &v = valueLists();
    switch (id) {
    case AddNewTransportForm::kPolarization:
        return &v.listHv;
    case AddNewTransportForm::kBandwidth:
        return &v.listBandwidth;
    case AddNewTransportForm::kConstellation:
        return &v.listConstellation;
    case AddNewTransportForm::kHpCodeRate:
    case AddNewTransportForm::kLpCodeRate:
        return &v.listCodeRate;
    case AddNewTransportForm::kGi:
        return &v.listGuard;
    case AddNewTransportForm::kFft:
        return &v.listFft;
    case AddNewTransportForm::kHierarchy:
        return &v.listHierarchy;
    default:
        return nullptr;
    }
}

} // namespace

// Names are trimmed before matching, so texts and choices compare trimmed names. If satId matches
// no network, SatName starts empty and validate rejects it until a name is picked. Each
// list-backed choice field of the frame starts on its list's first entry.
AddNewTransportForm::AddNewTransportForm(int sysType, int maxNo, int minNo, int satId,
                                         QList<NetworkChoice> networks)
    : sysType_(sysType), maxNo_(maxNo), minNo_(minNo), satId_(satId),
      networks_(std::move(networks)) {
    texts_[kTpNo] = QString::number(maxNo);
    for (NetworkChoice &n : networks_)
        n.name = n.name.trimmed();
    for (const NetworkChoice &n : networks_)
        if (n.satNo == satId)
            texts_[kSatName] = n.name;
    texts_[kOnid] = QStringLiteral("0");
    texts_[kTsid] = QStringLiteral("0");
    for (const FormField &f : fields())
        if (const QStringList *l = listOf(f.id); l && !l->isEmpty())
            texts_[f.id] = l->first();
}

QString AddNewTransportForm::frame() const {
    switch (sysType_) {
    case 0:
        return QStringLiteral("DVB S");
    case 1:
        return QStringLiteral("DVB T");
    default:
        return {};
    }
}

const QList<FormField> &AddNewTransportForm::fields() const {
    static const QList<FormField> kNone;
    return sysType_ == 0 ? dvbsFields() : sysType_ == 1 ? dvbtFields() : kNone;
}

// DVB S fields followed by the DVB T fields minus their kTpNo, so each field id appears exactly
// once.
const QList<FormField> &AddNewTransportForm::allFields() {
    static const QList<FormField> kAll = [] {
        QList<FormField> out = dvbsFields();
        for (const FormField &f : dvbtFields())
            if (f.id != kTpNo)
                out << f;
        return out;
    }();
    return kAll;
}

QStringList AddNewTransportForm::choices(int id) const {
    if (id == kSatName) {
        QStringList names;
        for (const NetworkChoice &n : networks_)
            names << n.name;
        return names;
    }
    const QStringList *l = listOf(id);
    return l ? *l : QStringList();
}

// Choice fields and unknown ids are passed through with no filter; typed fields accept text only
// while digitsBelow its limit holds.
TypedText AddNewTransportForm::type(int id, const QString &before, const QString &after) const {
    const FormField *f = field(id);
    if (!f || f->choice)
        return typeWithin(id, before, after, {});
    const int64_t limit = limitOf(id);
    return typeWithin(id, before, after,
                      [limit](const QString &t) { return digitsBelow(t, limit); });
}

std::optional<FormError> AddNewTransportForm::leave(int id) {
    // kFrequency and Symbol Rate keep the focus until they hold a number.
    if ((id == kFreqS || id == kSymbolRate || id == kFrequency) && text(id).isEmpty())
        return FormError{id, std::nullopt};
    return std::nullopt;
}

// An unknown sysType fails on TP No. TP No must parse and lie within minNo..maxNo; with 1..41, "0"
// and "42" get the range message. The remaining fields are checked in frame order and the first
// failure is returned: a choice must exactly match a list entry, and a typed field must be
// non-empty and below its limit.
std::optional<FormError> AddNewTransportForm::validate() {
    if (fields().isEmpty())
        return FormError{kTpNo, std::nullopt};
    bool ok = false;
    const qlonglong no = text(kTpNo).toLongLong(&ok);
    if (!ok || no < minNo_ || no > maxNo_)
        return FormError{kTpNo, numberRangeMessage(maxNo_, minNo_)};
    for (const FormField &f : fields()) {
        if (f.id == kTpNo)
            continue;
        const bool filled = f.choice
                                ? choices(f.id).contains(text(f.id))
                                : digitsBelow(text(f.id), limitOf(f.id)) && !text(f.id).isEmpty();
        if (!filled)
            return FormError{f.id, std::nullopt};
    }
    return std::nullopt;
}

// A choice not in its list gives -1; a typed text that does not parse gives 0.
int AddNewTransportForm::value(int id) const {
    const FormField *f = field(id);
    if (f && f->choice)
        return static_cast<int>(choices(id).indexOf(text(id)));
    return text(id).toInt();
}

// DVB T keeps the given satId. For DVB S, choices() lists names in networks_ order, so the picked
// position indexes networks_ directly; with no valid pick, the given satId is used.
int AddNewTransportForm::satId() const {
    if (sysType_ != 0)
        return satId_;
    const int at = value(kSatName);
    return at >= 0 && at < networks_.size() ? networks_[at].satNo : satId_;
}

} // namespace vantor
