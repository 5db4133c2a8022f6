#include "FileCache.h"

#include "Clock.h"
#include "EngineDetail.h"
#include "EngineSettings.h"
#include "GbkCodec.h"
#include "RecordWriter.h"
#include "ServerPath.h"
#include "TagText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

#include <sys/stat.h>

using engine_detail::CacheEntry;

namespace {

// What the file system says of a file. The time has nanoseconds and the
// inode is compared too: every write puts a new file in place, so even a
// rewrite of the same length within the same second makes a slot stale.
struct DiskFacts
{
    bool exists = false;
    qint64 time = 0;
    qint64 length = 0;
    quint64 inode = 0;

    bool sameFile(const DiskFacts &o) const { return time == o.time && length == o.length && inode == o.inode; }
};

struct FileCacheSlot
{
    QString filePath;
    CacheEntry entry;
    DiskFacts facts;
    double lastUse = 0;
    // Built for the entry's text as it was then, once that text is read
    // again and again; the reads counted so far and the text they were of.
    std::shared_ptr<const TagIndex> tagIndex;
    int tagReads = 0;
    QString tagReadsOf;
    // Child indexes of the text held here (a copy of it, so that a change
    // the writer makes in a copy is seen; a writer lets go of it first,
    // through childrenBeforeEdit, to change the text in place).
    QHash<QString, std::shared_ptr<const engine_detail::ChildIndex>> children;
    QString childrenOf;

