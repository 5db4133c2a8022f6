#include "RecordWriter.h"

#include "EngineDetail.h"
#include "FileCache.h"
#include "GbkCodec.h"
#include "Relations.h"
#include "ServerPath.h"
#include "TagText.h"

#include <QFileInfo>

using engine_detail::CacheEntry;
using Edit = engine_detail::TextEdit;

namespace {

// A failed write is tried again at once; a full disk or a locked file usually
// clears within a few tries, and giving up too early loses the client's record.
constexpr int kWriteAttempts = 101;

const QString kCrLf = QStringLiteral("\r\n");

enum class Writer { Set, Create };

struct Splice
{
    QList<Edit> edits; // in text order, at most two
    int result = kRecordReplaced;
    QString old;
};

qsizetype skipCrLf(const QString &text, qsizetype pos)
{
    return QStringView(text).mid(pos).startsWith(kCrLf) ? pos + 2 : pos;
}

// Works out how the record is set, replaced, removed or (CreateRecord with an
// empty record name) how plain lines are inserted, as edits of the text. The
// item is a top-level element and the record a direct child of it (of the
// file with no item name), so text inside another element's value is never
// taken for either.
Splice splice(const QString &file, const QString &text, const QString &item, const QString &record,
              const QString &value, Writer writer)
{
    Splice s;
    int level = 0;
    QString inserted;
    qsizetype keepEnd = 0;       // the text before this position stays
    qsizetype searchStart = 0;
    qsizetype searchEnd = text.size();
    bool itemFound = true;
    bool itemClosed = false;
    const QString itemOpen = u'<' + item + u'>';
    const QString itemClose = QStringLiteral("</") + item + u'>';
    const engine_detail::TagFinder finder(text, nullptr);

    // The cache's index of the item's children finds the record as the walk
    // would, without walking a large item for every write.
    const auto top = engine_detail::cachedChildren(file, text, QString());
    if (!item.isEmpty()) {
        const engine_detail::ElementSpan a =
            top ? top->first(item) : engine_detail::findChild(finder, item, 0, text.size());
        if (a.found()) {
            searchStart = skipCrLf(text, a.inner);
            keepEnd = searchStart;
            itemClosed = a.closed();
            if (itemClosed)
                searchEnd = a.close;
        } else {
            itemFound = false;
            keepEnd = text.size();
            searchStart = text.size();
            AppendLine(inserted, IndentTag(level, itemOpen));
        }
    }

    const auto appendRecord = [&] {
        AppendLine(inserted, IndentTag(level, u'<' + record + u'>'));
        AppendLine(inserted, value);
        AppendLine(inserted, IndentTag(level, QStringLiteral("</") + record + u'>'));
    };

    qsizetype rest = searchStart;
    if (writer == Writer::Create && record.isEmpty()) {
        if (item.isEmpty()) {
            keepEnd = text.size();
            rest = text.size();
        }
        AppendLine(inserted, value);
    } else {
        const auto children = itemFound && top ? engine_detail::cachedChildren(file, text, item) : nullptr;
        const engine_detail::ElementSpan r = !itemFound ? engine_detail::ElementSpan{}
            : children                                  ? children->first(record)
                                                        : engine_detail::findChild(finder, record, searchStart, searchEnd);
        if (!r.found()) {
            if (!value.isEmpty()) {
                appendRecord();
                s.result = kRecordAdded;
            }
        } else {
            keepEnd = r.open;
            const bool closed = r.closed();
            if (closed) {
                s.old = text.mid(r.inner, r.close - r.inner);
                rest = skipCrLf(text, r.end);
            } else {
                rest = r.inner;
            }
            if (value.isEmpty()) {
                s.result = kRecordRemoved;
            } else {
                appendRecord();
                if (writer == Writer::Set)
                    s.result = s.old.isEmpty() ? kRecordAdded : kRecordReplaced;
                else
                    s.result = closed ? kRecordReplaced : kRecordAdded;
            }
        }
    }

    rest = skipCrLf(text, rest);
    s.edits.append({keepEnd, rest - keepEnd, inserted});
    if (!item.isEmpty() && !itemClosed) {
        QString closeLine;
        AppendLine(closeLine, IndentTag(level, itemClose));
        if (s.edits.last().pos == text.size())
            s.edits.last().insert += closeLine;
        else
            s.edits.append({text.size(), 0, closeLine});
        s.result = kRecordItemCreated;
    }
    return s;
}

bool unchanged(const QString &text, const QList<Edit> &edits)
{
    for (const Edit &e : edits) {
        if (QStringView(text).mid(e.pos, e.removed) != e.insert)
            return false;
    }
    return true;
}

QString applied(const QString &text, const QList<Edit> &edits)
{
    QString n;
    qsizetype at = 0;
    for (const Edit &e : edits) {
        n += QStringView(text).mid(at, e.pos - at);
        n += e.insert;
        at = e.pos + e.removed;
    }
    n += QStringView(text).mid(at);
    return n;
}

} // namespace

