/*
 * Routes every message box to the handler set by the program, or to stderr when none is set,
 * unless a QuietMessages object lives. QuietMessages only counts lifetimes, so nested ones keep
 * boxes silent until the outermost ends. showOwned drops boxes that come without an owner.
 */
#include "message.h"

#include <cstdio>

namespace krx {
namespace {
KRXMessageHandler messageHandler = nullptr;
int quietDepth = 0;

int silentAnswer(unsigned style) {
    // The low four style bits select the buttons; yes/no kinds answer No, all others OK.
    const unsigned buttons = style & 0x0Fu;
    return (buttons == KRX_MB_YESNO || buttons == KRX_MB_YESNOCANCEL) ? KRX_ID_NO : KRX_ID_OK;
}
} // namespace

QuietMessages::QuietMessages() {
    ++quietDepth;
}
QuietMessages::~QuietMessages() {
    --quietDepth;
}

void setMessageHandler(KRXMessageHandler handler) {
    messageHandler = handler;
}

int showMessage(void *owner, const std::string &text, const std::string &title, unsigned style) {
    if (quietDepth > 0)
        return silentAnswer(style);
    if (messageHandler)
        return messageHandler(owner, text.c_str(), title.c_str(), style);
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    // Nobody to ask: questions are answered No, plain boxes OK.
    return silentAnswer(style);
}

int showOwned(void *owner, const std::string &text, const std::string &title, unsigned style) {
    if (!owner)
        return KRX_ID_OK;
    return showMessage(owner, text, title, style);
}

} // namespace krx
