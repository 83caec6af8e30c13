// Entry points whose formats are not built yet say so instead of pretending to work.
#pragma once

#include <string>

#include "../frame/message.h"

namespace krx {

inline int notImplemented(void *owner, const std::string &what) {
    showMessage(owner, what + ": not implemented", "Program Error", KRX_MB_OK | KRX_MB_ICONERROR);
    return 0;
}

} // namespace krx
