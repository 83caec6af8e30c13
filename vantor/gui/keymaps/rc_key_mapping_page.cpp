/*
 * Builds the RC key mapping page with five tabs (IR, front panel, RE, reset key and key names)
 * over one KeyMapSession. Edits in the widgets go straight to the session's maps through the
 * key-map editing functions, and each accepted change emits modified() through changed(). The
 * refresh functions write the maps back into the widgets with filling_ set, so the editingFinished
 * handlers that check it skip those writes. The key-name tab edits shownNames_, which reaches the
 * session only through Apply or Resume. While visible, the page retitles and enables the File
 * menu's export and import entries for the current tab.
 */
#include "rc_key_mapping_page.h"

#include "key_grid.h"

#include "shell/command_keys.h"
#include "shell/file_dialogs.h"
#include "shell/typing_guard.h"

#include "keymaps/key_map_editing.h"
#include "keymaps/key_map_session.h"
#include "keymaps/key_names.h"
#include "keymaps/rc_exchange.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

const QString kRcFilter = QStringLiteral("RC&Key mapping Files (*.rc)|*.rc");

struct TabText {
    const char *caption;
    const char *menuName; // "IR Key" in "&Export IR Key"; nullptr: no export
};
// Rows are read by tab index, so their order must match the kTab constants and the order the
// constructor adds the tabs.
const TabText kTabTexts[] = {
    {"IR Key", "IR Key"},   {"Front Panel Key", "FP Key"}, {"RE Key", "RE Key"},
    {"Reset Key", nullptr}, {"Key Name", "Key Name"},
};

// Every tab other than IR, FP and RE gives the key-name section; exportData returns before this
// for the reset tab.
RcSection sectionOfTab(int tab) {
    switch (tab) {
    case RcKeyMappingPage::kTabIr:
        return RcSection::Ir;
    case RcKeyMappingPage::kTabFp:
        return RcSection::Fp;
    case RcKeyMappingPage::kTabRe:
        return RcSection::Re;
    default:
        return RcSection::KeyNames;
    }
}

// Every tab other than IR and FP gives Re; importData calls this only after leaving out the reset
// and key-name tabs.
KeyKind kindOfTab(int tab) {
    return tab == RcKeyMappingPage::kTabIr   ? KeyKind::Ir
           : tab == RcKeyMappingPage::kTabFp ? KeyKind::Fp
                                             : KeyKind::Re;
}

// Only digits and at most five characters pass: "" and "12345" pass, "123456" and "12a" fail.
bool digitsOnly(const QString &t) {
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return t.size() <= 5;
}

QLineEdit *numberEdit(QWidget *parent, int width) {
    auto *e = new QLineEdit(parent);
    e->setMaximumWidth(width);
    return e;
}

} // namespace

QString RcKeyMappingPage::exportCaption(int tab) {
    // Tab -1 (no current tab) or a row without a menu name gives the plain "&Export"; tab 1 gives
    // "&Export FP Key".
    const char *name = tab >= 0 && tab < 5 ? kTabTexts[tab].menuName : nullptr;
    return name ? QStringLiteral("&Export ") + QLatin1String(name) : QStringLiteral("&Export");
}

QString RcKeyMappingPage::importCaption(int tab) {
    const char *name = tab >= 0 && tab < 5 ? kTabTexts[tab].menuName : nullptr;
    return name ? QStringLiteral("&Import ") + QLatin1String(name) : QStringLiteral("&Import");
}

// shownNames_ starts from the session's names; the key-name tab works on it until Apply or Resume.
RcKeyMappingPage::RcKeyMappingPage(KeyMapSession &session, WorkingDatabase *db, Prompter &prompter,
                                   MainFileDialogs &dialogs, QString configFolder, QWidget *parent)
    : EditorPage(parent), session_(session), db_(db), prompter_(prompter), dialogs_(dialogs),
      configFolder_(std::move(configFolder)), shownNames_(session.names()) {
    setObjectName(QStringLiteral("frmRC"));
    tabs_ = new QTabWidget(this);
    // Each tab's index is also its kTab constant, which sectionOfTab, kindOfTab and the captions
    // rely on.
    tabs_->addTab(buildIrTab(), QLatin1String(kTabTexts[kTabIr].caption));
    tabs_->addTab(buildFpTab(), QLatin1String(kTabTexts[kTabFp].caption));
    tabs_->addTab(buildReTab(), QLatin1String(kTabTexts[kTabRe].caption));
    tabs_->addTab(buildResetTab(), QLatin1String(kTabTexts[kTabReset].caption));
    tabs_->addTab(buildNameTab(), QLatin1String(kTabTexts[kTabKeyName].caption));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(tabs_);
    // commands() depends on the current tab, so a switch retitles the menu entries and tells
    // listeners to ask again.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        updateFileEntries();
        emit commandsChanged();
    });
    // A reload of the session refreshes the maps, grids and reset tab; the key-name list is not
    // reread here.
    connect(&session_, &KeyMapSession::reloaded, this, &RcKeyMappingPage::refresh);
    // The first name, if any, starts selected.
    refreshNameList(0);
    refresh();
}

