// Nothing may escape the C interface: an exception becomes a failed call.
#pragma once

#include <exception>
#include <string>

#include "../frame/message.h"

namespace krx {

template <class F> auto guarded(void *owner, F &&body) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (const std::bad_alloc &) {
        showOwned(owner, "Out of memory!", "Program Error", KRX_MB_OK | KRX_MB_ICONERROR);
    } catch (const std::exception &e) {
        showOwned(owner, e.what(), "Program Error", KRX_MB_OK | KRX_MB_ICONERROR);
    } catch (...) {
    }
    return decltype(body())();
}

} // namespace krx
