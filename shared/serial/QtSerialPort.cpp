#include "QtSerialPort.h"

#include <QSerialPort>

QString DefaultSerialDevice(int portNumber)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(portNumber);
#else
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
}

bool IsSerialDevicePath(const QString &path)
{
#ifdef Q_OS_WIN
    return path.startsWith(u"COM", Qt::CaseInsensitive) || path.startsWith(u"\\\\.\\");
#else
    // Only device nodes: a setting must not make the program open (and set
    // the line discipline of) an ordinary file elsewhere.
    return path.startsWith(u"/dev/") && !path.split(u'/').contains(u"..") && !path.contains(QChar(0));
#endif
}

QtSerialPort::QtSerialPort(DeviceForPort deviceForPort, QObject *parent)
    : SerialPort(parent)
    , m_deviceForPort(std::move(deviceForPort))
    , m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &SerialPort::received);
}

QtSerialPort::~QtSerialPort() = default;

bool QtSerialPort::open(int portNumber, const QString &settings)
{
    if (m_port->isOpen())
        m_port->close();
    m_number = portNumber;
    const SerialSettings s = ParseSerialSettings(settings);
    if (portNumber < 1 || !s.valid) {
        m_error = QStringLiteral("bad port or settings");
        return false;
    }
    const QString device = m_deviceForPort(portNumber);
    if (!IsSerialDevicePath(device)) {
        m_error = QStringLiteral("not a serial device: ") + device;
        return false;
    }
    m_port->setPortName(device);
    m_port->setBaudRate(s.baud);
    switch (s.parity.unicode()) {
    case 'E': m_port->setParity(QSerialPort::EvenParity); break;
    case 'O': m_port->setParity(QSerialPort::OddParity); break;
    case 'M': m_port->setParity(QSerialPort::MarkParity); break;
    case 'S': m_port->setParity(QSerialPort::SpaceParity); break;
    default: m_port->setParity(QSerialPort::NoParity); break;
    }
    m_port->setDataBits(QSerialPort::DataBits(s.dataBits));
    m_port->setStopBits(s.stopBits == 2     ? QSerialPort::TwoStop
                        : s.stopBits == 1.5 ? QSerialPort::OneAndHalfStop
                                            : QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadOnly)) {
        m_error = m_port->errorString();
        return false;
    }
    return true;
}

void QtSerialPort::close()
{
    m_port->close();
}

bool QtSerialPort::isOpen() const
{
    return m_port->isOpen();
}

qint64 QtSerialPort::bytesWaiting() const
{
    return m_port->isOpen() ? m_port->bytesAvailable() : 0;
}

QByteArray QtSerialPort::readAll()
{
    return m_port->readAll();
}

bool QtSerialPort::setRts(bool on)
{
    if (!m_port->isOpen() || !m_port->setRequestToSend(on)) {
        m_error = m_port->errorString();
        return false;
    }
    return true;
}

bool QtSerialPort::setDtr(bool on)
{
    if (!m_port->isOpen() || !m_port->setDataTerminalReady(on)) {
        m_error = m_port->errorString();
        return false;
    }
    return true;
}

QString QtSerialPort::errorText() const
{
    return m_error;
}
