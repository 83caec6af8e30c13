/*
 * Attaches to a line edit a validator built from a predicate; QLineEdit refuses any edit the
 * validator reports as Invalid. The validator is parented to the edit and goes with it.
 */
#include "typing_guard.h"

#include <QLineEdit>
#include <QValidator>

namespace vantor::gui {

namespace {

// A keystroke that makes the text invalid is refused by the box itself.
class FunctionValidator : public QValidator {
  public:
    FunctionValidator(std::function<bool(const QString &)> accepts, QObject *parent)
        : QValidator(parent), accepts_(std::move(accepts)) {}
    // Never answers Intermediate, so every keystroke must leave text the predicate accepts. The
    // cursor position is ignored.
    State validate(QString &input, int &) const override {
        return accepts_(input) ? Acceptable : Invalid;
    }

  private:
    std::function<bool(const QString &)> accepts_;
};

} // namespace

void guardTyping(QLineEdit *edit, std::function<bool(const QString &)> accepts) {
    edit->setValidator(new FunctionValidator(std::move(accepts), edit));
}

void guardNumberTyping(QLineEdit *edit, std::function<bool(const QString &)> accepts) {
    guardTyping(edit, [accepts](const QString &t) {
        // For example, "0x" or " 0X" pass whatever accepts says, while "0x1F" is judged by
        // accepts.
        return t.trimmed().compare(QLatin1String("0X"), Qt::CaseInsensitive) == 0 || accepts(t);
    });
}

} // namespace vantor::gui
