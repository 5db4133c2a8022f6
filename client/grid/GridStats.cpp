#include "GridStats.h"

#include "FlexGrid.h"
#include "Numbers.h"

#include <cmath>
#include <limits>

namespace {

const QString kTotalLabel = QStringLiteral("合计");

constexpr double kFixedScale = 10000.0; // four decimals

// A cell's leading number in ten-thousandths; false when it leaves the range.
bool fixedOf(const QString &text, qint64 *out)
{
    const double scaled = NumberValue(text) * kFixedScale;
    // Not every qint64 is a double; stay a little inside the range.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        return false;
    *out = RoundHalfEven(scaled);
    return true;
}

void totalColumn(FlexGrid &grid, int c, const QString &fmt)
{
    if (c < 0 || c >= grid.Cols() || grid.Rows() < 1)
        return;
    if (grid.TextMatrix(grid.Rows() - 1, 0) != kTotalLabel)
        grid.setRows(grid.Rows() + 1);
    const int last = grid.Rows() - 1;
    grid.setTextMatrix(last, 0, kTotalLabel);
    qint64 sum = 0;
    for (int r = 1; r <= last - 1; ++r) {
        qint64 v = 0;
        if (!fixedOf(grid.TextMatrix(r, c), &v))
            continue;
        qint64 next = 0;
        if (__builtin_add_overflow(sum, v, &next))
            continue;
        sum = next;
    }
    grid.setTextMatrix(last, c, FormatFixed(sum, fmt));
}

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

} // namespace

double CellNumber(const QString &text)
{
    QString kept;
    for (QChar ch : text)
        if ((ch >= u'0' && ch <= u'9') || ch == u'.')
            kept += ch;
    if (kept.isEmpty())
        return double(text.size());
    return NumberValue(kept);
}

const QString *StatisticsLabels()
{
    static const QString labels[kStatisticsRows] = {
        QStringLiteral("总列数"), QStringLiteral("总行数"), QStringLiteral("最大值"), QStringLiteral("最小值"),
        QStringLiteral("总合计"), QStringLiteral("平均值"), QStringLiteral("均方差"), QStringLiteral("极  差"),
    };
    return labels;
}

QString PlainNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15).toUpper();
}

ColumnStatistics ComputeColumnStatistics(const FlexGrid &grid, int col)
{
    ColumnStatistics s;
    const int n = grid.Rows() - 1;
    if (n <= 0)
        return s;
    s.columns = QString::number(grid.Cols());
    s.rows = QString::number(n);
    int maxRow = 1, minRow = 1;
    double maxV = 0, minV = 0, sum = 0, squares = 0;
    for (int r = 1; r <= n; ++r) {
        const double v = CellNumber(grid.TextMatrix(r, col));
        if (r == 1 || v > maxV) {
            maxV = v;
            maxRow = r;
        }
        if (r == 1 || v < minV) {
            minV = v;
            minRow = r;
        }
        sum += v;
        squares += v * v;
    }
    const double mean = sum / n;
    s.largest = grid.TextMatrix(maxRow, col);
    s.smallest = grid.TextMatrix(minRow, col);
    s.sum = PlainNumber(sum);
    s.mean = QString::number(mean, 'f', 2);
    // The two rows the grid has always labelled: the spread of the same pass.
    const double variance = std::max(0.0, squares / n - mean * mean);
    s.deviation = QString::number(std::sqrt(variance), 'f', 2);
    s.range = PlainNumber(maxV - minV);
    return s;
}

QString FormatFixed(qint64 tenThousandths, const QString &pattern)
{
    if (pattern.isEmpty())
        return PlainNumber(double(tenThousandths) / kFixedScale);
    // The placeholder run: from the first "0", "#", "," or "." to the last.
    const auto isPlace = [](QChar c) { return c == u'0' || c == u'#' || c == u',' || c == u'.'; };
    qsizetype from = 0;
    while (from < pattern.size() && !isPlace(pattern.at(from)))
        ++from;
    qsizetype to = pattern.size();
    while (to > from && !isPlace(pattern.at(to - 1)))
        --to;
    const QString prefix = pattern.left(from);
    const QString suffix = pattern.mid(to);
    const QString run = pattern.mid(from, to - from);
    const qsizetype point = run.indexOf(u'.');
    const QString intPart = point < 0 ? run : run.left(point);
    const QString fracPart = point < 0 ? QString() : run.mid(point + 1);
    const int minInt = int(intPart.count(u'0'));
    const bool grouping = intPart.contains(u',');
    int decimals = 0, minDecimals = 0;
    for (QChar c : fracPart) {
        if (c == u'0' || c == u'#')
            ++decimals;
        if (c == u'0')
            minDecimals = decimals;
    }
    decimals = std::min(decimals, 4);
    minDecimals = std::min(minDecimals, decimals);

    const bool negative = tenThousandths < 0;
    // Magnitudes as unsigned so the most negative amount does not overflow.
    quint64 mag = negative ? quint64(0) - quint64(tenThousandths) : quint64(tenThousandths);
    quint64 unit = 1;
    for (int k = 0; k < 4 - decimals; ++k)
        unit *= 10;
    mag = (mag + unit / 2) / unit; // half away from zero
    quint64 fracScale = 1;
    for (int k = 0; k < decimals; ++k)
        fracScale *= 10;
    const quint64 whole = mag / fracScale;
    const quint64 frac = mag % fracScale;

    QString intDigits = whole == 0 ? QString() : QString::number(whole);
    while (intDigits.size() < minInt)
        intDigits.prepend(u'0');
    if (grouping)
        intDigits = groupThousands(intDigits);
    QString fracDigits = decimals > 0 ? QStringLiteral("%1").arg(frac, decimals, 10, QLatin1Char('0')) : QString();
    while (fracDigits.size() > minDecimals && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    QString out = intDigits;
    if (!fracDigits.isEmpty())
        out += u'.' + fracDigits;
    if (negative && mag != 0)
        out.prepend(u'-');
    return prefix + out + suffix;
}

void SetTotal(FlexGrid &Grd, const QString &Flist, const QString &fmt)
{
    // Whole names: "天数" is not a column of the list "事假天数,病假天数";
    // blanks beside the commas are no part of a name.
    QStringList names = Flist.split(u',');
    for (QString &n : names)
        n = n.trimmed();
    for (int c = 1; c < Grd.Cols(); ++c) {
        const QString header = Grd.TextMatrix(0, c);
        if (!header.isEmpty() && names.contains(header))
            totalColumn(Grd, c, fmt);
    }
}

void CntTotal(FlexGrid &Grd, int Sl, int El, const QString &fmt)
{
    for (int c = Sl; c <= El; ++c)
        totalColumn(Grd, c, fmt);
}
