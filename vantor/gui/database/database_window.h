// frmDatabase: the database page of the main window. Six tabs in a fixed order (networks,
// transponders, TV and radio channels, LNBs, connections), each a grid tab over its editor;
// a tab without an editor yet shows an empty grid. The page declares the Edit, View and
// toolbar commands of the current tab with its captions and enabling.
#pragma once

#include "shell/editor_page.h"

#include "database/sort_type.h"

class QComboBox;
class QMenu;
class QTabWidget;

namespace vantor {
class AppState;
class Prompter;
} // namespace vantor

namespace vantor::gui {

class ConnectModePanel;
class GridTab;
class MainFileDialogs;

class DatabaseWindow : public EditorPage {
    Q_OBJECT
  public:
    enum Page { kNetworks, kTransponders, kTvChannels, kRadioChannels, kLnbs, kConnections };

    DatabaseWindow(AppState &app, Prompter &prompter, QWidget *parent = nullptr);

    QList<PageCommand> commands() const override;
    void runCommand(const QString &key) override;
    // Activate: the network view rebuilt on tab 0.
    void showPage() override;
    void setBusy(bool busy) override;
    void databaseDropped() override;

    // CreateNetWork, after a database file was opened or created: the default DVB-T network
    // when there is none.
    void createNetWork();
    // After any load (the document's fileLoaded): every tab's model and open cell editor
    // dropped, the grids bound afresh, the sort type boxes shown for the file, and the
    // window back on its first tab with the network view built.
    void resetViews();

    // The Test menu's "Refresh GridTV": the TV service grid read anew.
    void refreshTvGrid();
    // ChannelManagerTV / ChannelManagerRD: the Channel Manager of the current service tab,
    // then its grid read anew on the former row.
    void channelManager();
    // The sort type boxes of the TV and radio tabs (shown only for a default database).
    QComboBox *sortTypeBox(int page) const;
    // The default database's sort type, as the working database keeps it.
    int sortType() const;

    // The main window's file dialogs, for the tabs' file actions (Batch Add).
    void setFileDialogs(MainFileDialogs *files);

    // The current tab's row commands as a menu (the Edit menu's entries for the tab, with
    // its captions and enabling), owned by the caller; shown on a right click in the grid.
    QMenu *rowMenu(QWidget *parent = nullptr);

    QTabWidget *tabs() const { return tabs_; }
    ConnectModePanel *modePanel() const { return modePanel_; }
    GridTab *tab(int page) const;
    int currentPage() const;
    void setCurrentPage(int page);

  protected:
    // The window closes only with the main window.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void onTabChanged(int page);
    // Binds the grids to the working database and tells them whether a file is open.
    void syncDatabase();
    bool fileActive() const;
    // Shows the sort type boxes while a share bank's default database is under edit, with
    // the stored sort type.
    void syncSortType();
    void chooseSortType(int index);
    // ExprotDB / ImportDB: the DB Export window in its mode.
    void exchangeDatabase(bool exportMode);
    // Edit > Undo / Redo: the history's step, then the current tab shown again.
    void stepHistory(bool redo);
    // A committed change or a step of the history: the Undo and Redo captions follow.
    void onDatabaseChanged();

    AppState &app_;
    MainFileDialogs *files_ = nullptr;
    Prompter &prompter_;
    QTabWidget *tabs_ = nullptr;
    QWidget *sortBars_[2] = {};
    QComboBox *sortBoxes_[2] = {};
    ConnectModePanel *modePanel_ = nullptr;
};

} // namespace vantor::gui
