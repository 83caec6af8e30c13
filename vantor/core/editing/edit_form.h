// Dialog forms of the editors, without the windows: the fields, what each accepts while
// typed in, the check when a field is left and the ordered checks of OK. A window shows the
// form; the command line fills it from its options; tests drive it directly.
#pragma once

#include "shell/prompter.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantor {

struct FormField {
    int id;
    const char *label;             // "No.:", "Satellite Name:" ...
    int maxLength = 0;             // characters the field takes (0: no limit)
    const char *cliName = nullptr; // the command line's option or operand; none: not offered
    bool operand = false;          // the command line takes it as an operand, not an option
    bool shown = true;
    bool readOnly = false;
    bool choice = false; // picked from the form's choices(); its text is the entry picked
    bool check = false;  // a check box: "1" checked, "0" not
    bool assign = false; // the command line takes it as cliName=VALUE
};

struct FormMessage {
    QString text;
    QString title;
    PromptIcon icon = PromptIcon::None;
};

struct FormError {
    int field;                          // where the focus goes
    std::optional<FormMessage> message; // none: the focus alone tells
};

struct TypedText {
    QString text; // what the field keeps
    int cursor = 0;
    std::optional<FormMessage> message; // shown after the keystroke
};

// "The No. :max to min." titled "Warning!!": an add dialog's number outside its range.
FormMessage numberRangeMessage(int maxNo, int minNo);

// Digits only (or nothing), and below `limit` when `limit` is not 0.
bool digitsBelow(const QString &text, int64_t limit);

class EditForm {
  public:
    virtual ~EditForm() = default;

    virtual QString title() const = 0;
    // The frame around the fields ("DVB S"); none for a form without one.
    virtual QString frame() const { return {}; }
    virtual const QList<FormField> &fields() const = 0;
    // The entries of a choice field, in order.
    virtual QStringList choices(int) const { return {}; }
    const FormField *field(int id) const;

    QString text(int id) const { return texts_.value(id); }
    void setText(int id, const QString &text) { texts_[id] = text; }
    // An entry of a choice field is picked; the form may fill other fields from it (their
    // choices and texts are read again afterwards).
    virtual void choose(int id, const QString &text) { setText(id, text); }

    // A keystroke (or paste) changed the field from `before` to `after`.
    virtual TypedText type(int id, const QString &before, const QString &after) const;
    // The field is left: its text may be tidied; an error keeps the focus in it.
    virtual std::optional<FormError> leave(int id);
    // OK: the first failing check, or nothing when the form is accepted.
    virtual std::optional<FormError> validate() = 0;

  protected:
    // Cuts `after` to the field's length; the base of every field's typing rule.
    TypedText typeWithin(int id, const QString &before, const QString &after,
                         const std::function<bool(const QString &)> &accepts) const;

    QMap<int, QString> texts_;
};

// frmChannelMoveTo: the number to move the current row to.
class ChannelMoveToForm : public EditForm {
  public:
    enum Field { kCurrent, kMoveTo };

    // `label` names the numbers ("Net No."); empty means channels.
    ChannelMoveToForm(QString label, int minNo, int maxNo, int current);

    QString title() const override { return QStringLiteral("Move To..."); }
    const QList<FormField> &fields() const override { return fields_; }
    TypedText type(int id, const QString &before, const QString &after) const override;
    std::optional<FormError> validate() override;

    int current() const { return current_; }
    int target() const { return target_; } // after validate()

  private:
    QList<FormField> fields_;
    QString label_;
    QByteArray currentLabel_;
    int minNo_, maxNo_, current_;
    int target_ = 0;
};

} // namespace vantor
