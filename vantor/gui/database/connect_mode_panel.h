// The connection tab's mode controls under the mode tree, in the "Set Mode" frame: the
// "Current Scan:" and "Current UI:" boxes (the modes the box scans with and shows) and the
// "Mode Edit" button (frmModeEdit).
#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

namespace vantor {
class Prompter;
}

namespace vantor::gui {

class GridTab;

class ConnectModePanel : public QWidget {
    Q_OBJECT
  public:
    // Frames `tab`'s tree (a connection editor's) and sits under it.
    ConnectModePanel(GridTab &tab, Prompter &prompter);

    QComboBox *scanBox() const { return scan_; }
    QComboBox *uiBox() const { return ui_; }
    QPushButton *modeEditButton() const { return modeEdit_; }

    // The boxes filled from the mode entries, each on the database's current mode; empty
    // and disabled without an active database file.
    void refresh();
    // Mode Edit: the names edited in the dialog; when applied, saved and the tree rebuilt.
    void editModes();

  signals:
    void modified();

  private:
    void choose(int role, int position);

    GridTab &tab_;
    Prompter &prompter_;
    QComboBox *scan_ = nullptr;
    QComboBox *ui_ = nullptr;
    QPushButton *modeEdit_ = nullptr;
    bool filling_ = false;
};

} // namespace vantor::gui
