#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class TagIndex;

// Engine-internal helpers shared by its modules; not part of the public API.
namespace engine_detail {

void runYieldHandler();
void countRead(bool fromCache);

QString removeOneCrLfAtEnds(const QString &s);

// The first occurrence (FindText, Relations.h) that starts before `before` (-1: none).
qsizetype findTextBefore(QStringView haystack, QStringView needle, qsizetype from, qsizetype before);

// The number of bytes the text takes in GBK, for a text that GBK carries whole.
qsizetype gbkLength(QStringView text);
// Whether GBK carries the text whole (no character becomes "?").
bool gbkCarries(QStringView text, const QByteArray &encoded);

// A cached file as the writers see it: its text and the exact bytes on disk.
// clean: the bytes are exactly the GBK form of the text, so a change can be
// spliced into the bytes instead of encoding the whole text again.
struct CacheEntry
{
    QString text;
    // Read through currentBytes(): a write group changes only the text of a
    // clean entry and leaves the bytes behind, encoded again once when its
    // file is put on disk rather than spliced (and searched for the byte
    // position) at every write.
    QByteArray bytes;
    bool clean = false;
    bool bytesBehind = false;

    const QByteArray &currentBytes();
};

// The file's cache entry, read or refreshed from disk first, without a yield;
// nullptr when the file is missing, refused or unreadable. Valid until the
// next call into the cache.
// keepHeld: the edits a write group holds back stay out of the text (a
// record writer adds its own to them); else they are put in first.
CacheEntry *cacheEntryForWrite(const QString &path, bool keepHeld = false);
// After the caller has written the file and brought the entry in step with
// it: takes the file's new time and length.
void cacheEntryWritten(const QString &path);

// The tag index of the path's cached text, built on first use and dropped with
// the text; nullptr when `text` is not the text the cache holds for the path
// now (the caller then searches flat).
std::shared_ptr<const TagIndex> cachedTagIndex(const QString &path, const QString &text);

// The flat search (FindText) of one text, answered from its tag index where
// the needle is a tag.
class TagFinder
{
public:
    TagFinder(const QString &text, std::shared_ptr<const TagIndex> index);
    qsizetype find(QStringView needle, qsizetype from = 0) const;
    // As findTextBefore.
    qsizetype findBefore(QStringView needle, qsizetype from, qsizetype before) const;
    const QString &text() const { return m_text; }

private:
    const QString &m_text;
    std::shared_ptr<const TagIndex> m_index;
};

// The next tag of a text from pos: "<" at lt, ">" at gt, the name between.
// found() false: no "<" from pos, or none closed by a ">".
struct TagAt
{
    qsizetype lt = -1;
    qsizetype gt = -1;
    bool found() const { return gt >= 0; }
    qsizetype after() const { return gt + 1; }
};
template<typename Text>
TagAt nextTag(const Text &text, qsizetype pos)
{
    const qsizetype lt = text.indexOf('<', pos);
    if (lt < 0)
        return {};
    const qsizetype gt = text.indexOf('>', lt + 1);
    return gt < 0 ? TagAt{} : TagAt{lt, gt};
}

// The depth walk of matchingClose over any text: close(pos) the next
// closing tag of the name from pos, openBefore(pos, c) an opening tag of it
// in [pos, c), either -1 when there is none.
template<typename Close, typename OpenBefore>
qsizetype closeAtDepth(qsizetype from, qsizetype openSize, qsizetype closeSize, const Close &close,
                       const OpenBefore &openBefore)
{
    int depth = 0;
    qsizetype pos = from;
    for (;;) {
        const qsizetype c = close(pos);
        if (c < 0)
            return -1;
        const qsizetype o = openBefore(pos, c);
        if (o >= 0) {
            ++depth;
            pos = o + openSize;
        } else if (depth == 0) {
            return c;
        } else {
            --depth;
            pos = c + closeSize;
        }
    }
}

// Where one element lies in a text: its opening tag at `open`, its value from
// `inner`, its closing tag at `close` (-1: none within the range), `end`
// just past that closing tag. open < 0: not found.
struct ElementSpan
{
    qsizetype open = -1;
    qsizetype inner = -1;
    qsizetype close = -1;
    qsizetype end = -1;
    bool found() const { return open >= 0; }
    bool closed() const { return close >= 0; }
};

// The closing tag of an element whose value starts at `from`, before `end`:
// an element of the same name inside the value is skipped with its own
// closing tag, so a record may hold an entry named like itself. -1: none.
qsizetype matchingClose(const TagFinder &finder, QStringView name, qsizetype from, qsizetype end);

// The element `name` directly inside [from, end), found by walking the
// elements of that level: whatever stands inside an element (a value that
// holds an element of that name) is never taken for it. An element without
// its closing tag is walked into, as the searches do.
ElementSpan findChild(const TagFinder &finder, QStringView name, qsizetype from, qsizetype end);

// The first element of each name directly inside one element (or the file),
// as findChild finds them, taken in one walk: records read one after another
// are each found without walking the item again.
// The spans lie side by side in one block, so a write that moves every span
// after it goes over that block alone, not over the table's nodes.
struct ChildIndex
{
    QHash<QString, qsizetype> place;
    std::vector<QString> names;
    std::vector<ElementSpan> spans;

