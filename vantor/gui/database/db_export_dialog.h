// frmDBExport: picks networks for the service file and runs the service and connection
// exports (export mode) or loads a service file and runs the imports (import mode).
#pragma once

#include "dbexchange/exchange_lists.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace vantor {
class Prompter;
class WorkingDatabase;
} // namespace vantor

namespace vantor::gui {

class MainFileDialogs;

class DbExportDialog : public QDialog {
    Q_OBJECT
  public:
    // `markModified` sets the database's modified mark after an import.
    DbExportDialog(bool exportMode, WorkingDatabase &db, Prompter &prompter, MainFileDialogs *files,
                   std::function<void()> markModified, QWidget *parent = nullptr);

    // False once an export or import succeeded.
    bool cancelled() const { return cancel_; }
    QListWidget *available() const { return left_; }
    QListWidget *chosen() const { return right_; }

    // The dialog's commands, also for tests and screenshots.
    void moveRight();
    void moveLeft();
    void moveAllRight();
    void moveAllLeft();
    // Load Service with a file already named.
    void loadServiceFile(const QString &path);

  private:
    // Shows the two lists as they stand, the current rows kept where they can be.
    void showLists();
    void serviceAction();
    void connectAction();
    void loadService();
    QString pickFile(bool save);

    bool export_;
    bool cancel_ = true;
    QString loadedPath_;
    WorkingDatabase &db_;
    Prompter &prompter_;
    MainFileDialogs *files_;
    std::function<void()> markModified_;
    ExchangeLists lists_;
    QLabel *leftLabel_ = nullptr;
    QLabel *rightLabel_ = nullptr;
    QListWidget *left_ = nullptr;
    QListWidget *right_ = nullptr;
    QPushButton *loadButton_ = nullptr;
};

} // namespace vantor::gui
