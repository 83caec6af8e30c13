// The program's file dialogs. Every window asks through a FileDialogs object, so tests
// script the answers instead of showing a modal dialog.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>

class QWidget;

namespace vantor::gui {

struct FileRequest {
    bool save = false;      // save dialog (overwrite prompt) instead of an open dialog
    bool mustExist = false; // an open dialog whose file must exist
    QString title;
    QString filter;         // in the classic "name|pattern|name|pattern" form
    int selectedFilter = 1; // 1-based, as the classic dialogs count
    QString startFolder;
    QString defaultName;
    QString defaultSuffix;
};

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // The chosen path, or "" when cancelled.
    virtual QString choose(QWidget *parent, const FileRequest &request) = 0;
};

// The desktop's dialogs.
class QtFileDialogs : public FileDialogs {
  public:
    QString choose(QWidget *parent, const FileRequest &request) override;
};

// Gives queued answers ("" when none is left) and records every request.
class ScriptedFileDialogs : public FileDialogs {
  public:
    QString choose(QWidget *parent, const FileRequest &request) override;
    void queue(const QString &path) { answers_.push_back(path); }
    const QList<FileRequest> &requests() const { return requests_; }

  private:
    std::deque<QString> answers_;
    QList<FileRequest> requests_;
};

// "A (*.a)|*.a|B|*.b" as a Qt filter list: "A (*.a)", "B (*.b)".
QStringList qtFilters(const QString &classicFilter);

// The extension a save dialog adds to a name typed without one: that of a Qt filter with a
// single "*.ext" pattern ("ssu" for "Flash Data File (*.ssu)"), else none.
QString filterSuffix(const QString &qtFilter);

enum class SsuDialogKind { Open, New, SaveAs };

// The SSU file dialogs and the generic dialog of the main window, each starting in its own
// remembered folder (the application folder until a file was chosen). After a dialog the
// current folder goes back to the application folder.
class MainFileDialogs {
  public:
    MainFileDialogs(FileDialogs &dialogs, QString appFolder)
        : dialogs_(dialogs), appFolder_(std::move(appFolder)) {}

    // OPEN, NEW or SAVEAS for SSU files; for SAVEAS the filter of `extension` ("bin",
    // "rcu") is preselected.
    QString ssuFile(QWidget *parent, SsuDialogKind kind, const QString &defaultName = {},
                    const QString &extension = {});
    // OpenFileDialog: kind OPEN, NEW or SAVEAS with the extension's filter and "*.*".
    QString genericFile(QWidget *parent, SsuDialogKind kind, const QString &extension,
                        const QString &defaultName = {});

    FileDialogs &dialogs() { return dialogs_; }
    const QString &appFolder() const { return appFolder_; }

  private:
    QString run(QWidget *parent, FileRequest request, QString &remembered);

    FileDialogs &dialogs_;
    QString appFolder_;
    QString ssuFolder_;
    QString genericFolder_;
};

// CHPath: the folder of a file becomes the current folder; a bare name gives the
// application folder.
void changeToFileFolder(const QString &file, const QString &appFolder);

} // namespace vantor::gui
