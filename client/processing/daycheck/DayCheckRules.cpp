#include "DayCheckRules.h"

#include <QHash>
#include <QPair>

#include <algorithm>

#include <ClientTagText.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <GridStats.h>
#include <Numbers.h>
#include <PunchRules.h>

#include <QStringList>
#include <QTime>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kOn = u"上班"_s;
const QString kOff = u"下班"_s;
const QString kOvertime = u"加班"_s;

QString Cell(const FlexGrid &g, int r, int c) { return g.TextMatrix(r, c); }

// Makes (r, c) the current cell and the whole selection.
void MoveTo(FlexGrid &g, int r, int c)
{
    g.setCol(c);
    g.setRow(r);
    g.setColSel(c);
    g.setRowSel(r);
}

void Mark(FlexGrid &g, int r, int c, const QString &bgr)
{
    MoveTo(g, r, c);
    g.setCellBackColor(r, c, FlexGrid::ColorFromBgrText(bgr));
}

// Tints one column's cells in the given rows (ascending) and leaves the
// cursor, the selection and the scrolling as moving onto each cell in turn
// did. Each move scrolled the grid to its cell and, on a desktop, asked the
// X server where the pointer was: a round trip per row. Down one column a
// move either finds its cell in view or scrolls it to the bottom edge, after
// which every later cell lies below the view again; so the grid ends where
// the moves to the first cell and to the last take it.
void TintRows(FlexGrid &g, const QList<int> &rows, int c, const QString &bgr)
{
    if (rows.isEmpty())
        return;
    const QColor color = FlexGrid::ColorFromBgrText(bgr);
    for (int r : rows)
        g.setCellBackColor(r, c, color);
    MoveTo(g, rows.front(), c);
    MoveTo(g, rows.back(), c);
}

// A cell total: read, add, written back in the column's format, so the sum
// is rounded to its format after every addition as the stored files show.
void AddTo(FlexGrid &g, int r, int c, double amount, const QString &pattern)
{
    const double sum = NumberValue(g.TextMatrix(r, c)) + amount;
    g.setTextMatrix(r, c, FormatFixed(qint64(std::llround(sum * 10000.0)), pattern));
}

QString Fixed(double value, const QString &pattern)
{
    return FormatFixed(qint64(std::llround(value * 10000.0)), pattern);
}

// Hours of a time of day; none for a text that is no time of day, whose
// update is then skipped.
std::optional<double> Hours(const QString &t)
{
    QTime time = QTime::fromString(t, u"HH:mm:ss"_s);
    if (!time.isValid())
        time = QTime::fromString(t, u"H:mm:ss"_s);
    if (!time.isValid())
        return std::nullopt;
    return time.hour() + time.minute() / 60.0 + time.second() / 3600.0;
}

// Minutes late or early as the statistics count them: never below 0, and
// no more than a positive limit. A negative limit would turn every lateness
// into negative minutes, so only a positive one caps.
double CappedMinutes(double amount, const QString &limitText)
{
    if (amount < 0)
        amount = 0;
    const double limit = NumberValue(limitText);
    if (limit > 0 && limit < amount)
        amount = limit;
    return amount;
}

double CappedDays(double amount)
{
    return amount < 0 ? 0 : (amount > 1 ? 1 : amount);
}

void SortByTime(FlexGrid &Kqqd)
{
    if (Kqqd.Rows() < 2)
        return;
    Kqqd.setRow(1);
    Kqqd.setCol(PunchCol::Sdsj);
    Kqqd.setRowSel(Kqqd.Rows() - 1);
    Kqqd.setColSel(PunchCol::Sdsj);
    Kqqd.Sort(FlexSortMode::GenericAscending);
}

bool Usable(const FlexGrid &Kqqd, int k) { return Cell(Kqqd, k, PunchCol::Bj).isEmpty(); }

