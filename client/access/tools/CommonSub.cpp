#include "CommonSub.h"

#include <algorithm>

#include "Clock.h"
#include "FlexGrid.h"
#include "GbkCodec.h"
#include "Numbers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QHash>
#include <QListWidget>
#include <QStyle>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// Shared by every grid of the program: a click on column 3 of one grid after
// one on column 3 of another continues the cycle.
int g_sortColumn = 0;
int g_sortMode = 0;

constexpr int kSortModes = 6;

bool isBlankChar(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t' || c == QChar(0x3000);
}

template <typename Blank>
QString trimEnds(const QString &text, Blank blank)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

double secondsSinceMidnight()
{
    return Clock::now().time().msecsSinceStartOfDay() / 1000.0;
}

} // namespace

namespace {

// What the grid's style keeps beside a cell's text: the item's text margin on
// both sides and the grid line, or the header section's margins, whichever
// is more, and a pixel for rounding twips to pixels.
int cellPaddingTwips(const FlexGrid &grid)
{
    const QStyle *style = grid.style();
    const int item = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 1;
    const int header = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &grid) + 1;
    return (std::max(item, header) + 1) * FlexGrid::kTwipsPerPixel;
}

// Widths of the texts measured so far, per font: windows refit their grids
// after every few rows added, and measuring a text costs far more than
// looking it up. Dropped whole when it grows large.
QHash<QString, double> &knownWidths(const QFont &font)
{
    static QHash<QString, QHash<QString, double>> byFont;
    constexpr qsizetype kMostEntries = 200000;
    qsizetype entries = 0;
    for (const QHash<QString, double> &known : std::as_const(byFont))
        entries += known.size();
    if (entries > kMostEntries)
        byFont.clear();
    return byFont[font.key()];
}

// A text's width in the grid's font, measured the first time it is asked for.
double KnownWidth(QHash<QString, double> &known, const FlexGrid &grid, const QString &text)
{
    auto it = known.constFind(text);
    if (it == known.constEnd())
        it = known.insert(text, grid.TextWidth(text));
    return *it;
}

} // namespace

int AutoFitRoom(const FlexGrid &grid)
{
    return cellPaddingTwips(grid) + kAutoFitMargin;
}

namespace {

// Widens each column's widest text width with the cells of rows [first, end).
void MeasureRows(FlexGrid &grid, int first, int end, std::vector<double> &widest, std::vector<bool> &any)
{
    widest.resize(grid.Cols(), 0);
    any.resize(grid.Cols(), false);
    QHash<QString, double> &known = knownWidths(grid.font());
    // Row by row, as the grid keeps its cells: walked a column at a time, a
    // large grid's cells came from all over memory and each fit cost more
    // per cell the more rows there were.
    const int cols = grid.Cols();
    for (int r = first; r < end; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QString text = grid.TextMatrix(r, c);
            if (text.isEmpty())
                continue;
            any[c] = true;
            widest[c] = std::max(widest[c], KnownWidth(known, grid, text));
        }
    }
}

// Sets the widths from the measured texts; widenOnly as in AutoFitColumns.
void ApplyWidths(FlexGrid &grid, const std::vector<double> &widest, const std::vector<bool> &any, bool widenOnly)
{
    const int room = AutoFitRoom(grid);
    const int top = grid.TopRow();
    for (int c = 0; c < grid.Cols(); ++c) {
        const int width = grid.ColWidth(c);
        const int fitted = any[c] ? int(std::ceil(widest[c])) + room : 0;
        if (widenOnly ? fitted > width : std::abs(fitted - width) > kAutoFitTolerance)
            grid.setColWidth(c, fitted);
    }
    if (grid.TopRow() != top)
        grid.setTopRow(top);
}

// The fit over rows [first, end) only.
void FitColumnsOver(FlexGrid &grid, int first, int end, bool widenOnly)
{
    std::vector<double> widest;
    std::vector<bool> any;
    MeasureRows(grid, first, end, widest, any);
    ApplyWidths(grid, widest, any, widenOnly);
}

} // namespace

void AutoFitColumns(FlexGrid &grid, const QWidget *measure)
{
    Q_UNUSED(measure);
    // Above the row limit a refit costs more than it shows, so columns are
    // only widened where a cell would be cut (a column fitted while the grid
    // was still empty would otherwise hide its texts).
    FitColumnsOver(grid, 0, grid.Rows(), grid.Rows() > kAutoFitMaxRows);
}

RunningColumnFit::RunningColumnFit(FlexGrid &grid)
    : m_grid(grid)
    , m_font(grid.font().key())
{
}

void RunningColumnFit::fit()
{
    // Another font or other columns: what was measured no longer holds.
    if (m_font != m_grid.font().key() || int(m_widest.size()) != m_grid.Cols() || m_measured > m_grid.Rows()) {
        m_font = m_grid.font().key();
        m_widest.clear();
        m_any.clear();
        m_measured = 0;
    }
    MeasureRows(m_grid, m_measured, m_grid.Rows(), m_widest, m_any);
    m_measured = m_grid.Rows();
    ApplyWidths(m_grid, m_widest, m_any, m_grid.Rows() > kAutoFitMaxRows);
}

std::pair<int, int> RowsInView(const FlexGrid &grid)
{
    const int first = std::max(grid.TopRow(), grid.FixedRows());
    int end = first;
    while (grid.RowIsVisible(end))
        ++end;
    return {first, end};
}

