// The definition manager: a working copy of one group's definitions that the user edits
// (parameters added, changed, moved, removed) and then applies to the definition file, and
// the operations on the whole definition file (Resume factory definitions, Import, Export).
#pragma once

#include "param_form.h"
#include "sys_param.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vantor {

class Prompter;
class SystemParameters;

class DefinitionManager {
  public:
    explicit DefinitionManager(SystemParameters &params);

    std::optional<ParamGroup> group() const { return group_; }
    const ParamList &workingCopy() const { return working_; }
    int selected() const { return selected_; }
    // Whether the working copy differs from the group (the form's own edits are the
    // caller's `pending`).
    bool groupChanged() const { return groupChanged_; }

    // Chooses a group: with changes pending, "Are you save current modify?" (Yes applies
    // them; a failed Apply keeps the old group). The group is copied and its first parameter
    // selected. `pending` is the form when the user has edited it.
    bool chooseGroup(ParamGroup g, const ParamForm *pending, Prompter &prompter);
    // Selects a parameter after committing the pending form; false when that fails.
    bool select(int index, const ParamForm *pending, Prompter &prompter);
    // "modify Sure": the form replaces the selected parameter (value reset) and moves it to
    // its new position. The failing field (after its message) when it cannot.
    std::optional<ParamFormField> commit(const ParamForm &form, Prompter &prompter);

    // "Add": a blank 8-bit Item, visible and editable, at the end and selected.
    bool add(const ParamForm *pending, Prompter &prompter);
    // "&Delete", "&Clean" and the two arrows.
    void removeSelected();
    void clear();
    void moveSelected(int delta);

    // "Apply": the working copy replaces the group and "SysPara.cfg" is written.
    bool apply(const ParamForm *pending, Prompter &prompter);
    // "Cancel": the working copy is taken again from the group (after a question when it
    // has changes). False when the user kept the changes.
    bool cancel(bool formEdited, Prompter &prompter);
    // "&Resume": after the question, "DefaultSysPara.cfg" replaces "SysPara.cfg" and is
    // loaded.
    bool resume(Prompter &prompter);
    // "Import" after its question: the file's definitions replace the working file's only
    // when all three groups parse.
    static bool confirmImport(Prompter &prompter);
    bool importFrom(const QString &path, Prompter &prompter);
    // "Export": pending changes applied first, then the three groups written to `path`.
    bool exportTo(const QString &path, const ParamForm *pending, Prompter &prompter);
    // Its two steps, between which the window asks for the target.
    bool prepareExport(const ParamForm *pending, Prompter &prompter);
    bool writeExport(const QString &path, Prompter &prompter);

    // The item editor's "Copy" and "Paste" (a hidden list).
    void copyItems(const QStringList &items) { copiedItems_ = items; }
    const QStringList &copiedItems() const { return copiedItems_; }
    bool canPaste() const { return !copiedItems_.isEmpty(); }

    // The working copy taken again from the group in force (after the definitions were
    // replaced), first parameter selected.
    void reload();

  private:
    bool hasChanges(const ParamForm *pending) const { return groupChanged_ || pending; }

    SystemParameters &params_;
    std::optional<ParamGroup> group_;
    ParamList working_;
    int selected_ = -1;
    bool groupChanged_ = false;
    QStringList copiedItems_;
};

} // namespace vantor
