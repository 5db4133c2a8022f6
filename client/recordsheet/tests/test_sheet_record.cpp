#include <SheetRecord.h>
#include <TagText.h>

#include <QTest>

using namespace SheetRecord;

namespace {

QString E(const QString &tag, const QString &value)
{
    return u'<' + tag + u'>' + value + QStringLiteral("</") + tag + u'>';
}

QStringList Kinds(const GridRows &rows)
{
    QStringList kinds;
    for (const QStringList &r : rows)
        kinds << r.value(0) + u':' + r.value(1);
    return kinds;
}

} // namespace

class SheetRecordTest : public QObject
{
    Q_OBJECT
private slots:
    void loadRows_data();
    void loadRows();
    void topLevelFieldsIgnoreEntries();
    void resumeFromCardEditorKeepsDates();
    void buildConditions_data();
    void buildConditions();
    void buildListsByPosition_data();
    void buildListsByPosition();
    void typedMarkupCannotPoseAsStructure();
    void longRecordReadsWhole();
};

void SheetRecordTest::loadRows_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("rows"); // 序号:column 1

    const QString p = QStringLiteral("<班次名称>早班</班次名称>");
    QTest::newRow("periods stop at the first gap")
        << "考勤时段" << E("01", p) + E("02", p) + E("04", p) << QStringList{"01:早班", "02:早班"};
    QTest::newRow("work history without entries") << "工作经历" << QString() << QStringList{"01:"};
    QTest::newRow("work history without entry 01")
        << "工作经历" << E("02", E("工作开始", "2001-01-01")) + E("03", E("工作开始", "2002-01-01"))
        << QStringList{"01:", "02:2001-01-01", "03:2002-01-01"};
    QTest::newRow("resume ends with a typing row")
        << "个人简历"
        << E("01", E("经历开始", "a")) + E("02", E("经历开始", "b")) + E("03", E("经历开始", "c")) +
               E("04", E("经历开始", "d")) + E("05", E("经历开始", "e"))
        << QStringList{"01:a", "02:b", "03:c", "04:d", "05:e", "06:"};
    QTest::newRow("family without entries") << "家庭情况" << QString() << QStringList{"01:"};
    QTest::newRow("welfare seeds") << "福利待遇" << QString()
                                   << QStringList{"01:养老保险", "02:失业保险", "03:医疗保险"};
    QTest::newRow("welfare 01 and 03 stored, 02 seeded, reading goes on")
        << "福利待遇"
        << E("01", E("福利种类", "住房公积金")) + E("03", E("福利种类", "医疗保险")) + E("04", E("福利种类", "x"))
        << QStringList{"01:住房公积金", "02:失业保险", "03:医疗保险", "04:x"};
    QTest::newRow("material seeds") << "物资领用" << QString()
                                    << QStringList{"01:手机领用", "02:小灵通领用", "03:"};
}

void SheetRecordTest::loadRows()
{
    QFETCH(QString, list);
    QFETCH(QString, value);
    QFETCH(QStringList, rows);
    const QString record = E("编号", "001") + (value.isEmpty() ? QString() : E(list, value));
    const GridRows loaded = LoadRows(record, *FindList(list));
    QCOMPARE(Kinds(loaded), rows);
    for (const QStringList &r : loaded)
        QCOMPARE(r.size(), FindList(list)->headers.size());
}

void SheetRecordTest::topLevelFieldsIgnoreEntries()
{
    const QString record = E("编号", "7") +
                           E("福利待遇", E("01", E("福利种类", "养老保险") + E("状态", "已办理"))) +
                           E("培训简历", E("01", E("证书编号", "C-1"))) +
                           E("物资领用", E("01", E("应收保证金", "50"))) + E("证书编号", "Z-9");
    QCOMPARE(TopLevelValue(record, "状态"), QString());
    QCOMPARE(TopLevelValue(record, "应收保证金"), QString());
    QCOMPARE(TopLevelValue(record, "证书编号"), QStringLiteral("Z-9"));
    QCOMPARE(TopLevelValue(record, "编号"), QStringLiteral("7"));
}

void SheetRecordTest::resumeFromCardEditorKeepsDates()
{
    const QString record =
        E("个人简历", E("01", E("经历开始时间", "1990-09-01") + E("经历结束时间", "1994-07-01") + E("相关单位", "学校")));
    const GridRows rows = LoadRows(record, *FindList("个人简历"));
    QCOMPARE(rows.first().mid(0, 4), (QStringList{"01", "1990-09-01", "1994-07-01", "学校"}));
    QHash<QString, GridRows> lists{{"Grjl", rows}};
    // Stored back under the card editor's names, which it reads.
    const QString built = Build({}, lists);
    QVERIFY(built.contains(E("经历开始时间", "1990-09-01")));
    QVERIFY(built.contains(E("经历结束时间", "1994-07-01")));
    QVERIFY(!built.contains(QStringLiteral("<经历开始>")));
    // A record this editor stored with the short names still loads.
    const GridRows older = LoadRows(E("个人简历", E("01", E("经历开始", "1980-01-01"))), *FindList("个人简历"));
    QCOMPARE(older.first().value(1), QStringLiteral("1980-01-01"));
}

