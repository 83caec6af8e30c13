// The key-map editor in the main window: the session of the share bank's key maps and the
// "RC  Key Mapping" tab's page.
#pragma once

#include <QObject>

namespace vantor {
class KeyMapSession;
}

namespace vantor::gui {

class MainWindow;
class RcKeyMappingPage;

class KeyMapCommands : public QObject {
    Q_OBJECT
  public:
    explicit KeyMapCommands(MainWindow &window);

    KeyMapSession &session() { return *session_; }
    RcKeyMappingPage *page() const { return page_; }

  private:
    KeyMapSession *session_;
    RcKeyMappingPage *page_;
};

} // namespace vantor::gui
