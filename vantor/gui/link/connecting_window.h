// The small "Connecting with STB" window shown while a link step runs, with its Cancel.
#pragma once

#include <QDialog>

class QLabel;

namespace vantor::gui {

class ConnectingWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ConnectingWindow(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const;

  signals:
    // Cancel, or the window closed by the user.
    void cancelRequested();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

  private:
    QLabel *label_;
};

} // namespace vantor::gui
