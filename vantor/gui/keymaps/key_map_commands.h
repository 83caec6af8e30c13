// The key-map editor in the main window: the session of the share bank's key maps (the
// document's editor of the four key sub-files) and the "RC  Key Mapping" tab's page.
#pragma once

#include <QObject>
#include <memory>

namespace vantor {
class KeyMapSession;
class KeyMapSubFiles;
} // namespace vantor

namespace vantor::gui {

class MainWindow;
class RcKeyMappingPage;

class KeyMapCommands : public QObject {
    Q_OBJECT
  public:
    explicit KeyMapCommands(MainWindow &window);
    ~KeyMapCommands() override;

    KeyMapSession &session() { return *session_; }
    RcKeyMappingPage *page() const { return page_; }

  private:
    KeyMapSession *session_;
    RcKeyMappingPage *page_;
    // The share bank under edit hands its four key sub-files to the session through these.
    std::unique_ptr<KeyMapSubFiles> subFiles_;
};

} // namespace vantor::gui
