#include "Database.h"

#include "ChannelSink.h"
#include "EngineDetail.h"
#include "EngineSettings.h"
#include "FileCache.h"
#include "GbkCodec.h"
#include "Numbers.h"
#include "RecordWriter.h"
#include "Relations.h"
#include "ServerPath.h"
#include "TagText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using engine_detail::CacheEntry;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A list is sent as soon as it reaches this size, so a long one never has to
// be held in one reply text.
constexpr qsizetype kListPiece = 16385;
// What a buffered read sends beyond the record's closing tag, so the client
// can serve the following records without asking again.
constexpr qsizetype kReadAhead = 4000;

QString closeTag(const QString &name)
{
    return QStringLiteral("</") + name + u'>';
}

QString openTag(const QString &name)
{
    return u'<' + name + u'>';
}

void sendPiece(int ch, QString &buffer)
{
    ChannelSink *sink = EngineSettings::channelSink();
    if (ch >= 0 && sink) {
        sink->SendToChannel(ch, buffer);
        buffer.clear();
    }
}

// The names of the elements directly inside [start, end): everything inside
// an element is skipped; an element without its closing tag ends the list.
int listNames(const QString &text, qsizetype start, qsizetype end, QString &buffer, int ch)
{
    const QStringView range = QStringView(text).left(end);
    const engine_detail::TagFinder finder(text, nullptr);
    int listed = 0;
    qsizetype pos = start;
    while (pos < end) {
        const engine_detail::TagAt t = engine_detail::nextTag(range, pos);
        if (!t.found())
            break;
        const QString name = text.mid(t.lt + 1, t.gt - t.lt - 1);
        pos = t.after();
        const qsizetype c = engine_detail::matchingClose(finder, name, pos, end);
        if (c < 0)
            break;
        buffer += name;
        buffer += kCrLf;
        ++listed;
        pos = c + name.size() + 3;
        if (buffer.size() >= kListPiece)
            sendPiece(ch, buffer);
    }
    return listed;
}

bool readBytes(const QString &local, QByteArray &bytes)
{
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return f.error() == QFile::NoError;
}

QStringList fileLines(const QString &local)
{
    QByteArray bytes;
    if (!readBytes(local, bytes))
        return {};
    const QString text = GbkCodec::decode(bytes);
    QStringList lines = text.split(kCrLf);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The element a line opens: its first "<" must stand before its first ">".
bool opensElement(const QString &line, QString &name)
{
    const qsizetype lt = line.indexOf(u'<');
    const qsizetype gt = line.indexOf(u'>');
    if (lt < 0 || gt < 0 || lt > gt)
        return false;
    name = line.mid(lt + 1, gt - lt - 1);
    return true;
}

int countItems(const QStringList &lines)
{
    int count = 0;
    QString open;
    bool inside = false;
    for (const QString &line : lines) {
        if (!inside) {
            inside = opensElement(line, open);
        } else if (line.contains(closeTag(open))) {
            ++count;
            inside = false;
        }
    }
    return count;
}

int countRecords(const QStringList &lines)
{
    int count = 0;
    QString item;
    QString record;
    bool inItem = false;
    bool inRecord = false;
    for (const QString &line : lines) {
        if (!inItem) {
            inItem = opensElement(line, item);
            inRecord = false;
        } else if (line.contains(closeTag(item))) {
            inItem = false;
            inRecord = false;
        } else if (inRecord) {
            if (line.contains(closeTag(record))) {
                ++count;
                inRecord = false;
            }
        } else if (opensElement(line, record)) {
            inRecord = true;
            if (line.contains(closeTag(record))) {
                ++count;
                inRecord = false;
            }
        }
    }
    return count;
}

// The record directly inside the top-level item, from the cache's index of
// the item's children where the cache holds this text, else by a walk.
engine_detail::ElementSpan topLevel(const QString &file, const QString &text, const engine_detail::TagFinder &finder,
                                    const QString &name)
{
    if (const auto top = engine_detail::cachedChildren(file, text, QString()))
        return top->first(name);
    return engine_detail::findChild(finder, name, 0, text.size());
}

engine_detail::ElementSpan childOf(const QString &file, const QString &text, const engine_detail::TagFinder &finder,
                                   const QString &item, const QString &record)
{
    if (const auto children = engine_detail::cachedChildren(file, text, item))
        return children->first(record);
    const engine_detail::ElementSpan a = topLevel(file, text, finder, item);
    return a.closed() ? engine_detail::findChild(finder, record, a.inner, a.close) : engine_detail::ElementSpan{};
}

} // namespace

