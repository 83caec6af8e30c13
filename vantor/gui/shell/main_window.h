// The main window: toolbar, menus, the tab strip over one editor page at a time, the status
// bar, the processing indicator, the save-changes question and shut-down. Commands are
// looked up by key: the page of the current tab takes the keys it declares, the link, flash
// and file windows register theirs with setCommand.
#pragma once

#include "command_tables.h"
#include "editor_page.h"
#include "file_dialogs.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class QStackedWidget;
class QTabBar;
class QToolBar;

namespace vantor {
class AppState;
class Document;
class Prompter;
} // namespace vantor

namespace vantor::gui {

class ProcessingWindow;
class StatusPanels;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(AppState &app, Prompter &prompter, FileDialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppState &app() { return app_; }
    Prompter &prompter() { return prompter_; }
    MainFileDialogs &fileDialogs() { return files_; }

    // Toolbar buttons by key, menu entries and menus by name (nullptr when unknown).
    QAction *button(const QString &key) const;
    QAction *entry(const QString &name) const;
    QMenu *menu(const QString &name) const;
    QToolBar *toolBar() const { return toolBar_; }
    QTabBar *tabBar() const { return tabBar_; }
    StatusPanels *panels() const { return panels_; }
    ProcessingWindow *processingWindow() const { return processing_; }

    // The command a button or entry runs; replaces any earlier handler of the key.
    void setCommand(const QString &key, std::function<void()> handler);
    // The page of the current tab when it takes the key, else the registered handler.
    void runCommand(const QString &key);
    // Whether a handler is registered for the key, or a page takes it.
    bool handles(const QString &key) const;

    // Registers a tab's page: its declared commands show on the toolbar and in the menus
    // while its tab is current, and its modified signal marks the file under edit.
    void setPage(Tab tab, EditorPage *page);
    EditorPage *page(Tab tab) const;
    Tab currentTab() const;
    // Selects a tab as a click would (with its tab-change steps). The file commands show the
    // Database tab for the file they just opened without the save question.
    void selectTab(Tab tab, bool askSave = true);

    // Status panel 1.
    void setStatusText(const QString &text);
    QString statusText() const;

    // "Vantor Tool - v<version>".
    static QString baseCaption();
    // The caption after connect: base caption, two blanks, system and vendor.
    void setConnectedCaption(const QString &suffix);
    // Caption for the file under edit ("" gives the base caption).
    void setFileCaption(const QString &file);

    // The link state changed: Disconnect, Connect and Configuration follow it.
    void updateLinkCommands();
    // A menu of the menu bar, with its title.
    void setMenuEnabled(const QString &name, bool enabled);
    // Toolbar and tab strip locked while a link step runs (and unlocked after).
    void setLinkBusy(bool busy);

    // The processing indicator with its text; while it is on the logo and database pages are
    // locked and the program is not idle.
    void displayProcessingMsg(bool on, const QString &text = {});
    // The tools of the database tab (Edit and View shown, network captions) and of the
    // key-map tab (Edit and View hidden); keepSave leaves the Save commands' enabling alone.
    void dbInitialize(bool keepSave);
    void rcInitialize();
    // Sets or clears the modified mark of an ActiveType.
    void setModified(int type, bool flag);
    // Save and Save As (entries and buttons) follow the state's enabling.
    void syncSaveCommands();
    // askSaveChanges, answering a SaveChangesResult. The saves run the commands SAVE (share
    // bank) and SAVEDATABASE.
    int askSaveChanges();

    // The file under edit (the state's document).
    Document &document();
    // The tab shown before the last accepted tab change.
    int prevTab() const { return prevTab_; }

    // Closes without the shut-down questions (after the exit's disconnect).
    void closeNow();

    // The two image export entries follow the document's image mode.
    void updateImageEntries();

  signals:
    // The tab strip accepted a change (after its steps ran).
    void tabShown(int tab);

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildToolBar();
    void buildMenus();
    void buildTabs();
    void registerBuiltInCommands();
    void onTabChanged(int index);
    void hideEditingTools();
    void showSaveTools(bool shown);
    // Buttons and entries of the page commands as the current page declares them.
    void applyPageCommands();
    // The active type a page's change marks: the database's on the Database tab.
    int activeTypeOf(Tab tab) const;
    void showAbout();
    bool shareFileOpen() const;
    void updateCaption();

    AppState &app_;
    Prompter &prompter_;
    MainFileDialogs files_;

    QToolBar *toolBar_ = nullptr;
    QTabBar *tabBar_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    StatusPanels *panels_ = nullptr;
    ProcessingWindow *processing_ = nullptr;
    QHash<QString, QAction *> buttons_;
    QHash<QString, QAction *> entries_;
    QHash<QString, QMenu *> menus_;
    QHash<QString, std::function<void()>> commands_;
    EditorPage *pages_[5] = {};

    QString connectedSuffix_;
    QString captionFile_;
    bool tabGuard_ = false;
    int prevTab_ = kTabStbInfo;
    bool askOnTabChange_ = true;
    bool closeApproved_ = false;
    bool linkBusy_ = false;
};

} // namespace vantor::gui
