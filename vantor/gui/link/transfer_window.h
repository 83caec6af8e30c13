// The transfer window of Send and Receive: progress, block, retries, error, sizes, time,
// remaining time and rate, and Cancel. It only shows what the transfer reports.
#pragma once

#include <QDialog>
#include <QHash>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace vantor {
struct TransferView;
}

namespace vantor::gui {

class TransferWindow : public QDialog {
    Q_OBJECT
  public:
    explicit TransferWindow(QWidget *parent = nullptr);

    void showView(const TransferView &view);
    // The last view of a transfer that ended well: it stays up, saying so, until the user
    // closes it with the button, which reads "Close" meanwhile.
    void showCompleted(const TransferView &view);
    bool completedShown() const { return completed_; }

    // The value beside a caption of the page shown ("Package:", "Send:" ...).
    QString value(const QString &caption) const;
    QProgressBar *progressBar() const;
    QString percentText() const;
    bool sendPageShown() const;
    QPushButton *cancelButton() const { return cancelButton_; }

  signals:
    void cancelRequested();
    // After every change shown.
    void viewShown();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

  private:
    struct Page {
        QWidget *widget = nullptr;
        QHash<QString, QLabel *> values;
        QProgressBar *bar = nullptr;
        QLabel *percent = nullptr;
    };
    Page buildPage(const QStringList &captions, const QString &title);

    QStackedWidget *stack_;
    Page send_;
    Page receive_;
    bool sending_ = true;
    bool completed_ = false;
    QPushButton *cancelButton_;
};

} // namespace vantor::gui
