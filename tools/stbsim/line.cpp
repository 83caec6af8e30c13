#include "line.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace stbsim {

Line::~Line() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool Line::open(const std::string &path, std::string &error) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd_ < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    termios tio{};
    if (::tcgetattr(fd_, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    return true;
}

Clock::duration Line::byteTime() const {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(baud_ > 0 ? 10'000'000'000LL / baud_ : 0));
}

// Bytes the host wrote arrive at once through a pseudo-terminal; on a real line the last of
// them arrives count byte times after the first. Wait until then before acting on them.
void Line::paceArrival(size_t count) {
    if (baud_ <= 0) {
        return;
    }
    const auto now = Clock::now();
    if (readClock_ < now - byteTime()) {
        readClock_ = now - byteTime();
    }
    readClock_ += byteTime() * static_cast<long>(count);
    std::this_thread::sleep_until(readClock_);
}

bool Line::readByte(uint8_t &byte, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd pfd{fd_, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left > 0 ? left : 0));
        if (ready > 0 && (pfd.revents & POLLIN)) {
            const ssize_t got = ::read(fd_, &byte, 1);
            if (got == 1) {
                paceArrival(1);
                return true;
            }
        }
        if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR))) {
            // The other end is not open (yet): do not spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (Clock::now() >= deadline) {
            return false;
        }
    }
}

Bytes Line::readUpTo(size_t n, int timeoutMs) {
    Bytes out;
    out.reserve(n);
    while (out.size() < n) {
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, timeoutMs) <= 0 || !(pfd.revents & POLLIN)) {
            break;
        }
        uint8_t buf[2048];
        const size_t want = std::min(n - out.size(), sizeof buf);
        const ssize_t got = ::read(fd_, buf, want);
        if (got <= 0) {
            break;
        }
        out.insert(out.end(), buf, buf + got);
    }
    paceArrival(out.size());
    return out;
}

void Line::write(const Bytes &data) {
    // Paced output goes out in small pieces, each when its last byte would have been sent.
    const size_t piece = baud_ > 0 ? 32 : data.size();
    // The line clock restarts only when the line was idle; within one write a late wake-up
    // must not push every later piece back.
    if (writeClock_ < Clock::now()) {
        writeClock_ = Clock::now();
    }
    size_t done = 0;
    while (done < data.size()) {
        const size_t n = std::min(piece, data.size() - done);
        if (baud_ > 0) {
            writeClock_ += byteTime() * static_cast<long>(n);
            std::this_thread::sleep_until(writeClock_);
        }
        size_t sent = 0;
        while (sent < n) {
            const ssize_t w = ::write(fd_, data.data() + done + sent, n - sent);
            if (w < 0) {
                if (errno == EAGAIN || errno == EINTR) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                return;
            }
            sent += static_cast<size_t>(w);
        }
        done += n;
    }
}

void Line::drain(int quietMs) {
    uint8_t byte = 0;
    while (readByte(byte, quietMs)) {
    }
}

} // namespace stbsim
