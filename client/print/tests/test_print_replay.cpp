#include "PrintTestSupport.h"
#include "PrintReplay.h"
#include "Prompt.h"
#include "PrtPrev.h"
#include "PrtSet.h"

#include <QComboBox>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

QStringList page(const QStringList &body)
{
    return QStringList{"#startpage"} + body + QStringList{"#endpage"};
}

QStringList box(int x1, int y1, int x2, int y2, qint32 colour, const QString &style)
{
    return {"#box", QString::number(x1), QString::number(y1), QString::number(x2), QString::number(y2),
            QString::number(colour), style};
}

QStringList text(int x, int y, const QString &t)
{
    return {"#fontname", "WenQuanYi Micro Hei", "#fontsize", "24", "#fontbold", "0", "#y", QString::number(y),
            "#x", QString::number(x), "#txt", t};
}

// The preview canvas's pixel at a point of the paper given in twips.
QColor previewPixel(double xTw, double yTw)
{
    const QImage &img = PrtPrev::existing()->Prv()->image;
    const int x = int(xTw * img.width() / (printState().paperWidth * kTwipsPerCm));
    const int y = int(yTw * img.height() / (printState().paperHeight * kTwipsPerCm));
    return img.pixelColor(x, y);
}

// A small red picture file in the folder; its path.
QString redPicture(const QTemporaryDir &dir, const QString &name)
{
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = dir.filePath(name);
    return red.save(png) ? png : QString();
}

void showPage(int n)
{
    QComboBox *list = PrtPrev::existing()->ePag();
    list->setCurrentIndex(list->findText(QString::number(n)));
}

} // namespace

class TestPrintReplay : public QObject
{
    Q_OBJECT
private slots:
    void init() { resetPrintWindows(); }

