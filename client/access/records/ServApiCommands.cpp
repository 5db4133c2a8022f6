#include "ServApiCommands.h"

#include "ClientTagText.h"

#include <Clock.h>
#include <CommonSub.h>
#include <Numbers.h>
#include <ServApi.h>

#include <QStringList>

#include <array>
#include <initializer_list>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSuccess = QStringLiteral("<SUCCESS>");
const QString kCheckFailed = QStringLiteral("-1");

std::function<void(const QString &)> &observer()
{
    static std::function<void(const QString &)> o;
    return o;
}

QString Exchange(QString request)
{
    if (observer())
        observer()(request);
    return SendCommand(request);
}

QString Element(const QString &tag, const QString &value)
{
    return u'<' + tag + u'>' + value + QStringLiteral("</") + tag + u'>';
}

QString Command(const QString &word)
{
    return Element(QStringLiteral("命令"), word);
}

// Every name may go out as a tag's value but must not open or close a tag.
bool NamesSafe(std::initializer_list<std::pair<QString, QString>> names)
{
    for (const auto &[tag, name] : names) {
        if (!NameIsSafe(name) || !ValueIsSafe(name, tag))
            return false;
    }
    return true;
}

bool ValuesSafe(std::initializer_list<std::pair<QString, QString>> values)
{
    for (const auto &[tag, value] : values) {
        if (!ValueIsSafe(value, tag))
            return false;
    }
    return true;
}

qint16 StatusOf(const QString &request)
{
    return Exchange(request).contains(kSuccess) ? 0 : 1;
}

double SecondsOfDay()
{
    return Clock::now().time().msecsSinceStartOfDay() / 1000.0;
}

// A list as the cursor convention keeps it: entries 1..count, and the keys
// of the fetch that made it.
struct NameList
{
    QStringList keys;
    QStringList names;
    QString raw; // the operator list's own text, for i = 0

    QString entry(int i) const { return (i >= 1 && i <= names.size()) ? names.at(i - 1) : QString(); }
};

enum ListKind { Operators, Items, Records, Found, Files, Queried, ListKinds };

NameList &list(ListKind kind)
{
    static std::array<NameList, ListKinds> lists;
    return lists[kind];
}

// Whether the last list fetched got no list back (an error or time-out
// reply, a refused request) rather than an empty one.
bool g_listFailed = false;

bool ServedFromList(ListKind kind, int i, const QStringList &keys)
{
    const NameList &l = list(kind);
    return i > 1 && !l.names.isEmpty() && l.keys == keys;
}

// The names of a NameListReply: the lines after the first opening tag, up to
// the line holding the closing tag; empty lines are skipped and a last line
// without CR LF is not taken.
QStringList ReadNameList(const QString &reply, const QString &tag, int cap)
{
    QStringList names;
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';
    const qsizetype a = reply.indexOf(open);
    if (a < 0)
        return names;
    qsizetype pos = a + open.size();
    while (names.size() < cap) {
        const qsizetype end = reply.indexOf(kCrLf, pos);
        if (end < 0)
            break;
        const QStringView line = QStringView(reply).mid(pos, end - pos);
        pos = end + 2;
        if (line.isEmpty())
            continue;
        if (line.contains(close))
            break;
        names.append(line.toString());
    }
    return names;
}

// Entry i of a list: read from the kept list when i > 1 and the keys are
// those of the last fetch, else fetched (a refused request fetches nothing)
// and kept with its keys once the reply is in.
QString ListEntry(ListKind kind, const QStringList &keys, int i, bool safe,
                  const std::function<QString()> &request, const QString &tag, int cap)
{
    if (ServedFromList(kind, i, keys)) {
        g_listFailed = false;
        return list(kind).entry(i);
    }
    QStringList names;
    g_listFailed = true;
    if (safe) {
        const QString reply = Exchange(request());
        names = ReadNameList(reply, tag, cap);
        // A file or item that is not there lists nothing; any other reply
        // without the list leaves it unknown.
        g_listFailed = !reply.contains(u'<' + tag + u'>') && !ReplyIsMissing(reply);
    }
    NameList &l = list(kind);
    l.keys = keys;
    l.names = names;
    return l.entry(i);
}

// The one read-ahead entry of ApiReadRecordBuffered.
struct ReadAhead
{
    QString file, item, record;
    QString value;
    QString reply;
    double stamp = -1;

