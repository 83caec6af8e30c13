// The status bar with its panels STAT, NET, TP and SRV. A double-click on any of them is
// reported (the hidden Test menu appears then).
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace vantor::gui {

class StatusPanels : public QObject {
    Q_OBJECT
  public:
    explicit StatusPanels(QStatusBar *bar);

    // Panels by 1-based index (1 STAT, 2 NET, 3 TP, 4 SRV).
    QLabel *panel(int index) const;
    void setText(int index, const QString &text);
    QString text(int index) const;

  signals:
    void doubleClicked();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QLabel *panels_[4] = {};
};

} // namespace vantor::gui
