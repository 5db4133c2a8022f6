#include "EngineDetail.h"

#include "GbkCodec.h"
#include "Relations.h"
#include "TagText.h"

#include <QVarLengthArray>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace {

// The characters above 0x7F that GBK writes as one byte (the euro sign).
struct SingleByteHigh
{
    QVarLengthArray<char16_t, 4> chars;
    SingleByteHigh()
    {
        for (int u = 0x80; u < 0x10000; ++u) {
            if (u >= 0xD800 && u < 0xE000)
                continue;
            const quint16 code = GbkCodec::codeOf(QChar(u));
            if (code >= 0x80 && code < 0x100)
                chars.append(char16_t(u));
        }
    }
};

const SingleByteHigh &singleByteHigh()
{
    static const SingleByteHigh s;
    return s;
}

} // namespace

namespace engine_detail {

qsizetype findTextBefore(QStringView haystack, QStringView needle, qsizetype from, qsizetype before)
{
    if (before <= from)
        return -1;
    const qsizetype limit = qMin(haystack.size(), before + needle.size() - 1);
    return FindText(haystack.left(limit), needle, from);
}

TagFinder::TagFinder(const QString &text, std::shared_ptr<const TagIndex> index)
    : m_text(text)
    , m_index(std::move(index))
{
}

qsizetype TagFinder::find(QStringView needle, qsizetype from) const
{
    if (m_index && TagIndex::indexable(needle)) {
        if (from + needle.size() > m_text.size())
            return -1;
        return m_index->find(needle, qMax<qsizetype>(from, 0));
    }
    return FindText(m_text, needle, from);
}

qsizetype TagFinder::findBefore(QStringView needle, qsizetype from, qsizetype before) const
{
    if (before <= from)
        return -1;
    // Without the index only the text up to the limit is searched.
    if (!m_index || !TagIndex::indexable(needle))
        return findTextBefore(m_text, needle, from, before);
    // The first occurrence from `from` on either ends within the limit or
    // every later one ends beyond it too.
    const qsizetype limit = qMin(m_text.size(), before + needle.size() - 1);
    const qsizetype p = find(needle, from);
    return p >= 0 && p + needle.size() <= limit ? p : -1;
}

qsizetype matchingClose(const TagFinder &finder, QStringView name, qsizetype from, qsizetype end)
{
    // Built by hand: this runs once per element a search or a walk passes.
    QString close;
    close.reserve(name.size() + 3);
    close += QStringLiteral("</");
    close += name;
    close += u'>';
    QString openTag;
    openTag.reserve(name.size() + 2);
    openTag += u'<';
    openTag += name;
    openTag += u'>';
    return closeAtDepth(
        from, openTag.size(), close.size(),
        [&](qsizetype pos) {
            const qsizetype c = finder.find(close, pos);
            return c < 0 || c + close.size() > end ? -1 : c;
        },
        [&](qsizetype pos, qsizetype c) { return finder.findBefore(openTag, pos, c); });
}

namespace {

// Walks the elements directly inside [from, end); visit(name, span) returns
// true to stop. An element without its closing tag is walked into.
template<typename Visit>
void walkChildren(const TagFinder &finder, qsizetype from, qsizetype end, const Visit &visit)
{
    const QStringView text = QStringView(finder.text()).left(end);
    qsizetype pos = from;
    while (pos < end) {
        const TagAt t = nextTag(text, pos);
        if (!t.found())
            break;
        const QStringView tag = text.mid(t.lt + 1, t.gt - t.lt - 1);
        pos = t.after();
        if (tag.startsWith(u'/'))
            continue; // a stray closing tag ends nothing at this level
        const qsizetype c = matchingClose(finder, tag, pos, end);
        if (visit(tag, ElementSpan{t.lt, pos, c, c >= 0 ? c + tag.size() + 3 : -1}))
            return;
        if (c >= 0)
            pos = c + tag.size() + 3;
    }
}

} // namespace

ElementSpan findChild(const TagFinder &finder, QStringView name, qsizetype from, qsizetype end)
{
    ElementSpan found;
    walkChildren(finder, from, end, [&](QStringView tag, const ElementSpan &span) {
        if (tag != name)
            return false;
        found = span;
        return true;
    });
    return found;
}

ChildIndex indexChildren(const TagFinder &finder, qsizetype from, qsizetype end)
{
    ChildIndex index;
    walkChildren(finder, from, end, [&](QStringView tag, const ElementSpan &span) {
        const QString name = tag.toString();
        if (!index.place.contains(name))
            index.put(name, span);
        return false;
    });
    return index;
}

qsizetype gbkLength(QStringView text)
{
    // Every character above 0x7F takes two bytes except the few that GBK
    // writes as one. A record write counts the file up to the record, so this
    // runs eight characters at a time.
    const auto &singles = singleByteHigh().chars;
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype twoByte = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    if (singles.size() <= 2) {
        const __m128i highBits = _mm_set1_epi16(short(0xFF80));
        const __m128i zero = _mm_setzero_si128();
        const __m128i s0 = _mm_set1_epi16(short(singles.value(0, 0)));
        const __m128i s1 = _mm_set1_epi16(short(singles.value(1, 0)));
        // Per lane counters of one-byte characters, summed before they can
        // overflow.
        constexpr qsizetype kBlock = 8 * 32767;
        while (i + 8 <= n) {
            const qsizetype blockEnd = qMin(n - (n - i) % 8, i + kBlock);
            __m128i ones = _mm_setzero_si128();
            for (; i < blockEnd; i += 8) {
                const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
                const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(c, highBits), zero);
                const __m128i single = _mm_or_si128(_mm_cmpeq_epi16(c, s0), _mm_cmpeq_epi16(c, s1));
                ones = _mm_sub_epi16(ones, _mm_or_si128(ascii, single));
            }
            alignas(16) quint16 lanes[8];
            _mm_store_si128(reinterpret_cast<__m128i *>(lanes), ones);
            qsizetype counted = 0;
            for (const quint16 l : lanes)
                counted += l;
            twoByte -= counted;
        }
        twoByte += i;
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = p[i];
        twoByte += c >= 0x80 && !singles.contains(c);
    }
    return n + twoByte;
}

bool gbkCarries(QStringView text, const QByteArray &encoded)
{
    // An unmappable character becomes "?"; GBK trail bytes never are one.
    return encoded.count('?') == text.count(u'?') && !text.contains(QChar(0));
}

} // namespace engine_detail
