// File > "Review Changes..." (also in the Save button's menu) and Edit > "Find
// Duplicates...": the windows over the core's review and duplicate finder, enabled while a
// database is open. A duplicate chosen in its window is selected in its tab.
#pragma once

#include "review/duplicates.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QMenu;

namespace vantor {
struct ChangeReview;
}

namespace vantor::gui {

class DatabaseWindow;
class FindDuplicatesDialog;
class MainWindow;

class ReviewCommands : public QObject {
    Q_OBJECT
  public:
    ReviewCommands(MainWindow &window, DatabaseWindow &database);

    void reviewChanges();
    void findDuplicates();
    // Shows the row in its tab of the database window: networks (a DVB-T one on the
    // transponders tab under its network), transponders under their network, services on
    // their TV or radio tab under their system type.
    void showRow(DuplicateKind kind, const DuplicateRow &row);

    // The Save button's menu.
    QMenu *saveMenu() const { return saveMenu_; }
    FindDuplicatesDialog *duplicatesWindow() const;
    // Replaces the modal Review Changes window (tests and the screenshot maker).
    std::function<void(const ChangeReview &)> showReview;

  private:
    void updateEnabling();

    MainWindow &w_;
    DatabaseWindow &database_;
    QMenu *saveMenu_ = nullptr;
    QPointer<FindDuplicatesDialog> duplicates_;
};

} // namespace vantor::gui
