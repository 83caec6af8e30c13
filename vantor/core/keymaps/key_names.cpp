/*
 * Reads, writes and edits the key name list, whose positions are the key functions, kept in one
 * ini value as comma-joined names. Names are checked for blanks and commas before they enter a
 * list, since either would shift the positions on reload. Apply writes the list. Resume writes an
 * empty value, which readKeyNames turns back into the built-in defaults. The editing functions
 * work on a list in memory and return the row to select, or -1.
 */
#include "key_names.h"

#include "../shell/file_replace.h"
#include "../shell/ini_file.h"
#include "../shell/prompter.h"

#include <algorithm>

namespace vantor {

namespace {

const QString kSection = QStringLiteral("RCKEY");
const QString kKey = QStringLiteral("KEYNAME");
const QString kApplyTitle = QStringLiteral("Save IR Key Name to File");
const QString kAddTitle = QStringLiteral("Add key name");

} // namespace

const QStringList &defaultKeyNames() {
    // Spelled as the boxes know them ("KEY_LANGUAEG", "EDN_OF_USER_KEY").
    static const QStringList kNames =
        QStringLiteral("KEY_NO_KEY,KEY_UP,KEY_DOWN,KEY_LEFT,KEY_RIGHT,KEY_N0,"
                       "KEY_N1,KEY_N2,KEY_N3,KEY_N4,KEY_N5,KEY_N6,KEY_N7,KEY_N8,"
                       "KEY_N9,KEY_SELECT,KEY_EXIT,KEY_MUTE,KEY_POWER,KEY_MENU,"
                       "KEY_VOL_UP,KEY_VOL_DOWN,EVENT_KEY_FORCE_EXIT,"
                       "END_OF_COMMON_KEY,KEY_SERVICE_SWAP,KEY_GAME,"
                       "KEY_AUDIO_MODE,KEY_SERVICE_LIST,KEY_DIGEST,KEY_INFO,"
                       "KEY_TV_RADIO,KEY_PAUSE,KEY_P_UP,KEY_P_DOWN,KEY_FUNCTION,"
                       "KEY_TV_SYSTEM,KEY_F1,KEY_F2,KEY_F3,KEY_F4,KEY_EPG,"
                       "KEY_TELETEXT,KEY_P_SCAN,KEY_FAVORITE,KEY_LANGUAEG,"
                       "KEY_RED,KEY_GREEN,KEY_YELLOW,KEY_BLUE,EDN_OF_USER_KEY,"
                       "KEY_FAV_UP,KEY_FAV_DOWN,KEY_TTX,KEY_SUBTITLE,KEY_ZOOM,"
                       "KEY_SAT,KEY_RETURN,KEY_REPLAY,KEY_CH_UP,KEY_CH_DOWN,"
                       "KEY_TIME_SHIFT,KEY_PROGRAMME_MENU,KEY_STOP,KEY_STEP,"
                       "KEY_RECORD,KEY_BACKWARD,KEY_FORWARD,KEY_SLOW,KEY_JUMP,"
                       "KEY_PLAY,KEY_EVENT_SCHSTART,KEY_OUTPUT,KEY_TVVCR,"
                       "KEY_16BY9,KEY_NAVI,KEY_AD,KEY_BROW")
            .split(QLatin1Char(','));
    return kNames;
}

// A function outside the list, e.g. 200 with a shorter list, shows as "No Key Name" instead of
// failing.
QString keyFunctionName(const QStringList &names, int function) {
    return function >= 0 && function < names.size() ? names[function]
                                                    : QStringLiteral("No Key Name");
}

QStringList readKeyNames(const QString &file) {
    const QString value = readIniString(kSection, kKey, QString(), file);
    // An empty or missing value gives the defaults; this is how Resume takes effect on the next
    // read.
    if (value.isEmpty())
        return defaultKeyNames();
    // The names are split but not trimmed or checked here, and mid keeps at most 256: "A,,B" gives
    // an empty name at position 1.
    return value.split(QLatin1Char(',')).mid(0, kMaxKeyNames);
}

bool applyKeyNames(const QStringList &names, const QString &file, Prompter &prompter) {
    QString cause;
    const bool ok = writeIniString(kSection, kKey, names.join(QLatin1Char(',')), file, &cause);
    // Both outcomes are reported, under the same title.
    prompter.tell(ok ? QStringLiteral("Save IR Key Name list success")
                     : withCause(QStringLiteral("Save IR Key Name list fails"), cause),
                  kApplyTitle);
    return ok;
}

bool resumeKeyNames(const QString &file, Prompter &prompter) {
    QString cause;
    // With an empty value the next read falls back to the defaults; success is not reported.
    if (writeIniString(kSection, kKey, QString(), file, &cause))
        return true;
    prompter.tell(withCause(QStringLiteral("Save IR Key Name list fails"), cause), kApplyTitle);
    return false;
}

std::optional<QString> keyNameListProblem(const QStringList &names) {
    if (names.size() > kMaxKeyNames)
        return QStringLiteral("Key name max count is 256");
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The count is checked first, then each name for blanks before commas; the index is
        // zero-based, so the third entry reads "Key name 2 is blank".
        if (names[i].trimmed().isEmpty())
            return QStringLiteral("Key name %1 is blank").arg(i);
        if (names[i].contains(QLatin1Char(',')))
            return QStringLiteral("Key name:") + names[i] + QStringLiteral(" holds a \",\"");
    }
    return std::nullopt;
}

