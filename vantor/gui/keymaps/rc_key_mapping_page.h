// The "RC  Key Mapping" window (frmRC): five tabs for the infrared maps, the front-panel
// maps, the RE keys, the reset key and the key name list. Every change goes through the
// core's editing steps; a change to the key maps marks the share bank modified.
#pragma once

#include "shell/editor_page.h"

#include "keymaps/key_maps.h"

#include <QPointer>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace vantor {
class KeyMapSession;
class Prompter;
class WorkingDatabase;
} // namespace vantor

namespace vantor::gui {

class KeyGrid;
class MainFileDialogs;

class RcKeyMappingPage : public EditorPage {
    Q_OBJECT
  public:
    enum KeyTab { kTabIr, kTabFp, kTabRe, kTabReset, kTabKeyName };

    // The key grids show the keys through the working database's RCKeyMaps.
    RcKeyMappingPage(KeyMapSession &session, WorkingDatabase *db, Prompter &prompter,
                     MainFileDialogs &dialogs, QString configFolder, QWidget *parent = nullptr);

    // The File menu's Export and Import act on the tab shown; while the window is shown
    // their entries are captioned for it ("&Export IR Key" ...) and disabled on the reset
    // key's tab. Every change to the key maps is reported as modified (the main window
    // marks the share bank).
    void setFileEntries(QAction *exportEntry, QAction *importEntry);
    QList<PageCommand> commands() const override;
    void runCommand(const QString &key) override;
    void exportData();
    void importData();
    static QString exportCaption(int tab);
    static QString importCaption(int tab);

    // Everything shown again from the session.
    void refresh();

    QTabWidget *tabs() const { return tabs_; }
    KeyGrid *grid(KeyKind kind) const;
    // The maps frame of IR or FP.
    struct MapsFrame {
        QGroupBox *box = nullptr;
        QLabel *total = nullptr;
        QLineEdit *editIndex = nullptr;
        QLineEdit *useIndex = nullptr;
        QPushButton *addMaps = nullptr;
        QPushButton *removeMaps = nullptr;
    };
    const MapsFrame &mapsFrame(KeyKind kind) const {
        return kind == KeyKind::Ir ? irMaps_ : fpMaps_;
    }
    QLineEdit *customerCodeEdit() const { return customerCode_; }
    QLineEdit *customerCode1Edit() const { return customerCode1_; }
    QComboBox *decodeModeBox() const { return decodeMode_; }
    QComboBox *frequencyBox() const { return frequency_; }
    QLineEdit *descriptorEdit() const { return descriptor_; }
    QCheckBox *useResetKeyBox() const { return useResetKey_; }
    QLineEdit *rawCodeEdit() const { return rawCode_; }
    QComboBox *defaultEventBox() const { return defaultEvent_; }
    QComboBox *triggerKeyBox() const { return triggerKey_; }
    QLineEdit *delayEdit() const { return delay_; }
    QListWidget *nameList() const { return nameList_; }
    QLineEdit *keyNameEdit() const { return keyName_; }
    QLineEdit *keyIndexEdit() const { return keyIndex_; }
    // The list on the key name tab (changed by its buttons, made the list in use by Apply).
    const QStringList &shownNames() const { return shownNames_; }

    // The key name tab's buttons.
    void addName();
    void deleteName();
    void moveName(int from, int to);
    void cleanNames();
    void applyNames();
    void resumeNames();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

  private:
    QWidget *buildIrTab();
    QWidget *buildFpTab();
    QWidget *buildReTab();
    QWidget *buildResetTab();
    QWidget *buildNameTab();
    MapsFrame buildMapsFrame(KeyKind kind, QWidget *parent);
    void changed();
    // The maps frame, the IR fields and the grid; the frame and fields alone.
    void refreshMaps(KeyKind kind, bool tellTooMany = false);
    void refreshMapsFrame(KeyKind kind);
    void refreshIrFields();
    void refreshReset();
    void refreshNameList(int select);
    void fillNameBox(QComboBox *box, int function);
    KeyGrid *makeGrid(KeyKind kind, QWidget *parent);
    void updateFileEntries();

    KeyMapSession &session_;
    WorkingDatabase *db_;
    Prompter &prompter_;
    MainFileDialogs &dialogs_;
    QString configFolder_;

    QTabWidget *tabs_;
    QPointer<QAction> exportEntry_;
    QPointer<QAction> importEntry_;
    KeyGrid *grids_[3] = {};
    MapsFrame irMaps_;
    MapsFrame fpMaps_;
    QGroupBox *irFields_ = nullptr;
    QLineEdit *customerCode_ = nullptr;
    QLineEdit *customerCode1_ = nullptr;
    QComboBox *decodeMode_ = nullptr;
    QComboBox *frequency_ = nullptr;
    QLineEdit *descriptor_ = nullptr;
    QCheckBox *useResetKey_ = nullptr;
    QGroupBox *resetFrame_ = nullptr;
    QLineEdit *rawCode_ = nullptr;
    QComboBox *defaultEvent_ = nullptr;
    QComboBox *triggerKey_ = nullptr;
    QLineEdit *delay_ = nullptr;
    QListWidget *nameList_ = nullptr;
    QLineEdit *keyName_ = nullptr;
    QLineEdit *keyIndex_ = nullptr;
    QStringList shownNames_;
    int pressedRow_ = -1;
    bool filling_ = false;
};

} // namespace vantor::gui
