#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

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
    QByteArray bytes;
    bool clean = false;
};

// The file's cache entry, read or refreshed from disk first, without a yield;
// nullptr when the file is missing, refused or unreadable. Valid until the
// next call into the cache.
CacheEntry *cacheEntryForWrite(const QString &path);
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

private:
    const QString &m_text;
    std::shared_ptr<const TagIndex> m_index;
};

// One change of a text: `removed` characters at `pos` give way to `insert`.
struct TextEdit
{
    qsizetype pos = 0;
    qsizetype removed = 0;
    QString insert;
};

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

// The backup's local path when MakeBAK is on and the name resolves, else "".
QString backupLocalFor(const QString &file);

} // namespace engine_detail