// The data rows of a grid by the text of one column, each list in row
// order: the rows of one employee in the order a walk over the whole grid
// meets them. The day's steps look an employee's rows up here instead of
// walking every row of the day for every period, which made them grow with
// the square of the staff. The steps change neither the employee numbers
// nor the order of the rows while they use such a list.
class RowsByColumn
{
public:
    RowsByColumn(const FlexGrid &g, int col)
    {
        for (int r = 1; r < g.Rows(); ++r)
            m_rows[Cell(g, r, col)].append(r);
    }
    const QList<int> &of(const QString &text) const
    {
        static const QList<int> none;
        const auto it = m_rows.constFind(text);
        return it == m_rows.cend() ? none : *it;
    }

private:
    QHash<QString, QList<int>> m_rows;
};

} // namespace

const QStringList &AbsenceHeaders()
{
    static const QStringList h{u"序号"_s, u"编号"_s, u"姓名"_s, u"班次名称"_s, u"缺勤类别"_s,
                               u"缺勤折算"_s, u"缺勤说明"_s, u"修订人"_s, u"修订日期"_s};
    return h;
}

const QStringList &DayStatisticsHeaders()
{
    static const QStringList h{u"编号"_s,     u"姓名"_s,     u"出勤次数"_s, u"在岗时间"_s, u"工作时间"_s,
                               u"加班次数"_s, u"加班小时"_s, u"迟到次数"_s, u"迟到分钟"_s, u"早退次数"_s,
                               u"早退分钟"_s, u"事假次数"_s, u"事假天数"_s, u"病假次数"_s, u"病假天数"_s,
                               u"缺勤次数"_s, u"缺勤天数"_s, u"脱岗统计"_s};
    return h;
}

const QStringList &DayShiftHeaders()
{
    static const QStringList h = [] {
        QStringList out{u"编号"_s, u"姓名"_s};
        for (int k = 1; k <= 5; ++k)
            for (const char16_t *name : {u"名称", u"次数", u"时间", u"在岗"})
                out << QString::fromUtf16(name) + QString::number(k);
        return out;
    }();
    return h;
}

int AutoCheckPunches(FlexGrid &Kqqd, const std::function<void(int)> &markRow, const std::function<void()> &yield)
{
    Kqqd.setTag(QString());
    for (int i = Kqqd.Rows(); i >= 2; --i)
        if (!Cell(Kqqd, i - 1, PunchCol::Bj).isEmpty())
            Kqqd.RemoveItem(i - 1);
    SortByTime(Kqqd);
    if (yield)
        yield();

    int marked = 0;
    auto mark = [&](int r) {
        ++marked;
        if (markRow)
            markRow(r);
    };
    const int last = Kqqd.Rows() - 1;
    // The grid keeps its last data row even when it is marked; the toggle of
    // the cell click would take that mark off again, so marked rows are
    // never handed on.
    for (int i = 1; i <= last; ++i)
        if (Usable(Kqqd, i) && Cell(Kqqd, i, PunchCol::YgBh).isEmpty())
            mark(i);
    // Each row is compared with the rows of its own employee and shift only
    // (a marking changes neither), in the order a walk over the whole grid
    // would meet them, instead of with every other row of the day.
    QHash<QPair<QString, QString>, QList<int>> groups;
    for (int i = 1; i <= last; ++i)
        groups[{Cell(Kqqd, i, PunchCol::YgBh), Cell(Kqqd, i, PunchCol::Bcmc)}].append(i);
    const auto same = [&](int i, const QString &e, const QString &s) {
        return Cell(Kqqd, i, PunchCol::YgBh) == e && Cell(Kqqd, i, PunchCol::Bcmc) == s;
    };
    // An off-duty punch never condemns a later on-duty punch, nor an on-duty
    // punch an earlier off-duty one: a night shift's day holds the morning's
    // off-duty punch before the evening's on-duty punch of the same shift,
    // and both are right.
    for (int i = 1; i <= last; ++i) {
        if (!Usable(Kqqd, i) || Cell(Kqqd, i, PunchCol::Kqgn) == kOff)
            continue;
        const QString e = Cell(Kqqd, i, PunchCol::YgBh), s = Cell(Kqqd, i, PunchCol::Bcmc);
        const QList<int> rows = groups.value({e, s});
        for (auto j = std::upper_bound(rows.cbegin(), rows.cend(), i); j != rows.cend(); ++j)
            if (Usable(Kqqd, *j) && same(*j, e, s) && Cell(Kqqd, *j, PunchCol::Kqgn) == kOn)
                mark(*j);
    }
    for (int i = last; i >= 1; --i) {
        if (!Usable(Kqqd, i) || Cell(Kqqd, i, PunchCol::Kqgn) == kOn)
            continue;
        const QString e = Cell(Kqqd, i, PunchCol::YgBh), s = Cell(Kqqd, i, PunchCol::Bcmc);
        const QList<int> rows = groups.value({e, s});
        for (auto j = std::lower_bound(rows.cbegin(), rows.cend(), i); j != rows.cbegin();) {
            --j;
            if (Usable(Kqqd, *j) && same(*j, e, s) && Cell(Kqqd, *j, PunchCol::Kqgn) == kOff)
                mark(*j);
        }
    }
    return marked;
}

