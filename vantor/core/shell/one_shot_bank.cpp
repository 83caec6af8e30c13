/*
 * Redirects the AppState's temporary folder, scratch folder, database file, image-share file and
 * working database to a scratch folder for this object's life, keeping the old ones in members.
 * The destructor closes the document and puts everything back. open checks the SSU header and the
 * scratch folder before handing over to the shared openFile, and save hands over to saveFile.
 */
#include "one_shot_bank.h"

#include "../database/working_db.h"
#include "../flash/ssu_header.h"
#include "app_state.h"
#include "dbcodec.h"
#include "file_commands.h"
#include "prompter.h"
#include "scratch_files.h"

#include <QDir>

namespace vantor {

// Every old value is copied out before the body overwrites it; db_ takes over app.db, so the
// AppState has no working database until the destructor gives it back.
OneShotBank::OneShotBank(AppState &app)
    : app_(app), scratch_(makeScratchDir(app.scratchPath, QStringLiteral("bank"))),
      tempPath_(app.tempPath), scratchPath_(app.scratchPath), dbFile_(app.dbFile),
      imageShareFile_(app.imageShareFile), documentImageShareFile_(app.document.imageShareFile()),
      db_(std::move(app.db)), defaultDb_(app.document.shareBank().editor(SubFile::DefaultDb)) {
    // The trailing '/' is needed because the file names below are joined to the folder by plain
    // concatenation.
    const QString folder = QDir(scratch_->path()).absolutePath() + QLatin1Char('/');
    app_.tempPath = folder;
    app_.scratchPath = folder;
    app_.dbFile = folder + QStringLiteral("vaz32.mdb");
    app_.imageShareFile = folder + QStringLiteral("imageShare.ssu");
    app_.document.setImageShareFile(app_.imageShareFile);
    app_.document.shareBank().setEditor(SubFile::DefaultDb, nullptr);
}

OneShotBank::~OneShotBank() {
    Document &doc = app_.document;
    // The document is closed first, while the scratch paths are still in effect, and only then are
    // the editor, the paths and the database restored.
    doc.closeFile();
    doc.shareBank().setEditor(SubFile::DefaultDb, defaultDb_);
    doc.setImageShareFile(documentImageShareFile_);
    app_.db = std::move(db_);
    app_.tempPath = tempPath_;
    app_.scratchPath = scratchPath_;
    app_.dbFile = dbFile_;
    app_.imageShareFile = imageShareFile_;
}

Document &OneShotBank::document() {
    return app_.document;
}

bool OneShotBank::open(const QString &path, const QString &notShareBank, Prompter &prompter) {
    SsuHeader checked;
    if (!checkSsuFile(path, checked, prompter))
        return false;
    // A readable SSU of another type still leaves its header in workSsuHeader before the warning.
    if (checked.fileType != KRX_FILE_SHARE_BANK) {
        app_.workSsuHeader = checked;
        prompter.warn(notShareBank);
        return false;
    }
    if (!scratch_->isValid()) {
        prompter.tell(QStringLiteral("Parsing Share bank file failed!!"),
                      QStringLiteral("Open File Error"));
        return false;
    }
    return openFile(app_, path, prompter) == OpenResult::Opened;
}

bool OneShotBank::save(Prompter &prompter) {
    return saveFile(app_, prompter);
}

} // namespace vantor
