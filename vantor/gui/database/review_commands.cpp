/*
 * Registers the Review Changes and Find Duplicates commands with the main window and adds Review
 * Changes to the drop-down arrow of the Save toolbar button. Both commands run the core query on
 * app.db and report an SqlError through the prompter. Review shows a modal dialog unless
 * showReview replaces it. Duplicates go to a single modeless FindDuplicatesDialog held in a
 * QPointer and reused; its chooseRow callback calls showRow, which switches to the Database tab
 * and the right page and selects the row. updateEnabling runs at construction and on each
 * fileChanged or databaseLoaded signal.
 */
#include "review_commands.h"

#include "database_window.h"
#include "find_duplicates_dialog.h"
#include "grid_tab.h"
#include "review_changes_dialog.h"

#include "database/working_db.h"
#include "review/change_review.h"
#include "shell/app_state.h"
#include "shell/command_keys.h"
#include "shell/main_window.h"
#include "shell/prompter.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace vantor::gui {

namespace {
const QString kReviewTitle = QStringLiteral("Review Changes");
const QString kDuplicatesTitle = QStringLiteral("Find Duplicates");
// System-type values compared against DuplicateRow::sysType in showRow.
constexpr int kSatellite = 0;
constexpr int kTerrestrial = 1;
} // namespace

ReviewCommands::ReviewCommands(MainWindow &window, DatabaseWindow &database)
    : QObject(&window), w_(window), database_(database) {
    w_.setCommand(QLatin1String(cmd::kReviewChanges), [this] { reviewChanges(); });
    w_.setCommand(QLatin1String(cmd::kFindDuplicates), [this] { findDuplicates(); });

    // The Save button keeps its click; its arrow offers the review.
    saveMenu_ = new QMenu(&w_);
    saveMenu_->setObjectName(QStringLiteral("mnuSaveButton"));
    QAction *review = saveMenu_->addAction(QStringLiteral("Review Changes..."));
    review->setObjectName(QStringLiteral("mnuSaveButton_ReviewChanges"));
    connect(review, &QAction::triggered, this, [this] { reviewChanges(); });
    // If the Save action is not shown as a QToolButton, the cast yields null and the button keeps
    // a plain click with no menu.
    if (auto *save = qobject_cast<QToolButton *>(
            w_.toolBar()->widgetForAction(w_.button(QLatin1String(cmd::kSave))))) {
        save->setMenu(saveMenu_);
        save->setPopupMode(QToolButton::MenuButtonPopup);
    }
    connect(&w_.document(), &Document::fileChanged, this, &ReviewCommands::updateEnabling);
    connect(&w_.document(), &Document::databaseLoaded, this, &ReviewCommands::updateEnabling);
    updateEnabling();
}

FindDuplicatesDialog *ReviewCommands::duplicatesWindow() const {
    return duplicates_;
}

void ReviewCommands::updateEnabling() {
    // Both a loaded database and a file name are needed; a database without a file name counts as
    // not open.
    const bool open = w_.app().db && !w_.document().dbFile().isEmpty();
    for (const char *name : {"mnuFile_ReviewChanges", "mnuEdit_FindDuplicates"})
        if (QAction *a = w_.entry(QLatin1String(name)))
            a->setEnabled(open);
    saveMenu_->setEnabled(open);
    // Besides the menu itself, each of its actions is disabled, so Review Changes cannot be
    // triggered from it while nothing is open.
    for (QAction *a : saveMenu_->actions())
        a->setEnabled(open);
    // A duplicates window left open is closed when the database goes away, so its rows cannot
    // point into a database that is no longer there.
    if (!open && duplicates_)
        duplicates_->close();
}

void ReviewCommands::reviewChanges() {
    AppState &app = w_.app();
    // The same check is repeated here because the command can be run directly, not only from an
    // enabled menu entry.
    if (!app.db || app.document.dbFile().isEmpty())
        return;
    ChangeReview review;
    try {
        review = vantor::reviewChanges(*app.db);
    } catch (const SqlError &e) {
        w_.prompter().warn(e.description(), kReviewTitle);
        return;
    }
    // When the hook is set, the review goes to it and no modal dialog is opened.
    if (showReview) {
        showReview(review);
        return;
    }
    ReviewChangesDialog dialog(review, app.document.dbFile(), &w_);
    dialog.exec();
}

void ReviewCommands::findDuplicates() {
    AppState &app = w_.app();
    if (!app.db || app.document.dbFile().isEmpty())
        return;
    QList<DuplicateGroup> groups;
    try {
        groups = vantor::findDuplicates(*app.db);
    } catch (const SqlError &e) {
        w_.prompter().warn(e.description(), kDuplicatesTitle);
        return;
    }
    // The window is created once, with the main window as its parent. Later runs only replace its
    // groups and bring it to the front, keeping its position.
    if (!duplicates_) {
        duplicates_ = new FindDuplicatesDialog(&w_);
        duplicates_->chooseRow = [this](DuplicateKind kind, const DuplicateRow &row) {
            showRow(kind, row);
        };
    }
    duplicates_->setGroups(groups);
    duplicates_->show();
    duplicates_->raise();
}

void ReviewCommands::showRow(DuplicateKind kind, const DuplicateRow &row) {
    if (w_.currentTab() != kTabDatabase)
        w_.selectTab(kTabDatabase);
    // selectTab may not switch (for example if the tab refuses to be left), so the row is shown
    // only once the Database tab really is current.
    if (w_.currentTab() != kTabDatabase)
        return;
    // The default is the transponders page under the node "S" plus the satellite number, e.g.
    // satNo 12 gives "S12", with the row's own number selected.
    int page = DatabaseWindow::kTransponders;
    QString node = QStringLiteral("S") + QString::number(row.satNo);
    int number = row.number;
    switch (kind) {
    case DuplicateKind::NetworkName:
        // A satellite network is shown on the networks page with no node. Any other network stays
        // on the transponders page with number 0.
        if (row.sysType == kSatellite) {
            page = DatabaseWindow::kNetworks;
            node.clear();
        } else {
            number = 0; // the network's transponders
        }
        break;
    case DuplicateKind::Transponder:
        break;
    case DuplicateKind::ServiceIds:
    case DuplicateKind::ServiceName:
        // serviceType 1 picks the radio page and every other value the TV page; the node is "RT"
        // for terrestrial rows and "RS" for the rest.
        page = row.serviceType == 1 ? DatabaseWindow::kRadioChannels : DatabaseWindow::kTvChannels;
        node = row.sysType == kTerrestrial ? QStringLiteral("RT") : QStringLiteral("RS");
        break;
    }
    database_.setCurrentPage(page);
    // The tab lookup may return null, in which case the page is switched but no row is selected.
    if (GridTab *tab = database_.tab(page))
        tab->showRow(node, number);
}

} // namespace vantor::gui
