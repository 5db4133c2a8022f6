// The sub-record query over records held in memory, and its six-slot cache
// driven by a clock the test sets.
#include "SubRecordQuery.h"

#include <Clock.h>

#include <QtTest>

namespace {

// An employee record with a list field of three attendance periods.
const QString kRecord = QStringLiteral(
    "<姓名>张三</姓名>\r\n<部门>车间</部门>\r\n<考勤时段>\r\n"
    "  <01><班次>早班</班次><开始>08:00</开始><权重>1</权重></01>\r\n"
    "  <02><班次>中班</班次><开始>14:00</开始><权重>10</权重></02>\r\n"
    "  <03><班次>晚班</班次><开始>22:00</开始><权重>9</权重></03>\r\n"
    "</考勤时段>\r\n");

QString Cond(int n, const QString &combine, const QString &object, const QString &word, const QString &target)
{
    return QStringLiteral("<%1><关系>%2</关系><对象>%3</对象><条件>%4</条件><目标>%5</目标></%1>")
        .arg(n, 2, 10, QLatin1Char('0'))
        .arg(combine, object, word, target);
}

QString Query(const QString &field, const QString &conditions)
{
    return QStringLiteral("<记录查询字段>%1</记录查询字段><记录查询条件>%2</记录查询条件>").arg(field, conditions);
}

QStringList Answers(const QString &record, const QString &query, int upTo)
{
    QStringList out;
    for (int n = 1; n <= upTo; ++n)
        out << MatchSubRecords(record, query, n);
    return out;
}

} // namespace

class SubRecordQueryTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void answers_data();
    void answers();
    void belowOne();
    void sequenceEvaluatesOnceAndAgainPastTheEnd();
    void moreMatchesThanKept();
    void slotsFillAndReplaceOldest();
    void midnightCountsAsOldest();

private:
    QDateTime now;
};

void SubRecordQueryTest::initTestCase()
{
    now = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0));
    Clock::setSource([this] { return now; });
}

void SubRecordQueryTest::init()
{
    ResetSubQueryCache();
    now = now.addSecs(1);
}

void SubRecordQueryTest::answers_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected"); // n = 1, 2, ... and one more

    QTest::newRow("all entries") << kRecord << Query("考勤时段", Cond(0, "", "班次", "非空", ""))
                                 << QStringList{"01", "02", "03", ""};
    QTest::newRow("text order, not numbers")
        << kRecord << Query("考勤时段", Cond(0, "", "权重", "大于", "2")) << QStringList{"03", ""};
    QTest::newRow("numeric") << kRecord << Query("考勤时段", Cond(0, "", "权重", "数值大于", "2"))
                             << QStringList{"02", "03", ""};
    QTest::newRow("or") << kRecord
                        << Query("考勤时段", Cond(0, "", "班次", "等于", "早班") + Cond(1, "或者", "班次", "等于", "晚班"))
                        << QStringList{"01", "03", ""};
    QTest::newRow("and") << kRecord
                         << Query("考勤时段", Cond(0, "", "开始", "首部等于", "1") + Cond(1, "并且", "班次", "包含", "中"))
                         << QStringList{"02", ""};
    QTest::newRow("failing and as the first condition")
        << kRecord << Query("考勤时段", Cond(0, "并且", "班次", "等于", "无") + Cond(1, "或者", "班次", "非空", ""))
        << QStringList{"01", "02", "03", ""};
    QTest::newRow("numbering stops at a gap")
        << kRecord << Query("考勤时段", Cond(0, "", "班次", "等于", "早班") + Cond(2, "或者", "班次", "非空", ""))
        << QStringList{"01", ""};
    QTest::newRow("entry number by 记录名")
        << kRecord << Query("考勤时段", Cond(0, "", "记录名", "数值不小于", "2")) << QStringList{"02", "03", ""};
    QTest::newRow("no field: the record's own fields")
        << kRecord << Query("", Cond(0, "", "记录名", "属于", "姓名部门")) << QStringList{"姓名", "部门", ""};
    QTest::newRow("no field, fields inside the candidate")
        << kRecord << Query("", Cond(0, "", "班次", "等于", "中班")) << QStringList{"考勤时段", ""};
    QTest::newRow("aggregates hold for none")
        << kRecord << Query("考勤时段", Cond(0, "", "权重", "数值最大", "")) << QStringList{""};
    QTest::newRow("unknown relation") << kRecord << Query("考勤时段", Cond(0, "", "班次", "像", "早班"))
                                      << QStringList{""};
    QTest::newRow("empty object never holds") << kRecord << Query("考勤时段", Cond(0, "", "", "为空", ""))
                                              << QStringList{""};
    QTest::newRow("absent field is empty") << kRecord << Query("考勤时段", Cond(0, "", "备注", "为空", ""))
                                           << QStringList{"01", "02", "03", ""};
    QTest::newRow("field not in the record") << kRecord << Query("奖惩", Cond(0, "", "班次", "非空", ""))
                                             << QStringList{""};
    QTest::newRow("no conditions") << kRecord << Query("考勤时段", "") << QStringList{""};
    QTest::newRow("empty record") << QString() << Query("", Cond(0, "", "班次", "非空", "")) << QStringList{""};

    // Repeated fields: any occurrence may hold, up to the first empty one
    // after the first; an empty element "<t />" counts as an empty one.
    const QString repeated = QStringLiteral("<1><t>a</t><t>b</t></1><2><t>a</t><t />  <t>b</t></2>");
    QTest::newRow("second occurrence") << repeated << Query("", Cond(0, "", "t", "等于", "b"))
                                       << QStringList{"1", ""};
    // Two candidates of one name are both judged on the first one's value.
    const QString twins = QStringLiteral("<e><v>1</v></e><e><v>2</v></e><f><v>2</v></f>");
    QTest::newRow("same name twice") << twins << Query("", Cond(0, "", "v", "等于", "1"))
                                     << QStringList{"e", "e", ""};
}

