#include "StatusList.h"

#include "GbkCodec.h"
#include "TagText.h"

#include <QDir>
#include <QFile>

StatusList::StatusList(QObject *parent)
    : QObject(parent)
{
}

QString StatusList::add(const QString &text)
{
    m_latest = ClockStamp() + u' '
        + (text.size() > kMaxLineLength ? text.left(kMaxLineLength) + u'…' : text);
    const bool drop = m_lines.size() > kMaxLines - 1;
    if (drop)
        m_lines.removeFirst();
    m_lines.append(m_latest);
    emit lineAdded(m_latest, drop);
    return m_latest;
}

void AppendChannelLogLine(int ch, const QString &line)
{
    const QString folder = QString::fromUtf16(kChannelLogFolder) + u'/'
        + QStringLiteral("%1").arg(ch, 2, 10, QLatin1Char('0'));
    QDir().mkpath(folder);
    QFile f(folder + u'/' + StampNow().left(6) + QStringLiteral(".log"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(GbkCodec::encode(QString(line + QStringLiteral("\r\n"))));
}
