// The employee list and the department's name list as they are filled from
// the server, compared cell by cell with a record of what they showed before
// their loads were made fast (golden/), and the column widths with the fit
// the list has always done after each row. The fixture holds the records
// that a faster reader could get wrong: one name twice in an item, empty and
// missing fields, GBK characters, a record named like a department, a value
// over several lines, and items longer than one read-ahead reply.
#include "StaffTestSupport.h"

#include <ClientThroughRelay.h>
#include <CommonSub.h>
#include <DelayRelay.h>
#include <ErrorReplyRelay.h>
#include <FlexGrid.h>
#include <FrmYgxx.h>
#include <GridGolden.h>

#include <QElapsedTimer>
#include <QTableWidget>

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTest>

namespace {

QString Rec(const QString &name, const QString &fields)
{
    return u"  <"_qs + name + u">\r\n"_qs + fields + u"  </"_qs + name + u">\r\n"_qs;
}

QString F(const QString &tag, const QString &value)
{
    return u'<' + tag + u'>' + value + u"</"_qs + tag + u">\r\n"_qs;
}

QString Person(const QString &number, const QString &name, const QString &department, const QString &extra = QString())
{
    return F(u"编号"_qs, number) + F(u"工号"_qs, u"G"_qs + number) + F(u"姓名"_qs, name) + F(u"所在部门"_qs, department)
           + F(u"职务"_qs, u"职员"_qs) + F(u"性别"_qs, u"男"_qs) + F(u"联系电话"_qs, u"1390000"_qs + number)
           + F(u"家庭住址"_qs, u"广东省广州市天河区某某路一百二十三号大院内第四栋五单元六〇七室"_qs) + extra;
}

QString Item(const QString &name, const QString &records)
{
    return u'<' + name + u">\r\n"_qs + records + u"</"_qs + name + u">\r\n"_qs;
}

// The detail file; the brief file holds the same records (the list reads
// whole records from the detail file, part-time staff from the brief one).
QString EmployeeFile()
{
    QString a;
    // Twice the name 001: the server finds the first for both.
    a += Rec(u"001"_qs, Person(u"001"_qs, u"张一"_qs, u"甲部"_qs));
    a += Rec(u"001"_qs, Person(u"001"_qs, u"张一二"_qs, u"甲部"_qs, F(u"备注说明"_qs, u"重复"_qs)));
    // One person name twice under two numbers.
    a += Rec(u"002"_qs, Person(u"002"_qs, u"王五"_qs, u"甲部"_qs));
    a += Rec(u"003"_qs, Person(u"003"_qs, u"王五"_qs, u"甲部"_qs));
    // Empty and missing fields.
    a += Rec(u"004"_qs, F(u"编号"_qs, u"004"_qs) + F(u"姓名"_qs, QString()) + F(u"职务"_qs, u"  "_qs));
    // GBK characters beyond the common ones, and a value over two lines.
    a += Rec(u"005"_qs, Person(u"005"_qs, u"喆犇堃镕"_qs, u"甲部"_qs,
                               F(u"备注说明"_qs, u"第一行\r\n第二行 〇㈠"_qs) + F(u"兼职部门2"_qs, u"乙部"_qs)));
    // A record named like a department: the item 乙部 is still the top-level one.
    a += Rec(u"乙部"_qs, Person(u"006"_qs, u"赵六"_qs, u"甲部"_qs));
    // Enough records that one item takes several read-ahead replies.
    for (int i = 10; i < 40; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        a += Rec(n, Person(n, QStringLiteral("员工%1").arg(i), u"甲部"_qs,
                           F(u"备注说明"_qs, QString(800 + i * 7, u'备')) + (i % 9 == 0 ? F(u"兼职部门1"_qs, u"丙部"_qs) : QString())));
    }
    QString b = Rec(u"101"_qs, Person(u"101"_qs, u"李四"_qs, u"乙部"_qs, F(u"兼职部门1"_qs, u"甲部"_qs)));
    b += Rec(u"102"_qs, Person(u"102"_qs, u"张一"_qs, u"乙部"_qs));
    QString c = Rec(u"201"_qs, Person(u"201"_qs, u"钱七"_qs, u"丙部"_qs, F(u"兼职部门1"_qs, u"甲部"_qs)));
    return u"<库说明>\r\n</库说明>\r\n"_qs + Item(u"甲部"_qs, a) + Item(u"乙部"_qs, b) + Item(u"丙部"_qs, c)
           + Item(u"丁部"_qs, QString());
}

QString ListGolden(const QString &name, const QString &shown)
{
    return Golden(QStringLiteral(GOLDEN_DIR "/") + name, shown);
}

// The widths the list has after fitting its columns once per row added, as
// it always did: the same rows appended to a grid of the same font.
std::vector<int> WidthsFittedPerRow(const FlexGrid &shown)
{
    FlexGrid g;
    g.setFont(shown.font());
    g.setCols(shown.Cols());
    g.setRows(1);
    g.setFixedRows(1);
    for (int c = 0; c < shown.Cols(); ++c)
        g.setTextMatrix(0, c, shown.TextMatrix(0, c));
    AutoFitColumns(g);
    for (int r = 1; r < shown.Rows(); ++r) {
        g.setRows(r + 1);
        for (int c = 0; c < shown.Cols(); ++c)
            g.setTextMatrix(r, c, shown.TextMatrix(r, c));
        AutoFitColumns(g);
    }
    std::vector<int> widths;
    for (int c = 0; c < g.Cols(); ++c)
        widths.push_back(g.ColWidth(c));
    return widths;
}

std::vector<int> Widths(const FlexGrid &grid)
{
    std::vector<int> widths;
    for (int c = 0; c < grid.Cols(); ++c)
        widths.push_back(grid.ColWidth(c));
    return widths;
}

} // namespace

class StaffListsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ShellEnv::setCurrent(&env);
        QVERIFY(StartStaffServerWith(server, EmployeeFile()));
    }
    void cleanupTestCase()
    {
        ShellEnv::setCurrent(nullptr);
        server.stop();
    }

    void listShowsWhatItAlwaysShowed_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("golden");
        QTest::newRow("own and part-time staff") << u"甲部"_qs << u"list_jia.txt"_qs;
        QTest::newRow("item met as a record first") << u"乙部"_qs << u"list_yi.txt"_qs;
        QTest::newRow("an empty department") << u"丁部"_qs << u"list_ding.txt"_qs;
        QTest::newRow("all departments") << u"所有部门"_qs << u"list_all.txt"_qs;
    }
    void listShowsWhatItAlwaysShowed()
    {
        QFETCH(QString, department);
        QFETCH(QString, golden);
        ResetCommandCaches();
        FrmYgxx w;
        w.show();
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(department));
        QVERIFY(w.ComBm()->currentIndex() >= 0);
        w.ComBm_Click();
        const QString shown = GridText(*w.YgxxQd());
        QCOMPARE(shown, ListGolden(golden, shown));
        QCOMPARE(Widths(*w.YgxxQd()), WidthsFittedPerRow(*w.YgxxQd()));
        // A second listing right after (the read-ahead still fresh) shows the same.
        w.ComBm_Click();
        QCOMPARE(GridText(*w.YgxxQd()), shown);
    }

    void namesOfADepartmentAsAlways()
    {
        ResetCommandCaches();
        FrmYgxx w;
        QListWidget names;
        w.LoadYglstByBm(u"甲部"_qs, w.ComBm(), &names);
        QString shown;
        for (int i = 0; i < names.count(); ++i)
            shown += names.item(i)->text() + u'\n';
        QCOMPARE(shown, ListGolden(u"names_jia.txt"_qs, shown));
    }

    // The growing list is not repainted inside every wait for the server:
    // while the replies come slowly, it shows at most every few tenths of
    // a second.
    void listRepaintsOnlyNowAndThenWhileLoading()
    {
        DelayRelay relay(server.port());
        QCOMPARE(LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs), QString());
        {
            FrmYgxx w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            PaintCounter counter;
            w.YgxxQd()->table()->viewport()->installEventFilter(&counter);
            w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"甲部"_qs));
            QCoreApplication::processEvents();
            counter.paints = 0;
            relay.setDelay(10);
            int requests = 0;
            SetCommandObserver([&requests](const QString &) { ++requests; });
            QElapsedTimer t;
            t.start();
            w.ComBm_Click();
            const qint64 took = t.elapsed();
            SetCommandObserver({});
            relay.setDelay(0);
            const QString shown = GridText(*w.YgxxQd());
            QCOMPARE(shown, ListGolden(u"list_jia.txt"_qs, shown));
            // Waits enough that a repaint inside each would pass the
            // allowance below (a department's records come in one reply; the
            // part-time staff of the other departments take the most).
            QVERIFY2(requests >= 10, qPrintable(QString::number(requests)));
            QVERIFY2(counter.paints <= took / kGridProgressPaintMs + 2,
                     qPrintable(QStringLiteral("%1 paints in %2 ms, %3 requests").arg(counter.paints).arg(took).arg(requests)));
            // The finished list is painted.
            QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, 5000);
        }
        QCOMPARE(ApiConnect(u"127.0.0.1"_qs, server.port()), qint16(0));
        QCOMPARE(ApiLogin(u"ADMIN"_qs, u"pw"_qs), qint16(kLoginAccepted));
    }

    // An error reply to a step of the list is told once, in the prompt
    // window, and the rows that could be read stay; a department the file
    // does not have is only empty.
    void failedReadsOfTheListAreTold_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("contains");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("told");
        // 丙部: one of its own, three part-time from 甲部.
        QTest::newRow("all read") << QString() << QString() << QString() << 4 << false;
        // However the department's records are read: the item whole or one by one.
        QTest::newRow("a record unreadable") << u"读取记录|缓冲读取记录"_qs << u"访问错误"_qs << u"|<记录>201"_qs << 3
                                             << true;
        QTest::newRow("the record list fails") << u"记录清单"_qs << u"访问错误"_qs << QString() << 3 << true;
        QTest::newRow("the part-time query fails") << u"字段查找"_qs << u"访问错误"_qs << QString() << 1 << true;
        QTest::newRow("the department is not there") << u"记录清单"_qs << u"指定的项目不存在"_qs << QString() << 3
                                                     << false;
    }
    void failedReadsOfTheListAreTold()
    {
        QFETCH(QString, command);
        QFETCH(QString, error);
        QFETCH(QString, contains);
        QFETCH(int, rows);
        QFETCH(bool, told);
        ErrorReplyRelay relay(server.port());
        QCOMPARE(LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs), QString());
        ResetCommandCaches();
        {
            FrmYgxx w;
            w.show();
            w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"丙部"_qs));
            env.messages.clear();
            // Each command word of the row with its own text to look for.
            const QStringList words = command.split(u'|');
            const QStringList texts = contains.split(u'|');
            relay.setRule([=](const QString &request) {
                for (qsizetype i = 0; i < words.size(); ++i)
                    if (!words[i].isEmpty() && request.contains(u"<命令>"_qs + words[i] + u"</命令>"_qs)
                        && request.contains(texts.value(i)))
                        return error;
                return QString();
            });
            w.ComBm_Click();
            relay.passAll();
            QCOMPARE(w.YgxxQd()->Rows() - 1, rows);
            QCOMPARE(env.messages, told ? QStringList{kReadFailedTitle + u':' + kReadFailedNotice} : QStringList());
            QCOMPARE(relay.answered() >= 1, !command.isEmpty());
        }
        relay.dropAll();
        QCOMPARE(ConnectAndLogIn(server.port(), u"ADMIN"_qs, u"pw"_qs), QString());
    }

private:
    TestStaffEnv env;
    ServerFixture server;
};

QTEST_MAIN(StaffListsTest)
#include "test_staff_lists.moc"