void SubRecordQueryTest::answers()
{
    QFETCH(QString, record);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QCOMPARE(Answers(record, query, int(expected.size())), expected);
    // Asked again, the same answers come.
    QCOMPARE(Answers(record, query, int(expected.size())), expected);
}

void SubRecordQueryTest::belowOne()
{
    const QString query = Query("考勤时段", Cond(0, "", "班次", "非空", ""));
    QCOMPARE(MatchSubRecords(kRecord, query, 0), QString());
    QCOMPARE(MatchSubRecords(kRecord, query, -3), QString());
    QCOMPARE(MatchSubRecords(kRecord, QString(), 1), QString());
    QCOMPARE(MatchSubRecords(kRecord, query, 1), QStringLiteral("01"));
    QCOMPARE(MatchSubRecords(kRecord, query, 0), QString()); // a hit, still nothing
}

void SubRecordQueryTest::sequenceEvaluatesOnceAndAgainPastTheEnd()
{
    const QString query = Query("考勤时段", Cond(0, "", "班次", "非空", ""));
    const int before = SubQueryEvaluations();
    QCOMPARE(Answers(kRecord, query, 3), (QStringList{"01", "02", "03"}));
    QCOMPARE(SubQueryEvaluations(), before + 1);
    QCOMPARE(MatchSubRecords(kRecord, query, 4), QString());
    QCOMPARE(SubQueryEvaluations(), before + 2);
    // A changed record is a new key.
    QString changed = kRecord;
    changed.replace("晚班", "夜班");
    QCOMPARE(MatchSubRecords(changed, Query("考勤时段", Cond(0, "", "班次", "等于", "夜班")), 1),
             QStringLiteral("03"));
    QCOMPARE(SubQueryEvaluations(), before + 3);
}

void SubRecordQueryTest::moreMatchesThanKept()
{
    QString list;
    for (int k = 1; k <= kSubQueryKeptNames + 2; ++k)
        list += QStringLiteral("<%1><v>x</v></%1>").arg(k, 4, 10, QLatin1Char('0'));
    const QString record = "<列表>" + list + "</列表>";
    const QString query = Query("列表", Cond(0, "", "v", "等于", "x"));
    QCOMPARE(MatchSubRecords(record, query, 1), QStringLiteral("0001"));
    QCOMPARE(MatchSubRecords(record, query, kSubQueryKeptNames), QStringLiteral("2000"));
    const int before = SubQueryEvaluations();
    QCOMPARE(MatchSubRecords(record, query, kSubQueryKeptNames + 2), QStringLiteral("2002"));
    QCOMPARE(MatchSubRecords(record, query, kSubQueryKeptNames + 3), QString());
    QCOMPARE(SubQueryEvaluations(), before + 2);
}

void SubRecordQueryTest::slotsFillAndReplaceOldest()
{
    const QString query = Query("", Cond(0, "", "记录名", "非空", ""));
    const auto record = [](int k) { return QStringLiteral("<r%1>x</r%1>").arg(k); };
    for (int k = 0; k < kSubQuerySlots; ++k) {
        now = now.addSecs(1);
        QCOMPARE(MatchSubRecords(record(k), query, 1), QStringLiteral("r%1").arg(k));
        QCOMPARE(LastSubQuerySlot(), k);
    }
    // Slot 0 is used again, so slot 1 is now the one used longest ago.
    now = now.addSecs(1);
    QCOMPARE(MatchSubRecords(record(0), query, 1), QStringLiteral("r0"));
    QCOMPARE(LastSubQuerySlot(), 0);
    now = now.addSecs(1);
    QCOMPARE(MatchSubRecords(record(6), query, 1), QStringLiteral("r6"));
    QCOMPARE(LastSubQuerySlot(), 1);
    const int before = SubQueryEvaluations();
    QCOMPARE(MatchSubRecords(record(0), query, 1), QStringLiteral("r0"));
    QCOMPARE(SubQueryEvaluations(), before);
    QCOMPARE(MatchSubRecords(record(1), query, 1), QStringLiteral("r1"));
    QCOMPARE(SubQueryEvaluations(), before + 1);
}

void SubRecordQueryTest::midnightCountsAsOldest()
{
    const QString query = Query("", Cond(0, "", "记录名", "非空", ""));
    const auto record = [](int k) { return QStringLiteral("<r%1>x</r%1>").arg(k); };
    now = QDateTime(QDate(2026, 3, 2), QTime(23, 59, 50));
    for (int k = 0; k < kSubQuerySlots; ++k) {
        now = now.addSecs(1);
        MatchSubRecords(record(k), query, 1);
    }
    // After midnight slot 3 is used: its time (near 0) is now the smallest.
    now = QDateTime(QDate(2026, 3, 3), QTime(0, 0, 1));
    MatchSubRecords(record(3), query, 1);
    QCOMPARE(LastSubQuerySlot(), 3);
    now = now.addSecs(1);
    MatchSubRecords(record(9), query, 1);
    QCOMPARE(LastSubQuerySlot(), 3);
}

QTEST_APPLESS_MAIN(SubRecordQueryTest)
#include "test_subrecord_query.moc"
