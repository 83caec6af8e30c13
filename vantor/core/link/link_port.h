// The link's serial port: a QSerialPort whose arriving bytes are collected in an input
// buffer that the link steps read at their own pace.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>

#include "port_settings.h"

namespace vantor {

class LinkPort : public QObject {
    Q_OBJECT
  public:
    explicit LinkPort(QObject *parent = nullptr);

    // Opens the device with the settings (an open port stays as it is); false on failure.
    bool open(const PortConfig &config);
    void close();
    bool isOpen() const { return port_.isOpen(); }
    // Error of the last failed open: number and text.
    int errorNumber() const { return static_cast<int>(port_.error()); }
    QString errorText() const { return port_.errorString(); }

    void clearInput();
    // Drops the bytes that arrived so far except those in keep, which stay in order: a
    // status answer that came in the same read as a stale byte must not be lost.
    void dropInputExcept(const QByteArray &keep);
    void write(const QByteArray &bytes);
    void writeByte(unsigned char byte) { write(QByteArray(1, static_cast<char>(byte))); }
    void writeRepeated(unsigned char byte, int count) {
        write(QByteArray(count, static_cast<char>(byte)));
    }

    QByteArray &input() { return input_; }

  signals:
    void received();

  private:
    void readAvailable();

    QSerialPort port_;
    QByteArray input_;
};

} // namespace vantor
