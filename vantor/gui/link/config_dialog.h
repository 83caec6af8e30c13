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

    QComboBox *portBox() const { return cmbPort_; }
    QComboBox *speedBox() const { return cmbSpeed_; }
    QComboBox *dataBitsBox() const { return cmbDataBits_; }
    QComboBox *parityBox() const { return cmbParity_; }
    QComboBox *stopBitsBox() const { return cmbStopBits_; }
    QComboBox *handshakingBox() const { return cmbHandshaking_; }
    QLineEdit *devicePathEdit() const { return txtDevice_; }
    QLineEdit *deviceNameEdit() const { return txtDeviceName_; }
    QLineEdit *hostAddressEdit() const { return txtHost_; }
    QLineEdit *portNumberEdit() const { return txtPortNumber_; }
    QRadioButton *linkOption(int kind) const { return opt_[kind]; }
    QPushButton *applyButton() const { return cmdApply_; }
    QPushButton *okButton() const { return cmdOK_; }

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
    QComboBox *cmbPort_;
    QComboBox *cmbSpeed_;
    QComboBox *cmbDataBits_;
    QComboBox *cmbParity_;
    QComboBox *cmbStopBits_;
    QComboBox *cmbHandshaking_;
    QLineEdit *txtDevice_;
    QLineEdit *txtDeviceName_;
    QLineEdit *txtHost_;
    QLineEdit *txtPortNumber_;
    QRadioButton *opt_[3];
    QTabWidget *tabs_;
    QPushButton *cmdApply_;
    QPushButton *cmdOK_;
    bool loading_ = false;
};

} // namespace vantor::gui
