// frmChannelManager ("Channel Manager"): the favourite, lock, scramble and skip pages, each
// a left and a right list with ">>" and "<<", over the core's ChannelManager. Entries carry
// their channel numbers as item data; selected entries dragged to the other list move as
// ">>" or "<<" moves them.
#pragma once

#include "editing/edit_command.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace vantor {
class ChannelManager;
enum class ManagerPage;
} // namespace vantor

namespace vantor::gui {

class ChannelManagerDialog : public QDialog {
    Q_OBJECT
  public:
    // Loads the manager for the service type; `manager` made by the caller.
    ChannelManagerDialog(std::unique_ptr<ChannelManager> manager, EditContext ctx,
                         QWidget *parent = nullptr);
    ~ChannelManagerDialog() override;

    ChannelManager &manager() { return *manager_; }
    QTabWidget *pages() const { return pages_; }
    QListWidget *leftList(int page) const { return lists_[page][0]; }
    QListWidget *rightList(int page) const { return lists_[page][1]; }
    QComboBox *favouriteBox() const { return favourites_; }
    QComboBox *serviceTypeBox() const { return serviceTypes_; }
    QComboBox *sysTypeBox() const { return sysTypes_; }
    QPushButton *applyButton() const { return apply_; }

    // ">>" (toRight) or "<<" on the page's selected entries.
    void moveSelected(int page, bool toRight);
    void apply();

  private:
    void refill();
    void reportError(const std::exception &e);

    std::unique_ptr<ChannelManager> manager_;
    EditContext ctx_;
    QComboBox *favourites_ = nullptr;
    QComboBox *serviceTypes_ = nullptr;
    QComboBox *sysTypes_ = nullptr;
    QTabWidget *pages_ = nullptr;
    QListWidget *lists_[4][2] = {};
    QPushButton *apply_ = nullptr;
};

// ChannelManagerTV / ChannelManagerRD: the dialog for the service type, shown modally; true
// when something was applied. Load errors are shown through the prompter.
bool showChannelManager(EditContext ctx, int serviceType, QWidget *parent);

} // namespace vantor::gui
