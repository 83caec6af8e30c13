#include "gui_fixture.h"

#include <QAction>
#include <QDir>

GuiFixture::GuiFixture() {
    app.setAppFolder(dir.path());
    QDir().mkpath(app.strTempPath);
    QDir().mkpath(app.strConfigPath);
    window = std::make_unique<vantor::gui::MainWindow>(app, prompter, dialogs);
    window->show();
}

GuiFixture::~GuiFixture() {
    // Closing must not ask anything any more.
    app.bDBModified = false;
    app.bShareModified = false;
    app.bConnected = false;
    app.bIdle = true;
    window.reset();
}

bool shown(const QAction *a) {
    return a && a->isVisible();
}
