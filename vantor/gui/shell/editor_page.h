// One editor window of the main window's tabs. The main window routes the Edit, View,
// Export and Import commands to the page of the active tab; the editors of the database,
// key maps, parameters and logos derive from this and plug in with MainWindow::setPage.
#pragma once

#include <QWidget>

namespace vantor::gui {

enum class EditCommand {
    AddNew,
    Remove,
    RemoveAll,
    MoveDown,
    MoveUp,
    MoveTo,
    ChannelManager,
    FieldOrder,
    Refresh,
};

class EditorPage : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    // Edit and View entries (database window).
    virtual void runEditCommand(EditCommand) {}
    virtual void exportData() {}
    virtual void importData() {}
    // Shown again after a tab change (the database window goes to its network page).
    virtual void showPage() {}
    // The logo page: a picture file or a preview is shown (Save As may be offered).
    virtual bool hasContent() const { return false; }
    // While the processing indicator is on the page's own controls are locked.
    virtual void setBusy(bool busy) { setEnabled(!busy); }
    // The working database was dropped by the save-changes question.
    virtual void databaseDropped() {}
};

// The page of a tab whose editor is not there yet.
class EmptyPage : public EditorPage {
    Q_OBJECT
  public:
    using EditorPage::EditorPage;
};

} // namespace vantor::gui
