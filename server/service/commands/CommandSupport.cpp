#include "CommandSupport.h"

#include "ChannelHub.h"
#include "Clock.h"
#include "TagText.h"

void CommandStatus(ChannelHub &hub, int ch, const QString &text)
{
    hub.stat_log(ch, hub.UserName(ch) + text);
}

void Answer(ChannelHub &hub, int ch, bool success, const QString &message, const QString &status)
{
    hub.SendStatus(ch, success, message);
    CommandStatus(hub, ch, status);
}

void SendAndLog(ChannelHub &hub, int ch, const QString &reply, const QString &failStatus,
                const QString &okStatus)
{
    hub.SendToChannel(ch, reply);
    CommandStatus(hub, ch, reply.contains(QStringLiteral("<ERROR>")) ? failStatus : okStatus);
}

QString Arg(const QString &msg, const QString &tag)
{
    return GetTagValue(msg, tag);
}

bool LongValueComplete(ChannelHub &hub, int ch, QString &msg, const QString &tag)
{
    if (hub.WaitLongValue(ch, msg, QStringLiteral("</") + tag + u'>'))
        return true;
    return !msg.contains(u'<' + tag + u'>');
}

QString DatabaseHeader(const QString &creator, const QString *initialText)
{
    const QDateTime now = Clock::now();
    QString h = QStringLiteral("<库说明>\r\n");
    h += QStringLiteral("    ") + Element(QStringLiteral("创建人"), creator) + QStringLiteral("\r\n");
    h += QStringLiteral("    ") + Element(QStringLiteral("创建日期"), now.toString(QStringLiteral("MM-dd-yyyy")))
        + QStringLiteral("\r\n");
    h += QStringLiteral("    ") + Element(QStringLiteral("创建时间"), now.toString(QStringLiteral("HH:mm:ss")))
        + QStringLiteral("\r\n");
    if (initialText)
        h += *initialText + QStringLiteral("\r\n");
    h += QStringLiteral("</库说明>");
    return h;
}

QString Element(const QString &name, const QString &value)
{
    return u'<' + name + u'>' + value + QStringLiteral("</") + name + u'>';
}
