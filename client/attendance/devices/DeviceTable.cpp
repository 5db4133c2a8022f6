#include "DeviceTable.h"

#include <ClientConfig.h>

OutputRef FindOutput(const SettingsAccess &table, const QString &name)
{
    for (int row = kFirstDevice; row <= kLastDevice; ++row)
        for (int k = 1; k <= 2; ++k)
            if (table.deviceCell(row, OutputNameCol(k)) == name)
                return {row, k};
    return {};
}
