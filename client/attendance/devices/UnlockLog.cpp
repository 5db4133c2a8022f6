#include "UnlockLog.h"

#include "DeviceTable.h"

#include <ClientTagText.h>
#include <PunchStore.h>
#include <ReplyKind.h>
#include <ServApi.h>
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

QString MomentText(const QDateTime &at)
{
    return at.date().toString(u"yyyy-MM-dd") + u',' + at.time().toString(u"HH:mm:ss");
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
    return r.department + u':' + r.name + QStringLiteral(" 于") + r.place + u'开' + r.lock + u' ' + MomentText(r.at);
}

QString NotOpenedLine(const UnlockRecord &r)
{
    return r.department + u':' + r.name + QStringLiteral(" 于") + r.place + u' ' + r.lock + kPortNotOpen + u' '
        + MomentText(r.at);
}

QString WriteUnlockRecord(const QString &file, const UnlockRecord &r)
{
    PendingUnlock p{r, {}};
    return TryWriteUnlock(file, p) ? p.name : QString();
}

bool TryWriteUnlock(const QString &file, PendingUnlock &p)
{
    const QString text = UnlockRecordText(p.record);
    if (!p.name.isEmpty()) {
        // Sent once already: the reply may have been lost after the write.
        const QString held = ApiReadRecord(file, kUnlockItem, p.name);
        const ReplyKind kind = ClassifyReply(held);
        if (held.isEmpty() || kind == ReplyKind::Failed)
            return false;
        if (kind == ReplyKind::Ok) {
            if (SameRecordText(held, text))
                return true;
            p.name.clear(); // another opening took the name meanwhile
        } else {
            return ApiModifyRecord(file, kUnlockItem, p.name, text) == 0;
        }
    }
    for (int ahead = 0; ahead < kMaxSecondsAhead; ++ahead) {
        const QString name = p.record.at.addSecs(ahead).toString(u"yyMMddHHmmss");
        // A write replaces a record of the same name, so a name is first
        // asked for: a missing record answers with an error.
        const QString held = ApiReadRecord(file, kUnlockItem, name);
        const ReplyKind kind = ClassifyReply(held);
        if (held.isEmpty() || kind == ReplyKind::Failed)
            return false; // no answer: every later second would fail alike
        if (kind == ReplyKind::Ok)
            continue;
        p.name = name;
        return ApiModifyRecord(file, kUnlockItem, name, text) == 0;
    }
    return false;
}

UnlockQueue::UnlockQueue(std::function<QString()> punchFolder, std::function<bool()> ready, QObject *parent)
    : QObject(parent)
    , m_punchFolder(std::move(punchFolder))
    , m_ready(std::move(ready))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &UnlockQueue::drain);
}

void UnlockQueue::push(const UnlockRecord &r)
{
    m_waiting.push_back({r, {}});
    // Not here and now: the caller is the door, which must not wait.
    if (!m_draining)
        QTimer::singleShot(0, this, &UnlockQueue::drain);
}

void UnlockQueue::drain()
{
    if (m_draining)
        return;
    if (m_ready && !m_ready()) {
        if (!m_waiting.empty())
            m_retry.start(kUnlockRetryMs);
        return;
    }
    m_draining = true;
    // An outage is told by the windows that need the server, not once per
    // try of a queue in the background.
    const HoldServerAwayNotice quiet;
    while (!m_waiting.empty()) {
        PendingUnlock &head = m_waiting.front();
        const QString file = UnlockLogFileName(m_punchFolder(), head.record.at.date());
        if (file != m_dayFile)
            CreatKsDb(m_punchFolder(), head.record.at.date());
        if (!TryWriteUnlock(file, head))
            break;
        m_dayFile = file;
        m_waiting.pop_front();
    }
    m_draining = false;
    if (!m_waiting.empty())
        m_retry.start(kUnlockRetryMs);
}

QString UnstoredOpeningsText(int count)
{
    return QString::number(count) + QStringLiteral("条开锁记录没有能保存到服务器！");
}
