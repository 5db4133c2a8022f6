// Records of an item served from one whole read, against the record-by-record
// buffered reads they replace: the same value for every name a list asks
// for, in a fraction of the requests.
#include "LoggedInClient.h"

#include <ItemRecords.h>
#include <ServApiCommands.h>

#include <QtTest>

namespace {

const QString kFile = QStringLiteral("Ygxx\\Ygxx.QEX");

// An employee record of about `size` characters, with a list of periods
// whose entries are named by numbers as every record's lists are.
QString Employee(const QString &bh, int size)
{
    QString rec = QStringLiteral("<编号>%1</编号>\r\n<姓名>员工%1</姓名>\r\n<所在部门>车间</所在部门>\r\n").arg(bh);
    rec += QStringLiteral("<考勤时段><01><班次名称>早班</班次名称></01><02><班次名称>晚班</班次名称></02></考勤时段>\r\n");
    if (rec.size() < size)
        rec += QStringLiteral("<其他情况>") + QString(size - rec.size(), u'说') + QStringLiteral("</其他情况>");
    return rec;
}

QString Item(const QStringList &names, int size)
{
    QString t;
    for (const QString &n : names)
        t += QStringLiteral("  <") + n + QStringLiteral(">\r\n") + (n.startsWith(u'E') ? QString() : Employee(n, size))
             + QStringLiteral("  </") + n + QStringLiteral(">\r\n");
    return t;
}

QStringList Numbers(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'));
    return out;
}

} // namespace

class ItemRecordsTest : public QObject
{
    Q_OBJECT

    ServerFixture m_server;

private slots:
    void initTestCase()
    {
        const QStringList twice = {QStringLiteral("B0001"), QStringLiteral("B0002"), QStringLiteral("B0001")};
        const QString file = QStringLiteral("<库说明>\r\n</库说明>\r\n<车间>\r\n") + Item(Numbers(60), 1300)
                             + QStringLiteral("</车间>\r\n<仓库>\r\n") + Item(Numbers(12), 6000)
                             + QStringLiteral("</仓库>\r\n<门卫>\r\n") + Item(twice, 800)
                             + Item({QStringLiteral("E0001")}, 0) + QStringLiteral("</门卫>\r\n<空部门>\r\n</空部门>\r\n");
        QVERIFY(m_server.writeText(QStringLiteral("Ygxx/Ygxx.QEX"), file));
        QVERIFY(StartAndLogIn(m_server));
    }

    void sameValuesInFewerRequests_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("requests"); // of the whole read
        QTest::newRow("a department of sixty") << QStringLiteral("车间") << Numbers(60) << 1;
        QTest::newRow("records longer than a read-ahead") << QStringLiteral("仓库") << Numbers(12) << 1;
        // A name listed in the brief file whose record is missing is asked
        // for as before, and answers nothing either way.
        QTest::newRow("a listed name without a record")
            << QStringLiteral("车间") << (Numbers(3) << QStringLiteral("A9999") << QStringLiteral("A0004")) << 2;
        QTest::newRow("a number standing twice, a record without fields")
            << QStringLiteral("门卫") << QStringList{"B0001", "B0002", "E0001"} << 1;
        QTest::newRow("an empty department") << QStringLiteral("空部门") << QStringList{"A0001"} << 2;
        QTest::newRow("a department not in the file") << QStringLiteral("食堂") << QStringList{"A0001"} << 2;
    }

    void sameValuesInFewerRequests()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, names);
        QFETCH(int, requests);
        int sent = 0;
        SetCommandObserver([&sent](const QString &) { ++sent; });
        ResetCommandCaches();
        QStringList before;
        for (const QString &n : names)
            before << ApiReadRecordBuffered(kFile, item, n);
        const int buffered = sent;
        sent = 0;
        ResetCommandCaches();
        ItemRecords records(kFile, item);
        QStringList after;
        for (const QString &n : names)
            after << records.record(n);
        SetCommandObserver({});
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(after.at(i), before.at(i));
        QCOMPARE(sent, requests);
        if (names.size() > 10)
            QVERIFY2(buffered >= 5 * sent, qPrintable(QString::number(buffered)));
    }
};

QTEST_MAIN(ItemRecordsTest)
#include "test_item_records.moc"