ColumnWidening::ColumnWidening(FlexGrid &grid)
    : m_grid(grid)
{
}

void ColumnWidening::add(int col, const QString &text)
{
    if (col < 0 || text.isEmpty())
        return;
    if (size_t(col) >= m_texts.size())
        m_texts.resize(size_t(col) + 1);
    m_texts[size_t(col)].insert(text);
}

void ColumnWidening::apply()
{
    const size_t cols = size_t(m_grid.Cols());
    std::vector<double> widest(cols, 0);
    std::vector<bool> any(cols, false);
    QHash<QString, double> &known = knownWidths(m_grid.font());
    for (size_t c = 0; c < std::min(cols, m_texts.size()); ++c) {
        for (const QString &text : std::as_const(m_texts[c])) {
            widest[c] = std::max(widest[c], KnownWidth(known, m_grid, text));
            any[c] = true;
        }
    }
    ApplyWidths(m_grid, widest, any, true);
    m_texts.clear();
}

PacedColumnFit::PacedColumnFit(std::function<void()> fit)
    : m_fit(std::move(fit))
{
    m_since.start();
}

void PacedColumnFit::operator()()
{
    if (m_since.elapsed() < std::max<qint64>(kGridProgressPaintMs, 9 * m_lastCostMs))
        return;
    QElapsedTimer cost;
    cost.start();
    m_fit();
    m_lastCostMs = cost.elapsed();
    m_since.restart();
}

void FitColumnsToTexts(FlexGrid &grid)
{
    FitColumnsOver(grid, 0, grid.Rows(), false);
}

void WidenColumnsToRows(FlexGrid &grid, int first, int end)
{
    FitColumnsOver(grid, std::max(first, 0), std::min(end, grid.Rows()), true);
}

void FitColumnsToChangedRow(FlexGrid &grid, int row)
{
    if (grid.Rows() > kAutoFitMaxRows)
        WidenColumnsToRows(grid, row, row + 1);
    else
        AutoFitColumns(grid);
}

void FitColumnsToCells(FlexGrid &grid, const QWidget *measure)
{
    AutoFitColumns(grid, measure);
}

void SortByClickedHeader(FlexGrid &grid)
{
    if (grid.MouseRow() > 0)
        return;
    if (grid.MouseCol() == g_sortColumn) {
        g_sortMode = g_sortMode >= kSortModes ? 1 : g_sortMode + 1;
    } else {
        g_sortColumn = grid.MouseCol();
        g_sortMode = 1;
    }
    grid.setRow(1);
    grid.setRowSel(grid.Rows() - 1);
    grid.setCol(g_sortColumn);
    grid.Sort(g_sortMode);
}

int SortedColumn()
{
    return g_sortColumn;
}

int SortMode()
{
    return g_sortMode;
}

void KeepRowVisible(FlexGrid &grid)
{
    // Rows that fit below the header, estimated from the header's height.
    const int fit = int(RoundHalfEven(double(grid.Height()) / (grid.RowHeight(0) + 50) - 1));
    const int offset = grid.Row() - grid.TopRow();
    if (offset > fit)
        grid.setTopRow(grid.Row() - fit);
    else if (offset < 1)
        grid.setTopRow(grid.Row() - 1);
}

int FindColumn(const FlexGrid &grid, const QString &header)
{
    for (int c = 0; c < grid.Cols(); ++c)
        if (grid.TextMatrix(0, c) == header)
            return c;
    return -1;
}

void DelayMs(int milliseconds)
{
    const double limit = milliseconds / 1000.0;
    const double start = secondsSinceMidnight();
    auto waiting = [&] {
        const double d = secondsSinceMidnight() - start;
        return d >= 0 && d <= limit;
    };
    if (!QCoreApplication::instance()) {
        while (waiting())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return;
    }
    // Sleeping in the event loop between looks keeps the window responsive
    // without spinning the processor.
    QEventLoop loop;
    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (waiting()) {
        tick.start(5);
        loop.exec();
    }
}

QString NewStampId()
{
    const QDateTime now = Clock::now();
    int hundredths = int(RoundHalfEven(now.time().msec() / 10.0));
    if (hundredths == 100)
        hundredths = 0;
    return now.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral("%1").arg(hundredths, 2, 10, QChar(u'0'));
}

int AnsiByteLen(const QString &text)
{
    int bytes = 0;
    for (QChar c : text)
        bytes += GbkCodec::codeOf(c) >= 0x8000 ? 2 : 1;
    return bytes;
}

QString DigitsOnly(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out.append(c);
    return out;
}

QString TrimText(const QString &text)
{
    return trimEnds(text, [](QChar c) { return c == u' '; });
}

QString TrimBlank(const QString &text)
{
    return trimEnds(text, isBlankChar);
}

void AddUniqueItem(QComboBox *box, const QString &text)
{
    const QString t = TrimText(text);
    if (!box || t.isEmpty())
        return;
    if (box->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        box->addItem(t);
}

void AddUniqueItem(QListWidget *box, const QString &text)
{
    const QString t = TrimText(text);
    if (!box || t.isEmpty())
        return;
    for (int i = 0; i < box->count(); ++i)
        if (box->item(i)->text() == t)
            return;
    box->addItem(t);
}
