#include "PrintTestSupport.h"
#include "Prompt.h"

#include <QDir>
#include <QtTest>

class TestPrintRecording : public QObject
{
    Q_OBJECT
private slots:
    void init() { Prompt::clearHistory(); }

    void jobFileMatchesGolden()
    {
        PrintFixture fx;
        PrintInit(21, 29.7f);
        PrintPageHead(QStringLiteral("考勤统计"), QStringLiteral("2026年12月"));
        PrintInLeft(1, 0.5f, QStringLiteral("员工名单"), QString(), 0, -1);
        PrintInRight(19, 2, QStringLiteral("合计"), QStringLiteral("宋体"), 10, 0);
        PrintInCen(9.5f, 3, QStringLiteral("居中"), QString(), 0, 0);
        PrintBox(0, 4, 19, 6, 1);
        PrintFillBox(1, 7, 5, 9, 255, QStringLiteral("BF"), 2);
        PrintLine(0, 10, 19, 10, 65280, 3);
        PrintPageTail(QStringLiteral("第1页"), QStringLiteral("第1页"));
        QFile actual(PrintJobPath()), golden(QStringLiteral(GOLDEN_DIR "/job_one_page.tmp"));
        QVERIFY(actual.open(QIODevice::ReadOnly));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(actual.readAll(), golden.readAll());
    }

