#pragma once

#include "SerialPort.h"

class QSerialPort;

// The device a port number stands for unless a setting names another:
// "COMn" on Windows, the n-th serial line (/dev/ttyS(n-1)) elsewhere.
QString DefaultSerialDevice(int portNumber);
// A name the port may open: a device node (/dev/...), never a way out of it.
bool IsSerialDevicePath(const QString &path);

// SerialPort over QSerialPort. Which device a number opens is a constructor
// argument, so a test can put a pseudo-terminal behind port 1.
class QtSerialPort : public SerialPort
{
    Q_OBJECT
public:
    using DeviceForPort = std::function<QString(int portNumber)>;
    explicit QtSerialPort(DeviceForPort deviceForPort = DefaultSerialDevice, QObject *parent = nullptr);
    ~QtSerialPort() override;

    bool open(int portNumber, const QString &settings) override;
    void close() override;
    bool isOpen() const override;
    int portNumber() const override { return m_number; }
    qint64 bytesWaiting() const override;
    QByteArray readAll() override;
    bool setRts(bool on) override;
    bool setDtr(bool on) override;
    QString errorText() const override;

private:
    DeviceForPort m_deviceForPort;
    QSerialPort *m_port;
    int m_number = 0;
    QString m_error;
};
