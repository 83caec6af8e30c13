#include "service_forms.h"

#include "name_codec.h"

#include "editing/typing.h"
#include "shell/value_lists.h"

#include <QRegularExpression>

namespace vantor {

namespace {

constexpr qlonglong kMaxChannelNo = 65535;
constexpr qlonglong kMaxServiceId = 65535;
constexpr qlonglong kMaxPid = 8191; // 13-bit fields
constexpr int kMaxAudioVol = 255;
const QString kWarning = QStringLiteral("WARNING!!");

bool digitsUpTo(const QString &t, qlonglong maximum) {
    static const QRegularExpression digits(QStringLiteral("^\\d*$"));
    if (!digits.match(t).hasMatch())
        return false;
    bool ok = false;
    return t.isEmpty() || (t.toLongLong(&ok) <= maximum && ok);
}

qlonglong maximumOf(int id) {
    switch (id) {
    case AddNewChannelForm::ChannelNo:
        return kMaxChannelNo;
    case AddNewChannelForm::ServiceId:
        return kMaxServiceId;
    case AddNewChannelForm::VideoPid:
    case AddNewChannelForm::AudioPid:
    case AddNewChannelForm::PcrPid:
    case AddNewChannelForm::PmtPid:
        return kMaxPid;
    default:
        return -1;
    }
}

FormMessage rangeMessage(const QString &what, int lower, int upper) {
    return {QStringLiteral("The ") + what + QStringLiteral(" must in ") + QString::number(lower) +
                QStringLiteral(" to ") + QString::number(upper) + QStringLiteral("."),
            kWarning, PromptIcon::Warning};
}

} // namespace

const QList<FormField> &AddNewChannelForm::fieldList() {
    auto pid = [](int id, const char *label, const char *cli) {
        return FormField{.id = id, .label = label, .maxLength = 5, .cliName = cli, .assign = true};
    };
    static const QList<FormField> f = {
        {.id = Network, .label = "Network Name:", .choice = true},
        {.id = Transport, .label = "Transport No:", .choice = true},
        // Five digits: channel numbers run up to 65535.
        {.id = ChannelNo, .label = "Channel No:", .maxLength = 5, .cliName = "at"},
        {.id = ProgramName,
         .label = "Program Name:",
         .maxLength = 20,
         .cliName = "NAME",
         .operand = true},
        pid(ServiceId, "Service ID:", "ServiceID"),
        pid(VideoPid, "Video PID:", "vidPID"),
        pid(AudioPid, "Audio PID:", "audPID"),
        pid(PcrPid, "PCR PID:", "pcrPID"),
        pid(PmtPid, "PMT PID:", "pmtPID"),
        {.id = AudioMode,
         .label = "Audio Mode:",
         .cliName = "audio_mode",
         .choice = true,
         .assign = true},
        {.id = AudioVol,
         .label = "Audio Volumn:",
         .maxLength = 3,
         .cliName = "AudioVol",
         .assign = true},
        {.id = Lock, .label = "Lock", .cliName = "ParentLock", .check = true, .assign = true},
        {.id = Scramble, .label = "Scramble", .cliName = "Scramble", .check = true, .assign = true},
    };
    return f;
}

AddNewChannelForm::AddNewChannelForm(Setup setup) : setup_(std::move(setup)) {
    // The entry whose position is the number of networks with a smaller SatNo.
    int at = 0;
    if (setup_.satNo >= 0)
        for (const ChannelNetworkChoice &n : setup_.networks)
            at += n.satNo < setup_.satNo ? 1 : 0;
    chooseNetwork(at);
    if (setup_.transportNo >= 0 && at < setup_.networks.size()) {
        int tp = 0;
        for (const ChannelTransponderChoice &t : setup_.networks[at].transponders)
            tp += t.transportNo < setup_.transportNo ? 1 : 0;
        const auto &list = setup_.networks[at].transponders;
        if (tp < list.size())
            texts_[Transport] = list[tp].text;
    }
    texts_[ChannelNo] = QString::number(setup_.upper);
    texts_[AudioMode] = listText(valueLists().ListStereo4, setup_.audioMode);
    texts_[AudioVol] = QString::number(setup_.audioVol);
    texts_[Lock] = QStringLiteral("0");
    texts_[Scramble] = QStringLiteral("0");
}

const QList<FormField> &AddNewChannelForm::fields() const {
    return fieldList();
}

int AddNewChannelForm::networkIndex() const {
    for (qsizetype i = 0; i < setup_.networks.size(); ++i)
        if (setup_.networks[i].text == text(Network))
            return static_cast<int>(i);
    return -1;
}

void AddNewChannelForm::chooseNetwork(int index) {
    if (index < 0 || index >= setup_.networks.size()) {
        texts_[Network].clear();
        texts_[Transport].clear();
        return;
    }
    const ChannelNetworkChoice &n = setup_.networks[index];
    texts_[Network] = n.text;
    texts_[Transport] = n.transponders.isEmpty() ? QString() : n.transponders.first().text;
}

QStringList AddNewChannelForm::choices(int id) const {
    QStringList out;
    if (id == Network) {
        for (const ChannelNetworkChoice &n : setup_.networks)
            out << n.text;
    } else if (id == Transport) {
        const int at = networkIndex();
        if (at >= 0)
            for (const ChannelTransponderChoice &t : setup_.networks[at].transponders)
                out << t.text;
    } else if (id == AudioMode) {
        out = valueLists().ListStereo4;
    }
    return out;
}

void AddNewChannelForm::choose(int id, const QString &text) {
    if (id == Network) {
        // A network fills "Transport No:" with its transponders, the first one chosen.
        for (qsizetype i = 0; i < setup_.networks.size(); ++i)
            if (setup_.networks[i].text == text)
                chooseNetwork(static_cast<int>(i));
        return;
    }
    setText(id, text);
}

TypedText AddNewChannelForm::type(int id, const QString &before, const QString &after) const {
    const FormField *f = field(id);
    if (!f || f->choice)
        return typeWithin(id, before, after, {});
    if (f->check)
        return typeWithin(id, before, after, [](const QString &t) {
            return t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("1");
        });
    if (id == ProgramName) {
        TypedText t = typeWithin(id, before, after, [](const QString &s) {
            return !hasQuote(s) && TextFitsField(s, QString::number(kServiceNameLimit));
        });
        if (hasQuote(after) && !hasQuote(before))
            t.message = FormMessage{QStringLiteral("Don't allow input {',\"} character!!"),
                                    QStringLiteral("Warning"), PromptIcon::Information};
        return t;
    }
    if (id == AudioVol)
        return typeWithin(id, before, after, {});
    const qlonglong maximum = maximumOf(id);
    return typeWithin(id, before, after,
                      [maximum](const QString &t) { return digitsUpTo(t, maximum); });
}

std::optional<FormError> AddNewChannelForm::validate() {
    const int network = networkIndex();
    if (network < 0)
        return FormError{Network, std::nullopt};
    if (!choices(Transport).contains(text(Transport)))
        return FormError{Transport, std::nullopt};
    if (text(ChannelNo).trimmed().isEmpty())
        return FormError{ChannelNo, std::nullopt};
    bool ok = false;
    const qlonglong no = text(ChannelNo).trimmed().toLongLong(&ok);
    if (!ok || no < setup_.lower || no > setup_.upper)
        return FormError{ChannelNo,
                         rangeMessage(QStringLiteral("channel no"), setup_.lower, setup_.upper)};
    if (text(ServiceId).trimmed().isEmpty())
        return FormError{ServiceId, std::nullopt};
    for (int id : {ServiceId, VideoPid, AudioPid, PcrPid, PmtPid})
        if (!digitsUpTo(text(id).trimmed(), maximumOf(id)))
            return FormError{id, std::nullopt};
    // Free text; anything but a number in range is refused.
    const QString vol = text(AudioVol).trimmed();
    const qlonglong v = vol.isEmpty() ? 0 : vol.toLongLong(&ok);
    if ((!vol.isEmpty() && !ok) || v < 0 || v > kMaxAudioVol)
        return FormError{AudioVol, rangeMessage(QStringLiteral("audio volume"), 0, kMaxAudioVol)};
    if (!valueLists().ListStereo4.contains(text(AudioMode)))
        return FormError{AudioMode, std::nullopt};
    return std::nullopt;
}

int AddNewChannelForm::value(int id) const {
    if (id == AudioMode)
        return listPosition(valueLists().ListStereo4, text(id));
    return text(id).trimmed().toInt();
}

int AddNewChannelForm::satNo() const {
    const int at = networkIndex();
    return at >= 0 ? setup_.networks[at].satNo : -1;
}

int AddNewChannelForm::transportNo() const {
    const int at = networkIndex();
    if (at < 0)
        return 0;
    for (const ChannelTransponderChoice &t : setup_.networks[at].transponders)
        if (t.text == text(Transport))
            return t.transportNo;
    return 0;
}

} // namespace vantor
