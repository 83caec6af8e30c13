/*
 * Edits the connection settings held in AppState::connect. load() copies them into the RS232, USB
 * and Ethernet tabs, and apply() reads the widgets back into a ConnectSettings, stores it in the
 * app state and writes it and the device path to the ini file. The radio buttons pick the link
 * kind and switch to the tab with the same index. A user edit enables Apply, and OK saves only
 * while Apply is enabled.
 */
#include "config_dialog.h"

#include "link/port_settings.h"
#include "shell/app_state.h"
#include "shell/prompter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSerialPortInfo>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantor::gui {

namespace {
QStringList splitList(const char *list) {
    return QString::fromLatin1(list).split(QLatin1Char(','));
}
} // namespace

QList<SerialPortEntry> systemSerialPorts() {
    QList<SerialPortEntry> out;
    // Names are made up from the list position, not taken from the system: the first port reported
    // is COM1, the second COM2, whatever its device path.
    int n = 1;
    for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts())
        out.push_back({QStringLiteral("COM%1").arg(n++), p.systemLocation()});
    return out;
}

bool ConfigDialog::hostAddressValid(const QString &text) {
    const QStringList f = text.split(QLatin1Char('.'));
    if (f.size() != 4)
        return false;
    for (const QString &s : f) {
        bool ok = false;
        if (s.isEmpty() || s.toInt(&ok) >= 256 || !ok)
            return false;
    }
    return true;
}

