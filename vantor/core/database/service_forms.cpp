/*
 * Holds the whole state of the "Add New Channel" dialog in its field texts: the constructor fills
 * them from the Setup, choose and the typing filter change them, and validate and the result
 * getters read them back. The network field drives the rest, because networkIndex finds the chosen
 * network by exact text match against Setup's networks. The transponder choices, the transponder
 * check in validate, satNo and transportNo all go through that lookup. If the network text is
 * cleared or edited to something no entry carries, every one of them falls back: no transponder
 * choices, a network error, -1 and 0.
 */
#include "service_forms.h"

#include "name_codec.h"

#include "editing/typing.h"
#include "shell/value_lists.h"

#include <QRegularExpression>

namespace vantor {

namespace {

// Upper bounds shared by the typing filter and validate, so a value that can be typed is never
// refused later for its size.
constexpr qlonglong kMaxChannelNo = 65535;
constexpr qlonglong kMaxServiceId = 65535;
constexpr qlonglong kMaxPid = 8191; // 13-bit fields
constexpr int kMaxAudioVol = 255;
const QString kWarning = QStringLiteral("WARNING!!");

// Empty text passes, so a field can be cleared while typing. The ok flag refuses digit strings too
// long for a qlonglong: "99999999999999999999" parses to 0 with ok false and fails.
bool digitsUpTo(const QString &t, qlonglong maximum) {
    static const QRegularExpression kDigits(QStringLiteral("^\\d*$"));
    if (!kDigits.match(t).hasMatch())
        return false;
    bool ok = false;
    return t.isEmpty() || (t.toLongLong(&ok) <= maximum && ok);
}

// Ids without a bound get -1, and digitsUpTo then accepts only empty text, because digits alone
// can never give a value at or below -1.
qlonglong maximumOf(int id) {
    switch (id) {
    case AddNewChannelForm::kChannelNo:
        return kMaxChannelNo;
    case AddNewChannelForm::kServiceId:
        return kMaxServiceId;
    case AddNewChannelForm::kVideoPid:
    case AddNewChannelForm::kAudioPid:
    case AddNewChannelForm::kPcrPid:
    case AddNewChannelForm::kPmtPid:
        return kMaxPid;
    default:
        return -1;
    }
}

// Builds the warning for a value out of range, with both bounds written in; validate uses it for
// the channel number and the audio volume.
FormMessage rangeMessage(const QString &what, int lower, int upper) {
    return {QStringLiteral("The ") + what + QStringLiteral(" must in ") + QString::number(lower) +
                QStringLiteral(" to ") + QString::number(upper) + QStringLiteral("."),
            kWarning, PromptIcon::Warning};
}

} // namespace

const QList<FormField> &AddNewChannelForm::fieldList() {
    // The service ID and the four PIDs share one shape: five characters wide, each with its
    // command-line name.
    auto pid = [](int id, const char *label, const char *cli) {
        return FormField{.id = id, .label = label, .maxLength = 5, .cliName = cli, .assign = true};
    };
    // Built once; the entries follow the order of the Field enum.
    static const QList<FormField> kFields = {
        {.id = kNetwork, .label = "Network Name:", .choice = true},
        {.id = kTransport, .label = "Transport No:", .choice = true},
        // Five digits: channel numbers run up to 65535.
        {.id = kChannelNo, .label = "Channel No:", .maxLength = 5, .cliName = "at"},
        {.id = kProgramName,
         .label = "Program Name:",
         .maxLength = 20,
         .cliName = "NAME",
         .operand = true},
        pid(kServiceId, "Service ID:", "ServiceID"),
        pid(kVideoPid, "Video PID:", "vidPID"),
        pid(kAudioPid, "Audio PID:", "audPID"),
        pid(kPcrPid, "PCR PID:", "pcrPID"),
        pid(kPmtPid, "PMT PID:", "pmtPID"),
        {.id = kAudioMode,
         .label = "Audio Mode:",
         .cliName = "audio_mode",
         .choice = true,
         .assign = true},
        {.id = kAudioVol,
         .label = "Audio Volumn:",
         .maxLength = 3,
         .cliName = "AudioVol",
         .assign = true},
        {.id = kLock, .label = "Lock", .cliName = "ParentLock", .check = true, .assign = true},
        {.id = kScramble,
         .label = "Scramble",
         .cliName = "Scramble",
         .check = true,
         .assign = true},
    };
    return kFields;
}

AddNewChannelForm::AddNewChannelForm(Setup setup) : setup_(std::move(setup)) {
    // The entry whose position is the number of networks with a smaller SatNo.
    int at = 0;
    if (setup_.satNo >= 0)
        for (const ChannelNetworkChoice &n : setup_.networks)
            at += n.satNo < setup_.satNo ? 1 : 0;
    chooseNetwork(at);
    if (setup_.transportNo >= 0 && at < setup_.networks.size()) {
        // The transponder is found the same way; if the count runs past the list, the first
        // transponder set by chooseNetwork stays.
        int tp = 0;
        for (const ChannelTransponderChoice &t : setup_.networks[at].transponders)
            tp += t.transportNo < setup_.transportNo ? 1 : 0;
        const auto &list = setup_.networks[at].transponders;
        if (tp < list.size())
            texts_[kTransport] = list[tp].text;
    }
    // The channel number starts at the top of the allowed range, so an untouched form adds the
    // service after the existing ones.
    texts_[kChannelNo] = QString::number(setup_.upper);
    texts_[kAudioMode] = listText(valueLists().listStereo4, setup_.audioMode);
    texts_[kAudioVol] = QString::number(setup_.audioVol);
    // Both check boxes start unchecked.
    texts_[kLock] = QStringLiteral("0");
    texts_[kScramble] = QStringLiteral("0");
}

const QList<FormField> &AddNewChannelForm::fields() const {
    return fieldList();
}

// Returns the first network whose text equals the field exactly, or -1 when none does.
int AddNewChannelForm::networkIndex() const {
    for (qsizetype i = 0; i < setup_.networks.size(); ++i)
        if (setup_.networks[i].text == text(kNetwork))
            return static_cast<int>(i);
    return -1;
}

// An index out of range leaves both fields empty, so validate stops at the network.
void AddNewChannelForm::chooseNetwork(int index) {
    if (index < 0 || index >= setup_.networks.size()) {
        texts_[kNetwork].clear();
        texts_[kTransport].clear();
        return;
    }
    const ChannelNetworkChoice &n = setup_.networks[index];
    texts_[kNetwork] = n.text;
    texts_[kTransport] = n.transponders.isEmpty() ? QString() : n.transponders.first().text;
}

// Transponder choices follow whatever network text is current, so they change as soon as the
// network changes.
QStringList AddNewChannelForm::choices(int id) const {
    QStringList out;
    if (id == kNetwork) {
        for (const ChannelNetworkChoice &n : setup_.networks)
            out << n.text;
    } else if (id == kTransport) {
        const int at = networkIndex();
        if (at >= 0)
            for (const ChannelTransponderChoice &t : setup_.networks[at].transponders)
                out << t.text;
    } else if (id == kAudioMode) {
        out = valueLists().listStereo4;
    }
    return out;
}

// The loop does not stop at the first match, so if two networks share a text the last one is
// chosen; an unknown text changes nothing.
void AddNewChannelForm::choose(int id, const QString &text) {
    if (id == kNetwork) {
        // A network fills "Transport No:" with its transponders, the first one chosen.
        for (qsizetype i = 0; i < setup_.networks.size(); ++i)
            if (setup_.networks[i].text == text)
                chooseNetwork(static_cast<int>(i));
        return;
    }
    setText(id, text);
}

// Choice fields and unknown ids are not filtered; check boxes take only empty text, "0" or "1".
TypedText AddNewChannelForm::type(int id, const QString &before, const QString &after) const {
    const FormField *f = field(id);
    if (!f || f->choice)
        return typeWithin(id, before, after, {});
    if (f->check)
        return typeWithin(id, before, after, [](const QString &t) {
            return t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("1");
        });
    if (id == kProgramName) {
        TypedText t = typeWithin(id, before, after, [](const QString &s) {
            return !hasQuote(s) && textFitsField(s, QString::number(kServiceNameLimit));
        });
        // The warning appears only when this edit brought in the quote, not on every later
        // keystroke in a name that already holds one.
        if (hasQuote(after) && !hasQuote(before))
            t.message = FormMessage{QStringLiteral("Don't allow input {',\"} character!!"),
                                    QStringLiteral("Warning"), PromptIcon::Information};
        return t;
    }
    // Audio volume is free while typing; validate refuses values outside 0..255.
    if (id == kAudioVol)
        return typeWithin(id, before, after, {});
    // What remains is the channel number, the service ID and the four PIDs: digits only, within
    // their bounds.
    const qlonglong maximum = maximumOf(id);
    return typeWithin(id, before, after,
                      [maximum](const QString &t) { return digitsUpTo(t, maximum); });
}

// Checks run in field order and the first failure is returned; a nullopt message marks the field
// without any text.
std::optional<FormError> AddNewChannelForm::validate() {
    const int network = networkIndex();
    if (network < 0)
        return FormError{kNetwork, std::nullopt};
    if (!choices(kTransport).contains(text(kTransport)))
        return FormError{kTransport, std::nullopt};
    if (text(kChannelNo).trimmed().isEmpty())
        return FormError{kChannelNo, std::nullopt};
    bool ok = false;
    const qlonglong no = text(kChannelNo).trimmed().toLongLong(&ok);
    // With lower 1 and upper 12, "13" or "x" fails here with the range warning naming 1 to 12.
    if (!ok || no < setup_.lower || no > setup_.upper)
        return FormError{kChannelNo,
                         rangeMessage(QStringLiteral("channel no"), setup_.lower, setup_.upper)};
    // The service ID is required, but the PIDs may stay empty, since digitsUpTo accepts empty
    // text; value then reads them as 0.
    if (text(kServiceId).trimmed().isEmpty())
        return FormError{kServiceId, std::nullopt};
    for (int id : {kServiceId, kVideoPid, kAudioPid, kPcrPid, kPmtPid})
        if (!digitsUpTo(text(id).trimmed(), maximumOf(id)))
            return FormError{id, std::nullopt};
    // Free text; anything but a number in range is refused.
    const QString vol = text(kAudioVol).trimmed();
    const qlonglong v = vol.isEmpty() ? 0 : vol.toLongLong(&ok);
    // Empty means 0. "-5" parses but fails the lower bound, and "abc" fails to parse.
    if ((!vol.isEmpty() && !ok) || v < 0 || v > kMaxAudioVol)
        return FormError{kAudioVol, rangeMessage(QStringLiteral("audio volume"), 0, kMaxAudioVol)};
    if (!valueLists().listStereo4.contains(text(kAudioMode)))
        return FormError{kAudioMode, std::nullopt};
    return std::nullopt;
}

// Audio mode gives its position in the stereo list; any other text that is empty or not a number
// gives 0 from toInt.
int AddNewChannelForm::value(int id) const {
    if (id == kAudioMode)
        return listPosition(valueLists().listStereo4, text(id));
    return text(id).trimmed().toInt();
}

int AddNewChannelForm::satNo() const {
    const int at = networkIndex();
    return at >= 0 ? setup_.networks[at].satNo : -1;
}

// Returns 0 when no network matches or its transponders carry none of the field's text.
int AddNewChannelForm::transportNo() const {
    const int at = networkIndex();
    if (at < 0)
        return 0;
    for (const ChannelTransponderChoice &t : setup_.networks[at].transponders)
        if (t.text == text(kTransport))
            return t.transportNo;
    return 0;
}

} // namespace vantor