KeyGrid *RcKeyMappingPage::grid(KeyKind kind) const {
    // Indexed by the kind's value; a kind's slot is set only once makeGrid has run for it, which
    // the tab builders do.
    return grids_[static_cast<int>(kind)];
}

KeyGrid *RcKeyMappingPage::makeGrid(KeyKind kind, QWidget *parent) {
    auto *g = new KeyGrid(session_, kind, db_, prompter_, parent);
    grids_[static_cast<int>(kind)] = g;
    // The grid has shown its change; a map it added shows in the frame.
    connect(g, &KeyGrid::edited, this, [this, kind] {
        if (kind != KeyKind::Re)
            refreshMapsFrame(kind);
        changed();
    });
    return g;
}

RcKeyMappingPage::MapsFrame RcKeyMappingPage::buildMapsFrame(KeyKind kind, QWidget *parent) {
    MapsFrame f;
    // Only Ir and Fp come here; any kind but Ir is titled as FP.
    f.box = new QGroupBox(kind == KeyKind::Ir ? QStringLiteral("IR Key Maps")
                                              : QStringLiteral("FP Key Maps"),
                          parent);
    auto *g = new QGridLayout(f.box);
    f.total = new QLabel(f.box);
    f.total->setMinimumWidth(40);
    f.editIndex = numberEdit(f.box, 70);
    f.useIndex = numberEdit(f.box, 70);
    guardTyping(f.editIndex, digitsOnly);
    guardTyping(f.useIndex, digitsOnly);
    f.addMaps = new QPushButton(QStringLiteral("Add New Maps"), f.box);
    f.removeMaps = new QPushButton(QStringLiteral("Remove Current Maps"), f.box);
    g->addWidget(new QLabel(QStringLiteral("Total Maps Number:"), f.box), 0, 0);
    g->addWidget(f.total, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Current Edit Index:"), f.box), 0, 2);
    g->addWidget(f.editIndex, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Current Use Index:"), f.box), 0, 4);
    g->addWidget(f.useIndex, 0, 5);
    g->setColumnStretch(6, 1);
    g->addWidget(f.addMaps, 0, 7);
    g->addWidget(f.removeMaps, 0, 8);

    // setMapIndex reports whether the index moved. A moved edit index reloads the grid with the
    // too-many report, since another map is now edited. Only a moved use index counts as a change
    // to the maps. An unmoved or refused entry still refreshes, which puts the stored index back
    // into the box.
    const auto indexTyped = [this, kind](MapIndex which, QLineEdit *edit) {
        if (filling_)
            return;
        const bool moved = setMapIndex(session_.maps(), kind, which, edit->text());
        refreshMaps(kind, moved && which == MapIndex::Edit);
        if (moved && which == MapIndex::Use)
            changed();
    };
    connect(f.editIndex, &QLineEdit::editingFinished, this,
            [indexTyped, e = f.editIndex] { indexTyped(MapIndex::Edit, e); });
    connect(f.useIndex, &QLineEdit::editingFinished, this,
            [indexTyped, e = f.useIndex] { indexTyped(MapIndex::Use, e); });
    // Adding refreshes without the too-many report, and removing refreshes with it; each marks the
    // page changed only when the maps agreed.
    connect(f.addMaps, &QPushButton::clicked, this, [this, kind] {
        if (addKeyMap(session_.maps(), kind, prompter_)) {
            refreshMaps(kind);
            changed();
        }
    });
    connect(f.removeMaps, &QPushButton::clicked, this, [this, kind] {
        if (removeKeyMap(session_.maps(), kind, prompter_)) {
            refreshMaps(kind, true);
            changed();
        }
    });
    return f;
}

QWidget *RcKeyMappingPage::buildIrTab() {
    auto *tab = new QWidget(tabs_);
    auto *lay = new QVBoxLayout(tab);
    irMaps_ = buildMapsFrame(KeyKind::Ir, tab);
    lay->addWidget(irMaps_.box);

    irFields_ = new QGroupBox(QStringLiteral("Current Key Map"), tab);
    auto *g = new QGridLayout(irFields_);
    customerCode_ = numberEdit(irFields_, 90);
    customerCode1_ = numberEdit(irFields_, 90);
    // Both customer codes accept a blank box or a number up to 255 while typing.
    for (QLineEdit *e : {customerCode_, customerCode1_})
        guardNumberTyping(e, [](const QString &t) {
            return t.trimmed().isEmpty() || parseUnsignedText(t, 255).has_value();
        });
    decodeMode_ = new QComboBox(irFields_);
    frequency_ = new QComboBox(irFields_);
    // The frequency list is fixed. The decode-mode list depends on the byte order, so
    // refreshIrFields fills it.
    frequency_->addItems(kFrequencies);
    descriptor_ = new QLineEdit(irFields_);
    descriptor_->setMaxLength(kDescriptorSize);
    descriptor_->setMaximumWidth(120);
    g->addWidget(new QLabel(QStringLiteral("IR Customer code:"), irFields_), 0, 0);
    g->addWidget(customerCode_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("IR Customer code1:"), irFields_), 0, 2);
    g->addWidget(customerCode1_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Descriptor:"), irFields_), 0, 4);
    g->addWidget(descriptor_, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Decode Mode:"), irFields_), 1, 0);
    g->addWidget(decodeMode_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Frequency:"), irFields_), 1, 2);
    g->addWidget(frequency_, 1, 3);
    g->setColumnStretch(6, 1);
    lay->addWidget(irFields_);

    // The three text boxes share one handler, told apart by their IrField.
    const std::pair<QLineEdit *, IrField> fields[] = {{customerCode_, IrField::CustomerCode},
                                                      {customerCode1_, IrField::CustomerCode1},
                                                      {descriptor_, IrField::Descriptor}};
    for (const auto &[edit, field] : fields)
        connect(edit, &QLineEdit::editingFinished, this, [this, edit = edit, field = field] {
            if (filling_)
                return;
            const bool stored = setIrField(session_.maps(), field, edit->text());
            // An emptied or refused box shows the stored value again.
            edit->setText(irFieldText(session_.maps(), field));
            if (stored)
                changed();
        });
    // activated fires only when the user picks an item, not on setCurrentIndex, so refills need no
    // filling_ check.
    connect(decodeMode_, &QComboBox::activated, this, [this](int i) {
        if (setDecodeMode(session_.maps(), i))
            changed();
    });
    connect(frequency_, &QComboBox::activated, this, [this](int i) {
        if (setFrequency(session_.maps(), i))
            changed();
    });
    // The grid takes the height left over under the two frames.
    lay->addWidget(makeGrid(KeyKind::Ir, tab), 1);
    return tab;
}

QWidget *RcKeyMappingPage::buildFpTab() {
    auto *tab = new QWidget(tabs_);
    auto *lay = new QVBoxLayout(tab);
    fpMaps_ = buildMapsFrame(KeyKind::Fp, tab);
    lay->addWidget(fpMaps_.box);
    lay->addWidget(makeGrid(KeyKind::Fp, tab), 1);
    return tab;
}

// RE keys have no maps frame, so the tab holds only the grid.
QWidget *RcKeyMappingPage::buildReTab() {
    auto *tab = new QWidget(tabs_);
    auto *lay = new QVBoxLayout(tab);
    lay->addWidget(makeGrid(KeyKind::Re, tab), 1);
    return tab;
}

QWidget *RcKeyMappingPage::buildResetTab() {
    auto *tab = new QWidget(tabs_);
    auto *lay = new QVBoxLayout(tab);
    useResetKey_ = new QCheckBox(QStringLiteral("Use Reset Key"), tab);
    lay->addWidget(useResetKey_);
    resetFrame_ = new QGroupBox(QStringLiteral("Reset Key"), tab);
    auto *form = new QFormLayout(resetFrame_);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    rawCode_ = numberEdit(resetFrame_, 160);
    // The raw code accepts a blank box or any value up to 0xFFFFFFFF.
    guardNumberTyping(rawCode_, [](const QString &t) {
        return t.trimmed().isEmpty() || parseUnsignedText(t, 0xFFFFFFFFu).has_value();
    });
    defaultEvent_ = new QComboBox(resetFrame_);
    triggerKey_ = new QComboBox(resetFrame_);
    for (QComboBox *b : {defaultEvent_, triggerKey_}) {
        b->setMaxVisibleItems(20);
        b->setMinimumWidth(260);
    }
    delay_ = numberEdit(resetFrame_, 70);
    // The delay accepts a blank box or 0 to 255 seconds.
    guardTyping(delay_, [](const QString &t) {
        return t.trimmed().isEmpty() || parseUnsignedText(t, 255).has_value();
    });
    form->addRow(QStringLiteral("Power Key Raw Code:"), rawCode_);
    form->addRow(QStringLiteral("Reset Default Event:"), defaultEvent_);
    form->addRow(QStringLiteral("Triggle Reset Key:"), triggerKey_);
    form->addRow(QStringLiteral("Delay Times(Seconds):"), delay_);
    auto *row = new QHBoxLayout;
    row->addWidget(resetFrame_);
    row->addStretch();
    lay->addLayout(row);
    lay->addStretch();

    // clicked fires only on a user click. The frame follows the box even when setResetKeyEnabled
    // reports no change.
    connect(useResetKey_, &QCheckBox::clicked, this, [this](bool on) {
        if (setResetKeyEnabled(session_.maps(), on))
            changed();
        resetFrame_->setEnabled(on);
    });
    // A refused raw code shows the stored code in decimal again; an accepted one stays as typed.
    connect(rawCode_, &QLineEdit::editingFinished, this, [this] {
        if (filling_)
            return;
        if (setResetRawCode(session_.maps(), rawCode_->text()))
            changed();
        else
            rawCode_->setText(QString::number(session_.maps().reset.values.rawCode));
    });
    // The delay box always shows the stored delay afterwards, whether or not the text was
    // accepted.
    connect(delay_, &QLineEdit::editingFinished, this, [this] {
        if (filling_)
            return;
        if (setResetDelay(session_.maps(), delay_->text()))
            changed();
        delay_->setText(QString::number(session_.maps().reset.values.delay));
    });
    connect(defaultEvent_, &QComboBox::activated, this, [this](int i) {
        if (setResetDefaultEvent(session_.maps(), i))
            changed();
    });
    connect(triggerKey_, &QComboBox::activated, this, [this](int i) {
        if (setResetTriggerKey(session_.maps(), i))
            changed();
    });
    return tab;
}

QWidget *RcKeyMappingPage::buildNameTab() {
    auto *tab = new QWidget(tabs_);
    auto *lay = new QHBoxLayout(tab);
    nameList_ = new QListWidget(tab);
    nameList_->setObjectName(QStringLiteral("lstKeyName"));
    nameList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The viewport's mouse events drive drag-moving, the list's key events catch Delete, and the
    // name box's focus-in proposes an index.
    nameList_->viewport()->installEventFilter(this);
    nameList_->installEventFilter(this);
    nameList_->setMaximumWidth(360);
    lay->addWidget(nameList_, 1);

    auto *side = new QVBoxLayout;
    auto *form = new QFormLayout;
    keyName_ = new QLineEdit(tab);
    keyIndex_ = numberEdit(tab, 70);
    guardTyping(keyIndex_, digitsOnly);
    keyName_->installEventFilter(this);
    form->addRow(QStringLiteral("Key Name:"), keyName_);
    form->addRow(QStringLiteral("Key Index:"), keyIndex_);
    side->addLayout(form);
    auto *add = new QPushButton(QStringLiteral("Add &New"), tab);
    auto *remove = new QPushButton(QStringLiteral("&Delete Key Name"), tab);
    auto *up = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), tab);
    auto *down = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), tab);
    up->setToolTip(QStringLiteral("Move Up"));
    down->setToolTip(QStringLiteral("Move Down"));
    auto *clean = new QPushButton(QStringLiteral("&Clean Key Name"), tab);
    auto *apply = new QPushButton(QStringLiteral("&Apply"), tab);
    auto *resume = new QPushButton(QStringLiteral("&Resume"), tab);
    side->addWidget(add);
    side->addWidget(remove);
    auto *arrows = new QHBoxLayout;
    arrows->addWidget(up);
    arrows->addWidget(down);
    side->addLayout(arrows);
    side->addWidget(clean);
    side->addStretch();
    side->addWidget(apply);
    side->addWidget(resume);
    lay->addLayout(side);
    lay->addStretch();

    connect(add, &QPushButton::clicked, this, &RcKeyMappingPage::addName);
    connect(keyName_, &QLineEdit::returnPressed, this, &RcKeyMappingPage::addName);
    connect(keyIndex_, &QLineEdit::returnPressed, this, &RcKeyMappingPage::addName);
    connect(remove, &QPushButton::clicked, this, &RcKeyMappingPage::deleteName);
    // Row 0 cannot move up, and no current row (-1) does nothing.
    connect(up, &QPushButton::clicked, this, [this] {
        const int row = nameList_->currentRow();
        if (row > 0)
            moveName(row, row - 1);
    });
    // The last row cannot move down.
    connect(down, &QPushButton::clicked, this, [this] {
        const int row = nameList_->currentRow();
        if (row >= 0 && row + 1 < nameList_->count())
            moveName(row, row + 1);
    });
    connect(clean, &QPushButton::clicked, this, &RcKeyMappingPage::cleanNames);
    connect(apply, &QPushButton::clicked, this, &RcKeyMappingPage::applyNames);
    connect(resume, &QPushButton::clicked, this, &RcKeyMappingPage::resumeNames);
    // Selecting a name shows its row as the key index; row -1, as after a clear, leaves the box as
    // it was.
    connect(nameList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            keyIndex_->setText(QString::number(row));
    });
    return tab;
}