namespace engine_detail {

bool writeWithRetries(const QString &local, const QList<QByteArrayView> &pieces, const QString &bak)
{
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        if (replaceFileAtomically(local, pieces, bak))
            return true;
    }
    return false;
}

bool writeEdits(const QString &file, CacheEntry &entry, const QList<TextEdit> &edits, bool backup)
{
    const QString local = writeTargetLocal(file);
    if (local.isEmpty())
        return false;
    if (writesFailFor(local)) {
        groupFileWritten(file, false);
        return false;
    }
    const QString bak = backup ? backupLocalFor(file) : QString();
    // The edits are spliced into the bytes: a group may have left them behind.
    entry.currentBytes();
    const ProbeCarry probe = probeBeforeWrite(local, entry.text, edits);

    QList<QByteArray> encoded;
    bool spliceable = entry.clean;
    for (const Edit &e : edits) {
        encoded.append(GbkCodec::encode(e.insert));
        spliceable = spliceable && gbkCarries(e.insert, encoded.last());
    }
    if (spliceable) {
        QList<qsizetype> bytePos;
        QList<qsizetype> byteRemoved;
        qsizetype charAt = 0;
        qsizetype byteAt = 0;
        for (const Edit &e : edits) {
            byteAt += e.pos == entry.text.size() ? entry.bytes.size() - byteAt
                                                 : gbkLength(QStringView(entry.text).mid(charAt, e.pos - charAt));
            bytePos.append(byteAt);
            const qsizetype removedBytes = gbkLength(QStringView(entry.text).mid(e.pos, e.removed));
            byteRemoved.append(removedBytes);
            byteAt += removedBytes;
            charAt = e.pos + e.removed;
        }
        QList<QByteArrayView> pieces;
        qsizetype from = 0;
        for (qsizetype i = 0; i < edits.size(); ++i) {
            pieces.append(QByteArrayView(entry.bytes).sliced(from, bytePos[i] - from));
            pieces.append(encoded[i]);
            from = bytePos[i] + byteRemoved[i];
        }
        pieces.append(QByteArrayView(entry.bytes).sliced(from));
        if (!writeWithRetries(local, pieces, bak)) {
            probeAfterWrite(local, {});
            groupFileWritten(file, false);
            return false;
        }
        probeAfterWrite(local, probe);
        for (qsizetype i = edits.size() - 1; i >= 0; --i) {
            entry.text.replace(edits[i].pos, edits[i].removed, edits[i].insert);
            entry.bytes.replace(bytePos[i], byteRemoved[i], encoded[i]);
        }
        cacheEntryWritten(file);
        groupFileWritten(file, true);
        return true;
    }

    const QString n = applied(entry.text, edits);
    const QByteArray bytes = GbkCodec::encode(n);
    if (!writeWithRetries(local, {bytes}, bak)) {
        probeAfterWrite(local, {});
        groupFileWritten(file, false);
        return false;
    }
    probeAfterWrite(local, probe);
    groupFileWritten(file, true);
    entry.text = n;
    entry.bytes = bytes;
    entry.clean = gbkCarries(n, bytes);
    if (entry.clean)
        cacheEntryWritten(file);
    else
        ReadDbFile(file, kReadDbForget); // the disk holds "?" where the text does not
    return true;
}

} // namespace engine_detail

