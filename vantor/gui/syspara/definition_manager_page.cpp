/*
 * Edits the system parameter definitions of one group through manager_, which holds the group,
 * working copy, selection and copied items; the widgets only mirror it. A user action passes the
 * edited form (pending, null when untouched) to the manager, and only when the manager returns
 * true is formEdited_ cleared. refresh then rebuilds the group box and list and, unless edits
 * remain, refills the form from the selected parameter. filling_ is set while code fills widgets,
 * so the signals this raises neither mark the form edited nor change the selection. Every button
 * is kept in buttons_ so button finds it by caption.
 */
#include "definition_manager_page.h"

#include "shell/file_dialogs.h"
#include "syspara/system_parameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

// Shared by Import and Export, so both dialogs offer the same .cfg files.
const QString kDefinitionFilter = QStringLiteral("RC&Key mapping Files (*.cfg)|*.cfg|(*.*)|*.*");
// Captions of the up and down buttons of both the parameter list and the item editor; button(kUp)
// returns the list's, which is added first.
const QString kUp = QStringLiteral("\u2191");
const QString kDown = QStringLiteral("\u2193");

} // namespace

DefinitionManagerPage::DefinitionManagerPage(SystemParameters &params, Prompter &prompter,
                                             FileDialogs &dialogs, QString configFolder,
                                             QWidget *parent)
    : QWidget(parent), params_(params), prompter_(prompter), dialogs_(dialogs),
      configFolder_(std::move(configFolder)), manager_(params) {
    auto *lay = new QHBoxLayout(this);

    // The group and its parameters.
    auto *leftPanel = new QWidget(this);
    leftPanel->setMaximumWidth(300);
    auto *left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    groups_ = new QComboBox(this);
    for (ParamGroup g : kParamGroups)
        groups_->addItem(QLatin1String(paramGroupInfo(g).selectorText));
    // No group is shown until one is chosen. activated fires only on a user choice, so refresh
    // setting the index does not call chooseGroup.
    groups_->setCurrentIndex(-1);
    connect(groups_, &QComboBox::activated, this, &DefinitionManagerPage::chooseGroup);
    left->addWidget(groups_);
    list_ = new QListWidget(this);
    list_->setMinimumWidth(200);
    // currentRowChanged also fires when refresh clears and refills the list, which selectParameter
    // filters out with filling_.
    connect(list_, &QListWidget::currentRowChanged, this, &DefinitionManagerPage::selectParameter);
    left->addWidget(list_, 1);
    auto *listButtons = new QHBoxLayout;
    const auto listButton = [&](const QString &caption, std::function<void()> run) {
        listButtons->addWidget(addButton(caption, std::move(run)));
    };
    listButton(QStringLiteral("Add"), [this] {
        if (manager_.add(pending(), prompter_))
            formEdited_ = false;
        refresh();
    });
    // Delete, Clean and the moves pass no pending form; any unsaved form edit is dropped and the
    // form is refilled from the manager.
    listButton(QStringLiteral("&Delete"), [this] {
        manager_.removeSelected();
        formEdited_ = false;
        refresh();
    });
    listButton(QStringLiteral("&Clean"), [this] {
        manager_.clear();
        formEdited_ = false;
        refresh();
    });
    listButton(kUp, [this] {
        manager_.moveSelected(-1);
        formEdited_ = false;
        refresh();
    });
    listButton(kDown, [this] {
        manager_.moveSelected(1);
        formEdited_ = false;
        refresh();
    });
    left->addLayout(listButtons);
    lay->addWidget(leftPanel);

    // The parameter form.
    auto *right = new QVBoxLayout;
    auto *formBox = new QGroupBox(QStringLiteral("Parameter"), this);
    auto *fields = new QFormLayout(formBox);
    position_ = new QLineEdit(formBox);
    // The current index is shown read-only; a new index is typed in the field below.
    position_->setReadOnly(true);
    fields->addRow(QStringLiteral("Parameter idx:"), position_);
    newPosition_ = new QLineEdit(formBox);
    fields->addRow(QStringLiteral("Parameter New Idx:"), newPosition_);
    name_ = new QLineEdit(formBox);
    name_->setMaxLength(kMaxParamNameLength);
    fields->addRow(QStringLiteral("Parameter Name:"), name_);
    type_ = new QComboBox(formBox);
    // The raw combo index travels as typeIndex, and typeChanged compares it with ParamType::Item,
    // so this order must follow the ParamType values.
    for (ParamType t : {ParamType::Item, ParamType::String, ParamType::Integer})
        type_->addItem(paramTypeName(t));
    fields->addRow(QStringLiteral("Parameter Type:"), type_);
    auto *lengthRow = new QHBoxLayout;
    length_ = new QLineEdit(formBox);
    unit_ = new QLabel(QStringLiteral("BIT"), formBox);
    lengthRow->addWidget(length_);
    lengthRow->addWidget(unit_);
    fields->addRow(QStringLiteral("Parameter Lenght:"), lengthRow);

    itemEditor_ = new QGroupBox(QStringLiteral("Items"), formBox);
    auto *itemLay = new QGridLayout(itemEditor_);
    itemText_ = new QLineEdit(itemEditor_);
    // Return in the item text adds the item as the Add button does.
    connect(itemText_, &QLineEdit::returnPressed, this, &DefinitionManagerPage::addItem);
    itemLay->addWidget(itemText_, 0, 0);
    auto *itemAdd = new QPushButton(QStringLiteral("&Add"), itemEditor_);
    connect(itemAdd, &QPushButton::clicked, this, &DefinitionManagerPage::addItem);
    // Captioned "&Add", unlike the list's "Add", so button tells them apart.
    buttons_ << itemAdd;
    itemLay->addWidget(itemAdd, 0, 1);
    items_ = new QListWidget(itemEditor_);
    itemLay->addWidget(items_, 1, 0, 6, 1);
    // Each item button runs its action and then marks the form edited, since items are part of the
    // form.
    const auto itemButton = [&](const QString &caption, int row, std::function<void()> run) {
        auto *b = new QPushButton(caption, itemEditor_);
        connect(b, &QPushButton::clicked, this, [this, run] {
            run();
            formChanged();
        });
        buttons_ << b;
        itemLay->addWidget(b, row, 1);
        return b;
    };
    // With no current item this deletes nothing, but the form is still marked edited.
    itemButton(QStringLiteral("Delete"), 1, [this] { delete items_->currentItem(); });
    itemButton(QStringLiteral("Clean"), 2, [this] { items_->clear(); });
    // For example, with three items and row 1 current, -1 takes the item out and reinserts it at
    // row 0, which is then selected; row 2 with +1 gives 3, which is past the end, so nothing
    // happens.
    const auto moveItem = [this](int delta) {
        const int from = items_->currentRow(), to = from + delta;
        if (from < 0 || to < 0 || to >= items_->count())
            return;
        items_->insertItem(to, items_->takeItem(from));
        items_->setCurrentRow(to);
    };
    itemButton(kUp, 3, [moveItem] { moveItem(-1); });
    itemButton(kDown, 4, [moveItem] { moveItem(1); });
    auto *copy = new QPushButton(QStringLiteral("Copy"), itemEditor_);
    auto *paste = new QPushButton(QStringLiteral("Paste"), itemEditor_);
    // Copies the items now in the list, including unsaved changes, then enables Paste if the
    // manager has something to paste.
    connect(copy, &QPushButton::clicked, this, [this, paste] {
        manager_.copyItems(form().items);
        paste->setEnabled(manager_.canPaste());
    });
    // Pasting replaces all items rather than appending.
    connect(paste, &QPushButton::clicked, this, [this] {
        items_->clear();
        items_->addItems(manager_.copiedItems());
        formChanged();
    });
    // Paste stays off until a copy.
    paste->setEnabled(false);
    buttons_ << copy << paste;
    itemLay->addWidget(copy, 5, 1);
    itemLay->addWidget(paste, 6, 1);
    fields->addRow(itemEditor_);

    auto *marks = new QHBoxLayout;
    visible_ = new QCheckBox(QStringLiteral("Visible"), formBox);
    editable_ = new QCheckBox(QStringLiteral("Edit"), formBox);
    marks->addWidget(visible_);
    marks->addWidget(editable_);
    marks->addStretch();
    marks->addWidget(addButton(QStringLiteral("modify Sure"), &DefinitionManagerPage::commit));
    fields->addRow(marks);
    right->addWidget(formBox);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(addButton(QStringLiteral("Apply"), [this] {
        if (manager_.apply(pending(), prompter_))
            formEdited_ = false;
        refresh();
    }));
    bottom->addWidget(addButton(QStringLiteral("Cancel"), [this] {
        // Cancel is told only whether the form was edited, not what it holds.
        if (manager_.cancel(formEdited_, prompter_))
            formEdited_ = false;
        refresh();
    }));
    bottom->addWidget(addButton(QStringLiteral("&Resume"), [this] {
        if (manager_.resume(prompter_))
            formEdited_ = false;
        refresh();
    }));
    bottom->addWidget(
        addButton(QStringLiteral("Import"), &DefinitionManagerPage::importDefinitions));
    bottom->addWidget(
        addButton(QStringLiteral("Export"), &DefinitionManagerPage::exportDefinitions));
    right->addLayout(bottom);
    right->addStretch();
    lay->addLayout(right, 1);

    // textEdited fires only on typing, but toggled and currentIndexChanged also fire when fillForm
    // sets values, which is why formChanged checks filling_.
    for (QLineEdit *e : {newPosition_, name_, length_})
        connect(e, &QLineEdit::textEdited, this, &DefinitionManagerPage::formChanged);
    for (QCheckBox *c : {visible_, editable_})
        connect(c, &QCheckBox::toggled, this, &DefinitionManagerPage::formChanged);
    connect(type_, &QComboBox::currentIndexChanged, this, &DefinitionManagerPage::typeChanged);
    // The first refresh shows no group, an empty list and a cleared, disabled form.
    refresh();
}

