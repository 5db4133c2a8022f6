#include "Search.h"

#include "ChannelSink.h"
#include "Database.h"
#include "EngineDetail.h"
#include "EngineSettings.h"
#include "FileCache.h"
#include "Numbers.h"
#include "QueryConditions.h"
#include "Relations.h"
#include "ServerPath.h"
#include "TagText.h"

#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The list goes out once it holds more than this, so a large result never
// grows into one huge reply text.
constexpr qsizetype kListPieceLimit = 16384;
constexpr int kMaxWords = 100;
// A field may repeat; this many occurrences of one field are examined.
constexpr int kMaxOccurrences = 10000;
constexpr qint64 kYieldCheckMs = 10;

enum class ScanState { Consumed, TagOpened, Complete, NoFurtherTag, StrayClose, Unclosed };

// One search over the elements of an item (or of the whole file): the element
// scan, the streamed list and the closing status shared by the keyword search
// and the field query.
class ItemSearch
{
public:
    ItemSearch(const QString &file, const QString &item, int ch)
        : m_ch(ch)
    {
        m_text = ReadDbFile(file, kReadDbRead);
        m_buffer = QStringLiteral("<记录清单>") + kCrLf;
        m_end = m_text.size();
        if (!item.isEmpty()) {
            // The top-level item, as the record writers and readers take it.
            const engine_detail::TagFinder finder(m_text, nullptr);
            const engine_detail::ElementSpan a = engine_detail::findChild(finder, item, 0, m_text.size());
            if (!a.found()) {
                m_itemMissing = true;
                m_pos = m_end;
                return;
            }
            m_pos = a.inner;
            if (a.closed())
                m_end = a.close;
        }
    }

    // Runs the element scan; test(name, elementText) is called for every
    // complete element.
    template<typename Test>
    void scan(const Test &test)
    {
        const QStringView text = QStringView(m_text).left(m_end);
        QElapsedTimer sinceYield;
        sinceYield.start();
        for (unsigned steps = 1; !m_itemMissing && m_pos < m_end; ++steps) {
            step(text, test);
            if (m_buffer.size() > kListPieceLimit)
                flush();
            // YieldIdle itself lets the loop run at most every 0.1 s; asking
            // it after every step would cost a time-of-day read per record.
            if (steps % 16 == 0 && sinceYield.elapsed() >= kYieldCheckMs) {
                YieldIdle();
                sinceYield.start();
            }
        }
        YieldIdle();
    }

    void list(QStringView name)
    {
        m_buffer += name;
        m_buffer += kCrLf;
        ++m_found;
    }

    QString close()
    {
        m_buffer += QStringLiteral("</记录清单>") + kCrLf;
        flush();
        if (m_itemMissing)
            return ErrorReply(QStringLiteral("指定的项目不存在"));
        const QString count = BlankSigned(m_found);
        QString fault;
        if (m_state == ScanState::Unclosed)
            fault = QStringLiteral(",记录") + m_lastTag.toString() + QStringLiteral("无结束标志错误");
        else if (m_state == ScanState::StrayClose)
            fault = QStringLiteral(",记录") + m_lastTag.toString() + QStringLiteral("无开始标志错误");
        if (!fault.isEmpty() && m_found == 0)
            return ErrorReply(QStringLiteral("没有找到记录") + fault);
        return SuccessReply(QStringLiteral("找到") + count + QStringLiteral("个记录") + fault);
    }

private:
    template<typename Test>
    void step(QStringView text, const Test &test)
    {
        const qsizetype lt = text.indexOf(u'<', m_pos);
        if (lt < 0) {
            m_pos = m_end;
            m_state = ScanState::NoFurtherTag;
            return;
        }
        const qsizetype gt = text.indexOf(u'>', lt);
        if (gt < 0) {
            m_pos = m_end;
            m_state = ScanState::NoFurtherTag;
            return;
        }
        m_lastTag = text.mid(lt + 1, gt - lt - 1);
        m_pos = gt + 1;
        if (m_lastTag.startsWith(u'/')) {
            m_state = ScanState::StrayClose;
            return;
        }
        m_state = ScanState::TagOpened;
        // An element of the same name inside the record is part of it.
        const qsizetype c = engine_detail::matchingClose(engine_detail::TagFinder(m_text, nullptr), m_lastTag, m_pos,
                                                         text.size());
        if (c < 0) {
            // The contents of the unterminated element are scanned as if
            // they stood at this level.
            m_state = ScanState::Unclosed;
            return;
        }
        m_pos = c + m_lastTag.size() + 3; // past "</" name ">"
        m_state = ScanState::Complete;
        test(m_lastTag, text.mid(lt, m_pos - lt));
        m_state = ScanState::Consumed;
    }

    void flush()
    {
        if (ChannelSink *sink = EngineSettings::channelSink())
            sink->SendToChannel(m_ch, m_buffer);
        m_buffer.clear();
    }

    int m_ch;
    QString m_text;
    QString m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_itemMissing = false;
    ScanState m_state = ScanState::Consumed;
    QStringView m_lastTag; // into m_text, which the search keeps
    qint64 m_found = 0;
};

QString missingDatabase(const QString &file)
{
    return ErrorReply(QStringLiteral("数据库") + file + QStringLiteral("不存在"));
}

