// Base of every link step sequence (connect, disconnect, test command, send, receive).
// Each runs on the UI thread as a chain of timer and port events: a wait of the classic
// polling loops becomes a deadline, a sleep becomes a delayed step, and bytes are handled
// the moment they arrive. Nothing blocks the event loop.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "link_port.h"

namespace vantor {

class AppState;
class Prompter;

class LinkOperation : public QObject {
    Q_OBJECT
  public:
    LinkOperation(AppState &app, Prompter &prompter, QObject *parent = nullptr);
    ~LinkOperation() override;

    bool isRunning() const { return running_; }
    // True when the last run ended with success.
    bool succeeded() const { return succeeded_; }
    bool portOpen() const { return port_.isOpen(); }

  public slots:
    // The user's Cancel (or closing the connecting window).
    void cancel();

  signals:
    void statusText(const QString &text); // the main window's status panel
    void windowText(const QString &text); // the connecting window's line
    void finished(bool ok);

  protected:
    // Called by cancel() while running.
    virtual void onCancel() = 0;

    void begin();
    // Runs fn once after ms (replacing any earlier pending step).
    void after(int ms, std::function<void()> fn);
    void stopStep();
    // Runs fn when nothing ended the wait within ms; restartDeadline() starts it again.
    void setDeadline(int ms, std::function<void()> fn);
    void restartDeadline();
    void stopDeadline();
    // Bytes handler; with one set, bytes already waiting are handled at once.
    void onBytes(std::function<void()> fn);
    // Closes the port, stops every timer and reports the end once.
    void end(bool ok);

    // A message box titled by the caller (empty: the application's title).
    void tell(const QString &text, const QString &title = {});
    void info(const QString &text, const QString &title = {});
    void warn(const QString &text, const QString &title = {});
    QString portInUseText() const; // "Serial port n has used by other application!"
    // Opens the line; on failure portFailure() gives the device and the system's reason.
    bool openPort();
    // A message on a port that would not open, followed by "(device: reason)".
    QString portFailure(const QString &text) const;

    AppState &app_;
    Prompter &prompter_;
    LinkPort port_;
    bool cancelled_ = false;

  private:
    QString portError_;        // device and reason of the last failed open
    bool portMissing_ = false; // the last failed open found no device
    QTimer step_;
    QTimer deadline_;
    std::function<void()> stepFn_;
    std::function<void()> deadlineFn_;
    std::function<void()> bytesFn_;
    bool running_ = false;
    bool succeeded_ = false;
};

} // namespace vantor
