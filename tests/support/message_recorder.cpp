/*
 * Routes the library's message boxes into the recorder that was constructed last, through a
 * file-level pointer that the static handler reads. Each box is recorded, and the handler answers
 * it from the queue or with a default. resetLibraryState lets a test start from a freshly loaded
 * library.
 */
#include "message_recorder.h"

#include "dbcodec.h"

namespace {
// The constructor sets this and the destructor clears it; while it is null, the handler records
// nothing and answers OK.
MessageRecorder *g_active = nullptr;
}

MessageRecorder::MessageRecorder() {
    g_active = this;
    KRXSetMessageHandler(&MessageRecorder::handle);
}

MessageRecorder::~MessageRecorder() {
    KRXSetMessageHandler(nullptr);
    g_active = nullptr;
}

std::vector<std::string> MessageRecorder::texts() const {
    std::vector<std::string> out;
    for (const auto &m : shown_)
        out.push_back(m.text);
    return out;
}

int MessageRecorder::handle(void *owner, const char *text, const char *title, unsigned style) {
    if (!g_active)
        return KRX_ID_OK;
    g_active->shown_.push_back({owner, text, title, style});
    if (!g_active->answers_.empty()) {
        const int a = g_active->answers_.front();
        g_active->answers_.pop_front();
        return a;
    }
    // Only the low four bits choose the buttons. With no answer queued, yes/no questions get No
    // and every other box gets OK.
    const unsigned buttons = style & 0x0F;
    return (buttons == KRX_MB_YESNO || buttons == KRX_MB_YESNOCANCEL) ? KRX_ID_NO : KRX_ID_OK;
}

#include "frame/state.h"
#include "userdb/entry/db_manager.h"

// Database mode is released first, and then the whole state object is replaced by a
// default-constructed LibState.
void resetLibraryState() {
    krx::userdb::releaseDatabaseMode();
    krx::state() = krx::LibState{};
}
