// The box's end of the serial line: raw tty I/O with time-outs, optionally paced to a baud
// rate so that a transfer takes the time a real line takes (10 bits per byte, 8N1).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stbsim {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

class Line {
  public:
    Line() = default;
    ~Line();
    Line(const Line &) = delete;
    Line &operator=(const Line &) = delete;

    bool open(const std::string &path, std::string &error);
    void setBaud(int baud) { baud_ = baud; }

    // One byte, or false after timeoutMs without one.
    bool readByte(uint8_t &byte, int timeoutMs);
    // Up to n bytes; stops early when no byte comes for timeoutMs. Returns what was read.
    Bytes readUpTo(size_t n, int timeoutMs);
    void write(const Bytes &data);
    void write(uint8_t byte) { write(Bytes{byte}); }
    // Drops whatever arrives for quietMs.
    void drain(int quietMs);

  private:
    void paceArrival(size_t count);
    Clock::duration byteTime() const;

    int fd_ = -1;
    int baud_ = 0;
    Clock::time_point readClock_{};
    Clock::time_point writeClock_{};
};

} // namespace stbsim
