// The file commands without their windows: Open (the dispatch of an SSU file by its type),
// Open image, New, Save, Save As and the image exports, with the library sequences behind
// them. They change the document (the file under edit) only once a step has succeeded. The
// main window and the command-line front end run the same steps through these; the
// questions and file dialogs before a step stay with them.
#pragma once

#include "../flash/image_file.h"
#include "../flash/save_as_wizard.h"
#include "../flash/ssu_header.h"

#include <QString>
#include <functional>
#include <optional>

namespace vantor {

class AppState;
class Prompter;

struct FileCommandHooks {
    // The File Header Info dialog for the header about to be opened; false is its Cancel.
    // Unset: confirmed.
    std::function<bool(const SsuHeader &)> confirmHeader;
    // The processing indicator, on and off.
    std::function<void(bool)> processing;
};

enum class OpenResult { Opened, Cancelled, Failed };

// Open, after the file dialog: the SSU check, File Header Info, then by type: a user database
// (4) into the working tables, a share bank (6) split and its sub-files loaded; any other
// type "The file type is not supported by this tool!". Nothing changes until the load has
// succeeded: a refused, cancelled or failed open leaves the file under edit, its tables
// (replaced as one unit of work), its editors and its modified marks as they were. The one
// exception: a share bank whose default database loaded but whose other sub-files then
// failed has reset the bank editors, and leaves nothing open.
OpenResult openFile(AppState &app, const QString &path, Prompter &prompter,
                    const FileCommandHooks &hooks = {});

// Open for user databases only (the command line's "db open"): any other type gives "The
// file type is not supported by this tool!".
bool openUserDatabase(AppState &app, const QString &path, Prompter &prompter);

// Open image, after the file dialog: the image checks (type 7, its ".rcu" file and their
// match), File Header Info, the share bank taken out of the image into the program's
// temporary bank file and opened from there in image mode.
OpenResult openImage(AppState &app, const QString &path, Prompter &prompter,
                     const FileCommandHooks &hooks = {});

// The header type of an SSU file (9 when it cannot be read), for callers that pick Open or
// Open image by it.
int ssuFileType(const QString &path);

// New, type 4: an empty user database under `header` with `backupBanks` backup banks; the
// working tables emptied. Leaves image mode.
bool newDatabaseFile(AppState &app, const SsuHeader &header, const QString &path, int backupBanks,
                     Prompter &prompter);
// New, type 6: an empty share bank (bank counts from the flash layout); every sub-file
// editor reset.
bool newShareBankFile(AppState &app, const SsuHeader &header, const QString &path,
                      Prompter &prompter);
// New for the type of the wizard's header: 4, 6, or "Cannot create file type <n>".
bool newFile(AppState &app, const SsuHeader &header, const QString &path, int backupBanks,
             Prompter &prompter);

// Save: a share bank (also in image mode, into the temporary bank file) or the user database
// under edit. Failure messages "Save share bank Failed!!" and "Save Database Failed!".
bool saveFile(AppState &app, Prompter &prompter, const FileCommandHooks &hooks = {});

// Saving the database: the working tables as "Temp/Database.bin", then KRXWriteToDbFile
// into `path` under `header80`. False after the failing step's message.
bool saveDatabaseTo(AppState &app, const QByteArray &header80, const QString &path,
                    Prompter &prompter);
// The database under edit saved into its own file (its header read from it first).
bool saveDatabaseFile(AppState &app, const QString &path, Prompter &prompter);

// Saving a share bank: every sub-file written into the Temp folder in the bank's byte order
// (the logos at falling quality while the bank exceeds its capacity), the info file, then
// the build into `target` under `header80`. An over-capacity bank is saved after the "Data
// Lenght" message. False after the failing step's message; `target` is then unchanged.
bool saveShareBankTo(AppState &app, const QByteArray &header80, const QString &target,
                     Prompter &prompter);

struct SaveAsRequest {
    QString target;
    // The Save As Wizard's result; none: the current file's header is kept.
    std::optional<SaveAsWizardResult> wizard;
};

// Save As after its question, wizard and file dialog. In image mode the bank is saved and the
// image rebuilt around it into the target. Otherwise the result type decides: 4 writes the
// working tables as a user database, 6 builds a share bank; in both the new header goes
// straight into the one write, so a failure leaves any earlier target as it was. A wizard
// that asked for the Customize type marks the saved file.
bool saveAsFile(AppState &app, const SaveAsRequest &request, Prompter &prompter,
                const FileCommandHooks &hooks = {});

// The two exports of image mode.
bool exportImageData(AppState &app, const QString &target, Prompter &prompter);
bool exportImageRcu(AppState &app, const QString &target, Prompter &prompter);

// Two paths name the same file: compared canonically (symbolic links resolved, "." and ".."
// removed) and case-sensitively.
bool samePath(const QString &a, const QString &b);

// A process that saves a database which an earlier process opened first brings the codec
// library to the state that open left (byte order, configuration, bank counts, the file
// last read): the file is parsed again and its record buffer dropped.
bool resumeDatabaseSession(AppState &app, const QString &path, Prompter &prompter);

// The same for a share bank an earlier process opened: the document takes the bank as open
// (`chosen` is the file the user opened; with `image` in image mode, the bank being the
// temporary bank file) without loading anything: the working tables and the sub-files are
// the caller's to restore. The document takes it as a share bank whatever type its header
// names (a Customize marking leaves type 8 there).
bool resumeShareBankSession(AppState &app, const QString &chosen,
                            const std::optional<ImageSource> &image, Prompter &prompter);

} // namespace vantor