bool RcKeyMappingPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == nameList_->viewport()) {
        // Pressing on one name and releasing on another moves the first name there.
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *m = static_cast<QMouseEvent *>(event);
            // pressedRow_ is reset on every release, so a release without a press on a name moves
            // nothing.
            pressedRow_ = nameList_->row(nameList_->itemAt(m->position().toPoint()));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *m = static_cast<QMouseEvent *>(event);
            const int to = nameList_->row(nameList_->itemAt(m->position().toPoint()));
            const int from = pressedRow_;
            pressedRow_ = -1;
            if (from >= 0 && to >= 0 && from != to) {
                moveName(from, to);
                // Returning true keeps the list from handling this release itself.
                return true;
            }
        }
    } else if (watched == nameList_ && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // Delete removes the current name and is kept from the list.
        deleteName();
        return true;
    } else if (watched == keyName_ && event->type() == QEvent::FocusIn &&
               keyIndex_->text().isEmpty()) {
        // Entering the name box with an empty index proposes the position after the last name,
        // e.g. 12 when twelve names are shown.
        keyIndex_->setText(QString::number(shownNames_.size()));
    }
    return EditorPage::eventFilter(watched, event);
}

void RcKeyMappingPage::addName() {
    // addKeyName gives the row of the added name, or nothing when it refused, and then the list
    // and boxes stay as they are.
    const auto at = addKeyName(shownNames_, keyName_->text(), keyIndex_->text(), prompter_);
    if (!at)
        return;
    refreshNameList(*at);
    // After an add, the index box proposes the position after the new last name.
    keyIndex_->setText(QString::number(shownNames_.size()));
}

