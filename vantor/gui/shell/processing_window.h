// The small borderless window of the processing indicator: a moving bar and a status line.
#pragma once

#include <QWidget>

class QLabel;

namespace vantor::gui {

class ProcessingWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ProcessingWindow(QWidget *parent);
    void setStatus(const QString &text);
    QString status() const;

  private:
    QLabel *label_;
};

} // namespace vantor::gui
