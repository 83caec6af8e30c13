// The "STB Logo" window (tab LOGO): one tab per logo (power-on, TV, radio), each with Select
// File, the picture's path, Remove, its size and a scaled preview, and a "Wallpaper..."
// button for the Wallpaper Edit window. It holds the logos of the share bank under edit; the
// file commands load and write their sub-files through the document. Usable only while a
// share bank is open.
#pragma once

#include "shell/editor_page.h"

#include <array>
#include <memory>

class QPushButton;
class QTabWidget;

namespace vantor {
class LogoSubFiles;
class Logos;
enum class LogoSlot : int;
} // namespace vantor

namespace vantor::gui {

class LogoTab;
class MainWindow;

class StbLogoPage : public EditorPage {
    Q_OBJECT
  public:
    explicit StbLogoPage(MainWindow &window, QWidget *parent = nullptr);
    ~StbLogoPage() override;

    bool hasContent() const override;
    void setBusy(bool busy) override;

    Logos &logos() { return *logos_; }
    QTabWidget *tabs() const { return tabs_; }
    LogoTab *tab(LogoSlot slot) const;
    QPushButton *wallpaperButton() const { return wallpaperButton_; }

    // Select File of a logo tab (the file dialog, then the picture checks).
    void selectFile(LogoSlot slot);
    // A picture given by path (a drop).
    void takePicture(LogoSlot slot, const QString &path);
    // Remove of a logo tab.
    void removeLogo(LogoSlot slot);
    // "Wallpaper...": the Wallpaper Edit window, modal.
    void editWallpaper();

  private:
    void refresh(int slot);
    void refreshAll();
    void currentChanged(int index);
    void updateEnabling();

    MainWindow &window_;
    Logos *logos_;
    std::unique_ptr<LogoSubFiles> subFiles_;
    QTabWidget *tabs_;
    std::array<LogoTab *, 3> tabPages_{};
    QPushButton *wallpaperButton_;
    bool busy_ = false;
};

} // namespace vantor::gui
