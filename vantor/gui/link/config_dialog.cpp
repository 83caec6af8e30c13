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
        opt_[i] = new QRadioButton(QString::fromLatin1(kindNames[i]), this);
        group->addButton(opt_[i], i);
        kinds->addWidget(opt_[i]);
    }
    kinds->addStretch();
    lay->addLayout(kinds);

    tabs_ = new QTabWidget(this);
    auto *rs232 = new QWidget(tabs_);
    auto *rf = new QFormLayout(rs232);
    cmbPort_ = new QComboBox(rs232);
    cmbPort_->setObjectName(QStringLiteral("cmbPort"));
    txtDevice_ = new QLineEdit(rs232);
    txtDevice_->setObjectName(QStringLiteral("txtDevicePath"));
    txtDevice_->setPlaceholderText(QStringLiteral("/dev/ttyUSB0, /dev/pts/3 ..."));
    txtDevice_->setMinimumWidth(300);
    cmbSpeed_ = new QComboBox(rs232);
    cmbSpeed_->addItems(splitList(
        "110,300,600,1200,2400,4800,9600,14400,19200,38400,56000,57600,115200,128000,256000"));
    cmbDataBits_ = new QComboBox(rs232);
    cmbDataBits_->addItems(splitList("4,5,6,7,8"));
    cmbParity_ = new QComboBox(rs232);
    cmbParity_->addItems(splitList("Even,Odd,None,Mark,Space"));
    cmbStopBits_ = new QComboBox(rs232);
    cmbStopBits_->addItems(splitList("1,1.5,2"));
    cmbHandshaking_ = new QComboBox(rs232);
    cmbHandshaking_->addItems(splitList("None,XOn/XOff,RTS,RTS/XOn/XOff"));
    rf->addRow(QStringLiteral("Port:"), cmbPort_);
    rf->addRow(QStringLiteral("Device path:"), txtDevice_);
    rf->addRow(QStringLiteral("Bits per second:"), cmbSpeed_);
    rf->addRow(QStringLiteral("Data bits:"), cmbDataBits_);
    rf->addRow(QStringLiteral("Parity:"), cmbParity_);
    rf->addRow(QStringLiteral("Stop bits:"), cmbStopBits_);
    rf->addRow(QStringLiteral("Flow control:"), cmbHandshaking_);
    tabs_->addTab(rs232, QStringLiteral("RS232"));

    auto *usb = new QWidget(tabs_);
    auto *uf = new QFormLayout(usb);
    txtDeviceName_ = new QLineEdit(usb);
    uf->addRow(QStringLiteral("Device name:"), txtDeviceName_);
    tabs_->addTab(usb, QStringLiteral("USB"));

    auto *eth = new QWidget(tabs_);
    auto *ef = new QFormLayout(eth);
    txtHost_ = new QLineEdit(eth);
    txtHost_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), txtHost_));
    txtHost_->installEventFilter(this);
    txtPortNumber_ = new QLineEdit(eth);
    txtPortNumber_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtHost_));
    ef->addRow(QStringLiteral("Host address:"), txtHost_);
    ef->addRow(QStringLiteral("Port number:"), txtPortNumber_);
    tabs_->addTab(eth, QStringLiteral("Ethernet"));
    lay->addWidget(tabs_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdApply_ = new QPushButton(QStringLiteral("Apply"), this);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cancel);
    buttons->addWidget(cmdApply_);
    lay->addLayout(buttons);

    load();

    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        tabs_->setCurrentIndex(id);
        changed();
    });
    connect(cmbPort_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!loading_ && i >= 0 && i < ports_.size())
            txtDevice_->setText(ports_[i].device);
        changed();
    });
    for (QComboBox *c : {cmbSpeed_, cmbDataBits_, cmbParity_, cmbStopBits_, cmbHandshaking_})
        connect(c, &QComboBox::currentIndexChanged, this, &ConfigDialog::changed);
    for (QLineEdit *e : {txtDevice_, txtDeviceName_, txtHost_, txtPortNumber_})
        connect(e, &QLineEdit::textEdited, this, &ConfigDialog::changed);
    connect(cmdApply_, &QPushButton::clicked, this, &ConfigDialog::apply);
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        if (cmdApply_->isEnabled() && !apply())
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
        cmbPort_->addItem(p.name, p.device);
    bool startEnabled = false;
    if (ports_.isEmpty()) {
        prompter_.tell(QStringLiteral("Read RS232 port error"));
    } else {
        const int i = cmbPort_->findText(QStringLiteral("COM%1").arg(s.CommPort));
        if (i >= 0) {
            cmbPort_->setCurrentIndex(i);
        } else {
            cmbPort_->setCurrentIndex(0);
            startEnabled = true;
        }
    }
    txtDevice_->setText(readDevicePath(app_.strIniFile, s.CommPort));
    const QStringList f = s.Settings.split(QLatin1Char(','));
    const auto pick = [](QComboBox *box, const QString &text) {
        const int i = box->findText(text.trimmed());
        if (i >= 0)
            box->setCurrentIndex(i);
    };
    if (f.size() > 0)
        pick(cmbSpeed_, f[0]);
    if (f.size() > 1) {
        const QString letter = f[1].trimmed().left(1).toUpper();
        for (int i = 0; i < cmbParity_->count(); ++i) {
            if (!letter.isEmpty() && cmbParity_->itemText(i).startsWith(letter)) {
                cmbParity_->setCurrentIndex(i);
                break;
            }
        }
    }
    if (f.size() > 2)
        pick(cmbDataBits_, f[2]);
    if (f.size() > 3)
        pick(cmbStopBits_, f[3]);
    if (s.Handshaking >= 0 && s.Handshaking < cmbHandshaking_->count())
        cmbHandshaking_->setCurrentIndex(s.Handshaking);
    txtDeviceName_->setText(s.DeviceName);
    txtHost_->setText(s.HostAddress);
    txtPortNumber_->setText(QString::number(s.PorNumber));
    const int kind = s.ConnectDevice >= 0 && s.ConnectDevice <= 2 ? s.ConnectDevice : 0;
    opt_[kind]->setChecked(true);
    tabs_->setCurrentIndex(kind);
    cmdApply_->setEnabled(startEnabled);
    QApplication::restoreOverrideCursor();
    loading_ = false;
}