    // The span of the first element of that name, not found when none.
    ElementSpan first(const QString &name) const
    {
        const auto at = place.constFind(name);
        return at == place.cend() ? ElementSpan{} : spans[size_t(*at)];
    }
    // Sets the name's span, adding the name when it is new.
    void put(const QString &name, const ElementSpan &span)
    {
        const auto at = place.constFind(name);
        if (at != place.cend()) {
            spans[size_t(*at)] = span;
            return;
        }
        place.insert(name, qsizetype(spans.size()));
        names.push_back(name);
        spans.push_back(span);
    }
};
ChildIndex indexChildren(const TagFinder &finder, qsizetype from, qsizetype end);
// The index of the children of the top-level item `parent` ("" the file's
// top level) of the path's cached text, kept with that text; nullptr when
// `text` is not the text the cache holds for the path, or the item is not
// there whole (the caller then walks with findChild).
std::shared_ptr<const ChildIndex> cachedChildren(const QString &path, const QString &text, const QString &parent);

// One change of a text: `removed` characters at `pos` give way to `insert`.
struct TextEdit
{
    qsizetype pos = 0;
    qsizetype removed = 0;
    QString insert;
};

// After a writer changed the path's cached text by one edit among the direct
// children of the top-level item `item` (of the file's top level when ""),
// the cache's child indexes of that text are carried over to the new one
// instead of being built again by the next read: a record written between
// every read costs that record, not a walk of the file. An index the edit
// may have changed otherwise is dropped and built anew.
//
// childrenBeforeEdit takes, before the edit, what the indexes need of the
// text as it was, and lets go of every hold the cache slot has on that text
// (its indexes' note of which text they are of, the tag index, the count of
// reads), so the writer's edit changes the text in place instead of copying
// the whole file. childrenFollowEdit, after a successful edit, carries them.
struct ChildrenFollow
{
    bool indexed = false;
    bool followable = false;
    qsizetype size = -1;
};
ChildrenFollow childrenBeforeEdit(const QString &path, const QString &text, const TextEdit *edit);
void childrenFollowEdit(const QString &path, const ChildrenFollow &before, const QString &item, const TextEdit &edit);

// A record write a write group holds back: its edit of the text as it stood
// when the group's first held write of the file came, and the item it
// writes in ("" the file's top level).
struct HeldEdit
{
    TextEdit edit;
    QString item;
};

// Puts the held edits (in text order, none overlapping) into the path's
// cached text in one pass, and carries the cache's child indexes over to the
// new text: the text is built once for all a group's writes to it.
void applyHeldEdits(const QString &path, const std::vector<HeldEdit> &edits);

// Writes the entry's file with the edits (in text order) applied, retrying a
// failed write, and brings the entry in step. A clean entry has the change
// spliced into its bytes, so a write costs the disk write and little more
// however large the file. backup: keep the previous file when MakeBAK is on.
bool writeEdits(const QString &file, CacheEntry &entry, const QList<TextEdit> &edits, bool backup);

// Replaces the file with the concatenated pieces so that a crash at any moment
// leaves the old or the new content whole: a temporary file in the same folder
// is written and fsync'ed, the old file is kept as backupLocal (when not
// empty), and the temporary file is renamed into place. The new file has the
// access rights of rightsOf (default: of the file it replaces).
bool replaceFileAtomically(const QString &local, const QList<QByteArrayView> &pieces, const QString &backupLocal,
                           const QString &rightsOf = QString());

// What the item probe (HoldsTopLevelItem) knew of a file before a writer's
// edits, carried across the write so that the answer outlives it without a
// second scan of the file. kept: the edits cannot have changed it.
struct ProbeCarry
{
    QString key;
    QString item;
    bool holds = false;
    bool kept = false;
};
ProbeCarry probeBeforeWrite(const QString &local, const QString &text, const QList<TextEdit> &edits);
void probeAfterWrite(const QString &local, const ProbeCarry &carry);

// The backup's local path when MakeBAK is on and the name resolves, else "".
QString backupLocalFor(const QString &file);

// The local file a write of the database name changes (a link followed), ""
// when the name does not resolve.
QString writeTargetLocal(const QString &file);
// replaceFileAtomically, tried again at once when it fails.
bool writeWithRetries(const QString &local, const QList<QByteArrayView> &pieces, const QString &bak);
// The cached entry of the path, without a look at the disk; nullptr when the
// path is not cached.
CacheEntry *cachedEntry(const QString &path);

// The write group (WriteGroup.h) as the writers and the cache see it.
bool groupOpen();
// Whether a group stands that can hold back the edits of the entry (of its
// text with the held edits still out of it): the change can be spliced into
// its bytes and touches none of the held edits.
bool groupMayHold(const QString &file, const CacheEntry &entry, const QList<TextEdit> &edits);
// The edits held back as groupMayHold allows, the text left as it is until
// something needs it (groupSettle); false: the caller writes at once.
bool deferEdits(const QString &file, CacheEntry &entry, const QList<TextEdit> &edits, const QString &item);
// Puts the edits the group holds back for the path into its cached text.
void groupSettle(const QString &path);
// Whether the cached text of the path holds changes the disk lacks.
bool groupHolds(const QString &path);
// The path was written whole (ok), or its write failed and the cache forgot
// it: either way the group holds no changes of it any more.
void groupFileWritten(const QString &path, bool ok);
// Before the cache reads the path: a file the group changed under another
// name of the same place is written first, so neither name misses the other's
// changes.
void groupBeforeRead(const QString &path);
// Puts the group's changes of the path on disk now.
void groupCommitFile(const QString &path);
// Whether writes to the local path are made to fail (FailWritesTo).
bool writesFailFor(const QString &local);

} // namespace engine_detail
