// The connection modes (groups) of the installation: their names, kept outside the database
// in "Config/GroupName.cfg" (section GROUPNAME, key PARAM, names joined by ","), the entries
// the mode tree and the two mode boxes show, the modes the box scans with and shows, and
// the list frmModeEdit edits.
#pragma once

#include "editing/edit_command.h"
#include "editing/edit_form.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantor {

class WorkingDatabase;

// "Config/GroupName.cfg" of the application folder whose "Temp" folder holds the working
// database.
QString groupNameFileOf(const WorkingDatabase &db);

// The most modes a database keeps (KRXGetDBMaxNum kind 4).
int modeCapacity();

// getGroupName: the names up to the first empty one; with none, "Mode-1" .. "Mode-n" for
// the mode maximum. A missing file reads as none.
QStringList getGroupName(const QString &file);
// saveGroupName: the trimmed names up to the first empty one, joined by ","; errors ignored.
void saveGroupName(const QString &file, const QStringList &names);

// One entry of the mode tree and the mode boxes.
struct ModeEntry {
    int group;    // GroupIdx
    QString text; // "0.  Mode-1"
};

// Each name i as "i.  name", then each GroupIdx in use at or above the number of names as
// "g.  Mode-(g+1)".
QList<ModeEntry> modeEntries(WorkingDatabase &db, const QStringList &names);

enum class ModeRole { Scan, Ui }; // "Current Scan:" (CurrGroupIdx), "Current UI:"

// The box's position among `entryCount` entries: the largest value in SatGroup, limited to
// the last entry (0 with none).
int currentMode(WorkingDatabase &db, ModeRole role, int entryCount);
// Stores the position when it differs; a database without a SatGroup row gets one so the
// choice is kept.
EditOutcome setCurrentMode(EditContext &ctx, ModeRole role, int position);

// frmModeEdit ("Mode Edit"): the names, at most `maximum`.
class ModeEditList {
  public:
    ModeEditList(int maximum, const QStringList &names);

    const QStringList &names() const { return names_; }
    int maximum() const { return maximum_; }

    // Add: the trimmed name (nothing for an empty one); a full list, a "," or a name already
    // listed gives its message and changes nothing.
    std::optional<FormMessage> add(const QString &name);
    // The name at `index` becomes `name`, with the checks of add (its own name passes).
    std::optional<FormMessage> rename(int index, const QString &name);
    // Removes the name at `index`; the entry to select next (the next one, else the last;
    // -1 when none is left).
    int remove(int index);

    // The keystroke rule of the name field: "," never passes.
    static bool accepts(const QString &text) { return !text.contains(QLatin1Char(',')); }

  private:
    std::optional<FormMessage> check(const QString &name, int except) const;

    int maximum_;
    QStringList names_;
};

} // namespace vantor
