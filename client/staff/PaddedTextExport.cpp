#include "PaddedTextExport.h"

#include <FlexGrid.h>
#include <GridExport.h>

#include <QBuffer>
#include <QSaveFile>

QByteArray PaddedTextBytes(const FlexGrid &grid)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteGridText(grid, QStringLiteral("空格对齐"), buffer);
    return buffer.data();
}

bool PaddedTextExport(const FlexGrid &grid, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = PaddedTextBytes(grid);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}