    void previewDrawsOnlyTheWantedPage()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writeJob(page(box(1000, 1000, 5000, 5000, 0x0000FF, "BF")) + page(box(1000, 1000, 5000, 5000, 0x00FF00, "BF"))
                 + page(box(1000, 1000, 5000, 5000, 0xFF0000, "BF")));
        QCOMPARE(PrintPageCount(), 3);
        QCOMPARE(previewPixel(3000, 3000), QColor(Qt::red));
        showPage(2);
        QCOMPARE(previewPixel(3000, 3000), QColor(Qt::green));
        QVERIFY(PrtPrev::existing()->statusText().startsWith(QStringLiteral("page: 2 of 3")));
        // a page that is not in the list leaves the canvas white
        PrtPrev::existing()->ePag()->setEditable(true);
        PrtPrev::existing()->ePag()->setEditText(QStringLiteral("x"));
        PrtPrev::existing()->PreviewShow();
        QCOMPARE(previewPixel(3000, 3000), QColor(Qt::white));
    }

    void previewTextFollowsTheZoom()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writeJob(page(text(2000, 2000, QStringLiteral("国国国"))));
        QCOMPARE(PrintPageCount(), 1);
        auto inkHeight = [](const QString &zoom) {
            PrtPrev *w = PrtPrev::existing();
            w->zVal()->setCurrentIndex(w->zVal()->findText(zoom));
            const QImage &img = w->Prv()->image;
            int top = img.height(), bottom = -1;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 128) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            return bottom - top + 1;
        };
        const int full = inkHeight(QStringLiteral("100"));
        const int half = inkHeight(QStringLiteral("50"));
        // 24 points are 32 pixels on a screen of 15 twips a pixel
        QVERIFY2(full > 20 && full <= 34, qPrintable(QString::number(full)));
        QVERIFY2(qAbs(half * 2 - full) <= 3, qPrintable(QStringLiteral("%1 %2").arg(half).arg(full)));
    }

    void boxStyles_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QColor>("inside");
        QTest::addColumn<QColor>("edge");
        QTest::newRow("filled") << "BF" << QColor(Qt::red) << QColor(Qt::red);
        QTest::newRow("outline") << "B" << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("four lines") << "" << QColor(Qt::white) << QColor(Qt::red);
        QTest::newRow("unknown") << "b" << QColor(Qt::white) << QColor(Qt::white);
    }
    void boxStyles()
    {
        QFETCH(QString, style);
        QFETCH(QColor, inside);
        QFETCH(QColor, edge);
        PrintFixture fx(false);
        PrintInit(0, 0);
        writeJob(page(QStringList{"#drawwidth", "3", "#fill", "1"} + box(1000, 1000, 6000, 6000, 255, style)));
        QCOMPARE(PrintPageCount(), 1);
        QCOMPARE(previewPixel(3500, 3500), inside);
        QCOMPARE(previewPixel(3500, 1020), edge);
    }

    void shapesDoNotCoverWhatIsBeneath()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writeJob(page(QStringList{"#drawwidth", "4", "#line", "0", "3000", "10000", "3000"}
                      + box(1000, 1000, 6000, 6000, 0x00FFFF, "BF")));
        QCOMPARE(PrintPageCount(), 1);
        QCOMPARE(previewPixel(2000, 2000), QColor(Qt::yellow));
        QCOMPARE(previewPixel(3000, 3000), QColor(Qt::black));
    }

    void canvasAttributes_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<float>("x");
        QTest::newRow("width 0") << QStringList{"#drawwidth", "0"} << 1 << false << 0.0f;
        QTest::newRow("width -2") << QStringList{"#drawwidth", "-2"} << 1 << false << 0.0f;
        QTest::newRow("width 3") << QStringList{"#drawwidth", "3"} << 3 << false << 0.0f;
        QTest::newRow("width 0,6") << QStringList{"#drawwidth", "0,6"} << 1 << false << 0.0f;
        QTest::newRow("bold 0") << QStringList{"#fontbold", "0"} << 1 << false << 0.0f;
        QTest::newRow("bold -1") << QStringList{"#fontbold", "-1"} << 1 << true << 0.0f;
        QTest::newRow("bold 1") << QStringList{"#fontbold", "1"} << 1 << true << 0.0f;
        QTest::newRow("bold empty") << QStringList{"#fontbold", ""} << 1 << true << 0.0f;
        QTest::newRow("x comma") << QStringList{"#x", "1304,5"} << 1 << false << 1304.5f;
        QTest::newRow("cut short") << QStringList{"#x", "5", "#box", "1"} << 1 << false << 5.0f;
    }
    void canvasAttributes()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, lineWidth);
        QFETCH(bool, bold);
        QFETCH(float, x);
        PrintFixture fx;
        PrintInit(0, 0);
        writeJob(page(lines));
        QImage image(100, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        ReplayCanvasState state;
        ReplayCanvas canvas{&painter, &state, true};
        ReplayJob(PrintJobPath(), canvas, ReplayPages{});
        QCOMPARE(state.lineWidth, lineWidth);
        QCOMPARE(state.bold, bold);
        QCOMPARE(state.x, x);
    }

    void numbersWithComma_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        QTest::newRow("comma") << "12,5cm" << 12.5f;
        QTest::newRow("empty") << "" << 0.0f;
        QTest::newRow("blanks") << "  7" << 7.0f;
        QTest::newRow("point") << "1304.5" << 1304.5f;
    }
    void numbersWithComma()
    {
        QFETCH(QString, text);
        QFETCH(float, value);
        QCOMPARE(PrintVal(text), value);
    }

    void backgroundOnlyOnThePreview()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        const QString png = redPicture(fx.dir, QStringLiteral("bg.png"));
        QVERIFY(!png.isEmpty());
        writeJob(page({"#background", png, "1000", "1000", "4000", "4000"}));
        QCOMPARE(PrintPageCount(), 1);
        QCOMPARE(previewPixel(3000, 3000), QColor(Qt::red));

        const QString pdf = fx.dir.filePath(QStringLiteral("bg.pdf"));
        currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        currentPrinter().setOutputFileName(pdf);
        setPrinterAvailableCheck([] { return true; });
        PrintPages(1, 1);
        setPrinterAvailableCheck(nullptr);
        QProcess p;
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(p.waitForFinished(10000));
        const QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 2); // the two heading lines, no image
    }

    void printsARangeWithProgress_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("abortAt"); // 0: no abort
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QList<int>>("progress"); // percent at each page start
        QTest::newRow("2 to 3") << 2 << 3 << 0 << QStringList{"第2页", "第3页"} << QList<int>{50, 100};
        QTest::newRow("4 to 5") << 4 << 5 << 0 << QStringList{"第4页", "第5页"} << QList<int>{50, 100};
        QTest::newRow("closed on 2") << 2 << 4 << 2 << QStringList{"第2页"} << QList<int>{33};
    }
    void printsARangeWithProgress()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, abortAt);
        QFETCH(QStringList, printed);
        QFETCH(QList<int>, progress);
        PrintFixture fx(false);
        PrintInit(0, 0);
        QStringList job;
        for (int i = 1; i <= 5; ++i)
            job += page(text(1000, 1000, QStringLiteral("第%1页").arg(i)));
        writeJob(job);
        QCOMPARE(PrintPageCount(), 5);
        PrtSet *dlg = PrtSet::instance();
        QList<int> seen;
        setPrintPageHook([&](int page) {
            if (PrtSet *d = PrtSet::existing())
                seen << d->progressWidth() * 100 / d->trackWidth();
            if (page == abortAt)
                PrtSet::unload();
        });
        const QString pdf = fx.dir.filePath(QStringLiteral("range.pdf"));
        currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        currentPrinter().setOutputFileName(pdf);
        setPrinterAvailableCheck([] { return true; });
        dlg->sPag()->setCurrentIndex(first - 1);
        dlg->ePag()->setCurrentIndex(last - 1);
        dlg->Command1_Click();
        setPrinterAvailableCheck(nullptr);
        setPrintPageHook(nullptr);
        QCOMPARE(seen, progress);
        QVERIFY(!PrtSet::existing()); // the run closes the dialog
        QVERIFY(PrintAbort);
        const QStringList sheets = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
        QStringList got;
        for (const QString &s : sheets)
            if (!s.trimmed().isEmpty())
                got << s.trimmed();
        QCOMPARE(got, printed);
    }

    void printerTakesTwipsFromThePaperCorner()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        // one inch right, two inches down, 12 points
        writeJob(page({"#fontname", "WenQuanYi Micro Hei", "#fontsize", "12", "#fontbold", "0", "#y", "2880", "#x",
                       "1440", "#txt", "甲乙"}));
        PrintPageCount();
        const QString pdf = fx.dir.filePath(QStringLiteral("place.pdf"));
        currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        currentPrinter().setOutputFileName(pdf);
        setPrinterAvailableCheck([] { return true; });
        PrtSet::instance()->Command1_Click();
        setPrinterAvailableCheck(nullptr);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(10000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">甲乙</word>"));
        const QRegularExpressionMatch m = word.match(html);
        QVERIFY2(m.hasMatch(), qPrintable(html));
        QVERIFY(qAbs(m.captured(1).toDouble() - 72) < 2);
        QVERIFY(qAbs(m.captured(2).toDouble() - 144) < 3);
        const double height = m.captured(4).toDouble() - m.captured(2).toDouble();
        QVERIFY2(height > 10 && height < 17, qPrintable(QString::number(height)));
    }

    void withoutAPrinterNothingIsPrinted()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writeJob(page(text(1000, 1000, QStringLiteral("甲"))));
        PrintPageCount();
        PrtSet *dlg = PrtSet::instance();
        setPrinterAvailableCheck([] { return false; });
        dlg->Command1_Click();
        setPrinterAvailableCheck(nullptr);
        QCOMPARE(Prompt::last().text, QStringLiteral("没有可以使用的打印机!"));
        QCOMPARE(Prompt::last().title, QStringLiteral("注意"));
        QCOMPARE(PrtSet::existing(), dlg);
    }

    // A printer chosen and gone before the print (its file's folder removed,
    // a printer taken off the system): nothing is printed, the operator is
    // told so, and the dialog stays open to choose another.
    void aPrinterGoneSinceItWasChosenSaysSo_data()
    {
        QTest::addColumn<bool>("native");
        QTest::newRow("file printer, folder removed") << false;
        QTest::newRow("system printer removed") << true;
    }

    void aPrinterGoneSinceItWasChosenSaysSo()
    {
        QFETCH(bool, native);
        PrintFixture fx(false);
        PrintInit(0, 0);
        writeJob(page(text(1000, 1000, QStringLiteral("甲"))));
        PrintPageCount();
        PrtSet *dlg = PrtSet::instance();
        const QString pdf = fx.dir.filePath(QStringLiteral("gone/out.pdf"));
        if (native) {
            currentPrinter().setOutputFormat(QPrinter::NativeFormat);
            currentPrinter().setPrinterName(QStringLiteral("removed-printer"));
        } else {
            currentPrinter().setOutputFormat(QPrinter::PdfFormat);
            currentPrinter().setOutputFileName(pdf);
        }
        setPrinterAvailableCheck([] { return true; });
        Prompt::clearHistory();
        dlg->Command1_Click();
        setPrinterAvailableCheck(nullptr);
        currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text, QStringLiteral("打印机没有接受本次打印，文档没有打印出来！"));
        QCOMPARE(Prompt::last().title, QStringLiteral("注意"));
        QCOMPARE(PrtSet::existing(), dlg);
        QVERIFY(!QFile::exists(pdf));
    }

    // A page whose picture file is gone shows an empty frame, not the
    // picture of the page before.
    void missingPictureLeavesItsFrameEmpty()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        const QString png = redPicture(fx.dir, QStringLiteral("p1.png"));
        QVERIFY(!png.isEmpty());
        const QString gone = fx.dir.filePath(QStringLiteral("gone.png"));
        writeJob(page({"#img", png, "1000", "1000", "4000", "4000"})
                 + page({"#img", gone, "1000", "1000", "4000", "4000"}));
        QCOMPARE(PrintPageCount(), 2);
        QCOMPARE(previewPixel(3000, 3000), QColor(Qt::red));
        showPage(2);
        QCOMPARE(previewPixel(3000, 3000), QColor(Qt::white));
    }

    // A page looks the same whichever page the preview showed before it: the
    // first page's text takes no size or weight from the second page.
    void everyRenderStartsClean()
    {
        PrintFixture fx(false);
        const QStringList first =
            page({"#fontname", "WenQuanYi Micro Hei", "#y", "1000", "#x", "1000", "#txt", "甲乙丙"});
        // The same first page, once after a page of nothing, once after a
        // page that sets every attribute.
        PrintInit(0, 0);
        writeJob(first + page({}));
        QCOMPARE(PrintPageCount(), 2);
        const QImage plain = PrtPrev::existing()->Prv()->image;
        int inked = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                inked += plain.pixelColor(x, y) != QColor(Qt::white);
        QVERIFY(inked > 0);

        PrintInit(0, 0);
        writeJob(first + page({"#fontsize", "60", "#fontbold", "1", "#drawwidth", "9", "#fill", "0", "#color", "255"}));
        QCOMPARE(PrintPageCount(), 2);
        showPage(2);
        showPage(1);
        QVERIFY(PrtPrev::existing()->statusText().startsWith(QStringLiteral("page: 1 of 2")));
        QCOMPARE(PrtPrev::existing()->Prv()->image, plain);
    }

    // Only job commands break pages: a text "#startpage" is a text.
    void aTextStartpageIsNoPageBreak()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writeJob(page(text(1000, 1000, QStringLiteral("#startpage"))) + page(text(1000, 1000, QStringLiteral("乙"))));
        QCOMPARE(PrintPageCount(), 2);
        QComboBox *list = PrtPrev::existing()->ePag();
        QCOMPARE(list->itemText(0), QStringLiteral("1"));
        QCOMPARE(list->itemText(1), QStringLiteral("2"));
    }

    // The print dialog left by a failed run of one job does not give its
    // range to the next job.
    void thePageRangeBelongsToOneJob()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        QStringList three;
        for (int i = 1; i <= 3; ++i)
            three += page(text(1000, 1000, QStringLiteral("第%1页").arg(i)));
        writeJob(three);
        setPrinterAvailableCheck([] { return false; });
        PrintDirect();
        QCOMPARE(Prompt::last().text, QStringLiteral("没有可以使用的打印机!"));
        QVERIFY(PrtSet::existing()); // left open to try again

        PrintInit(0, 0);
        QStringList five;
        for (int i = 1; i <= 5; ++i)
            five += page(text(1000, 1000, QStringLiteral("第%1页").arg(i)));
        writeJob(five);
        const QString pdf = fx.dir.filePath(QStringLiteral("five.pdf"));
        currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        currentPrinter().setOutputFileName(pdf);
        setPrinterAvailableCheck([] { return true; });
        PrintDirect();
        setPrinterAvailableCheck(nullptr);
        const QString printed = pdfText(pdf);
        QCOMPARE(printed.count(u'\f'), 5);
        QVERIFY(printed.contains(QStringLiteral("第5页")));
        flushDeletes();
    }

    void yieldRunsMessagesAtMostEvery300ms()
    {
        int ran = 0;
        QTimer::singleShot(0, [&] { ++ran; });
        QTest::qWait(350); // the last yield is long past
        ran = 0;
        for (int i = 0; i < 3; ++i) {
            QTimer::singleShot(0, [&] { ++ran; });
            PrintYield();
            PrintYield();
        }
        QCOMPARE(ran, 1);
    }
};

QTEST_MAIN(TestPrintReplay)
#include "test_print_replay.moc"
