#include "PaddedTextExport.h"

#include <FlexGrid.h>
#include <GbkCodec.h>

#include <QSaveFile>

int PaddedColumnChars(int twips)
{
    // In hundredths of a character, so the half is found exactly.
    const int hundredths = twips + 99 + 200;
    int chars = hundredths / 100;
    const int rest = hundredths % 100;
    if (rest > 50 || (rest == 50 && chars % 2 != 0))
        ++chars;
    return chars;
}

int PaddedTextWidth(const QString &text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += (c >= 1 && c <= 127) ? 1 : 2;
    return width;
}

QByteArray PaddedTextBytes(const FlexGrid &grid)
{
    QString text;
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col) {
            const QString cell = grid.TextMatrix(row, col);
            const int blanks = PaddedColumnChars(grid.ColWidth(col)) - PaddedTextWidth(cell);
            text += cell;
            if (blanks > 0)
                text += QString(blanks, u' ');
        }
        text += u"\r\n"_qs;
    }
    return GbkCodec::encode(text);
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
