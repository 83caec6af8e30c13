#include "cli_prompter.h"

#include <cstdio>

namespace vantor::cli {

void printError(const QString &line) {
    const QByteArray bytes = line.toLocal8Bit();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

PromptAnswer CliPrompter::ask(const QString &text, const QString &title, PromptButtons buttons,
                              PromptIcon) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QString heading = title.isEmpty() ? QStringLiteral("Vantor Tool") : title;
    if (buttons == PromptButtons::Ok) {
        printError(heading + QStringLiteral(": ") + shown);
        return PromptAnswer::Ok;
    }
    const bool yesNo = buttons != PromptButtons::OkCancel;
    if (!answer_) {
        unanswered_ = true;
        printError(heading + QStringLiteral(": ") + shown);
        printError(QStringLiteral("vantor-cli: this question needs --yes or --no"));
        // The refusing answer: the command stops where the question stood.
        return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
    const PromptAnswer a = *answer_ ? (yesNo ? PromptAnswer::Yes : PromptAnswer::Ok)
                                    : (yesNo ? PromptAnswer::No : PromptAnswer::Cancel);
    printError(heading + QStringLiteral(": ") + shown +
               (*answer_ ? QStringLiteral(" [yes]") : QStringLiteral(" [no]")));
    return a;
}

} // namespace vantor::cli
