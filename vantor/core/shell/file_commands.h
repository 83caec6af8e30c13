// The file commands' library sequences (New, and later Open and Save) without the windows:
// the main window and the command-line front end run the same steps through these.
#pragma once

#include "../flash/ssu_header.h"

#include <QString>

namespace vantor {

class AppState;
class Prompter;

// New, type 6: an empty share-bank file under `header` at `path` (bank counts from the
// flash layout). The file's header becomes the one under edit.
bool newShareBankFile(AppState &app, const SsuHeader &header, const QString &path,
                      Prompter &prompter);

// New, type 4: an empty user database under `header` with `backupBanks` backup banks.
bool newDatabaseFile(AppState &app, const SsuHeader &header, const QString &path, int backupBanks,
                     Prompter &prompter);

} // namespace vantor