void RcKeyMappingPage::deleteName() {
    // removeKeyName gives the row to select next; with nothing selected, -1 is passed in.
    refreshNameList(removeKeyName(shownNames_, nameList_->currentRow()));
}

void RcKeyMappingPage::moveName(int from, int to) {
    refreshNameList(moveKeyName(shownNames_, from, to));
}

void RcKeyMappingPage::cleanNames() {
    shownNames_.clear();
    // Only the shown list is emptied; the session's names stay until Apply.
    refreshNameList(-1);
}

void RcKeyMappingPage::applyNames() {
    // The session takes the shown names only when applyKeyNames succeeds with the name file.
    if (applyKeyNames(shownNames_, session_.nameFile(), prompter_))
        session_.setNames(shownNames_);
}

void RcKeyMappingPage::resumeNames() {
    // On success the default names replace both the shown list and the session's names.
    if (!resumeKeyNames(session_.nameFile(), prompter_))
        return;
    shownNames_ = defaultKeyNames();
    refreshNameList(0);
    session_.setNames(shownNames_);
}

void RcKeyMappingPage::refreshNameList(int select) {
    // A select outside the list leaves no row current after the clear.
    nameList_->clear();
    nameList_->addItems(shownNames_);
    if (select >= 0 && select < nameList_->count())
        nameList_->setCurrentRow(select);
}

