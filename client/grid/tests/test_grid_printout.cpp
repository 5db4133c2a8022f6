#include "CmnGrd.h"
#include "GridFixture.h"
#include "GridPrintout.h"
#include "PrintGrid.h"
#include "PrintReplay.h"
#include "PrintTestSupport.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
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
        Prompt::clearHistory();
        QCOMPARE(RecordGridPrintout(grid, s), kMaxPrintoutPages);
        QCOMPARE(PrintPageCount(), kMaxPrintoutPages);
        // The operator learns that the rows after page 100 are not printed.
        QCOMPARE(Prompt::last().title, u"打印页数太多"_qs);
        QVERIFY(Prompt::last().text.contains(u"100页"_qs));
    }

    // A cleared header field prints no header, not the last job's.
    void aClearedHeaderPrintsEmpty()
    {
        FlexGrid grid;
        FillGrid(grid, staffRows(3));
        GridPrintSettings s;
        s.pageHead = u"上一份的页眉"_qs;
        RecordGridPrintout(grid, s);
        QVERIFY(jobText().contains(u"上一份的页眉"_qs));
        s.pageHead.clear();
        RecordGridPrintout(grid, s);
        QVERIFY(!jobText().contains(u"上一份的页眉"_qs));
        QVERIFY(jobText().contains(u"第1页"_qs));
    }

    // A table wider than the paper's printable width is said, not silently cut.
    void aTableWiderThanThePaperSaysSo()
    {
        FlexGrid grid;
        FillGrid(grid, staffRows(3));
        GridPrintSettings s;
        Prompt::clearHistory();
        RecordGridPrintout(grid, s);
        QVERIFY(Prompt::history().isEmpty());
        grid.setTextMatrix(2, 1, QString(60, u'宽'));
        RecordGridPrintout(grid, s);
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().title, u"表格超出纸宽"_qs);
        s.paperWidth = 60;
        Prompt::clearHistory();
        RecordGridPrintout(grid, s);
        QVERIFY(Prompt::history().isEmpty());
    }

    // The grid is measured once per printout, not once per page, and the
    // job is the one a measure per page gives.
    void aPrintoutMeasuresItsGridOnce()
    {
        struct Counting : FixedMetrics
        {
            int *widths;
            explicit Counting(int *n) : widths(n) {}
            double textWidth(const QString &text) override
            {
                ++*widths;
                return FixedMetrics::textWidth(text);
            }
        };
        FlexGrid grid;
        FillGrid(grid, staffRows(300));
        GridPrintSettings s;
        int widths = 0;
        setPrintMetrics(std::make_unique<Counting>(&widths));
        struct Restore
        {
            ~Restore() { setPrintMetrics(std::make_unique<FixedMetrics>()); }
        } restore;
        const FlexGridPrintSource source(grid);
        MeasurePrintGrid(false, source, 0, s.headFont, s.headFontSize, s.cellFont, s.cellFontSize);
        const int measure = widths;
        widths = 0;
        const int pages = RecordGridPrintout(grid, s);
        const int measuredOnce = widths;
        const QStringList once = jobLines();
        QVERIFY(pages >= 5);

        // The same pages measured page by page.
        widths = 0;
        PrintInit(s.paperWidth, s.paperHeight);
        PrintMargin(s.leftMargin, s.rightMargin, s.topMargin, s.bottomMargin);
        int row = 1;
        for (int p = 1; p <= pages; ++p) {
            PrintPageHead(u" "_qs, u" "_qs);
            PrintInLeft(1, 0.5f, s.title, s.titleFont, s.titleFontSize, 1);
            int headRow = 0, headLine = s.headLineWidth, cellLine = s.cellLineWidth;
            float x = 1, y = 1, gap = s.bottomGap, headSize = s.headFontSize, cellSize = s.cellFontSize;
            QString headFont, cellFont;
            PrintGrid(source, headRow, row, x, y, gap, headFont, headSize, headLine, cellFont, cellSize, cellLine,
                      s.alignments);
            const QString label = QStringLiteral("第%1页").arg(p);
            PrintPageTail(label, label);
        }
        // Page by page costs a measure of the whole grid more per page.
        QCOMPARE(widths - measuredOnce, (pages - 1) * measure);
        QCOMPARE(jobLines(), once);
    }

    // Printed to the PDF file chosen in the set-up dialog, on a machine
    // without an installed printer: two pages, each with its header.
    void twoPagesToAPdfFile()
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer installed");
        FlexGrid grid;
        FillGrid(grid, staffRows(80));
        GridPrintSettings s;
        s.pageHead = u"考勤月报"_qs;
        s.title = u"员工清单"_qs;
        QCOMPARE(RecordGridPrintout(grid, s), 2);
        QCOMPARE(PrintPageCount(), 2);
        const QString pdf = m_print->dir.filePath(u"two.pdf"_qs);
        currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        currentPrinter().setOutputFileName(pdf);
        PrtSet::instance()->Command1_Click();
        QVERIFY2(QFile::exists(pdf), qPrintable(Prompt::last().text));
        QProcess info;
        info.start(u"pdfinfo"_qs, {pdf});
        QVERIFY(info.waitForFinished(10000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(u"Pages:\\s+2\\n"_qs)));
        const QStringList sheets = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(sheets.size(), 2);
        for (int p = 0; p < 2; ++p) {
            QVERIFY(sheets[p].contains(u"考勤月报"_qs));
            QVERIFY(sheets[p].contains(QStringLiteral("第%1页").arg(p + 1)));
        }
        QVERIFY(sheets[1].contains(u"员工80"_qs));
        PrtPrev::unload();
        flushDeletes();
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
