/*
 * Builds the shared display lists on first use and converts between a stored position and its
 * text, both in C++ and as an SQL expression for queries. The look-ups differ in what a miss
 * gives: listPosition returns the caller's value, the named helpers fix a value per list, listText
 * falls back to the last entry and listTextOrZero to the text "0". The text-to-value helpers
 * compare text exactly and case-sensitively.
 */
#include "value_lists.h"

namespace vantor {

namespace {

// Returns the fixed first label, then the numbers from..to, then the tail: numbered("None", 1, 3,
// {"AA"}) gives None, 1, 2, 3, AA, so each number shows at its own position.
QStringList numbered(const QString &first, int from, int to, const QStringList &tail = {}) {
    QStringList out{first};
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out + tail;
}

ValueLists build() {
    ValueLists v;
    v.listLnbSelect = {"OFF", "LNB1", "LNB2", "LNB3", "LNB4"};
    v.listOffOn = {"OFF", "ON"};
    v.listLnbType = {"None", "C band", "Ku band", "Uni-Ku", "Uni-C",
                     "MDU1", "MDU2",   "MDU3",    "MDU4"};
    v.listDisableEnable = {"Disable", "Enable"};
    v.listStereo3 = {"Stereo", "Both left", "Both right"};
    v.listLock = {"Unlock", "Lock"};
    v.listScramble = {"NonScramble", "Scramble"};
    v.listNy = {"N", "Y"};
    v.listChannel = {"Channel_1", "Channel_2"};
    v.listStereo4 = {"Stereo", "Mono", "Both left", "Both right"};
    v.listEditFlag = {"Normal", "Add", "Del"};
    v.listConstellation = {"QPSK", "QAM16", "QAM64", "UNDEFINED"};
    v.listPriority = {"PRIORITY_HP", "PRIORITY_LP"};
    v.listCodeRate = {"FEC_1_2", "FEC_2_3", "FEC_3_4", "FEC_5_6", "FEC_7_8", "UNDEFINED"};
    v.listGuard = {"GI_1_32", "GI_1_16", "GI_1_8", "GI_1_4", "UNDEFINED"};
    v.listFft = {"FFT_2K", "FFT_8K"};
    v.listHierarchy = {"HIERARCHY_NON", "HIERARCHY_1", "HIERARCHY_2", "HIERARCHY_4"};
    v.listBandwidth = {"8", "7", "6"};
    v.listHv = {"H", "V"};
    v.listDefinition = {"SD", "HD"};
    v.listPolarization = {"None", "H", "V", "H/V"};
    v.listDiseqcVer = {"None", "1.0", "1.1", "1.2"};
    // This gives 21 entries: None, then 1 to 16 at positions 1 to 16, then AA, AB, BA and BB at
    // positions 17 to 20.
    v.listDiseqcPort = numbered("None", 1, 16, {"AA", "AB", "BA", "BB"});
    v.listUncommitted = v.listDiseqcPort;
    v.listRepeat = {"None", "1", "2", "3"};
    // This gives 33 entries: None at position 0, then motor positions 1 to 32 at their own index.
    v.listMotorPos = numbered("None", 1, 32);
    v.listOnOffAuto = {"None", "ON", "OFF", "AUTO"};
    v.listNoneOnOff = {"None", "ON", "OFF"};
    v.listOffAB = {"None", "OFF", "A", "B"};
    return v;
}

} // namespace

const ValueLists &valueLists() {
    // A function-local static is built on the first call, and C++ makes that initialisation
    // thread-safe.
    static const ValueLists kLists = build();
    return kLists;
}

int listPosition(const QStringList &list, const QString &text, int missing) {
    const qsizetype i = list.indexOf(text);
    // indexOf finds the first match, so a text that appears twice resolves to its earlier
    // position.
    return i < 0 ? missing : static_cast<int>(i);
}

int lnbTypeValue(const QString &text) {
    return listPosition(valueLists().listLnbType, text, 1);
}

int channelValue(const QString &text) {
    return listPosition(valueLists().listChannel, text, 1);
}

int stereo3Value(const QString &text) {
    const qsizetype i = valueLists().listStereo3.indexOf(text);
    // Stereo3 counts from 1: "Both left" at index 1 gives 2, and a miss gives 1, the same as
    // "Stereo".
    return i < 0 ? 1 : static_cast<int>(i) + 1;
}

QString listText(const QStringList &list, int position) {
    if (list.isEmpty())
        return {};
    // A negative position also gives the last entry.
    if (position < 0 || position >= list.size())
        return list.back();
    return list[position];
}

// An empty list gives "0" for every position.
QString listTextOrZero(const QStringList &list, int position) {
    if (position < 0 || position >= list.size())
        return QStringLiteral("0");
    return list[position];
}

int offOnValue(const QString &text) {
    // "off" in lower case does not match, so it gives 1.
    return text == QLatin1String("OFF") ? 0 : 1;
}

int inactiveValue(const QString &text) {
    return text == QLatin1String("Inactive") ? 0 : 1;
}

int offAbValue(const QString &text) {
    if (text == QLatin1String("OFF"))
        return 0;
    return text == QLatin1String("A") ? 1 : 2;
}

QString listToSqlIif(const QString &field, const QStringList &list) {
    // An empty list gives the SQL empty-string literal.
    if (list.isEmpty())
        return QStringLiteral("''");
    // Single quotes are doubled for SQL: it's becomes 'it''s'.
    auto quoted = [](QString t) {
        return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    };
    QString out;
    // n entries become IIF tests, and the last text is the final else branch. For {"OFF", "ON"}, n
    // = 1 and the result is IIF(F=0,'OFF','ON'), so any value other than 0, negative values
    // included, shows ON.
    const qsizetype n = list.size() - 1;
    for (qsizetype i = 0; i < n; ++i)
        out += QStringLiteral("IIF(") + field + QLatin1Char('=') + QString::number(i) +
               QLatin1Char(',') + quoted(list[i]) + QLatin1Char(',');
    out += quoted(list[n]);
    // Closes the n IIF parentheses opened in the loop.
    out += QString(n, QLatin1Char(')'));
    return out;
}

} // namespace vantor
