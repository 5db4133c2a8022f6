#pragma once

#include <QDate>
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

// Writes every row and column of the grid in the layout the separator name
// chooses; any other name (the empty one included) pads to the column
// widths. False when a write fails; the lines before stay written.
bool WriteGridText(const FlexGrid &grid, const QString &separatorName, QIODevice &out);

// Today's date as "yyMMdd" followed by "清单.txt".
QString DefaultExportName(const QDate &today);
