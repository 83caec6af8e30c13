/*
 * Implements the Prompter interface with modal QMessageBox dialogs. ask and tellDetails both go
 * through show. show parents the box to the active window, or to the fallback parent when no
 * window is active. It maps PromptIcon and PromptButtons onto QMessageBox values, runs the box,
 * and turns the button pressed back into a PromptAnswer.
 */
#include "box_prompter.h"

#include "shell/app_state.h"

#include <QApplication>
#include <QMessageBox>

namespace vantor::gui {

QString applicationTitle() {
    return QStringLiteral("Vantor Tool");
}

PromptAnswer BoxPrompter::ask(const QString &text, const QString &title, PromptButtons buttons,
                              PromptIcon icon) {
    return show(text, title, buttons, icon, {});
}

void BoxPrompter::tellDetails(const QString &text, const QString &details, const QString &title,
                              PromptIcon icon) {
    show(text, title, PromptButtons::Ok, icon, details);
}

PromptAnswer BoxPrompter::show(const QString &text, const QString &title, PromptButtons buttons,
                               PromptIcon icon, const QString &details) {
    QMessageBox box(QApplication::activeWindow() ? QApplication::activeWindow() : parent_);
    // An empty title falls back to the application title.
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setText(text);
    // ask passes empty details, so questions never get a details area.
    if (!details.isEmpty())
        box.setDetailedText(details);
    switch (icon) {
    case PromptIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case PromptIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case PromptIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case PromptIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case PromptIcon::None:
        break;
    }
    switch (buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // exec returns the standard button pressed, or another value when the box is closed without
    // one.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    default:
        // The close box of a question counts as its Cancel, or as No without one.
        if (buttons == PromptButtons::YesNo)
            return PromptAnswer::No;
        // An Ok-only box gives Ok whether OK is pressed or the box is closed; a closed YesNoCancel
        // box gives Cancel.
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    }
}

} // namespace vantor::gui
