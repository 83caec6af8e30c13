// Connect: the link string, the product information request and the information block in
// XModem blocks; then the flash layout, the connected state and the product configuration
// file.
#pragma once

#include <QByteArray>
#include <QTimer>

#include "link_operation.h"

namespace vantor {

class ConnectOperation : public LinkOperation {
    Q_OBJECT
  public:
    ConnectOperation(AppState &app, Prompter &prompter, QObject *parent = nullptr);

    // Everything after the save-changes question. finished(true) once connected.
    void start();

    // Waits of the link, in milliseconds (the classic poll counts times their intervals).
    static constexpr int kLinkAttempts = 5;
    static constexpr int kLinkSettleMs = 500;
    static constexpr int kLinkWaitMs = 300 * 10;
    static constexpr int kRequestWaitMs = 201 * 10;
    static constexpr int kRequestResends = 5;
    static constexpr int kCanPauseMs = 50;
    static constexpr int kInfoWaitMs = 801 * 20;
    static constexpr int kBlockWaitMs = 200 * 10;
    static constexpr int kLinkTimerMs = 100;

  signals:
    // After a successful connect: the text the caption takes after the base caption
    // ("DVB-S VANTOR" and so on, or empty).
    void connected(const QString &captionSuffix);

  protected:
    void onCancel() override;

  private:
    enum class Phase { Idle, Link, Request, Receive };

    void linkAttempt(int attempt);
    void countNaks();
    void requestPhase();
    void sendRequest();
    void requestBytes();
    void requestTimeout();
    void receivePhase();
    void infoBytes();
    void blockTimeout();
    void complete();
    void fail(const QString &text, const QString &title, bool warning);
    void cleanup();

    Phase phase_ = Phase::Idle;
    QByteArray frame_;
    QByteArray info_;
    QTimer linkTimer_;
    QTimer blockTimer_;
    int nakRun_ = 0;
    int resends_ = 0;
    int expected_ = 1;
};

} // namespace vantor
