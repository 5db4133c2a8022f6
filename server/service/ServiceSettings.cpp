#include "ServiceSettings.h"

#include "GbkCodec.h"
#include "Numbers.h"
#include "TagText.h"

#include <QFile>

const QList<FileFamilyKey> &FileFamilyKeyDefaults()
{
    // The client's setting captions where it has them, and its defaults.
    static const QList<FileFamilyKey> keys = {
        {u"系统数据文件夹", u"tessel\\"},
        {u"工作日数据库", u"gzrdy.qex"},
        {u"分类名称数据库", u"Flmcxx.qex"},
        {u"考勤信息文件夹", u"kqxx\\"},
        {u"开锁记录文件夹", u"ksxx\\"},
        {u"考勤结果文件夹", u"kqtj\\"},
        {u"考勤照片文件夹", u"kqzp\\"},
        {u"员工信息文件夹", u"Ygxx\\"},
        {u"员工账目文件夹", u"Ygzm\\"},
        {u"员工简明信息数据库", u"YgJmxx.qex"},
        {u"员工简明信息数据库历史", u"YgJmxxLs.qex"},
        {u"员工信息数据库", u"Ygxx.QEX"},
        {u"员工信息数据库历史", u"YgxxLs.QEX"},
        {u"员工照片文件夹", u"ygzp\\"},
        {u"门岗照片文件夹", u"mgzp\\"},
        {u"操作记录文件夹", u"KqLogRec\\"},
    };
    return keys;
}

QMap<QString, QString> ServiceSettings::defaultFileFamilyKeys()
{
    QMap<QString, QString> m;
    for (const FileFamilyKey &k : FileFamilyKeyDefaults())
        m.insert(QString::fromUtf16(k.key), QString::fromUtf16(k.value));
    return m;
}

bool ReadConfigLines(const QString &path, QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString all = GbkCodec::decode(f.readAll());
    text.clear();
    qsizetype from = 0;
    while (from < all.size()) {
        qsizetype end = from;
        while (end < all.size() && all.at(end) != u'\r' && all.at(end) != u'\n')
            ++end;
        text += all.mid(from, end - from) + QStringLiteral("\r\n");
        if (end < all.size() && all.at(end) == u'\r' && end + 1 < all.size() && all.at(end + 1) == u'\n')
            ++end;
        from = end + 1;
    }
    return true;
}

ConfigReadResult ApplyConfigText(const QString &text, ServiceSettings &s)
{
    ConfigReadResult r;
    auto value = [&](const char16_t *key) { return GetTagValue(text, QString::fromUtf16(key)); };
    auto setText = [&](const char16_t *key, QString &target) {
        const QString v = value(key);
        if (!v.isEmpty())
            target = v;
    };

    setText(u"端口", s.localport);
    setText(u"用户库", s.User_Define_file);
    if (NumberValue(value(u"生成BAK")) != 0)
        s.MakeBAK = true; // a zero never unticks it
    setText(u"超时时限", s.TimeOutCnt);
    setText(u"缩进", s.Margin_step);
    const QString autoRun = value(u"自动运行");
    if (!autoRun.isEmpty()) {
        const double n = NumberValue(autoRun);
        const qint64 box = (n > -1e9 && n < 1e9) ? RoundHalfEven(n) : -1;
        if (box >= 0 && box <= 2)
            s.startlisten = int(box);
        else
            r.badValue = true;
    }
    setText(u"特许标识", s.ProdID);
    for (const FileFamilyKey &k : FileFamilyKeyDefaults())
        setText(k.key, s.fileFamilyKeys[QString::fromUtf16(k.key)]);
    r.traceAll = NumberValue(value(u"启动纪录")) != 0;
    return r;
}

QString MergeConfigText(const QString &text, const ServiceSettings &s)
{
    QString out = text;
    out = SetTagValue(out, QStringLiteral("端口"), s.localport);
    out = SetTagValue(out, QStringLiteral("用户库"), s.User_Define_file);
    out = SetTagValue(out, QStringLiteral("超时时限"), s.TimeOutCnt);
    out = SetTagValue(out, QStringLiteral("生成BAK"), BlankSigned(s.MakeBAK ? 1 : 0));
    out = SetTagValue(out, QStringLiteral("缩进"), s.Margin_step);
    out = SetTagValue(out, QStringLiteral("自动运行"), QString::number(s.startlisten, 16).toUpper());
    out = SetTagValue(out, QStringLiteral("特许标识"), s.ProdID);
    return out;
}