void RcKeyMappingPage::setFileEntries(QAction *exportEntry, QAction *importEntry) {
    exportEntry_ = exportEntry;
    importEntry_ = importEntry;
    updateFileEntries();
}

void RcKeyMappingPage::updateFileEntries() {
    // The menu entries are shared, so only a visible page with both entries set touches them;
    // showEvent calls this again.
    if (!isVisible() || !exportEntry_ || !importEntry_)
        return;
    const int tab = tabs_->currentIndex();
    exportEntry_->setText(exportCaption(tab));
    importEntry_->setText(importCaption(tab));
    // The reset tab has nothing to export or import.
    exportEntry_->setEnabled(tab != kTabReset);
    importEntry_->setEnabled(tab != kTabReset);
}

void RcKeyMappingPage::showEvent(QShowEvent *event) {
    EditorPage::showEvent(event);
    updateFileEntries();
}

void RcKeyMappingPage::hideEvent(QHideEvent *event) {
    // The entries go back to their plain captions, unless the page shown now has already
    // captioned them for itself.
    const int tab = tabs_->currentIndex();
    // E.g. leaving from the FP tab resets "&Export FP Key", but text another page has already
    // written stays.
    if (exportEntry_ && exportEntry_->text() == exportCaption(tab)) {
        exportEntry_->setText(QStringLiteral("&Export"));
        exportEntry_->setEnabled(true);
    }
    if (importEntry_ && importEntry_->text() == importCaption(tab)) {
        importEntry_->setText(QStringLiteral("&Import"));
        importEntry_->setEnabled(true);
    }
    EditorPage::hideEvent(event);
}

