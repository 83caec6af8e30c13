// The New Key dialog (frmRCNew): the command code the new key gets and the key function to
// give it, chosen by name.
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QComboBox;
class QLineEdit;

namespace vantor::gui {

class RcNewDialog : public QDialog {
    Q_OBJECT
  public:
    RcNewDialog(int keyCode, const QStringList &names, QWidget *parent = nullptr);

    // The key function chosen with "&OK"; nothing after "&Cancel".
    std::optional<int> chosen() const { return chosen_; }

    QLineEdit *keyCodeEdit() const { return keyCodeEdit_; }
    QComboBox *keyNameBox() const { return keyNameBox_; }

    // Shows the dialog modal and gives its answer.
    static std::optional<int> pick(int keyCode, const QStringList &names, QWidget *parent);

  private:
    QLineEdit *keyCodeEdit_;
    QComboBox *keyNameBox_;
    std::optional<int> chosen_;
};

} // namespace vantor::gui
