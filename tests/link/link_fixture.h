// A pseudo-terminal pair made by socat with stbsim on one end and the program's link on the
// other, in a fresh application folder.
#pragma once

#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>

#include "core_fixture.h"
#include "link_operation.h"

class LinkTest : public CoreTest {
  protected:
    LinkTest();
    ~LinkTest() override;

    // Starts the simulated box with extra options (the identity defaults of stbsim).
    void startBox(const QStringList &options = {});
    void stopBox();
    // Runs an operation until it finishes (false when it did not within timeoutMs).
    bool run(vantor::LinkOperation &op, const std::function<void()> &start, int timeoutMs = 60000);
    // Connect with the box as started; asserts success.
    void connectBox();
    // Whether anything still holds the program's end open: a fresh open succeeds.
    bool portIsFree();
    QString flashFile() const { return path(QStringLiteral("flash.bin")); }
    QString boxLog() const;
    QString hostDevice;
    QString boxDevice;

  private:
    QProcess socat_;
    QProcess box_;
};

// The identity stbsim sends unless told otherwise.
struct BoxDefaults {
    static constexpr const char *vendor = "VANTOR";
    static constexpr const char *chip = "VC3100";
    static constexpr const char *model = "VT5600";
    static constexpr const char *version = "2.10";
    static constexpr uint32_t flashSize = 0x800000;
    static constexpr uint32_t app1Start = 0x20000;
    static constexpr uint32_t app1Size = 0x300000;
    static constexpr uint32_t dbStart = 0x530000;
    static constexpr uint32_t dbSize = 0x20000;
    static constexpr uint16_t dbVersion = 3;
};
