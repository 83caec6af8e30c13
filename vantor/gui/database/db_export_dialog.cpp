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

namespace vantor::gui {

namespace {

// Item data: the tag (SatNo in export mode, "Net-n" in import mode) and the file network.
constexpr int kTagRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kLongitudeRole = Qt::UserRole + 2;
constexpr int kSysTypeRole = Qt::UserRole + 3;

} // namespace

DbExportDialog::DbExportDialog(bool exportMode, WorkingDatabase &db, Prompter &prompter,
                               MainFileDialogs *files, std::function<void()> markModified,
                               QWidget *parent)
    : QDialog(parent), export_(exportMode), db_(db), prompter_(prompter), files_(files),
      markModified_(std::move(markModified)) {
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
    if (export_)
        fillFromDatabase();
}

void DbExportDialog::addEntry(QListWidget *list, const QString &name, double longitude, int sysType,
                              const QString &tag) {
    QString text = name;
    if (sysType == 0)
        text += QStringLiteral("[") + QString::number(static_cast<int>(longitude)) +
                QStringLiteral("]    DVB-S");
    else
        text += sysType == 1 ? QStringLiteral("    DVB-T") : QStringLiteral("    DVB-Other");
    auto *item = new QListWidgetItem(text, list);
    item->setData(kTagRole, tag);
    item->setData(kNameRole, name);
    item->setData(kLongitudeRole, longitude);
    item->setData(kSysTypeRole, sysType);
}

void DbExportDialog::fillFromDatabase() {
    left_->clear();
    right_->clear();
    try {
        QSqlQuery q = db_.query(QStringLiteral(
            "SELECT SatName,Longitude,SysType,SatNo FROM SatNetwork ORDER BY SatNo"));
        while (q.next())
            addEntry(left_, q.value(0).toString(), q.value(1).toDouble(), q.value(2).toInt(),
                     q.value(3).toString());
    } catch (const SqlError &e) {
        prompter_.warn(e.description(), windowTitle());
    }
}

int DbExportDialog::checkEntry(QListWidgetItem *item) {
    if (export_)
        return static_cast<int>(ImportChoice::Take);
    const FileNetwork n{item->data(kTagRole).toString(), item->data(kNameRole).toString(),
                        item->data(kLongitudeRole).toDouble(), item->data(kSysTypeRole).toInt()};
    try {
        return static_cast<int>(checkImportNetwork(db_, n, prompter_));
    } catch (const SqlError &e) {
        prompter_.warn(e.description(), QStringLiteral("Import DB"));
        return static_cast<int>(ImportChoice::StopAll);
    }
}

void DbExportDialog::moveRight() {
    QListWidgetItem *item = left_->currentItem();
    if (!item || checkEntry(item) != static_cast<int>(ImportChoice::Take))
        return;
    right_->addItem(left_->takeItem(left_->row(item)));
}

void DbExportDialog::moveLeft() {
    if (QListWidgetItem *item = right_->currentItem())
        left_->addItem(right_->takeItem(right_->row(item)));
}

void DbExportDialog::moveAllRight() {
    if (export_) {
        fillFromDatabase();
        while (left_->count() > 0)
            right_->addItem(left_->takeItem(0));
        return;
    }
    for (int i = 0; i < left_->count();) {
        const int c = checkEntry(left_->item(i));
        if (c == static_cast<int>(ImportChoice::StopAll))
            break;
        if (c == static_cast<int>(ImportChoice::Take))
            right_->addItem(left_->takeItem(i));
        else
            ++i;
    }
}

void DbExportDialog::moveAllLeft() {
    if (export_) {
        fillFromDatabase();
        return;
    }
    while (right_->count() > 0)
        left_->addItem(right_->takeItem(0));
}

QString DbExportDialog::pickFile(bool save) {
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
    left_->clear();
    right_->clear();
    loadedPath_ = path;
    for (const FileNetwork &n : vantor::loadServiceFile(path, prompter_))
        addEntry(left_, n.name, n.longitude, n.sysType, n.key);
    setWindowTitle(QStringLiteral("Satellite Export  - ") + path);
}

void DbExportDialog::serviceAction() {
    if (right_->count() == 0) {
        prompter_.tell(QStringLiteral("Please select Network"),
                       export_ ? QStringLiteral("Export DB") : QStringLiteral("Import DB"));
        return;
    }
    if (export_) {
        QList<int> satNos;
        for (int i = 0; i < right_->count(); ++i)
            satNos << right_->item(i)->data(kTagRole).toInt();
        const QString path = pickFile(true);
        if (path.isEmpty())
            return;
        setWindowTitle(QStringLiteral("Exporting Satellite:    ") + right_->item(0)->text() +
                       QStringLiteral("..."));
        if (exportServices(db_, path, satNos, prompter_)) {
            cancel_ = false;
            setWindowTitle(QStringLiteral("Satellite Import - ") + path);
        } else {
            setWindowTitle(QStringLiteral("DB Export"));
        }
        return;
    }
    QStringList keys;
    for (int i = 0; i < right_->count(); ++i)
        keys << right_->item(i)->data(kTagRole).toString();
    EditContext ctx{db_, prompter_, markModified_};
    if (importServices(ctx, loadedPath_, keys))
        cancel_ = false;
}

void DbExportDialog::connectAction() {
    if (export_) {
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
