#pragma once

#include <QString>

class FlexGrid;

// The number a statistic reads from a cell: the leading number of the
// text's ASCII digits and points (signs, separators and letters dropped), or,
// for a text without any, its length, so text columns get statistics too.
double CellNumber(const QString &text);

// The statistics of one column of a grid's data rows (rows 1 to the last),
// as texts ready for the statistics grid; all empty for a grid without data
// rows.
struct ColumnStatistics
{
    QString columns;  // 总列数
    QString rows;     // 总行数
    QString largest;  // 最大值: the first cell holding the largest number
    QString smallest; // 最小值: the first cell holding the smallest number
    QString sum;      // 总合计
    QString mean;     // 平均值, two decimals
    QString deviation; // 均方差: the population standard deviation, two decimals
    QString range;     // 极  差: largest less smallest number
};
ColumnStatistics ComputeColumnStatistics(const FlexGrid &grid, int col);

// The labels of the statistics grid, rows 0 to 7.
const QString *StatisticsLabels();
constexpr int kStatisticsRows = 8;

// A plain number with as many decimals as it has (up to 15 significant
// digits), no grouping: the way the program prints a computed sum.
QString PlainNumber(double value);

// A fixed-point amount of ten-thousandths written with a number pattern of
// digit placeholders ("#0", "#0.00", "#,##0.00", "0.0"): "0" a digit always
// written, "#" one written only when needed, "," grouping by thousands;
// literal characters before and after are kept. An empty pattern writes the
// plain number. Halves round away from zero.
QString FormatFixed(qint64 tenThousandths, const QString &pattern);

// Totals rows "合计" at the bottom of any grid. SetTotal totals, from column 1
// on, every column whose header is one of the comma-separated names of
// `Flist` (whole names, blanks beside the commas left out; an empty header
// is none); CntTotal the columns Sl to El whatever their headers. The row is
// appended when the last row's column 0 is not "合计" yet and reused when it
// is, so several calls complete one row. Each cell's leading number counts
// rounded to four decimals; a cell whose addition would leave the fixed-point
// range is skipped.
void SetTotal(FlexGrid &Grd, const QString &Flist, const QString &fmt);
void CntTotal(FlexGrid &Grd, int Sl, int El, const QString &fmt);
