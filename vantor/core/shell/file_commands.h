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

// Open, for a user database (type 4): the SSU check, the header taken as the one under edit,
// KRXParseDbFile into "Temp/db.bin" and the record buffer loaded into the working database
// (which must be open), then "Temp/db.bin" deleted. Any other type: "The file type is not
// supported by this tool!". False after the message of the failing step.
bool openUserDatabase(AppState &app, const QString &path, Prompter &prompter);

// Saving the database: the file's header, the working tables as "Temp/Database.bin", and
// KRXWriteToDbFile into the file. Clears the modified flag on success.
bool saveDatabaseFile(AppState &app, const QString &path, Prompter &prompter);

// A process that saves a database which an earlier process opened first brings the codec
// library to the state that open left (byte order, configuration, bank counts, the file
// last read): the file is parsed again and its record buffer dropped.
bool resumeDatabaseSession(AppState &app, const QString &path, Prompter &prompter);

} // namespace vantor
