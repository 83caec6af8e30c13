/*
 * Shows a list of DuplicateGroup as a two-level tree: one bold heading per group naming its table
 * and reason, with one child per row giving its number and label. Each child carries its group
 * index and row index in item data. When the current item changes, choose() reads these back and
 * hands the matching kind and row to chooseRow. groups_ keeps a copy, so those indices stay valid
 * until the next setGroups.
 */
#include "find_duplicates_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {
// Both roles are set only on row items, so a group heading, which has neither, can be told apart.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;
} // namespace

FindDuplicatesDialog::FindDuplicatesDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFindDuplicates"));
    setWindowTitle(QStringLiteral("Find Duplicates"));
    auto *layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    layout->addWidget(summary_);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("treeDuplicates"));
    tree_->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Row")});
    tree_->setUniformRowHeights(true);
    layout->addWidget(tree_, 1);
    auto *hint = new QLabel(QStringLiteral("Select a row to show it in its tab."), this);
    layout->addWidget(hint);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(tree_, &QTreeWidget::currentItemChanged, this, &FindDuplicatesDialog::choose);
    tree_->setMinimumSize(580, 300);
}

void FindDuplicatesDialog::setGroups(const QList<DuplicateGroup> &groups) {
    // groups_ is replaced before the tree is cleared, so any selection signal fired during the
    // rebuild reads the new list.
    groups_ = groups;
    tree_->clear();
    // Counts the rows of all groups: groups of 2 and 3 rows give "2 group(s) of duplicates, 5
    // row(s)."
    int rows = 0;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const DuplicateGroup &group = groups[g];
        auto *top = new QTreeWidgetItem(
            tree_, {duplicateTable(group.kind) + QStringLiteral(": ") + group.reason});
        top->setFirstColumnSpanned(true);
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        for (qsizetype r = 0; r < group.rows.size(); ++r) {
            auto *item = new QTreeWidgetItem(
                top, {QString::number(group.rows[r].number), group.rows[r].label});
            item->setData(0, kGroupRole, static_cast<int>(g));
            item->setData(0, kRowRole, static_cast<int>(r));
            ++rows;
        }
    }
    tree_->expandAll();
    tree_->resizeColumnToContents(0);
    summary_->setText(
        groups.isEmpty()
            ? QStringLiteral("No duplicates.")
            : QStringLiteral("%1 group(s) of duplicates, %2 row(s).").arg(groups.size()).arg(rows));
}

void FindDuplicatesDialog::choose() {
    const QTreeWidgetItem *item = tree_->currentItem();
    // Returns on no item, on a group heading (no row role), or when no callback is set.
    if (!item || !item->data(0, kRowRole).isValid() || !chooseRow)
        return;
    const DuplicateGroup &g = groups_[item->data(0, kGroupRole).toInt()];
    chooseRow(g.kind, g.rows[item->data(0, kRowRole).toInt()]);
}

} // namespace vantor::gui