    bool fresh(double now) const { return stamp >= 0 && stamp <= now && now - stamp < kReadAheadSeconds; }
};

ReadAhead &readAhead()
{
    static ReadAhead r;
    return r;
}

struct ItemSlot
{
    QString file; // empty: a free slot
    QString name;
    QString checkStamp;
    int loadTime = 0; // whole seconds of the day
    int hits = 0;
    int maxAge = 0;
    QString value;
};

std::array<ItemSlot, kItemCacheSlots> &itemSlots()
{
    static std::array<ItemSlot, kItemCacheSlots> entries;
    return entries;
}

int FindItemSlot(const QString &file, const QString &name)
{
    auto &entries = itemSlots();
    for (int k = 0; k < kItemCacheSlots; ++k) {
        if (!entries[k].file.isEmpty() && entries[k].file == file && entries[k].name == name)
            return k;
    }
    return -1;
}

// The first slot with the fewest hits below kItemCacheKeepHits; the first
// one when all are kept.
int SlotToReplace()
{
    auto &entries = itemSlots();
    int best = -1;
    for (int k = 0; k < kItemCacheSlots; ++k) {
        if (entries[k].hits >= kItemCacheKeepHits)
            continue;
        if (best < 0 || entries[k].hits < entries[best].hits)
            best = k;
    }
    return best < 0 ? 0 : best;
}

bool SlotFresh(const ItemSlot &slot)
{
    const int now = int(SecondsOfDay());
    return slot.maxAge > now - slot.loadTime && slot.loadTime < now;
}

QString ReadItemRequest(const QString &file, const QString &name)
{
    return Command(QStringLiteral("读取记录")) + kCrLf + Element(QStringLiteral("库文件名"), file) + kCrLf
           + Element(QStringLiteral("记录"), name) + kCrLf;
}

// Reads the element afresh and, when it has a value, keeps it in a slot,
// chosen only now that both replies are in.
QString LoadItem(const QString &file, const QString &name, int maxAge)
{
    const QString reply = Exchange(ReadItemRequest(file, name));
    const QString v = ClientGetTagValue(reply, name);
    if (v.isEmpty())
        return reply;
    const QString stamp = ApiCheckDatabase(file, 6);
    int k = FindItemSlot(file, name);
    if (k < 0)
        k = SlotToReplace();
    ItemSlot &slot = itemSlots()[k];
    slot = ItemSlot();
    slot.file = file;
    slot.name = name;
    slot.checkStamp = stamp;
    slot.loadTime = int(SecondsOfDay());
    slot.maxAge = maxAge;
    slot.value = v;
    return v;
}

} // namespace

void SetCommandObserver(std::function<void(const QString &)> o)
{
    observer() = std::move(o);
}

void ResetCommandCaches()
{
    for (int k = 0; k < ListKinds; ++k)
        list(ListKind(k)) = NameList();
    readAhead() = ReadAhead();
    itemSlots().fill(ItemSlot());
}

QString ApiListOperators(int i)
{
    if (ServedFromList(Operators, i, {}))
        return list(Operators).entry(i);
    const QString raw =
        ClientGetTagValue(Exchange(Command(QStringLiteral("用户清单"))), QStringLiteral("记录清单"));
    QStringList names;
    qsizetype pos = 0;
    for (int line = 0; line < kMaxOperatorNames; ++line) {
        const qsizetype end = raw.indexOf(kCrLf, pos);
        if (end < 0)
            break;
        if (end > pos)
            names.append(raw.mid(pos, end - pos));
        pos = end + 2;
    }
    NameList &l = list(Operators);
    l.keys.clear();
    l.names = names;
    l.raw = raw;
    if (i == 0 && names.isEmpty())
        return raw;
    return l.entry(i);
}

qint16 ApiCreateDatabase(const QString &file)
{
    if (!NamesSafe({{QStringLiteral("库文件名"), file}}))
        return 1;
    return StatusOf(Command(QStringLiteral("创建数据库")) + kCrLf + Element(QStringLiteral("库文件名"), file)
                    + kCrLf + Element(QStringLiteral("初始值"), QString()) + kCrLf);
}

QString ApiListItems(const QString &file, int i)
{
    return ListEntry(
        Items, {file}, i, NamesSafe({{QStringLiteral("库文件名"), file}}),
        [&] { return Command(QStringLiteral("项目清单")) + kCrLf + Element(QStringLiteral("库文件名"), file); },
        QStringLiteral("项目清单"), kMaxItemNames);
}

