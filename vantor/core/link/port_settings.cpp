/*
 * Turns the CONNECT settings into the port the link opens. The line text, such as "115200,n,8,1",
 * becomes speed, parity, data bits and stop bits. The device path comes from the ini file's
 * DevicePath key or, when that is empty, from the COM number. linkPortConfig joins both into one
 * PortConfig.
 */
#include "port_settings.h"

#include <QStringList>

#include "shell/app_state.h"
#include "shell/ini_file.h"

namespace vantor {

LinePortSettings parseLineSettings(const QString &text) {
    LinePortSettings s;
    const QStringList f = text.split(QLatin1Char(','));
    bool ok = false;
    // Each field is checked on its own, so "9600,x" gives 9600 baud and the defaults for the rest.
    // A speed of 0 or below, or one that is not a number, keeps 115200.
    if (f.size() > 0) {
        const int baud = f[0].trimmed().toInt(&ok);
        if (ok && baud > 0) {
            s.baud = baud;
        }
    }
    if (f.size() > 1) {
        const QString p = f[1].trimmed().toLower();
        // Only e, o, m and s change the parity, in either case; "n" or any other letter leaves
        // NoParity.
        if (p == QLatin1String("e")) {
            s.parity = QSerialPort::EvenParity;
        } else if (p == QLatin1String("o")) {
            s.parity = QSerialPort::OddParity;
        } else if (p == QLatin1String("m")) {
            s.parity = QSerialPort::MarkParity;
        } else if (p == QLatin1String("s")) {
            s.parity = QSerialPort::SpaceParity;
        }
    }
    if (f.size() > 2) {
        const int bits = f[2].trimmed().toInt(&ok);
        if (ok && bits >= 5 && bits <= 8) {
            // The cast works because Qt numbers the DataBits enumerators Data5 to Data8 with their
            // bit counts.
            s.dataBits = static_cast<QSerialPort::DataBits>(bits);
        }
    }
    if (f.size() > 3) {
        const QString stop = f[3].trimmed();
        if (stop == QLatin1String("1.5")) {
            s.stopBits = QSerialPort::OneAndHalfStop;
        } else if (stop == QLatin1String("2")) {
            s.stopBits = QSerialPort::TwoStop;
        }
    }
    return s;
}

QString defaultDevicePath(int commPort) {
    // COM 3 gives /dev/ttyS2; a number of 0 or below gives /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(commPort > 0 ? commPort - 1 : 0);
}

QString readDevicePath(const QString &iniFile, int commPort) {
    const QString path = readIniString(QString::fromLatin1(kConnectSection),
                                       QString::fromLatin1(kDevicePathKey), QString(), iniFile);
    // An empty value and a missing key both fall back to the COM number's device.
    return path.isEmpty() ? defaultDevicePath(commPort) : path;
}

bool writeDevicePath(const QString &iniFile, const QString &device) {
    return writeIniString(QString::fromLatin1(kConnectSection), QString::fromLatin1(kDevicePathKey),
                          device, iniFile);
}

PortConfig linkPortConfig(const AppState &app) {
    PortConfig c;
    c.commPort = app.connect.commPort;
    c.settings = app.connect.settings;
    c.device = readDevicePath(app.iniFile, c.commPort);
    return c;
}

} // namespace vantor
