// Find Duplicates: the groups of rows the box would take for the same thing; choosing a row
// of a group selects it in its tab (the window stays open beside the database window).
#pragma once

#include "review/duplicates.h"

#include <QDialog>
#include <functional>

class QLabel;
class QTreeWidget;

namespace vantor::gui {

class FindDuplicatesDialog : public QDialog {
    Q_OBJECT
  public:
    explicit FindDuplicatesDialog(QWidget *parent = nullptr);

    // Shows these groups (the window's list read anew).
    void setGroups(const QList<DuplicateGroup> &groups);
    // Called with the row chosen in the list.
    std::function<void(DuplicateKind, const DuplicateRow &)> chooseRow;

    QTreeWidget *tree() const { return tree_; }

  private:
    void choose();

    QTreeWidget *tree_ = nullptr;
    QLabel *summary_ = nullptr;
    QList<DuplicateGroup> groups_;
};

} // namespace vantor::gui
