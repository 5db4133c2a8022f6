#include "PaddedTextExport.h"

#include <FlexGrid.h>
#include <GbkCodec.h>

#include <QSaveFile>

int PaddedColumnChars(int twips)
{
    const int hundredths = twips + 99 + 200;
    const int whole = hundredths / 100;
    const int rest = hundredths % 100;
    if (rest > 50)
        return whole + 1;
    if (rest < 50)
        return whole;
    return whole % 2 == 0 ? whole : whole + 1;
}

int PaddedTextChars(const QString &text)
{
    int n = 0;
    for (const QChar c : text)
        n += (c.unicode() >= 1 && c.unicode() <= 127) ? 1 : 2;
    return n;
}

QString PaddedCell(const QString &text, int width)
{
    const int used = PaddedTextChars(text);
    if (used >= width)
        return text;
    return text + QString(width - used, u' ');
}

QByteArray PaddedTextBytes(const FlexGrid &grid)
{
    QByteArray out;
    for (int r = 0; r < grid.Rows(); ++r) {
        QString line;
        for (int c = 0; c < grid.Cols(); ++c)
            line += PaddedCell(grid.TextMatrix(r, c), PaddedColumnChars(grid.ColWidth(c)));
        out += GbkCodec::encode(line);
        out += "\r\n";
    }
    return out;
}

bool WritePaddedText(const FlexGrid &grid, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(PaddedTextBytes(grid));
    return file.commit();
}
