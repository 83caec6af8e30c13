/*
 * Builds the main window over a temporary application folder whose temp and config subfolders
 * exist first, and destroys it only after clearing the change and link flags.
 */
#include "gui_fixture.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTest>

GuiFixture::GuiFixture() {
    app.setAppFolder(dir.path());
    QDir().mkpath(app.tempPath);
    QDir().mkpath(app.configPath);
    window = std::make_unique<vantor::gui::MainWindow>(app, prompter, dialogs);
    window->show();
}

GuiFixture::~GuiFixture() {
    // Closing must not ask anything any more.
    app.document.setDbModified(false);
    app.document.setShareModified(false);
    app.connected = false;
    app.idle = true;
    window.reset();
}

bool shown(const QAction *a) {
    return a && a->isVisible();
}

void typeInto(QLineEdit *e, const QString &text) {
    e->setFocus();
    e->selectAll();
    // Select-all then Delete empties the field through its own key handling, so the typed text
    // starts from nothing.
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}
