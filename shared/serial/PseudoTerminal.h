#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair for feeding a "serial line" without hardware: bytes
// written to the master arrive at whoever opened the slave device.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString slaveName() const { return m_slaveName; }
    bool write(const QByteArray &bytes);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName;
};
