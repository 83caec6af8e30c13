/*
 * Builds one group's value grid inside a scroll area and writes every user edit straight into
 * SystemParameters. The constructor makes the grid layout once and rebuild reuses it: it deletes
 * the old field widgets, then lays out a label and a field for each visible parameter and records
 * each field with the parameter's position in the group. showValues then fills and enables those
 * fields. makeField picks the widget from the parameter's type and connects it so that an edit
 * calls setValue or setValueText with the captured group and position, then emits valueEdited.
 */
#include "param_value_page.h"

#include "shell/typing_guard.h"
#include "syspara/param_values.h"
#include "syspara/system_parameters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {

constexpr int kColumns = 3;
constexpr int kLabelWidth = 87;  // 1300 twips
constexpr int kFieldWidth = 133; // 2000 twips
constexpr int kColumnGap = 27;   // 3700 twips per column in all

} // namespace

ParamValuePage::ParamValuePage(SystemParameters &params, ParamGroup group, QWidget *parent)
    : QWidget(parent), params_(params), group_(group) {
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    lay->addWidget(scroll);
    grid_ = new QWidget;
    scroll->setWidget(grid_);
    // The layout is owned by grid_ and is found again through grid_->layout() in rebuild, which
    // reuses it instead of making a new one.
    new QGridLayout(grid_);
    rebuild();
}

QWidget *ParamValuePage::makeField(const SysParam &p, int index) {
    // The handlers capture the group and the parameter's position by value; a rebuild deletes the
    // old widgets, which also drops their connections, so an old position cannot be written to.
    const ParamGroup g = group_;
    if (p.type == ParamType::Item) {
        auto *combo = new QComboBox(grid_);
        combo->addItems(p.items);
        // activated fires only on a user choice, not on setCurrentIndex in showValues. The item
        // index is stored as the value, so choosing the third item stores 2.
        connect(combo, &QComboBox::activated, this, [this, g, index](int choice) {
            params_.setValue(g, index, static_cast<uint32_t>(choice));
            emit valueEdited(true);
        });
        return combo;
    }
    auto *edit = new QLineEdit(grid_);
    const int length = p.length;
    if (p.type == ParamType::String) {
        guardTyping(edit, [length](const QString &t) { return paramTextFits(t, length); });
        // textEdited is not emitted by setText, so filling the field in showValues does not write
        // the value back or emit valueEdited.
        connect(edit, &QLineEdit::textEdited, this, [this, g, index](const QString &t) {
            params_.setValueText(g, index, t);
            emit valueEdited(false);
        });
        return edit;
    }
    const bool hex = groupTakesHex(g);
    const auto accepts = [length, hex](const QString &t) {
        return checkIntegerEntry(t, length, hex).check != EntryCheck::Refuse;
    };
    if (hex)
        guardNumberTyping(edit, accepts);
    else
        guardTyping(edit, accepts);
    // Any result other than Accept stores 0, so the stored value follows the text only while the
    // whole entry is accepted.
    connect(edit, &QLineEdit::textEdited, this, [this, g, index, length, hex](const QString &t) {
        const IntegerEntry e = checkIntegerEntry(t, length, hex);
        params_.setValue(g, index, e.check == EntryCheck::Accept ? e.value : 0);
        emit valueEdited(false);
    });
    return edit;
}

void ParamValuePage::rebuild() {
    // Only widget children are deleted: the QGridLayout is also a child of grid_ and must survive
    // to be reused below.
    for (QObject *child : grid_->children())
        if (child->isWidgetType())
            delete child;
    // fields_ still points at the widgets just deleted, so it is emptied before new fields are
    // recorded.
    fields_.clear();
    auto *lay = static_cast<QGridLayout *>(grid_->layout());
    lay->setHorizontalSpacing(8);
    lay->setVerticalSpacing(4);
    const ParamList &params = params_.group(group_);
    int shown = 0;
    for (int i = 0; i < params.size(); ++i) {
        const SysParam &p = params[i];
        if (!p.visible)
            continue;
        // shown counts only visible parameters, so hidden ones leave no gap: the fifth visible one
        // (shown 4) goes to row 1, column 1, that is grid columns 2 and 3.
        const int row = shown / kColumns, column = shown % kColumns;
        ++shown;
        auto *label = new QLabel(p.name, grid_);
        label->setMinimumWidth(kLabelWidth);
        QWidget *f = makeField(p, i);
        f->setFixedWidth(kFieldWidth);
        // The name uses the position in the group, not the visible count, so it agrees with
        // field(index) even when earlier parameters are hidden.
        f->setObjectName(QStringLiteral("field%1").arg(i));
        label->setBuddy(f);
        lay->addWidget(label, row, column * 2);
        lay->addWidget(f, row, column * 2 + 1);
        fields_ << Field{i, f};
    }
    // Fields sit in the odd grid columns 1, 3 and 5, each at least 133 + 27 = 160 pixels wide.
    for (int c = 0; c < kColumns; ++c)
        lay->setColumnMinimumWidth(c * 2 + 1, kFieldWidth + kColumnGap);
    // Column 6 and the first empty row take all spare space, keeping the fields packed at the top
    // left; with 7 visible parameters that row is (7 + 2) / 3 = 3.
    lay->setColumnStretch(kColumns * 2, 1);
    lay->setRowStretch((shown + kColumns - 1) / kColumns, 1);
    // Reapplies the last share-bank state, so rebuilt fields show the same enabled or emptied
    // state as before.
    showValues(shareBank_);
}

void ParamValuePage::showValues(bool shareBank) {
    shareBank_ = shareBank;
    const ParamList &params = params_.group(group_);
    for (const Field &f : fields_) {
        const SysParam &p = params[f.index];
        // With no share bank every field is disabled and blank; a combo at index -1 shows no item.
        f.widget->setEnabled(shareBank && p.editable);
        if (auto *combo = qobject_cast<QComboBox *>(f.widget))
            combo->setCurrentIndex(shareBank ? shownItemIndex(p) : -1);
        else if (auto *edit = qobject_cast<QLineEdit *>(f.widget))
            edit->setText(shareBank ? paramValueText(p, group_) : QString());
    }
}

// Linear search; returns nullptr for a hidden parameter or a position outside the group.
QWidget *ParamValuePage::field(int index) const {
    for (const Field &f : fields_)
        if (f.index == index)
            return f.widget;
    return nullptr;
}

} // namespace vantor::gui
