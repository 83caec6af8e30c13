// The simulated box on one end of a socat pseudo-terminal pair; the program's end is
// device(). Used by the end-to-end test and the screenshot maker.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

class SimBox {
  public:
    // Starts socat and stbsim in `folder`; ok() tells whether both run.
    SimBox(const QString &folder, const QString &stbsimExe, const QStringList &options = {});
    ~SimBox();
    SimBox(const SimBox &) = delete;
    SimBox &operator=(const SimBox &) = delete;

    bool ok() const { return ok_; }
    QString device() const { return device_; }
    QString flashFile() const { return flash_; }

  private:
    QProcess socat_;
    QProcess box_;
    QString device_;
    QString flash_;
    bool ok_ = false;
};
