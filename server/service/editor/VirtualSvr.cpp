#include "VirtualSvr.h"

#include "Clock.h"
#include "Database.h"
#include "FileCache.h"
#include "RecordWriter.h"
#include "TagText.h"

namespace {

// The tree view visits at most this many names of a list.
constexpr int kMaxListNames = 32000;
// A repeated read of one record within this time is answered from memory.
constexpr double kReadMemorySeconds = 3.0;

double secondsSinceMidnight()
{
    return Clock::now().time().msecsSinceStartOfDay() / 1000.0;
}

// The names between the opening marker and the line holding the closing
// one, one a line. Text after the last CR LF is not read, so an error tail
// behind the list never becomes a name.
QStringList namesOfList(const QString &reply, const QString &open, const QString &close)
{
    QStringList names;
    const int start = reply.indexOf(open);
    if (start < 0)
        return names;
    int pos = start + open.size();
    while (names.size() < kMaxListNames) {
        const int end = reply.indexOf(QLatin1String("\r\n"), pos);
        if (end < 0)
            break;
        const QString line = reply.mid(pos, end - pos);
        pos = end + 2;
        if (line.isEmpty())
            continue;
        if (line.contains(close))
            break;
        names.append(line);
    }
    return names;
}

QString nameAt(const QStringList &names, int i)
{
    return i >= 1 && i <= names.size() ? names.at(i - 1) : QString();
}

} // namespace

VirtualSvr &VirtualSvr::shared()
{
    static VirtualSvr instance;
    return instance;
}

QString VirtualSvr::VsItemList(const QString &file, int i)
{
    if (i <= 1 || m_items.isEmpty()) {
        m_items = namesOfList(VsReadItemList(file), QStringLiteral("<项目清单>"),
                              QStringLiteral("</项目清单>"));
    }
    return nameAt(m_items, i);
}

QString VirtualSvr::VsReadItemList(const QString &file)
{
    // The engine's own item list, taken whole: nothing goes to a channel.
    return ListItems(file, kNoChannel);
}

QString VirtualSvr::VsRecordList(const QString &file, const QString &item, int i)
{
    if (i <= 1 || m_records.isEmpty()) {
        m_records = namesOfList(ListRecords(file, item, kNoChannel), QStringLiteral("<记录清单>"),
                                QStringLiteral("</记录清单>"));
    }
    return nameAt(m_records, i);
}

QString VirtualSvr::VsReadRecord(const QString &file, const QString &item, const QString &record)
{
    const double now = secondsSinceMidnight();
    // Past midnight the difference is negative and the memory still serves.
    if (m_haveLastRead && m_freshReads == 0 && file == m_lastFile && item == m_lastItem
        && record == m_lastRecord && now - m_lastTime < kReadMemorySeconds) {
        m_lastTime = now;
        return m_lastValue;
    }
    const QString value = GetTagValue(ReadRecord(file, item, record), record);
    m_lastFile = file;
    m_lastItem = item;
    m_lastRecord = record;
    m_lastValue = value;
    m_lastTime = now;
    m_haveLastRead = true;
    return value;
}

// A value remembered from before a write is no longer what the file holds;
// a save's merge that took it would undo the write.
void VirtualSvr::forgetLastRead()
{
    m_haveLastRead = false;
    m_lastValue.clear();
}

int VirtualSvr::VsDeleteRecord(const QString &file, const QString &item, const QString &record)
{
    const int r = DeleteRecord(file, item, record);
    forgetLastRead();
    return r;
}

int VirtualSvr::VsDeleteItem(const QString &file, const QString &item)
{
    const int r = DeleteItem(file, item);
    forgetLastRead();
    return r;
}

int VirtualSvr::VsSetRecord(const QString &file, const QString &item, const QString &record,
                            const QString &value)
{
    const int r = SetRecord(file, item, record, value);
    forgetLastRead();
    return r;
}

VirtualSvr::FreshReads::FreshReads(TreeDataAccess *access)
    : m_svr(dynamic_cast<VirtualSvr *>(access))
{
    if (m_svr)
        ++m_svr->m_freshReads;
}

VirtualSvr::FreshReads::~FreshReads()
{
    if (m_svr)
        --m_svr->m_freshReads;
}

void VirtualSvr::yield()
{
    YieldIdle();
}
