#include "SubRecordQuery.h"

#include "ClientTagText.h"

#include <Clock.h>
#include <QueryConditions.h>

#include <QStringList>

#include <array>

namespace {

struct SubQuerySlot
{
    QString recordKey;
    QString queryKey;
    double lastUse = 0; // seconds since midnight; a slot never used counts 0
    QStringList names;  // the first kSubQueryKeptNames matches
};

struct SubQueryCache
{
    std::array<SubQuerySlot, kSubQuerySlots> entries;
    int chosen = 0;
    int evaluations = 0;
};

SubQueryCache &cache()
{
    static SubQueryCache c;
    return c;
}

double SecondsOfDay()
{
    return Clock::now().time().msecsSinceStartOfDay() / 1000.0;
}

bool ConditionHolds(const QueryCondition &c, const QString &name, const QString &value)
{
    if (c.object.isEmpty())
        return false;
    for (int k = 1; k <= kMaxSubOccurrences; ++k) {
        const QString v = c.byName ? name : ClientGetTagValueN(value, c.object, k);
        if (v.isEmpty() && k > 1)
            return false;
        if (RelationHolds(c.relation, v, c.target))
            return true;
        if (c.byName)
            return false;
    }
    return false;
}

// Fills the slot with the matches of the query over the record and answers
// the n-th. Every condition is judged for every candidate; a failing "并且"
// still decides through the combination.
QString Evaluate(SubQuerySlot &slot, const QString &recordText, const QString &queryText, int n)
{
    ++cache().evaluations;
    slot.recordKey = recordText;
    slot.queryKey = queryText;
    slot.lastUse = SecondsOfDay();
    slot.names.clear();

    const QString field = ClientGetTagValue(queryText, QStringLiteral("记录查询字段"));
    const QString conditionSet = ClientGetTagValue(queryText, QStringLiteral("记录查询条件"));
    if (conditionSet.isEmpty())
        return QString();
    const QList<QueryCondition> conditions = ReadQueryConditions(conditionSet);
    const QString source = field.isEmpty() ? recordText : ClientGetTagValue(recordText, field);
    if (source.isEmpty())
        return QString();

    QList<char> flags(conditions.size(), 0);
    QString answer;
    int matches = 0;
    for (int j = 1; j <= kMaxSubRecords; ++j) {
        const QString name = ClientTagName(source, j);
        if (name.isEmpty())
            break;
        const QString value = ClientGetTagValue(source, name);
        for (qsizetype i = 0; i < conditions.size(); ++i)
            flags[i] = ConditionHolds(conditions[i], name, value) ? 1 : 0;
        if (!CombineQueryFlags(conditions, flags))
            continue;
        if (slot.names.size() < kSubQueryKeptNames)
            slot.names.append(name);
        if (++matches == n)
            answer = name;
    }
    return answer;
}

} // namespace

QString MatchSubRecords(const QString &recordText, const QString &queryText, int n)
{
    if (queryText.isEmpty())
        return QString();
    SubQueryCache &c = cache();
    int candidate = 0;
    double oldest = c.entries[0].lastUse;
    for (int k = 0; k < kSubQuerySlots; ++k) {
        SubQuerySlot &slot = c.entries[k];
        if (slot.lastUse < oldest) {
            candidate = k;
            oldest = slot.lastUse;
        }
        if (slot.recordKey == recordText && slot.queryKey == queryText) {
            c.chosen = k;
            if (n > slot.names.size())
                return Evaluate(slot, recordText, queryText, n);
            slot.lastUse = SecondsOfDay();
            return n >= 1 ? slot.names.at(n - 1) : QString();
        }
    }
    c.chosen = candidate;
    return Evaluate(c.entries[candidate], recordText, queryText, n);
}

int LastSubQuerySlot()
{
    return cache().chosen;
}

int SubQueryEvaluations()
{
    return cache().evaluations;
}

void ResetSubQueryCache()
{
    cache() = SubQueryCache();
}