qint16 ApiCreateItem(const QString &file, const QString &item, const QString &initial)
{
    const QString f = TrimBlank(file);
    const QString it = TrimBlank(item);
    if (!NamesSafe({{QStringLiteral("库文件名"), f}, {QStringLiteral("项目名"), it}})
        || !ValuesSafe({{QStringLiteral("初始值"), initial}}))
        return 1;
    return StatusOf(Command(QStringLiteral("创建项目")) + kCrLf + Element(QStringLiteral("库文件名"), f) + kCrLf
                    + Element(QStringLiteral("项目名"), it) + kCrLf + Element(QStringLiteral("初始值"), initial)
                    + kCrLf);
}

qint16 ApiDeleteItem(const QString &file, const QString &item)
{
    const QString f = TrimBlank(file);
    const QString it = TrimBlank(item);
    if (!NamesSafe({{QStringLiteral("库文件名"), f}, {QStringLiteral("项目名"), it}}))
        return 1;
    return StatusOf(Command(QStringLiteral("删除项目")) + kCrLf + Element(QStringLiteral("库文件名"), f) + kCrLf
                    + Element(QStringLiteral("项目名"), it) + kCrLf);
}

bool IsErrorReply(QStringView reply)
{
    return reply.contains(QStringLiteral("<ERROR>"));
}

QString ApiReadRecord(const QString &file, const QString &item, const QString &record)
{
    if (!NamesSafe({{QStringLiteral("库文件名"), file}, {QStringLiteral("项目名"), item}, {QStringLiteral("记录"), record}}))
        return kRefusedRequestReply;
    const QString reply = Exchange(Command(QStringLiteral("读取记录")) + kCrLf
                                   + Element(QStringLiteral("库文件名"), file) + kCrLf
                                   + Element(QStringLiteral("项目名"), item) + kCrLf
                                   + Element(QStringLiteral("记录"), record) + kCrLf);
    const QString value = ClientGetTagValue(reply, record);
    return value.isEmpty() ? reply : value;
}

QString ApiListRecords(const QString &file, const QString &item, int i)
{
    return ListEntry(
        Records, {file, item}, i, NamesSafe({{QStringLiteral("库文件名"), file}, {QStringLiteral("项目名"), item}}),
        [&] {
            return Command(QStringLiteral("记录清单")) + kCrLf + Element(QStringLiteral("库文件名"), file)
                   + Element(QStringLiteral("项目名"), item);
        },
        QStringLiteral("记录清单"), kMaxRecordNames);
}

QStringList ApiListAllRecords(const QString &file, const QString &item)
{
    // Entry 1 always fetches; the list it keeps holds no empty name.
    if (ApiListRecords(file, item, 1).isEmpty())
        return {};
    return list(Records).names;
}

namespace {

// 修改记录 and 创建记录 differ only in their word and in what an empty name
// means to the server.
QString RecordWriteRequest(const QString &word, const QString &file, const QString &item,
                           const QString &record, const QString &value, bool *safe)
{
    const QString f = TrimBlank(file);
    const QString it = TrimBlank(item);
    *safe = NamesSafe({{QStringLiteral("库文件名"), f}, {QStringLiteral("项目名"), it}, {QStringLiteral("记录"), record}})
            && ValuesSafe({{QStringLiteral("记录值"), value}});
    return Command(word) + kCrLf + Element(QStringLiteral("库文件名"), f) + kCrLf
           + Element(QStringLiteral("项目名"), it) + kCrLf + Element(QStringLiteral("记录"), record) + kCrLf
           + Element(QStringLiteral("记录值"), value) + kCrLf;
}

} // namespace

qint16 ApiModifyRecord(const QString &file, const QString &item, const QString &record, const QString &value)
{
    // A blank name would reach the server as "<>", a record nobody can name;
    // the server trims tabs and full-width blanks from names as well.
    const QString name = TrimText(record);
    if (TrimBlank(name).isEmpty())
        return 2;
    bool safe = false;
    const QString request = RecordWriteRequest(QStringLiteral("修改记录"), file, item, name, value, &safe);
    return safe ? StatusOf(request) : 1;
}

qint16 ApiCreateRecord(const QString &file, const QString &item, const QString &record, const QString &value)
{
    bool safe = false;
    const QString request =
        RecordWriteRequest(QStringLiteral("创建记录"), file, item, TrimText(record), value, &safe);
    return safe ? StatusOf(request) : 1;
}