namespace {

void AddAbsenceRow(FlexGrid &KqqqQd, const FlexGrid &KqsdQd, int p, const QString &category,
                   const QString &amount, const QString &note, const DayLimits &limits)
{
    if (!Cell(KqqqQd, KqqqQd.Rows() - 1, AbsenceCol::Xh).isEmpty())
        KqqqQd.setRows(KqqqQd.Rows() + 1);
    const int r = KqqqQd.Rows() - 1;
    const QString cells[] = {QString::number(r),
                             Cell(KqsdQd, p, PeriodCol::YgBh),
                             Cell(KqsdQd, p, PeriodCol::Xm),
                             Cell(KqsdQd, p, PeriodCol::Bcmc),
                             category,
                             amount,
                             note,
                             limits.operatorName,
                             limits.today};
    for (int c = 0; c < 9; ++c)
        KqqqQd.setTextMatrix(r, c, cells[c]);
}

// Early leave (rule A) and lateness (rule B) share their shape: the
// period's allowance, or the limit when that is smaller.
void AddMissingPunch(FlexGrid &KqqqQd, const FlexGrid &KqsdQd, int p, const DayLimits &limits, bool early)
{
    const qint64 m = RoundHalfEven(NumberValue(Cell(KqsdQd, p, early ? PeriodCol::Ktq : PeriodCol::Kyc)));
    const QString limitText = early ? limits.ZtXe : limits.CdXe;
    const double limit = NumberValue(limitText);
    const QString head = early ? u"没有下班考勤纪录,默认为早退,"_s : u"没有上班考勤纪录,默认为迟到,"_s;
    // A negative limit caps nothing, as in the day statistics.
    const bool capped = limit > 0 && limit < double(m);
    AddAbsenceRow(KqqqQd, KqsdQd, p, early ? u"早退"_s : u"迟到"_s,
                  capped ? limitText : QString::number(m),
                  head + (capped ? u"使用限额分钟数"_s
                                 : (early ? u"使用时段中可提前分钟数"_s : u"使用时段中可延迟分钟数"_s)),
                  limits);
}

// The first usable overtime punch of the employee beyond the period's edge
// that may serve as its on-duty (or off-duty) punch.
int OvertimeCandidate(const FlexGrid &Kqqd, const QList<int> &rowsOfE, const QString &e, const QString &edge,
                      bool onDuty)
{
    for (int k : rowsOfE) {
        if (!Usable(Kqqd, k) || Cell(Kqqd, k, PunchCol::YgBh) != e || Cell(Kqqd, k, PunchCol::Kqfs) != kOvertime)
            continue;
        const QString t = Cell(Kqqd, k, PunchCol::Sdsj), f = Cell(Kqqd, k, PunchCol::Kqgn);
        const bool beyond = onDuty ? t < edge : t > edge;
        if (beyond && (f.isEmpty() || f == (onDuty ? kOn : kOff)))
            return k;
    }
    return 0;
}

} // namespace

