/*
 * Handles connection modes. Their names are stored as one comma-separated value in a config file
 * next to the working database's folder. Each name becomes an entry shown in the mode tree and
 * mode boxes, and SatGroup records which mode is current for scanning and which for the UI.
 * ModeEditList holds a capped, editable copy of the names with comma and duplicate checks, which
 * is then written back with saveGroupName.
 */
#include "connect_modes.h"

#include "undo_log.h"
#include "working_db.h"

#include "shell/ini_file.h"

#include "dbcodec.h"

#include <QDir>
#include <QFileInfo>

namespace vantor {

namespace {

const QString kSection = QStringLiteral("GROUPNAME");
const QString kKey = QStringLiteral("PARAM");

// Group 2 named "Roof" gives "2.  Roof".
QString entryText(int group, const QString &name) {
    return QString::number(group) + QStringLiteral(".  ") + name;
}

// Groups count from 0 and default names from 1: group 0 is "Mode-1".
QString defaultName(int group) {
    return QStringLiteral("Mode-") + QString::number(group + 1);
}

const char *columnOf(ModeRole role) {
    return role == ModeRole::Scan ? "CurrGroupIdx" : "CurrUIGroupIdx";
}

} // namespace

QString groupNameFileOf(const WorkingDatabase &db) {
    // Resolves to Config/GroupName.cfg one folder above the database's, e.g. /x/Temp/a.mdb gives
    // /x/Config/GroupName.cfg.
    const QDir temp = QFileInfo(db.path()).absoluteDir();
    return QDir::cleanPath(temp.absoluteFilePath(QStringLiteral("../Config/GroupName.cfg")));
}

int modeCapacity() {
    return KRXGetDBMaxNum(KRX_MAX_GROUPS, 0);
}

QStringList getGroupName(const QString &file) {
    IniFile ini(file);
    ini.load();
    const QString param = ini.readString(kSection, kKey, {});
    QStringList names;
    // Names are read up to the first blank one, so "A,B,,C" gives A and B. They are kept
    // untrimmed, while saveGroupName trims.
    if (!param.isEmpty())
        for (const QString &n : param.split(QLatin1Char(','))) {
            if (n.trimmed().isEmpty())
                break;
            names << n;
        }
    // A missing or empty value yields one default name per mode the capacity allows.
    if (names.isEmpty())
        for (int g = 0; g < modeCapacity(); ++g)
            names << defaultName(g);
    return names;
}

void saveGroupName(const QString &file, const QStringList &names) {
    QStringList kept;
    for (const QString &n : names) {
        // The same cut at the first blank name as when reading.
        if (n.trimmed().isEmpty())
            break;
        kept << n.trimmed();
    }
    IniFile ini(file);
    // The file is loaded before the value is set, so its other contents are written back with it.
    ini.load();
    ini.setValue(kSection, kKey, kept.join(QLatin1Char(',')));
    ini.save();
}

QList<ModeEntry> modeEntries(WorkingDatabase &db, const QStringList &names) {
    QList<ModeEntry> out;
    for (qsizetype i = 0; i < names.size(); ++i)
        out << ModeEntry{static_cast<int>(i), entryText(static_cast<int>(i), names[i])};
    // Groups used by connections but beyond the named ones get an entry with a default name, so
    // those connections remain reachable. With two names and connections in group 5, the entries
    // are 0, 1 and 5.
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT GroupIdx FROM SatConnect WHERE "
                                          "GroupIdx>=? ORDER BY GroupIdx"),
                           {static_cast<int>(names.size())});
    while (q.next()) {
        const int g = q.value(0).toInt();
        out << ModeEntry{g, entryText(g, defaultName(g))};
    }
    return out;
}

int currentMode(WorkingDatabase &db, ModeRole role, int entryCount) {
    const int v = db.maxValue(QLatin1String(columnOf(role)), QStringLiteral("FROM SatGroup"));
    // Clamped into the entry range, so with no entries the result is 0.
    return std::clamp(v, 0, std::max(entryCount - 1, 0));
}

EditOutcome setCurrentMode(EditContext &ctx, ModeRole role, int position) {
    const QString column = QLatin1String(columnOf(role));
    try {
        // A query error here just skips the shortcut and proceeds to the edit.
        if (ctx.db.countRows(QStringLiteral("FROM SatGroup")) > 0 &&
            ctx.db.maxValue(column, QStringLiteral("FROM SatGroup")) == position)
            return EditOutcome::Unchanged;
    } catch (const SqlError &) {
    }
    const UndoLog::Caption named(ctx.db, role == ModeRole::Scan
                                             ? QStringLiteral("Set Current Scan Mode")
                                             : QStringLiteral("Set Current UI Mode"));
    return runEdit(ctx, QStringLiteral("WARNING!!"), {QStringLiteral("SatGroup")}, [&] {
        // An empty SatGroup first gets a zeroed row. The UPDATE has no WHERE, so every row takes
        // the position.
        if (ctx.db.countRows(QStringLiteral("FROM SatGroup")) == 0)
            ctx.db.exec(QStringLiteral("INSERT INTO SatGroup (idx,MaxConnect,CurrGroupIdx,"
                                       "CurrUIGroupIdx) VALUES (0,0,0,0)"));
        ctx.db.exec(QStringLiteral("UPDATE SatGroup SET ") + column + QStringLiteral("=?"),
                    {position});
    });
}

ModeEditList::ModeEditList(int maximum, const QStringList &names)
    : maximum_(maximum), names_(names.mid(0, std::max(maximum, 0))) {}

std::optional<FormMessage> ModeEditList::check(const QString &name, int except) const {
    if (!accepts(name))
        return FormMessage{QStringLiteral("Don't allow input {,} character!!"),
                           QStringLiteral("Warning"), PromptIcon::Information};
    // Exact comparison. except skips the entry being renamed, so renaming a name to itself passes.
    for (qsizetype i = 0; i < names_.size(); ++i)
        if (i != except && names_[i] == name)
            return FormMessage{QStringLiteral("The Mode name '") + name +
                                   QStringLiteral("' already exists"),
                               {},
                               PromptIcon::None};
    return std::nullopt;
}

std::optional<FormMessage> ModeEditList::add(const QString &text) {
    const QString name = text.trimmed();
    // Blank text does nothing and returns no message.
    if (name.isEmpty())
        return std::nullopt;
    if (names_.size() >= maximum_)
        return FormMessage{QStringLiteral("The Mode list is full!!"),
                           QStringLiteral("Add New Mode"), PromptIcon::None};
    if (auto m = check(name, -1))
        return m;
    names_ << name;
    return std::nullopt;
}

std::optional<FormMessage> ModeEditList::rename(int index, const QString &text) {
    const QString name = text.trimmed();
    // An out-of-range index or blank text does nothing and returns no message.
    if (index < 0 || index >= names_.size() || name.isEmpty())
        return std::nullopt;
    if (auto m = check(name, index))
        return m;
    names_[index] = name;
    return std::nullopt;
}

// Returns the index to select next: -1 once the list is empty. With A, B, C, removing index 2
// returns 1.
int ModeEditList::remove(int index) {
    if (index < 0 || index >= names_.size())
        return names_.isEmpty() ? -1 : std::clamp<int>(index, 0, names_.size() - 1);
    names_.removeAt(index);
    if (names_.isEmpty())
        return -1;
    return std::min<int>(index, static_cast<int>(names_.size()) - 1);
}

} // namespace vantor