ConfigDialog::ConfigDialog(AppState &app, Prompter &prompter, const QList<SerialPortEntry> &ports,
                           QWidget *parent)
    : QDialog(parent), app_(app), prompter_(prompter), ports_(ports) {
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Configuration"));
    auto *lay = new QVBoxLayout(this);

    auto *kinds = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    const char *kindNames[] = {"RS232", "USB", "Ethernet"};
    for (int i = 0; i < 3; ++i) {
        kindButtons_[i] = new QRadioButton(QString::fromLatin1(kindNames[i]), this);
        // Button ids 0, 1 and 2 match the tab order below and the stored connectDevice value.
        group->addButton(kindButtons_[i], i);
        kinds->addWidget(kindButtons_[i]);
    }
    kinds->addStretch();
    lay->addLayout(kinds);

    tabs_ = new QTabWidget(this);
    auto *rs232 = new QWidget(tabs_);
    auto *rf = new QFormLayout(rs232);
    portBox_ = new QComboBox(rs232);
    portBox_->setObjectName(QStringLiteral("cmbPort"));
    deviceEdit_ = new QLineEdit(rs232);
    deviceEdit_->setObjectName(QStringLiteral("txtDevicePath"));
    deviceEdit_->setPlaceholderText(QStringLiteral("/dev/ttyUSB0, /dev/pts/3 ..."));
    deviceEdit_->setMinimumWidth(300);
    speedBox_ = new QComboBox(rs232);
    speedBox_->addItems(splitList(
        "110,300,600,1200,2400,4800,9600,14400,19200,38400,56000,57600,115200,128000,256000"));
    dataBitsBox_ = new QComboBox(rs232);
    dataBitsBox_->addItems(splitList("4,5,6,7,8"));
    parityBox_ = new QComboBox(rs232);
    parityBox_->addItems(splitList("Even,Odd,None,Mark,Space"));
    stopBitsBox_ = new QComboBox(rs232);
    stopBitsBox_->addItems(splitList("1,1.5,2"));
    handshakingBox_ = new QComboBox(rs232);
    handshakingBox_->addItems(splitList("None,XOn/XOff,RTS,RTS/XOn/XOff"));
    rf->addRow(QStringLiteral("Port:"), portBox_);
    rf->addRow(QStringLiteral("Device path:"), deviceEdit_);
    rf->addRow(QStringLiteral("Bits per second:"), speedBox_);
    rf->addRow(QStringLiteral("Data bits:"), dataBitsBox_);
    rf->addRow(QStringLiteral("Parity:"), parityBox_);
    rf->addRow(QStringLiteral("Stop bits:"), stopBitsBox_);
    rf->addRow(QStringLiteral("Flow control:"), handshakingBox_);
    tabs_->addTab(rs232, QStringLiteral("RS232"));

    auto *usb = new QWidget(tabs_);
    auto *uf = new QFormLayout(usb);
    deviceNameEdit_ = new QLineEdit(usb);
    uf->addRow(QStringLiteral("Device name:"), deviceNameEdit_);
    tabs_->addTab(usb, QStringLiteral("USB"));

    auto *eth = new QWidget(tabs_);
    auto *ef = new QFormLayout(eth);
    hostEdit_ = new QLineEdit(eth);
    // The validator only lets digits and dots in; the full address check runs in eventFilter when
    // the field loses focus.
    hostEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), hostEdit_));
    hostEdit_->installEventFilter(this);
    portNumberEdit_ = new QLineEdit(eth);
    portNumberEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), hostEdit_));
    ef->addRow(QStringLiteral("Host address:"), hostEdit_);
    ef->addRow(QStringLiteral("Port number:"), portNumberEdit_);
    tabs_->addTab(eth, QStringLiteral("Ethernet"));
    lay->addWidget(tabs_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    applyButton_ = new QPushButton(QStringLiteral("Apply"), this);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancel);
    buttons->addWidget(applyButton_);
    lay->addLayout(buttons);

    // The values are loaded before any signal below is connected, so filling the widgets neither
    // enables Apply nor overwrites the device path from the port list.
    load();

    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        tabs_->setCurrentIndex(id);
        changed();
    });
    connect(portBox_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Choosing a listed port puts that port's device path in the path field, which can still
        // be edited afterwards.
        if (!loading_ && i >= 0 && i < ports_.size())
            deviceEdit_->setText(ports_[i].device);
        changed();
    });
    for (QComboBox *c : {speedBox_, dataBitsBox_, parityBox_, stopBitsBox_, handshakingBox_})
        connect(c, &QComboBox::currentIndexChanged, this, &ConfigDialog::changed);
    for (QLineEdit *e : {deviceEdit_, deviceNameEdit_, hostEdit_, portNumberEdit_})
        connect(e, &QLineEdit::textEdited, this, &ConfigDialog::changed);
    connect(applyButton_, &QPushButton::clicked, this, &ConfigDialog::apply);
    connect(okButton_, &QPushButton::clicked, this, [this] {
        // With Apply disabled nothing has changed since loading or the last apply, so OK closes
        // without writing; if apply fails, OK leaves the dialog open.
        if (applyButton_->isEnabled() && !apply())
            return;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ConfigDialog::load() {
    loading_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ConnectSettings &s = app_.connect;
    for (const SerialPortEntry &p : ports_)
        portBox_->addItem(p.name, p.device);
    bool startEnabled = false;
    // With no ports only the error is shown and the port combo stays empty.
    if (ports_.isEmpty()) {
        prompter_.tell(QStringLiteral("Read RS232 port error"));
    } else {
        // The saved port number is looked up by its made-up name, e.g. commPort 3 finds "COM3".
        // When it is not listed the first port is chosen and Apply starts enabled, so that choice
        // can be saved.
        const int i = portBox_->findText(QStringLiteral("COM%1").arg(s.commPort));
        if (i >= 0) {
            portBox_->setCurrentIndex(i);
        } else {
            portBox_->setCurrentIndex(0);
            startEnabled = true;
        }
    }
    deviceEdit_->setText(readDevicePath(app_.iniFile, s.commPort));
    // The settings text is read as speed, parity, data bits and stop bits, e.g. "9600,n,8,1"; a
    // missing field leaves its box on the first item, and an unknown value is ignored.
    const QStringList f = s.settings.split(QLatin1Char(','));
    const auto pick = [](QComboBox *box, const QString &text) {
        const int i = box->findText(text.trimmed());
        if (i >= 0)
            box->setCurrentIndex(i);
    };
    if (f.size() > 0)
        pick(speedBox_, f[0]);
    if (f.size() > 1) {
        // Parity is stored as one letter and matched against each item's first letter: "n" picks
        // None, "m" Mark. An empty field picks nothing.
        const QString letter = f[1].trimmed().left(1).toUpper();
        for (int i = 0; i < parityBox_->count(); ++i) {
            if (!letter.isEmpty() && parityBox_->itemText(i).startsWith(letter)) {
                parityBox_->setCurrentIndex(i);
                break;
            }
        }
    }
    if (f.size() > 2)
        pick(dataBitsBox_, f[2]);
    if (f.size() > 3)
        pick(stopBitsBox_, f[3]);
    // The handshaking value is the combo index itself, so a value outside 0..3 keeps the first
    // item, None.
    if (s.handshaking >= 0 && s.handshaking < handshakingBox_->count())
        handshakingBox_->setCurrentIndex(s.handshaking);
    deviceNameEdit_->setText(s.deviceName);
    hostEdit_->setText(s.hostAddress);
    portNumberEdit_->setText(QString::number(s.porNumber));
    // A link kind outside 0..2 falls back to RS232.
    const int kind = s.connectDevice >= 0 && s.connectDevice <= 2 ? s.connectDevice : 0;
    kindButtons_[kind]->setChecked(true);
    tabs_->setCurrentIndex(kind);
    applyButton_->setEnabled(startEnabled);
    QApplication::restoreOverrideCursor();
    loading_ = false;
}

void ConfigDialog::changed() {
    if (!loading_)
        applyButton_->setEnabled(true);
}

bool ConfigDialog::apply() {
    ConnectSettings s = app_.connect;
    // The port number is taken back from the text after "COM": "COM12" gives 12.
    const QString port = portBox_->currentText();
    bool numeric = false;
    const int number = port.mid(3).toInt(&numeric);
    // Without a selected, numbered port, saving still goes on when the system reports no ports and
    // a device path was typed, keeping the old commPort; otherwise the error is shown and nothing
    // is stored.
    if (portBox_->currentIndex() >= 0 && port.size() > 3 && numeric) {
        s.commPort = static_cast<int16_t>(number);
    } else if (!(ports_.isEmpty() && !deviceEdit_->text().trimmed().isEmpty())) {
        // Without any listed port a typed device path still names the line.
        prompter_.tell(QStringLiteral("Com Port error"), QStringLiteral("RS232 Configuration"));
        return false;
    }
    // Written in the order load() reads it, with parity as a lower-case letter: 9600, Even, 8, 1
    // gives "9600,e,8,1".
    s.settings = speedBox_->currentText() + QLatin1Char(',') +
                 parityBox_->currentText().left(1).toLower() + QLatin1Char(',') +
                 dataBitsBox_->currentText() + QLatin1Char(',') + stopBitsBox_->currentText();
    s.handshaking = static_cast<int16_t>(handshakingBox_->currentIndex());
    s.deviceName = deviceNameEdit_->text();
    s.hostAddress = hostEdit_->text();
    s.porNumber = static_cast<int16_t>(portNumberEdit_->text().toInt());
    s.connectDevice = kindButtons_[2]->isChecked() ? 2 : kindButtons_[1]->isChecked() ? 1 : 0;
    app_.connect = s;
    writeConnectSettings(app_.iniFile, s);
    writeDevicePath(app_.iniFile, deviceEdit_->text().trimmed());
    // Disabling Apply marks the values as saved, so a following OK closes without writing again.
    applyButton_->setEnabled(false);
    return true;
}

bool ConfigDialog::eventFilter(QObject *watched, QEvent *event) {
    // Checked on each focus loss; after the message the focus goes back to the field. The event is
    // still passed on to the base filter.
    if (watched == hostEdit_ && event->type() == QEvent::FocusOut &&
        !hostAddressValid(hostEdit_->text())) {
        prompter_.tell(QStringLiteral("Host address error!"));
        hostEdit_->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vantor::gui
