#include "ChannelHub.h"
#include "Clock.h"
#include "CommandHandlers.h"
#include "Database.h"
#include "LoginDigest.h"
#include "OperatorLogin.h"
#include "RecordWriter.h"
#include "TagText.h"

namespace {

QString g_prodId = QString::fromUtf16(kDefaultProdId);

QString operatorItem()
{
    return QString::fromUtf16(kOperatorItem);
}

bool isBlankText(const QString &s)
{
    for (QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

// The value of the operator's record as the database holds it now, or a null
// string when there is no such operator. The name must be one of the item's
// own records: the record lookup searches the item's text flat, so a field
// name such as "密码" would otherwise pose as an operator whose record is a
// field of another one.
QString readOperatorValue(ChannelHub &hub, const QString &user)
{
    const QString file = hub.settings().User_Define_file;
    const QString rec = ReadRecord(file, operatorItem(), user);
    if (rec.isEmpty() || rec.contains(QStringLiteral("<ERROR>")))
        return {};
    if (!OperatorNames(hub).contains(user))
        return {};
    const QString value = GetTagValue(rec, user);
    return value.isNull() ? QStringLiteral("") : value;
}

// Writes one learned field into a fresh read of the record, so an edit that
// another channel made since the check is kept. A field that is no longer
// "?" is left as that edit made it.
void learnField(ChannelHub &hub, const QString &user, const QString &field, const QString &learned)
{
    const QString fresh = readOperatorValue(hub, user);
    if (fresh.isNull() || GetTagValue(fresh, field) != u"?")
        return;
    SetRecord(hub.settings().User_Define_file, operatorItem(), user,
              SetTagValue(fresh, field, learned));
}

bool listHolds(const QString &list, const QString &entry)
{
    return !entry.isEmpty() && list.split(u',').contains(entry);
}

} // namespace

void SetProdID(const QString &text)
{
    g_prodId = text;
}

QString GetProdID()
{
    return g_prodId;
}

namespace {

// The login names of the operator database; false when it cannot be read.
bool readOperatorNames(ChannelHub &hub, QStringList &names)
{
    const QString reply = ListRecords(hub.settings().User_Define_file, operatorItem(), kNoChannel);
    const QString list = GetTagValue(reply, QStringLiteral("记录清单"));
    names.clear();
    for (const QString &line : list.split(QStringLiteral("\r\n")))
        if (!line.isEmpty())
            names.append(line);
    return !reply.contains(QStringLiteral("<ERROR>"));
}

} // namespace

QStringList OperatorNames(ChannelHub &hub)
{
    QStringList names;
    readOperatorNames(hub, names);
    return names;
}

bool OperatorRemoved(ChannelHub &hub, const QString &user)
{
    QStringList names;
    return readOperatorNames(hub, names) && !names.contains(user);
}

int CheckLogin(ChannelHub &hub, const QString &user, const QString &digest, const QString &clientIP,
               const QString &clientMAC)
{
    QString value = readOperatorValue(hub, user);
    if (value.isNull())
        return kLoginNoOperator;

    const QString pw = GetTagValue(value, QStringLiteral("密码"));
    int bad = 0;
    bool learnMAC = false;
    const QString macList = GetTagValue(value, QStringLiteral("MAC地址"));
    if (macList == u"?")
        learnMAC = !clientMAC.isEmpty();
    else if (!macList.isEmpty() && !listHolds(macList, clientMAC))
        bad = kLoginBadMachine;

    const QDateTime now = Clock::now();
    const QString hours = GetTagValue(value, QStringLiteral("限制时段"));
    if (!hours.isEmpty() && hours.contains(now.toString(QStringLiteral("HH")) + QStringLiteral(":00")))
        bad = kLoginBarredHour;

    const bool digestMatches = pw.size() <= kMaxPasswordLength
        && digest == LoginDigest(GetProdID(), user, pw, now.date());
    if (!digestMatches)
        return bad ? bad : kLoginBadDigest;

    if (learnMAC)
        learnField(hub, user, QStringLiteral("MAC地址"), clientMAC);
    if (bad)
        return bad;

    const QString ipList = GetTagValue(value, QStringLiteral("IP地址"));
    bool passes = ipList.isEmpty();
    if (ipList == u"?") {
        learnField(hub, user, QStringLiteral("IP地址"), clientIP);
        passes = true;
    } else if (!passes) {
        passes = listHolds(ipList, clientIP);
    }
    if (!passes)
        return kLoginBadAddress;
    return kLoginAccepted;
}

QString ListOperators(ChannelHub &hub, int ch)
{
    return ListRecords(hub.settings().User_Define_file, operatorItem(), ch);
}

bool HasRight(ChannelHub &hub, int ch, const QString &right)
{
    const QString user = hub.UserName(ch);
    if (user.isEmpty())
        return false;
    // The operator file as it stands now, not as it stood at the login: a
    // right taken away, or the operator deleted, counts on channels that are
    // logged in already. The cache makes the read cheap while the file stays.
    const QString value = readOperatorValue(hub, user);
    if (value.isNull())
        return false;
    QString normalized = GetTagValue(value, QStringLiteral("岗位码"));
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normalized.split(u'\n');
    if (lines.contains(right))
        return true;
    if (!normalized.trimmed().isEmpty() || right != QStringView(kUserAdminRight))
        return false;
    return OperatorNames(hub).size() == 1;
}

void proc_cmd0(ChannelHub &hub, int ch, QString &)
{
    hub.SendToChannel(ch, QStringLiteral("<ERROR>请重新登录！</ERROR>\r\n"));
}

void proc_cmd1(ChannelHub &hub, int ch, QString &)
{
    hub.SendToChannel(ch, ListOperators(hub, ch));
}

void proc_cmd2(ChannelHub &hub, int ch, QString &msg)
{
    QString user = GetTagValue(msg, QStringLiteral("用户名"));
    if (isBlankText(user))
        user = QString::fromUtf16(kEmptyNameSubstitute);
    const QString digest = GetTagValue(msg, QStringLiteral("密码"));
    const QString clientMAC = GetTagValue(msg, QStringLiteral("MAC地址"));
    const int code = CheckLogin(hub, user, digest, hub.remoteIP(ch), clientMAC);

    struct Outcome
    {
        int code;
        const char16_t *reply;
        const char16_t *line;
    };
    static const Outcome kOutcomes[] = {
        {kLoginAccepted, u"登录成功！", u"登录成功！"},
        {kLoginNoOperator, u"用户名错误！", u":用户名错误！"},
        {kLoginBadDigest, u"密码或日期错误！", u":密码或日期错误！"},
        {kLoginBadAddress, u"非法IP地址！", u":IP地址错误！"},
        {kLoginBadMachine, u"MAC地址非法！", u":MAC地址非法！"},
        {kLoginBarredHour, u"登录时段限制！", u":登录时段限制！"},
    };
    for (const Outcome &o : kOutcomes) {
        if (o.code != code)
            continue;
        hub.SendStatus(ch, code == kLoginAccepted, QString::fromUtf16(o.reply));
        if (code == kLoginAccepted)
            hub.SetUserName(ch, user);
        hub.stat_log(ch, user + QString::fromUtf16(o.line));
        return;
    }
}

void proc_cmd3(ChannelHub &hub, int ch, QString &)
{
    hub.SendStatus(ch, true, QStringLiteral("脱机！"));
    const QString old = hub.UserName(ch);
    hub.SetUserName(ch, QString());
    hub.stat_log(ch, old + QStringLiteral("脱机！"));
    hub.Brk_Click(ch);
}
