#pragma once

#include "Relations.h"

#include <QList>
#include <QString>

// The conditions of a field query as both evaluators read them: the numbered
// elements "00", "01", ... of a condition set, each with its combination
// word (关系), object (对象), relation word (条件) and target (目标).

// Numbers "00" to "99"; reading ends at the first missing or empty one.
constexpr int kMaxQueryConditions = 100;

struct QueryCondition
{
    QString combine; // 关系: 并且, 或者 or empty
    QString object;  // 对象: a field tag, or 记录名 for the record's own name
    QString word;    // 条件
    QString target;  // 目标
    Relation relation = Relation::Unknown;
    bool byName = false; // the object is the record's own name
    // A failing "并且" condition that is no aggregate decides against the
    // record at once (the server stops evaluating there).
    bool stopsOnFail = false;
};

QList<QueryCondition> ReadQueryConditions(const QString &conditionSet);

// The combination over the flags of one record (flags[i] for conditions[i]):
// flag 0, or-ed with every flag whose word is "或者" or empty, then and-ed
// with every flag whose word is "并且". Any other word takes no part; the
// word of condition 0 is never used. False when there are no conditions.
bool CombineQueryFlags(const QList<QueryCondition> &conditions, const QList<char> &flags);
