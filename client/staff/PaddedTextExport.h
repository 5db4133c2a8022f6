#pragma once

#include <QByteArray>
#include <QString>

class FlexGrid;

// A grid as a text file of padded columns: GBK, one line per row (the title
// row first), each line ended by CR LF, no separators. Each cell is its text
// followed by blanks up to its column's width in characters, taken from the
// column width in twips; a character from 1 to 127 takes one position, any
// other two; a text as wide as the column or wider stands whole, unpadded.

// The column width in characters for a width in twips: (twips + 99) / 100 + 2,
// rounded to the nearest whole number, a half to the even neighbour.
int PaddedColumnChars(int twips);
// The positions the text takes.
int PaddedTextWidth(const QString &text);
QByteArray PaddedTextBytes(const FlexGrid &grid);
// Writes the file anew; false when it could not be written whole.
bool PaddedTextExport(const FlexGrid &grid, const QString &path);
