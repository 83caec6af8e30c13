// A scripted message handler: records every box the library shows and gives the answers
// a test chose (OK, or No for questions, when nothing was queued).
#pragma once

#include <deque>
#include <string>
#include <vector>

struct ShownMessage {
    void *owner;
    std::string text;
    std::string title;
    unsigned style;
};

class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    void queueAnswer(int answer) { answers_.push_back(answer); }
    const std::vector<ShownMessage> &shown() const { return shown_; }
    std::vector<std::string> texts() const;
    void clear() { shown_.clear(); }

  private:
    static int handle(void *owner, const char *text, const char *title, unsigned style);
    std::vector<ShownMessage> shown_;
    std::deque<int> answers_;
};

// An owner handle for calls that must show their boxes.
inline void *testOwner() {
    static int window;
    return &window;
}

// Puts the library's global state back to what a fresh load has.
void resetLibraryState();
