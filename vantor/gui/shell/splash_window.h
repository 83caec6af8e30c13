// The splash window shown while the program starts.
#pragma once

#include <QWidget>

class QLabel;

namespace vantor::gui {

class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    SplashWindow();
    void setStatus(const QString &text);
    QString status() const;

  private:
    QLabel *status_;
};

} // namespace vantor::gui
