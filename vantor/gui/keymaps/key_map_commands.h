// The key-map editor in the main window: the session of the share bank's key maps, the
// "RC  Key Mapping" tab's page, and the File menu's Export and Import entries retitled for
// the page's tab while it is shown.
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
    void updateFileEntries();

    MainWindow &w_;
    KeyMapSession *session_;
    RcKeyMappingPage *page_;
};

} // namespace vantor::gui
