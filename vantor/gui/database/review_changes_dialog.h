// Review Changes: the review of the working tables against the file as it was opened, one
// branch per table with its added, removed, moved and changed rows (a changed row lists its
// fields, old -> new).
#pragma once

#include "review/change_review.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace vantor::gui {

class ReviewChangesDialog : public QDialog {
    Q_OBJECT
  public:
    ReviewChangesDialog(const ChangeReview &review, const QString &file, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return tree_; }
    QLabel *summary() const { return summary_; }

  private:
    QTreeWidget *tree_ = nullptr;
    QLabel *summary_ = nullptr;
};

} // namespace vantor::gui
