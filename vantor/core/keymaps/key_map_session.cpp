/*
 * Holds the maps of the open share bank, that bank's byte order and the key name list. It emits
 * reloaded after every wholesale change so that views can redraw. New, open and close replace the
 * maps entirely. Saving only reads them and passes the number of names to the writer.
 */
#include "key_map_session.h"

#include "key_names.h"

namespace vantor {

KeyMapSession::KeyMapSession(QString nameFile, QObject *parent)
    : QObject(parent), nameFile_(std::move(nameFile)), names_(readKeyNames(nameFile_)) {}

void KeyMapSession::resetForNewBank(bool little) {
    maps_ = KeyMaps{};
    little_ = little;
    bankOpen_ = true;
    emit reloaded();
}

bool KeyMapSession::loadBank(const KeySubFiles &files, bool little, const QString &folder,
                             Prompter &prompter) {
    little_ = little;
    // A damaged sub-file leaves no bank open, yet reloaded is still emitted so views show the
    // outcome.
    bankOpen_ = loadKeySubFiles(maps_, files, little, folder, prompter);
    emit reloaded();
    return bankOpen_;
}

std::optional<KeySubFiles> KeyMapSession::saveBank(Prompter &prompter) const {
    return saveKeySubFiles(maps_, little_, static_cast<int>(names_.size()), prompter);
}

void KeyMapSession::closeBank() {
    maps_ = KeyMaps{};
    bankOpen_ = false;
    emit reloaded();
}

void KeyMapSession::setNames(const QStringList &names) {
    names_ = names;
    emit reloaded();
}

void KeyMapSession::reloadNames() {
    // Goes through setNames so a reread list also emits reloaded.
    setNames(readKeyNames(nameFile_));
}

} // namespace vantor