void ConfigDialog::changed() {
    if (!loading_)
        cmdApply_->setEnabled(true);
}

bool ConfigDialog::apply() {
    ConnectSettings s = app_.connect;
    const QString port = cmbPort_->currentText();
    bool numeric = false;
    const int number = port.mid(3).toInt(&numeric);
    if (cmbPort_->currentIndex() >= 0 && port.size() > 3 && numeric) {
        s.CommPort = static_cast<int16_t>(number);
    } else if (!(ports_.isEmpty() && !txtDevice_->text().trimmed().isEmpty())) {
        // Without any listed port a typed device path still names the line.
        prompter_.tell(QStringLiteral("Com Port error"), QStringLiteral("RS232 Configuration"));
        return false;
    }
    s.Settings = cmbSpeed_->currentText() + QLatin1Char(',') +
                 cmbParity_->currentText().left(1).toLower() + QLatin1Char(',') +
                 cmbDataBits_->currentText() + QLatin1Char(',') + cmbStopBits_->currentText();
    s.Handshaking = static_cast<int16_t>(cmbHandshaking_->currentIndex());
    s.DeviceName = txtDeviceName_->text();
    s.HostAddress = txtHost_->text();
    s.PorNumber = static_cast<int16_t>(txtPortNumber_->text().toInt());
    s.ConnectDevice = opt_[2]->isChecked() ? 2 : opt_[1]->isChecked() ? 1 : 0;
    app_.connect = s;
    writeConnectSettings(app_.strIniFile, s);
    writeDevicePath(app_.strIniFile, txtDevice_->text().trimmed());
    cmdApply_->setEnabled(false);
    return true;
}

bool ConfigDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtHost_ && event->type() == QEvent::FocusOut &&
        !hostAddressValid(txtHost_->text())) {
        prompter_.tell(QStringLiteral("Host address error!"));
        txtHost_->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vantor::gui
