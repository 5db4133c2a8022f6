// The absence generation and the day statistics on days of many employees,
// every cell of every grid compared with what the whole-grid walks gave
// (golden/day_steps/<case>.txt, written by the walks before the row lists
// replaced them). The days hold what makes a walk and a look-up part ways:
// an employee listed twice, night shifts, missing and marked punches,
// overtime, rotating shifts rebooked, punches of people without periods.
#include "DayGrids.h"

#include <ClientTagText.h>
#include <DayCheckRules.h>
#include <FlexGrid.h>

#include <QDir>
#include <QFile>
#include <QTime>
#include <QtTest>

namespace {

struct DayShape
{
    int employees = 20;
    quint32 seed = 1;
    int missingPercent = 10; // each on- or off-duty punch left out
    int nightPercent = 0;    // employees on the night shift
    int rotatingPercent = 0; // employees on a rotating shift beside a day shift
    int overtimePercent = 0; // employees with overtime punches
    int twicePercent = 0;    // employees whose periods stand in two places
    bool manyShifts = false; // one employee punches in more shifts than the grid has groups
};

class Dice
{
public:
    explicit Dice(quint32 seed) : m_x(seed) {}
    int below(int n)
    {
        m_x = m_x * 1103515245u + 12345u;
        return int((m_x >> 8) % quint32(n));
    }
    bool percent(int p) { return below(100) < p; }

private:
    quint32 m_x;
};

struct Day
{
    QStringList periods, punches, absences;
};

QString Time(const QString &hhmm, int minutes)
{
    return QTime::fromString(hhmm, "HH:mm").addSecs(minutes * 60).toString("HH:mm:ss");
}

Day MakeDay(const DayShape &shape)
{
    Dice d(shape.seed);
    Day day;
    QStringList later; // the second place of employees listed twice
    struct Shift
    {
        const char *name, *method, *start, *end;
    };
    static constexpr Shift kDay[] = {{"A", "常规", "08:00", "12:00"}, {"B", "常规", "13:00", "17:00"},
                                     {"C", "登记", "09:00", "18:00"}, {"T", "时间", "08:30", "17:30"}};
    static constexpr Shift kNight{"N", "常规", "22:00", "06:00"};
    static constexpr Shift kRotating{"R", "倒班", "08:00", "16:00"};
    // Partners of the rotating shift: one starts with it, one ends with it.
    static constexpr Shift kSameStart{"S", "常规", "08:00", "20:00"};
    static constexpr Shift kSameEnd{"Q", "常规", "12:00", "16:00"};
    for (int e = 0; e < shape.employees; ++e) {
        const QString bh = QString::number(100 + e);
        QList<Shift> shifts;
        if (shape.manyShifts && e == 1) {
            shifts << kDay[0] << kDay[1] << kDay[2] << kDay[3] << kNight << kRotating << kSameStart;
        } else {
            if (d.percent(shape.nightPercent))
                shifts << kNight;
            if (d.percent(shape.rotatingPercent))
                shifts << kRotating << (d.percent(50) ? kSameStart : kSameEnd);
            if (shifts.isEmpty() || d.percent(30))
                shifts << kDay[d.below(4)];
            if (d.percent(25))
                shifts << kDay[d.below(4)]; // at times the same shift twice
        }
        const bool twice = d.percent(shape.twicePercent);
        for (int k = 0; k < shifts.size(); ++k) {
            const Shift &s = shifts.at(k);
            const QString row = bh + "|" + s.name + "|" + s.method + "|" + Time(s.start, 0) + "|" + Time(s.end, 0) + "|"
                                + QString::number(d.below(20)) + "|" + QString::number(d.below(20)) + "|"
                                + (d.percent(50) ? "1" : "0.5") + (d.percent(8) ? "|-" : "");
            (twice && k == shifts.size() - 1 && shifts.size() > 1 ? later : day.periods) << row;
            // Punches: on and off duty with lateness and early leave, some
            // left out, some in between, a few marked deleted.
            auto punch = [&](const QString &time, const QString &shift, const QString &function, const QString &state,
                             const QString &method = QString()) {
                day.punches << bh + "|" + time + "|" + shift + "|" + function + "|" + state + "|" + method + "|"
                                   + (d.percent(5) ? "删除" : "");
            };
            if (!d.percent(shape.missingPercent)) {
                const int m = d.below(40) - 15;
                punch(Time(s.start, m), s.name, "上班", m > 0 ? "迟到" : "正常");
            }
            // A rotating shift's own off-duty punch is mostly missing: its
            // evening punch went to the partner shift.
            const bool rotating = QByteArray(s.name) == "R";
            if (!d.percent(rotating ? 70 : shape.missingPercent)) {
                const int m = d.below(40) - 25;
                punch(Time(s.end, m), s.name, "下班", m < 0 ? "早退" : "正常");
            }
            if (d.percent(10))
                punch(Time(s.start, 90 + d.below(60)), s.name, "未知", "正常");
            // A rotating shift's evening punch booked to its partner.
            if (rotating && d.percent(70))
                punch(Time(s.end, d.below(10)), d.percent(50) ? "S" : "Q", "下班", "正常");
        }
        if (d.percent(shape.overtimePercent)) {
            day.punches << bh + "|" + Time("06:30", d.below(60)) + "||" + (d.percent(50) ? "" : "上班") + "||加班|";
            day.punches << bh + "|" + Time("19:00", d.below(180)) + "||" + (d.percent(50) ? "" : "下班") + "||加班|";
        }
        // Manual absences the statistics count.
        if (d.percent(15)) {
            static const QStringList kinds{"事假", "病假", "旷工", "迟到", "早退", "出差", "公务", "培训"};
            day.absences << QString() + "|" + bh + "|员工" + bh + "|" + shifts.at(0).name + "|" + kinds.at(d.below(8))
                                + "|" + QString::number(d.below(60));
        }
    }
    // People without periods punch too.
    for (int k = 0; k < shape.employees / 10 + 1; ++k)
        day.punches << QString::number(900 + k) + "|" + Time("08:00", d.below(30)) + "|A|上班|正常||";
    day.periods << later;
    // The day's records in the order they were punched, with a few out of it.
    std::sort(day.punches.begin(), day.punches.end(),
              [](const QString &a, const QString &b) { return a.section('|', 1, 1) < b.section('|', 1, 1); });
    for (int k = 0; k + 1 < day.punches.size(); k += 1 + d.below(9))
        day.punches.swapItemsAt(k, k + 1);
    return day;
}

// The statistics grids as the window fills them from the period table: a
// row for every run of one employee's periods, so an employee whose
// periods stand in two places has two rows.
void FillStatisticsRows(const FlexGrid &kqsd, FlexGrid &kqtj, FlexGrid &kqbc)
{
    kqtj.setRows(1);
    kqbc.setRows(1);
    QString last;
    for (int r = 1; r < kqsd.Rows(); ++r) {
        const QString bh = kqsd.TextMatrix(r, 0);
        if (bh == last)
            continue;
        last = bh;
        for (FlexGrid *g : {&kqtj, &kqbc}) {
            g->setRows(g->Rows() + 1);
            g->setTextMatrix(g->Rows() - 1, 0, bh);
            g->setTextMatrix(g->Rows() - 1, 1, kqsd.TextMatrix(r, 1));
        }
    }
}

void Dump(QStringList &out, const QString &name, const FlexGrid &g)
{
    out << name + " " + QString::number(g.Rows()) + "x" + QString::number(g.Cols());
    for (int r = 0; r < g.Rows(); ++r)
        out << QString::number(r) + ": " + RowCells(g, r).join("|");
}

QStringList RunDay(const DayShape &shape)
{
    const Day day = MakeDay(shape);
    auto kqsd = PeriodGrid(day.periods);
    auto kqqd = PunchGrid(day.punches);
    auto kqqq = AbsenceGrid();
    auto kqtj = HeaderGrid(DayStatisticsHeaders(), 1);
    auto kqbc = HeaderGrid(DayShiftHeaders(), 1);
    FillStatisticsRows(*kqsd, *kqtj, *kqbc);
    const DayLimits limits{"20", "25", "事假", "检查员", "2026-05-12"};
    QStringList out;
    QStringList moved;
    const bool adjusted = GenerateAbsences(*kqsd, *kqqd, *kqqq, limits, [&](int r) {
        moved << QString::number(r) + "=" + kqqd->TextMatrix(r, PunchCol::Bcmc);
    });
    out << "adjusted " + QString(adjusted ? "yes" : "no") + " moved " + moved.join(",");
    Dump(out, "absences", *kqqq);
    // The operator's own entries beside the generated ones.
    for (const QString &a : day.absences) {
        const int r = kqqq->Rows();
        kqqq->setRows(r + 1);
        const QStringList f = a.split('|');
        kqqq->setTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c < f.size(); ++c)
            kqqq->setTextMatrix(r, c, f.at(c));
    }
    int tooMany = 0;
    ComputeDayStatistics(*kqsd, *kqqd, *kqqq, *kqtj, *kqbc, limits, [&] { ++tooMany; });
    out << "too many shifts " + QString::number(tooMany);
    Dump(out, "punches", *kqqd);
    Dump(out, "statistics", *kqtj);
    Dump(out, "shifts", *kqbc);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(DayShape)

class DayCheckSameTest : public QObject
{
    Q_OBJECT

private slots:
    void daysGiveTheFormerCells_data();
    void daysGiveTheFormerCells();
    void itemTextAsTheFormerWrites_data();
    void itemTextAsTheFormerWrites();
};

void DayCheckSameTest::daysGiveTheFormerCells_data()
{
    QTest::addColumn<DayShape>("shape");
    auto shape = [](int employees, quint32 seed) {
        DayShape s;
        s.employees = employees;
        s.seed = seed;
        return s;
    };
    DayShape s = shape(30, 11);
    QTest::newRow("plain") << s;
    s = shape(30, 12);
    s.twicePercent = 40;
    QTest::newRow("same employee twice") << s;
    s = shape(30, 13);
    s.nightPercent = 60;
    s.overtimePercent = 40;
    QTest::newRow("night shifts and overtime") << s;
    s = shape(30, 14);
    s.missingPercent = 45;
    QTest::newRow("missing punches") << s;
    s = shape(30, 15);
    s.rotatingPercent = 60;
    QTest::newRow("rotating shifts") << s;
    s = shape(120, 16);
    s.missingPercent = 20;
    s.nightPercent = 20;
    s.rotatingPercent = 20;
    s.overtimePercent = 20;
    s.twicePercent = 20;
    s.manyShifts = true;
    QTest::newRow("busy day") << s;
}

void DayCheckSameTest::daysGiveTheFormerCells()
{
    QFETCH(DayShape, shape);
    const QStringList got = RunDay(shape);
    const QString name = QString(QTest::currentDataTag()).replace(' ', '_') + ".txt";
    // Writing the expected cells again (from the code they guard):
    // TESSEL_GOLDEN_OUT=<folder>.
    if (const QString dir = qEnvironmentVariable("TESSEL_GOLDEN_OUT"); !dir.isEmpty()) {
        QFile f(QDir(dir).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((got.join("\n") + "\n").toUtf8());
        QSKIP("expected cells written");
    }
    QFile f(QFINDTESTDATA("golden/day_steps/" + name));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
    const QStringList want = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // Line by line, so a difference names its grid, row and cells.
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        QCOMPARE(got.at(i), want.at(i));
    QCOMPARE(got.size(), want.size());
}

void DayCheckSameTest::itemTextAsTheFormerWrites_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("rows"); // cells split by "|"
    const QStringList titles{"序号", "编号", "姓名", "缺勤说明"};
    QTest::newRow("plain rows, one empty") << titles << QStringList{"1|0012|甲|说明", "2|||", "3|0013|乙|"};
    QTest::newRow("a cell holding a later row's element")
        << titles << QStringList{"1|0012|<2>早</2>|x", "2|0013|乙|y", "3|0014|丙|<3>"};
    QTest::newRow("a cell holding a closing tag") << titles << QStringList{"1|0012|甲|</2>", "2|0013|乙|y"};
    QTest::newRow("a title that is a row's name") << QStringList{"序号", "2", "姓名"}
                                                   << QStringList{"1|a|甲", "2|b|乙", "3|c|丙"};
    QTest::newRow("titles with blanks and an empty one")
        << QStringList{"序号", " 编号 ", "", "姓名"} << QStringList{"1|0012|x|甲", "2|0013|y|乙"};
}

void DayCheckSameTest::itemTextAsTheFormerWrites()
{
    QFETCH(QStringList, titles);
    QFETCH(QStringList, rows);
    for (const bool renumber : {false, true}) {
        auto grid = HeaderGrid(titles, 1 + int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows.at(r).split('|');
            for (int c = 0; c < cells.size(); ++c)
                grid->setTextMatrix(r + 1, c, cells.at(c));
        }
        // The former write: every element through the general setter.
        QString former;
        int n = 0;
        for (int r = 1; r < grid->Rows(); ++r) {
            QString record;
            for (int c = 1; c < grid->Cols(); ++c)
                record = ClientSetTagValue(record, grid->TextMatrix(0, c), grid->TextMatrix(r, c));
            if (!record.isEmpty())
                former = ClientSetTagValue(former, QString::number(renumber ? ++n : r), record);
        }
        const RowNames names{0};
        QCOMPARE(GridItemText(*grid, 1, renumber ? &names : nullptr), former);
    }
}

QTEST_MAIN(DayCheckSameTest)
#include "test_daycheck_same.moc"
