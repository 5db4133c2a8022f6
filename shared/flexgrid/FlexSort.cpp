#include "FlexSort.h"

#include "GbkCodec.h"
#include "Numbers.h"

#include <algorithm>
#include <cstring>
#include <numeric>

bool FlexIsNumberText(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto blank = [&](qsizetype k) { return text.at(k) == u' ' || text.at(k) == u'\t'; };
    while (i < n && blank(i))
        ++i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    bool digits = false;
    bool dot = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !dot)
            dot = true;
        else
            break;
    }
    if (!digits)
        return false;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        const qsizetype first = j;
        while (j < n && text.at(j) >= u'0' && text.at(j) <= u'9')
            ++j;
        if (j == first)
            return false;
        i = j;
    }
    while (i < n && blank(i))
        ++i;
    return i == n;
}

namespace {

int compareBytes(const QByteArray &x, const QByteArray &y)
{
    const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

// Only the ASCII letters fold: the grid's case-blind order knows no other case.
QString foldAscii(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

int compareNumbers(double x, double y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool descending(FlexSortMode mode)
{
    return mode == FlexSortMode::GenericDescending || mode == FlexSortMode::NumericDescending
        || mode == FlexSortMode::TextNoCaseDescending;
}

} // namespace

namespace {

// What one cell contributes to a comparison, worked out once per cell so a
// sort of many rows does not encode the same text again and again.
struct SortKey
{
    bool isNumber = false;
    double number = 0;
    QByteArray bytes;
};

SortKey makeKey(const QString &text, FlexSortMode mode)
{
    SortKey k;
    switch (mode) {
    case FlexSortMode::GenericAscending:
    case FlexSortMode::GenericDescending:
        k.isNumber = FlexIsNumberText(text);
        if (k.isNumber)
            k.number = NumberValue(text);
        else
            k.bytes = GbkCodec::encode(text);
        break;
    case FlexSortMode::NumericAscending:
    case FlexSortMode::NumericDescending:
        k.isNumber = true;
        k.number = NumberValue(text);
        break;
    case FlexSortMode::TextNoCaseAscending:
    case FlexSortMode::TextNoCaseDescending:
        k.bytes = GbkCodec::encode(foldAscii(text));
        break;
    case FlexSortMode::None:
        break;
    }
    return k;
}

int compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.isNumber && b.isNumber)
        return compareNumbers(a.number, b.number);
    if (a.isNumber != b.isNumber)
        return a.isNumber ? -1 : 1; // numbers stand before texts
    return compareBytes(a.bytes, b.bytes);
}

} // namespace

int FlexCompare(const QString &a, const QString &b, FlexSortMode mode)
{
    if (mode == FlexSortMode::None)
        return 0;
    return compareKeys(makeKey(a, mode), makeKey(b, mode));
}

std::vector<int> FlexSortOrder(const QList<QStringList> &keys, FlexSortMode mode)
{
    std::vector<int> order(size_t(keys.size()));
    std::iota(order.begin(), order.end(), 0);
    if (mode == FlexSortMode::None)
        return order;
    qsizetype width = 0;
    for (const QStringList &row : keys)
        width = std::max(width, row.size());
    std::vector<std::vector<SortKey>> prepared(keys.size());
    for (qsizetype r = 0; r < keys.size(); ++r) {
        prepared[r].reserve(width);
        for (qsizetype k = 0; k < width; ++k)
            prepared[r].push_back(makeKey(keys.at(r).value(k), mode));
    }
    const bool down = descending(mode);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        for (qsizetype k = 0; k < width; ++k) {
            const int c = compareKeys(prepared[x][k], prepared[y][k]);
            if (c != 0)
                return down ? c > 0 : c < 0;
        }
        return false;
    });
    return order;
}
