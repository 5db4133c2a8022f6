#include "Clock.h"
#include "PrintFormat.h"
#include "PrintGrid.h"
#include "PrintTestSupport.h"

#include <QtTest>

namespace {

QList<double> valuesAfter(const QStringList &lines, const QString &key)
{
    QList<double> v;
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == key)
            v << lines[i + 1].toDouble();
    return v;
}

QStringList textsOf(const QStringList &lines)
{
    QStringList v;
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == u"#txt")
            v << lines[i + 1];
    return v;
}

class TableSource : public PrintGridSource
{
public:
    QList<QStringList> cells;
    int rows() const override { return int(cells.size()); }
    int cols() const override { return cells.isEmpty() ? 0 : int(cells[0].size()); }
    QString text(int r, int c) const override { return cells[r][c]; }
};

struct GridArgs
{
    int headRow = 0, startRow = 1;
    float x = 1, y = 1, gap = 0.5f;
    QString headFont, cellFont;
    float headSize = 0, cellSize = 0;
    int headWidth = 0, cellWidth = 0;
    QStringList align;
    void print(const PrintGridSource &g) { PrintGrid(g, headRow, startRow, x, y, gap, headFont, headSize, headWidth, cellFont, cellSize, cellWidth, align); }
    bool fit(const PrintGridSource &g) { return PrintGridFit(g, headRow, startRow, x, y, gap, headFont, headSize, headWidth, cellFont, cellSize, cellWidth, align); }
};

} // namespace

class TestPrintFormat : public QObject
{
    Q_OBJECT
private slots:
    void init() { FmtResetInherited(); }

