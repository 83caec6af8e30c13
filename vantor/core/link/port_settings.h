// Which serial device the link opens and how: the CONNECT settings of "vaz32.ini". A COM
// number cannot name a Linux device, so the key DevicePath holds the device path; without
// it, COM n stands for /dev/ttyS(n-1).
#pragma once

#include <QSerialPort>
#include <QString>

namespace vantor {

class AppState;

// Written and read on its own, beside the keys of ConnectSettings (section kConnectSection).
inline constexpr const char *kDevicePathKey = "DevicePath";

struct LinePortSettings {
    qint32 baud = 115200;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// "115200,n,8,1": speed, parity letter, data bits, stop bits. Fields that do not convert
// keep the values of "115200,n,8,1".
LinePortSettings parseLineSettings(const QString &text);

struct PortConfig {
    QString device;
    int commPort = 1; // the number messages show
    QString settings = QStringLiteral("115200,n,8,1");
};

QString defaultDevicePath(int commPort);
QString readDevicePath(const QString &iniFile, int commPort);
bool writeDevicePath(const QString &iniFile, const QString &device);

// The port the link uses now: CommPort and Settings from the state, the device from the file.
PortConfig linkPortConfig(const AppState &app);

} // namespace vantor
