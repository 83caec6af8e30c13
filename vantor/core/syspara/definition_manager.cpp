/*
 * Keeps a working copy of one parameter group for the user to edit, and moves that copy and whole
 * definition files between the form, the SystemParameters store and the files on disk. The edits
 * (commit, add, removeSelected, clear, moveSelected) change only working_ and set groupChanged_.
 * apply hands working_ to replaceGroup, and reload then takes the group back from the store. Each
 * operation that takes a pending form commits it first and stops when the form fails its checks.
 * Resume, Import and a successful Apply end with reload, so working_ matches the definitions in
 * force. selected_ stays either -1 or a valid index into working_.
 */
#include "definition_manager.h"
#include "../shell/outside_file.h"

#include "definition_file.h"
#include "shell/check_writable.h"
#include "shell/file_replace.h"
#include "shell/prompter.h"
#include "system_parameters.h"

#include <QFile>

namespace vantor {

namespace {

// Any answer other than Yes counts as No.
bool askYesNo(Prompter &prompter, const QString &text, const QString &title = {}) {
    return prompter.ask(text, title, PromptButtons::YesNo, PromptIcon::Question) ==
           PromptAnswer::Yes;
}

// The one warning used for every failed save; cause, when given, is passed to withCause with the
// message.
void tellSaveFailed(Prompter &prompter, const QString &cause = {}) {
    prompter.warn(withCause(QStringLiteral("save setting Parameter fails"), cause),
                  QStringLiteral("Save add Parameter"));
}

} // namespace

DefinitionManager::DefinitionManager(SystemParameters &params) : params_(params) {}

void DefinitionManager::reload() {
    // With no group chosen, the copy is empty. Copying the group makes the copy equal to it again,
    // which is why groupChanged_ is cleared.
    working_ = group_ ? params_.group(*group_) : ParamList();
    selected_ = working_.isEmpty() ? -1 : 0;
    groupChanged_ = false;
}

bool DefinitionManager::chooseGroup(ParamGroup g, const ParamForm *pending, Prompter &prompter) {
    // Answering No drops the changes and still switches group. Only a Yes followed by a failed
    // apply keeps the old group and returns false.
    if (group_ && hasChanges(pending) &&
        askYesNo(prompter, QStringLiteral("Are you save current modify?")) &&
        !apply(pending, prompter))
        return false;
    group_ = g;
    reload();
    return true;
}

bool DefinitionManager::select(int index, const ParamForm *pending, Prompter &prompter) {
    // commit returns the failing field, which tests true, so a rejected form stops the selection.
    // An index outside the list leaves the selection as it was and still returns true.
    if (pending && commit(*pending, prompter))
        return false;
    if (index >= 0 && index < working_.size())
        selected_ = index;
    return true;
}

std::optional<ParamFormField> DefinitionManager::commit(const ParamForm &form, Prompter &prompter) {
    // The positions are checked against working_.size(), so from and to below are always valid
    // indexes.
    if (const auto failure = checkParamForm(form, static_cast<int>(working_.size()))) {
        prompter.tell(failure->message);
        return failure->field;
    }
    const int from = form.position.trimmed().toInt();
    const int to = form.newPosition.trimmed().toInt();
    // The old parameter is replaced in place and then moved, and its value is reset because
    // paramFromForm gives 0. Example: in a list of 4, from 2 to 0 puts the new parameter first,
    // and the old entries 0 and 1 become 1 and 2.
    working_[from] = paramFromForm(form);
    working_.move(from, to);
    selected_ = to;
    groupChanged_ = true;
    return std::nullopt;
}

bool DefinitionManager::add(const ParamForm *pending, Prompter &prompter) {
    if (!group_)
        return false;
    if (pending && commit(*pending, prompter))
        return false;
    // The same limit that parseDefinitions enforces, so a group that is applied can always be
    // loaded back.
    if (working_.size() >= kMaxParamsPerGroup) {
        prompter.tell(QStringLiteral("Para number=Max Num ") + QString::number(kMaxParamsPerGroup));
        return false;
    }
    SysParam p;
    p.type = ParamType::Item;
    p.length = 8;
    working_ << p;
    selected_ = static_cast<int>(working_.size() - 1);
    groupChanged_ = true;
    return true;
}

void DefinitionManager::removeSelected() {
    if (selected_ < 0 || selected_ >= working_.size())
        return;
    working_.removeAt(selected_);
    // Removing the last entry selects the new last one. For example, size 3 with 2 selected
    // becomes size 2 with 1 selected, and an emptied list gives -1.
    if (selected_ >= working_.size())
        selected_ = static_cast<int>(working_.size() - 1);
    groupChanged_ = true;
}

void DefinitionManager::clear() {
    if (working_.isEmpty())
        return;
    working_.clear();
    selected_ = -1;
    groupChanged_ = true;
}

void DefinitionManager::moveSelected(int delta) {
    const int to = selected_ + delta;
    // With nothing selected (-1), or a target outside the list, nothing moves.
    if (selected_ < 0 || to < 0 || to >= working_.size())
        return;
    working_.move(selected_, to);
    selected_ = to;
    groupChanged_ = true;
}

bool DefinitionManager::apply(const ParamForm *pending, Prompter &prompter) {
    if (!group_)
        return false;
    if (pending && commit(*pending, prompter))
        return false;
    // reload resets the selection to 0; the previous index is restored only when it still lies
    // inside the reloaded copy.
    const int keep = selected_;
    // On failure the function returns before reload, so working_ and groupChanged_ survive and the
    // user can apply again.
    if (!params_.replaceGroup(*group_, working_)) {
        tellSaveFailed(prompter);
        return false;
    }
    reload();
    if (keep >= 0 && keep < working_.size())
        selected_ = keep;
    prompter.tell(QStringLiteral("Parameter save OK"), {}, PromptIcon::Information);
    return true;
}

bool DefinitionManager::cancel(bool formEdited, Prompter &prompter) {
    // The question is asked only when there is something to lose. A No keeps both the copy and the
    // form.
    if ((groupChanged_ || formEdited) &&
        !askYesNo(prompter, QStringLiteral("Are You sure to cancel current modify?")))
        return false;
    reload();
    return true;
}

bool DefinitionManager::resume(Prompter &prompter) {
    const QString title = QStringLiteral("Resume factory Parameter");
    if (!askYesNo(prompter,
                  QStringLiteral("Are you sure to Resume(setting/Usrif/Customize Parameter) the "
                                 "factory settings?  "),
                  title))
        return false;
    const auto factory = readOutsideFile(params_.defaultDefinitionFile(), kMaxOutsideTextFile);
    // When the read yields nothing, the factory file is reported as missing.
    if (!factory) {
        prompter.warn(QStringLiteral("The factory parameter file ") +
                          params_.defaultDefinitionFile() + QStringLiteral(" does not exist."),
                      title);
        return false;
    }
    QString cause;
    // The working file's contents are replaced before anything is loaded. If that fails, the
    // definitions in memory stay as they were.
    if (!replaceFileContents(params_.definitionFile(), *factory, &cause)) {
        tellSaveFailed(prompter, cause);
        return false;
    }
    // The prompter is passed on so that any group of the factory file that fails to parse shows
    // its message.
    params_.loadDefinitions(params_.definitionFile(), prompter);
    reload();
    return true;
}

bool DefinitionManager::confirmImport(Prompter &prompter) {
    return askYesNo(prompter, QStringLiteral("Are you sure Import system paramater ?"));
}

bool DefinitionManager::importFrom(const QString &path, Prompter &prompter) {
    if (!QFile::exists(path)) {
        prompter.warn(QStringLiteral("The file, ") + path + QStringLiteral(", is not exist."));
        return false;
    }
    // Read whole before anything changes: a device or a huge file is refused here.
    if (QString cause; !outsideFileFits(path, kMaxOutsideTextFile, &cause)) {
        prompter.warn(QStringLiteral("Import system paramater fails! ") + path +
                      QStringLiteral(" (") + cause +
                      QStringLiteral("). The parameter definitions are unchanged."));
        return false;
    }
    const ParamDefinitions imported = loadDefinitionFile(path, prompter);
    // loadDefinitionFile has already shown the message of each failing group. If any group failed,
    // the whole import is refused rather than replacing only part of the definitions.
    if (!imported.allParsed()) {
        prompter.warn(QStringLiteral("Import system paramater fails! The parameter definitions "
                                     "are unchanged."));
        return false;
    }
    // The file is written before the store is replaced, so the definitions in memory change only
    // once the disk holds them too.
    if (!writeDefinitionFile(params_.definitionFile(), imported)) {
        tellSaveFailed(prompter);
        return false;
    }
    params_.replaceDefinitions(imported);
    reload();
    return true;
}

bool DefinitionManager::exportTo(const QString &path, const ParamForm *pending,
                                 Prompter &prompter) {
    // Short-circuit: nothing is written unless the pending changes were applied.
    return prepareExport(pending, prompter) && writeExport(path, prompter);
}

bool DefinitionManager::prepareExport(const ParamForm *pending, Prompter &prompter) {
    // A failed apply has already shown its own message; this one adds the request to finish the
    // edits.
    if (group_ && hasChanges(pending) && !apply(pending, prompter)) {
        prompter.tell(QStringLiteral("Please complete the parameter changes!"));
        return false;
    }
    return true;
}

bool DefinitionManager::writeExport(const QString &path, Prompter &prompter) {
    if (!checkWritable(path, QStringLiteral("New File"), accessDeniedMessage(kFileReadOnly),
                       prompter))
        return false;
    // This writes params_.definitions(), the definitions in force, not working_. That is why
    // prepareExport applies pending changes first.
    if (!writeDefinitionFile(path, params_.definitions())) {
        prompter.warn(accessDeniedMessage(kFileReadOnly), QStringLiteral("New File"));
        return false;
    }
    return true;
}

} // namespace vantor
