#include "SerialPort.h"

#include <QStringList>

SerialSettings ParseSerialSettings(const QString &text)
{
    SerialSettings s;
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return s;
    const QString parity = parts[1].trimmed().toUpper();
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity))
        return s;
    s.parity = parity[0];
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return s;
    const QString stop = parts[3].trimmed();
    if (stop == u"1" || stop == u"1.5" || stop == u"2")
        s.stopBits = stop.toDouble();
    else
        return s;
    s.valid = true;
    return s;
}
