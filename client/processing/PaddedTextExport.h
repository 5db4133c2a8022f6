#pragma once

#include <QByteArray>
#include <QString>

class FlexGrid;

// A grid as a text file of blank-padded columns: one GBK line per grid row,
// the header row first, CR LF after every line, no separators. Other
// programs read these files by character positions, so the widths follow
// the on-screen column widths by one fixed rule.

// The characters a column of `twips` takes: (twips + 99) / 100 + 2, rounded
// to the nearest whole number with halves to the even neighbour.
int PaddedColumnChars(int twips);
// Positions a text takes: a character from 1 to 127 one, any other two.
int PaddedTextChars(const QString &text);
// The cell followed by blanks up to `width` positions; a text as wide as
// that or wider stands alone.
QString PaddedCell(const QString &text, int width);
QByteArray PaddedTextBytes(const FlexGrid &grid);
// Writes the whole file, replacing one of that name; false when it could not
// be written (an old file then stays as it was).
bool WritePaddedText(const FlexGrid &grid, const QString &path);
