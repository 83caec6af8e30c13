// Disconnect: the disconnect frame until the box answers, one CR, and the link state reset.
#pragma once

#include <QByteArray>

#include "link_operation.h"

namespace vantor {

class DisconnectOperation : public LinkOperation {
    Q_OBJECT
  public:
    using LinkOperation::LinkOperation;

    // Everything after the save-changes question. finished(true) once the state is reset.
    void start();

    static constexpr int kSends = 4;
    static constexpr int kSettleMs = 200;
    static constexpr int kAnswerWaitMs = 50 * 50;
    static constexpr int kResendPauseMs = 100;

  signals:
    void disconnected();

  protected:
    void onCancel() override;

  private:
    void sendFrame(int attempt);
    void checkAnswer();
    void done();

    QByteArray frame_;
};

// One of the "Stb test" commands ("pwonlogo", "tvlogo__", "rdlogo_", "defltdb",
// "irkepmap"): the command and CR, then the box's ACK.
class TestCommandOperation : public LinkOperation {
    Q_OBJECT
  public:
    using LinkOperation::LinkOperation;

    void start(const QString &command);

    static constexpr int kSettleMs = 2000;
    static constexpr int kAnswerWaitMs = 201 * 50;

  protected:
    void onCancel() override;

  private:
    void checkAnswer();
};

} // namespace vantor
