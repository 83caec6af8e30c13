// Every message box and question of the program goes through a Prompter: the GUI shows a
// modal box, tests and the command-line front end use a scripted one.
#pragma once

#include <QList>
#include <QString>
#include <deque>
#include <optional>

namespace vantor {

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class Prompter {
  public:
    virtual ~Prompter() = default;
    // Shows the text; an empty title stands for the application's own title.
    virtual PromptAnswer ask(const QString &text, const QString &title, PromptButtons buttons,
                             PromptIcon icon) = 0;

    // A box with only an OK button.
    void tell(const QString &text, const QString &title = {}, PromptIcon icon = PromptIcon::None) {
        ask(text, title, PromptButtons::Ok, icon);
    }
    void warn(const QString &text, const QString &title = {}) {
        ask(text, title, PromptButtons::Ok, PromptIcon::Warning);
    }
    // A box with only an OK button and details the user may open (a report's lines); a
    // prompter without a details part shows them after the text.
    virtual void tellDetails(const QString &text, const QString &details, const QString &title = {},
                             PromptIcon icon = PromptIcon::Information) {
        ask(text + QStringLiteral("\n\n") + details, title, PromptButtons::Ok, icon);
    }
};

struct Prompt {
    QString text;
    QString title;
    PromptButtons buttons;
    PromptIcon icon;
    QString details = {};
};

// Records every box and gives the answers queued by the caller; with none queued a box
// without Yes/No answers OK and a question answers the default (No unless set).
class ScriptedPrompter : public Prompter {
  public:
    PromptAnswer ask(const QString &text, const QString &title, PromptButtons buttons,
                     PromptIcon icon) override;
    // Recorded as one box with its details apart.
    void tellDetails(const QString &text, const QString &details, const QString &title,
                     PromptIcon icon) override;

    void queue(PromptAnswer a) { answers_.push_back(a); }
    void setDefaultQuestionAnswer(PromptAnswer a) { defaultQuestion_ = a; }
    const QList<Prompt> &shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

  private:
    QList<Prompt> shown_;
    std::deque<PromptAnswer> answers_;
    PromptAnswer defaultQuestion_ = PromptAnswer::No;
};

// Routes the codec library's message boxes to a prompter (null: boxes answer OK unseen).
// The library's styles map to buttons and icons, the answers back to its codes.
void routeLibraryMessages(Prompter *prompter);

// While one lives the codec library's boxes still reach the prompter they reached before,
// and it notes whether any of them was a warning or an error: a library call that reports a
// problem while it goes on (a save that cuts counts) is then taken as failed.
class LibraryMessageWatch : public Prompter {
  public:
    LibraryMessageWatch();
    ~LibraryMessageWatch() override;
    LibraryMessageWatch(const LibraryMessageWatch &) = delete;
    LibraryMessageWatch &operator=(const LibraryMessageWatch &) = delete;

    PromptAnswer ask(const QString &text, const QString &title, PromptButtons buttons,
                     PromptIcon icon) override;
    bool problemReported() const { return problem_; }

  private:
    Prompter *previous_;
    bool problem_ = false;
};

// The owner handle the program passes to library calls whose boxes must be shown.
void *libraryOwner();

} // namespace vantor
