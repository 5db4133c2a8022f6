// Departments one past EmplMax at the program's default settings, through
// the real employee list against the real server: the list shows EmplMax of
// each and names, in one notice per listing, every department it cut, the
// part-time pass included; a department of exactly EmplMax is shown whole and
// says nothing. The staffing table counts everyone. A list that could not be
// read says so.
#include "StaffTestSupport.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <FrmYgxx.h>
#include <ReplyKind.h>

#include <QComboBox>
#include <QTest>

namespace {

constexpr int kEmplMax = 1000; // the program's default
constexpr int kOver = kEmplMax + 1;

struct Department
{
    QString name;
    int staff;
    QString partTime; // 兼职部门1 of every employee
};
// In file order: 甲部 and 乙部 one past the limit, 乙部's staff all part-time
// in 丙部, 丁部 exactly at the limit.
const QList<Department> kDepartments = {
    {u"甲部"_qs, kOver, {}}, {u"乙部"_qs, kOver, u"丙部"_qs}, {u"丙部"_qs, 1, {}}, {u"丁部"_qs, kEmplMax, {}}};

QString StaffFile()
{
    QString text = u"<库说明>\r\n</库说明>\r\n"_qs;
    int number = 0;
    for (const Department &d : kDepartments) {
        text += u'<' + d.name + u">\r\n"_qs;
        for (int i = 0; i < d.staff; ++i) {
            const QString bh = QStringLiteral("%1").arg(++number, 5, 10, QLatin1Char('0'));
            QString rec = u"<编号>"_qs + bh + u"</编号>\r\n<姓名>员工"_qs + bh + u"</姓名>\r\n<所在部门>"_qs + d.name
                          + u"</所在部门>\r\n<职务>职员</职务>\r\n"_qs;
            if (!d.partTime.isEmpty())
                rec += u"<兼职部门1>"_qs + d.partTime + u"</兼职部门1>\r\n"_qs;
            text += u"  <"_qs + bh + u">\r\n"_qs + rec + u"  </"_qs + bh + u">\r\n"_qs;
        }
        text += u"</"_qs + d.name + u">\r\n"_qs;
    }
    return text;
}

} // namespace

class StaffCutTest : public QObject
{
    Q_OBJECT

    ServerFixture server;
    TestStaffEnv env;

private slots:
    void initTestCase()
    {
        QCOMPARE(env.settings.value(u"EmplMax"_qs), QString::number(kEmplMax));
        ShellEnv::setCurrent(&env);
        QVERIFY(StartStaffServerWith(server, StaffFile()));
    }
    void cleanupTestCase()
    {
        ShellEnv::setCurrent(nullptr);
        server.stop();
    }

    void listShowsTheLimitAndNamesWhatItCut_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("cut");
        QTest::newRow("one past the limit") << u"甲部"_qs << kEmplMax << QStringList{u"甲部"_qs};
        QTest::newRow("part-time staff one past the limit")
            << u"丙部"_qs << 1 + kEmplMax << QStringList{PartTimeName(u"乙部"_qs)};
        QTest::newRow("exactly the limit") << u"丁部"_qs << kEmplMax << QStringList{};
        QTest::newRow("all departments") << QString::fromUtf16(kAllDepartments) << 3 * kEmplMax + 1
                                         << QStringList{u"甲部"_qs, u"乙部"_qs};
    }
    void listShowsTheLimitAndNamesWhatItCut()
    {
        QFETCH(QString, department);
        QFETCH(int, rows);
        QFETCH(QStringList, cut);
        FrmYgxx w;
        Prompt::clearHistory();
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(department));
        w.ComBm_Click();
        QCOMPARE(w.YgxxQd()->Rows() - 1, rows);
        QCOMPARE(w.listedDepartment(), department);
        if (cut.isEmpty()) {
            QVERIFY(Prompt::history().isEmpty());
            return;
        }
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text, ListingGaps::CutNotice(cut, kEmplMax));
        QVERIFY(Prompt::last().text.contains(u"部门员工超过单部门员工最大数1000，只列出前1000名"_qs));
    }

    void staffingTableCountsEveryone()
    {
        FrmYgxx w;
        QStringList departments;
        for (const Department &d : kDepartments)
            departments << d.name;
        FlexGrid table;
        QVERIFY(FillStaffingTable(table, departments, {u"职员"_qs}));
        QStringList counts;
        for (int r = 1; r < table.Rows(); ++r)
            counts << table.TextMatrix(r, FindColumn(table, u"人数"_qs));
        QCOMPARE(counts, (QStringList{QString::number(kOver), QString::number(kOver), u"1"_qs,
                                      QString::number(kEmplMax), QString::number(2 * kOver + 1 + kEmplMax)}));
    }

    // Last: it stops the server. A list that could not be read is no empty
    // department.
    void aListThatCouldNotBeReadSaysSo()
    {
        FrmYgxx w;
        server.stop();
        Prompt::clearHistory();
        env.messages.clear();
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"甲部"_qs));
        w.ComBm_Click();
        QCOMPARE(w.YgxxQd()->Rows(), 1);
        // Once, in the prompt window, beside the connection's own word.
        QCOMPARE(env.messages, QStringList{kReadFailedTitle + u':' + kReadFailedNotice});
        for (const Prompt::Shown &s : Prompt::history())
            QVERIFY(s.text != kReadFailedNotice);
    }
};

QTEST_MAIN(StaffCutTest)
#include "test_staff_cut.moc"
