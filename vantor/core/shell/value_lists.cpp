#include "value_lists.h"

namespace vantor {

namespace {

QStringList numbered(const QString &first, int from, int to, const QStringList &tail = {}) {
    QStringList out{first};
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out + tail;
}

ValueLists build() {
    ValueLists v;
    v.ListLnbSelect = {"OFF", "LNB1", "LNB2", "LNB3", "LNB4"};
    v.ListOffOn = {"OFF", "ON"};
    v.ListLnbType = {"None", "C band", "Ku band", "Uni-Ku", "Uni-C",
                     "MDU1", "MDU2",   "MDU3",    "MDU4"};
    v.ListDisableEnable = {"Disable", "Enable"};
    v.ListStereo3 = {"Stereo", "Both left", "Both right"};
    v.ListLock = {"Unlock", "Lock"};
    v.ListScramble = {"NonScramble", "Scramble"};
    v.ListNY = {"N", "Y"};
    v.ListChannel = {"Channel_1", "Channel_2"};
    v.ListStereo4 = {"Stereo", "Mono", "Both left", "Both right"};
    v.ListEditFlag = {"Normal", "Add", "Del"};
    v.ListConstellation = {"QPSK", "QAM16", "QAM64", "UNDEFINED"};
    v.ListPriority = {"PRIORITY_HP", "PRIORITY_LP"};
    v.ListCodeRate = {"FEC_1_2", "FEC_2_3", "FEC_3_4", "FEC_5_6", "FEC_7_8", "UNDEFINED"};
    v.ListGuard = {"GI_1_32", "GI_1_16", "GI_1_8", "GI_1_4", "UNDEFINED"};
    v.ListFFT = {"FFT_2K", "FFT_8K"};
    v.ListHierarchy = {"HIERARCHY_NON", "HIERARCHY_1", "HIERARCHY_2", "HIERARCHY_4"};
    v.ListBandwidth = {"8", "7", "6"};
    v.ListHV = {"H", "V"};
    v.ListDefinition = {"SD", "HD"};
    v.ListPolarization = {"None", "H", "V", "H/V"};
    v.ListDiseqcVer = {"None", "1.0", "1.1", "1.2"};
    v.ListDiseqcPort = numbered("None", 1, 16, {"AA", "AB", "BA", "BB"});
    v.ListUncommitted = v.ListDiseqcPort;
    v.ListRepeat = {"None", "1", "2", "3"};
    v.ListMotorPos = numbered("None", 1, 32);
    v.ListOnOffAuto = {"None", "ON", "OFF", "AUTO"};
    v.ListNoneOnOff = {"None", "ON", "OFF"};
    v.ListOffAB = {"None", "OFF", "A", "B"};
    return v;
}

} // namespace

const ValueLists &valueLists() {
    static const ValueLists lists = build();
    return lists;
}

int listPosition(const QStringList &list, const QString &text, int missing) {
    const qsizetype i = list.indexOf(text);
    return i < 0 ? missing : static_cast<int>(i);
}

int LnbTypeValue(const QString &text) {
    return listPosition(valueLists().ListLnbType, text, 1);
}

int ChannelValue(const QString &text) {
    return listPosition(valueLists().ListChannel, text, 1);
}

int Stereo3Value(const QString &text) {
    const qsizetype i = valueLists().ListStereo3.indexOf(text);
    return i < 0 ? 1 : static_cast<int>(i) + 1;
}

QString listText(const QStringList &list, int position) {
    if (list.isEmpty())
        return {};
    if (position < 0 || position >= list.size())
        return list.back();
    return list[position];
}

QString listTextOrZero(const QStringList &list, int position) {
    if (position < 0 || position >= list.size())
        return QStringLiteral("0");
    return list[position];
}

int OffOnValue(const QString &text) {
    return text == QLatin1String("OFF") ? 0 : 1;
}

int InactiveValue(const QString &text) {
    return text == QLatin1String("Inactive") ? 0 : 1;
}

int OffABValue(const QString &text) {
    if (text == QLatin1String("OFF"))
        return 0;
    return text == QLatin1String("A") ? 1 : 2;
}

QString ListToSqlIIf(const QString &field, const QStringList &list) {
    if (list.isEmpty())
        return QStringLiteral("''");
    auto quoted = [](QString t) {
        return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    };
    QString out;
    const qsizetype n = list.size() - 1;
    for (qsizetype i = 0; i < n; ++i)
        out += QStringLiteral("IIF(") + field + QLatin1Char('=') + QString::number(i) +
               QLatin1Char(',') + quoted(list[i]) + QLatin1Char(',');
    out += quoted(list[n]);
    out += QString(n, QLatin1Char(')'));
    return out;
}

} // namespace vantor
