/*
 * Shows a ChangeReview as a tree with one bold branch per table. Each branch holds up to four
 * groups (Added, Removed, Moved, Changed), each with its count, then the row labels, then "field:
 * before -> after" for each changed field. The label above either sums the rows over all tables
 * and names the opened file, or says there are no changes when the review is empty. Close is the
 * only button.
 */
#include "review_changes_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

// A renumbered row shows both numbers, so row "Alpha" with oldNumber "3" and number "5" reads
// "Alpha  (No. 3 -> 5)". With only a number it reads "Alpha  (No. 5)", and with neither it is the
// row text alone.
QString numbered(const RowChange &r) {
    if (!r.oldNumber.isEmpty())
        return r.row + QStringLiteral("  (No. ") + r.oldNumber + QStringLiteral(" -> ") + r.number +
               QLatin1Char(')');
    return r.number.isEmpty() ? r.row
                              : r.row + QStringLiteral("  (No. ") + r.number + QLatin1Char(')');
}

void addGroup(QTreeWidgetItem *table, const QString &caption, const QList<RowChange> &rows) {
    // An empty list adds no group, so a table lists only the kinds of change it has; the caption
    // carries the count, e.g. "Moved (2)".
    if (rows.isEmpty())
        return;
    auto *group = new QTreeWidgetItem(
        table, {caption + QStringLiteral(" (") + QString::number(rows.size()) + QLatin1Char(')')});
    for (const RowChange &r : rows) {
        auto *row = new QTreeWidgetItem(group, {numbered(r)});
        for (const FieldChange &f : r.fields)
            new QTreeWidgetItem(row, {f.field + QStringLiteral(": ") + f.before +
                                      QStringLiteral(" -> ") + f.after});
    }
}

} // namespace

ReviewChangesDialog::ReviewChangesDialog(const ChangeReview &review, const QString &file,
                                         QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmReviewChanges"));
    setWindowTitle(QStringLiteral("Review Changes"));
    auto *layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    // The total adds up the four list sizes per table, so a row that appears in two lists (say
    // moved and changed) is counted twice.
    int rows = 0;
    for (const TableChanges &t : review.tables)
        rows +=
            static_cast<int>(t.added.size() + t.removed.size() + t.moved.size() + t.changed.size());
    // The choice of message follows review.isEmpty(), not the computed row total; only the file's
    // name, without its folder, is shown.
    summary_->setText(
        review.isEmpty()
            ? QStringLiteral("No changes since %1 was opened.").arg(QFileInfo(file).fileName())
            : QStringLiteral("%1 row(s) differ from %2 as it was opened.")
                  .arg(rows)
                  .arg(QFileInfo(file).fileName()));
    layout->addWidget(summary_);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("treeChanges"));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    // Every table in the review gets a bold branch, even if all four of its lists are empty.
    for (const TableChanges &t : review.tables) {
        auto *table = new QTreeWidgetItem(tree_, {t.caption});
        QFont bold = table->font(0);
        bold.setBold(true);
        table->setFont(0, bold);
        addGroup(table, QStringLiteral("Added"), t.added);
        addGroup(table, QStringLiteral("Removed"), t.removed);
        addGroup(table, QStringLiteral("Moved"), t.moved);
        addGroup(table, QStringLiteral("Changed"), t.changed);
    }
    // Everything is opened down to the field lines, so nothing needs a click to be seen.
    tree_->expandAll();
    layout->addWidget(tree_, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The tree's minimum size sets the smallest size the whole dialog can shrink to.
    tree_->setMinimumSize(540, 320);
}

} // namespace vantor::gui
