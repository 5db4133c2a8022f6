#pragma once

// Grids of the day-check window as the tests fill them: one compact text per
// punch and per period, fields split by "|".
#include <DayCheckRules.h>
#include <FlexGrid.h>

#include <QStringList>

#include <memory>

inline const QStringList kPunchHeaders{"序号", "标记", "编号", "姓名", "所在部门", "实到时间", "状态", "班次名称",
                                       "考勤方式", "考勤功能", "模式", "照片", "日期", "考勤说明", "操作员",
                                       "修订人", "修订日期", "记录号"};
inline const QStringList kPeriodHeaders{"编号", "姓名", "班次名称", "考勤方式", "开始时间", "结束时间",
                                        "可提前", "可延迟", "星期设定", "缺勤折算", "有效", "所在部门"};

inline std::unique_ptr<FlexGrid> HeaderGrid(const QStringList &headers, int rows)
{
    auto g = std::make_unique<FlexGrid>();
    g->setCols(int(headers.size()));
    g->setRows(rows);
    for (int c = 0; c < headers.size(); ++c)
        g->setTextMatrix(0, c, headers[c]);
    return g;
}

// "编号|实到时间|班次名称|考勤功能|状态|考勤方式|标记"; missing parts are empty.
// A day without punches is one empty row.
inline std::unique_ptr<FlexGrid> PunchGrid(const QStringList &punches)
{
    auto g = HeaderGrid(kPunchHeaders, 1 + std::max<int>(1, int(punches.size())));
    for (int i = 0; i < punches.size(); ++i) {
        const QStringList f = punches[i].split(u'|');
        auto at = [&](int k) { return k < f.size() ? f[k] : QString(); };
        const int r = i + 1;
        g->setTextMatrix(r, 0, QString::number(r));
        g->setTextMatrix(r, PunchCol::YgBh, at(0));
        g->setTextMatrix(r, 3, at(0).isEmpty() ? QString() : "员工" + at(0));
        g->setTextMatrix(r, PunchCol::Sdsj, at(1));
        g->setTextMatrix(r, PunchCol::Bcmc, at(2));
        g->setTextMatrix(r, PunchCol::Kqgn, at(3));
        g->setTextMatrix(r, PunchCol::Zt, at(4).isEmpty() ? "正常" : at(4));
        g->setTextMatrix(r, PunchCol::Kqfs, at(5).isEmpty() ? "常规" : at(5));
        g->setTextMatrix(r, PunchCol::Bj, at(6));
        g->setTextMatrix(r, 17, "2605" + QString::number(10 + r) + "080000");
    }
    return g;
}

// "编号|班次名称|考勤方式|开始|结束|可提前|可延迟|缺勤折算"; every period valid
// unless a ninth part "-" says otherwise.
inline std::unique_ptr<FlexGrid> PeriodGrid(const QStringList &periods)
{
    auto g = HeaderGrid(kPeriodHeaders, 1 + int(periods.size()));
    for (int i = 0; i < periods.size(); ++i) {
        const QStringList f = periods[i].split(u'|');
        auto at = [&](int k) { return k < f.size() ? f[k] : QString(); };
        const int r = i + 1;
        g->setTextMatrix(r, 0, at(0));
        g->setTextMatrix(r, 1, "员工" + at(0));
        const int cols[] = {2, 3, 4, 5, 6, 7, 9};
        for (int k = 0; k < 7; ++k)
            g->setTextMatrix(r, cols[k], at(k + 1));
        g->setTextMatrix(r, 8, "1111111");
        g->setTextMatrix(r, 10, at(8) == "-" ? QString() : QStringLiteral("有效"));
        g->setTextMatrix(r, 11, "车间");
    }
    return g;
}

inline std::unique_ptr<FlexGrid> AbsenceGrid(const QStringList &rows = {})
{
    auto g = HeaderGrid(AbsenceHeaders(), 1 + std::max<int>(1, int(rows.size())));
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList f = rows[i].split(u'|');
        for (int c = 0; c < f.size() && c < 9; ++c)
            g->setTextMatrix(i + 1, c, f[c]);
    }
    return g;
}

inline QStringList RowCells(const FlexGrid &g, int r, int from = 0, int to = -1)
{
    QStringList out;
    for (int c = from; c <= (to < 0 ? g.Cols() - 1 : to); ++c)
        out << g.TextMatrix(r, c);
    return out;
}
