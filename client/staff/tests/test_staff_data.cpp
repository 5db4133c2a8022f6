#include "StaffTestSupport.h"

#include <Clock.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <GridExport.h>
#include <PaddedTextExport.h>
#include <StaffData.h>

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTest>

class StaffDataTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ShellEnv::setCurrent(&env);
        QVERIFY(StartStaffServer(server));
    }
    void cleanupTestCase()
    {
        ShellEnv::setCurrent(nullptr);
        server.stop();
    }

    void paddedColumnChars_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("chars");
        QTest::newRow("1000") << 1000 << 13;
        QTest::newRow("half down to even 12.5") << 951 << 12;
        QTest::newRow("half up to even 13.5") << 1051 << 14;
        QTest::newRow("just below half") << 950 << 12;
        QTest::newRow("zero") << 0 << 3;
    }
    void paddedColumnChars()
    {
        QFETCH(int, twips);
        QFETCH(int, chars);
        QCOMPARE(PaddedFieldWidth(twips), chars);
    }

    void paddedTextExportMatchesGolden()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(3);
        grid.setFixedRows(1);
        const QList<QStringList> rows = {{u"编号"_qs, u"内容"_qs, u"快捷键"_qs},
                                         {u"01"_qs, u"AB中"_qs, u"X"_qs},
                                         {u"02"_qs, u"一二三四五六七"_qs, u"é"_qs}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                grid.setTextMatrix(r, c, rows[r][c]);
        grid.setColWidth(0, 1000);
        grid.setColWidth(1, 951);
        grid.setColWidth(2, 1051);
        const QString path = env.work.filePath(u"export.txt"_qs);
        QVERIFY(PaddedTextExport(grid, path));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QFile golden(QStringLiteral(GOLDEN_DIR "/category_export.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), golden.readAll());
    }

    void briefKeepsSixteenFieldsInOrder()
    {
        const QString periods = u"<01>\r\n<班次名称>早班</班次名称>\r\n<星期设定>1111100</星期设定>\r\n</01>"_qs;
        const QString record = EmployeeText({{u"生日"_qs, u"1990-01-02"_qs},
                                             {u"姓名"_qs, u"张三"_qs},
                                             {u"编号"_qs, u"015"_qs},
                                             {u"备注说明"_qs, u"不进简明"_qs},
                                             {u"所在部门"_qs, u"生产部"_qs},
                                             {u"兼职部门1"_qs, u""_qs},
                                             {u"考勤时段"_qs, periods},
                                             {u"状态"_qs, u"在职"_qs}});
        QCOMPARE(MakeEmployeeBrief(record),
                 u"<编号>015</编号>\r\n<姓名>张三</姓名>\r\n<所在部门>生产部</所在部门>\r\n<考勤时段>"_qs + periods
                     + u"</考勤时段>\r\n<生日>1990-01-02</生日>\r\n<状态>在职</状态>"_qs);
        QCOMPARE(MakeEmployeeBrief(QString()), QString());
    }

    void photoName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << u"C:\\pic\\zhang.jpg"_qs << u"张三015.jpg"_qs;
        QTest::newRow("dot in folder") << u"C:\\my.pics\\zhang.jpg"_qs << u"张三015.jpg"_qs;
        QTest::newRow("dot in a folder, slashes") << u"/tmp/tmp.Ab3/zhang.jpg"_qs << u"张三015.jpg"_qs;
        QTest::newRow("two dots in the name") << u"C:\\pic\\zhang.v2.jpg"_qs << u"张三015.v2.jpg"_qs;
        QTest::newRow("no dot") << u"C:\\pic\\zhang"_qs << u"张三015"_qs;
    }
    void photoName()
    {
        QFETCH(QString, path);
        QFETCH(QString, stored);
        QCOMPARE(EmployeePhotoName(u"张三"_qs, u"015"_qs, path), stored);
    }

    void nextAutoNumber_data()
    {
        QTest::addColumn<QString>("largest");
        QTest::addColumn<QString>("next");
        QTest::newRow("none") << u"000"_qs << u"001"_qs;
        QTest::newRow("041") << u"041"_qs << u"042"_qs;
        QTest::newRow("grows, never cut") << u"999"_qs << u"1000"_qs;
        QTest::newRow("four digits") << u"1234"_qs << u"1235"_qs;
    }
    void nextAutoNumber()
    {
        QFETCH(QString, largest);
        QFETCH(QString, next);
        QCOMPARE(NextAutoNumber(largest), next);
    }

    void historyFieldsAppendOrReplace()
    {
        QCOMPARE(AddHistoryFields(u"<编号>1</编号>\r\n<姓名>甲</姓名>"_qs, u"2026-03-04"_qs, u"王五"_qs),
                 u"<编号>1</编号>\r\n<姓名>甲</姓名>\r\n<处理日期>2026-03-04</处理日期>\r\n<操作人>王五</操作人>"_qs);
        QCOMPARE(AddHistoryFields(u"<处理日期>2020-01-01</处理日期>"_qs, u"2026-03-04"_qs, QString()),
                 u"<处理日期>2026-03-04</处理日期>"_qs);
    }

    void partTimeConditionsText()
    {
        QCOMPARE(PartTimeConditions(u"财务部"_qs),
                 u"<记录查询条件>\r\n<00>\r\n<关系>或者</关系>\r\n<对象>兼职部门1</对象>\r\n<条件>等于</条件>\r\n"
                 u"<目标>财务部</目标>\r\n</00>\r\n<01>\r\n<关系>或者</关系>\r\n<对象>兼职部门2</对象>\r\n"
                 u"<条件>等于</条件>\r\n<目标>财务部</目标>\r\n</01>\r\n</记录查询条件>\r\n"_qs);
        QVERIFY(PartTimeConditions(u"财务部"_qs, true).contains(u"<02>\r\n<关系>或者</关系>\r\n<对象>所在部门</对象>"_qs));
    }

    void limitsBelowTenAreReset_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("after");
        QTest::newRow("DeptMax 5") << u"DeptMax"_qs << u"5"_qs << u"100"_qs;
        QTest::newRow("EmplMax abc") << u"EmplMax"_qs << u"abc"_qs << u"1000"_qs;
        QTest::newRow("DeptMax 10 stays") << u"DeptMax"_qs << u"10"_qs << u"10"_qs;
    }
    void limitsBelowTenAreReset()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, after);
        const QString before = env.settings.value(control);
        env.settings[control] = value;
        control == u"DeptMax"_qs ? DeptMaxValue() : EmplMaxValue();
        QCOMPARE(env.settings.value(control), after);
        env.settings[control] = before;
    }

    void departmentsAddDeleteCodes()
    {
        QCOMPARE(AddDepartment(u"测试部"_qs), 0);
        QCOMPARE(AddDepartment(u"测试部"_qs), 3);
        QCOMPARE(AddDepartment(QString()), 3);
        QVERIFY(ListDepartments().contains(u"测试部"_qs));
        QVERIFY(!ListDepartments().contains(QString::fromUtf16(kHeaderItem)));

        QCOMPARE(StoreEmployee(u"测试部"_qs, u"900"_qs, EmployeeText({{u"编号"_qs, u"900"_qs}})), 0);
        QCOMPARE(DeleteDepartment(u"测试部"_qs), -1);
        QVERIFY(ListDepartments().contains(u"测试部"_qs));
        QCOMPARE(ApiDeleteRecord(BriefFile(), u"测试部"_qs, u"900"_qs), 0);
        // The detailed record still stands: it is not deleted with the item.
        QCOMPARE(DeleteDepartment(u"测试部"_qs), -1);
        QCOMPARE(ApiDeleteRecord(DetailFile(), u"测试部"_qs, u"900"_qs), 0);
        QCOMPARE(DeleteDepartment(u"测试部"_qs), 0);
        QVERIFY(!ListDepartments().contains(u"测试部"_qs));
        QCOMPARE(DeleteDepartment(u"部门名称"_qs), 3);
    }

    void departmentListStopsAtDeptMax()
    {
        for (int i = 0; i < 12; ++i)
            AddDepartment(u"D"_qs + QString::number(i));
        env.settings[u"DeptMax"_qs] = u"10"_qs;
        QComboBox combo;
        combo.addItem(u"已有"_qs);
        LoadBmToList(&combo);
        // The header item counts against the limit: nine departments.
        QCOMPARE(combo.count(), 10);
        QCOMPARE(combo.itemText(0), u"已有"_qs);
        env.settings[u"DeptMax"_qs] = u"100"_qs;
        for (int i = 0; i < 12; ++i)
            DeleteDepartment(u"D"_qs + QString::number(i));
    }

    void categoryPickListStopsAtGap()
    {
        ApiCreateDatabase(CategoryFile());
        QCOMPARE(ApiModifyRecord(CategoryFile(), u"岗位定义"_qs, u"记录01"_qs, u"<内容>经理</内容>\r\n<快捷键>JL</快捷键>"_qs), 0);
        QCOMPARE(ApiModifyRecord(CategoryFile(), u"岗位定义"_qs, u"记录03"_qs, u"<内容>职员</内容>"_qs), 0);
        QCOMPARE(CategoryContents(CategoryFile(), u"岗位定义"_qs), QStringList{u"经理"_qs});
        QListWidget list;
        load_ParaList(&list, CategoryFile(), u"岗位定义"_qs);
        QCOMPARE(list.count(), 1);
        QComboBox filled;
        filled.addItem(u"旧"_qs);
        load_ParaList(&filled, CategoryFile(), u"岗位定义"_qs);
        QCOMPARE(filled.count(), 1);
        QCOMPARE(CategoryContents(CategoryFile(), u"没有这个分类"_qs), QStringList());
    }

    void largestNumberOverDepartments()
    {
        QCOMPARE(GetMaxBh({u"空部门"_qs}), u"000"_qs);
        AddDepartment(u"甲部"_qs);
        AddDepartment(u"乙部"_qs);
        StoreEmployee(u"甲部"_qs, u"041"_qs, EmployeeText({{u"编号"_qs, u"041"_qs}}));
        StoreEmployee(u"甲部"_qs, u"7"_qs, EmployeeText({{u"编号"_qs, u"7"_qs}}));
        StoreEmployee(u"乙部"_qs, u"039"_qs, EmployeeText({{u"编号"_qs, u"039"_qs}}));
        QCOMPARE(GetMaxBh({u"甲部"_qs, u"乙部"_qs}), u"041"_qs);
    }

    void deletionKeepsHistoryCopies()
    {
        AddDepartment(u"生产部"_qs);
        const QString record = EmployeeText({{u"编号"_qs, u"005"_qs}, {u"姓名"_qs, u"李四"_qs},
                                             {u"所在部门"_qs, u"生产部"_qs}, {u"备注说明"_qs, u"全部字段"_qs}});
        const QDateTime fixed(QDate(2026, 5, 6), QTime(7, 8, 9));
        Clock::setSource([fixed] { return fixed; });
        env.log.clear();
        // Twice the same number within one second: both detail copies stay.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(StoreEmployee(u"生产部"_qs, u"005"_qs, record), 0);
            QVERIFY(DelYgxx(u"生产部"_qs, u"005"_qs));
            QVERIFY(ReadFailedText(ApiReadRecord(BriefFile(), u"生产部"_qs, u"005"_qs)));
            QVERIFY(ReadFailedText(ApiReadRecord(DetailFile(), u"生产部"_qs, u"005"_qs)));
        }
        Clock::setSource({});
        QCOMPARE(ApiListRecords(BriefHistoryFile(), QString::fromUtf16(kHistoryItem), 1), u"005"_qs);
        QCOMPARE(ApiListRecords(BriefHistoryFile(), QString::fromUtf16(kHistoryItem), 2), QString());
        QStringList names;
        for (int i = 1;; ++i) {
            const QString n = ApiListRecords(DetailHistoryFile(), QString::fromUtf16(kHistoryItem), i);
            if (n.isEmpty())
                break;
            names << n;
        }
        QCOMPARE(names.size(), 2);
        QVERIFY(names.first().startsWith(u"260506070809"_qs));
        const QString copy = ApiReadRecord(DetailHistoryFile(), QString::fromUtf16(kHistoryItem), names.first());
        QCOMPARE(TrimBlank(copy), record + u"\r\n<处理日期>2026-05-06</处理日期>\r\n<操作人>测试员</操作人>"_qs);
        QCOMPARE(env.log.size(), 2);
        QCOMPARE(env.log.first(), u"删除员工信息|员工部门:生产部,编号:005"_qs);
    }

    void deletionInWrongDepartmentDeletesNothing()
    {
        AddDepartment(u"甲部"_qs);
        AddDepartment(u"乙部"_qs);
        const QString record = EmployeeText({{u"编号"_qs, u"077"_qs}, {u"姓名"_qs, u"王五"_qs},
                                             {u"所在部门"_qs, u"甲部"_qs}, {u"兼职部门2"_qs, u"乙部"_qs}});
        QCOMPARE(StoreEmployee(u"甲部"_qs, u"077"_qs, record), 0);
        env.log.clear();
        Prompt::clearHistory();
        QVERIFY(!DelYgxx(u"乙部"_qs, u"077"_qs));
        QCOMPARE(Prompt::last().text, u"信息删除失败！"_qs);
        QVERIFY(env.log.isEmpty());
        QCOMPARE(TrimBlank(ApiReadRecord(DetailFile(), u"甲部"_qs, u"077"_qs)), record);
        QCOMPARE(TrimBlank(ApiReadRecord(BriefFile(), u"甲部"_qs, u"077"_qs)), MakeEmployeeBrief(record));
    }

private:
    static bool ReadFailedText(const QString &text) { return text.isEmpty() || text.contains(u"<ERROR>"_qs); }

    TestStaffEnv env;
    ServerFixture server;
};

QTEST_MAIN(StaffDataTest)
#include "test_staff_data.moc"
