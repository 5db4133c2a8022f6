#include "RecordingLinesPort.h"

RecordingLinesPort::RecordingLinesPort(std::unique_ptr<SerialPort> bytes, QObject *parent)
    : SerialPort(parent)
    , m_bytes(std::move(bytes))
{
    connect(m_bytes.get(), &SerialPort::received, this, &SerialPort::received);
}

bool RecordingLinesPort::open(int portNumber, const QString &settings)
{
    m_rts = m_dtr = -1;
    return m_bytes->open(portNumber, settings);
}

void RecordingLinesPort::close() { m_bytes->close(); }
bool RecordingLinesPort::isOpen() const { return m_bytes->isOpen(); }
int RecordingLinesPort::portNumber() const { return m_bytes->portNumber(); }
qint64 RecordingLinesPort::bytesWaiting() const { return m_bytes->bytesWaiting(); }
QByteArray RecordingLinesPort::readAll() { return m_bytes->readAll(); }
QString RecordingLinesPort::errorText() const { return m_linesFail ? QStringLiteral("line failed") : m_bytes->errorText(); }

bool RecordingLinesPort::setRts(bool on)
{
    if (m_linesFail || !isOpen())
        return false;
    m_rts = on;
    m_changes.append({portNumber(), u'R', on});
    return true;
}

bool RecordingLinesPort::setDtr(bool on)
{
    if (m_linesFail || !isOpen())
        return false;
    m_dtr = on;
    m_changes.append({portNumber(), u'D', on});
    return true;
}
