// The command line's Prompter: every box goes to standard error as "title: text"; a question
// takes the next answer of --answers, else the answer of --yes or --no, and without any it
// fails the command.
#pragma once

#include "shell/prompter.h"

#include <QList>
#include <deque>
#include <optional>

namespace vantor::cli {

class CliPrompter : public Prompter {
  public:
    // The answer to every question: true for --yes, false for --no, none for neither.
    explicit CliPrompter(std::optional<bool> answer, const QList<bool> &answers = {})
        : answer_(answer), answers_(answers.begin(), answers.end()) {}

    PromptAnswer ask(const QString &text, const QString &title, PromptButtons buttons,
                     PromptIcon icon) override;

    // A question was asked that neither --yes nor --no answered.
    bool unanswered() const { return unanswered_; }

  private:
    std::optional<bool> answer_;
    std::deque<bool> answers_;
    bool unanswered_ = false;
};

// Writes one line to standard error.
void printError(const QString &line);

} // namespace vantor::cli