QString ErrorReply(const QString &message)
{
    return QStringLiteral("<ERROR>\r\n") + message + QStringLiteral("\r\n</ERROR>\r\n");
}

QString SuccessReply(const QString &message)
{
    return QStringLiteral("<SUCCESS>\r\n") + message + QStringLiteral("\r\n</SUCCESS>\r\n");
}

int CreateDbFile(const QString &fileIn, const QString &header)
{
    const QString file = TrimBlanks(fileIn);
    if (file.isEmpty() || file.startsWith(u'\\') || file.contains(u':'))
        return 3;
    const ResolvedPath target = ServerPath::resolve(file);
    if (!target.ok())
        return 3;
    if (ServerPath::fileExists(file))
        return 1;
    if (IsBackupName(file) || ServerPath::clashesInCase(file))
        return 3;
    if (QFileInfo::exists(target.local))
        return 3; // a folder or hidden file of that name: nothing to create over
    MakeFolders(file);
    // Resolved again: the folders now exist and their links can be judged.
    const ResolvedPath created = ServerPath::resolve(file);
    if (!created.ok())
        return 3;
    const QByteArray bytes = GbkCodec::encode(header + kCrLf);
    if (!engine_detail::replaceFileAtomically(created.local, {bytes}, QString()))
        return 3;
    return ServerPath::fileExists(file) ? 0 : 2;
}

namespace {

// The frame the two item operations share: names trimmed, the file's entry
// taken without a yield, and the file forgotten by the cache afterwards in
// every case, so the next reader sees the disk.
template<typename Change>
int changeItem(const QString &fileIn, const QString &itemIn, const Change &change)
{
    const QString file = TrimBlanks(fileIn);
    const QString item = TrimBlanks(itemIn);
    if (!ServerPath::fileExists(file))
        return 1;
    CacheEntry *entry = engine_detail::cacheEntryForWrite(file);
    const int result = entry ? change(file, item, *entry) : 4;
    ReadDbFile(file, kReadDbForget);
    return result;
}

} // namespace

int CreateItem(const QString &file, const QString &item, const QString &initial)
{
    return changeItem(file, item, [&](const QString &name, const QString &itemName, CacheEntry &entry) {
        if (entry.text.contains(openTag(itemName)))
            return 2;
        if (itemName.isEmpty())
            return 6;
        if (IsBackupName(name) || NameBreaksFile(itemName) || !TextWellFormed(initial))
            return 3;
        QString added = openTag(itemName) + kCrLf;
        if (!initial.isEmpty())
            added += initial + kCrLf;
        added += closeTag(itemName) + kCrLf;
        // Put in place whole, so a crash in the middle never leaves half an
        // item at the end of the file.
        return engine_detail::writeEdits(name, entry, {{entry.text.size(), 0, added}}, false) ? 0 : 3;
    });
}

int DeleteItem(const QString &file, const QString &item)
{
    return changeItem(file, item, [](const QString &name, const QString &itemName, CacheEntry &entry) {
        if (IsBackupName(name))
            return 3;
        // A top-level item only: an element of that name inside a value is
        // part of that value.
        const engine_detail::TagFinder finder(entry.text, nullptr);
        const engine_detail::ElementSpan item = engine_detail::findChild(finder, itemName, 0, entry.text.size());
        if (!item.found() || !item.closed())
            return 2;
        // The backup is made before the rewrite, so the removed item is safe
        // whatever happens to the rewrite; without it the item is not removed.
        const QString bak = engine_detail::backupLocalFor(name);
        if (!bak.isEmpty()
            && !engine_detail::replaceFileAtomically(bak, {entry.currentBytes(), "\r\n"}, QString(),
                                                     ServerPath::resolve(name).local))
            return 3;
        return engine_detail::writeEdits(name, entry, {{item.open, item.end - item.open, QString()}}, false) ? 0 : 3;
    });
}

QString ReadRecord(const QString &file, const QString &item, const QString &record)
{
    if (!ServerPath::fileExists(file))
        return ErrorReply(QStringLiteral("数据库不存在"));
    const QString text = ReadDbFile(file, kReadDbRead);
    if (text.isEmpty())
        return ErrorReply(QStringLiteral("数据库操作错误"));
    const QString open = openTag(record);
    const QString close = closeTag(record);
    qsizetype p = -1;
    qsizetype q = -1;
    // Records read one after another look their tags up in the file's index
    // instead of scanning the item from its start each time.
    const engine_detail::TagFinder finder(text, engine_detail::cachedTagIndex(file, text));
    if (item.isEmpty()) {
        // The first element of the name anywhere, as the client's item reads
        // have always found it.
        p = finder.find(open);
        q = p >= 0 ? engine_detail::matchingClose(finder, record, p + open.size(), text.size()) : -1;
    } else {
        // The record is a direct child of the top-level item and lies whole
        // inside it.
        const engine_detail::ElementSpan r = childOf(file, text, finder, item, record);
        p = r.open;
        q = r.close;
    }
    if (p >= 0 && q >= 0)
        return text.mid(p, q + close.size() - p) + kCrLf;
    return ErrorReply(QStringLiteral("没有找到记录或记录空"));
}

