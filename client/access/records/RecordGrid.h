#pragma once

#include <QString>

class FlexGrid;
class QWidget;

// Records in grids: row 0 of the grid holds the field tags, each further row
// one record, and a key column (given by index; -1 none) the record name.
// Fields meet columns only through the header texts, used as tag names.

// The value of the first element of the tag, or the fallback when that is
// empty (a missing or empty setting keeps the current one).
QString TagValueOr(const QString &text, const QString &tag, const QString &fallback);

constexpr int kMaxFillRecords = 9999;
// Adds one row per record the field query on file and item finds, up to
// `most` (every one when `most` is below 0: a total over the rows needs them
// all). Records that cannot be read are skipped. A grid whose only data row
// is blank in cells (1, 0) and (1, 1) takes the first record there. Column
// widths are measured as the window `measure` draws.
void FillGridByQuery(const QString &conditions, const QString &file, const QString &item, FlexGrid &grid,
                     const QWidget *measure, int keyCol, int most = kMaxFillRecords);

// Shows the record in the row whose key cell holds the name, else in a new
// last row; fields the record lacks leave their cells empty. A negative key
// column means the column headed "记录号", if any.
void UpdateRecordRow(const QString &recordText, FlexGrid &grid, const QString &recordName, int keyCol);

// The record as a new last row, which becomes the current, selected and
// visible row.
void AppendRecordRow(const QString &recordText, FlexGrid &grid);

// Merges the row into the stored record (fields without a column keep their
// value, an emptied cell removes its field) and writes it back, trying twice.
// 0 saved; 1 not saved (also when the stored record could not be read for any
// reason but its absence, so a time-out never lets the row's columns replace
// the whole record); -1 keyCol not below Cols; -2 no record name, or one of
// blanks only. For -1 and -2 nothing is read or sent.
qint16 SaveGridRow(const QString &file, const QString &item, const QString &recordName, int keyCol,
                   FlexGrid &grid, int row);

// The record text of one data row, all columns; "" outside the data rows.
QString GridRowToRecord(const FlexGrid &grid, int row);

// Moves the rows below up one place, except the cells of keptCol, and drops
// the last row. Rows outside FixedRows..Rows-1 are left alone.
void DeleteGridRow(FlexGrid &grid, qint32 row, int keptCol);

// Replaces each occurrence of search, taking the blanks on both sides of it
// away; "" when text or search is empty. Collapses the line breaks of a value
// into one blank: ReplaceTrim(v, "\r\n", " ").
QString ReplaceTrim(const QString &text, const QString &search, const QString &replacement);
