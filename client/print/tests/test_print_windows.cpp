#include "PrintReplay.h"
#include "PrintTestSupport.h"
#include "Prompt.h"
#include "PrtPrev.h"
#include "PrtSet.h"

#include <QComboBox>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QtTest>

namespace {

void writePages(int n, bool closeLast = true)
{
    QStringList job;
    for (int i = 1; i <= n; ++i) {
        job << "#startpage"
            << "#fontname" << "WenQuanYi Micro Hei" << "#fontsize" << "20" << "#fontbold" << "0"
            << "#y" << "2000" << "#x" << "2000" << "#txt" << QStringLiteral("第%1页").arg(i);
        if (i < n || closeLast)
            job << "#endpage";
    }
    writeJob(job);
}

QStringList listOf(const QComboBox *box)
{
    QStringList v;
    for (int i = 0; i < box->count(); ++i)
        v << box->itemText(i);
    return v;
}

} // namespace

class TestPrintWindows : public QObject
{
    Q_OBJECT
private slots:
    void init() { resetPrintWindows(); }

    void pagesAreCounted()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writePages(3);
        QCOMPARE(PrintPageCount(), 3);
        PrtPrev *w = PrtPrev::existing();
        QCOMPARE(listOf(w->ePag()), (QStringList{"1", "2", "3"}));
        QCOMPARE(w->ePag()->currentText(), QStringLiteral("1"));
        QVERIFY(w->statusText().startsWith(QStringLiteral("page: 1 of 3 zoom: ")));
        // a page that is never closed is not listed
        writePages(3, false);
        QCOMPARE(PrintPageCount(), 2);
    }

    void nothingToPreview()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        PrintPreview();
        QCOMPARE(Prompt::last().text, QStringLiteral("没有可以打印的内容!"));
        QCOMPARE(Prompt::last().title, QStringLiteral("无法预览"));
        QCOMPARE(Prompt::last().icon, Prompt::Information);
        QVERIFY(!PrtPrev::existing());
    }

    void pagingGuards_data()
    {
        QTest::addColumn<int>("from");   // index of the page shown
        QTest::addColumn<int>("button"); // Cmd index, or -key for a key
        QTest::addColumn<int>("to");     // index shown afterwards; -1: nothing happens at all
        QTest::newRow("first: 5") << 0 << 5 << -1;
        QTest::newRow("first: 6") << 0 << 6 << -1;
        QTest::newRow("first: PgUp") << 0 << -Qt::Key_PageUp << -1;
        QTest::newRow("last: 7") << 2 << 7 << -1;
        QTest::newRow("last: 8") << 2 << 8 << -1;
        QTest::newRow("last: PgDn") << 2 << -Qt::Key_PageDown << -1;
        QTest::newRow("PgDn") << 0 << -Qt::Key_PageDown << 1;
        QTest::newRow("8") << 0 << 8 << 2;
        QTest::newRow("5") << 2 << 5 << 0;
        QTest::newRow("9") << 1 << 9 << -1;
    }
    void pagingGuards()
    {
        QFETCH(int, from);
        QFETCH(int, button);
        QFETCH(int, to);
        PrintFixture fx(false);
        PrintInit(0, 0);
        writePages(3);
        PrintPageCount();
        PrtPrev *w = PrtPrev::existing();
        w->ePag()->setCurrentIndex(from);
        const int renders = w->renderCount();
        if (button >= 0)
            w->Cmd_Click(button);
        else
            QTest::keyClick(w->ePag(), Qt::Key(-button));
        if (to < 0) {
            QCOMPARE(w->ePag()->currentIndex(), from);
            QCOMPARE(w->renderCount(), renders);
        } else {
            QCOMPARE(w->ePag()->currentIndex(), to);
            QCOMPARE(w->renderCount(), renders + 1);
        }
    }

    void renderAskedForDuringARender_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("render again") << false;
        QTest::newRow("closed meanwhile") << true;
    }
    void renderAskedForDuringARender()
    {
        QFETCH(bool, close);
        PrintFixture fx(false);
        PrintInit(0, 0);
        writePages(2);
        PrintPageCount();
        PrtPrev *w = PrtPrev::existing();
        const int before = w->renderCount();
        QTest::qWait(350); // the render's first command lets messages run
        QTimer::singleShot(0, w, [w, close] {
            if (close)
                PrtPrev::unload();
            else
                w->PreviewShow();
        });
        w->PreviewShow();
        if (close) {
            QVERIFY(!PrtPrev::existing());
            QPointer<PrtPrev> gone(w);
            flushDeletes();
            QVERIFY(gone.isNull());
        } else {
            QCOMPARE(w->renderCount(), before + 2);
        }
    }

    void zoomSteps()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writePages(1);
        PrintPageCount();
        PrtPrev *w = PrtPrev::existing();
        QCOMPARE(w->zVal()->currentText(), QStringLiteral("整页"));
        // 放大 from the whole page enlarges it: the operator asked for a
        // larger page, and a click that changed nothing would be no answer.
        const float whole = w->PreviewZoom();
        w->Cmd_Click(1);
        QVERIFY(w->PreviewZoom() > whole);
        w->zVal()->setCurrentIndex(0);
        QTest::keyClick(w, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(w->zVal()->currentText(), QStringLiteral("25"));
        QTest::keyClick(w, Qt::Key_Plus); // the main keyboard's plus does nothing
        QCOMPARE(w->zVal()->currentText(), QStringLiteral("25"));
        QTest::keyClick(w, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(w->zVal()->currentText(), QStringLiteral("50"));
        w->zVal()->setCurrentIndex(w->zVal()->findText(QStringLiteral("75")));
        QCOMPARE(w->PreviewZoom(), 75.0f);
        QVERIFY(w->statusText().endsWith(QStringLiteral("zoom: 75%")));
        // 放大 at 200 % goes on to a fit entry only where it is larger.
        w->zVal()->setCurrentIndex(w->zVal()->findText(QStringLiteral("页宽")));
        const float fitWidth = w->PreviewZoom();
        w->zVal()->setCurrentIndex(w->zVal()->findText(QStringLiteral("200")));
        w->Cmd_Click(1);
        if (fitWidth > 200)
            QCOMPARE(w->zVal()->currentText(), QStringLiteral("页宽"));
        else
            QCOMPARE(w->zVal()->currentText(), QStringLiteral("200"));
        // at 75 % an A4 page is wider than the canvas area: the scroll bars cover the rest
        w->zVal()->setCurrentIndex(w->zVal()->findText(QStringLiteral("200")));
        QVERIFY(w->vBar()->maximum() > 0);
        QTest::keyClick(w, Qt::Key_End);
        QCOMPARE(w->vBar()->value(), w->vBar()->maximum());
        QCOMPARE(w->Prv()->y(), (280 + 50 - w->vBar()->maximum()) / 15);
        QTest::keyClick(w, Qt::Key_Home);
        QCOMPARE(w->vBar()->value(), 0);
    }

    // Each click of 放大 or 缩小 shows the page larger or smaller than before,
    // from a fit entry as from a percent, until the list has none further.
    void zoomButtonsAlwaysChangeTheSize_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("button");
        QTest::newRow("缩小 from 整页") << u"整页"_qs << 2;
        QTest::newRow("缩小 from 页高") << u"页高"_qs << 2;
        QTest::newRow("缩小 from 页宽") << u"页宽"_qs << 2;
        QTest::newRow("放大 from 整页") << u"整页"_qs << 1;
        QTest::newRow("放大 from 页高") << u"页高"_qs << 1;
        QTest::newRow("放大 from 页宽") << u"页宽"_qs << 1;
        QTest::newRow("放大 from 50") << u"50"_qs << 1;
        QTest::newRow("缩小 from 200") << u"200"_qs << 2;
    }

    void zoomButtonsAlwaysChangeTheSize()
    {
        QFETCH(QString, from);
        QFETCH(int, button);
        PrintFixture fx(false);
        PrintInit(0, 0);
        writePages(1);
        PrintPageCount();
        PrtPrev *w = PrtPrev::existing();
        w->resize(900, 700);
        w->zVal()->setCurrentIndex(w->zVal()->findText(from));
        for (int click = 0; click < 2; ++click) {
            const long before = std::lround(w->PreviewZoom());
            const QString entry = w->zVal()->currentText();
            w->Cmd_Click(button);
            const long after = std::lround(w->PreviewZoom());
            QVERIFY2(button == 1 ? after > before : after < before,
                     qPrintable(entry + u" -> "_qs + w->zVal()->currentText() + u": "_qs + QString::number(before)
                                + u"% -> "_qs + QString::number(after) + u'%'));
            QVERIFY(w->statusText().endsWith(u"zoom: "_qs + QString::number(after) + u'%'));
        }
        // At the end of the list a click changes nothing.
        w->zVal()->setCurrentIndex(button == 1 ? 7 : 0);
        const QString end = w->zVal()->currentText();
        w->Cmd_Click(button);
        QCOMPARE(w->zVal()->currentText(), end);
    }

    void fitZoomStaysPositiveInATinyWindow()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writePages(1);
        PrintPageCount();
        PrtPrev *w = PrtPrev::existing();
        w->resize(40, 40);
        QVERIFY(w->PreviewZoom() > 0);
        w->zVal()->setCurrentIndex(w->zVal()->findText(QStringLiteral("页高")));
        QVERIFY(w->PreviewZoom() > 0);
    }

    void escapeClosesThePreview()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writePages(1);
        PrintPageCount();
        QTest::keyClick(PrtPrev::existing()->zVal(), Qt::Key_Escape);
        QVERIFY(!PrtPrev::existing());
        flushDeletes();
    }

    void previewOpensModallyUntilClosed()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writePages(2);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            shown = PrtPrev::existing() && PrtPrev::existing()->isVisible();
            QTest::keyClick(PrtPrev::existing(), Qt::Key_Escape);
        });
        PrintPreview();
        QVERIFY(shown);
        QVERIFY(!PrtPrev::existing());
        flushDeletes();
    }

    void dialogRanges()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writePages(5);
        PrintPageCount();
        PrtSet *d = PrtSet::instance();
        QCOMPARE(d->total(), QStringLiteral("5"));
        QCOMPARE(d->sPag()->currentText(), QStringLiteral("1"));
        QCOMPARE(d->ePag()->currentText(), QStringLiteral("5"));
        // an end below the start moves up to the start
        d->sPag()->setCurrentIndex(2);
        d->ePag()->setCurrentIndex(0);
        emit d->ePag()->activated(0);
        QCOMPARE(d->ePag()->currentText(), QStringLiteral("3"));
        d->ePag()->setCurrentIndex(1);
        d->sPag()->setCurrentIndex(3);
        emit d->sPag()->activated(3);
        QCOMPARE(d->ePag()->currentText(), QStringLiteral("4"));
        // the page shown in the preview
        PrtPrev::existing()->ePag()->setCurrentIndex(2);
        d->Command4_Click();
        QCOMPARE(d->sPag()->currentText(), QStringLiteral("3"));
        QCOMPARE(d->ePag()->currentText(), QStringLiteral("3"));
        PrintAbort = false;
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(!PrtSet::existing());
        QVERIFY(PrintAbort);
        flushDeletes();
    }

    void directPrintSendsEveryPage()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        writePages(3);
        const QString pdf = fx.dir.filePath(QStringLiteral("direct.pdf"));
        currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        currentPrinter().setOutputFileName(pdf);
        setPrinterAvailableCheck([] { return true; });
        PrintDirect();
        setPrinterAvailableCheck(nullptr);
        QVERIFY(!PrtSet::existing());
        QVERIFY(PrtPrev::existing() && !PrtPrev::existing()->isVisible());
        const QString text = pdfText(pdf);
        QCOMPARE(text.count(u'\f'), 3);
        QVERIFY(text.contains(QStringLiteral("第1页")) && text.contains(QStringLiteral("第3页")));
    }

    void dialogWithoutPagesRunsNothingAndCloses()
    {
        PrintFixture fx(false);
        PrintInit(0, 0);
        PrtSet *d = PrtSet::instance();
        QCOMPARE(d->total(), QStringLiteral("0"));
        setPrinterAvailableCheck([] { return true; });
        const QString pdf = fx.dir.filePath(QStringLiteral("none.pdf"));
        currentPrinter().setOutputFileName(pdf);
        d->Command1_Click();
        setPrinterAvailableCheck(nullptr);
        QVERIFY(!PrtSet::existing());
        // Not even a blank sheet, and the operator is told.
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(Prompt::last().text, QStringLiteral("没有可以打印的内容!"));
        flushDeletes();
    }
};

QTEST_MAIN(TestPrintWindows)
#include "test_print_windows.moc"