    void free()
    {
        filePath.clear();
        entry = CacheEntry{};
        tagIndex.reset();
        tagReads = 0;
        tagReadsOf.clear();
        children.clear();
        childrenOf.clear();
    }
};

std::array<FileCacheSlot, kFileCacheSlots> g_slots;
double g_lastYield = 0;
constexpr int kTagIndexAfterReads = 16;

double secondsSinceMidnight()
{
    return Clock::now().time().msecsSinceStartOfDay() / 1000.0;
}

DiskFacts statFile(const QString &path)
{
    DiskFacts f;
    const ResolvedPath resolved = ServerPath::resolve(path);
    if (!resolved.ok())
        return f;
    struct stat st;
    if (::stat(QFile::encodeName(resolved.local).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return f;
    f.exists = true;
    f.time = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    f.length = qint64(st.st_size);
    f.inode = quint64(st.st_ino);
    return f;
}

bool readWhole(const QString &path, CacheEntry &entry)
{
    QFile file(ServerPath::resolve(path).local);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    entry.bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return false;
    entry.text = GbkCodec::decode(entry.bytes);
    entry.clean = GbkCodec::encode(entry.text) == entry.bytes;
    return true;
}

int findSlot(const QString &path)
{
    for (int i = 0; i < kFileCacheSlots; ++i) {
        if (!g_slots[i].filePath.isEmpty() && g_slots[i].filePath == path)
            return i;
    }
    return -1;
}

int leastRecentlyUsed()
{
    int best = 0;
    for (int i = 1; i < kFileCacheSlots; ++i) {
        if (g_slots[i].lastUse < g_slots[best].lastUse)
            best = i;
    }
    return best;
}

// The slot holding the file's current content, read from disk when it is not
// cached or stale; -1 when the file is missing or unreadable. diskRead tells
// whether the disk was read.
// A slot whose text the write group changed loses those changes when it goes
// other than by their write.
void dropSlot(FileCacheSlot &s)
{
    engine_detail::groupFileWritten(s.filePath, false);
    s.free();
}

// keepHeld: the edits the write group holds back stay out of the text.
int loadSlot(const QString &path, bool &diskRead, bool keepHeld = false)
{
    diskRead = false;
    engine_detail::groupBeforeRead(path);
    const DiskFacts facts = statFile(path);
    int slot = findSlot(path);
    if (!facts.exists) {
        if (slot >= 0)
            dropSlot(g_slots[slot]);
        return -1;
    }
    if (slot >= 0 && g_slots[slot].facts.sameFile(facts)) {
        if (!keepHeld)
            engine_detail::groupSettle(path);
        g_slots[slot].lastUse = secondsSinceMidnight();
        engine_detail::countRead(true);
        return slot;
    }
    CacheEntry entry;
    if (!readWhole(path, entry)) {
        if (slot >= 0)
            dropSlot(g_slots[slot]);
        return -1;
    }
    // Changed behind the cache's back, or let go of by the cache: what the
    // group changed in it is gone, and its held edits are of another text.
    engine_detail::groupFileWritten(path, false);
    if (slot < 0) {
        slot = leastRecentlyUsed();
        engine_detail::groupCommitFile(g_slots[slot].filePath);
    }
    FileCacheSlot &s = g_slots[slot];
    s.filePath = path;
    s.entry = std::move(entry);
    s.tagIndex.reset();
    s.tagReads = 0;
    s.tagReadsOf.clear();
    s.facts = facts;
    s.lastUse = secondsSinceMidnight();
    engine_detail::countRead(false);
    diskRead = true;
    return slot;
}

} // namespace

QString ReadDbFile(const QString &path, int mode, const QString &text)
{
    if (mode == kReadDbForget) {
        const int slot = findSlot(path);
        if (slot >= 0)
            dropSlot(g_slots[slot]);
        return {};
    }
    if (mode == kReadDbStore) {
        const int slot = findSlot(path);
        if (slot < 0)
            return {};
        engine_detail::groupSettle(path);
        FileCacheSlot &s = g_slots[slot];
        const DiskFacts facts = statFile(path);
        const QByteArray bytes = GbkCodec::encode(text);
        if (!facts.exists || facts.length != bytes.size()) {
            // The disk does not hold this text: the next reader goes there.
            s.free();
            return {};
        }
        s.entry.text = text;
        s.tagIndex.reset();
        s.tagReads = 0;
        s.tagReadsOf.clear();
        s.entry.bytes = bytes;
        s.entry.bytesBehind = false;
        s.entry.clean = engine_detail::gbkCarries(text, bytes);
        s.facts = facts;
        s.lastUse = secondsSinceMidnight();
        return {};
    }
    bool diskRead = false;
    const int slot = loadSlot(path, diskRead);
    if (slot < 0)
        return {};
    QString result = g_slots[slot].entry.text;
    if (diskRead) {
        YieldIdle();
        // Another command may have stored a newer text into the slot during
        // the yield; that text is what is on disk now.
        const int again = findSlot(path);
        if (again >= 0)
            result = g_slots[again].entry.text;
    }
    return result;
}

bool ReadDbFileNoYield(const QString &path, QString &text)
{
    bool diskRead = false;
    const int slot = loadSlot(path, diskRead);
    if (slot < 0) {
        text.clear();
        return false;
    }
    text = g_slots[slot].entry.text;
    return true;
}

void YieldIdle()
{
    const double now = secondsSinceMidnight();
    if (now - g_lastYield > 0.1 || now < g_lastYield) {
        g_lastYield = now;
        engine_detail::runYieldHandler();
    }
}

QString BakFileName(const QString &name)
{
    const QString n = TrimBlanks(name);
    if (n.isEmpty())
        return {};
    // Only a database keeps the short name: the stem alone would be shared by
    // every file of that stem (USER.X and USER.QEX), so that a write to one
    // would replace the other's backup.
    if (n.endsWith(QStringLiteral(".qex"), Qt::CaseInsensitive)) {
        const QString stem = n.chopped(4);
        if (!stem.isEmpty() && !stem.endsWith(u'\\') && !stem.endsWith(u'/'))
            return stem + QStringLiteral(".BAK");
    }
    return n + QStringLiteral(".BAK");
}

bool IsBackupName(const QString &name)
{
    return TrimBlanks(name).endsWith(QStringLiteral(".BAK"), Qt::CaseInsensitive);
}

void MakeFolders(const QString &path)
{
    constexpr int kMaxLevels = 10;
    const QString p = TrimBlanks(path);
    int levels = 0;
    for (qsizetype i = 0; i < p.size() && levels < kMaxLevels; ++i) {
        if (p.at(i) != u'\\' && p.at(i) != u'/')
            continue;
        ++levels;
        const ResolvedPath folder = ServerPath::resolve(p.left(i));
        if (folder.ok())
            QDir().mkdir(folder.local);
    }
}

QList<FileCacheSlotInfo> FileCacheSlots()
{
    QList<FileCacheSlotInfo> out;
    for (const FileCacheSlot &s : g_slots)
        out.append({s.filePath, s.lastUse});
    return out;
}

void ResetFileCache()
{
    g_slots = {};
    g_lastYield = 0;
}

namespace engine_detail {

const QByteArray &CacheEntry::currentBytes()
{
    if (bytesBehind) {
        bytes = GbkCodec::encode(text);
        bytesBehind = false;
    }
    return bytes;
}

CacheEntry *cacheEntryForWrite(const QString &path, bool keepHeld)
{
    bool diskRead = false;
    const int slot = loadSlot(path, diskRead, keepHeld);
    return slot < 0 ? nullptr : &g_slots[slot].entry;
}

CacheEntry *cachedEntry(const QString &path)
{
    const int slot = findSlot(path);
    return slot < 0 ? nullptr : &g_slots[slot].entry;
}

void cacheEntryWritten(const QString &path)
{
    const int slot = findSlot(path);
    if (slot < 0)
        return;
    FileCacheSlot &s = g_slots[slot];
    const DiskFacts facts = statFile(path);
    if (!facts.exists || facts.length != s.entry.currentBytes().size()) {
        s.free();
        return;
    }
    s.facts = facts;
    s.lastUse = secondsSinceMidnight();
}

namespace {

// The same characters in memory: an index holds a reference to its text, so
// a writer's change detaches the entry's text from it.
bool sameText(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

} // namespace

std::shared_ptr<const TagIndex> cachedTagIndex(const QString &path, const QString &text)
{
    const int slot = findSlot(path);
    if (slot < 0)
        return nullptr;
    FileCacheSlot &s = g_slots[slot];
    if (!sameText(s.entry.text, text))
        return nullptr;
    if (s.tagIndex && sameText(s.tagIndex->text(), text))
        return s.tagIndex;
    // Building costs as much as some dozen flat searches over the text: a
    // file written between every read or two (the day file at the punch
    // clock) is searched flat, one read record by record gets its index.
    s.tagIndex.reset();
    if (!sameText(s.tagReadsOf, text)) {
        s.tagReadsOf = s.entry.text;
        s.tagReads = 0;
    }
    if (++s.tagReads < kTagIndexAfterReads)
        return nullptr;
    s.tagIndex = std::make_shared<const TagIndex>(s.entry.text);
    s.tagReadsOf.clear();
    return s.tagIndex;
}

std::shared_ptr<const ChildIndex> cachedChildren(const QString &path, const QString &text, const QString &parent)
{
    // An item name may be any text a request carries: only so many indexes
    // are kept for one text.
    constexpr qsizetype kMostIndexes = 64;
    const int slot = findSlot(path);
    if (slot < 0)
        return nullptr;
    FileCacheSlot &s = g_slots[slot];
    if (!sameText(s.entry.text, text))
        return nullptr;
    if (!sameText(s.childrenOf, text)) {
        s.children.clear();
        s.childrenOf = s.entry.text;
    }
    if (const auto known = s.children.constFind(parent); known != s.children.cend())
        return *known;
    const TagFinder finder(text, s.tagIndex && sameText(s.tagIndex->text(), text) ? s.tagIndex : nullptr);
    qsizetype from = 0;
    qsizetype end = text.size();
    if (!parent.isEmpty()) {
        const std::shared_ptr<const ChildIndex> top = cachedChildren(path, text, QString());
        const ElementSpan item = top ? top->first(parent) : ElementSpan{};
        if (!item.closed())
            return nullptr;
        from = item.inner;
        end = item.close;
    }
    if (s.children.size() >= kMostIndexes)
        s.children.clear();
    // Not const: childrenFollowEdit moves the spans of an index nobody else
    // holds in place.
    auto index = std::make_shared<ChildIndex>(indexChildren(finder, from, end));
    s.children.insert(parent, index);
    return index;
}

namespace {

// Where one element stands after an edit of its text, or false when the edit
// cuts into it (what the element is now needs a walk). An element holding
// the edit keeps its start; only its end moves.
bool spanAfterEdit(ElementSpan &e, const TextEdit &edit, qsizetype delta)
{
    const qsizetype editEnd = edit.pos + edit.removed;
    if (!e.closed())
        return false;
    if (e.end <= edit.pos)
        return true;
    if (e.open >= editEnd) {
        e.open += delta;
        e.inner += delta;
        e.close += delta;
        e.end += delta;
        return true;
    }
    if (e.inner <= edit.pos && editEnd <= e.close) {
        e.close += delta;
        e.end += delta;
        return true;
    }
    return false;
}

// The elements of an inserted text [from, end) put into the index of its
// level: a name the text holds first, or one an edit removed, takes its span
// from there, and is no longer missing.
void putInserted(ChildIndex &index, const TagFinder &finder, qsizetype from, qsizetype end, QList<QString> &removed)
{
    const ChildIndex inserted = indexChildren(finder, from, end);
    for (size_t i = 0; i < inserted.spans.size(); ++i) {
        const QString &name = inserted.names[i];
        const ElementSpan &span = inserted.spans[i];
        const auto known = index.place.constFind(name);
        if (known == index.place.cend() || removed.contains(name) || index.spans[size_t(*known)].open > span.open)
            index.put(name, span);
        removed.removeAll(name);
    }
}

// The index of one level after an edit, or nullptr when it needs a walk.
// level: the edit stands among these children (whole elements removed and
// whole elements put in their place), so an element it removed may come
// back from the inserted text, which is walked alone.
std::shared_ptr<const ChildIndex> indexAfterEdit(const std::shared_ptr<const ChildIndex> &old, const TextEdit &edit,
                                                 qsizetype delta, bool level, const QString &text)
{
    // An index only the cache holds is changed in place: a copy of a large
    // item's index for every record written costs more than the write.
    // (Every index is made as a ChildIndex, never as a const one.)
    std::shared_ptr<ChildIndex> index = old.use_count() == 1 ? std::const_pointer_cast<ChildIndex>(old)
                                                              : std::make_shared<ChildIndex>(*old);
    QList<QString> removed;
    for (size_t i = 0; i < index->spans.size(); ++i) {
        ElementSpan &span = index->spans[i];
        if (spanAfterEdit(span, edit, delta))
            continue;
        if (!level || span.open < edit.pos || span.end > edit.pos + edit.removed)
            return nullptr;
        removed.append(index->names[i]);
    }
    if (level) {
        const TagFinder finder(text, nullptr);
        putInserted(*index, finder, edit.pos, edit.pos + edit.insert.size(), removed);
    }
    // A removed element that did not come back may have a namesake further
    // on, which only a walk finds.
    return removed.isEmpty() ? std::move(index) : nullptr;
}

} // namespace

ChildrenFollow childrenBeforeEdit(const QString &path, const QString &text, const TextEdit *edit)
{
    ChildrenFollow f;
    const int slot = findSlot(path);
    if (slot < 0)
        return f;
    FileCacheSlot &s = g_slots[slot];
    f.indexed = sameText(s.childrenOf, text) && !s.children.isEmpty();
    // Only an edit of whole, well-formed elements leaves every walk of the
    // text outside it as it was.
    f.followable = f.indexed && edit && edit->pos + edit->removed <= text.size()
        && TextWellFormed(QStringView(text).mid(edit->pos, edit->removed)) && TextWellFormed(edit->insert);
    f.size = text.size();
    s.childrenOf.clear();
    s.tagReadsOf.clear();
    s.tagReads = 0;
    // Built for the text before the edit, which it would no longer match.
    s.tagIndex.reset();
    return f;
}

void childrenFollowEdit(const QString &path, const ChildrenFollow &before, const QString &item, const TextEdit &edit)
{
    const int slot = findSlot(path);
    if (slot < 0)
        return;
    FileCacheSlot &s = g_slots[slot];
    if (!before.indexed || s.children.isEmpty()) {
        s.children.clear();
        s.childrenOf.clear();
        return;
    }
    QHash<QString, std::shared_ptr<const ChildIndex>> children;
    if (before.followable && s.entry.text.size() == before.size - edit.removed + edit.insert.size()) {
        const qsizetype delta = edit.insert.size() - edit.removed;
        for (auto it = s.children.cbegin(); it != s.children.cend(); ++it) {
            if (auto next = indexAfterEdit(*it, edit, delta, it.key() == item, s.entry.text))
                children.insert(it.key(), std::move(next));
        }
    }
    // An item's index stands on the file's: without that one it goes too.
    if (!children.contains(QString()))
        children.clear();
    s.children = std::move(children);
    s.childrenOf = s.entry.text;
}

namespace {

// A held edit and where it lands in the new text.
struct PlacedEdit
{
    const HeldEdit *held;
    qsizetype newPos;
    qsizetype delta;
};

// The index of one level after the held edits (as indexAfterEdit after each
// of them in turn), or nullptr when it needs a walk. Each span is placed by
// the edits before it and the edits inside it, found by position.
std::shared_ptr<const ChildIndex> indexAfterEdits(const std::shared_ptr<const ChildIndex> &old,
                                                  const std::vector<PlacedEdit> &edits, const QString &level,
                                                  const QString &text)
{
    std::shared_ptr<ChildIndex> index = old.use_count() == 1 ? std::const_pointer_cast<ChildIndex>(old)
                                                              : std::make_shared<ChildIndex>(*old);
    const auto editEnd = [](const PlacedEdit &p) { return p.held->edit.pos + p.held->edit.removed; };
    QList<QString> removed;
    for (size_t i = 0; i < index->spans.size(); ++i) {
        ElementSpan &span = index->spans[i];
        if (!span.closed())
            return nullptr;
        // Edits ending at or before the element's start move it whole; their
        // ends rise with their starts, as none overlaps another.
        const auto first = std::partition_point(edits.begin(), edits.end(),
                                                [&](const PlacedEdit &p) { return editEnd(p) <= span.open; });
        const qsizetype before = first == edits.begin() ? 0 : std::prev(first)->newPos - std::prev(first)->held->edit.pos
                + std::prev(first)->delta;
        qsizetype inside = 0;
        bool cut = false;
        for (auto e = first; e != edits.end() && e->held->edit.pos < span.end; ++e) {
            const TextEdit &edit = e->held->edit;
            if (span.inner <= edit.pos && editEnd(*e) <= span.close) {
                inside += e->delta;
                continue;
            }
            if (e->held->item != level || span.open < edit.pos || span.end > editEnd(*e))
                return nullptr;
            cut = true;
            break;
        }
        if (cut) {
            removed.append(index->names[i]);
            continue;
        }
        span.open += before;
        span.inner += before;
        span.close += before + inside;
        span.end += before + inside;
    }
    // An element a removed one's name may come back with, from the inserted
    // texts, which are walked alone.
    const TagFinder finder(text, nullptr);
    for (const PlacedEdit &e : edits) {
        if (e.held->item != level)
            continue;
        putInserted(*index, finder, e.newPos, e.newPos + e.held->edit.insert.size(), removed);
    }
    return removed.isEmpty() ? std::move(index) : nullptr;
}

} // namespace

void applyHeldEdits(const QString &path, const std::vector<HeldEdit> &edits)
{
    const int slot = findSlot(path);
    if (slot < 0 || edits.empty())
        return;
    FileCacheSlot &s = g_slots[slot];
    if (edits.size() == 1) {
        // One edit is made in place, as a write outside a group would be.
        const HeldEdit &only = edits.front();
        const ChildrenFollow follow = childrenBeforeEdit(path, s.entry.text, &only.edit);
        s.entry.text.replace(only.edit.pos, only.edit.removed, only.edit.insert);
        childrenFollowEdit(path, follow, only.item, only.edit);
        return;
    }
    const ChildrenFollow follow = childrenBeforeEdit(path, s.entry.text, nullptr);
    bool followable = follow.indexed;
    std::vector<PlacedEdit> placed;
    placed.reserve(edits.size());
    qsizetype size = s.entry.text.size();
    qsizetype shift = 0;
    for (const HeldEdit &h : edits) {
        const qsizetype delta = h.edit.insert.size() - h.edit.removed;
        placed.push_back({&h, h.edit.pos + shift, delta});
        shift += delta;
        size += delta;
        followable = followable && h.edit.pos + h.edit.removed <= s.entry.text.size()
            && TextWellFormed(QStringView(s.entry.text).mid(h.edit.pos, h.edit.removed))
            && TextWellFormed(h.edit.insert);
    }
    QString next;
    next.reserve(size);
    qsizetype at = 0;
    for (const HeldEdit &h : edits) {
        next += QStringView(s.entry.text).mid(at, h.edit.pos - at);
        next += h.edit.insert;
        at = h.edit.pos + h.edit.removed;
    }
    next += QStringView(s.entry.text).mid(at);
    s.entry.text = std::move(next);
    QHash<QString, std::shared_ptr<const ChildIndex>> children;
    if (followable) {
        for (auto it = s.children.cbegin(); it != s.children.cend(); ++it) {
            if (auto carried = indexAfterEdits(*it, placed, it.key(), s.entry.text))
                children.insert(it.key(), std::move(carried));
        }
    }
    // An item's index stands on the file's: without that one it goes too.
    if (!children.contains(QString()))
        children.clear();
    s.children = std::move(children);
    s.childrenOf = s.entry.text;
}

QString removeOneCrLfAtEnds(const QString &s)
{
    QString v = s;
    if (v.startsWith(QStringLiteral("\r\n")))
        v.remove(0, 2);
    if (v.endsWith(QStringLiteral("\r\n")))
        v.chop(2);
    return v;
}

QString backupLocalFor(const QString &file)
{
    if (!EngineSettings::makeBak())
        return {};
    const ResolvedPath b = ServerPath::resolve(BakFileName(file));
    return b.ok() ? b.local : QString();
}

} // namespace engine_detail
