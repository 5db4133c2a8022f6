#include "DeviceTable.h"

#include <ClientConfig.h>
#include <QtSerialPort.h>

OutputRef FindOutput(const SettingsAccess &table, const QString &name)
{
    for (int row = kFirstDevice; row <= kLastDevice; ++row)
        for (int k = 1; k <= 2; ++k)
            if (table.deviceCell(row, OutputNameCol(k)) == name)
                return {row, k};
    return {};
}

bool OutputPortOpen(const SettingsAccess &table, int row)
{
    const QString port = table.deviceCell(row, DevCol::Port);
    if (port.isEmpty())
        return false;
    for (int r = kFirstDevice; r <= kLastDevice; ++r)
        if (table.deviceCell(r, DevCol::Port) == port && table.deviceCell(r, DevCol::Status) == kPortOpen)
            return true;
    return false;
}

int ComPortNumber(const QString &portText)
{
    const QString upper = portText.trimmed().toUpper();
    if (!upper.startsWith(u"COM"))
        return 0;
    bool ok = false;
    const int n = upper.mid(3).trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString SerialDeviceFor(const SettingsAccess &table, int portNumber)
{
    for (int row = kFirstDevice; row <= kLastDevice; ++row) {
        const QString path = table.deviceCell(row, DevCol::Device).trimmed();
        if (!path.isEmpty() && ComPortNumber(table.deviceCell(row, DevCol::Port)) == portNumber)
            return path;
    }
    return DefaultSerialDevice(portNumber);
}
