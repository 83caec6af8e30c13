// A share-bank file opened, changed and saved in one go (the command line's keys, params and
// logo commands) through the same Open and Save as the File menu. While it lives, the program's
// temporary folder and working database are a scratch folder: the split, the info file and
// the build happen there, so a file that an earlier run left open in the application folder
// (its working database, its session, its kept sub-files) stays as it was. The default
// database is kept as the split gave it, like every sub-file whose editor is not registered.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace vantor {

class AppState;
class Document;
class Prompter;
class SubFileEditor;
class WorkingDatabase;

class OneShotBank {
  public:
    explicit OneShotBank(AppState &app);
    // The document closed; the folders, the working database and the default database's
    // editor as they were.
    ~OneShotBank();
    OneShotBank(const OneShotBank &) = delete;
    OneShotBank &operator=(const OneShotBank &) = delete;

    // The caller registers its sub-file editors here before open().
    Document &document();

    // Open as File > Open does, for share banks (type 6) only: `notShareBank` is the message
    // for any other type. False after the failing step's message.
    bool open(const QString &path, const QString &notShareBank, Prompter &prompter);
    // Save as File > Save does ("Save share bank Failed!!" on failure, the file unchanged).
    bool save(Prompter &prompter);

  private:
    AppState &app_;
    std::unique_ptr<QTemporaryDir> scratch_;
    QString tempPath_;
    QString scratchPath_;
    QString dbFile_;
    QString imageShareFile_;
    QString documentImageShareFile_;
    std::unique_ptr<WorkingDatabase> db_;
    SubFileEditor *defaultDb_ = nullptr;
};

} // namespace vantor
