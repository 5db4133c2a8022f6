#include "CmnGrd.h"
#include "GridFixture.h"
#include "GridPrintout.h"
#include "PrintTestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The texts the job draws, run together (a spread text is drawn a
// character at a time).
QString jobText()
{
    const QStringList lines = jobLines();
    QString out;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines.at(i) == u"#txt"_qs)
            out += lines.at(i + 1);
    return out;
}

QList<QStringList> staffRows(int n)
{
    QList<QStringList> rows{{u"编号"_qs, u"姓名"_qs}};
    for (int i = 1; i <= n; ++i)
        rows.append({QString::number(i), u"员工"_qs + QString::number(i)});
    return rows;
}

} // namespace

class TestGridPrintout : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrintFixture> m_print;

private slots:
    void initTestCase() { m_print = std::make_unique<PrintFixture>(); }

    void pagesWithFootersAndRepeatedHeader()
    {
        FlexGrid grid;
        FillGrid(grid, staffRows(150));
        GridPrintSettings s;
        s.title = u"员工清单"_qs;
        QStringList tips;
        const int pages = RecordGridPrintout(grid, s, [&](int, const QString &tip) { tips << tip; });
        QVERIFY(pages >= 2);
        QCOMPARE(PrintPageCount(), pages);
        const QString job = jobText();
        for (int p = 1; p <= pages; ++p)
            QVERIFY(job.contains(QStringLiteral("第%1页").arg(p)));
        QVERIFY(!job.contains(QStringLiteral("第%1页").arg(pages + 1)));
        QCOMPARE(job.count(u"员工清单"_qs), pages);
        QCOMPARE(job.count(u"姓名"_qs), pages);
        QCOMPARE(tips.size(), pages - 1);
        QVERIFY(tips.first().endsWith(u"/151, 第1页"_qs));
        QVERIFY(job.contains(u"员工150"_qs));
    }

    void footerTextAtTheLeft()
    {
        FlexGrid grid;
        FillGrid(grid, staffRows(3));
        GridPrintSettings s;
        s.pageTail = u"某某公司"_qs;
        QCOMPARE(RecordGridPrintout(grid, s), 1);
        const QString job = jobText();
        QVERIFY(job.contains(u"某某公司"_qs));
        QVERIFY(job.contains(u"第1页"_qs));
    }

    void headerOnlyPrintsOnePage()
    {
        FlexGrid grid;
        FillGrid(grid, staffRows(0));
        GridPrintSettings s;
        s.title = u"空"_qs;
        QCOMPARE(RecordGridPrintout(grid, s), 1);
        QVERIFY(jobText().contains(u"编号"_qs));
    }

    void atMostHundredPages()
    {
        FlexGrid grid;
        FillGrid(grid, staffRows(600));
        GridPrintSettings s;
        s.cellFontSize = 100;
        s.headFontSize = 100;
        QCOMPARE(RecordGridPrintout(grid, s), kMaxPrintoutPages);
        QCOMPARE(PrintPageCount(), kMaxPrintoutPages);
    }

    void theWindowReadsItsSettingsTab()
    {
        CmnGrd &w = CmnGrd::instance();
        FillGrid(*w.Grd(), staffRows(150));
        w.setTimerTag(u"Check"_qs);
        w.Timer1_Timer();
        w.lw1()->setText(u"1.5"_qs);
        w.lw2()->setText(u"2.5"_qs);
        w.wd()->setText(u"abc"_qs);
        w.fsiz3()->setText(u" 1 4 "_qs);
        const GridPrintSettings s = w.printSettings();
        QCOMPARE(s.headLineWidth, 2);
        QCOMPARE(s.cellLineWidth, 2);
        QCOMPARE(s.paperWidth, 0.0f);
        QCOMPARE(s.titleFontSize, 14.0f);
        QCOMPARE(s.paperHeight, 28.0f);
        QCOMPARE(s.alignments, (QStringList{u"编号"_qs, u"姓名"_qs}));

        bool previewed = false;
        bool barHidden = false, buttonBack = false;
        w.setPreview([&] {
            previewed = true;
            barHidden = w.PercentBar()->isHidden();
            buttonBack = w.Print_cmd()->isEnabled() && !w.busy();
        });
        w.Print_cmd_Click();
        QVERIFY(previewed && barHidden && buttonBack);
        QVERIFY(w.PercentBar()->toolTip().startsWith(u"1"_qs));
        QVERIFY(w.PercentBar()->toolTip().contains(u"/151, 第"_qs));
        w.setPreview({});
    }

    void cleanupTestCase() { m_print.reset(); }
};

QTEST_MAIN(TestGridPrintout)
#include "test_grid_printout.moc"
