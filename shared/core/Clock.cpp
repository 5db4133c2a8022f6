#include "Clock.h"

namespace {
qint64 g_offset = 0;
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime Clock::now()
{
    const QDateTime base = source() ? source()() : QDateTime::currentDateTime();
    return g_offset ? base.addMSecs(g_offset) : base;
}

void Clock::setOffsetMs(qint64 offset)
{
    g_offset = offset;
}

qint64 Clock::offsetMs()
{
    return g_offset;
}

void Clock::setSource(std::function<QDateTime()> s)
{
    source() = std::move(s);
}