qint16 ApiDeleteRecord(const QString &file, const QString &item, const QString &record)
{
    const QString f = TrimBlank(file);
    const QString it = TrimBlank(item);
    const QString name = TrimText(record);
    if (!NamesSafe({{QStringLiteral("库文件名"), f}, {QStringLiteral("项目名"), it}, {QStringLiteral("记录"), name}}))
        return 1;
    return StatusOf(Command(QStringLiteral("删除记录")) + kCrLf + Element(QStringLiteral("库文件名"), f) + kCrLf
                    + Element(QStringLiteral("项目名"), it) + kCrLf + Element(QStringLiteral("记录"), name)
                    + kCrLf);
}

QString ApiFindRecords(const QString &file, const QString &item, const QString &must,
                       const QString &optional, const QString &exclude, int i)
{
    const bool safe = NamesSafe({{QStringLiteral("库文件名"), file}, {QStringLiteral("项目名"), item}})
                      && ValuesSafe({{QStringLiteral("记录必选项"), must},
                                     {QStringLiteral("记录任选项"), optional},
                                     {QStringLiteral("记录排除项"), exclude}});
    const auto request = [&] {
        QString r = Command(QStringLiteral("查找记录")) + kCrLf + Element(QStringLiteral("库文件名"), file);
        const std::pair<QString, QString> optionalArgs[] = {{QStringLiteral("项目名"), item},
                                                            {QStringLiteral("记录必选项"), must},
                                                            {QStringLiteral("记录任选项"), optional},
                                                            {QStringLiteral("记录排除项"), exclude}};
        for (const auto &[tag, value] : optionalArgs) {
            if (!value.isEmpty())
                r += Element(tag, value);
        }
        return r;
    };
    return ListEntry(Found, {}, i, safe, request, QStringLiteral("记录清单"), kMaxRecordNames);
}

QString ApiCheckDatabase(const QString &file, int code, ReplyKind *kind)
{
    if (kind)
        *kind = ReplyKind::Failed;
    if (!NamesSafe({{QStringLiteral("库文件名"), file}}))
        return kCheckFailed;
    const QString reply = Exchange(Command(QStringLiteral("检查数据库")) + kCrLf
                                   + Element(QStringLiteral("库文件名"), file) + kCrLf
                                   + Element(QStringLiteral("功能码"), QString::number(code)) + kCrLf);
    const QString value = ClientGetTagValue(reply, QStringLiteral("检查结果"));
    if (kind)
        *kind = value.isEmpty() && ClassifyReply(reply) == ReplyKind::Ok ? ReplyKind::Failed : ClassifyReply(reply);
    return value.isEmpty() ? kCheckFailed : value;
}

QString ApiReadRecordBuffered(const QString &file, const QString &item, const QString &record, ReplyKind *kind)
{
    if (kind)
        *kind = ReplyKind::Failed;
    if (item.isEmpty()) {
        const QString value = ApiReadRecord(file, item, record);
        if (kind)
            *kind = ClassifyReply(value);
        return IsErrorReply(value) ? QString() : value;
    }

    ReadAhead &ra = readAhead();
    const double now = SecondsOfDay();
    if (ra.fresh(now) && ra.file == file && ra.item == item) {
        if (ra.record == record) {
            ra.stamp = now;
            if (kind)
                *kind = ra.value.isEmpty() ? ClassifyReply(ra.reply) : ReplyKind::Ok;
            return ra.value;
        }
        const QString v = ClientGetTagValue(ra.reply, record);
        ra.stamp = now;
        if (!v.isEmpty()) {
            ra.value = v;
            ra.record = record;
            if (kind)
                *kind = ReplyKind::Ok;
            return v;
        }
    }

    const QString f = TrimBlank(file);
    const QString it = TrimBlank(item);
    const QString name = TrimText(record);
    if (!NamesSafe({{QStringLiteral("库文件名"), f}, {QStringLiteral("项目名"), it}, {QStringLiteral("记录"), name}}))
        return QString();
    const QString reply = Exchange(Command(QStringLiteral("缓冲读取记录")) + kCrLf
                                   + Element(QStringLiteral("库文件名"), f) + kCrLf
                                   + Element(QStringLiteral("项目名"), it) + kCrLf
                                   + Element(QStringLiteral("记录"), name) + kCrLf);
    // A failed read is not kept: served again to calls that follow within
    // the read-ahead's time, it would fail them without ever asking again.
    if (ClassifyReply(reply) == ReplyKind::Failed)
        return QString();
    // Kept only now: a read nested into the wait may have filled the entry
    // with its own record meanwhile.
    ReadAhead fetched;
    fetched.file = file;
    fetched.item = item;
    fetched.record = record;
    fetched.reply = reply;
    fetched.value = ClientGetTagValue(reply, record);
    fetched.stamp = SecondsOfDay();
    readAhead() = fetched;
    if (kind)
        *kind = fetched.value.isEmpty() ? ClassifyReply(reply) : ReplyKind::Ok;
    return fetched.value;
}

