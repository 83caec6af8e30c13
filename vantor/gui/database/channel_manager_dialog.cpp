/*
 * Edits which channels sit in each favourite list and which are locked, scrambled or skipped,
 * through a ChannelManager the dialog owns. Three boxes pick the favourite list, service type and
 * system type. Each change goes to the manager, and refill() then reloads all eight lists on the
 * four pages from it. A move, by button or by drag, sends the selected channel numbers to the
 * manager, reloads the lists and sets Apply from the manager's applyEnabled(). showChannelManager
 * wraps the caller's mark callback to learn whether anything was applied.
 */
#include "channel_manager_dialog.h"

#include "database/channel_manager.h"
#include "database/working_db.h"
#include "shell/prompter.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace vantor::gui {

namespace {

// Ties a manager page to its tab caption and the labels over its two lists.
struct PageTexts {
    ManagerPage page;
    const char *caption;
    const char *left;
    const char *right;
};

// Row order is tab order: tab p, lists_[p] and kPages[p].page all mean the same page, and the four
// rows match the `p < 4` loops and lists_[4][2].
const PageTexts kPages[] = {
    {ManagerPage::Favourite, "Favorite", "Not in Favorite:", "In Favorite:"},
    {ManagerPage::Lock, "Lock", "Unlock Channels:", "Lock Channels:"},
    {ManagerPage::Scramble, "Scramble", "Unscrambled:", "Scrambled:"},
    {ManagerPage::Skip, "Skip", "Unskip:", "Skip:"},
};

// The drag payload holds only the source list's address, never item data; the moved channels are
// read from the source's selection when the drop is handled.
const QString kChannelsMimeType = QStringLiteral("application/x-vantor-manager-channels");

// One side of a page: its selected entries can be dragged to the other side, where the drop
// runs the same move as ">>" or "<<". A list takes drops from its partner only.
class ManagerList : public QListWidget {
  public:
    using QListWidget::QListWidget;
    // Set once both lists of a page exist; while null, every drop is refused.
    QListWidget *partner = nullptr;
    // Set by the dialog to run moveSelected toward this list.
    std::function<void()> droppedFromPartner;

