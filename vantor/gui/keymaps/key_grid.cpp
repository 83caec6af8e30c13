#include "key_grid.h"

#include "rc_new_dialog.h"

#include "keymaps/key_list_model.h"
#include "keymaps/key_map_editing.h"
#include "keymaps/key_map_session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

// A click on a name or number cell drops a list down under it: the names, or the numbers
// (a number below 256 may be typed too). A pick in the list stores it; Esc closes it.
class KeyCellDelegate : public QStyledItemDelegate {
  public:
    KeyCellDelegate(const KeyMapSession &session, QObject *parent)
        : QStyledItemDelegate(parent), session_(session) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override {
        auto *box = new QComboBox(parent);
        box->setMaxVisibleItems(20);
        if (index.column() == kKeyNameColumn) {
            box->addItems(session_.names());
        } else {
            box->setEditable(true);
            box->lineEdit()->setValidator(new QIntValidator(0, 255, box));
            for (qsizetype i = 0; i < session_.names().size(); ++i)
                box->addItem(QString::number(i));
        }
        connect(box, &QComboBox::activated, box, [this, box] {
            auto *self = const_cast<KeyCellDelegate *>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        QTimer::singleShot(0, box, [box] { box->showPopup(); });
        return box;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        auto *box = static_cast<QComboBox *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        const int at = box->findText(text);
        if (at >= 0)
            box->setCurrentIndex(at);
        else if (box->isEditable())
            box->setEditText(text);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }

  private:
    const KeyMapSession &session_;
};

} // namespace

KeyGrid::KeyGrid(KeyMapSession &session, KeyKind kind, Prompter &prompter, QWidget *parent)
    : QWidget(parent), session_(session), kind_(kind), prompter_(prompter) {
    picker_ = [this](int code) { return RcNewDialog::pick(code, session_.names(), this); };
    model_ = new KeyListModel(session, kind, this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(KeyListModel::kSortRole);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("gridKeys"));
    view_->setModel(proxy_);
    view_->setItemDelegate(new KeyCellDelegate(session, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 8);
    view_->horizontalHeader()->setSectionResizeMode(kKeyNameColumn, QHeaderView::Stretch);
    view_->setColumnWidth(kKeyCodeColumn, 90);
    view_->setColumnWidth(kKeyNameIdxColumn, 110);
    view_->setMaximumWidth(560);
    view_->setSortingEnabled(true);
    view_->sortByColumn(kKeyCodeColumn, Qt::AscendingOrder);

    addButton_ = new QPushButton(QStringLiteral("Add New Key"), this);
    removeButton_ = new QPushButton(QStringLiteral("Remove Key"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton_);
    buttons->addWidget(removeButton_);
    buttons->addStretch();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view_, 1);
    lay->addLayout(buttons);

    connect(addButton_, &QPushButton::clicked, this, &KeyGrid::addKey);
    connect(removeButton_, &QPushButton::clicked, this, &KeyGrid::removeKey);
    connect(model_, &KeyListModel::edited, this, &KeyGrid::edited);
}

void KeyGrid::refresh(bool tellTooMany) {
    if (tellTooMany && session_.bankOpen())
        if (const KeyList *keys = session_.maps().editedKeys(kind_))
            keysShowable(*keys, prompter_);
    model_->refresh();
}

int KeyGrid::selectedCode() const {
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    return proxy_->mapToSource(rows.first()).row();
}

void KeyGrid::selectCode(int code) {
    if (code < 0 || code >= model_->rowCount())
        return;
    view_->selectRow(proxy_->mapFromSource(model_->index(code, kKeyCodeColumn)).row());
}

void KeyGrid::addKey() {
    if (!session_.bankOpen())
        return;
    if (vantor::addKey(session_.maps(), kind_, picker_, prompter_)) {
        refresh();
        selectCode(model_->rowCount() - 1);
        emit edited();
    }
}

void KeyGrid::removeKey() {
    const int code = selectedCode();
    if (code < 0 || !vantor::removeKey(session_.maps(), kind_, code, prompter_))
        return;
    refresh();
    // The same code stays selected, or the last row.
    selectCode(std::min(code, model_->rowCount() - 1));
    emit edited();
}

} // namespace vantor::gui