// Wraps the member function in a lambda so both overloads share one path into buttons_.
QPushButton *DefinitionManagerPage::addButton(const QString &caption,
                                              void (DefinitionManagerPage::*slot)()) {
    return addButton(caption, [this, slot] { (this->*slot)(); });
}

QPushButton *DefinitionManagerPage::addButton(const QString &caption, std::function<void()> run) {
    auto *b = new QPushButton(caption, this);
    connect(b, &QPushButton::clicked, this, std::move(run));
    buttons_ << b;
    return b;
}

// Compares the full text, mnemonic ampersand included, and returns the first match or null.
QPushButton *DefinitionManagerPage::button(const QString &caption) const {
    for (QPushButton *b : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

ParamForm DefinitionManagerPage::form() const {
    ParamForm f;
    f.position = position_->text();
    f.newPosition = newPosition_->text();
    f.name = name_->text();
    f.typeIndex = type_->currentIndex();
    f.length = length_->text();
    for (int i = 0; i < items_->count(); ++i)
        f.items << items_->item(i)->text();
    f.visible = visible_->isChecked();
    f.editable = editable_->isChecked();
    return f;
}

// Returns null when nothing was edited. The pointer refers to pendingForm_ and stays valid until
// the next call.
const ParamForm *DefinitionManagerPage::pending() {
    if (!formEdited_)
        return nullptr;
    pendingForm_ = form();
    return &pendingForm_;
}

void DefinitionManagerPage::ensureGroup() {
    // Falls back to the first group when none is chosen.
    if (!manager_.group())
        chooseGroup(0);
}

void DefinitionManagerPage::chooseGroup(int index) {
    // Guards against indexes outside kParamGroups before indexing it.
    if (index < 0 || index >= kParamGroupCount)
        return;
    if (manager_.chooseGroup(kParamGroups[index], pending(), prompter_))
        formEdited_ = false;
    refresh();
}

void DefinitionManagerPage::selectParameter(int row) {
    // Ignores signals raised while refresh fills the list and repeats of the current row. If the
    // manager refuses the change, refresh puts the list back on its selection.
    if (filling_ || row == manager_.selected())
        return;
    if (manager_.select(row, pending(), prompter_))
        formEdited_ = false;
    refresh();
}

void DefinitionManagerPage::refresh() {
    filling_ = true;
    groups_->setCurrentIndex(manager_.group() ? groupIndex(*manager_.group()) : -1);
    list_->clear();
    for (const SysParam &p : manager_.workingCopy())
        list_->addItem(p.name);
    // A selection of -1 leaves no row current.
    list_->setCurrentRow(manager_.selected());
    filling_ = false;
    // With unsaved edits the form keeps what the user typed, for example after a refused change of
    // parameter.
    if (!formEdited_)
        fillForm();
}

void DefinitionManagerPage::fillForm() {
    filling_ = true;
    const int i = manager_.selected();
    // Nothing selected, or an index beyond the working copy, gives an empty form with its fields
    // disabled. The item editor follows type_ through typeChanged.
    const bool any = i >= 0 && i < manager_.workingCopy().size();
    const ParamForm f = any ? paramForm(manager_.workingCopy()[i], i) : ParamForm{};
    position_->setText(f.position);
    newPosition_->setText(f.newPosition);
    name_->setText(f.name);
    type_->setCurrentIndex(f.typeIndex);
    length_->setText(f.length);
    items_->clear();
    items_->addItems(f.items);
    visible_->setChecked(f.visible);
    editable_->setChecked(f.editable);
    for (QWidget *w :
         std::initializer_list<QWidget *>{newPosition_, name_, type_, length_, visible_, editable_})
        w->setEnabled(any);
    filling_ = false;
    // typeChanged runs after filling_ is cleared so the unit and item editor follow the new type.
    // It then marks the form edited, which the next line undoes.
    typeChanged();
    formEdited_ = false;
}

void DefinitionManagerPage::formChanged() {
    if (!filling_)
        formEdited_ = true;
}

void DefinitionManagerPage::typeChanged() {
    unit_->setText(lengthUnit(type_->currentIndex()));
    // Items can be edited only while the type field is enabled and set to the item type.
    itemEditor_->setEnabled(type_->isEnabled() &&
                            type_->currentIndex() == static_cast<int>(ParamType::Item));
    formChanged();
}

void DefinitionManagerPage::commit() {
    // On failure the manager names the bad field and the cursor goes there. Both position fields
    // lead to newPosition_, because position_ is read-only.
    if (const auto failed = manager_.commit(form(), prompter_)) {
        QWidget *focus = nullptr;
        switch (*failed) {
        case ParamFormField::Position:
        case ParamFormField::NewPosition:
            focus = newPosition_;
            break;
        case ParamFormField::Name:
            focus = name_;
            break;
        case ParamFormField::Type:
            focus = type_;
            break;
        case ParamFormField::Length:
            focus = length_;
            break;
        case ParamFormField::Items:
            focus = itemText_;
            break;
        }
        focus->setFocus();
        return;
    }
    formEdited_ = false;
    refresh();
}

void DefinitionManagerPage::addItem() {
    QStringList items = form().items;
    // The new item is checked against the items already in the list; on success it is the last
    // entry of items.
    if (addFormItem(items, itemText_->text(), prompter_)) {
        items_->addItem(items.last());
        itemText_->clear();
        formChanged();
    }
}

void DefinitionManagerPage::importDefinitions() {
    // Asks for confirmation first; an empty path from a cancelled dialog changes nothing.
    if (!DefinitionManager::confirmImport(prompter_))
        return;
    FileRequest r;
    r.mustExist = true;
    r.title = QStringLiteral("Import");
    r.filter = kDefinitionFilter;
    r.startFolder = configFolder_;
    r.defaultSuffix = QStringLiteral("cfg");
    const QString path = dialogs_.choose(this, r);
    if (path.isEmpty())
        return;
    if (manager_.importFrom(path, prompter_))
        formEdited_ = false;
    refresh();
}

void DefinitionManagerPage::exportDefinitions() {
    // The pending form is applied first, and the page is refreshed either way so it shows the
    // manager's state. The file is asked for only after that succeeds.
    const bool applied = manager_.prepareExport(pending(), prompter_);
    if (applied)
        formEdited_ = false;
    refresh();
    if (!applied)
        return;
    FileRequest r;
    r.save = true;
    r.title = QStringLiteral("Export");
    r.filter = kDefinitionFilter;
    r.startFolder = configFolder_;
    r.defaultSuffix = QStringLiteral("cfg");
    const QString path = dialogs_.choose(this, r);
    if (path.isEmpty())
        return;
    manager_.writeExport(path, prompter_);
}

} // namespace vantor::gui
