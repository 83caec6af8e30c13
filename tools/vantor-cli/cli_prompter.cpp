/*
 * Shows the shared Prompter's boxes on a terminal by writing each one to standard error. A box
 * with only Ok counts as seen and returns Ok. A question takes the front of the queued --answers,
 * else the fixed --yes/--no answer. With neither, it marks the prompter unanswered and returns the
 * refusing button.
 */
#include "cli_prompter.h"

#include <cstdio>

namespace vantor::cli {

// The text goes out in the local 8-bit encoding and is flushed at once, so it is not held back
// behind later output.
void printError(const QString &line) {
    const QByteArray bytes = line.toLocal8Bit();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

PromptAnswer CliPrompter::ask(const QString &text, const QString &title, PromptButtons buttons,
                              PromptIcon) {
    QString shown = text;
    // A CRLF in the box text is folded to LF so it prints as plain lines.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QString heading = title.isEmpty() ? QStringLiteral("Vantor Tool") : title;
    if (buttons == PromptButtons::Ok) {
        printError(heading + QStringLiteral(": ") + shown);
        return PromptAnswer::Ok;
    }
    // Every button set other than OkCancel is answered as Yes or No.
    const bool yesNo = buttons != PromptButtons::OkCancel;
    // A queued answer wins over the fixed one, and each question uses up exactly one queued
    // answer.
    std::optional<bool> answer = answer_;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    if (!answer) {
        unanswered_ = true;
        printError(heading + QStringLiteral(": ") + shown);
        printError(QStringLiteral("vantor-cli: this question needs --yes or --no (or --answers)"));
        // The refusing answer: the command stops where the question stood.
        return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
    const PromptAnswer a = *answer ? (yesNo ? PromptAnswer::Yes : PromptAnswer::Ok)
                                   : (yesNo ? PromptAnswer::No : PromptAnswer::Cancel);
    printError(heading + QStringLiteral(": ") + shown +
               (*answer ? QStringLiteral(" [yes]") : QStringLiteral(" [no]")));
    return a;
}

} // namespace vantor::cli