namespace {

int writeRecord(const QString &fileIn, const QString &itemIn, const QString &recordIn,
                const QString &valueIn, Writer writer, QString *old)
{
    if (old)
        old->clear();
    const QString file = TrimBlanks(fileIn);
    const QString item = TrimBlanks(itemIn);
    const QString record = TrimBlanks(recordIn);
    const QString value = engine_detail::removeOneCrLfAtEnds(TrimBlanks(valueIn));
    if (RecordWriteBreaksFile(item, record, value) || IsBackupName(file))
        return kRecordWriteFailed;

    // Read and write-back without a yield in between, so that no other
    // command can change the file meanwhile and have its change dropped.
    // The edits a write group holds back for the file stay out of the text:
    // this write is worked out on the text as it stood, beside them, so it
    // costs its own record and not a pass over the file.
    CacheEntry *entry = ServerPath::fileExists(file) ? engine_detail::cacheEntryForWrite(file, true) : nullptr;
    if (!entry)
        return kRecordNoDatabase;

    Splice s = splice(file, entry->text, item, record, value, writer);
    // A write inside an item that stands changes no top-level element, so
    // it may wait for the group's one write of the file: which items a file
    // holds decides who may read it.
    const auto mayWait = [&] { return !item.isEmpty() && s.result != kRecordItemCreated; };
    // A record the group changed already, a write next to one whose order
    // matters, or a write that cannot wait: the text as it stood no longer
    // tells, so the held edits go in first.
    if (engine_detail::groupHolds(file) && !(mayWait() && engine_detail::groupMayHold(file, *entry, s.edits))) {
        engine_detail::groupSettle(file);
        s = splice(file, entry->text, item, record, value, writer);
    }
    if (old)
        *old = s.old;
    if (unchanged(entry->text, s.edits))
        return s.result;
    if (mayWait() && engine_detail::deferEdits(file, *entry, s.edits, item))
        return s.result;
    // Let go of the cache's holds on the text, so the edit is made in place.
    const engine_detail::ChildrenFollow follow = engine_detail::childrenBeforeEdit(
        file, entry->text, s.edits.size() == 1 && s.result != kRecordItemCreated ? &s.edits.first() : nullptr);
    if (!engine_detail::writeEdits(file, *entry, s.edits, true)) {
        // The cache may only hold what the disk holds.
        ReadDbFile(file, kReadDbForget);
        return kRecordWriteFailed;
    }
    if (s.edits.size() == 1 && s.result != kRecordItemCreated)
        engine_detail::childrenFollowEdit(file, follow, item, s.edits.first());
    return s.result;
}

} // namespace

bool NameBreaksFile(QStringView name)
{
    for (const QChar c : name)
        if (c == u'<' || c == u'>' || c == u'\r' || c == u'\n' || c == QChar(0))
            return true;
    return false;
}

bool TextWellFormed(QStringView text)
{
    QList<QStringView> open;
    qsizetype pos = 0;
    while (text.indexOf(u'<', pos) >= 0) {
        const engine_detail::TagAt t = engine_detail::nextTag(text, pos);
        if (!t.found())
            return false; // a "<" that opens no tag
        QStringView tag = text.mid(t.lt + 1, t.gt - t.lt - 1);
        const bool closing = tag.startsWith(u'/');
        if (closing)
            tag = tag.mid(1);
        if (tag.isEmpty() || NameBreaksFile(tag))
            return false;
        if (!closing) {
            open.append(tag);
        } else if (open.isEmpty() || open.last() != tag) {
            return false;
        } else {
            open.removeLast();
        }
        pos = t.after();
    }
    return open.isEmpty();
}

bool RecordWriteBreaksFile(const QString &item, const QString &record, const QString &value)
{
    return NameBreaksFile(TrimBlanks(item)) || NameBreaksFile(TrimBlanks(record)) || !TextWellFormed(value);
}

int SetRecord(const QString &file, const QString &item, const QString &record, const QString &value,
              QString &old)
{
    return writeRecord(file, item, record, value, Writer::Set, &old);
}

int SetRecord(const QString &file, const QString &item, const QString &record, const QString &value)
{
    return writeRecord(file, item, record, value, Writer::Set, nullptr);
}

int CreateRecord(const QString &file, const QString &item, const QString &record, const QString &value)
{
    return writeRecord(file, item, record, value, Writer::Create, nullptr);
}

int DeleteRecord(const QString &file, const QString &item, const QString &record)
{
    switch (SetRecord(file, item, record, QString())) {
    case kRecordNoDatabase:
    case kRecordWriteFailed:
        return 2;
    case kRecordItemCreated:
        return 1;
    default:
        return 0;
    }
}
