// One editor window of the main window's tabs. A page declares the commands it takes (by
// key), their captions and enabling for what it shows now; the main window routes those
// keys to the page of the current tab and shows its buttons and entries as declared.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

namespace vantor::gui {

struct PageCommand {
    const char *key; // a key of command_keys.h
    QString caption; // Edit entry text and button tooltip ("" keeps the table's)
    bool enabled = true;
    bool shown = true;
    bool toolShown = true; // the toolbar button too (the Edit entry follows `shown`)
    // The toolbar button's enabling where it differs from the entry's.
    std::optional<bool> toolEnabled = std::nullopt;
};

class EditorPage : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    // The commands the page takes now, with their captions and enabling.
    virtual QList<PageCommand> commands() const { return {}; }
    // Runs a declared command.
    virtual void runCommand(const QString &) {}
    // Whether the page takes the key now (declared).
    bool takes(const QString &key) const;

    // Shown again after a tab change (the database window goes to its network page).
    virtual void showPage() {}
    // The logo page: a picture file or a preview is shown (Save As may be offered).
    virtual bool hasContent() const { return false; }
    // While the processing indicator is on the page's own controls are locked.
    virtual void setBusy(bool busy) { setEnabled(!busy); }
    // The working database was dropped by the save-changes question.
    virtual void databaseDropped() {}

  signals:
    // The declared commands, captions or enabling changed.
    void commandsChanged();
    // A committed change: the file under edit is modified.
    void modified();
    // A text for the status bar (what a bulk command did).
    void statusMessage(const QString &text);
};

// The page of a tab whose editor is not there yet.
class EmptyPage : public EditorPage {
    Q_OBJECT
  public:
    using EditorPage::EditorPage;
};

} // namespace vantor::gui
