#include "Relations.h"

#include "Numbers.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

struct RelationEntry
{
    Relation relation;
    const char16_t *word;
};

constexpr std::array<RelationEntry, 26> kRelations{{
    {Relation::IsEmpty, u"为空"},
    {Relation::NotEmpty, u"非空"},
    {Relation::Greater, u"大于"},
    {Relation::Less, u"小于"},
    {Relation::Equal, u"等于"},
    {Relation::HeadEqual, u"首部等于"},
    {Relation::TailEqual, u"尾部等于"},
    {Relation::NotEqual, u"不等于"},
    {Relation::HeadNotEqual, u"首部不等于"},
    {Relation::TailNotEqual, u"尾部不等于"},
    {Relation::NotGreater, u"不大于"},
    {Relation::NotLess, u"不小于"},
    {Relation::In, u"属于"},
    {Relation::NotIn, u"不属于"},
    {Relation::Contains, u"包含"},
    {Relation::NotContains, u"不包含"},
    {Relation::NumGreater, u"数值大于"},
    {Relation::NumLess, u"数值小于"},
    {Relation::NumEqual, u"数值等于"},
    {Relation::NumNotEqual, u"数值不等于"},
    {Relation::NumNotGreater, u"数值不大于"},
    {Relation::NumNotLess, u"数值不小于"},
    {Relation::Max, u"最大"},
    {Relation::Min, u"最小"},
    {Relation::NumMax, u"数值最大"},
    {Relation::NumMin, u"数值最小"},
}};

// The first L characters of v (L = the target's length); all of v when shorter.
QStringView head(QStringView v, qsizetype len)
{
    return v.left(len);
}

QStringView tail(QStringView v, qsizetype len)
{
    return v.size() <= len ? v : v.right(len);
}

// How common a character is in tagged text: the marks of the tags and line
// ends most, then digits, then other ASCII; the rest (Chinese) least.
int rarity(char16_t c)
{
    if (c == u'<' || c == u'>' || c == u'/' || c == u'\r' || c == u'\n' || c == u' ')
        return 0;
    if (c >= u'0' && c <= u'9')
        return 1;
    if (c < 0x80)
        return 2;
    return 3;
}

} // namespace

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Sixteen places at a time where the processor has AVX2; the build targets
// plain x86-64, so the wider loop is chosen at run time.
__attribute__((target("avx2"))) qsizetype findWide(const char16_t *h, qsizetype n, const char16_t *nd, qsizetype m,
                                                   qsizetype k, qsizetype &i)
{
    const size_t bytes = size_t(m) * sizeof(char16_t);
    const __m256i vFirst = _mm256_set1_epi16(short(nd[0]));
    const __m256i vAnchor = _mm256_set1_epi16(short(nd[k]));
    for (; i + m - 1 + 16 <= n; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(h + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(h + i + k));
        unsigned mask = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi16(a, vFirst), _mm256_cmpeq_epi16(b, vAnchor))));
        while (mask) {
            const int lane = __builtin_ctz(mask) / 2;
            if (std::memcmp(h + i + lane, nd, bytes) == 0)
                return i + lane;
            mask &= ~(3u << (lane * 2));
        }
    }
    return -1;
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

TextNeedle PrepareNeedle(QStringView needle)
{
    TextNeedle prepared{needle, needle.size() - 1};
    int best = -1;
    for (qsizetype j = 1; j < needle.size(); ++j) {
        const int r = rarity(needle[j].unicode());
        if (r > best && r > 0) {
            best = r;
            prepared.anchor = j;
        }
    }
    return prepared;
}

qsizetype FindText(QStringView haystack, QStringView needle, qsizetype from)
{
    return FindText(haystack, PrepareNeedle(needle), from);
}

qsizetype FindText(QStringView haystack, const TextNeedle &prepared, qsizetype from)
{
    const QStringView needle = prepared.text;
    const qsizetype n = haystack.size();
    const qsizetype m = needle.size();
    if (from < 0)
        from = 0;
    if (m == 0)
        return from <= n ? from : -1;
    if (from + m > n)
        return -1;
    if (m == 1)
        return haystack.indexOf(needle.front(), from);
    // Candidates are the places where both the needle's first character and
    // its least common other one stand, tested eight or sixteen places at a
    // time. For a closing tag "</name>" that is "</" and the first letter of
    // the name, so the other tags of a record hardly ever need comparing.
    const char16_t *h = haystack.utf16();
    const char16_t *nd = needle.utf16();
    const qsizetype k = prepared.anchor;
    const char16_t first = nd[0];
    const char16_t anchor = nd[k];
    const size_t bytes = size_t(m) * sizeof(char16_t);
    qsizetype i = from;
#if defined(__x86_64__) || defined(__i386__)
    if (kHasAvx2) {
        const qsizetype found = findWide(h, n, nd, m, k, i);
        if (found >= 0)
            return found;
    }
#endif
#if defined(__SSE2__)
    const __m128i vFirst = _mm_set1_epi16(short(first));
    const __m128i vAnchor = _mm_set1_epi16(short(anchor));
    for (; i + m - 1 + 8 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + k));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, vFirst), _mm_cmpeq_epi16(b, vAnchor))));
        while (mask) {
            const int lane = __builtin_ctz(mask) / 2;
            if (std::memcmp(h + i + lane, nd, bytes) == 0)
                return i + lane;
            mask &= ~(3u << (lane * 2));
        }
    }
