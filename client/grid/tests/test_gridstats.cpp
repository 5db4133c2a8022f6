#include "GridFixture.h"
#include "GridStats.h"

#include <QTest>

class TestGridStats : public QObject
{
    Q_OBJECT

private slots:
    void cellNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << u"12.5"_qs << 12.5;
        QTest::newRow("sign dropped") << u"-5"_qs << 5.0;
        QTest::newRow("grouping dropped") << u"1,234.5"_qs << 1234.5;
        QTest::newRow("date digits") << u"2006-03-15"_qs << 20060315.0;
        QTest::newRow("second point ends") << u"12.3.4"_qs << 12.3;
        QTest::newRow("point only") << u"."_qs << 0.0;
        QTest::newRow("text length") << u"财务部"_qs << 3.0;
        QTest::newRow("full-width digits are text") << u"１２"_qs << 2.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("unit after number") << u"10元"_qs << 10.0;
    }

    void cellNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(CellNumber(text), value);
    }

    void columnStatistics_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("expected"); // largest, smallest, sum, mean
        QTest::newRow("numbers") << QStringList{u"3"_qs, u"12.5"_qs, u"7"_qs}
                                 << QStringList{u"12.5"_qs, u"3"_qs, u"22.5"_qs, u"7.50"_qs};
        QTest::newRow("texts by length, first of equals")
            << QStringList{u"仓库"_qs, u"财务部"_qs, u"车间"_qs}
            << QStringList{u"财务部"_qs, u"仓库"_qs, u"7"_qs, u"2.33"_qs};
        QTest::newRow("signs and separators") << QStringList{u"-5"_qs, u"1,234.5"_qs}
                                              << QStringList{u"1,234.5"_qs, u"-5"_qs, u"1239.5"_qs, u"619.75"_qs};
    }

    void columnStatistics()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, expected);
        FlexGrid grid;
        QList<QStringList> rows{{u"编号"_qs, u"值"_qs}};
        for (const QString &c : cells)
            rows.append({u"x"_qs, c});
        FillGrid(grid, rows);
        const ColumnStatistics s = ComputeColumnStatistics(grid, 1);
        QCOMPARE(s.columns, u"2"_qs);
        QCOMPARE(s.rows, QString::number(cells.size()));
        QCOMPARE((QStringList{s.largest, s.smallest, s.sum, s.mean}), expected);
    }

    void spreadRowsOfTheSamePass()
    {
        FlexGrid grid;
        FillGrid(grid, {{u"v"_qs}, {u"2"_qs}, {u"4"_qs}, {u"4"_qs}, {u"4"_qs}, {u"5"_qs}, {u"5"_qs}, {u"7"_qs}, {u"9"_qs}});
        const ColumnStatistics s = ComputeColumnStatistics(grid, 0);
        QCOMPARE(s.deviation, u"2.00"_qs);
        QCOMPARE(s.range, u"7"_qs);
    }

    void headerOnlyGivesNoStatistics()
    {
        FlexGrid grid;
        FillGrid(grid, {{u"a"_qs, u"b"_qs}});
        const ColumnStatistics s = ComputeColumnStatistics(grid, 0);
        QVERIFY(s.columns.isEmpty() && s.rows.isEmpty() && s.largest.isEmpty() && s.sum.isEmpty()
                && s.mean.isEmpty() && s.deviation.isEmpty());
    }

    void formatFixed_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << qint64(67500) << u"#0"_qs << u"7"_qs;
        QTest::newRow("half up away from zero") << qint64(25000) << u"#0"_qs << u"3"_qs;
        QTest::newRow("negative half") << qint64(-25000) << u"#0"_qs << u"-3"_qs;
        QTest::newRow("two decimals") << qint64(67500) << u"#0.00"_qs << u"6.75"_qs;
        QTest::newRow("zero keeps its digit") << qint64(0) << u"#0.00"_qs << u"0.00"_qs;
        QTest::newRow("grouping") << qint64(12345678900) << u"#,##0.00"_qs << u"1,234,567.89"_qs;
        QTest::newRow("optional decimals") << qint64(15000) << u"0.##"_qs << u"1.5"_qs;
        QTest::newRow("literal suffix") << qint64(100000) << u"0元"_qs << u"10元"_qs;
        QTest::newRow("no pattern") << qint64(22500) << QString() << u"2.25"_qs;
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << u"0"_qs
                                       << u"-922337203685478"_qs;
    }

    void formatFixed()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(FormatFixed(amount, pattern), text);
    }

    void setTotalMatchesWholeHeaderNames()
    {
        FlexGrid grid;
        FillGrid(grid, {{u"姓名"_qs, u"事假天数"_qs, u"天数"_qs, u"病假"_qs, u"病假天数"_qs},
                        {u"甲"_qs, u"1.5"_qs, u"1"_qs, u"9"_qs, u"10元"_qs},
                        {u"乙"_qs, u"2.25"_qs, u"2"_qs, u"9"_qs, u"abc"_qs},
                        {u"丙"_qs, u"3"_qs, u"3"_qs, u"9"_qs, QString()},
                        {u"丁"_qs, QString(), u"4"_qs, u"9"_qs, QString()}});
        SetTotal(grid, u"事假天数,病假天数"_qs, u"#0.00"_qs);
        QCOMPARE(grid.Rows(), 6);
        QCOMPARE(GridRow(grid, 5), (QStringList{u"合计"_qs, u"6.75"_qs, QString(), QString(), u"10.00"_qs}));
        // Again, with another column: the same totals row, refreshed.
        grid.setTextMatrix(1, 1, u"2.5"_qs);
        SetTotal(grid, u"病假, 事假天数"_qs, u"#0"_qs);
        QCOMPARE(grid.Rows(), 6);
        QCOMPARE(GridRow(grid, 5), (QStringList{u"合计"_qs, u"8"_qs, QString(), u"36"_qs, u"10.00"_qs}));
    }

    void cntTotalByColumnRange()
    {
        FlexGrid grid;
        FillGrid(grid, {{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs}, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs},
                        {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}});
        CntTotal(grid, 2, 4, u"#0"_qs);
        QCOMPARE(GridRow(grid, 3), (QStringList{u"合计"_qs, QString(), u"6"_qs, u"8"_qs, u"10"_qs}));
        CntTotal(grid, 0, 0, u"#0"_qs);
        QCOMPARE(grid.TextMatrix(3, 0), u"2"_qs);
        const int rows = grid.Rows();
        CntTotal(grid, 4, 2, u"#0"_qs);
        CntTotal(grid, 7, 9, u"#0"_qs);
        QCOMPARE(grid.Rows(), rows);
    }

    void noQualifyingColumnAddsNoRow()
    {
        FlexGrid grid;
        FillGrid(grid, {{u"a"_qs, u"b"_qs}, {u"1"_qs, u"2"_qs}});
        SetTotal(grid, u"c"_qs, u"#0"_qs);
        QCOMPARE(grid.Rows(), 2);
    }

    void overflowingCellIsSkipped()
    {
        FlexGrid grid;
        FillGrid(grid, {{u"k"_qs, u"v"_qs}, {u"a"_qs, u"900000000000000"_qs}, {u"b"_qs, u"900000000000000"_qs},
                        {u"c"_qs, u"1"_qs}, {u"d"_qs, u"1e300"_qs}});
        SetTotal(grid, u"v"_qs, u"0"_qs);
        QCOMPARE(grid.TextMatrix(5, 1), u"900000000000001"_qs);
    }
};

QTEST_MAIN(TestGridStats)
#include "test_gridstats.moc"
