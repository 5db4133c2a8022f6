#include "RecordWriter.h"

#include "EngineDetail.h"
#include "EngineSettings.h"
#include "FileCache.h"
#include "GbkCodec.h"
#include "ServerPath.h"
#include "TagText.h"

using engine_detail::trimBlanks;

namespace {

// A failed write is tried again at once; a full disk or a locked file usually
// clears within a few tries, and giving up too early loses the client's record.
constexpr int kWriteAttempts = 101;

const QString kCrLf = QStringLiteral("\r\n");

enum class Writer { Set, Create };

struct Splice
{
    QString text;  // the new file text
    int result = kRecordReplaced;
    QString old;
};

qsizetype skipCrLf(const QString &text, qsizetype pos)
{
    return QStringView(text).mid(pos).startsWith(kCrLf) ? pos + 2 : pos;
}

// Builds the new file text with the record set, replaced, removed or (the
// record writer with an empty record name) plain lines inserted.
Splice splice(const QString &text, const QString &item, const QString &record, const QString &value,
              Writer writer)
{
    Splice s;
    QString &n = s.text;
    int level = 0;
    qsizetype searchStart = 0;
    qsizetype rangeEnd = text.size();
    bool itemFound = true;

    if (!item.isEmpty()) {
        const QString open = u'<' + item + u'>';
        const qsizetype a = text.indexOf(open);
        if (a >= 0) {
            searchStart = skipCrLf(text, a + open.size());
            n = text.left(searchStart);
            const qsizetype e = text.indexOf(QStringLiteral("</") + item + u'>', a + open.size());
            rangeEnd = e >= 0 ? e : text.size();
        } else {
            itemFound = false;
            n = text;
            AppendLine(n, IndentTag(level, open));
            searchStart = text.size();
            rangeEnd = text.size();
        }
    }

    const auto appendRecord = [&] {
        AppendLine(n, IndentTag(level, u'<' + record + u'>'));
        AppendLine(n, value);
        AppendLine(n, IndentTag(level, QStringLiteral("</") + record + u'>'));
    };

    qsizetype rest = searchStart;
    if (writer == Writer::Create && record.isEmpty()) {
        if (item.isEmpty()) {
            n = text;
            rest = text.size();
        }
        AppendLine(n, value);
    } else {
        const QString open = u'<' + record + u'>';
        const QString close = QStringLiteral("</") + record + u'>';
        qsizetype p = itemFound ? text.indexOf(open, searchStart) : -1;
        if (p >= 0 && p + open.size() > rangeEnd)
            p = -1;
        if (p < 0) {
            if (!value.isEmpty()) {
                appendRecord();
                s.result = kRecordAdded;
            }
        } else {
            n += QStringView(text).mid(searchStart, p - searchStart);
            const qsizetype from = p + open.size();
            qsizetype c = text.indexOf(close, from);
            // A closing tag beyond the item belongs to some other element.
            if (c >= 0 && c + close.size() > rangeEnd)
                c = -1;
            bool closed = c >= 0;
            if (closed) {
                s.old = text.mid(from, c - from);
                rest = skipCrLf(text, c + close.size());
            } else {
                rest = from;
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
    n += QStringView(text).mid(rest);
    if (!item.isEmpty() && text.indexOf(QStringLiteral("</") + item + u'>', rest) < 0) {
        AppendLine(n, IndentTag(level, QStringLiteral("</") + item + u'>'));
        s.result = kRecordItemCreated;
    }
    return s;
}

int writeRecord(const QString &fileIn, const QString &itemIn, const QString &recordIn,
                const QString &valueIn, Writer writer, QString *old)
{
    if (old)
        old->clear();
    const QString file = trimBlanks(fileIn);
    const QString item = trimBlanks(itemIn);
    const QString record = trimBlanks(recordIn);
    const QString value = engine_detail::removeOneCrLfAtEnds(trimBlanks(valueIn));

    QString text;
    if (!ServerPath::fileExists(file) || !ReadDbFileNoYield(file, text))
        return kRecordNoDatabase;

    Splice s = splice(text, item, record, value, writer);
    if (old)
        *old = s.old;
    if (s.text == text)
        return s.result;
    if (!engine_detail::writeDatabaseText(file, s.text, true))
        return kRecordWriteFailed;
    return s.result;
}

} // namespace

namespace engine_detail {

bool writeDatabaseText(const QString &file, const QString &text, bool backup)
{
    const ResolvedPath target = ServerPath::resolve(file);
    bool written = false;
    QByteArray bytes;
    if (target.ok()) {
        QString bak;
        if (backup && EngineSettings::makeBak()) {
            const ResolvedPath b = ServerPath::resolve(BakFileName(file));
            if (b.ok())
                bak = b.local;
        }
        bytes = GbkCodec::encode(text);
        for (int attempt = 0; attempt < kWriteAttempts && !written; ++attempt)
            written = replaceFileAtomically(target.local, bytes, bak);
    }
    // The cache may only hold what the disk holds: after a failure, or for a
    // text that GBK could not carry whole, the next reader goes to the disk.
    if (written && bytes.count('?') == text.count(u'?'))
        ReadDbFile(file, kReadDbStore, text);
    else
        ReadDbFile(file, kReadDbForget);
    return written;
}

} // namespace engine_detail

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