// Up to 100 comma-separated words. A list ending in a comma, or of more than
// 100 pieces, counts as no words at all; empty words between commas count.
QStringList splitWords(const QString &list)
{
    QStringList words;
    QString rest = list;
    for (int i = 1; i <= kMaxWords; ++i) {
        const qsizetype comma = rest.indexOf(u',');
        if (comma >= 0) {
            words.append(rest.left(comma));
            rest = rest.mid(comma + 1);
            continue;
        }
        if (rest.isEmpty())
            return {};
        words.append(rest);
        return words;
    }
    return {};
}

bool anyOccurs(const QStringList &words, QStringView text)
{
    for (const QString &w : words) {
        if (TextOccurs(w, text))
            return true;
    }
    return false;
}

// A condition as the scan needs it: the shared reading plus the prepared
// test and tag needles.
struct Condition : QueryCondition
{
    RelationTest test;         // 条件 and 目标
    QString open;              // the object's tags
    QString close;
    TextNeedle openNeedle;     // views of open and close
    TextNeedle closeNeedle;
    bool aggregate = false;
};

QList<Condition> prepareConditions(const QList<QueryCondition> &read)
{
    QList<Condition> out;
    for (const QueryCondition &q : read) {
        Condition c;
        static_cast<QueryCondition &>(c) = q;
        c.test = RelationTest(q.word, q.target);
        c.open = u'<' + q.object + u'>';
        c.close = QStringLiteral("</") + q.object + u'>';
        c.aggregate = IsAggregate(c.test.relation());
        out.append(c);
    }
    // Prepared once the list no longer moves its elements.
    for (Condition &c : out) {
        c.openNeedle = PrepareNeedle(c.open);
        c.closeNeedle = PrepareNeedle(c.close);
    }
    return out;
}

// Reads occurrence 1, 2, 3 ... of a field inside one element the way
// GetTagValueN's sequential reads do: each read resumes at the closing tag of
// the value before; a missing occurrence ends the reads.
class OccurrenceReader
{
public:
    OccurrenceReader(QStringView element, const Condition &c)
        : m_element(element)
        , m_c(c)
    {
    }

    QStringView next()
    {
        if (m_done || m_element.size() >= kMaxTagText)
            return {};
        const qsizetype p = FindText(m_element, m_c.openNeedle, m_from);
        const qsizetype c = p >= 0 ? FindText(m_element, m_c.closeNeedle, p) : -1;
        if (c < 0) {
            m_done = true;
            return {};
        }
        m_from = c;
        const qsizetype start = p + m_c.open.size();
        return c >= start ? m_element.mid(start, c - start) : QStringView();
    }

private:
    QStringView m_element;
    const Condition &m_c;
    qsizetype m_from = 0;
    bool m_done = false;
};

struct AggregateSlot
{
    QString best;
    QString record;
};

} // namespace

QString FindRecords(const QString &file, const QString &item, const QString &mustWords,
                    const QString &optionalWords, const QString &excludeWords, int ch)
{
    const QStringList must = splitWords(mustWords);
    const QStringList optional = splitWords(optionalWords);
    const QStringList exclude = splitWords(excludeWords);
    if (file.isEmpty() || !ServerPath::fileExists(file))
        return missingDatabase(file);

    ItemSearch search(file, item, ch);
    search.scan([&](QStringView name, QStringView element) {
        for (const QString &w : must) {
            if (!TextOccurs(w, element))
                return;
        }
        if (!optional.isEmpty() && !anyOccurs(optional, element))
            return;
        if (anyOccurs(exclude, element))
            return;
        search.list(name);
    });
    return search.close();
}

QString QueryRecords(const QString &file, const QString &item, const QString &conditionSet, int ch)
{
    const QList<QueryCondition> sharedConditions = ReadQueryConditions(conditionSet);
    const QList<Condition> conditions = prepareConditions(sharedConditions);
    if (file.isEmpty() || !ServerPath::fileExists(file))
        return missingDatabase(file);

    const qsizetype count = conditions.size();
    QList<AggregateSlot> aggregates(count);
    QList<char> flags(count, 0);

    const auto clearAggregateName = [&](QStringView name, qsizetype from) {
        for (qsizetype i = from; i < count; ++i) {
            if (aggregates[i].record == name)
                aggregates[i].record.clear();
        }
    };

    ItemSearch search(file, item, ch);
    search.scan([&](QStringView name, QStringView element) {
        for (qsizetype i = 0; i < count; ++i) {
            const Condition &c = conditions[i];
            flags[i] = 0;
            if (!c.object.isEmpty()) {
                OccurrenceReader reader(element, c);
                for (int k = 1; k <= kMaxOccurrences; ++k) {
                    const QStringView v = c.byName ? name : reader.next();
                    if (v.isEmpty() && k > 1)
                        break;
                    if (c.aggregate) {
                        AggregateSlot &slot = aggregates[i];
                        if (AggregateReplaces(c.test.relation(), v, slot.best)) {
                            slot.best = v.toString();
                            slot.record = name.toString();
                        }
                    } else if (c.test.holds(v)) {
                        flags[i] = 1;
                        break;
                    }
                    if (c.byName)
                        break;
                }
            }
            if (flags[i] == 0 && c.stopsOnFail)
                return;
        }
        const bool r = CombineQueryFlags(sharedConditions, flags);
        if (!r)
            return;
        search.list(name);
        clearAggregateName(name, 0);
    });

    for (qsizetype i = 0; i < count; ++i) {
        if (aggregates[i].record.isEmpty())
            continue;
        const QString winner = aggregates[i].record;
        search.list(winner);
        clearAggregateName(winner, i);
    }
    return search.close();
}
