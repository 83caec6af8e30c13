/*
 * Fills a fresh working database with the test's SQL and marks the document as editing "db.ssu".
 * openPage then sets up a database window in the fixture's main window. shownRows and node read
 * back a tab's grid model and tree, so openPage must run before them while page is still null.
 */
#include "database_page_fixture.h"

#include "database/grid_tab.h"
#include "database/working_db.h"
#include "editing/grid_model.h"

#include <QDir>
#include <QTreeWidget>

using namespace vantor;
using namespace vantor::gui;

DatabasePageFixture::DatabasePageFixture(const QStringList &statements) {
    QDir().mkpath(app.configPath);
    app.db = WorkingDatabase::create(app.dbFile, prompter);
    for (const QString &sql : statements)
        app.db->exec(sql);
    app.document.setDbFile(path("db.ssu"));
}

void DatabasePageFixture::openPage(int tab) {
    page = new DatabaseWindow(app, prompter);
    page->setFileDialogs(&window->fileDialogs());
    window->setPage(kTabDatabase, page);
    window->selectTab(kTabDatabase);
    if (tab != DatabaseWindow::kNetworks)
        page->setCurrentPage(tab);
}

QStringList DatabasePageFixture::shownRows(int tab, std::initializer_list<int> columns) const {
    QStringList out;
    GridModel *m = page->tab(tab)->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        // Cells come in the order of `columns`, so {2, 3} on a row gives e.g. "Astra:19.2". Rows
        // hidden by the find field are absent from the model and are skipped.
        for (int c : columns)
            cells << m->index(r, c).data().toString();
        out << cells.join(':');
    }
    return out;
}

QTreeWidgetItem *DatabasePageFixture::node(int tab, const QString &text) const {
    const auto items =
        page->tab(tab)->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    // With several matches, the first in the tree's recursive search order wins.
    return items.isEmpty() ? nullptr : items.first();
}
