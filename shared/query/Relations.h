#pragma once

#include <QString>
#include <QStringView>

// The relation words of a field query ("等于", "数值大于", "最大" ...), shared by
// the server's query engine and the client's sub-record evaluator so that
// both judge a value alike. Text comparisons are by character code,
// case-sensitive, with no locale rules.

enum class Relation {
    Unknown,        // any word outside the table: never holds
    IsEmpty,        // 为空
    NotEmpty,       // 非空
    Greater,        // 大于
    Less,           // 小于
    Equal,          // 等于
    HeadEqual,      // 首部等于
    TailEqual,      // 尾部等于
    NotEqual,       // 不等于
    HeadNotEqual,   // 首部不等于
    TailNotEqual,   // 尾部不等于
    NotGreater,     // 不大于
    NotLess,        // 不小于
    In,             // 属于
    NotIn,          // 不属于
    Contains,       // 包含
    NotContains,    // 不包含
    NumGreater,     // 数值大于
    NumLess,        // 数值小于
    NumEqual,       // 数值等于
    NumNotEqual,    // 数值不等于
    NumNotGreater,  // 数值不大于
    NumNotLess,     // 数值不小于
    Max,            // 最大
    Min,            // 最小
    NumMax,         // 数值最大
    NumMin,         // 数值最小
};

// The relation a word names, matched exactly.
Relation RelationOf(QStringView word);
// The word of a relation ("" for Unknown).
QString RelationWord(Relation relation);

// True for 最大, 最小, 数值最大 and 数值最小, which select a record instead of
// testing one.
bool IsAggregate(Relation relation);

// Whether value v stands in the relation to target t. Aggregates and unknown
// words never hold.
bool RelationHolds(Relation relation, QStringView v, QStringView t);
inline bool RelationHolds(QStringView word, QStringView v, QStringView t)
{
    return RelationHolds(RelationOf(word), v, t);
}

// For an aggregate: whether v takes the place of the best value so far (an
// empty best is always replaced).
bool AggregateReplaces(Relation relation, QStringView v, QStringView best);

// Plain, case-sensitive substring search by character code, as
// QString::indexOf but several times faster on tagged text: it runs the
// vectorised single-character search on the needle's least common character.
qsizetype FindText(QStringView haystack, QStringView needle, qsizetype from = 0);

// A needle with its least common character picked once, for needles searched
// many times (the text it views must outlive it).
struct TextNeedle
{
    QStringView text;
    qsizetype anchor = 0;
};
TextNeedle PrepareNeedle(QStringView needle);
qsizetype FindText(QStringView haystack, const TextNeedle &needle, qsizetype from = 0);

// A text occurs in another: an empty text occurs in every non-empty text,
// nothing occurs in an empty text.
bool TextOccurs(QStringView needle, QStringView haystack);
// Character-code order; a proper prefix is the smaller.
int CompareText(QStringView a, QStringView b);

// One relation word with its target, prepared once for testing many values
// (the target's number is read once).
class RelationTest
{
public:
    RelationTest() = default;
    RelationTest(QStringView word, const QString &target);

    Relation relation() const { return m_relation; }
    bool holds(QStringView v) const;

private:
    Relation m_relation = Relation::Unknown;
    QString m_target;
    double m_targetNumber = 0;
};