QString ReadRecordBuffered(const QString &file, const QString &item, const QString &record, int ch)
{
    if (!ServerPath::fileExists(file))
        return ErrorReply(QStringLiteral("数据库操作错误"));
    const QString text = ReadDbFile(file, kReadDbRead);
    qsizetype start = 0;
    qsizetype endPos = text.size() - 1;
    bool found = !text.isEmpty();
    const engine_detail::TagFinder finder(text, engine_detail::cachedTagIndex(file, text));
    if (!item.isEmpty()) {
        const engine_detail::ElementSpan a = topLevel(file, text, finder, item);
        start = a.inner;
        endPos = a.close;
        found = a.closed();
    }
    if (found) {
        engine_detail::ElementSpan e;
        if (item.isEmpty()) { // as ReadRecord: the first anywhere
            e.open = finder.find(openTag(record));
            e.close = e.open >= 0 ? engine_detail::matchingClose(finder, record, e.open + record.size() + 2, endPos)
                                  : -1;
        } else {
            e = childOf(file, text, finder, item, record);
        }
        const qsizetype r = e.open;
        const qsizetype c = e.close;
        if (r >= 0 && r <= endPos && c >= 0 && c < endPos) {
            const qsizetype pieceEnd = qMin(c + kReadAhead, endPos);
            QString piece = text.mid(r, pieceEnd - r);
            sendPiece(ch, piece);
            return {};
        }
    }
    return ErrorReply(QStringLiteral("没有找到记录"));
}

QString ListItems(const QString &file, int ch)
{
    if (!ServerPath::fileExists(file))
        return ErrorReply(QStringLiteral("数据库操作错误"));
    const QString text = ReadDbFile(file, kReadDbRead);
    QString buffer = QStringLiteral("<项目清单>") + kCrLf;
    listNames(text, 0, text.size(), buffer, ch);
    buffer += QStringLiteral("</项目清单>") + kCrLf;
    return buffer;
}

QString ListRecords(const QString &file, const QString &item, int ch)
{
    if (!ServerPath::fileExists(file))
        return ErrorReply(QStringLiteral("数据库操作错误"));
    const QString text = ReadDbFile(file, kReadDbRead);
    QString buffer = QStringLiteral("<记录清单>") + kCrLf;
    int listed = 0;
    bool itemFound = true;
    if (item.isEmpty()) {
        listed = listNames(text, 0, text.size(), buffer, ch);
    } else {
        const engine_detail::TagFinder finder(text, nullptr);
        const engine_detail::ElementSpan a = engine_detail::findChild(finder, item, 0, text.size());
        itemFound = a.closed();
        if (itemFound)
            listed = listNames(text, a.inner, a.close, buffer, ch);
    }
    buffer += QStringLiteral("</记录清单>") + kCrLf;
    if (listed == 0)
        buffer += ErrorReply(itemFound ? QStringLiteral("项目没有记录") : QStringLiteral("指定的项目不存在"));
    return buffer;
}

QString CheckDatabase(const QString &fileIn, const QString &codeText)
{
    const QString file = TrimBlanks(fileIn);
    const qint64 code = RoundHalfEven(NumberValue(codeText));
    if (code < 0 || code > 6)
        return QStringLiteral("<ERROR>错误的功能号</ERROR>");
    QString value = QStringLiteral("-1");
    if (ServerPath::fileExists(file)) {
        const QString local = ServerPath::resolve(file).local;
        const QFileInfo fi(local);
        const QDateTime modified = fi.lastModified();
        switch (code) {
        case 0:
            value = QString::number(fi.size());
            break;
        case 1:
            value = QString::number(fileLines(local).size());
            break;
        case 2:
            value = QString::number(countItems(fileLines(local)));
            break;
        case 3:
            value = QString::number(countRecords(fileLines(local)));
            break;
        case 4:
            value = modified.toString(QStringLiteral("yyyy-MM-dd"));
            break;
        case 5:
            value = modified.toString(QStringLiteral("HH:mm:ss"));
            break;
        default:
            value = modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' ' + QString::number(fi.size());
            break;
        }
    }
    return QStringLiteral("<检查结果>") + value + QStringLiteral("</检查结果>");
}