bool GenerateAbsences(FlexGrid &KqsdQd, FlexGrid &Kqqd, FlexGrid &KqqqQd, const DayLimits &limits,
                      const std::function<void(int)> &moved, const std::function<void()> &every100)
{
    KqqqQd.setRows(2);
    for (int c = 0; c < KqqqQd.Cols(); ++c)
        KqqqQd.setTextMatrix(1, c, QString());
    bool adjusted = false;
    const RowsByColumn punchesOf(Kqqd, PunchCol::YgBh), periodsOf(KqsdQd, PeriodCol::YgBh);

    const int periods = KqsdQd.Rows();
    for (int p = 1; p < periods; ++p) {
        if (!Cell(KqsdQd, p, PeriodCol::Yx).isEmpty()) {
            const QString e = Cell(KqsdQd, p, PeriodCol::YgBh), s = Cell(KqsdQd, p, PeriodCol::Bcmc);
            const QString t1 = Cell(KqsdQd, p, PeriodCol::Kssj), t2 = Cell(KqsdQd, p, PeriodCol::Jssj);
            const QString method = Cell(KqsdQd, p, PeriodCol::Kqfs);
            const QList<int> &mine = punchesOf.of(e);
            bool found = false;
            int on = 0, off = 0;
            for (int k : mine) {
                if (on > 0 && off > 0)
                    break;
                if (!Usable(Kqqd, k) || Cell(Kqqd, k, PunchCol::Bcmc) != s || Cell(Kqqd, k, PunchCol::YgBh) != e)
                    continue;
                found = true;
                const QString f = Cell(Kqqd, k, PunchCol::Kqgn);
                if (f == kOn)
                    on = k;
                else if (f == kOff)
                    off = k;
            }
            if (found && on == 0) {
                if (int k = OvertimeCandidate(Kqqd, mine, e, t1, true)) {
                    Kqqd.setTextMatrix(k, PunchCol::Kqgn, kOn);
                    on = k;
                }
            }
            if (found && off == 0) {
                if (int k = OvertimeCandidate(Kqqd, mine, e, t2, false)) {
                    Kqqd.setTextMatrix(k, PunchCol::Kqgn, kOff);
                    off = k;
                }
            }
            if (found && on > 0 && off == 0 && method == u"倒班"_s) {
                for (int j : mine) {
                    if (!Usable(Kqqd, j) || Cell(Kqqd, j, PunchCol::YgBh) != e
                        || Cell(Kqqd, j, PunchCol::Kqgn) != kOff || !(Cell(Kqqd, j, PunchCol::Sdsj) > t1))
                        continue;
                    const QString x = Cell(Kqqd, j, PunchCol::Bcmc);
                    int changed = 0;
                    for (int q : periodsOf.of(e)) {
                        if (changed != 0)
                            break;
                        if (Cell(KqsdQd, q, PeriodCol::Yx).isEmpty() || Cell(KqsdQd, q, PeriodCol::YgBh) != e
                            || Cell(KqsdQd, q, PeriodCol::Bcmc) != x)
                            continue;
                        if (Cell(KqsdQd, q, PeriodCol::Kssj) == t1) {
                            Kqqd.setTextMatrix(on, PunchCol::Bcmc, x);
                            changed = on;
                        } else if (Cell(KqsdQd, q, PeriodCol::Jssj) == t2) {
                            Kqqd.setTextMatrix(j, PunchCol::Bcmc, s);
                            changed = j;
                        }
                    }
                    if (changed) {
                        Mark(Kqqd, changed, PunchCol::Bcmc, kMovedShiftColor);
                        if (moved)
                            moved(changed);
                        adjusted = true;
                        found = false;
                        off = 0;
                        break;
                    }
                }
            }
            const bool sameDay = t1 < t2;
            if (found) {
                if (on > 0 && off == 0 && sameDay)
                    AddMissingPunch(KqqqQd, KqsdQd, p, limits, true);
                else if (on == 0 && off > 0 && sameDay)
                    AddMissingPunch(KqqqQd, KqsdQd, p, limits, false);
                else if (on == 0 && off == 0)
                    AddAbsenceRow(KqqqQd, KqsdQd, p, limits.QsLb,
                                  Fixed(NumberValue(Cell(KqsdQd, p, PeriodCol::Qqzs)) / 2, u"#0.0"_s),
                                  u"不能判断上班下班,有中途考勤纪录，默认"_s + limits.QsLb + u",应该确定"_s, limits);
            } else if (method == u"常规"_s || method == u"登记"_s) {
                AddAbsenceRow(KqqqQd, KqsdQd, p, limits.QsLb,
                              Fixed(NumberValue(Cell(KqsdQd, p, PeriodCol::Qqzs)), u"#0.0"_s),
                              u"没有任何考勤纪录,默认为"_s + limits.QsLb, limits);
            }
        }
        if (p % 100 == 0 && every100)
            every100();
    }
    return adjusted;
}

