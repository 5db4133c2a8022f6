#include "Clock.h"
#include "TagText.h"

#include <QtTest>

using Calls = QList<int>;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A text of exactly `size` characters holding one element "<k>v</k>" at its end.
QString paddedText(qsizetype size)
{
    const QString element = QStringLiteral("<k>v</k>");
    return QString(size - element.size(), u'x') + element;
}

// Forgets the occurrence cursor: a call with n = 0 clears its tag text.
void forgetCursor()
{
    GetTagValueN(QStringLiteral("<a>x</a>"), QStringLiteral("a"), 0);
}

} // namespace

class TestTagText : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetMarginStepSource({});
        Clock::setSource({});
        Clock::setOffsetMs(0);
    }

    void getTagValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one element") << "<a>1</a>" << "a" << "1";
        QTest::newRow("element among others") << "<x>0</x>\r\n<a>1\r\n2</a>\r\n<b>3</b>" << "a" << "1\r\n2";
        QTest::newRow("empty value") << "<a></a>" << "a" << "";
        QTest::newRow("absent") << "<b>1</b>" << "a" << "";
        QTest::newRow("empty text") << "" << "a" << "";
        QTest::newRow("closing tag before the first opening")
            << "</a><a>1</a>" << "a" << "";
        QTest::newRow("nested same name cuts at the inner close")
            << "<a>x<a>y</a>z</a>" << "a" << "x<a>y";
        QTest::newRow("opening without closing") << "<a>1" << "a" << "";
        QTest::newRow("first occurrence at any depth")
            << "<item><a>inner</a></item><a>top</a>" << "a" << "inner";
        QTest::newRow("case-sensitive") << "<A>1</A><a>2</a>" << "a" << "2";
        QTest::newRow("tag used as given, blanks not trimmed") << "<a>1</a>" << " a" << "";
        QTest::newRow("tag with blanks found as written") << "< a >1</ a >" << " a " << "1";
        QTest::newRow("markup in the value stands as it is")
            << "<a>x < y & z > w</a>" << "a" << "x < y & z > w";
        QTest::newRow("chinese names") << "<库说明><创建者>张三</创建者></库说明>" << "创建者"
                                       << "张三";
    }
    void getTagValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, tag);
        QFETCH(QString, expected);
        QCOMPARE(GetTagValue(text, tag), expected);
    }

    void gettersIgnoreLongTexts_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2,047,999 characters are searched") << qsizetype(kMaxTagText - 1) << "v";
        QTest::newRow("2,048,000 characters are ignored") << qsizetype(kMaxTagText) << "";
        QTest::newRow("longer still") << qsizetype(kMaxTagText + 1) << "";
    }
    void gettersIgnoreLongTexts()
    {
        QFETCH(qsizetype, size);
        QFETCH(QString, expected);
        const QString text = paddedText(size);
        QCOMPARE(text.size(), size);
        QCOMPARE(GetTagValue(text, QStringLiteral("k")), expected);
        forgetCursor();
        QCOMPARE(GetTagValueN(text, QStringLiteral("k"), 1), expected);
    }

    void longTextClearsTheCursor()
    {
        const QString text = QStringLiteral("<a>x<a>y</a></a><a>z</a>");
        QCOMPARE(GetTagValueN(text, QStringLiteral("a"), 1), QStringLiteral("x<a>y"));
        QCOMPARE(GetTagValueN(paddedText(kMaxTagText), QStringLiteral("a"), 2), QString());
        // Read afresh, occurrence 2 is the nested element, not the one after it.
        QCOMPARE(GetTagValueN(text, QStringLiteral("a"), 2), QStringLiteral("y"));
    }

    // Each row is a run of calls on one text; the cursor starts empty.
    void getTagValueN_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<Calls>("calls");
        QTest::addColumn<QStringList>("expected");

        const QString three = QStringLiteral("<a>1</a>\r\n<a>2</a>\r\n<a>3</a>\r\n");
        const QString nested = QStringLiteral("<a>x<a>y</a></a><a>z</a>");
        const QStringList a{QStringLiteral("a")};

        QTest::newRow("n = 2, then 3 continues") << three << a << Calls{2, 3} << QStringList{"2", "3"};
        QTest::newRow("n = 1, then 3 starts afresh") << three << a << Calls{1, 3} << QStringList{"1", "3"};
        QTest::newRow("sequential past the end") << three << a << Calls{1, 2, 3, 4, 5}
                                                 << QStringList{"1", "2", "3", "", ""};
        QTest::newRow("same n twice reads afresh") << three << a << Calls{2, 2} << QStringList{"2", "2"};
        QTest::newRow("fresh n = 2 on nested gives the inner value")
            << nested << a << Calls{2} << QStringList{"y"};
        QTest::newRow("fresh n = 3 on nested") << nested << a << Calls{3} << QStringList{"z"};
        QTest::newRow("sequential on nested resumes after the close")
            << nested << a << Calls{1, 2} << QStringList{"x<a>y", "z"};
        QTest::newRow("n = 0 clears the cursor") << nested << a << Calls{1, 0, 2}
                                                 << QStringList{"x<a>y", "", "y"};
        QTest::newRow("negative n clears the cursor") << nested << a << Calls{1, -1, 2}
                                                      << QStringList{"x<a>y", "", "y"};
        // The second call finds the third opening tag without a close; had the
        // cursor stayed, the third call would resume there and miss again.
        QTest::newRow("a miss clears the cursor")
            << QStringLiteral("<a>x<a>y</a></a><a>z") << a << Calls{1, 2, 2}
            << QStringList{"x<a>y", "", "y"};
        QTest::newRow("another tag's read replaces the cursor")
            << QStringLiteral("<a>x<a>y</a></a><b>q</b><a>z</a>") << QStringList{"a", "b", "a"}
            << Calls{1, 1, 2} << QStringList{"x<a>y", "q", "y"};
        QTest::newRow("opening without closing gives nothing and clears")
            << QStringLiteral("<a>1</a><a>2") << a << Calls{1, 2, 3} << QStringList{"1", "", ""};
        QTest::newRow("empty values are values") << QStringLiteral("<a></a><a></a><a>3</a>") << a
                                                 << Calls{1, 2, 3} << QStringList{"", "", "3"};
        QTest::newRow("empty text") << QString() << a << Calls{1} << QStringList{""};
        QTest::newRow("tag used as given") << three << QStringList{" a"} << Calls{1} << QStringList{""};
    }
    void getTagValueN()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tags);
        QFETCH(Calls, calls);
        QFETCH(QStringList, expected);
        forgetCursor();
        for (qsizetype i = 0; i < calls.size(); ++i) {
            const QString tag = tags.at(qMin(i, tags.size() - 1));
            QCOMPARE(GetTagValueN(text, tag, calls.at(i)), expected.at(i));
        }
    }

    void sequentialReadMatchesFreshReads()
    {
        // Record fields as the field query reads them: values with nested
        // lists of the same shape around them.
        QString text;
        for (int i = 1; i <= 10000; ++i)
            text += QStringLiteral("<rec><f>%1</f>\r\n<list><01>a</01></list></rec>\r\n").arg(i);
        forgetCursor();
        for (int i = 1; i <= 10000; ++i)
            QCOMPARE(GetTagValueN(text, QStringLiteral("f"), i), QString::number(i));
        QCOMPARE(GetTagValueN(text, QStringLiteral("f"), 10001), QString());
        for (int i : {1, 77, 9999, 10000})
            QCOMPARE(GetTagValueN(text, QStringLiteral("f"), i), QString::number(i));
    }

    void setTagValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");

        QTest::newRow("replace keeps the rest")
            << "  <a>old</a>\r\n<b>2</b>\r\n" << "a" << "new" << "  <a>new</a>\r\n<b>2</b>\r\n";
        QTest::newRow("replace only the first")
            << "<a>1</a><a>2</a>" << "a" << "9" << "<a>9</a><a>2</a>";
        QTest::newRow("replace a nested element cuts at the inner close")
            << "<a>x<a>y</a>z</a>" << "a" << "Q" << "<a>Q</a>z</a>";
        QTest::newRow("close before open: searched after the opening")
            << "</a><a>1</a>" << "a" << "2" << "</a><a>2</a>";
        QTest::newRow("remove keeps the line break after it")
            << "<a>1</a>\r\n<b>2</b>" << "a" << "" << "\r\n<b>2</b>";
        QTest::newRow("remove keeps the blanks before it")
            << "<r>\r\n  <a>1</a>\r\n</r>" << "a" << "" << "<r>\r\n  \r\n</r>";
        QTest::newRow("absent after CR LF: directly behind")
            << "<b>2</b>\r\n" << "a" << "1" << "<b>2</b>\r\n<a>1</a>";
        QTest::newRow("absent after '>': CR LF first")
            << "<b>2</b>" << "a" << "1" << "<b>2</b>\r\n<a>1</a>";
        QTest::newRow("absent after other text: directly behind")
            << "note" << "a" << "1" << "note<a>1</a>";
        QTest::newRow("absent in empty text: the element alone") << "" << "a" << "1" << "<a>1</a>";
        QTest::newRow("blanks around the tag are trimmed")
            << "<a>1</a>" << "  a " << "2" << "<a>2</a>";
        QTest::newRow("trimmed tag appended") << "" << " a " << "1" << "<a>1</a>";
        QTest::newRow("empty value, absent tag: unchanged") << "<b>2</b>" << "a" << "" << "<b>2</b>";
        QTest::newRow("empty tag: unchanged") << "<b>2</b>" << " " << "1" << "<b>2</b>";
        QTest::newRow("opening without closing: unchanged") << "<a>1" << "a" << "2" << "<a>1";
        QTest::newRow("opening without closing, remove: unchanged") << "<a>1" << "a" << "" << "<a>1";
        QTest::newRow("value taken as it is")
            << "<a>1</a>" << "a" << " <x>\r\n" << "<a> <x>\r\n</a>";
    }
    void setTagValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, tag);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(SetTagValue(text, tag, value), expected);
        QCOMPARE(PutTagValue(text, tag, value), expected);
    }

    void setThenGetRoundTrips()
    {
        QString record;
        record = SetTagValue(record, QStringLiteral("编号"), QStringLiteral("0001"));
        record = SetTagValue(record, QStringLiteral("姓名"), QStringLiteral("张三"));
        record = SetTagValue(record, QStringLiteral("编号"), QStringLiteral("0002"));
        QCOMPARE(record, QStringLiteral("<编号>0002</编号>\r\n<姓名>张三</姓名>"));
        QCOMPARE(GetTagValue(record, QStringLiteral("姓名")), QStringLiteral("张三"));
        record = SetTagValue(record, QStringLiteral("编号"), QString());
        QCOMPARE(GetTagValue(record, QStringLiteral("编号")), QString());
        QCOMPARE(record, QStringLiteral("\r\n<姓名>张三</姓名>"));
    }

    void indentTag_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("newLevel");

        QTest::newRow("step 2: opening at 0") << "2" << 0 << "<item>" << "<item>" << 2;
        QTest::newRow("step 2: whole element") << "2" << 2 << "<a>1</a>" << "  <a>1</a>" << 2;
        QTest::newRow("step 2: closing") << "2" << 2 << "</item>" << "</item>" << 0;
        QTest::newRow("step 2: leading blanks replaced") << "2" << 2 << "      <a>1</a>" << "  <a>1</a>" << 2;
        QTest::newRow("step 2: tabs stay") << "2" << 2 << "\t<a>1</a>" << "  \t<a>1</a>" << 2;
        QTest::newRow("step 2: two closings") << "2" << 4 << "</b></a>" << "</b></a>" << 0;
        QTest::newRow("step 2: '<' in a value counts") << "2" << 0 << "<a>1<2</a>" << "<a>1<2</a>" << 2;
        QTest::newRow("step 2: held at 6 steps") << "2" << 12 << "<a>" << QString(12, u' ') + "<a>" << 12;
        QTest::newRow("step 2: text only keeps the level") << "2" << 4 << "  text" << "    text" << 4;
        QTest::newRow("empty line keeps the level") << "2" << 6 << "" << "" << 6;
        QTest::newRow("step 3: opening at 18 stays 18")
            << "3" << 18 << "<rec>" << QString(18, u' ') + "<rec>" << 18;
        QTest::newRow("step 3: closing at 0 stays 0") << "3" << 0 << "</rec>" << "</rec>" << 0;
        QTest::newRow("step 3: closing") << "3" << 6 << "  </rec>" << "   </rec>" << 3;
        QTest::newRow("step 12 counts as 4: opening") << "12" << 0 << "<a>" << "<a>" << 4;
        QTest::newRow("step 12 counts as 4: whole") << "12" << 4 << "<a>1</a>" << "    <a>1</a>" << 4;
        QTest::newRow("step 10 is taken") << "10" << 0 << "<a>" << "<a>" << 10;
        QTest::newRow("step 2.5 rounds to 2") << "2.5" << 0 << "<a>" << "<a>" << 2;
        QTest::newRow("step 3.5 rounds to 4") << "3.5" << 0 << "<a>" << "<a>" << 4;
        QTest::newRow("step with blanks") << " 3 " << 0 << "<a>" << "<a>" << 3;
        QTest::newRow("no number: step 0") << "abc" << 0 << "  <a>" << "<a>" << 0;
    }
    void indentTag()
    {
        QFETCH(QString, step);
        QFETCH(int, level);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QFETCH(int, newLevel);
        SetMarginStepSource([step] { return step; });
        QCOMPARE(IndentTag(level, line), expected);
        QCOMPARE(level, newLevel);
    }

    void indentTagDefaultStepIsTwo()
    {
        int level = 0;
        QCOMPARE(IndentTag(level, QStringLiteral("<a>")), QStringLiteral("<a>"));
        QCOMPARE(IndentTag(level, QStringLiteral("<b>1</b>")), QStringLiteral("  <b>1</b>"));
        QCOMPARE(level, 2);
    }

    void appendLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain line") << "a\r\n" << "<b>" << "a\r\n<b>\r\n";
        QTest::newRow("line with CR LF") << "a" << "b\r\n" << "ab\r\n";
        QTest::newRow("empty line adds a line") << "a\r\n" << "" << "a\r\n\r\n";
        QTest::newRow("empty text") << "" << "x" << "x\r\n";
        QTest::newRow("line ending in LF only") << "" << "x\n" << "x\n\r\n";
        QTest::newRow("line ending in CR only") << "" << "x\r" << "x\r\r\n";
    }
    void appendLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        AppendLine(text, line);
        QCOMPARE(text, expected);
    }

    void clockStamp_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole second") << QTime(8, 5, 3, 0) << "08:05:03.00";
        QTest::newRow(".004") << QTime(8, 5, 3, 4) << "08:05:03.00";
        QTest::newRow(".005 half to even 0") << QTime(8, 5, 3, 5) << "08:05:03.00";
        QTest::newRow(".015 half to even 2") << QTime(8, 5, 3, 15) << "08:05:03.02";
        QTest::newRow(".025 half to even 2") << QTime(8, 5, 3, 25) << "08:05:03.02";
        QTest::newRow(".545 half to even 54") << QTime(8, 5, 3, 545) << "08:05:03.54";
        QTest::newRow(".575 half to even 58") << QTime(8, 5, 3, 575) << "08:05:03.58";
        QTest::newRow(".994") << QTime(8, 5, 3, 994) << "08:05:03.99";
        QTest::newRow(".995 rounds to 100: 00") << QTime(8, 5, 3, 995) << "08:05:03.00";
        QTest::newRow(".999 rounds to 100: 00") << QTime(8, 5, 3, 999) << "08:05:03.00";
        QTest::newRow("last of the day") << QTime(23, 59, 59, 999) << "23:59:59.00";
        QTest::newRow("afternoon, 24-hour") << QTime(13, 0, 0, 500) << "13:00:00.50";
    }
    void clockStamp()
    {
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        Clock::setSource([time] { return QDateTime(QDate(2026, 12, 26), time); });
        QCOMPARE(ClockStamp(), expected);
    }

    void clockStampNeverHasThreeDigits()
    {
        for (int ms = 0; ms < 1000; ++ms) {
            const QTime time(10, 20, 30, ms);
            Clock::setSource([time] { return QDateTime(QDate(2026, 12, 26), time); });
            const QString stamp = ClockStamp();
            QCOMPARE(stamp.size(), 11);
            QVERIFY2(stamp.startsWith(QStringLiteral("10:20:30.")), qPrintable(stamp));
        }
    }

    void stampNow()
    {
        Clock::setSource([] { return QDateTime(QDate(2007, 3, 9), QTime(21, 4, 5, 990)); });
        QCOMPARE(StampNow(), QStringLiteral("070309210405"));
    }

    // The client's stamps follow the server's time through the clock offset.
    void stampsFollowTheClockOffset()
    {
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 990)); });
        Clock::setOffsetMs(20);
        QCOMPARE(StampNow(), QStringLiteral("270101000000"));
        QCOMPARE(ClockStamp(), QStringLiteral("00:00:00.01"));
    }
};

QTEST_GUILESS_MAIN(TestTagText)
#include "test_tagtext.moc"
