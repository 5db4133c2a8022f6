#include "WriteGroup.h"

#include "EngineDetail.h"
#include "FileCache.h"
#include "GbkCodec.h"
#include "ServerPath.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

using engine_detail::CacheEntry;

namespace {

struct Pending
{
    QString local;
    QString backup;
    // What the item probe knew of the file held for every change: its answer
    // outlives the group's write without a scan of the new file.
    bool probeKept = true;
    // Edits of the cached text not yet made in it, by position.
    std::vector<engine_detail::HeldEdit> held;
};

struct GroupState
{
    bool open = false;
    // By the name the cache keeps the file under.
    QHash<QString, Pending> changed;
    QSet<QString> failed;
    QSet<QString> failing;
};

GroupState &group()
{
    static GroupState g;
    return g;
}

} // namespace

WriteGroup::WriteGroup()
{
    if (group().open)
        return;
    group().open = true;
    m_owner = true;
}

WriteGroup::~WriteGroup()
{
    commit();
    if (m_owner)
        group().open = false;
}

QSet<QString> WriteGroup::commit()
{
    if (!m_owner)
        return {};
    GroupState &g = group();
    while (!g.changed.isEmpty()) {
        const QString next = g.changed.constBegin().key();
        engine_detail::groupCommitFile(next);
    }
    return std::exchange(g.failed, {});
}

QString WriteTargetOf(const QString &file)
{
    return engine_detail::writeTargetLocal(file);
}

FailWritesTo::FailWritesTo(const QSet<QString> &locals)
{
    group().failing = locals;
}

FailWritesTo::~FailWritesTo()
{
    group().failing.clear();
}

namespace engine_detail {

QString writeTargetLocal(const QString &file)
{
    const ResolvedPath target = ServerPath::resolve(file);
    if (!target.ok())
        return {};
    // A link names the database that is to change: the new content goes in
    // that file's place and the link stays. (The path layer has already seen
    // that the link leads to a place inside the working folder.)
    const QFileInfo named(target.local);
    return named.isSymLink() && named.exists() ? named.canonicalFilePath() : target.local;
}

bool groupOpen()
{
    return group().open;
}

namespace {

// Two edits of one text that can be made in either order: neither reaches
// into the other, and an insertion stands at neither's ends (which of two
// insertions at one place comes first, or whether one lands inside or beside
// a replaced record, only the order of the writes tells).
bool apart(const TextEdit &a, const TextEdit &b)
{
    const qsizetype aEnd = a.pos + a.removed;
    const qsizetype bEnd = b.pos + b.removed;
    if ((a.removed == 0 || b.removed == 0) && a.pos <= bEnd && b.pos <= aEnd)
        return false;
    return aEnd <= b.pos || bEnd <= a.pos;
}

} // namespace

bool groupMayHold(const QString &file, const CacheEntry &entry, const QList<TextEdit> &edits)
{
    GroupState &g = group();
    if (!g.open || !entry.clean)
        return false;
    const QString local = writeTargetLocal(file);
    if (local.isEmpty() || g.failing.contains(local))
        return false;
    for (const TextEdit &e : edits) {
        if (!gbkCarries(e.insert, GbkCodec::encode(e.insert)))
            return false;
    }
    const auto pending = g.changed.constFind(file);
    if (pending == g.changed.cend())
        return true;
    const std::vector<HeldEdit> &held = pending->held;
    for (const TextEdit &e : edits) {
        // The held edit at or after e, and the one before it, are the only
        // ones that can touch it.
        const auto at = std::lower_bound(held.begin(), held.end(), e.pos,
                                         [](const HeldEdit &h, qsizetype pos) { return h.edit.pos < pos; });
        if (at != held.end() && !apart(at->edit, e))
            return false;
        if (at != held.begin() && !apart(std::prev(at)->edit, e))
            return false;
    }
    return true;
}

bool deferEdits(const QString &file, CacheEntry &entry, const QList<TextEdit> &edits, const QString &item)
{
    if (!groupMayHold(file, entry, edits))
        return false;
    GroupState &g = group();
    const QString local = writeTargetLocal(file);
    // The held edits lie outside these, so the text they read is as it was.
    const bool probeKept = probeBeforeWrite(local, entry.text, edits).kept;
    // The bytes follow at the commit: a clean text with only carried inserts
    // encodes to exactly the bytes splicing each edit in would have made.
    entry.bytesBehind = true;
    auto pending = g.changed.find(file);
    if (pending == g.changed.end())
        pending = g.changed.insert(file, {local, backupLocalFor(file)});
    pending->probeKept = pending->probeKept && probeKept;
    std::vector<HeldEdit> &held = pending->held;
    for (const TextEdit &e : edits) {
        const auto at = std::lower_bound(held.begin(), held.end(), e.pos,
                                         [](const HeldEdit &h, qsizetype pos) { return h.edit.pos < pos; });
        held.insert(at, HeldEdit{e, item});
    }
    return true;
}

void groupSettle(const QString &path)
{
    GroupState &g = group();
    const auto pending = g.changed.find(path);
    if (pending == g.changed.end() || pending->held.empty())
        return;
    const std::vector<HeldEdit> held = std::exchange(pending->held, {});
    applyHeldEdits(path, held);
}

bool groupHolds(const QString &path)
{
    return group().changed.contains(path);
}

void groupFileWritten(const QString &path, bool ok)
{
    GroupState &g = group();
    const auto it = g.changed.constFind(path);
    if (it == g.changed.cend())
        return;
    if (!ok)
        g.failed.insert(it->local);
    g.changed.erase(it);
}

void groupBeforeRead(const QString &path)
{
    GroupState &g = group();
    if (g.changed.isEmpty() || g.changed.contains(path))
        return;
    const QString local = writeTargetLocal(path);
    QStringList aliases;
    for (auto it = g.changed.cbegin(); it != g.changed.cend(); ++it)
        if (it->local == local)
            aliases << it.key();
    for (const QString &other : std::as_const(aliases))
        groupCommitFile(other);
}

void groupCommitFile(const QString &pathIn)
{
    // The name may be a key of the table this erases from.
    const QString path = pathIn;
    GroupState &g = group();
    groupSettle(path);
    const auto it = g.changed.constFind(path);
    if (it == g.changed.cend())
        return;
    const Pending p = *it;
    g.changed.erase(it);
    CacheEntry *entry = cachedEntry(path);
    const ProbeCarry probe = entry && p.probeKept ? probeBeforeWrite(p.local, entry->text, {}) : ProbeCarry{};
    if (entry && writeWithRetries(p.local, {entry->currentBytes()}, p.backup)) {
        probeAfterWrite(p.local, probe);
        cacheEntryWritten(path);
        return;
    }
    probeAfterWrite(p.local, {});
    // The cache may only hold what the disk holds.
    ReadDbFile(path, kReadDbForget);
    g.failed.insert(p.local);
}

bool writesFailFor(const QString &local)
{
    return group().failing.contains(local);
}

} // namespace engine_detail
