#include "Database.h"
#include "EngineDetail.h"
#include "GbkCodec.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <ctime>
#include <sys/stat.h>

namespace {

// The answer for one version of one file (size, time, inode). A file changed
// by someone else within the last seconds is not remembered: a second change
// of the same size may share its time stamp.
struct Probe
{
    qint64 size = -1;
    qint64 mtimeNs = 0;
    quint64 inode = 0;
    QString item;
    bool holds = false;
};

constexpr qsizetype kMaxProbes = 256;
constexpr qint64 kSettledNs = 2'000'000'000;

QHash<QString, Probe> &probes()
{
    static QHash<QString, Probe> seen;
    return seen;
}

bool statOf(const QString &local, Probe &p)
{
    struct stat st;
    if (::stat(QFile::encodeName(local).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    p.size = st.st_size;
    p.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    p.inode = quint64(st.st_ino);
    return true;
}

bool sameVersion(const Probe &a, const Probe &b)
{
    return a.size == b.size && a.mtimeNs == b.mtimeNs && a.inode == b.inode;
}

// The top-level elements walked as the item list walks them (GBK keeps "<",
// "/" and ">" single bytes: no second byte of a pair takes their values).
bool holdsInBytes(QByteArrayView bytes, QByteArrayView name)
{
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const engine_detail::TagAt t = engine_detail::nextTag(bytes, pos);
        if (!t.found())
            return false;
        const QByteArrayView tag = bytes.sliced(t.lt + 1, t.gt - t.lt - 1);
        pos = t.after();
        if (tag.startsWith('/'))
            continue;
        if (tag == name)
            return true;
        const QByteArray open = '<' + tag.toByteArray() + '>';
        const QByteArray close = "</" + tag.toByteArray() + '>';
        const qsizetype c = engine_detail::closeAtDepth(
            pos, open.size(), close.size(), [&](qsizetype from) { return bytes.indexOf(close, from); },
            [&](qsizetype from, qsizetype before) { return bytes.first(before).indexOf(open, from); });
        if (c < 0)
            return false;
        pos = c + close.size();
    }
    return false;
}

bool settled(const Probe &p)
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec - p.mtimeNs >= kSettledNs;
}

void remember(const QString &key, const Probe &p)
{
    if (probes().size() >= kMaxProbes)
        probes().clear();
    probes().insert(key, p);
}

} // namespace

bool HoldsTopLevelItem(const QString &local, const QString &item)
{
    const QString key = QFileInfo(local).canonicalFilePath();
    Probe now;
    if (key.isEmpty() || !statOf(key, now)) {
        probes().remove(key);
        return false;
    }
    const auto known = probes().constFind(key);
    if (known != probes().cend() && known->item == item && sameVersion(*known, now))
        return known->holds;
    QFile f(key);
    // A file that cannot be read here cannot be read by a command either.
    now.item = item;
    now.holds = f.open(QIODevice::ReadOnly) && holdsInBytes(f.readAll(), GbkCodec::encode(item));
    if (settled(now))
        remember(key, now);
    else
        probes().remove(key);
    return now.holds;
}

bool BytesHoldTopLevelItem(QByteArrayView bytes, const QString &item)
{
    return holdsInBytes(bytes, GbkCodec::encode(item));
}

namespace engine_detail {

ProbeCarry probeBeforeWrite(const QString &local, const QString &text, const QList<TextEdit> &edits)
{
    ProbeCarry carry;
    carry.key = QFileInfo(local).canonicalFilePath();
    const auto known = probes().constFind(carry.key);
    Probe now;
    if (carry.key.isEmpty() || known == probes().cend() || !statOf(carry.key, now) || !sameVersion(*known, now))
        return carry;
    // The writers put only well-formed text in place of whole elements, so
    // the top-level items change only where an edit holds the item's tag.
    const QString tag = u'<' + known->item + u'>';
    for (const TextEdit &e : edits)
        if (e.insert.contains(tag) || QStringView(text).mid(e.pos, e.removed).contains(tag))
            return carry;
    carry.item = known->item;
    carry.holds = known->holds;
    carry.kept = true;
    return carry;
}

void probeAfterWrite(const QString &local, const ProbeCarry &carry)
{
    const QString key = QFileInfo(local).canonicalFilePath();
    Probe now;
    if (!carry.kept || key != carry.key || !statOf(key, now)) {
        probes().remove(carry.key);
        return;
    }
    now.item = carry.item;
    now.holds = carry.holds;
    remember(key, now);
}

} // namespace engine_detail
