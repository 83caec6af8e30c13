// "Select Receive Type": which part of the box to fetch, with the start and length of a
// customised range.
#pragma once

#include "flash/receive_type.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QRadioButton;

namespace vantor {
class Prompter;
}

namespace vantor::gui {

class ReceiveTypeDialog : public QDialog {
    Q_OBJECT
  public:
    ReceiveTypeDialog(const FlashLayout &layout, Prompter &prompter, QWidget *parent = nullptr);

    // OK: the request when it passes its checks (the dialog then closes).
    void ok();
    // The request after the dialog was accepted.
    const std::optional<ReceiveRequest> &request() const { return request_; }

    QRadioButton *option(int index) const { return options_.value(index); }
    int optionCount() const { return int(options_.size()); }
    QLineEdit *startEdit() const { return startEdit_; }
    QLineEdit *lengthEdit() const { return lengthEdit_; }

  private:
    void updateCustomize();

    const FlashLayout &layout_;
    Prompter &prompter_;
    QList<QRadioButton *> options_;
    QLineEdit *startEdit_;
    QLineEdit *lengthEdit_;
    std::optional<ReceiveRequest> request_;
};

} // namespace vantor::gui