    void bufferGoesOutAt1991Lines()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        for (int i = 0; i < 1990; ++i)
            PrintCmdOut(QStringLiteral("#x"));
        QCOMPARE(jobLines().size(), 0);
        PrintCmdOut(QStringLiteral("#x"));
        QCOMPARE(jobLines().size(), 1991);
        QVERIFY(printState().buffer.isEmpty());
        PrintCmdOut(QStringLiteral("#bufferfresh"));
        PrintCmdOut(QStringLiteral("#bufferfresh"));
        QCOMPARE(jobLines().size(), 1991);
        QVERIFY(!jobLines().contains(QStringLiteral("#bufferfresh")));
    }

    void pageHeadTexts_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QStringList>("texts"); // the "#txt" arguments of the second page
        QTest::addColumn<bool>("rule");
        QTest::newRow("empty repeats") << QString() << QString() << QStringList{"A", "B"} << true;
        QTest::newRow("blanks clear") << " " << " " << QStringList{} << false;
        QTest::newRow("equal once") << "X" << "X" << QStringList{"X"} << true;
        QTest::newRow("leading blanks cut") << "  C" << " D" << QStringList{"C", "D"} << true;
    }
    void pageHeadTexts()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QStringList, texts);
        QFETCH(bool, rule);
        PrintFixture fx;
        PrintInit(0, 0);
        PrintPageHead(QStringLiteral("A"), QStringLiteral("B"));
        PrintPageTail(QString(), QString());
        const QStringList lines = recorded([&] { PrintPageHead(left, right); });
        QCOMPARE(lines.first(), QStringLiteral("#startpage"));
        QStringList got;
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == u"#txt")
                got << lines[i + 1];
        QCOMPARE(got, texts);
        QCOMPARE(lines.contains(QStringLiteral("#box")), rule);
    }

    void headerTextsSurviveTheNextJob()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        PrintPageHead(QStringLiteral("甲"), QStringLiteral("乙"));
        PrintPageTail(QStringLiteral("丙"), QString());
        PrintInit(0, 0);
        PrintPageHead(QString(), QString());
        PrintPageTail(QString(), QString());
        const QStringList lines = jobLines();
        QCOMPARE(lines.count(QStringLiteral("甲")), 1);
        QCOMPARE(lines.count(QStringLiteral("乙")), 1);
        QCOMPARE(lines.count(QStringLiteral("丙")), 1);
        QCOMPARE(lines.last(), QStringLiteral("#endpage"));
        QVERIFY(printState().buffer.isEmpty());
    }

    void equalHeaderStartsMidWidthAndEmptyRightRecordsFontOnly()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        QStringList lines = recorded([] { PrintPageHead(QStringLiteral("X"), QStringLiteral("X")); });
        int x = lines.indexOf(QStringLiteral("#x"));
        // (1 cm margin + 19 cm / 2) in twips
        QCOMPARE(lines[x + 1], QStringLiteral("5953.5"));
        PrintPageTail(QString(), QString());
        lines = recorded([] { PrintPageHead(QStringLiteral("X"), QString()); });
        const int box = lines.indexOf(QStringLiteral("#box"));
        // the left text: six font lines and six position lines; the right: six font lines
        QCOMPARE(lines.size() - (box + 7), 12 + 6);
        QCOMPARE(lines.count(QStringLiteral("#txt")), 1);
        QCOMPARE(lines.mid(lines.size() - 6, 1), QStringList{QStringLiteral("#fontname")});
    }

    void marginsAndPaper()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        QCOMPARE(printState().paperWidth, 21.0f);
        QCOMPARE(printState().paperHeight, 29.7f);
        PrintInit(5, 5);
        QCOMPARE(printState().paperWidth, 21.0f);
        PrintInit(42, 27.9f);
        QCOMPARE(printState().paperWidth, 42.0f);
        QCOMPARE(printState().paperHeight, 27.9f);
        PrintMargin(-1, 0, 2.5f, -1);
        QCOMPARE(printState().leftMargin, 1.0f);
        QCOMPARE(printState().rightMargin, 0.0f);
        QCOMPARE(printState().topMargin, 2.5f);
        QCOMPARE(printState().bottomMargin, 1.0f);
    }

    void leftTextRegularAndBold()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        QStringList lines = recorded([] { PrintInLeft(0, 0, QStringLiteral("ABCDE"), QString(), 0, 0); });
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines.mid(0, 6), (QStringList{"#fontname", "黑体", "#fontsize", "12", "#fontbold", "0"}));
        QCOMPARE(lines.mid(6), (QStringList{"#y", "417", "#x", "567", "#txt", "ABCDE"}));
        lines = recorded([] { PrintInLeft(0, 0, QStringLiteral("ABCDE"), QString(), 0, -1); });
        QCOMPARE(lines.size(), 6 + 30);
        QCOMPARE(lines[5], QStringLiteral("-1"));
        QStringList xs;
        for (int i = 0; i < 5; ++i)
            xs << lines[6 + i * 6 + 3];
        QCOMPARE(xs, (QStringList{"567", "807", "1047", "1287", "1527"}));
    }

    void rightTextOfNothingRecordsFontOnly()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        QCOMPARE(recorded([] { PrintInRight(5, 5, QString(), QString(), 0, 0); }).size(), 6);
    }

    void centredTextLeftOfThePaperIsRefused_data()
    {
        QTest::addColumn<float>("margin");
        QTest::addColumn<int>("chars");
        QTest::addColumn<bool>("recorded");
        // a character of 1 pt is 20 twips wide here
        QTest::newRow("no margin") << 0.0f << 1 << false;
        QTest::newRow("1 cm, 1134 twips") << 1.0f << 1134 / 20 << true;
        QTest::newRow("1 cm, 1140 twips") << 1.0f << 57 << false;
    }
    void centredTextLeftOfThePaperIsRefused()
    {
        QFETCH(float, margin);
        QFETCH(int, chars);
        QFETCH(bool, recorded);
        PrintFixture fx;
        PrintInit(0, 0);
        PrintMargin(margin, -1, -1, -1);
        const QStringList lines =
            ::recorded([&] { PrintInCen(0, 1, QString(chars, u'W'), QString(), 1, 0); });
        QCOMPARE(!lines.isEmpty(), recorded);
        if (!recorded) {
            QCOMPARE(Prompt::last().title, QStringLiteral("PrintInCen"));
            QCOMPARE(Prompt::last().icon, Prompt::Critical);
        }
    }

    void spreadAndVerticalPlacement()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        PrintMargin(0, 0, 0, 0);
        auto values = [](const QStringList &lines, const QString &key) {
            QList<double> v;
            for (int i = 0; i + 1 < lines.size(); ++i)
                if (lines[i] == key)
                    v << lines[i + 1].toDouble();
            return v;
        };
        QString font = QStringLiteral("宋体");
        float size = 12;
        // one character in 4 cm: centred; two: the second ends at x + 4 cm
        QList<double> x = values(recorded([&] { PrintInJustify(1, 1, QStringLiteral("字"), font, size, 0, 4); }),
                                 QStringLiteral("#x"));
        QCOMPARE(x, QList<double>{567 + (4 * 567 - 240) / 2.0});
        x = values(recorded([&] { PrintInJustify(1, 1, QStringLiteral("字字"), font, size, 0, 4); }),
                   QStringLiteral("#x"));
        QCOMPARE(x.size(), 2);
        QCOMPARE(x[1] + 240, 5.0 * 567);
        // three characters of 300 twips centred on 10 cm: 1.05 x 300 apart
        const QList<double> y =
            values(recorded([&] { PrintVCen(5, 10, QStringLiteral("一二三"), font, size, 0); }),
                   QStringLiteral("#y"));
        QCOMPARE(y.size(), 3);
        QVERIFY(qAbs((y[1] + 150) - 5670) < 0.01);
        QVERIFY(qAbs((y[1] - y[0]) - 315) < 0.01);
        QVERIFY(qAbs((y[2] - y[1]) - 315) < 0.01);
        // a single character spread over a height: centre half a character above the middle
        const QList<double> one =
            values(recorded([&] { PrintVJustify(5, 2, QStringLiteral("字"), font, size, 0, 4); }),
                   QStringLiteral("#y"));
        QVERIFY(qAbs((one[0] + 150) - (2 * 567 + 2 * 567 - 150)) < 0.01);
    }

    void shapes()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        QStringList lines = recorded([] { PrintBox(0, 0, 1, 1, 0); });
        QVERIFY(!lines.contains(QStringLiteral("#drawwidth")));
        lines = recorded([] { PrintFillBox(0, 0, 1, 1, 255, QStringLiteral("BF"), 2); });
        QCOMPARE(lines.count(QStringLiteral("#box")), 2);
        const int second = lines.lastIndexOf(QStringLiteral("#box"));
        QCOMPARE(lines.mid(second + 1, 6), (QStringList{"571", "571", "1130", "1130", "255", "BF"}));
        lines = recorded([] { PrintLine(0, 0, 1, 0, 255, 0); });
        QCOMPARE(lines, (QStringList{"#color", "255", "#line", "567", "567", "1134", "567"}));
    }

    void lineBreaksStayInsideOneArgument()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        const QStringList lines =
            recorded([] { PrintInLeft(0, 0, QStringLiteral("甲\r\n#startpage\n乙"), QString(), 0, 0); });
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines.last(), QStringLiteral("甲 #startpage 乙"));
    }

    void clearingTouchesOnlyTheWorkFolder()
    {
        PrintFixture fx;
        QTemporaryDir elsewhere;
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        QFile outside(elsewhere.filePath(QStringLiteral("_$$_OLD.TMP")));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        QFile inside(fx.dir.filePath(QStringLiteral("_$$_OLD.TMP")));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        PrintInit(0, 0);
        QDir::setCurrent(cwd);
        QVERIFY(outside.exists());
        QVERIFY(!inside.exists());
        QVERIFY(QFileInfo::exists(fx.dir.filePath(QStringLiteral("_$$_TEMP.TMP"))));
        QCOMPARE(QFileInfo(PrintJobPath()).size(), 0);
    }

    // A job file that cannot be written is said as such, at the write and
    // at the preview, not as a job without content.
    void aJobFileWriteErrorSaysSo()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        QVERIFY(QFile::remove(PrintJobPath()));
        QVERIFY(QDir().mkdir(PrintJobPath())); // the name is taken by a folder
        PrintPageHead(QStringLiteral("页眉"), QStringLiteral("页眉"));
        PrintPageTail(QStringLiteral("第1页"), QStringLiteral("第1页"));
        PrintPageHead(QString(), QString());
        PrintPageTail(QStringLiteral("第2页"), QStringLiteral("第2页"));
        QCOMPARE(Prompt::history().size(), 1); // once per job
        QCOMPARE(Prompt::last().text, PrintWriteFailedText());
        QVERIFY(PrintWriteFailedText().contains(QStringLiteral("_$$_TEMP.TMP")));
        QCOMPARE(PrintPageCount(), 0);
        QCOMPARE(Prompt::last().text, PrintWriteFailedText());
        QVERIFY(QDir().rmdir(PrintJobPath()));
        PrintInit(0, 0);
        QVERIFY(!printState().writeFailed);
        PrtPrev::unload();
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 567.0 << "567";
        QTest::newRow("fraction") << 1304.1 << "1304.1";
        QTest::newRow("negative") << -12.5 << "-12.5";
        QTest::newRow("float noise") << double(1.18518518f * 567.0f) << "672";
        QTest::newRow("small") << 0.00001 << "0.00001";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(PrintNumber(value), text);
    }
};

QTEST_MAIN(TestPrintRecording)
#include "test_print_recording.moc"
