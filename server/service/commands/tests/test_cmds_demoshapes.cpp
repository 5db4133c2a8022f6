// Every record of the demo site, written back as the client writes it and
// with elements named like every other name of its file inside its value
// (an employee's material entries "01" … "150" beside employees of those
// numbers): the server takes each write, and every other record, item and
// list of the file reads as before.

#include "CommandTestKit.h"
#include "DemoSite.h"

#include <QDirIterator>
#include <QtTest>

using namespace cmdtest;

namespace {

QStringList names(const QString &list, const QString &wrapper)
{
    QString body = GetTagValue(list, wrapper);
    QStringList out;
    for (const QString &line : body.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << line;
    return out;
}

// The record's value as the server answers a read of it.
QString valueOf(const QString &reply, const QString &record)
{
    const QString open = u'<' + record + u'>';
    const QString close = QStringLiteral("</") + record + u'>';
    if (!reply.startsWith(open) || !reply.endsWith(close + QStringLiteral("\r\n")))
        return QString();
    QString v = reply.mid(open.size(), reply.size() - open.size() - close.size() - 2);
    if (v.startsWith(QStringLiteral("\r\n")))
        v.remove(0, 2);
    if (v.endsWith(QStringLiteral("\r\n")))
        v.chop(2);
    return v.trimmed();
}

} // namespace

class DemoShapesTest : public QObject
{
    Q_OBJECT

private:
    DemoSite site;
    std::unique_ptr<WireClient> admin;

    // Each item's record list and every record's reply, for one file.
    QMap<QString, QString> readAll(const QString &file, const QStringList &items)
    {
        QMap<QString, QString> seen;
        seen.insert(QStringLiteral("*items"), admin->request(QStringLiteral("项目清单"), dbArgs(file)));
        for (const QString &item : items) {
            const QString list = admin->request(QStringLiteral("记录清单"), dbArgs(file, item));
            seen.insert(item, list);
            for (const QString &record : names(list, QStringLiteral("记录清单")))
                seen.insert(item + u'/' + record,
                            admin->request(QStringLiteral("读取记录"), dbArgs(file, item, record)));
        }
        return seen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(site.start(), qPrintable(site.error()));
        admin = std::make_unique<WireClient>();
        QVERIFY(admin->connectTo(site.port()));
        const QString digest = LoginDigest(QString::fromUtf16(kDefaultProdId), QStringLiteral("ADMIN"),
                                           site.password(), QDate::currentDate());
        QVERIFY(admin->request(QStringLiteral("登录"), tag(QStringLiteral("用户名"), QStringLiteral("ADMIN"))
                                                        + tag(QStringLiteral("密码"), digest)
                                                        + tag(QStringLiteral("MAC地址"), QString()))
                    .contains(QStringLiteral("登录成功！")));
    }

    void everyRecordShape_data()
    {
        QTest::addColumn<QString>("file");
        const QDir server(site.path(QStringLiteral("server")));
        QDirIterator it(server.path(), {QStringLiteral("*.qex"), QStringLiteral("*.QEX")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = server.relativeFilePath(it.next());
            if (rel != QStringLiteral("USER.QEX"))
                QTest::newRow(qPrintable(rel)) << QString(rel).replace(u'/', u'\\');
        }
    }

    void everyRecordShape()
    {
        QFETCH(QString, file);
        QStringList items = names(admin->request(QStringLiteral("项目清单"), dbArgs(file)), QStringLiteral("项目清单"));
        items.removeAll(QStringLiteral("库说明"));
        QVERIFY(!items.isEmpty());
        // The file's own names, and the material entries of a long issue list.
        QStringList fileNames = items;
        QList<QPair<QString, QString>> records;
        for (const QString &item : items)
            for (const QString &record :
                 names(admin->request(QStringLiteral("记录清单"), dbArgs(file, item)), QStringLiteral("记录清单"))) {
                records.append({item, record});
                fileNames << record;
            }
        for (int i = 1; i <= 150; ++i)
            fileNames << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        fileNames.removeDuplicates();
        QString inner;
        for (const QString &n : fileNames)
            inner += u'<' + n + QStringLiteral("><名称>x</名称></") + n + QStringLiteral(">");

        for (const auto &[item, record] : records) {
            const QString key = item + u'/' + record;
            const QString value = valueOf(readAll(file, items).value(key), record);
            // Written back as it stands (the writer lays its lines out anew).
            QVERIFY2(admin->request(QStringLiteral("修改记录"), dbArgs(file, item, record) + valueArg(value))
                         .contains(QStringLiteral("<SUCCESS>")),
                     qPrintable(key));
            const QMap<QString, QString> before = readAll(file, items);
            // With every name of the file inside it.
            const QString holding = value + QStringLiteral("\r\n<物资领用>") + inner + QStringLiteral("</物资领用>");
            const QString reply = admin->request(QStringLiteral("修改记录"), dbArgs(file, item, record) + valueArg(holding));
            QVERIFY2(reply.contains(QStringLiteral("<SUCCESS>")), qPrintable(key + reply));
            QMap<QString, QString> after = readAll(file, items);
            QCOMPARE(valueOf(after.value(key), record), holding);
            after.insert(key, before.value(key));
            QCOMPARE(after, before);
            QVERIFY(admin->request(QStringLiteral("修改记录"), dbArgs(file, item, record) + valueArg(value))
                        .contains(QStringLiteral("<SUCCESS>")));
            QCOMPARE(readAll(file, items), before);
        }
    }
};

QTEST_GUILESS_MAIN(DemoShapesTest)
#include "test_cmds_demoshapes.moc"
