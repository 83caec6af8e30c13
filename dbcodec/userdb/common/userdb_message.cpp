/*
 * Formats printf-style text into a std::string and shows it as an error or warning message box.
 */
#include "userdb_message.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "frame/message.h"

namespace krx::userdb {

std::string format(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The list is copied because the first vsnprintf, which only measures, uses up the original.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string out;
    // A format error or an empty result gives an empty string.
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, again);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

void showError(void *owner, const std::string &text, const char *title) {
    showMessage(owner, text, title, KRX_MB_OK | KRX_MB_ICONERROR);
}

void showWarning(void *owner, const std::string &text, const char *title) {
    showMessage(owner, text, title, KRX_MB_OK | KRX_MB_ICONWARNING);
}

} // namespace krx::userdb