namespace {

constexpr int kAttended = 2, kPresent = 3, kScheduled = 4, kOvertimeCount = 5, kOvertimeHours = 6,
              kLateCount = 7, kLateMinutes = 8, kEarlyCount = 9, kEarlyMinutes = 10, kPersonalCount = 11,
              kPersonalDays = 12, kSickCount = 13, kSickDays = 14, kAbsentCount = 15, kAbsentDays = 16,
              kAway = 17;

// The categories that count into a pair of columns: a count and an
// amount in minutes (1 capped by 迟到限额, 2 by 早退限额) or in days (0).
struct AbsenceCount
{
    const char16_t *category;
    int countCol;
    int amountCol;
    int minutes;
};
constexpr AbsenceCount kAbsenceCounts[] = {{u"迟到", kLateCount, kLateMinutes, 1},
                                           {u"早退", kEarlyCount, kEarlyMinutes, 2},
                                           {u"事假", kPersonalCount, kPersonalDays, 0},
                                           {u"病假", kSickCount, kSickDays, 0},
                                           {u"旷工", kAbsentCount, kAbsentDays, 0}};

const AbsenceCount *CountOf(const QString &category)
{
    for (const AbsenceCount &n : kAbsenceCounts)
        if (category == QStringView(n.category))
            return &n;
    return nullptr;
}

void AddHours(FlexGrid &g, int r, int c, std::optional<double> amount)
{
    if (amount)
        AddTo(g, r, c, *amount, u"#0.0"_s);
}

std::optional<double> Minus(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return std::nullopt;
    return *a - *b;
}

// Present and scheduled hours of one period into the two columns given.
void AddPeriodHours(FlexGrid &g, int r, int presentCol, int scheduledCol, const QString &t1, const QString &t2,
                    int on, const QString &onTime, int off, const QString &offTime)
{
    if (t1 < t2) {
        if (on > 0 && off > 0)
            AddHours(g, r, presentCol, Minus(Hours(offTime), Hours(onTime)));
        AddHours(g, r, scheduledCol, Minus(Hours(t2), Hours(t1)));
        return;
    }
    if (on > 0) {
        AddHours(g, r, presentCol, Minus(24.0, Hours(onTime)));
        AddHours(g, r, scheduledCol, Minus(24.0, Hours(t1)));
    }
    if (off > 0) {
        AddHours(g, r, presentCol, Hours(offTime));
        AddHours(g, r, scheduledCol, Hours(t2));
    }
}

} // namespace

