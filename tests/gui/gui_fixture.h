// A main window over a fresh application folder, a scripted prompter and scripted file
// dialogs, for the window tests (offscreen, nothing modal may block).
#pragma once

#include "shell/file_dialogs.h"
#include "shell/main_window.h"

#include "shell/app_state.h"
#include "shell/prompter.h"

#include <QTemporaryDir>
#include <memory>

struct GuiFixture {
    GuiFixture();
    ~GuiFixture();

    QString path(const QString &relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
    vantor::AppState app;
    vantor::ScriptedPrompter prompter;
    vantor::gui::ScriptedFileDialogs dialogs;
    std::unique_ptr<vantor::gui::MainWindow> window;
};

// Whether an action is shown, taking the toolbar and menus as the user sees them.
bool shown(const QAction *a);

class QLineEdit;
// Replaces a field's text key by key, so the field's typing rules apply as for a user.
void typeInto(QLineEdit *e, const QString &text);