void SheetRecordTest::buildConditions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("written"); // "" when no element

    QTest::newRow("unknown birthday") << "Sr" << "1900-01-01" << "生日" << QString();
    QTest::newRow("birthday") << "Sr" << "1980-02-03" << "生日" << "1980-02-03";
    QTest::newRow("masses: no party date") << "Zzmm" << "群众" << "入党团时间" << QString();
    QTest::newRow("probationary member") << "Zzmm" << "预备党员" << "入党团时间" << "2000-01-01";
    QTest::newRow("league member") << "Zzmm" << "团员" << "入党团时间" << "2000-01-01";
    QTest::newRow("no service: 无 still writes") << "Fyqk" << "无" << "复转时间" << "2000-01-01";
    QTest::newRow("service empty") << "Fyqk" << "" << "复转时间" << QString();
    QTest::newRow("contract number empty") << "Hth" << "" << "合同生效" << QString();
    QTest::newRow("contract number given") << "Hth" << "H1" << "合同截止" << "2000-01-01";
    QTest::newRow("licence blank: no licence, a date") << "Jsjn" << " " << "取证时间" << "2000-01-01";
    QTest::newRow("licence blank stripped") << "Jsjn" << " " << "驾驶技能" << QString();
    QTest::newRow("home address kept as shown") << "Jtzz" << "街 1 号  " << "家庭住址" << "街 1 号  ";
    QTest::newRow("postal address stripped") << "Txdz" << "街 1 号  " << "通讯地址" << "街 1 号";
    QTest::newRow("photo name stripped") << "ImgZp" << " a.jpg " << "照片" << "a.jpg";
}

void SheetRecordTest::buildConditions()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, written);
    QHash<QString, QString> shown;
    for (const char *d : {"Dtsj", "Fzsj", "Qzsj", "Htsx", "Htjz"})
        shown.insert(QString::fromLatin1(d), QStringLiteral("2000-01-01"));
    shown.insert("Zzmm", "群众");
    shown.insert(control, text);
    const QString record = Build(shown, {});
    if (written.isEmpty())
        QVERIFY2(!record.contains(u'<' + tag + u'>'), qPrintable(record));
    else
        QVERIFY2(record.contains(E(tag, written)), qPrintable(record));
}

void SheetRecordTest::buildListsByPosition_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("entries"); // entry names written

    QTest::newRow("renumbered from 01")
        << "Gzjl" << QList<QStringList>{{"01", "a"}, {"03", "b"}, {"04", "c"}} << QStringList{"01", "02", "03"};
    // Numbered without gaps: the card editor reads a list up to its first
    // missing number.
    QTest::newRow("empty first work-history row")
        << "Gzjl" << QList<QStringList>{{"01", ""}, {"02", "b"}} << QStringList{"01"};
    // Seeded material rows that hold only their kind are no issue.
    QTest::newRow("seeded material rows with only their kind")
        << "WzQd" << QList<QStringList>{{"01", "手机领用"}, {"02", "小灵通领用"}, {"03", ""}, {"04", "工作服"}}
        << QStringList{"01"};
    QTest::newRow("seeded material row with a number")
        << "WzQd" << QList<QStringList>{{"01", "手机领用", "139"}, {"02", "小灵通领用"}, {"03", "工作服"}}
        << QStringList{"01", "02"};
    QTest::newRow("resume keeps a row without its first cell")
        << "Grjl" << QList<QStringList>{{"01", "a"}, {"02", "", "x"}, {"03", "c"}} << QStringList{"01", "02", "03"};
    QTest::newRow("header only") << "Kqsd" << QList<QStringList>{} << QStringList{};
}

void SheetRecordTest::buildListsByPosition()
{
    QFETCH(QString, grid);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, entries);
    const ListDesc *desc = nullptr;
    for (const ListDesc &s : Lists())
        if (s.grid == grid)
            desc = &s;
    const QString list = BuildList(*desc, rows);
    QStringList found;
    for (int n = 1; n <= 5; ++n)
        if (list.contains(u'<' + EntryName(n) + u'>'))
            found << EntryName(n);
    QCOMPARE(found, entries);
    if (entries.isEmpty())
        QVERIFY(!Build({}, {{grid, rows}}).contains(u'<' + desc->tag + u'>'));
}

void SheetRecordTest::typedMarkupCannotPoseAsStructure()
{
    const QString record = Build({{"YgXm", "张<姓名>李</姓名>"}}, {{"Jtqk", {{"01", "父</关系>"}}}});
    QCOMPARE(TopLevelValue(record, "姓名"), QStringLiteral("张＜姓名＞李＜/姓名＞"));
    QCOMPARE(LoadRows(record, *FindList("家庭情况")).first().value(1), QStringLiteral("父＜/关系＞"));
}

void SheetRecordTest::longRecordReadsWhole()
{
    // Past the length the server's own tag reader stops at.
    const QString record = E("编号", "1") + E("其他情况", QString(kMaxTagText, u'x'))
        + E("福利待遇", E("01", E("福利种类", "住房公积金")));
    QCOMPARE(TopLevelValue(record, "编号"), QStringLiteral("1"));
    QCOMPARE(Kinds(LoadRows(record, *FindList("福利待遇"))),
             (QStringList{"01:住房公积金", "02:失业保险", "03:医疗保险"}));
}

QTEST_GUILESS_MAIN(SheetRecordTest)
#include "test_sheet_record.moc"
