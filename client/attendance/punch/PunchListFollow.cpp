#include "PunchListFollow.h"

#include <Clock.h>
#include <ServApiCommands.h>

#include <utility>

void PunchListFollow::mergedWhole(const QString &file, QSet<QString> shown)
{
    m_file = file;
    m_stamp.clear();
    m_confirmedMs = -1;
    m_shown = std::move(shown);
    m_shownKnown = !m_file.isEmpty();
}

void PunchListFollow::shown(const QString &name)
{
    if (m_shownKnown)
        m_shown.insert(name);
}

void PunchListFollow::forget()
{
    mergedWhole(QString(), {});
}

bool PunchListFollow::fresh(int maxAge) const
{
    const qint64 now = Clock::now().toMSecsSinceEpoch();
    // A clock set back (the server's time taken over) ends the freshness.
    return m_confirmedMs >= 0 && now >= m_confirmedMs && now - m_confirmedMs < qint64(maxAge) * 1000;
}

ReplyKind PunchListFollow::refresh(const QString &file, const QString &item, int maxAge,
                                   const std::function<QSet<QString>()> &shownNow,
                                   const std::function<void(const Record &)> &add)
{
    if (!follows(file))
        return ReplyKind::Failed;
    // Until the first refresh the list holds the item cache's copy, which
    // counts as current as long as the cache would serve it.
    if (fresh(maxAge) || (m_confirmedMs < 0 && ApiItemCacheFresh(file, item)))
        return ReplyKind::Ok;
    ReplyKind kind = ReplyKind::Ok;
    const QString stamp = ApiCheckDatabase(file, 6, &kind);
    if (kind != ReplyKind::Ok)
        return kind;
    const qint64 asked = Clock::now().toMSecsSinceEpoch();
    if (!m_stamp.isEmpty() && stamp == m_stamp) {
        m_confirmedMs = asked;
        return ReplyKind::Ok;
    }
    const QStringList names = ApiListAllRecords(file, item);
    if (ApiLastListFailed())
        return ReplyKind::Failed;
    if (!m_shownKnown) {
        m_shown = shownNow();
        m_shownKnown = true;
    }
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        // A name the item holds twice is one row, as in a whole load.
        if (m_shown.contains(name))
            continue;
        // The newest punches stand first in the item, one after the other:
        // the first read brings those that follow it too.
        const QString value = ApiReadRecordBuffered(file, item, name, &kind);
        if (kind == ReplyKind::Failed)
            return kind;
        if (kind == ReplyKind::Missing)
            continue; // gone since the names were listed
        m_shown.insert(name);
        add({i + 1, name, value});
    }
    // The wait may have let another refresh or a new day take over.
    if (follows(file)) {
        m_stamp = stamp;
        m_confirmedMs = asked;
    }
    return ReplyKind::Ok;
}
