#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The query texts of the record searches: the numbered conditions of
// "记录查询条件" (关系, 对象, 条件, 目标) and its keyword form (必选条件,
// 任选条件, 排除条件). The server's field query, its keyword search and the
// client's sub-record evaluator all read these texts by tag, so every layout
// written here reads the same to them.

struct QueryConditionRow
{
    QString relation; // 关系: "并且", "或者" or empty
    QString object;   // 对象: a field tag or "记录名"
    QString word;     // 条件: one of the relation words
    QString target;   // 目标
};

constexpr int kMaxQueryConditions = 100; // numbered "00" to "99"

// The 26 relation words in the order the query windows list them.
const QStringList &RelationWords();
// 为空, 非空, 最大 and 最小: the words a condition may have without a target.
bool WordNeedsNoTarget(const QString &word);

// Free text typed by an operator as a condition value, made unable to open
// or close an element of the query: "<" and ">" become "＜" and "＞".
QString SafeConditionValue(const QString &text);
// A field name that could open or close an element is refused.
bool ConditionNameIsSafe(const QString &name);

// One condition appended to (or replacing number n of) the conditions so
// far, in the dense layout; n counts up even when nothing was written.
// Callers wrap the result into "记录查询条件" themselves. A field name that
// could change the query's structure writes nothing.
QString AddSQL(const QString &SQL, qint16 &n, const QString &Gx, const QString &Dx, const QString &Tj,
               const QString &Mb);

// The condition form as the query windows write it, rows numbered from "00"
// in order; an object equal to recordNameField (when not empty) is written
// as "记录名". At most kMaxQueryConditions rows are written.
QString ConditionSetText(const QList<QueryConditionRow> &rows, const QString &recordNameField);
// The keyword form; empty boxes write nothing, so three empty boxes give
// the root element alone, which still runs a search.
QString KeywordSetText(const QString &must, const QString &may, const QString &exclude);

// A target that looks like a date ("2006.3.5", "2006/3/5", "2006-3-5") or a
// time ("8:30") in its standard form ("2006-03-05", "08:30:00"). `normalised`
// tells whether the text passed a test and could be read; the result is the
// text unchanged when it did not.
QString NormaliseDateTime(const QString &text, bool *normalised = nullptr);
