#pragma once

#include <QString>

class FlexGrid;

// The day's absences and statistics on the server. Failures are told in a
// message box, as the window would; nothing is thrown.

// Writes the whole absence grid as the item "缺勤记录" of the day's punch
// file (folder KqxxPath, date "yyyy-MM-dd"). The records are named 1..n in
// row order, rows without any field left out, and each row's 序号 cell takes
// the name of its record, so a later cell edit finds its own record. The
// item is replaced in one write: until that write succeeds the stored
// absences stay as they were. Nothing happens for a date that is not 10
// characters long. True when the day file holds the grid's absences.
bool SaveQqQd(FlexGrid &KqqqQd, const QString &kqxxPath, const QString &date);

// Writes the category, amount, remark and reviser of the grid's current row
// into its stored record (named by the row's 序号); a record that cannot be
// read is left alone.
void SaveQqRec(FlexGrid &KqqqQd, const QString &kqxxPath, const QString &date);

// Replaces the items "当天统计数据" and "当天班次数据" of the day's statistics
// file (folder KqtjLj) with the two grids, records named by row number.
// Returns true when both items were written.
bool SaveDayStatistics(FlexGrid &KqtjQd, FlexGrid &KqbcQd, const QString &kqtjLj, const QString &date);
