#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// One serial port as the card readers and lock relays need it: opened by its
// number with a settings text ("9600,N,8,1"), bytes in with a notification,
// and the two modem-control lines out. Nothing is ever sent to a reader.
class SerialPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialPort() override = default;

    virtual bool open(int portNumber, const QString &settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual int portNumber() const = 0;
    virtual qint64 bytesWaiting() const = 0;
    virtual QByteArray readAll() = 0;
    // False when the line could not be set (a pseudo-terminal has no lines).
    virtual bool setRts(bool on) = 0;
    virtual bool setDtr(bool on) = 0;
    virtual QString errorText() const = 0;

signals:
    // Bytes have arrived; bytesWaiting() tells how many.
    void received();
};

using SerialPortFactory = std::function<std::unique_ptr<SerialPort>()>;

// The settings text parsed: speed, parity letter (N, E, O, M, S), data bits,
// stop bits (1, 1.5 or 2). Anything else makes `valid` false.
struct SerialSettings
{
    int baud = 9600;
    QChar parity = u'N';
    int dataBits = 8;
    double stopBits = 1;
    bool valid = false;
};
SerialSettings ParseSerialSettings(const QString &text);