    void tagValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("valueOr");
        QTest::newRow("first") << "<a>1</a><a>2</a>" << "1" << "1";
        QTest::newRow("closing first") << "</a><a>1</a>" << "" << "x";
        QTest::newRow("present empty") << "<a></a>" << "" << "";
        QTest::newRow("missing") << "<b>1</b>" << "" << "x";
        QTest::newRow("too long") << "<a>1</a>" + QString(kFormatTextLimit, u' ') << "" << "x";
    }
    void tagValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, valueOr);
        QCOMPARE(FmtTagValue(text, QStringLiteral("a")), value);
        QCOMPARE(FmtTagValueOr(text, QStringLiteral("a"), QStringLiteral("x")), valueOr);
    }

    void paper()
    {
        PaperSetting p = FmtPaper(QStringLiteral("<纸高>20</纸高><左边界>0</左边界><上边界>2.5</上边界>"));
        QCOMPARE(p.width, 42.0f);
        QCOMPARE(p.height, 20.0f);
        QCOMPARE(p.left, 1.0f);
        QCOMPARE(p.top, 2.5f);
        p = FmtPaper(QString());
        QCOMPARE(p.height, 27.9f);
    }

    void macros_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("date") << "$YY年$MM月$DD日" << "2006年03月05日";
        QTest::newRow("time") << "$HH:$mm:$SS $yy" << "08:05:09 06";
        QTest::newRow("DT TM") << "$DT $TM" << "2006/03/05 08:05:09";
        QTest::newRow("unknown") << "$XY" << " XY";
        QTest::newRow("at end") << "a$" << "a ";
        QTest::newRow("zero amount") << "合计 0.00元" << "合计     元";
        QTest::newRow("zero count") << "共 0 人 0 次" << "共   人   次";
        QTest::newRow("not zero") << "共 10 人" << "共 10 人";
    }
    void macros()
    {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        Clock::setSource([] { return QDateTime(QDate(2006, 3, 5), QTime(8, 5, 9)); });
        QCOMPARE(FmtMacros(text), expanded);
        Clock::setSource(nullptr);
    }

    void sectionCellsInheritAndStopAtAGap()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        const QString format = QStringLiteral(
            "<标题><默认字体>宋体</默认字体><默认字号>10</默认字号><高度>2.5</高度>"
            "<00><左边界>2.0</左边界><上边界>0</上边界><文本>甲</文本></00>"
            "<01><文本>乙</文本></01><02><文本>丙</文本></02><04><文本>丁</文本></04></标题>");
        float y = 1;
        const QStringList lines = recorded([&] { FmtSection(format, y, QStringLiteral("标题")); });
        QCOMPARE(textsOf(lines), (QStringList{"甲", "乙", "丙"}));
        QCOMPARE(valuesAfter(lines, QStringLiteral("#x")), (QList<double>{3 * 567, 4 * 567, 5 * 567}));
        QCOMPARE(y, 3.5f);
        // a missing section draws nothing and leaves y
        QVERIFY(recorded([&] { FmtSection(format, y, QStringLiteral("表芯")); }).isEmpty());
        QCOMPARE(y, 3.5f);
    }

    void itemCellsAdvanceByTheirWidth()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        const QString format = QStringLiteral(
            "<表芯><高度>0.8</高度>"
            "<00><左边界>2.0</左边界><单元宽>5</单元宽><单元高>1</单元高><文本>姓名</文本></00>"
            "<01><单元宽>5</单元宽><单元高>1</单元高><文本>性别</文本></01>"
            "<02><单元宽>5</单元宽><单元高>1</单元高></02></表芯>");
        float height = 0;
        QList<double> left;
        QStringList texts;
        for (int n = 0; n < 3; ++n) {
            const QStringList lines = recorded([&] {
                FmtItem(n, n == 1 ? QStringLiteral("男") : QString(), format, 0, height, QStringLiteral("表芯"));
            });
            left << valuesAfter(lines, QStringLiteral("#box")).value(0);
            texts << textsOf(lines);
        }
        QCOMPARE(left, (QList<double>{3 * 567, 8 * 567, 13 * 567}));
        QCOMPARE(texts, (QStringList{"姓名", "男", " "}));
        QCOMPARE(height, 0.8f);
    }

    void cellsThatDoNotFit()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        QString face = QStringLiteral("宋体");
        // eight characters never fit in 2 cm: spread over the width instead of centred
        QStringList lines = recorded(
            [&] { PrintCell(QStringLiteral("居中"), 0, 0, 2, 1, QStringLiteral("ABCDEFGH"), face, 12, 0, 0, 1); });
        QCOMPARE(textsOf(lines).size(), 8);
        const QList<double> x = valuesAfter(lines, QStringLiteral("#x"));
        QCOMPARE(x.first(), (1 + 0.1) * 567);
        // six points shrink to 5.1 at most
        lines = recorded(
            [&] { PrintCell(QStringLiteral("左对齐"), 0, 0, 0.5f, 0.1f, QStringLiteral("字"), face, 6, 0, 0, 1); });
        QVERIFY(qAbs(valuesAfter(lines, QStringLiteral("#fontsize")).last() - 5.1) < 1e-4);
    }

    void unframedAndLineCells()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        QString face = QStringLiteral("宋体");
        QStringList lines = recorded(
            [&] { PrintCell(QStringLiteral("居中"), 2, 3, 0, 1, QStringLiteral("AB"), face, 12, 0, 0, 1); });
        QVERIFY(!lines.contains(QStringLiteral("#box")));
        QCOMPARE(valuesAfter(lines, QStringLiteral("#x")), QList<double>{3 * 567 - 240});
        QCOMPARE(valuesAfter(lines, QStringLiteral("#y")), QList<double>{4 * 567 - 150});
        lines = recorded(
            [&] { PrintCell(QStringLiteral("直线"), 2, 3, 5, 0, QStringLiteral("AB"), face, 12, 0, 0, 2); });
        QCOMPARE(textsOf(lines), QStringList{});
        const int at = lines.indexOf(QStringLiteral("#line"));
        QCOMPARE(lines.mid(at + 1, 4), (QStringList{"1701", "2268", "4536", "2268"}));
    }

    void gridPages()
    {
        PrintFixture fx;
        PrintInit(21, 10);
        TableSource g;
        g.cells << QStringList{"编号", "姓名"};
        for (int i = 1; i <= 30; ++i)
            g.cells << QStringList{QStringLiteral("r%1").arg(i), QStringLiteral("某人")};
        GridArgs a;
        QStringList first = textsOf(recorded([&] { a.print(g); }));
        QCOMPARE(a.headFont, QStringLiteral("宋体"));
        QCOMPARE(a.cellSize, 8.0f);
        QCOMPARE(first.mid(0, 2), (QStringList{"编号", "姓名"}));
        const int lastRow = first[first.size() - 2].mid(1).toInt();
        QCOMPARE(a.startRow, lastRow + 1);
        QVERIFY(lastRow < 30);
        const QStringList second = textsOf(recorded([&] { a.print(g); }));
        QCOMPARE(second.mid(0, 3), (QStringList{"编号", "姓名", QStringLiteral("r%1").arg(lastRow + 1)}));
        while (a.startRow < g.rows())
            a.print(g);
        QCOMPARE(a.startRow, g.rows() + 1);
        // beyond the last row: header and frame only
        a.startRow = 40;
        PrintCmdOut(QStringLiteral("#bufferfresh"));
        const QStringList lines = recorded([&] { a.print(g); });
        QCOMPARE(textsOf(lines), (QStringList{"编号", "姓名"}));
        QCOMPARE(a.startRow, 41);
        // the frame is drawn last, with the header line width
        const int frame = lines.lastIndexOf(QStringLiteral("#box"));
        QCOMPARE(lines.mid(frame - 2, 2), (QStringList{"#drawwidth", "2"}));
    }

    void gridAlignment_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QStringList>("align");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<bool>("right");
        QTest::newRow("12.50") << "12.50" << QStringList{} << false << true;
        QTest::newRow("-3.5") << "-3.5" << QStringList{} << false << true;
        QTest::newRow("2004") << "2004" << QStringList{} << false << false;
        QTest::newRow("A1.5") << "A1.5" << QStringList{} << false << false;
        QTest::newRow("nothing") << "" << QStringList{} << false << false;
        QTest::newRow("blank 7.25") << " 7.25" << QStringList{} << false << true;
        QTest::newRow("blank 7.25 fitted") << " 7.25" << QStringList{} << true << true;
        QTest::newRow("marker") << "2004" << QStringList{"金额->"} << false << true;
        QTest::newRow("no marker") << "2004" << QStringList{"金额"} << false << false;
    }
    void gridAlignment()
    {
        QFETCH(QString, cell);
        QFETCH(QStringList, align);
        QFETCH(bool, fit);
        QFETCH(bool, right);
        PrintFixture fx;
        PrintInit(0, 0);
        TableSource g;
        g.cells << QStringList{"金额", "金额"} << QStringList{cell, cell};
        GridArgs a;
        a.align = align;
        const QStringList texts = textsOf(recorded([&] { fit ? (void)a.fit(g) : a.print(g); }));
        const QString shown = fit ? cell.trimmed() : cell;
        const QStringList whole{shown.isEmpty() ? QStringLiteral(" ") : shown};
        // a right-aligned text is recorded one character at a time; the second
        // column of the same title never takes the marker
        QStringList chars;
        for (QChar c : shown)
            chars << QString(c);
        const int header = align.value(0).endsWith(QStringLiteral("->")) ? 3 : 2; // a marked header is right-aligned too
        QCOMPARE(texts.mid(header), (right ? chars : whole) + (right && align.isEmpty() ? chars : whole));
    }

    void fittedColumnsWidenByATenth()
    {
        PrintFixture fx;
        PrintInit(0, 0);
        TableSource g;
        // header 500 twips wide at 12.5 pt; data texts of 900 and 4900 twips at 5 pt
        g.cells << QStringList{"金额"} << QStringList{QString(9, u'1')} << QStringList{QString(49, u'2')};
        GridArgs a;
        a.headSize = 12.5f;
        a.cellSize = 5;
        const QStringList lines = recorded([&] { QVERIFY(a.fit(g)); });
        const int frame = lines.lastIndexOf(QStringLiteral("#box"));
        QVERIFY(qAbs(lines[frame + 3].toDouble() - (2 * 567 + 1076)) < 0.5);
        // without a header row the fitted table fails and advances nothing
        a.headRow = -1;
        a.startRow = 1;
        QVERIFY(!a.fit(g));
        QCOMPARE(a.startRow, 1);
    }
};

QTEST_MAIN(TestPrintFormat)
#include "test_print_format.moc"
