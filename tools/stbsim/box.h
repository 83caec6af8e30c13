// The simulated box: answers the link string, command frames and test commands, and moves
// files in XModem-1K blocks to and from its flash image, injecting the faults it was given.
#pragma once

#include <fstream>

#include "line.h"
#include "options.h"

namespace stbsim {

class Box {
  public:
    Box(Options options, Line &line);
    bool loadFlash(std::string &error);
    [[noreturn]] void run();

  private:
    struct Header {
        bool valid = false;
        bool little = false;
        std::string vendor, model, chip;
        uint32_t fileLen = 0, startAddr = 0;
        uint16_t fileType = 0;
    };

    bool fire(const std::string &kind, const std::string &where);
    void log(const std::string &text);
    void goSilent();
    void handleText(const std::string &text);
    void handleFrame();
    void sendInfo();
    void answerSendRequest(const Bytes &payload);
    void answerReceiveRequest(const Bytes &payload);
    void receiveFile(const Header &header);
    void finishWrite(const Header &header, const Bytes &file);
    void sendFile(const Bytes &file);
    // Sends one block (STX or SOH) until acknowledged; false when the transfer ended.
    bool sendBlock(const Bytes &block, const std::string &where, int sequence, int ackCount);
    bool waitFor(uint8_t wanted, int timeoutMs);
    static Header parseHeader(const Bytes &payload);
    bool identityMatches(const Header &h) const;

    Options options_;
    Line &line_;
    Bytes flash_;
    bool silent_ = false;
    std::ofstream log_;
};

} // namespace stbsim