std::optional<int> addKeyName(QStringList &names, const QString &name, const QString &indexText,
                              Prompter &prompter) {
    const QString n = name.trimmed();
    // A blank name or one holding the separator would split or shift the list on reload.
    if (n.isEmpty()) {
        prompter.tell(QStringLiteral("Key name is blank"), kAddTitle);
        return std::nullopt;
    }
    if (n.contains(QLatin1Char(','))) {
        prompter.tell(QStringLiteral("Key name:") + n + QStringLiteral(" holds a \",\""),
                      kAddTitle);
        return std::nullopt;
    }
    bool numeric = false;
    const int index = indexText.trimmed().toInt(&numeric);
    // The name may be appended right after the last one but never beyond position 255: with 10
    // names, indexes 0..10 are accepted.
    const int last = std::min<int>(kMaxKeyNames - 1, static_cast<int>(names.size()));
    if (!numeric || index < 0 || index > last) {
        prompter.tell(QStringLiteral("Key Index must be a number from 0 to ") +
                          QString::number(last),
                      kAddTitle);
        return std::nullopt;
    }
    // With 256 names, last is 255 and index 255 passes the range check, so this count check is
    // what refuses it.
    if (names.size() >= kMaxKeyNames) {
        prompter.tell(QStringLiteral("Key name max count is 256"), kAddTitle);
        return std::nullopt;
    }
    // Duplicates are compared after trimming and case-sensitively.
    if (names.contains(n)) {
        prompter.tell(QStringLiteral("Key name:") + n + QStringLiteral(" already exists"),
                      kAddTitle);
        return std::nullopt;
    }
    // Inserting shifts every later name up one, so each of them now stands for a key function one
    // higher.
    names.insert(index, n);
    return index;
}

int removeKeyName(QStringList &names, int row) {
    if (row < 0 || row >= names.size())
        return -1;
    names.removeAt(row);
    // Selects the row that took the removed one's place, or the new last row: removing row 4 of 5
    // selects row 3.
    return names.isEmpty() ? -1 : std::min<int>(row, static_cast<int>(names.size()) - 1);
}

int moveKeyName(QStringList &names, int from, int to) {
    const int count = static_cast<int>(names.size());
    if (from < 0 || from >= count)
        return -1;
    // An out-of-range target is clamped rather than refused, so moving past the end lands on the
    // last row.
    to = std::clamp(to, 0, count - 1);
    names.move(from, to);
    return to;
}

std::optional<int> keyFunctionFromText(const QStringList &names, const QString &text) {
    const QString t = text.trimmed();
    // A name in the list wins over a number, so a name made of digits resolves to its position.
    if (const qsizetype at = names.indexOf(t); at >= 0)
        return static_cast<int>(at);
    bool numeric = false;
    const int v = t.toInt(&numeric);
    // Numbers up to 255 are accepted even beyond the list's length.
    if (numeric && v >= 0 && v < kMaxKeyNames)
        return v;
    return std::nullopt;
}

} // namespace vantor
