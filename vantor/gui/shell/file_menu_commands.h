// The file commands of the main window: New, Open, Open image, Save, Save As, the two image
// exports, the list of recent files under File, a file dropped onto the window and a file
// named on the command line. The windows ask (save question, wizards, File Header Info,
// file dialogs); the core's file commands do the work on the document.
#pragma once

#include "flash/save_as_wizard.h"
#include "flash/ssu_header.h"

#include <QObject>
#include <functional>
#include <optional>

class QMenu;

namespace vantor::gui {

class MainWindow;

// What the Create Wizard hands back for New to finish.
struct CreateWizardOutcome {
    SsuHeader header;
    int backup = 0;
};

class FileMenuCommands : public QObject {
    Q_OBJECT
  public:
    explicit FileMenuCommands(MainWindow &window);

    void newFile();
    void open();
    void openImage();
    void save();
    void saveAs();
    void exportImageBin();
    void exportImageRcu();
    // A file opened from the recent list, a drop or the command line: the save question,
    // then Open (Open image for a whole-flash image).
    void openPath(const QString &path);

    QMenu *recentMenu() const { return recentMenu_; }
    void refreshRecentMenu();

    // The modal windows, replaceable by tests. Unset answers show the real windows.
    // The Create Wizard: none when nothing more is to be done (cancelled or a file made).
    std::function<std::optional<CreateWizardOutcome>()> runCreateWizard;
    // File Header Info (information only): false for Cancel.
    std::function<bool(const SsuHeader &, const QString &)> confirmHeader;
    // The Save As Wizard for the current type (4, 6 or 10): none when cancelled.
    std::function<std::optional<SaveAsWizardResult>(int)> runSaveAsWizard;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    bool openWith(const QString &path, bool image);
    void showOpened(const QString &path);
    bool saveDatabase();
    void remember(const QString &path);

    MainWindow &w_;
    QMenu *recentMenu_ = nullptr;
};

} // namespace vantor::gui
