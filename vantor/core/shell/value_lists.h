// The fixed display texts that the database editors share: a grid shows the text and stores
// its position (0 first).
#pragma once

#include <QString>
#include <QStringList>

namespace vantor {

struct ValueLists {
    QStringList listLnbSelect, listOffOn, listLnbType, listDisableEnable, listStereo3, listLock,
        listScramble, listNy, listChannel, listStereo4, listEditFlag, listConstellation,
        listPriority, listCodeRate, listGuard, listFft, listHierarchy, listBandwidth, listHv,
        listDefinition, listPolarization, listDiseqcVer, listDiseqcPort, listUncommitted,
        listRepeat, listMotorPos, listOnOffAuto, listNoneOnOff, listOffAB;
};

// Built once, never changed.
const ValueLists &valueLists();

// Position of the first entry equal to the text; `missing` when there is none.
int listPosition(const QStringList &list, const QString &text, int missing = 0);
// Look-ups by text with the lists' own rules for a miss: ListLnbType and ListChannel give 1;
// ListStereo3 counts from 1 and a miss gives 1; the others give 0.
int lnbTypeValue(const QString &text);
int channelValue(const QString &text);
int stereo3Value(const QString &text);

// The generic accessor: a position past the end gives the last entry.
QString listText(const QStringList &list, int position);
// ListConstellation, ListCodeRate, ListGuard, ListFFT and ListHierarchy give "0" past the end.
QString listTextOrZero(const QStringList &list, int position);

// "OFF" gives 0, anything else 1.
int offOnValue(const QString &text);
// "Inactive" gives 0, anything else 1.
int inactiveValue(const QString &text);
// "OFF" gives 0, "A" 1, anything else 2.
int offAbValue(const QString &text);

// IIF(F=0,'t0',IIF(F=1,'t1',...'tn')): each stored position shows as its text, any value
// from n upward as the last text.
QString listToSqlIif(const QString &field, const QStringList &list);

} // namespace vantor
