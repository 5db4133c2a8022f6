#include "ItemRecords.h"

#include "ClientTagText.h"
#include "ServApiCommands.h"

#include <utility>

namespace {
// The records of one item held at once; the names past it are read one by
// one, as before.
constexpr qsizetype kMostRecords = 1000000;
} // namespace

ItemRecords::ItemRecords(QString file, QString item)
    : m_file(std::move(file))
    , m_item(std::move(item))
{
}

// The item is read at the first record asked for, so a list with no names
// sends nothing more than it did.
void ItemRecords::readWhole()
{
    m_read = true;
    if (m_item.isEmpty())
        return;
    const QString reply = ApiReadRecord(m_file, QString(), m_item);
    if (IsErrorReply(reply))
        return;
    // Only top-level elements are records: a record's own lists hold
    // elements named by numbers as well, which a search of the whole text
    // would take for the record of that name.
    for (const ClientTagSpan &span : ClientTagSpans(reply, kMostRecords)) {
        if (m_records.contains(span.name))
            continue;
        m_records.insert(span.name, ClientGetTagValue(reply.mid(span.begin, span.end - span.begin), span.name));
    }
}

QString ItemRecords::record(const QString &name, ReplyKind *kind)
{
    if (!m_read)
        readWhole();
    const auto it = m_records.constFind(name);
    if (it != m_records.cend()) {
        if (kind)
            *kind = ReplyKind::Ok;
        return *it;
    }
    return ApiReadRecordBuffered(m_file, m_item, name, kind);
}