void ComputeDayStatistics(FlexGrid &KqsdQd, FlexGrid &Kqqd, FlexGrid &KqqqQd, FlexGrid &KqtjQd, FlexGrid &KqbcQd,
                          const DayLimits &limits, const std::function<void()> &tooManyShifts,
                          const std::function<void()> &yield, const std::function<void()> &every10)
{
    for (int r = 1; r < KqtjQd.Rows(); ++r) {
        KqbcQd.setTextMatrix(r, 0, Cell(KqtjQd, r, 0));
        KqbcQd.setTextMatrix(r, 1, Cell(KqtjQd, r, 1));
        for (int c = 2; c < KqtjQd.Cols(); ++c)
            KqtjQd.setTextMatrix(r, c, QString());
        for (int c = 2; c < KqbcQd.Cols(); ++c)
            KqbcQd.setTextMatrix(r, c, QString());
    }
    SortByTime(Kqqd);
    if (yield)
        yield();

    // After the sort: the lists hold the rows in time order.
    const RowsByColumn punchesOf(Kqqd, PunchCol::YgBh), absencesOf(KqqqQd, AbsenceCol::YgBh);
    // The first statistics row of each employee number.
    QHash<QString, int> statRow;
    for (int r = KqtjQd.Rows() - 1; r >= 1; --r)
        statRow.insert(Cell(KqtjQd, r, 0), r);
    static const QStringList attendedCategories{u"出差"_s, u"换休"_s, u"培训"_s, u"特班"_s, u"施工"_s};

    QString overtimeEmployee;
    for (int p = 1; p < KqsdQd.Rows(); ++p) {
        if (!Cell(KqsdQd, p, PeriodCol::Yx).isEmpty()) {
            const QString s = Cell(KqsdQd, p, PeriodCol::Bcmc), e = Cell(KqsdQd, p, PeriodCol::YgBh);
            const QString t1 = Cell(KqsdQd, p, PeriodCol::Kssj), t2 = Cell(KqsdQd, p, PeriodCol::Jssj);
            if (e != overtimeEmployee)
                overtimeEmployee.clear();
            const int R = statRow.value(e, 0);
            if (R > 0) {
                bool found = false, overtimeSeen = false;
                int on = 0, off = 0;
                QString onTime, offTime, oa, ob;
                for (int k : punchesOf.of(e)) {
                    if (!Usable(Kqqd, k))
                        continue;
                    const QString time = Cell(Kqqd, k, PunchCol::Sdsj);
                    if (Cell(Kqqd, k, PunchCol::YgBh) == e && Cell(Kqqd, k, PunchCol::Bcmc) == s) {
                        if (!found) {
                            AddTo(KqtjQd, R, kAttended, 1, u"#0"_s);
                            found = true;
                        }
                        const QString f = Cell(Kqqd, k, PunchCol::Kqgn), state = Cell(Kqqd, k, PunchCol::Zt);
                        if (f == kOn && on == 0) {
                            on = k;
                            onTime = time;
                            if (state == u"迟到"_s) {
                                AddTo(KqtjQd, R, kLateCount, 1, u"#0"_s);
                                AddTo(KqtjQd, R, kLateMinutes,
                                      CappedMinutes(CompuMin(onTime) - CompuMin(t1), limits.CdXe), u"#0"_s);
                            }
                        }
                        if (f == kOff && off == 0) {
                            off = k;
                            offTime = time;
                            if (state == u"早退"_s) {
                                AddTo(KqtjQd, R, kEarlyCount, 1, u"#0"_s);
                                AddTo(KqtjQd, R, kEarlyMinutes,
                                      CappedMinutes(CompuMin(t2) - CompuMin(offTime), limits.ZtXe), u"#0"_s);
                            }
                        }
                    }
                    if (Cell(Kqqd, k, PunchCol::YgBh) == e && Cell(Kqqd, k, PunchCol::Kqfs) == kOvertime) {
                        QString f = Cell(Kqqd, k, PunchCol::Kqgn);
                        if (on == 0 && off == 0 && (f == kOn || f.isEmpty())) {
                            oa = time;
                            if (time < t1) {
                                Kqqd.setTextMatrix(k, PunchCol::Kqgn, kOn);
                                f = kOn;
                                on = k;
                                onTime = time;
                            }
                        }
                        if (on > 0 && off == 0 && (f == kOff || f.isEmpty())) {
                            ob = time;
                            if (time > t2) {
                                Kqqd.setTextMatrix(k, PunchCol::Kqgn, kOff);
                                off = k;
                                offTime = time;
                            }
                        }
                        overtimeSeen = true;
                    }
                    if (on > 0 && off > 0 && found)
                        break;
                }
                if (overtimeEmployee.isEmpty() && overtimeSeen && !found && !oa.isEmpty() && !ob.isEmpty()) {
                    overtimeEmployee = e;
                    AddTo(KqtjQd, R, kOvertimeCount, 1, u"#0"_s);
                    std::optional<double> hours = Minus(Hours(ob), Hours(oa));
                    // The day's punches come in time order, so only a span
                    // that really passes midnight takes the day's 24 hours;
                    // adding them to every span of a night period would
                    // count 27 hours for three.
                    if (hours && *hours < 0 && !(t1 < t2))
                        *hours += 24;
                    AddHours(KqtjQd, R, kOvertimeHours, hours);
                }
                if (found) {
                    AddPeriodHours(KqtjQd, R, kPresent, kScheduled, t1, t2, on, onTime, off, offTime);
                    int group = 0;
                    for (int k = 1; k <= 5 && group == 0; ++k) {
                        const QString name = Cell(KqbcQd, R, 4 * k - 2);
                        if (name.isEmpty() || name == s)
                            group = k;
                    }
                    if (group == 0) {
                        if (tooManyShifts)
                            tooManyShifts();
                    } else {
                        const int c = 4 * group - 2;
                        KqbcQd.setTextMatrix(R, c, s);
                        if (on > 0)
                            AddTo(KqbcQd, R, c + 1, 0.5, u"#0.0"_s);
                        if (off > 0)
                            AddTo(KqbcQd, R, c + 1, 0.5, u"#0.0"_s);
                        AddPeriodHours(KqbcQd, R, c + 3, c + 2, t1, t2, on, onTime, off, offTime);
                    }
                }
                for (int a : absencesOf.of(e)) {
                    if (Cell(KqqqQd, a, AbsenceCol::YgBh) != e || Cell(KqqqQd, a, AbsenceCol::Bcmc) != s)
                        continue;
                    const QString category = Cell(KqqqQd, a, AbsenceCol::Qqlb);
                    const double x = NumberValue(Cell(KqqqQd, a, AbsenceCol::Qqzs));
                    if (const AbsenceCount *n = CountOf(category)) {
                        AddTo(KqtjQd, R, n->countCol, 1, u"#0"_s);
                        const double amount = n->minutes ? CappedMinutes(x, n->minutes == 1 ? limits.CdXe : limits.ZtXe)
                                                         : CappedDays(x);
                        AddTo(KqtjQd, R, n->amountCol, amount, n->minutes ? u"#0"_s : u"#0.0"_s);
                    } else if (attendedCategories.contains(category)) {
                        AddTo(KqtjQd, R, kAttended, 1, u"#0"_s);
                    }
                }
            }
        }
        if (p % 10 == 0 && every10)
            every10();
    }

    for (int r = 1; r < KqtjQd.Rows(); ++r) {
        for (int c = 2; c < KqtjQd.Cols(); ++c)
            if (NumberValue(Cell(KqtjQd, r, c)) == 0)
                KqtjQd.setTextMatrix(r, c, QString());
        const double days = NumberValue(Cell(KqtjQd, r, kPersonalDays)) + NumberValue(Cell(KqtjQd, r, kSickDays))
                            + NumberValue(Cell(KqtjQd, r, kAbsentDays));
        const double minutes = days * 8 * 60 + NumberValue(Cell(KqtjQd, r, kLateMinutes))
                               + NumberValue(Cell(KqtjQd, r, kEarlyMinutes));
        KqtjQd.setTextMatrix(r, kAway, Fixed(minutes / 60, u"#0.0"_s));
    }
}

