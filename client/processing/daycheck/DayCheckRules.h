#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class FlexGrid;

// The day's processing in the day-check window, on its grids alone: the
// automatic punch check, the absence generation, the day statistics and the
// cell colours. Nothing here talks to the server; where a step must store a
// punch, it hands the row to the caller.

// Columns of the punch grid Kqqd.
namespace PunchCol {
constexpr int Xh = 0;     // 序号
constexpr int Bj = 1;     // 标记
constexpr int YgBh = 2;   // 编号
constexpr int Sdsj = 5;   // 实到时间
constexpr int Zt = 6;     // 状态
constexpr int Bcmc = 7;   // 班次名称
constexpr int Kqfs = 8;   // 考勤方式
constexpr int Kqgn = 9;   // 考勤功能
constexpr int Zp = 11;    // 照片
constexpr int Kqsm = 13;  // 考勤说明
constexpr int Xdr = 15;   // 修订人
constexpr int Xdrq = 16;  // 修订日期
constexpr int Jlh = 17;   // 记录号, the punch's record name
} // namespace PunchCol

// Columns of the period grid KqsdQd.
namespace PeriodCol {
constexpr int YgBh = 0;
constexpr int Xm = 1;
constexpr int Bcmc = 2;
constexpr int Kqfs = 3;
constexpr int Kssj = 4;
constexpr int Jssj = 5;
constexpr int Ktq = 6;    // 可提前
constexpr int Kyc = 7;    // 可延迟
constexpr int Xqsd = 8;   // 星期设定
constexpr int Qqzs = 9;   // 缺勤折算
constexpr int Yx = 10;    // 有效
constexpr int Bm = 11;    // 所在部门
} // namespace PeriodCol

// The employee columns of the statistics grid KqtjQd and the per-shift
// grid KqbcQd.
namespace DayStatCol {
constexpr int YgBh = 0;
constexpr int Xm = 1;
} // namespace DayStatCol

// Columns of the absence grid KqqqQd.
namespace AbsenceCol {
constexpr int Xh = 0;
constexpr int YgBh = 1;
constexpr int Xm = 2;
constexpr int Bcmc = 3;
constexpr int Qqlb = 4;
constexpr int Qqzs = 5;
constexpr int Qqsm = 6;
constexpr int Xdr = 7;
constexpr int Xdrq = 8;
} // namespace AbsenceCol

// The absence grid's headers, the field tags of an absence record.
const QStringList &AbsenceHeaders();
// The statistics grid's and the per-shift grid's headers.
const QStringList &DayStatisticsHeaders();
const QStringList &DayShiftHeaders();

// The rotating-shift adjustment marks the punch cell it moved.
inline const QString kMovedShiftColor = QStringLiteral("&H00B5C4FD");

// The limits and defaults of the day's processing, as the window's boxes
// hold them.
struct DayLimits
{
    QString CdXe = QStringLiteral("30"); // 迟到限额, minutes
    QString ZtXe = QStringLiteral("30"); // 早退限额, minutes
    QString QsLb = QStringLiteral("事假"); // 缺省类别
    QString operatorName;                // 修订人 of generated rows
    QString today;                       // 修订日期, "yyyy-MM-dd"
};

// The automatic punch check. Drops the marked rows from the grid (their
// records keep the mark), sorts by time, then marks the rows without an
// employee number, every on-duty punch after another punch of the same
// employee and shift, and every off-duty punch before one. markRow(r) must
// put "删除" into row r's 标记 cell and store it (the window's cell click);
// the check only hands it unmarked rows. `yield` runs after the sort.
// Returns the number of rows handed to markRow.
int AutoCheckPunches(FlexGrid &Kqqd, const std::function<void(int row)> &markRow,
                     const std::function<void()> &yield = {});

// Rebuilds the absence grid from the punch grid and the valid periods.
// `moved(row)` is called after the rotating-shift adjustment rebooked the
// punch in that row (it is the grid's current row and the changed cell is
// coloured): the caller stores the punch. `every100` runs after each hundred
// period rows. Returns true when a punch was rebooked, so the operator
// should run the generation again.
bool GenerateAbsences(FlexGrid &KqsdQd, FlexGrid &Kqqd, FlexGrid &KqqqQd, const DayLimits &limits,
                      const std::function<void(int row)> &moved = {},
                      const std::function<void()> &every100 = {});

// Recomputes the statistics grid and the per-shift grid of the day from the
// punches, the valid periods and the absences. The punch grid is left sorted
// by time; overtime punches taken as on or off duty get their 考勤功能 cell
// set (in the grid only). `tooManyShifts` runs for a sixth shift name of one
// employee; `every10` after each ten period rows.
void ComputeDayStatistics(FlexGrid &KqsdQd, FlexGrid &Kqqd, FlexGrid &KqqqQd, FlexGrid &KqtjQd,
                          FlexGrid &KqbcQd, const DayLimits &limits,
                          const std::function<void()> &tooManyShifts = {},
                          const std::function<void()> &yield = {},
                          const std::function<void()> &every10 = {});

// The value a 缺勤折算 cell takes from the amount box: minutes "#0" for
// lateness and early leave, days "#0.0" for every other category.
QString AbsenceAmountText(const QString &amount, const QString &category);

// The whole-item text of a grid: one element per data row, named by its
// record name, holding one element per non-empty cell from firstCol on.
// Rows whose cells from firstCol are all empty give no element. With
// `names` set the rows are numbered by their order among the rows that give
// an element, so the names run 1..n without a gap, and each row's name (""
// for a row left out) is written into cell (row, names->column).
struct RowNames
{
    int column = 0;
};
QString GridItemText(FlexGrid &grid, int firstCol, const RowNames *names = nullptr);

// The pale tints of the cells an operator edits: the punch grid's 标记 on
// every row and 状态, 考勤功能 and 考勤说明 where 状态 is not "正常"; the
// absence grid's category, amount and remark on every row. Each pass ends
// with `yield`.
void ColorKqQd(FlexGrid &Kqqd, const std::function<void()> &yield = {});
void ColorQqQd(FlexGrid &KqqqQd, const std::function<void()> &yield = {});
