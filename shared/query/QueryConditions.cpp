#include "QueryConditions.h"

#include <TagText.h>

QList<QueryCondition> ReadQueryConditions(const QString &conditionSet)
{
    QList<QueryCondition> out;
    for (int n = 0; n < kMaxQueryConditions; ++n) {
        const QString text = GetTagValue(conditionSet, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        if (text.isEmpty())
            break;
        QueryCondition c;
        c.combine = GetTagValue(text, QStringLiteral("关系"));
        c.object = GetTagValue(text, QStringLiteral("对象"));
        c.word = GetTagValue(text, QStringLiteral("条件"));
        c.target = GetTagValue(text, QStringLiteral("目标"));
        c.relation = RelationOf(c.word);
        c.byName = c.object == QStringLiteral("记录名");
        c.stopsOnFail = c.combine == QStringLiteral("并且") && !c.word.contains(u'最');
        out.append(c);
    }
    return out;
}

bool CombineQueryFlags(const QList<QueryCondition> &conditions, const QList<char> &flags)
{
    const qsizetype count = qMin(conditions.size(), flags.size());
    bool r = count > 0 && flags[0];
    for (qsizetype i = 1; i < count && !r; ++i) {
        const QString &w = conditions[i].combine;
        if (w.isEmpty() || w == QStringLiteral("或者"))
            r = flags[i];
    }
    for (qsizetype i = 1; i < count && r; ++i) {
        if (conditions[i].combine == QStringLiteral("并且"))
            r = flags[i];
    }
    return r;
}
