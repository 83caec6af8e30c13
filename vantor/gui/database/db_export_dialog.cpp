/*
 * One dialog class serves both directions. exportMode fixes the captions, whether Load Service is
 * visible, and which core functions run. ExchangeLists holds the available and chosen networks;
 * the move buttons change it, and showLists repaints both list widgets from it. In export mode the
 * lists are filled from the database at construction; in import mode they wait for a loaded
 * service file, whose path loadedPath_ keeps for Import Service. cancel_ starts true, and any
 * successful export or import clears it, which callers read through cancelled().
 */
#include "db_export_dialog.h"

#include "shell/file_dialogs.h"

#include "database/working_db.h"
#include "dbexchange/connect_file.h"
#include "dbexchange/service_file.h"
#include "editing/edit_command.h"
#include "shell/prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vantor::gui {

// lists_ is built with the same mode, database and prompter; markModified is moved in and later
// handed to each import's EditContext.
DbExportDialog::DbExportDialog(bool exportMode, WorkingDatabase &db, Prompter &prompter,
                               MainFileDialogs *files, std::function<void()> markModified,
                               QWidget *parent)
    : QDialog(parent), export_(exportMode), db_(db), prompter_(prompter), files_(files),
      markModified_(std::move(markModified)), lists_(exportMode, db, prompter) {
    setWindowTitle(export_ ? QStringLiteral("DB Export") : QStringLiteral("DB Import"));
    setModal(true);
    leftLabel_ = new QLabel(export_ ? QStringLiteral("Not Export Network")
                                    : QStringLiteral("Not Import Network"));
    rightLabel_ =
        new QLabel(export_ ? QStringLiteral("Export Network") : QStringLiteral("Import Network"));
    left_ = new QListWidget;
    right_ = new QListWidget;
    for (QListWidget *l : {left_, right_})
        l->setMinimumSize(260, 300);

    auto *moves = new QVBoxLayout;
    moves->addStretch();
    // Caption and member slot pairs; each becomes a button wired to its slot and stacked top to
    // bottom between two stretches.
    const struct {
        const char *caption;
        void (DbExportDialog::*slot)();
    } moveButtons[] = {{">>", &DbExportDialog::moveRight},
                       {"<<", &DbExportDialog::moveLeft},
                       {"all >>", &DbExportDialog::moveAllRight},
                       {"<< all", &DbExportDialog::moveAllLeft}};
    for (const auto &b : moveButtons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption));
        connect(button, &QPushButton::clicked, this, b.slot);
        moves->addWidget(button);
    }
    moves->addStretch();

    auto *grid = new QGridLayout;
    grid->addWidget(leftLabel_, 0, 0);
    grid->addWidget(rightLabel_, 0, 2);
    grid->addWidget(left_, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(right_, 1, 2);

    // Load Service exists in both modes but is visible only for an import.
    loadButton_ = new QPushButton(QStringLiteral("Load Service"));
    loadButton_->setVisible(!export_);
    auto *service = new QPushButton(export_ ? QStringLiteral("Export Service")
                                            : QStringLiteral("Import Service"));
    auto *connectButton = new QPushButton(export_ ? QStringLiteral("Export Connect")
                                                  : QStringLiteral("Import Connect"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(loadButton_, &QPushButton::clicked, this, &DbExportDialog::loadService);
    connect(service, &QPushButton::clicked, this, &DbExportDialog::serviceAction);
    connect(connectButton, &QPushButton::clicked, this, &DbExportDialog::connectAction);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *actions = new QHBoxLayout;
    actions->addWidget(loadButton_);
    actions->addStretch();
    actions->addWidget(service);
    actions->addWidget(connectButton);
    actions->addWidget(cancel);

    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(actions);
    // An export lists the database's networks at once; an import leaves the lists as lists_ starts
    // until a file is loaded.
    if (export_)
        lists_.fillFromDatabase();
    showLists();
}

void DbExportDialog::showLists() {
    // Keeps each list's current row across the refill, clamped to the new count: row 4 with three
    // entries left becomes row 2. With no previous row, or an empty list, no row is set.
    const auto show = [](QListWidget *w, const QList<FileNetwork> &entries) {
        const int row = w->currentRow();
        w->clear();
        for (const FileNetwork &n : entries)
            w->addItem(exchangeEntryText(n));
        if (row >= 0 && w->count() > 0)
            w->setCurrentRow(std::min(row, w->count() - 1));
    };
    show(left_, lists_.available());
    show(right_, lists_.chosen());
}

void DbExportDialog::moveRight() {
    // currentRow is -1 when nothing is selected; the lists repaint only when lists_ reports that
    // something moved.
    if (lists_.moveRight(left_->currentRow()))
        showLists();
}

void DbExportDialog::moveLeft() {
    if (lists_.moveLeft(right_->currentRow()))
        showLists();
}

void DbExportDialog::moveAllRight() {
    lists_.moveAllRight();
    showLists();
}

void DbExportDialog::moveAllLeft() {
    lists_.moveAllLeft();
    showLists();
}

QString DbExportDialog::pickFile(bool save) {
    // Without file dialogs the path is empty, and every action that needs a file stops silently.
    if (!files_)
        return {};
    return files_->genericFile(this, save ? SsuDialogKind::SaveAs : SsuDialogKind::Open,
                               QStringLiteral("csv"));
}

void DbExportDialog::loadService() {
    const QString path = pickFile(false);
    if (!path.isEmpty())
        loadServiceFile(path);
}

void DbExportDialog::loadServiceFile(const QString &path) {
    // The path is kept even when the file is refused, so a later Import Service reads this file.
    loadedPath_ = path;
    const QList<FileNetwork> networks = vantor::loadServiceFile(path, prompter_);
    // The lists are refilled from whatever came back, which may be empty.
    lists_.fillFromFile(networks);
    showLists();
    // A refused file (its message said why) leaves the caption as it was.
    if (!networks.isEmpty())
        setWindowTitle(QStringLiteral("Satellite Export  - ") + path);
}

void DbExportDialog::serviceAction() {
    // In both modes nothing runs until at least one network is chosen.
    if (lists_.chosen().isEmpty()) {
        prompter_.tell(QStringLiteral("Please select Network"),
                       export_ ? QStringLiteral("Export DB") : QStringLiteral("Import DB"));
        return;
    }
    if (export_) {
        // The satellite numbers are read before the file dialog opens.
        const QList<int> satNos = lists_.chosenSatNos();
        const QString path = pickFile(true);
        if (path.isEmpty())
            return;
        // right_ has an item 0 here because the chosen list is non-empty and showLists filled
        // right_ from it.
        setWindowTitle(QStringLiteral("Exporting Satellite:    ") + right_->item(0)->text() +
                       QStringLiteral("..."));
        // On success the caption shows the written path; on failure it goes back to "DB Export".
        if (exportServices(db_, path, satNos, prompter_)) {
            cancel_ = false;
            setWindowTitle(QStringLiteral("Satellite Import - ") + path);
        } else {
            setWindowTitle(QStringLiteral("DB Export"));
        }
        return;
    }
    // EditContext bundles the database, the prompter and the modified mark for the core import.
    EditContext ctx{db_, prompter_, markModified_};
    const QString caption = windowTitle();
    const QList<FileNetwork> chosen = lists_.chosen();
    qsizetype at = 0;
    // importServices calls this as it goes, and the string it passes is ignored. Each call shows
    // the next chosen network; at stops at chosen.size(), so extra calls change nothing.
    const auto showNetwork = [&](const QString &) {
        if (at < chosen.size())
            setWindowTitle(QStringLiteral("Exporting Satellite:    ") +
                           exchangeEntryText(chosen[at++]) + QStringLiteral("..."));
    };
    if (importServices(ctx, loadedPath_, lists_.chosenKeys(), showNetwork))
        cancel_ = false;
    // The caption from before the import is restored whatever the outcome.
    setWindowTitle(caption);
}

void DbExportDialog::connectAction() {
    if (export_) {
        // connectExportPossible reports its own reason, so a refusal simply returns before any
        // file is asked for.
        if (!connectExportPossible(db_, prompter_))
            return;
        const QString path = pickFile(true);
        if (path.isEmpty())
            return;
        if (exportConnect(db_, path, prompter_)) {
            cancel_ = false;
            setWindowTitle(QStringLiteral("Connect Export - ") + path);
        }
        return;
    }
    // An import asks for an existing file and runs through an EditContext like the service import.
    const QString path = pickFile(false);
    if (path.isEmpty())
        return;
    EditContext ctx{db_, prompter_, markModified_};
    if (importConnect(ctx, path)) {
        cancel_ = false;
        setWindowTitle(QStringLiteral("Connect Import - ") + path);
    }
}

} // namespace vantor::gui