#endif
    for (; i + m <= n; ++i) {
        if (h[i] == first && h[i + k] == anchor && std::memcmp(h + i, nd, bytes) == 0)
            return i;
    }
    return -1;
}

Relation RelationOf(QStringView word)
{
    for (const RelationEntry &e : kRelations) {
        if (word == QStringView(e.word))
            return e.relation;
    }
    return Relation::Unknown;
}

QString RelationWord(Relation relation)
{
    for (const RelationEntry &e : kRelations) {
        if (e.relation == relation)
            return QString::fromUtf16(e.word);
    }
    return {};
}

bool IsAggregate(Relation relation)
{
    return relation == Relation::Max || relation == Relation::Min || relation == Relation::NumMax
        || relation == Relation::NumMin;
}

int CompareText(QStringView a, QStringView b)
{
    // QStringView::compare is case-sensitive and orders by UTF-16 code units,
    // which for the GBK repertoire (no surrogates) is character-code order.
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool TextOccurs(QStringView needle, QStringView haystack)
{
    if (haystack.isEmpty())
        return false;
    return FindText(haystack, needle) >= 0;
}

bool RelationHolds(Relation relation, QStringView v, QStringView t)
{
    switch (relation) {
    case Relation::IsEmpty:
        return v.isEmpty();
    case Relation::NotEmpty:
        return !v.isEmpty();
    case Relation::Greater:
        return CompareText(v, t) > 0;
    case Relation::Less:
        return CompareText(v, t) < 0;
    case Relation::Equal:
        return v == t;
    case Relation::HeadEqual:
        return head(v, t.size()) == t;
    case Relation::TailEqual:
        return tail(v, t.size()) == t;
    case Relation::NotEqual:
        return v != t;
    case Relation::HeadNotEqual:
        return head(v, t.size()) != t;
    case Relation::TailNotEqual:
        return tail(v, t.size()) != t;
    case Relation::NotGreater:
        return CompareText(v, t) <= 0;
    case Relation::NotLess:
        return CompareText(v, t) >= 0;
    case Relation::In:
        return TextOccurs(v, t);
    case Relation::NotIn:
        return !TextOccurs(v, t);
    case Relation::Contains:
        return TextOccurs(t, v);
    case Relation::NotContains:
        return !TextOccurs(t, v);
    case Relation::NumGreater:
        return NumberValue(v) > NumberValue(t);
    case Relation::NumLess:
        return NumberValue(v) < NumberValue(t);
    case Relation::NumEqual:
        return NumberValue(v) == NumberValue(t);
    case Relation::NumNotEqual:
        return NumberValue(v) != NumberValue(t);
    case Relation::NumNotGreater:
        return NumberValue(v) <= NumberValue(t);
    case Relation::NumNotLess:
        return NumberValue(v) >= NumberValue(t);
    case Relation::Max:
    case Relation::Min:
    case Relation::NumMax:
    case Relation::NumMin:
    case Relation::Unknown:
        return false;
    }
    return false;
}

bool AggregateReplaces(Relation relation, QStringView v, QStringView best)
{
    if (best.isEmpty())
        return IsAggregate(relation);
    switch (relation) {
    case Relation::Max:
        return CompareText(v, best) > 0;
    case Relation::Min:
        return CompareText(v, best) < 0;
    case Relation::NumMax:
        return NumberValue(v) > NumberValue(best);
    case Relation::NumMin:
        return NumberValue(v) < NumberValue(best);
    default:
        return false;
    }
}

namespace {

// Stored numbers are mostly plain digits; those are read here without the
// general reader, which gives the same value for them.
double numberOf(QStringView v)
{
    constexpr qsizetype kExactDigits = 15; // every such number is exact in a double
    if (!v.isEmpty() && v.size() <= kExactDigits) {
        qint64 x = 0;
        bool plain = true;
        for (const QChar c : v) {
            const char16_t u = c.unicode();
            if (u < u'0' || u > u'9') {
                plain = false;
                break;
            }
            x = x * 10 + (u - u'0');
        }
        if (plain)
            return double(x);
    }
    return NumberValue(v);
}

} // namespace

RelationTest::RelationTest(QStringView word, const QString &target)
    : m_relation(RelationOf(word))
    , m_target(target)
    , m_targetNumber(NumberValue(target))
{
}

bool RelationTest::holds(QStringView v) const
{
    switch (m_relation) {
    case Relation::NumGreater:
        return numberOf(v) > m_targetNumber;
    case Relation::NumLess:
        return numberOf(v) < m_targetNumber;
    case Relation::NumEqual:
        return numberOf(v) == m_targetNumber;
    case Relation::NumNotEqual:
        return numberOf(v) != m_targetNumber;
    case Relation::NumNotGreater:
        return numberOf(v) <= m_targetNumber;
    case Relation::NumNotLess:
        return numberOf(v) >= m_targetNumber;
    default:
        return RelationHolds(m_relation, v, m_target);
    }
}
