#include "Search.h"

#include "ChannelSink.h"
#include "EngineSettings.h"
#include "FileCache.h"
#include "Numbers.h"
#include "QueryConditions.h"
#include "Relations.h"
#include "ServerPath.h"
#include "TagText.h"

#include <QList>
#include <QStringList>

#include <array>
#include <functional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The list goes out once it holds more than this, so a large result never
// grows into one huge reply text.
constexpr qsizetype kListPieceLimit = 16384;
constexpr int kMaxWords = 100;
// A field may repeat; this many occurrences of one field are examined.
constexpr int kMaxOccurrences = 10000;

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
            const QString open = u'<' + item + u'>';
            const qsizetype a = m_text.indexOf(open);
            if (a < 0) {
                m_itemMissing = true;
                m_pos = m_end;
                return;
            }
            m_pos = a + open.size();
            const qsizetype e = m_text.indexOf(QStringLiteral("</") + item + u'>', m_pos);
            if (e >= 0)
                m_end = e;
        }
    }

    // Runs the element scan; test(name, elementText) is called for every
    // complete element.
    void scan(const std::function<void(const QString &, QStringView)> &test)
    {
        const QStringView text = QStringView(m_text).left(m_end);
        while (!m_itemMissing && m_pos < m_end) {
            step(text, test);
            if (m_buffer.size() > kListPieceLimit)
                flush();
            YieldIdle();
        }
    }

    void list(const QString &name)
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
            return errorText(QStringLiteral("指定的项目不存在"));
        const QString count = BlankSigned(m_found);
        QString fault;
        if (m_state == ScanState::Unclosed)
            fault = QStringLiteral(",记录") + m_lastTag + QStringLiteral("无结束标志错误");
        else if (m_state == ScanState::StrayClose)
            fault = QStringLiteral(",记录") + m_lastTag + QStringLiteral("无开始标志错误");
        if (!fault.isEmpty() && m_found == 0)
            return errorText(QStringLiteral("没有找到记录") + fault);
        return QStringLiteral("<SUCCESS>") + kCrLf + QStringLiteral("找到") + count + QStringLiteral("个记录")
            + fault + kCrLf + QStringLiteral("</SUCCESS>") + kCrLf;
    }

private:
    static QString errorText(const QString &message)
    {
        return QStringLiteral("<ERROR>") + kCrLf + message + kCrLf + QStringLiteral("</ERROR>") + kCrLf;
    }

    void step(QStringView text, const std::function<void(const QString &, QStringView)> &test)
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
        m_lastTag = text.mid(lt + 1, gt - lt - 1).toString();
        m_pos = gt + 1;
        if (m_lastTag.startsWith(u'/')) {
            m_state = ScanState::StrayClose;
            return;
        }
        m_state = ScanState::TagOpened;
        const QString close = QStringLiteral("</") + m_lastTag + u'>';
        const qsizetype c = text.indexOf(close, m_pos);
        if (c < 0) {
            // The contents of the unterminated element are scanned as if
            // they stood at this level.
            m_state = ScanState::Unclosed;
            return;
        }
        m_pos = c + close.size();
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
    QString m_lastTag;
    qint64 m_found = 0;
};

QString missingDatabase(const QString &file)
{
    return QStringLiteral("<ERROR>") + kCrLf + QStringLiteral("数据库") + file + QStringLiteral("不存在") + kCrLf
        + QStringLiteral("</ERROR>") + kCrLf;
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
    search.scan([&](const QString &name, QStringView element) {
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
    const QList<QueryCondition> conditions = ReadQueryConditions(conditionSet);
    if (file.isEmpty() || !ServerPath::fileExists(file))
        return missingDatabase(file);

    const qsizetype count = conditions.size();
    QList<AggregateSlot> aggregates(count);
    QList<char> flags(count, 0);

    const auto clearAggregateName = [&](const QString &name, qsizetype from) {
        for (qsizetype i = from; i < count; ++i) {
            if (aggregates[i].record == name)
                aggregates[i].record.clear();
        }
    };

    ItemSearch search(file, item, ch);
    search.scan([&](const QString &name, QStringView elementView) {
        // GetTagValueN keeps its cursor on one text: the element is read
        // whole, with no yield, before the next record is looked at.
        const QString element = elementView.toString();
        for (qsizetype i = 0; i < count; ++i) {
            const QueryCondition &c = conditions[i];
            flags[i] = 0;
            if (!c.object.isEmpty()) {
                for (int k = 1; k <= kMaxOccurrences; ++k) {
                    const QString v = c.byName ? name : GetTagValueN(element, c.object, k);
                    if (v.isEmpty() && k > 1)
                        break;
                    if (IsAggregate(c.relation)) {
                        AggregateSlot &slot = aggregates[i];
                        if (AggregateReplaces(c.relation, v, slot.best) || slot.best.isEmpty()) {
                            slot.best = v;
                            slot.record = name;
                        }
                    } else if (RelationHolds(c.relation, v, c.target)) {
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
        const bool r = CombineQueryFlags(conditions, flags);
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
