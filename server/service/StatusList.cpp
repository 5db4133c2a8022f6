#include "StatusList.h"

#include "GbkCodec.h"
#include "TagText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

void ChannelLog::append(const QString &line)
{
    const QString day = StampNow().left(6);
    if (m_file.isOpen() && day != m_day)
        close();
    if (!m_file.isOpen()) {
        if (m_failed)
            return;
        const QString folder = QString::fromUtf16(kChannelLogFolder) + u'/'
            + QStringLiteral("%1").arg(m_ch, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        m_file.setFileName(folder + u'/' + day + QStringLiteral(".log"));
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            m_failed = true;
            return;
        }
        m_day = day;
    }
    m_file.write(GbkCodec::encode(QString(line + QStringLiteral("\r\n"))));
}

void ChannelLog::close()
{
    m_file.close();
    m_failed = false;
}

void ChannelLog::check()
{
    m_failed = false;
    if (m_file.isOpen() && !QFileInfo::exists(m_file.fileName()))
        m_file.close();
}
