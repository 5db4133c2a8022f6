#include "UnlockLog.h"

#include <ClientTagText.h>
#include <ServApiCommands.h>

namespace {

// A second later each time another opening holds the name; a minute of
// openings in one second is beyond any gate.
constexpr int kMaxSecondsAhead = 60;

// Place names are typed by the operator: they must not add elements.
QString FieldText(QString value)
{
    value.replace(u'<', u'＜');
    value.replace(u'>', u'＞');
    return value;
}

} // namespace

QString UnlockLogFileName(const QString &punchFolder, const QDate &day)
{
    return punchFolder + QStringLiteral("ksxx\\") + day.toString(u"yyMM") + u'\\' + day.toString(u"yyMMdd")
        + QStringLiteral(".qex");
}

QString CreatKsDb(const QString &punchFolder, const QDate &day)
{
    const QString file = UnlockLogFileName(punchFolder, day);
    if (ApiCreateDatabase(file) == 0)
        ApiCreateItem(file, kUnlockItem, QString());
    return file;
}

QString UnlockRecordText(const UnlockRecord &r)
{
    QString text;
    text = ClientSetTagValue(text, QStringLiteral("部门"), FieldText(r.department));
    text = ClientSetTagValue(text, QStringLiteral("姓名"), FieldText(r.name));
    text = ClientSetTagValue(text, QStringLiteral("位置"), FieldText(r.place));
    text = ClientSetTagValue(text, QStringLiteral("门锁"), FieldText(r.lock));
    text = ClientSetTagValue(text, QStringLiteral("日期"), r.at.date().toString(u"yyyy-MM-dd"));
    text = ClientSetTagValue(text, QStringLiteral("时间"), r.at.time().toString(u"HH:mm:ss"));
    return text;
}

QString UnlockLine(const UnlockRecord &r)
{
    return r.department + u':' + r.name + QStringLiteral(" 于") + r.place + u'开' + r.lock + u' '
        + r.at.date().toString(u"yyyy-MM-dd") + u',' + r.at.time().toString(u"HH:mm:ss");
}

QString WriteUnlockRecord(const QString &file, const UnlockRecord &r)
{
    const QString text = UnlockRecordText(r);
    for (int ahead = 0; ahead < kMaxSecondsAhead; ++ahead) {
        const QString name = r.at.addSecs(ahead).toString(u"yyMMddHHmmss");
        // A write replaces a record of the same name, so a name is first
        // asked for: a missing record answers with an error.
        const QString held = ApiReadRecord(file, kUnlockItem, name);
        if (held.isEmpty())
            return {}; // no reply: every later second would fail alike
        if (!IsErrorReply(held))
            continue;
        return ApiModifyRecord(file, kUnlockItem, name, text) == 0 ? name : QString();
    }
    return {};
}
