/*
 * Fills two mode boxes from the connection editor's mode entries and writes the user's pick back
 * as the database's current scan or UI mode. The panel asks the tab to frame its tree with it and
 * calls refresh() each time the tab rebuilds that tree. Mode Edit edits the mode names in a
 * dialog, saves them, and reactivates the tab; the rebuilt tree then refreshes the boxes again.
 */
#include "connect_mode_panel.h"

#include "grid_tab.h"
#include "mode_edit_dialog.h"

#include "database/connect_editor.h"
#include "database/connect_modes.h"
#include "database/working_db.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace vantor::gui {

ConnectModePanel::ConnectModePanel(GridTab &tab, Prompter &prompter)
    : QWidget(&tab), tab_(tab), prompter_(prompter) {
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 4, 0, 0);
    scan_ = new QComboBox(this);
    scan_->setObjectName(QStringLiteral("cmbCurrMode"));
    ui_ = new QComboBox(this);
    ui_->setObjectName(QStringLiteral("cmbCurrUIMode"));
    modeEdit_ = new QPushButton(QStringLiteral("Mode Edit"), this);
    modeEdit_->setAutoDefault(false);
    form->addRow(QStringLiteral("Current Scan:"), scan_);
    form->addRow(QStringLiteral("Current UI:"), ui_);
    form->addRow(modeEdit_);
    tab.frameTree(QStringLiteral("Set Mode"), this);

    // activated fires only on a user pick, so the setCurrentIndex calls in refresh() never write a
    // mode back.
    connect(scan_, &QComboBox::activated, this,
            [this](int i) { choose(static_cast<int>(ModeRole::Scan), i); });
    connect(ui_, &QComboBox::activated, this,
            [this](int i) { choose(static_cast<int>(ModeRole::Ui), i); });
    connect(modeEdit_, &QPushButton::clicked, this, &ConnectModePanel::editModes);
    connect(&tab, &GridTab::treeBuilt, this, &ConnectModePanel::refresh);
    refresh();
}

void ConnectModePanel::refresh() {
    // The blockers keep clearing and refilling the boxes silent.
    const QSignalBlocker a(scan_), b(ui_);
    scan_->clear();
    ui_->clear();
    auto *editor = dynamic_cast<ConnectEditor *>(tab_.editor());
    WorkingDatabase *db = tab_.database();
    // The boxes need an active file; Mode Edit needs only the editor and the database.
    const bool active = editor && db && tab_.fileActive();
    scan_->setEnabled(active);
    ui_->setEnabled(active);
    modeEdit_->setEnabled(editor && db);
    if (!active)
        return;
    try {
        const QList<ModeEntry> entries = editor->modes(*db);
        for (const ModeEntry &e : entries) {
            scan_->addItem(e.text);
            ui_->addItem(e.text);
        }
        const int n = static_cast<int>(entries.size());
        // Each box is set to the index that currentMode returns for its role, given the entry
        // count.
        scan_->setCurrentIndex(currentMode(*db, ModeRole::Scan, n));
        ui_->setCurrentIndex(currentMode(*db, ModeRole::Ui, n));
    } catch (const SqlError &) {
    }
}

void ConnectModePanel::choose(int role, int position) {
    WorkingDatabase *db = tab_.database();
    // Picks are ignored when there is no database or the position is negative.
    if (!db || position < 0)
        return;
    // A write that changes the database emits modified() through this callback.
    EditContext ctx{*db, prompter_, [this] { emit modified(); }};
    setCurrentMode(ctx, static_cast<ModeRole>(role), position);
}

void ConnectModePanel::editModes() {
    auto *editor = dynamic_cast<ConnectEditor *>(tab_.editor());
    WorkingDatabase *db = tab_.database();
    if (!editor || !db)
        return;
    // The dialog edits a list built from the capacity and the current names; nothing is saved
    // unless the dialog is accepted.
    ModeEditList list(modeCapacity(), editor->modeNames(*db));
    ModeEditDialog dialog(list, prompter_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    saveGroupName(editor->groupNameFile(*db), list.names());
    tab_.activate(); // the tree anew, then the boxes
}

} // namespace vantor::gui
