// The flash commands of the main window: "Flash &Layout Config", "A&uto SSU" and the Test
// menu's "Check File CRC".
#pragma once

#include <QObject>

namespace vantor::gui {

class MainWindow;

class FlashCommands : public QObject {
    Q_OBJECT
  public:
    explicit FlashCommands(MainWindow &window);

    void flashLayoutConfig();
    void autoSsu();
    void checkFileCrc();

  signals:
    // The flash configuration dialog closed (the box information is shown again).
    void layoutDialogClosed();

  private:
    MainWindow &w_;
};

} // namespace vantor::gui
