/*
 * Implements the scripted prompter, which records each box and answers it from a queue, and the
 * bridge that turns the codec library's message callbacks into Prompter calls.
 * routeLibraryMessages sets one file-level prompter pointer and installs or removes the C callback
 * with it. libraryMessage reads that pointer, maps the library's style bits to buttons and an
 * icon, and maps the answer back to the library's codes. LibraryMessageWatch keeps the pointer it
 * finds when built, installs itself, passes each box on to that prompter and restores it when it
 * ends, so nested watches must end in the reverse order of their creation.
 */
#include "prompter.h"

#include "dbcodec.h"

namespace vantor {

PromptAnswer ScriptedPrompter::ask(const QString &text, const QString &title, PromptButtons buttons,
                                   PromptIcon icon) {
    // The box is recorded before it is answered, so it is listed even when a queued answer decides
    // it.
    shown_.push_back({text, title, buttons, icon});
    // Queued answers are used first in, first out, whatever the box's buttons are: a queued Yes
    // also answers a box that has only an OK button.
    if (!answers_.empty()) {
        const PromptAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    if (buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel)
        return defaultQuestion_;
    return PromptAnswer::Ok;
}

void ScriptedPrompter::tellDetails(const QString &text, const QString &details,
                                   const QString &title, PromptIcon icon) {
    // This goes through ask so that queued answers and recording work the same way for it;
    // shown_.back() is the entry that ask has just pushed.
    ask(text, title, PromptButtons::Ok, icon);
    shown_.back().details = details;
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const Prompt &p : shown_)
        out << p.text;
    return out;
}

namespace {

// When this is null, library boxes are not shown.
Prompter *libraryPrompter = nullptr;

// The low four bits of the style choose the buttons and the next four choose the icon; values the
// switches do not know give Ok and None.
int libraryMessage(void *, const char *text, const char *title, unsigned style) {
    if (!libraryPrompter)
        return KRX_ID_OK;
    PromptButtons buttons = PromptButtons::Ok;
    switch (style & 0x0Fu) {
    case KRX_MB_OKCANCEL:
        buttons = PromptButtons::OkCancel;
        break;
    case KRX_MB_YESNOCANCEL:
        buttons = PromptButtons::YesNoCancel;
        break;
    case KRX_MB_YESNO:
        buttons = PromptButtons::YesNo;
        break;
    default:
        break;
    }
    PromptIcon icon = PromptIcon::None;
    switch (style & 0xF0u) {
    case KRX_MB_ICONERROR:
        icon = PromptIcon::Error;
        break;
    case KRX_MB_ICONQUESTION:
        icon = PromptIcon::Question;
        break;
    case KRX_MB_ICONWARNING:
        icon = PromptIcon::Warning;
        break;
    case KRX_MB_ICONINFORMATION:
        icon = PromptIcon::Information;
        break;
    default:
        break;
    }
    // The library's texts are narrow; they are ASCII apart from names it echoes.
    switch (libraryPrompter->ask(QString::fromLocal8Bit(text ? text : ""),
                                 QString::fromLocal8Bit(title ? title : ""), buttons, icon)) {
    case PromptAnswer::Yes:
        return KRX_ID_YES;
    case PromptAnswer::No:
        return KRX_ID_NO;
    case PromptAnswer::Cancel:
        return KRX_ID_CANCEL;
    // Ok, like any answer not listed above, goes back as the library's OK code.
    case PromptAnswer::Ok:
        break;
    }
    return KRX_ID_OK;
}

} // namespace

void routeLibraryMessages(Prompter *prompter) {
    libraryPrompter = prompter;
    // A null prompter also unregisters the callback, so the library gives its own answer when
    // there is no handler.
    KRXSetMessageHandler(prompter ? &libraryMessage : nullptr);
}

// previous_ is read before routing to this watch, so it holds the prompter that was active before.
LibraryMessageWatch::LibraryMessageWatch() : previous_(libraryPrompter) {
    routeLibraryMessages(this);
}

LibraryMessageWatch::~LibraryMessageWatch() {
    routeLibraryMessages(previous_);
}

PromptAnswer LibraryMessageWatch::ask(const QString &text, const QString &title,
                                      PromptButtons buttons, PromptIcon icon) {
    // Only Warning and Error icons set the flag, and it is never cleared while the watch lives.
    if (icon == PromptIcon::Warning || icon == PromptIcon::Error)
        problem_ = true;
    if (previous_)
        return previous_->ask(text, title, buttons, icon);
    // Nobody to ask, as the library answers without a handler.
    return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel
               ? PromptAnswer::No
               : PromptAnswer::Ok;
}

// Returns the address of a function-local static, which is the same non-null pointer on every call
// for the whole run.
void *libraryOwner() {
    static int window;
    return &window;
}

} // namespace vantor
