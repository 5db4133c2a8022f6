#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class FlexGrid;
class QIODevice;

// The text export of a grid: one line per row, header row first, each
// ended by CR LF, GBK bytes, cells unchanged (nothing is escaped: the
// programs that import these files expect the bare texts).

// The separator choices of the export, in the order the list offers them.
const QStringList &ExportSeparatorNames();

// The field width of the padded layout for a column of this many twips.
int PaddedFieldWidth(int colTwips);
// A text's width in character columns: 1 for an ASCII code, 2 for the rest.
int DisplayColumns(const QString &text);
// The field widths the padded layout writes, column by column: the column's
// own width, widened where a value is as wide or wider. A column is fitted to
// its texts in pixels, and a text of narrow glyphs that count two (a name
// with "·") can need more characters than that width gives; it would run
// into the next field, and a program importing by position would cut both.
QList<int> PaddedFieldWidths(const FlexGrid &grid);

// Writes every row and column of the grid in the layout the separator name
// chooses; any other name (the empty one included) pads to the column
// widths (PaddedFieldWidths). False when a write fails; the lines before
// stay written.
bool WriteGridText(const FlexGrid &grid, const QString &separatorName, QIODevice &out);

// Today's date as "yyMMdd" followed by "清单.txt".
QString DefaultExportName(const QDate &today);
