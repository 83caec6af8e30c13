// The database page of a main window over a working database that a test fills with SQL,
// and what the tab tests read back from it.
#pragma once

#include "gui_fixture.h"

#include "database/database_window.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <initializer_list>

class QTreeWidgetItem;

struct DatabasePageFixture : GuiFixture {
    // A working database filled by `statements`, under edit as "db.ssu".
    explicit DatabasePageFixture(const QStringList &statements);
    // Opens the database page on `tab`.
    void openPage(int tab = vantor::gui::DatabaseWindow::kNetworks);

    // The texts of `columns` in each shown row of `tab`, ':'-joined.
    QStringList shownRows(int tab, std::initializer_list<int> columns) const;
    // The first node of `tab`'s tree with this text (null when there is none).
    QTreeWidgetItem *node(int tab, const QString &text) const;

    vantor::gui::DatabaseWindow *page = nullptr;
};

// Runs `f` on the modal dialog of type D that the next command opens.
template <class D> void whenModal(std::function<void(D *)> f) {
    QTimer::singleShot(0, [f] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        QVERIFY(d);
        f(d);
    });
}