QString AbsenceAmountText(const QString &amount, const QString &category)
{
    const bool minutes = category == u"迟到"_s || category == u"早退"_s;
    return Fixed(NumberValue(amount), minutes ? u"#0"_s : u"#0.0"_s);
}

namespace {

// Whether each row's element can go at the end of the item text as it
// stands, without the search for an element of its name the general write
// makes (which, over a growing text, made a save grow with the square of
// the rows). The row names are distinct numbers, so the text can hold
// "<name>" already only where a cell or a title holds "<", or where a title
// is itself a number; then the general write decides, as before.
bool RowsAppendPlainly(const FlexGrid &grid, int firstCol)
{
    for (int c = firstCol; c < grid.Cols(); ++c) {
        const QString title = TrimText(grid.TextMatrix(0, c));
        if (title.contains(u'<') || (!title.isEmpty() && DigitsOnly(title) == title))
            return false;
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, c).contains(u'<'))
                return false;
    }
    return true;
}

} // namespace

QString GridItemText(FlexGrid &grid, int firstCol, const RowNames *names)
{
    QString text;
    int n = 0;
    const bool plainly = RowsAppendPlainly(grid, firstCol);
    for (int r = 1; r < grid.Rows(); ++r) {
        QString record;
        for (int c = firstCol; c < grid.Cols(); ++c)
            record = ClientSetTagValue(record, grid.TextMatrix(0, c), grid.TextMatrix(r, c));
        QString name;
        if (!record.isEmpty()) {
            name = QString::number(names ? ++n : r);
            // What the general write does with an element it does not find:
            // after the text's last ">", which ends the text here.
            if (plainly)
                text += (text.isEmpty() ? QString() : u"\r\n"_s) + u'<' + name + u'>' + record + u"</"_s + name + u'>';
            else
                text = ClientSetTagValue(text, name, record);
        }
        if (names)
            grid.setTextMatrix(r, names->column, name);
    }
    return text;
}

