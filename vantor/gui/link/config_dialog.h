// The "Configuration" dialog: the serial link settings of "vaz32.ini" (section CONNECT),
// with the serial ports the system reports and the device path the link opens.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vantor {
class AppState;
class Prompter;
} // namespace vantor

namespace vantor::gui {

struct SerialPortEntry {
    QString name;   // "COM1", "COM2" ... in the order the system lists them
    QString device; // its device path
};

// The ports the system reports, numbered from COM1 in that order.
QList<SerialPortEntry> systemSerialPorts();

class ConfigDialog : public QDialog {
    Q_OBJECT
  public:
    // `ports` stands for the system's list (tests give their own).
    ConfigDialog(AppState &app, Prompter &prompter, const QList<SerialPortEntry> &ports,
                 QWidget *parent = nullptr);

    // Apply: false (nothing saved) after "Com Port error".
    bool apply();

    QComboBox *portBox() const { return portBox_; }
    QComboBox *speedBox() const { return speedBox_; }
    QComboBox *dataBitsBox() const { return dataBitsBox_; }
    QComboBox *parityBox() const { return parityBox_; }
    QComboBox *stopBitsBox() const { return stopBitsBox_; }
    QComboBox *handshakingBox() const { return handshakingBox_; }
    QLineEdit *devicePathEdit() const { return deviceEdit_; }
    QLineEdit *deviceNameEdit() const { return deviceNameEdit_; }
    QLineEdit *hostAddressEdit() const { return hostEdit_; }
    QLineEdit *portNumberEdit() const { return portNumberEdit_; }
    QRadioButton *linkOption(int kind) const { return kindButtons_[kind]; }
    QPushButton *applyButton() const { return applyButton_; }
    QPushButton *okButton() const { return okButton_; }

    // The four fields of a host address, each set and below 256.
    static bool hostAddressValid(const QString &text);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void load();
    void changed();

    AppState &app_;
    Prompter &prompter_;
    QList<SerialPortEntry> ports_;
    QComboBox *portBox_;
    QComboBox *speedBox_;
    QComboBox *dataBitsBox_;
    QComboBox *parityBox_;
    QComboBox *stopBitsBox_;
    QComboBox *handshakingBox_;
    QLineEdit *deviceEdit_;
    QLineEdit *deviceNameEdit_;
    QLineEdit *hostEdit_;
    QLineEdit *portNumberEdit_;
    QRadioButton *kindButtons_[3];
    QTabWidget *tabs_;
    QPushButton *applyButton_;
    QPushButton *okButton_;
    bool loading_ = false;
};

} // namespace vantor::gui
