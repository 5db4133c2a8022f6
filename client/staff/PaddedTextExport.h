#pragma once

#include <QByteArray>
#include <QString>

class FlexGrid;

// A grid as a text file of padded columns, as the result window's padded
// export writes it (WriteGridText): GBK, one line per row (the title row
// first), each line ended by CR LF, no separators. Each cell is its text
// followed by blanks up to its field's width in GBK bytes: the column's width
// in characters, widened for the whole column where a value is as wide or
// wider, so no value runs into the next field.
QByteArray PaddedTextBytes(const FlexGrid &grid);
// Writes the file anew; false when it could not be written whole.
bool PaddedTextExport(const FlexGrid &grid, const QString &path);