// The commands carry the same captions as the menu entries, and are disabled on the reset tab.
QList<PageCommand> RcKeyMappingPage::commands() const {
    const int tab = tabs_->currentIndex();
    const bool hasKind = tab != kTabReset;
    return {PageCommand{cmd::kExport, exportCaption(tab), hasKind},
            PageCommand{cmd::kImport, importCaption(tab), hasKind}};
}

void RcKeyMappingPage::runCommand(const QString &key) {
    // Other keys are ignored.
    if (key == QLatin1String(cmd::kExport))
        exportData();
    else if (key == QLatin1String(cmd::kImport))
        importData();
}

void RcKeyMappingPage::exportData() {
    const int tab = tabs_->currentIndex();
    if (tab == kTabReset)
        return;
    const RcSection section = sectionOfTab(tab);
    // Nothing is asked or written when the section has no content.
    if (!rcHasContent(session_.maps(), shownNames_, section))
        return;
    FileRequest r;
    r.save = true;
    // The dialog title drops the mnemonic ampersand, e.g. "Export IR Key".
    r.title = exportCaption(tab).remove(QLatin1Char('&'));
    r.filter = kRcFilter;
    r.defaultSuffix = QStringLiteral("rc");
    r.startFolder = configFolder_;
    const QString path = dialogs_.dialogs().choose(this, r);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        exportRc(session_.maps(), shownNames_, section, path, prompter_);
}

void RcKeyMappingPage::importData() {
    const int tab = tabs_->currentIndex();
    // Key names need no open bank, since they go into shownNames_; the key sections need the
    // bank's maps.
    if (tab == kTabReset || (tab != kTabKeyName && !session_.bankOpen()))
        return;
    FileRequest r;
    r.mustExist = true;
    r.title = importCaption(tab).remove(QLatin1Char('&'));
    r.filter = kRcFilter;
    r.defaultSuffix = QStringLiteral("rc");
    r.startFolder = configFolder_;
    const QString path = dialogs_.dialogs().choose(this, r);
    if (path.isEmpty())
        return;
    if (tab == kTabKeyName) {
        // Imported names go only into the shown list, and the first is selected; the maps are not
        // changed.
        if (importRcKeyNames(shownNames_, path, prompter_))
            refreshNameList(0);
        return;
    }
    const KeyKind kind = kindOfTab(tab);
    // session_.little() passes the bank's byte order along to the import.
    if (!importRcKeys(session_.maps(), kind, session_.little(), path, prompter_))
        return;
    // RE has no maps frame, so only its grid reloads; both paths report a list too long to show.
    if (kind == KeyKind::Re)
        grid(kind)->refresh(true);
    else
        refreshMaps(kind, true);
    changed();
}

