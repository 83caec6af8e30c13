#include "transponder_forms.h"

#include "shell/value_lists.h"

namespace vantor {

namespace {

constexpr int64_t kBelow16Bits = 65536;
constexpr int64_t kBelow24Bits = 16777216;

int64_t limitOf(int id) {
    switch (id) {
    case AddNewTransportForm::FreqS:
    case AddNewTransportForm::SymbolRate:
    case AddNewTransportForm::Onid:
    case AddNewTransportForm::Tsid:
        return kBelow16Bits;
    case AddNewTransportForm::Frequency:
        return kBelow24Bits;
    default:
        return 0;
    }
}

const QList<FormField> &dvbsFields() {
    static const QList<FormField> f = {
        {.id = AddNewTransportForm::TpNo, .label = "TP No.:", .cliName = "at"},
        {.id = AddNewTransportForm::FreqS,
         .label = "Frequency(KHz):",
         .cliName = "Frequency",
         .assign = true},
        {.id = AddNewTransportForm::SymbolRate,
         .label = "Symbol Rate:",
         .maxLength = 5,
         .cliName = "SymbolRate",
         .assign = true},
        {.id = AddNewTransportForm::SatName, .label = "SatName:", .choice = true},
        {.id = AddNewTransportForm::Polarization,
         .label = "Polarization:",
         .cliName = "Polarization",
         .choice = true,
         .assign = true},
        {.id = AddNewTransportForm::Onid,
         .label = "ONID:",
         .maxLength = 5,
         .cliName = "OrgNID",
         .shown = false,
         .assign = true},
        {.id = AddNewTransportForm::Tsid,
         .label = "TSID:",
         .maxLength = 5,
         .cliName = "TSID",
         .shown = false,
         .assign = true},
    };
    return f;
}

const QList<FormField> &dvbtFields() {
    auto list = [](int id, const char *label, const char *cli) {
        return FormField{.id = id, .label = label, .cliName = cli, .choice = true, .assign = true};
    };
    static const QList<FormField> f = {
        {.id = AddNewTransportForm::TpNo, .label = "TP No.:", .cliName = "at"},
        {.id = AddNewTransportForm::Frequency,
         .label = "Frequency(KHz):",
         .cliName = "Frequency",
         .assign = true},
        list(AddNewTransportForm::Bandwidth, "Band Width(MHz):", "SymbolRate"),
        list(AddNewTransportForm::Constellation, "Constellation", "Const"),
        list(AddNewTransportForm::HpCodeRate, "HP Code Rate", "HPCodeRate"),
        list(AddNewTransportForm::LpCodeRate, "LP Code Rate", "LPCodeRate"),
        list(AddNewTransportForm::Gi, "GI", "GI"),
        list(AddNewTransportForm::Fft, "FFT", "FFT"),
        list(AddNewTransportForm::Hierarchy, "Hierarchy", "Hierarchy"),
    };
    return f;
}

const QStringList *listOf(int id) {
    const ValueLists &v = valueLists();
    switch (id) {
    case AddNewTransportForm::Polarization:
        return &v.ListHV;
    case AddNewTransportForm::Bandwidth:
        return &v.ListBandwidth;
    case AddNewTransportForm::Constellation:
        return &v.ListConstellation;
    case AddNewTransportForm::HpCodeRate:
    case AddNewTransportForm::LpCodeRate:
        return &v.ListCodeRate;
    case AddNewTransportForm::Gi:
        return &v.ListGuard;
    case AddNewTransportForm::Fft:
        return &v.ListFFT;
    case AddNewTransportForm::Hierarchy:
        return &v.ListHierarchy;
    default:
        return nullptr;
    }
}

} // namespace

AddNewTransportForm::AddNewTransportForm(int sysType, int maxNo, int minNo, int satId,
                                         QList<NetworkChoice> networks)
    : sysType_(sysType), maxNo_(maxNo), minNo_(minNo), satId_(satId),
      networks_(std::move(networks)) {
    texts_[TpNo] = QString::number(maxNo);
    for (NetworkChoice &n : networks_)
        n.name = n.name.trimmed();
    for (const NetworkChoice &n : networks_)
        if (n.satNo == satId)
            texts_[SatName] = n.name;
    texts_[Onid] = QStringLiteral("0");
    texts_[Tsid] = QStringLiteral("0");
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
    static const QList<FormField> none;
    return sysType_ == 0 ? dvbsFields() : sysType_ == 1 ? dvbtFields() : none;
}

const QList<FormField> &AddNewTransportForm::allFields() {
    static const QList<FormField> all = [] {
        QList<FormField> out = dvbsFields();
        for (const FormField &f : dvbtFields())
            if (f.id != TpNo)
                out << f;
        return out;
    }();
    return all;
}

QStringList AddNewTransportForm::choices(int id) const {
    if (id == SatName) {
        QStringList names;
        for (const NetworkChoice &n : networks_)
            names << n.name;
        return names;
    }
    const QStringList *l = listOf(id);
    return l ? *l : QStringList();
}

TypedText AddNewTransportForm::type(int id, const QString &before, const QString &after) const {
    const FormField *f = field(id);
    if (!f || f->choice)
        return typeWithin(id, before, after, {});
    const int64_t limit = limitOf(id);
    return typeWithin(id, before, after,
                      [limit](const QString &t) { return digitsBelow(t, limit); });
}

std::optional<FormError> AddNewTransportForm::leave(int id) {
    // Frequency and Symbol Rate keep the focus until they hold a number.
    if ((id == FreqS || id == SymbolRate || id == Frequency) && text(id).isEmpty())
        return FormError{id, std::nullopt};
    return std::nullopt;
}

std::optional<FormError> AddNewTransportForm::validate() {
    if (fields().isEmpty())
        return FormError{TpNo, std::nullopt};
    bool ok = false;
    const qlonglong no = text(TpNo).toLongLong(&ok);
    if (!ok || no < minNo_ || no > maxNo_)
        return FormError{TpNo, numberRangeMessage(maxNo_, minNo_)};
    for (const FormField &f : fields()) {
        if (f.id == TpNo)
            continue;
        const bool filled = f.choice
                                ? choices(f.id).contains(text(f.id))
                                : digitsBelow(text(f.id), limitOf(f.id)) && !text(f.id).isEmpty();
        if (!filled)
            return FormError{f.id, std::nullopt};
    }
    return std::nullopt;
}

int AddNewTransportForm::value(int id) const {
    const FormField *f = field(id);
    if (f && f->choice)
        return static_cast<int>(choices(id).indexOf(text(id)));
    return text(id).toInt();
}

int AddNewTransportForm::satId() const {
    if (sysType_ != 0)
        return satId_;
    const int at = value(SatName);
    return at >= 0 && at < networks_.size() ? networks_[at].satNo : satId_;
}

} // namespace vantor
