// Every message box of the library goes through here.
#pragma once

#include <string>

#include "dbcodec.h"

namespace krx {

// Shows a box whatever the owner (a box "without owner" passes null).
int showMessage(void *owner, const std::string &text, const std::string &title, unsigned style);
// Shows a box only when the call came with a window handle; otherwise answers OK silently.
int showOwned(void *owner, const std::string &text, const std::string &title, unsigned style);

// Shorthand for the frequent error box shown only with an owner.
inline void ownedError(void *owner, const std::string &text, const char *title = "Error") {
    showOwned(owner, text, title, KRX_MB_OK | KRX_MB_ICONERROR);
}

void setMessageHandler(KRXMessageHandler handler);

// While one lives no box is shown: questions are answered No, the others OK. For queries
// that build a layout only to measure it, whose checks the real operation reports.
class QuietMessages {
  public:
    QuietMessages();
    ~QuietMessages();
    QuietMessages(const QuietMessages &) = delete;
    QuietMessages &operator=(const QuietMessages &) = delete;
};

} // namespace krx