void RcKeyMappingPage::changed() {
    emit modified();
}

// Frames and grids follow whether a bank is open; the key-name list is left as it is.
void RcKeyMappingPage::refresh() {
    const bool open = session_.bankOpen();
    for (KeyKind kind : {KeyKind::Ir, KeyKind::Fp}) {
        mapsFrame(kind).box->setEnabled(open);
        refreshMaps(kind);
    }
    grid(KeyKind::Re)->setEnabled(open);
    grid(KeyKind::Re)->refresh();
    refreshReset();
}

void RcKeyMappingPage::refreshMaps(KeyKind kind, bool tellTooMany) {
    grid(kind)->setEnabled(session_.bankOpen());
    grid(kind)->refresh(tellTooMany);
    refreshMapsFrame(kind);
}

void RcKeyMappingPage::refreshMapsFrame(KeyKind kind) {
    // filling_ is cleared before refreshIrFields, which sets and clears it itself, so the two
    // never nest.
    filling_ = true;
    const MapsFrame &f = mapsFrame(kind);
    const int count = mapCount(session_.maps(), kind);
    f.total->setText(QString::number(count));
    f.editIndex->setText(QString::number(mapIndex(session_.maps(), kind, MapIndex::Edit)));
    f.useIndex->setText(QString::number(mapIndex(session_.maps(), kind, MapIndex::Use)));
    // Remove Current Maps is disabled when the kind has no maps.
    f.removeMaps->setEnabled(count > 0);
    filling_ = false;
    if (kind == KeyKind::Ir)
        refreshIrFields();
}

void RcKeyMappingPage::refreshIrFields() {
    filling_ = true;
    // m is null with no bank or no edited IR map, and the boxes are then disabled but still filled
    // from irFieldText.
    const IrKeyMap *m = session_.bankOpen() ? session_.maps().ir.edited() : nullptr;
    irFields_->setEnabled(m != nullptr);
    decodeMode_->clear();
    // The decode-mode names depend on the byte order, so the list is rebuilt on every refresh.
    decodeMode_->addItems(decodeModeNames(session_.little()));
    customerCode_->setText(irFieldText(session_.maps(), IrField::CustomerCode));
    customerCode1_->setText(irFieldText(session_.maps(), IrField::CustomerCode1));
    descriptor_->setText(irFieldText(session_.maps(), IrField::Descriptor));
    // A position outside its list (read from a file) shows no choice.
    decodeMode_->setCurrentIndex(m && m->decodeMode < decodeMode_->count() ? m->decodeMode : -1);
    frequency_->setCurrentIndex(m && m->frequency < frequency_->count() ? m->frequency : -1);
    filling_ = false;
}

void RcKeyMappingPage::fillNameBox(QComboBox *box, int function) {
    box->clear();
    box->addItems(session_.names());
    // A function past the end of the names shows no choice, e.g. 40 with 30 names.
    box->setCurrentIndex(function < box->count() ? function : -1);
}

void RcKeyMappingPage::refreshReset() {
    filling_ = true;
    const ResetKey &r = session_.maps().reset;
    // The check box needs an open bank; the frame needs an open bank and an enabled reset key.
    useResetKey_->setEnabled(session_.bankOpen());
    useResetKey_->setChecked(r.enabled);
    resetFrame_->setEnabled(session_.bankOpen() && r.enabled);
    // The code read from a bank is shown in decimal; the default in its usual form.
    rawCode_->setText(!r.loaded && r.values.rawCode == ResetKeyValues{}.rawCode
                          ? QStringLiteral("0x05fafa05")
                          : QString::number(r.values.rawCode));
    fillNameBox(defaultEvent_, r.values.defaultEvent);
    fillNameBox(triggerKey_, r.values.triggerKey);
    delay_->setText(QString::number(r.values.delay));
    filling_ = false;
}

} // namespace vantor::gui