  protected:
    QStringList mimeTypes() const override { return {kChannelsMimeType}; }
    // The dragged items are ignored; the list's own address goes out as decimal text, and
    // fromPartner on the target compares it with its partner's address.
    QMimeData *mimeData(const QList<QListWidgetItem *> &) const override {
        auto *data = new QMimeData;
        data->setData(kChannelsMimeType, QByteArray::number(reinterpret_cast<quintptr>(this)));
        return data;
    }
    // True only when a partner is set and the data has the private format with the partner's
    // address, so drags from a list on another page or from outside are refused.
    bool fromPartner(const QMimeData *data) const {
        return partner && data && data->hasFormat(kChannelsMimeType) &&
               data->data(kChannelsMimeType) ==
                   QByteArray::number(reinterpret_cast<quintptr>(partner));
    }
    // Both the enter and the move handler must accept, or Qt never delivers the drop to dropEvent.
    void dragEnterEvent(QDragEnterEvent *event) override {
        if (fromPartner(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent *event) override {
        if (fromPartner(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent *event) override {
        if (!fromPartner(event->mimeData())) {
            event->ignore();
            return;
        }
        // The lists are filled anew; the view takes nothing out itself.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // moveSelected refills both lists from the manager, so the moved entries show up on this
        // side.
        if (droppedFromPartner)
            droppedFromPartner();
    }
};

// Rebuilds the list from scratch and stores each channel number under Qt::UserRole, where
// moveSelected reads it; sorting is on, so items show in text order whatever order the manager
// gives.
void fill(QListWidget *list, const QList<ManagerEntry> &entries) {
    list->clear();
    for (const ManagerEntry &e : entries) {
        auto *item = new QListWidgetItem(e.text, list);
        item->setData(Qt::UserRole, e.channelNo);
    }
}

} // namespace

ChannelManagerDialog::ChannelManagerDialog(std::unique_ptr<ChannelManager> manager, EditContext ctx,
                                           QWidget *parent)
    : QDialog(parent), manager_(std::move(manager)), ctx_(std::move(ctx)) {
    setObjectName(QStringLiteral("frmChannelManager"));
    setWindowTitle(QStringLiteral("Channel Manager"));
    auto *layout = new QVBoxLayout(this);

    auto *choices = new QHBoxLayout;
    // The boxes get their starting indexes before their change signals are connected, so setting
    // them here calls neither the manager nor refill.
    favourites_ = new QComboBox(this);
    favourites_->addItems(manager_->favouriteLists());
    // The box index is the manager's list() minus one: list 1 shows as the first entry.
    favourites_->setCurrentIndex(manager_->list() - 1);
    serviceTypes_ = new QComboBox(this);
    serviceTypes_->addItems({QStringLiteral("TV"), QStringLiteral("RADIO")});
    // The service type is used as the box index directly: 0 is "TV", 1 is "RADIO".
    serviceTypes_->setCurrentIndex(manager_->serviceType());
    sysTypes_ = new QComboBox(this);
    sysTypes_->addItems({QStringLiteral("DVB S"), QStringLiteral("DVB T")});
    sysTypes_->setCurrentIndex(manager_->sysType());
    // Puts each label before its box in one row, with 12 pixels between the pairs.
    for (auto [text, box] : {std::pair{"Select Favorite:", favourites_},
                             std::pair{"Select Service Type:", serviceTypes_},
                             std::pair{"Select System Type:", sysTypes_}}) {
        auto *label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(box);
        choices->addWidget(label);
        choices->addWidget(box);
        choices->addSpacing(12);
    }
    choices->addStretch(1);
    layout->addLayout(choices);

    pages_ = new QTabWidget(this);
    // p is both the tab index and the kPages row.
    for (int p = 0; p < 4; ++p) {
        auto *page = new QWidget(pages_);
        auto *grid = new QGridLayout(page);
        grid->addWidget(new QLabel(QString::fromLatin1(kPages[p].left), page), 0, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(kPages[p].right), page), 0, 2);
        auto *buttons = new QVBoxLayout;
        auto *right = new QPushButton(QStringLiteral(">>"), page);
        auto *left = new QPushButton(QStringLiteral("<<"), page);
        for (QPushButton *b : {right, left}) {
            // With autoDefault off, a focused arrow button does not become the button that Enter
            // presses.
            b->setAutoDefault(false);
            b->setFixedWidth(48);
        }
        buttons->addStretch(1);
        buttons->addWidget(right);
        buttons->addWidget(left);
        buttons->addStretch(1);
        ManagerList *sides[2];
        for (int side = 0; side < 2; ++side) {
            auto *list = new ManagerList(page);
            // Names come out as left0 to left3 and right0 to right3.
            list->setObjectName(QString::fromLatin1(side ? "right%1" : "left%1").arg(p));
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            list->setSortingEnabled(true);
            list->setMinimumSize(230, 280);
            list->setDragDropMode(QAbstractItemView::DragDrop);
            list->setDefaultDropAction(Qt::MoveAction);
            // moveSelected takes the opposite side's selection, so a drop on the right list (side
            // 1) moves the left list's selected entries right.
            list->droppedFromPartner = [this, p, side] { moveSelected(p, side == 1); };
            grid->addWidget(list, 1, side * 2);
            lists_[p][side] = sides[side] = list;
        }
        // Each list accepts drops only from the other list of the same page.
        sides[0]->partner = sides[1];
        sides[1]->partner = sides[0];
        grid->addLayout(buttons, 1, 1);
        connect(right, &QPushButton::clicked, this, [this, p] { moveSelected(p, true); });
        connect(left, &QPushButton::clicked, this, [this, p] { moveSelected(p, false); });
        pages_->addTab(page, QString::fromLatin1(kPages[p].caption));
    }
    layout->addWidget(pages_, 1);

    auto *strip = new QHBoxLayout;
    strip->addStretch(1);
    apply_ = new QPushButton(QStringLiteral("&Apply"), this);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton *b : {apply_, ok, cancel}) {
        b->setAutoDefault(false);
        strip->addWidget(b);
    }
    layout->addLayout(strip);
    // Apply starts disabled; only moveSelected and apply() change it, both from the manager's
    // applyEnabled().
    apply_->setEnabled(false);
    connect(apply_, &QPushButton::clicked, this, &ChannelManagerDialog::apply);
    // Ok applies pending changes first, then closes only if the manager no longer reports any;
    // while it still does, the dialog stays open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (apply_->isEnabled())
            apply();
        if (!apply_->isEnabled())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The manager gets the box index as is, and all eight lists reload for the new choice.
    connect(favourites_, &QComboBox::currentIndexChanged, this, [this](int i) {
        manager_->chooseList(i);
        refill();
    });
    connect(serviceTypes_, &QComboBox::currentIndexChanged, this, [this](int i) {
        manager_->setServiceType(i);
        refill();
    });
    connect(sysTypes_, &QComboBox::currentIndexChanged, this, [this](int i) {
        manager_->setSysType(i);
        refill();
    });
    // First fill, after every connection is in place.
    refill();
}

ChannelManagerDialog::~ChannelManagerDialog() = default;

// Only SqlError messages reach the prompter, titled with the window title; any other exception is
// dropped without a message.
void ChannelManagerDialog::reportError(const std::exception &e) {
    if (const auto *sql = dynamic_cast<const SqlError *>(&e))
        ctx_.prompter.warn(sql->message(), windowTitle());
}

// An SqlError stops the loop, so lists not reached yet keep their old entries; the error is shown
// once.
void ChannelManagerDialog::refill() {
    try {
        for (int p = 0; p < 4; ++p) {
            fill(lists_[p][0], manager_->left(kPages[p].page));
            fill(lists_[p][1], manager_->right(kPages[p].page));
        }
    } catch (const SqlError &e) {
        reportError(e);
    }
}

// The source is the left list for ">>" and the right list for "<<". With nothing selected, the
// manager, Apply and the lists are left untouched.
void ChannelManagerDialog::moveSelected(int page, bool toRight) {
    QList<int> channels;
    for (QListWidgetItem *item : lists_[page][toRight ? 0 : 1]->selectedItems())
        channels << item->data(Qt::UserRole).toInt();
    if (channels.isEmpty())
        return;
    try {
        if (toRight)
            manager_->moveRight(kPages[page].page, channels);
        else
            manager_->moveLeft(kPages[page].page, channels);
    } catch (const SqlError &e) {
        reportError(e);
    }
    // Runs even after an SqlError, so Apply and the lists always match the manager's state after
    // the attempt.
    apply_->setEnabled(manager_->applyEnabled());
    refill();
}

void ChannelManagerDialog::apply() {
    manager_->apply(ctx_);
    apply_->setEnabled(manager_->applyEnabled());
}

// When the manager cannot be built, the error is shown and false is returned without opening the
// dialog.
bool showChannelManager(EditContext ctx, int serviceType, QWidget *parent) {
    std::unique_ptr<ChannelManager> m;
    try {
        m = std::make_unique<ChannelManager>(ctx.db, serviceType);
    } catch (const SqlError &e) {
        ctx.prompter.warn(e.message(), QStringLiteral("Channel Manager"));
        return false;
    }
    bool applied = false;
    // Sets the local flag whenever the manager calls the mark callback, then passes the call on to
    // the caller's callback, if it has one. The flag outlives the dialog, which is destroyed at
    // the end of this function.
    EditContext inner{ctx.db, ctx.prompter, [&applied, mark = ctx.markModified] {
                          applied = true;
                          if (mark)
                              mark();
                      }};
    ChannelManagerDialog dialog(std::move(m), inner, parent);
    dialog.exec();
    // True when the manager called the mark callback during exec().
    return applied;
}

} // namespace vantor::gui
