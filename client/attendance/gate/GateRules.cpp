#include "GateRules.h"

#include <Numbers.h>
#include <StillNames.h>

#include <cstdlib>
#include <limits>

QString GatePhotoFolder(const QString &mgzp, QDate date, const QString &hour)
{
    return mgzp + date.toString(QStringLiteral("yy")) + u'\\' + date.toString(QStringLiteral("MM")) + u'\\'
           + date.toString(QStringLiteral("dd")) + u'\\' + hour + u'\\';
}

QString GateStillName(QTime time)
{
    return time.toString(QStringLiteral("HHmmss")) + UniqueStillSuffix() + QStringLiteral(".JPG");
}

QDate ServerDate(const QString &text)
{
    if (text.size() != 10)
        return {};
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QTime ServerTime(const QString &text)
{
    if (text.size() != 8)
        return {};
    return QTime::fromString(text, QStringLiteral("HH:mm:ss"));
}

StillChangeTest::Verdict StillChangeTest::judge(qint64 size, bool enabled, qint64 threshold)
{
    Verdict v;
    if (!enabled)
        return v;
    v.diff = std::llabs(size - m_lastKeptSize);
    v.kept = v.diff >= threshold;
    if (v.kept)
        m_lastKeptSize = qint32(qMin<qint64>(size, std::numeric_limits<qint32>::max()));
    return v;
}

AlarmStep NextAlarmStep(const QString &counter)
{
    const qint64 c = RoundHalfEven(NumberValue(counter));
    if (c <= 0)
        return {kAlarmRestart, false};
    const qint64 next = c - 1;
    return {QString::number(next), next == 0};
}

GateMemory &GateMemory::program()
{
    static GateMemory memory;
    return memory;
}