void ColorKqQd(FlexGrid &Kqqd, const std::function<void()> &yield)
{
    struct Pass
    {
        int col;
        const char16_t *color;
        bool everyRow;
    };
    static constexpr Pass passes[] = {{PunchCol::Bj, u"&H00DBD9DF", true},
                                      {PunchCol::Zt, u"&H00FCFCE2", false},
                                      {PunchCol::Kqgn, u"&H00cffcE2", false},
                                      {PunchCol::Kqsm, u"&H00D5E3E0", false}};
    for (const Pass &pass : passes) {
        QList<int> rows;
        for (int i = 1; i <= Kqqd.Rows() - 1; ++i)
            if (pass.everyRow || Cell(Kqqd, i, PunchCol::Zt) != u"正常"_s)
                rows.append(i);
        TintRows(Kqqd, rows, pass.col, QString::fromUtf16(pass.color));
        if (yield)
            yield();
    }
    Kqqd.setCol(1);
}

void ColorQqQd(FlexGrid &KqqqQd, const std::function<void()> &yield)
{
    static constexpr std::pair<int, const char16_t *> passes[] = {
        {AbsenceCol::Qqlb, u"&H00FCFCE2"}, {AbsenceCol::Qqzs, u"&H00cffcE2"}, {AbsenceCol::Qqsm, u"&H00D5E3E0"}};
    for (const auto &[col, color] : passes) {
        QList<int> rows;
        for (int i = 1; i <= KqqqQd.Rows() - 1; ++i)
            rows.append(i);
        TintRows(KqqqQd, rows, col, QString::fromUtf16(color));
        if (yield)
            yield();
    }
    KqqqQd.setCol(1);
}
