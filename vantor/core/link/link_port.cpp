#include "link_port.h"

namespace vantor {

LinkPort::LinkPort(QObject *parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &LinkPort::readAvailable);
}

bool LinkPort::open(const PortConfig &config) {
    if (port_.isOpen()) {
        return true;
    }
    input_.clear();
    port_.setPortName(config.device);
    if (!port_.open(QIODevice::ReadWrite)) {
        return false;
    }
    // Handshaking is kept in the settings but not applied, as on the box's own line.
    const LinePortSettings s = parseLineSettings(config.settings);
    port_.setBaudRate(s.baud);
    port_.setParity(s.parity);
    port_.setDataBits(s.dataBits);
    port_.setStopBits(s.stopBits);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.clear(QSerialPort::Input);
    return true;
}

void LinkPort::close() {
    if (port_.isOpen()) {
        port_.flush();
        port_.close();
    }
    input_.clear();
}

void LinkPort::clearInput() {
    if (port_.isOpen()) {
        port_.readAll();
        port_.clear(QSerialPort::Input);
    }
    input_.clear();
}

void LinkPort::dropInputExcept(const QByteArray &keep) {
    if (port_.isOpen()) {
        input_.append(port_.readAll());
    }
    QByteArray kept;
    for (const char byte : std::as_const(input_)) {
        if (keep.contains(byte)) {
            kept.append(byte);
        }
    }
    input_ = kept;
}

void LinkPort::write(const QByteArray &bytes) {
    if (port_.isOpen()) {
        port_.write(bytes);
        // Hand the bytes to the device now rather than at the next event-loop pass, so that
        // the box gets its answer as soon as the line allows.
        port_.flush();
    }
}

void LinkPort::readAvailable() {
    input_.append(port_.readAll());
    if (!input_.isEmpty()) {
        emit received();
    }
}

} // namespace vantor
