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

  private:
    QWidget *parent_;
};

// The application's title, used where a box has no title of its own.
QString applicationTitle();

} // namespace vantor::gui
