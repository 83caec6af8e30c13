// The STB information window (tab STBINFO): the connected box's identity, sizes, the
// product configuration file in use and the flash bank layout picture.
#pragma once

#include "shell/editor_page.h"

#include <QHash>

class QLabel;

namespace vantor {
class AppState;
}

namespace vantor::gui {

class FlashLayoutBar;

class StbInfoPage : public EditorPage {
    Q_OBJECT
  public:
    explicit StbInfoPage(AppState &app, QWidget *parent = nullptr);

    // Shows the state's layout (empty labels and a bare bar unless it is valid). With a
    // share bank under edit the codec library gets the layout's bank counts again.
    void refresh();

    // The value shown beside a caption ("Endian:", "Flash Size:" ...).
    QString value(const QString &caption) const;
    FlashLayoutBar *layoutBar() const { return bar_; }

    static const QStringList &captions();

  private:
    AppState &app_;
    QHash<QString, QLabel *> values_;
    FlashLayoutBar *bar_;
};

} // namespace vantor::gui
