// The program's message boxes: every text and question of the core shown as a modal box.
#pragma once

#include "shell/prompter.h"

class QWidget;

namespace vantor::gui {

class BoxPrompter : public Prompter {
  public:
    // Boxes are owned by the active window, or by `fallbackParent` when none is active.
    explicit BoxPrompter(QWidget *fallbackParent = nullptr) : parent_(fallbackParent) {}
    void setFallbackParent(QWidget *parent) { parent_ = parent; }

    PromptAnswer ask(const QString &text, const QString &title, PromptButtons buttons,
                     PromptIcon icon) override;
    // The details behind the box's "Show Details..." button.
    void tellDetails(const QString &text, const QString &details, const QString &title,
                     PromptIcon icon) override;

  private:
    PromptAnswer show(const QString &text, const QString &title, PromptButtons buttons,
                      PromptIcon icon, const QString &details);

    QWidget *parent_;
};

// The application's title, used where a box has no title of its own.
QString applicationTitle();

} // namespace vantor::gui
