// Formatted message boxes of the user-database codec. Database entry points always show
// their boxes: without a window handle the box belongs to the foreground window.
#pragma once

#include <string>

#include "dbcodec.h"

namespace krx::userdb {

std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

void showError(void *owner, const std::string &text, const char *title);
void showWarning(void *owner, const std::string &text, const char *title);

} // namespace krx::userdb
