// A field query with two conditions and a keyword search over an item of
// 20,000 records, against one plain substring scan of the item's text.

#include "BenchSupport.h"

#include "ChannelSink.h"
#include "EngineSettings.h"
#include "FileCache.h"
#include "GbkCodec.h"
#include "Search.h"
#include "ServerPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class CountingSink : public ChannelSink
{
public:
    void SendToChannel(int, const QString &text) override { sent += text.size(); }
    qsizetype sent = 0;
};

// Records of about 250 bytes, as an employee brief record is.
QString briefRecords(int count)
{
    QString body;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1").arg(i + 100000);
        body += u'<' + name
            + QStringLiteral(">\r\n<编号>%1</编号>\r\n<姓名>测试员工%2</姓名>\r\n<部门>%3</部门>\r\n<卡号>%4</卡号>\r\n"
                             "<生日>1980-01-%5</生日>\r\n<工资>%6</工资>\r\n<职务>操作工</职务>\r\n<地址>工业区东路十八号宿舍三栋</地址>\r\n"
                             "<电话>138%7</电话>\r\n<备注>无</备注>\r\n</")
                  .arg(name)
                  .arg(i % 100)
                  .arg(i % 7 ? QStringLiteral("生产部") : QStringLiteral("销售部"))
                  .arg(9000000 + i)
                  .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                  .arg(1000 + i % 5000)
                  .arg(10000000 + i)
            + name + QStringLiteral(">\r\n");
    }
    return body;
}

QString condition(int n, const QString &combine, const QString &object, const QString &word, const QString &target)
{
    const QString tag = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return u'<' + tag + QStringLiteral("><关系>") + combine + QStringLiteral("</关系><对象>") + object
        + QStringLiteral("</对象><条件>") + word + QStringLiteral("</条件><目标>") + target
        + QStringLiteral("</目标></") + tag + u'>';
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ServerPath::setRoot(dir.path());
    CountingSink sink;
    EngineSettings::setChannelSink(&sink);

    const QString query = condition(0, QString(), QStringLiteral("部门"), QStringLiteral("等于"), QStringLiteral("销售部"))
        + condition(1, QStringLiteral("并且"), QStringLiteral("工资"), QStringLiteral("数值大于"), QStringLiteral("3000"));

    std::printf("searches over one item vs one substring scan of the item's text\n");
    double perRecordSmall = 0;
    double perRecordLarge = 0;
    double keywordPerRecordSmall = 0;
    double keywordPerRecordLarge = 0;
    for (const int count : {5000, 20000}) {
        const QString file = QStringLiteral("s%1.qex").arg(count);
        const QString text = QStringLiteral("<库说明>\r\n</库说明>\r\n<人员>\r\n") + briefRecords(count)
            + QStringLiteral("</人员>\r\n");
        {
            QFile f(dir.path() + u'/' + file);
            f.open(QIODevice::WriteOnly);
            f.write(GbkCodec::encode(text));
        }
        ReadDbFile(file);
        const QString cached = ReadDbFile(file);
        qsizetype sinkValue = 0;
        const auto scan = [&] { sinkValue += cached.indexOf(QStringLiteral("<无此字段>")); };
        const PairedTimes field = medianPaired(15, [&] { QueryRecords(file, QStringLiteral("人员"), query, 0); }, scan);
        const PairedTimes keyword = medianPaired(15, [&] {
            FindRecords(file, QStringLiteral("人员"), QStringLiteral("销售部"), QStringLiteral("操作工,经理"),
                        QStringLiteral("离职"), 0);
        }, scan);
        char what[80];
        std::snprintf(what, sizeof what, "QueryRecords, 2 conditions, %d records (%lld KB)", count,
                      (long long)(GbkCodec::encode(cached).size() / 1024));
        printRatio(what, field.work, field.baseline, 3.0);
        std::snprintf(what, sizeof what, "FindRecords, 3 lists, %d records", count);
        printRatio(what, keyword.work, keyword.baseline, 3.0);
        if (count == 5000) {
            perRecordSmall = field.work / count;
            keywordPerRecordSmall = keyword.work / count;
        } else {
            perRecordLarge = field.work / count;
            keywordPerRecordLarge = keyword.work / count;
        }
        if (sinkValue == 42)
            std::printf(" ");
    }
    std::printf("growth: query cost per record at 20000 / at 5000 = %.2f (linear: about 1)\n",
                perRecordSmall > 0 ? perRecordLarge / perRecordSmall : 0);
    std::printf("growth: keyword search cost per record at 20000 / at 5000 = %.2f (linear: about 1)\n",
                keywordPerRecordSmall > 0 ? keywordPerRecordLarge / keywordPerRecordSmall : 0);
    return 0;
}
