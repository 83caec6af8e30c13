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

// The box's "Stb test" commands, each sent as it stands with a CR.
inline constexpr const char *kTestPowerLogo = "pwonlogo";
inline constexpr const char *kTestTvLogo = "tvlogo__";
inline constexpr const char *kTestRadioLogo = "rdlogo_";
inline constexpr const char *kTestDefaultDb = "defltdb";
inline constexpr const char *kTestIrKeyMap = "irkepmap";
inline constexpr const char *kTestCommands[] = {kTestPowerLogo, kTestTvLogo, kTestRadioLogo,
                                                kTestDefaultDb, kTestIrKeyMap};
bool isTestCommand(const QString &command);
// "pwonlogo, tvlogo__, ...", for help and usage texts.
QString testCommandNames();

// One of the test commands: the command and CR, then the box's ACK.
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