QString ApiListDatabaseFiles(const QString &folder, const QString &pattern, int i)
{
    return ListEntry(
        Files, {folder, pattern}, i,
        NamesSafe({{QStringLiteral("路径名"), folder}, {QStringLiteral("库文件说明"), pattern}}),
        [&] {
            return Command(QStringLiteral("数据库清单")) + kCrLf + Element(QStringLiteral("路径名"), folder)
                   + Element(QStringLiteral("库文件说明"), pattern);
        },
        QStringLiteral("文件清单"), kMaxFileNames);
}

QString ApiQueryRecords(const QString &file, const QString &item, const QString &conditions, int i)
{
    const QStringList keys{file, item, conditions};
    if (ServedFromList(Queried, i, keys)) {
        g_listFailed = false;
        return list(Queried).entry(i);
    }

    NameList fetched;

    const QString f = TrimBlank(file);
    const QString it = TrimBlank(item);
    // The conditions go out as a whole element: they must not start another
    // command or close the request's serial.
    const bool safe = NamesSafe({{QStringLiteral("库文件名"), f}, {QStringLiteral("项目名"), it}})
                      && ValuesSafe({{QStringLiteral("命令"), conditions}});
    // A refused request is a failure; a missing or empty file lists nothing.
    g_listFailed = !safe;
    // A check that failed is no missing file: the list is unknown.
    ReplyKind check = ReplyKind::Ok;
    const bool filled = safe && NumberValue(ApiCheckDatabase(file, 0, &check)) > 0;
    if (safe && !filled && check == ReplyKind::Failed)
        g_listFailed = true;
    if (filled) {
        QString request = Command(QStringLiteral("字段查找")) + kCrLf + Element(QStringLiteral("库文件名"), f);
        if (!item.isEmpty())
            request += Element(QStringLiteral("项目名"), it) + kCrLf;
        request += conditions + kCrLf;
        const QString reply = Exchange(request);
        fetched.names = ReadNameList(reply, QStringLiteral("记录清单"), kMaxRecordNames);
        if (reply.contains(QStringLiteral("<记录清单>")))
            fetched.keys = keys;
        else
            g_listFailed = true;
    }
    list(Queried) = fetched;
    return fetched.entry(i);
}

bool ApiLastListFailed()
{
    return g_listFailed;
}

QString ApiGetUserFileName()
{
    return ClientGetTagValue(Exchange(Command(QStringLiteral("获取用户文件名")) + kCrLf),
                             QStringLiteral("用户文件名"));
}

bool ApiItemCacheFresh(const QString &file, const QString &name)
{
    const int k = FindItemSlot(file, name);
    return k >= 0 && SlotFresh(itemSlots()[k]);
}

QString ApiReadItemCached(const QString &file, const QString &name, int maxAge)
{
    if (!NamesSafe({{QStringLiteral("库文件名"), file}, {QStringLiteral("记录"), name}}))
        return kRefusedRequestReply;

    const int k = FindItemSlot(file, name);
    if (k < 0)
        return LoadItem(file, name, maxAge);

    if (SlotFresh(itemSlots()[k])) {
        ++itemSlots()[k].hits;
        return itemSlots()[k].value;
    }
    const QString stamp = ApiCheckDatabase(file, 6);
    // The wait may have let a nested call replace or reload the slot.
    const int again = FindItemSlot(file, name);
    if (again < 0 || itemSlots()[again].checkStamp != stamp)
        return LoadItem(file, name, maxAge);
    ItemSlot &slot = itemSlots()[again];
    slot.loadTime = int(SecondsOfDay());
    ++slot.hits;
    return slot.value;
}
