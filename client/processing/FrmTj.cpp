#include "FrmTj.h"

#include "PaddedTextExport.h"

#include <ClientTagText.h>
#include <Clock.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <GridStats.h>
#include <Numbers.h>
#include <Prompt.h>
#include <ReplyKind.h>
#include <ServApiCommands.h>
#include <TagText.h>
#include <WaitScope.h>

#include <QComboBox>
#include <QHash>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <vector>

namespace {

const QStringList kTjTitles = {u"序号"_qs, u"编号"_qs, u"姓名"_qs, u"出勤次数"_qs, u"加班次数"_qs, u"加班小时"_qs,
                               u"迟到次数"_qs, u"迟到分钟"_qs, u"早退次数"_qs, u"早退分钟"_qs, u"事假次数"_qs,
                               u"事假天数"_qs, u"病假次数"_qs, u"病假天数"_qs, u"缺勤次数"_qs, u"缺勤天数"_qs,
                               u"脱岗统计"_qs, u"在岗时间"_qs, u"工作时间"_qs, u"所在部门"_qs, u"职务"_qs};
const QString kWholeColumns = u"出勤次数,加班次数,迟到次数,迟到分钟,早退次数,早退分钟,事假次数,病假次数,缺勤次数"_qs;
const QString kTenthColumns = u"工作时间,在岗时间,加班小时,事假天数,病假天数,缺勤天数,脱岗统计"_qs;
const QString kAllDepartments = u"所有部门"_qs;
constexpr int kFirstStatCol = 3;
constexpr int kShiftsPerRecord = 5;
// The per-shift grid stops growing here: 25 groups of four beside the three
// fixed columns.
constexpr int kShiftGridColumnCap = 100;

// The employees listed by name in the notice of shifts left out; the rest
// are counted.
constexpr int kLeftOutListed = 20;

// The notice of the shifts the per-shift grid had no group left for: the
// list would otherwise end without a word where the data goes on.
QString LeftOutShiftsText(const FlexGrid &grid, const std::map<int, QStringList> &leftOut)
{
    QString text = u"班次统计表最多列出%1个班次，以下员工的班次没有列入班次统计："_qs.arg(
        (kShiftGridColumnCap - kFirstStatCol + 3) / 4);
    int listed = 0;
    for (const auto &[row, names] : leftOut) {
        if (listed == kLeftOutListed)
            break;
        text += u'\n' + grid.TextMatrix(row, 1) + u' ' + grid.TextMatrix(row, 2) + u"："_qs + names.join(u"、"_qs);
        ++listed;
    }
    if (leftOut.size() > size_t(listed))
        text += u"\n……另有%1名员工的班次没有列入。"_qs.arg(leftOut.size() - size_t(listed));
    return text;
}

bool Failed(QStringView reply)
{
    return reply.isEmpty() || IsErrorReply(reply);
}

// The first row holding each employee number (column 1), so a day's records
// find their rows by a look-up instead of a walk over the grid. The index is
// made again when the grid no longer bears it out (rows added or removed, a
// row holding another number during a wait).
class RowsByNumber
{
public:
    explicit RowsByNumber(const FlexGrid &g)
        : m_grid(g)
    {
        build();
    }
    int find(const QString &bh)
    {
        int row = m_rows.value(bh, -1);
        if (m_grid.Rows() != m_count || (row > 0 && m_grid.TextMatrix(row, 1) != bh)) {
            build();
            row = m_rows.value(bh, -1);
        }
        return row;
    }

private:
    void build()
    {
        m_rows.clear();
        m_count = m_grid.Rows();
        for (int r = m_count - 1; r >= 1; --r)
            m_rows.insert(m_grid.TextMatrix(r, 1), r);
    }
    const FlexGrid &m_grid;
    QHash<QString, int> m_rows;
    int m_count = 0;
};

// The records "1", "2", ... of one item of a day file, read with the item
// in one request instead of a request per handful of records, and looked up
// in the item's tag index: a record is the item's first element of its
// name, as the server's record read finds it. A missing file or item gives
// no record; one that could not be read says so.
class DayItemRecords
{
public:
    DayItemRecords(const QString &file, const QString &item)
        : m_index(Read(file, item, m_failed))
    {
    }
    // The record's value, a view into the item; empty for a missing record.
    QStringView record(int i) const { return m_index.valueView(QString::number(i)); }
    bool failed() const { return m_failed; }

private:
    static QString Read(const QString &file, const QString &item, bool &failed)
    {
        const QString reply = ApiReadRecord(file, QString(), item);
        failed = reply.isEmpty() || ReplyIsFailure(reply);
        return Failed(reply) ? QString() : reply;
    }
    bool m_failed = false;
    TagIndex m_index;
};

QString DayStatFile(const QString &folder, const QString &day)
{
    const QDate d = QDate::fromString(day, u"yyyy-MM-dd"_qs);
    return folder + d.toString(u"yyMM"_qs) + u'\\' + d.toString(u"yyMMdd"_qs) + u".qex"_qs;
}

} // namespace

double StatValue(QStringView text)
{
    return NumberValue(text);
}

namespace {

// Sums StatText writes by the pattern; beyond, it writes the plain number.
bool ByPattern(double scaled)
{
    return std::isfinite(scaled) && std::fabs(scaled) <= 9.0e17;
}

} // namespace

QString StatText(double value, int decimals)
{
    const double scaled = value * 10000.0;
    if (!ByPattern(scaled))
        return QString::number(value, 'f', decimals);
    return WholeOrTenthsText(qint64(std::llround(scaled)), decimals == 0 ? 0 : 1);
}

std::optional<double> StatTextValue(double value, int decimals)
{
    const double scaled = value * 10000.0;
    if (!ByPattern(scaled))
        return std::nullopt;
    const RoundedAmount a = RoundAmount(qint64(std::llround(scaled)), decimals == 0 ? 0 : 1);
    // The text's digits as a number: whole units, or tenths divided by ten
    // (a correctly rounded division gives the double nearest the decimal,
    // as reading the text does).
    const double v = decimals == 0 ? double(a.magnitude) : double(a.magnitude) / 10.0;
    return a.minus ? -v : v;
}

FrmTj::FrmTj(QWidget *parent) : QWidget(parent), m_host(ShellEnv::current())
{
    setObjectName(u"FrmTj"_qs);
    setWindowTitle(u"考勤统计处理"_qs);
    buildWindow();
}

FrmTj::~FrmTj() = default;

void FrmTj::buildWindow()
{
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *bmLabel = new QLabel(u"部门"_qs);
    bmLabel->setToolTip(u"若没有部门，可从“部门信息管理”中添加部门！"_qs);
    m_ComBm = new QComboBox;
    m_ComBm->setToolTip(u"通过选择部门，可查看该部门内的所有员工信息！"_qs);
    m_ComBm->setMinimumContentsLength(10);
    m_KsDate = new QDateEdit;
    m_JsDate = new QDateEdit;
    for (QDateEdit *d : {m_KsDate, m_JsDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"yyyy-MM-dd"_qs);
    }
    m_KsDate->setToolTip(u"统计从这一天开始（包括这一天）！"_qs);
    m_JsDate->setToolTip(u"统计到这一天结束（包括这一天）！"_qs);
    m_CmdTj = PictureButton(u"CmdTj"_qs, u"统计"_qs, u"开始对选中的对象清单和时间段进行统计处理"_qs);
    m_CmdStop = PictureButton(u"CmdStop"_qs, u"中止"_qs, u"中止统计工作"_qs);
    // The stop button is what the operator presses while a run waits.
    KeepLiveWhileWaiting(m_CmdStop);
    m_CmdFile = PictureButton(u"CmdFile"_qs, u"存盘"_qs, u"将清单保存为文本文件，供其它软件引用或导入．"_qs);
    m_CmdPrint = PictureButton(u"CmdPrint"_qs, u"打印"_qs, u"将清单打印输出"_qs);
    top->addWidget(bmLabel);
    top->addWidget(m_ComBm);
    top->addWidget(new QLabel(u"统计时间段自"_qs));
    top->addWidget(m_KsDate);
    top->addWidget(new QLabel(u"到"_qs));
    top->addWidget(m_JsDate);
    for (QPushButton *b : {m_CmdTj, m_CmdStop, m_CmdFile, m_CmdPrint})
        top->addWidget(b);
    top->addStretch();
    m_SSTab1 = new QTabWidget;
    const QString tip = u"请选择要操作的记录进行相应的操作！点击标题行可以进行相应的升降序排队。"_qs;
    m_KqtjQd = new FlexGrid;
    m_BctjQd = new FlexGrid;
    m_KqtjQd->setToolTip(tip);
    m_BctjQd->setToolTip(tip);
    m_SSTab1->addTab(m_KqtjQd, u"考勤统计"_qs);
    m_SSTab1->addTab(m_BctjQd, u"班次统计"_qs);
    v->addLayout(top);
    v->addWidget(m_SSTab1, 1);
    resize(900, 520);

    connect(m_ComBm, &QComboBox::activated, this, &FrmTj::ComBm_Click);
    connect(m_CmdTj, &QPushButton::clicked, this, &FrmTj::CmdTj_Click);
    connect(m_CmdStop, &QPushButton::clicked, this, &FrmTj::CmdStop_Click);
    connect(m_CmdFile, &QPushButton::clicked, this, &FrmTj::CmdFile_Click);
    connect(m_CmdPrint, &QPushButton::clicked, this, &FrmTj::CmdPrint_Click);
    connect(m_KqtjQd, &FlexGrid::doubleClicked, this, [this](int row, int) {
        if (row == 0)
            SortByClickedHeader(*m_KqtjQd);
    });
}

bool FrmTj::busy() const
{
    return IsWaiting(this);
}

void FrmTj::resetShiftGrid()
{
    m_BctjQd->setCols(7);
    const QStringList titles = {u"序号"_qs, u"编号"_qs, u"姓名"_qs, u"名称1"_qs, u"次数1"_qs, u"时间1"_qs, u"在岗1"_qs};
    for (int c = 0; c < titles.size(); ++c)
        m_BctjQd->setTextMatrix(0, c, titles.at(c));
}

void FrmTj::fitGrids()
{
    FitColumnsToCells(*m_KqtjQd, this);
    FitColumnsToCells(*m_BctjQd, this);
}

void FrmTj::Form_Load()
{
    LimitSetting(m_host, u"EmplMax"_qs, 1000);
    const int deptMax = LimitSetting(m_host, u"DeptMax"_qs, 100);
    const QString brief = m_host.setting(u"YgxxPath"_qs) + m_host.setting(u"YgJmxx"_qs);
    WaitScope scope(this);
    m_ComBm->clear();
    for (int i = 1; i <= deptMax; ++i) {
        const QString name = ApiListItems(brief, i);
        if (name.isEmpty())
            break;
        if (name != u"库说明"_qs)
            m_ComBm->addItem(name);
    }
    m_ComBm->addItem(kAllDepartments);
    m_ComBm->setCurrentIndex(-1);

    m_KqtjQd->Clear();
    m_KqtjQd->setColAlignment(0, Qt::AlignCenter);
    m_KqtjQd->setColAlignment(1, Qt::AlignCenter);
    m_KqtjQd->setRows(1);
    m_KqtjQd->setCols(kTjTitles.size());
    m_KqtjQd->setFixedRows(1);
    m_KqtjQd->setFixedCols(3);
    for (int c = 0; c < kTjTitles.size(); ++c)
        m_KqtjQd->setTextMatrix(0, c, kTjTitles.at(c));
    m_BctjQd->Clear();
    m_BctjQd->setColAlignment(0, Qt::AlignCenter);
    m_BctjQd->setColAlignment(1, Qt::AlignCenter);
    m_BctjQd->setRows(2);
    m_BctjQd->setFixedRows(1);
    resetShiftGrid();
    m_BctjQd->setFixedCols(3);
    fitGrids();
    const QDate today = Clock::today();
    m_KsDate->setDate(QDate(today.year(), today.month(), 1));
    m_JsDate->setDate(today);
    m_CmdTj->setEnabled(true);
    m_CmdStop->setEnabled(false);
    m_CmdFile->setEnabled(false);
    m_CmdPrint->setEnabled(false);
}

bool FrmTj::loadDepartment(const QString &dept, int &number, const WaitScope &scope)
{
    const QString brief = m_host.setting(u"YgxxPath"_qs) + m_host.setting(u"YgJmxx"_qs);
    // Every employee, whatever EmplMax holds: the run sums per row, and an
    // employee without a row is missing from every total.
    const QStringList names = ApiListAllRecords(brief, dept);
    if (names.isEmpty())
        m_readFailed = m_readFailed || ApiLastListFailed();
    if (scope.stale())
        return false;
    for (const QString &name : names) {
        const QString rec = ApiReadRecordBuffered(brief, dept, name);
        if (scope.stale())
            return false;
        ++number;
        for (FlexGrid *g : {m_KqtjQd, m_BctjQd}) {
            const int r = g->Rows();
            g->setRows(r + 1);
            g->setTextMatrix(r, 0, QString::number(number));
            for (int c = 1; c < g->Cols(); ++c)
                g->setTextMatrix(r, c, ClientGetTagValue(rec, g->TextMatrix(0, c)));
        }
    }
    return true;
}

void FrmTj::ComBm_Click()
{
    const QString chosen = m_ComBm->currentText();
    if (chosen.isEmpty() || chosen == m_comBmTag || busy())
        return;
    m_CmdPrint->setEnabled(false);
    m_CmdFile->setEnabled(false);
    m_CmdTj->setEnabled(false);
    {
        // The rows of another department replace the list: a run that
        // waits somewhere on the old rows must not go on with them.
        MarkContentChanged(this);
        WaitScope scope(this);
        m_KqtjQd->setRows(1);
        m_BctjQd->setRows(1);
        resetShiftGrid();
        int number = 0;
        bool whole = true;
        m_readFailed = false;
        {
            // The growing lists are shown and fitted as progress, not inside
            // every wait and after every department; the widths are fitted
            // once more at the end.
            GridPaintHold holdTotals(*m_KqtjQd, kGridProgressPaintMs), holdShifts(*m_BctjQd, kGridProgressPaintMs);
            // Rows are only appended: each fit measures the new ones.
            RunningColumnFit fitTotals(*m_KqtjQd), fitShifts(*m_BctjQd);
            PacedColumnFit fitProgress([&] {
                fitTotals.fit();
                fitShifts.fit();
            });
            auto load = [&](const QString &dept) {
                whole = loadDepartment(dept, number, scope);
                if (whole) {
                    fitProgress();
                    holdTotals.progress();
                    holdShifts.progress();
                }
            };
            if (chosen == kAllDepartments) {
                for (int i = 0; i < m_ComBm->count() && whole; ++i)
                    if (m_ComBm->itemText(i) != chosen)
                        load(m_ComBm->itemText(i));
            } else {
                load(chosen);
            }
            if (whole)
                fitGrids();
        }
        if (whole)
            m_comBmTag = chosen;
        if (whole && m_readFailed)
            Prompt::show(kReadFailedNotice, u"提示"_qs, Prompt::Ok, Prompt::Warning, this);
    }
    m_CmdTj->setEnabled(true);
}

void FrmTj::CmdStop_Click()
{
    m_CmdStop->setEnabled(false);
}

// The cells of one grid as a run of days adds into them. A cell is read
// from the grid the first time a day touches it; after that its text and
// the value that text reads as are kept here, and flush() writes the changed
// texts back. A day's record touches some twenty cells: through the grid's
// items that was most of a day's work once the grid outgrew the caches.
// While a run holds one, nothing else writes the cells (the window takes no
// input while it waits, and the grids are painted only after a flush of the
// rows in view), so after each flush the grid holds exactly what writing
// every sum straight into it gave.
class FrmTj::SumGrid
{
public:
    explicit SumGrid(FlexGrid &grid)
        : m_grid(grid), m_rows(grid)
    {
    }
    FlexGrid &grid() { return m_grid; }
    // The first row holding the employee number; -1 if none.
    int rowOf(const QString &bh) { return m_rows.find(bh); }
    QString text(int row, int col) { return textOf(cell(row, col)); }
    double value(int row, int col) { return cell(row, col).value; }
    void set(int row, int col, const QString &text)
    {
        Cell &c = cell(row, col);
        if (c.decimals < 0 && c.text == text)
            return;
        put(c, row, col, text, StatValue(text), -1);
    }
    // A sum as StatText (sum, decimals) writes it. Sums are kept as the
    // number their text reads as, and the text is written only into the
    // grid: a text for every sum of every day was most of the run's memory.
    void setSum(int row, int col, double sum, int decimals)
    {
        const std::optional<double> value = StatTextValue(sum, decimals);
        if (!value) {
            set(row, col, StatText(sum, decimals));
            return;
        }
        put(cell(row, col, false), row, col, QString(), *value, decimals);
    }
    // The cell emptied, without reading what it held.
    void clear(int row, int col)
    {
        put(cell(row, col, false), row, col, QString(), 0, -1);
    }
    // The changed cells into the grid.
    void flush()
    {
        for (const auto &[row, col] : std::as_const(m_dirty))
            write(m_cells[size_t(col)][size_t(row)], row, col, nullptr);
        m_dirty.clear();
    }
    // The changed cells of the rows in view into the grid, their columns
    // widened where a new text would be cut: what a progress paint shows.
    // The other rows wait for flush(), so showing the progress of a day
    // costs the same however many rows the grid has.
    void flushInView(ColumnWidening &widen)
    {
        const auto flushRow = [&](int row) {
            for (size_t col = 0; col < m_cells.size(); ++col)
                if (size_t(row) < m_cells[col].size())
                    write(m_cells[col][size_t(row)], row, int(col), &widen);
        };
        const auto [first, end] = RowsInView(m_grid);
        for (int row = first; row < end; ++row)
            flushRow(row);
        widen.apply();
    }

private:
    struct Cell
    {
        QString text;     // the text, unless the cell holds a sum
        double value = 0; // the number the text reads as
        qint8 decimals = -1; // a sum: written as StatText (value, decimals)
        bool read = false, dirty = false;
    };
    static QString textOf(const Cell &c)
    {
        // A sum's text is written again from the number it reads as: the
        // digits come back as they were.
        return c.decimals < 0 ? c.text : StatText(c.value, c.decimals);
    }
    void put(Cell &c, int row, int col, const QString &text, double value, int decimals)
    {
        c.text = text;
        c.value = value;
        c.decimals = qint8(decimals);
        if (!c.dirty) {
            c.dirty = true;
            m_dirty.append({row, col});
        }
    }
    // A changed cell into the grid. Its entry in the list of changed cells
    // stays until flush(): the cell may change again before then.
    void write(Cell &c, int row, int col, ColumnWidening *widen)
    {
        if (!c.dirty)
            return;
        const QString text = textOf(c);
        m_grid.setTextMatrix(row, col, text);
        if (widen)
            widen->add(col, text);
        c.dirty = false;
    }
    Cell &cell(int row, int col, bool read = true)
    {
        if (size_t(col) >= m_cells.size())
            m_cells.resize(size_t(col) + 1);
        std::vector<Cell> &column = m_cells[size_t(col)];
        if (size_t(row) >= column.size())
            column.resize(size_t(std::max(row + 1, m_grid.Rows())));
        Cell &c = column[size_t(row)];
        if (!c.read && read) {
            c.text = m_grid.TextMatrix(row, col);
            c.value = StatValue(c.text);
        }
        c.read = true;
        return c;
    }
    FlexGrid &m_grid;
    RowsByNumber m_rows;
    std::vector<std::vector<Cell>> m_cells; // by column, then row
    QList<std::pair<int, int>> m_dirty;
};

void FrmTj::AddDayTj(const QString &day)
{
    SumGrid cells(*m_KqtjQd);
    addDayTj(day, cells);
    cells.flush();
}

void FrmTj::AddDayBc(const QString &day)
{
    SumGrid cells(*m_BctjQd);
    addDayBc(day, cells);
    cells.flush();
}

void FrmTj::addDayTj(const QString &day, SumGrid &cells)
{
    if (day.size() != 10)
        return;
    const QString file = DayStatFile(m_host.setting(u"KqtjLj"_qs), day);
    const QString item = u"当天统计数据"_qs;
    FlexGrid &grid = cells.grid();
    const int lastStat = grid.Cols() - 3;
    // The titles are read once per day, not once per record and column.
    struct Column
    {
        int col;
        TagPair field;
        bool away;
    };
    QList<Column> columns;
    for (int c = kFirstStatCol; c <= lastStat; ++c) {
        const QString title = grid.TextMatrix(0, c);
        columns.append({c, TagPair(title), title.contains(u"脱岗"_qs)});
    }
    const DayItemRecords records(file, item);
    m_readFailed = m_readFailed || records.failed();
    const TagPair number(u"编号"_qs);
    // Every record of the day: a total of a cut day is a wrong total.
    for (int i = 1;; ++i) {
        const QStringView r = records.record(i);
        if (Failed(r))
            break;
        const int row = cells.rowOf(TagValueView(r, number).toString());
        if (row < 0)
            continue;
        for (const auto &[c, tags, away] : std::as_const(columns)) {
            const QStringView field = TagValueView(r, tags);
            if (away) {
                // The day files keep this field in hours already (one
                // decimal), so the days add up as they are.
                if (field.trimmed().isEmpty())
                    continue;
            }
            cells.setSum(row, c, cells.value(row, c) + StatValue(field), 1);
        }
    }
}

void FrmTj::addDayBc(const QString &day, SumGrid &cells)
{
    if (day.size() != 10)
        return;
    const QString file = DayStatFile(m_host.setting(u"KqtjLj"_qs), day);
    const QString item = u"当天班次数据"_qs;
    FlexGrid &grid = cells.grid();
    const DayItemRecords records(file, item);
    m_readFailed = m_readFailed || records.failed();
    const TagPair number(u"编号"_qs);
    // The fields of the five shifts of a record: 名称k, 次数k, 时间k, 在岗k.
    struct ShiftFields
    {
        TagPair name, count, hours, present;
    };
    QList<ShiftFields> shiftFields;
    for (int k = 1; k <= kShiftsPerRecord; ++k) {
        const QString n = QString::number(k);
        shiftFields.append({TagPair(u"名称"_qs + n), TagPair(u"次数"_qs + n), TagPair(u"时间"_qs + n),
                            TagPair(u"在岗"_qs + n)});
    }
    for (int i = 1;; ++i) {
        const QStringView r = records.record(i);
        if (Failed(r))
            break;
        const int row = cells.rowOf(TagValueView(r, number).toString());
        if (row < 0)
            continue;
        for (const ShiftFields &fields : std::as_const(shiftFields)) {
            const QStringView name = TagValueView(r, fields.name);
            if (name.isEmpty())
                break;
            int col = -1;
            for (int c = kFirstStatCol; c + 3 < grid.Cols(); c += 4) {
                const QString held = cells.text(row, c);
                if (held.isEmpty() || held == name) {
                    col = c;
                    break;
                }
            }
            if (col < 0) {
                if (grid.Cols() >= kShiftGridColumnCap) {
                    QStringList &left = m_leftOutShifts[row];
                    if (!left.contains(name))
                        left.append(name.toString());
                    continue;
                }
                col = grid.Cols();
                const QString g = QString::number((col - kFirstStatCol) / 4 + 1);
                grid.setCols(col + 4);
                grid.setTextMatrix(0, col, u"名称"_qs + g);
                grid.setTextMatrix(0, col + 1, u"次数"_qs + g);
                grid.setTextMatrix(0, col + 2, u"时间"_qs + g);
                grid.setTextMatrix(0, col + 3, u"在岗"_qs + g);
            }
            auto add = [&](int c, const TagPair &field, int decimals) {
                cells.setSum(row, c, cells.value(row, c) + StatValue(TagValueView(r, field)), decimals);
            };
            if (cells.text(row, col) != name)
                cells.set(row, col, name.toString());
            add(col + 1, fields.count, 0);
            add(col + 2, fields.hours, 1);
            add(col + 3, fields.present, 1);
        }
    }
}

void FrmTj::finalPass()
{
    const int lastStat = m_KqtjQd->Cols() - 3;
    const QString whole = kWholeColumns + u',';
    for (int r = 1; r < m_KqtjQd->Rows(); ++r) {
        for (int c = kFirstStatCol; c <= lastStat; ++c) {
            const QString title = m_KqtjQd->TextMatrix(0, c);
            const double value = StatValue(m_KqtjQd->TextMatrix(r, c));
            if (value <= 0)
                m_KqtjQd->setTextMatrix(r, c, QString());
            else if (whole.contains(title + u','))
                m_KqtjQd->setTextMatrix(r, c, StatText(value, 0));
            if (!m_CmdStop->isEnabled())
                return;
        }
        if (!m_CmdStop->isEnabled())
            return;
    }
}

void FrmTj::CmdTj_Click()
{
    if (busy())
        return;
    const int rows = m_KqtjQd->Rows();
    if (rows <= 1 || (rows == 2 && m_KqtjQd->TextMatrix(1, 1).isEmpty()))
        return;
    if (m_KsDate->date() > m_JsDate->date()) {
        Prompt::show(u"起始日期大于结束日期！不能继续．"_qs, u"设定错误"_qs, Prompt::Ok, Prompt::NoIcon);
        return;
    }
    // One run at a time: its requests yield, and a second run or a new
    // department would rebuild the grids under it.
    m_CmdTj->setEnabled(false);
    m_ComBm->setEnabled(false);
    // The sums are not there until the run ends: the lists are not yet to
    // be saved or printed.
    m_CmdFile->setEnabled(false);
    m_CmdPrint->setEnabled(false);
    {
        WaitScope scope(this);
        // The range as it was when the run began: the date boxes are the
        // operator's to change for the next run.
        const QDate first = m_KsDate->date(), last = m_JsDate->date();
        m_CmdStop->setEnabled(true);
        m_readFailed = false;
        m_leftOutShifts.clear();
        resetShiftGrid();
        // The grids show the run's progress at most every 0.2 s: a repaint
        // inside every wait for the server, or a refit of every cell after
        // every day, cost more than the sums themselves. The widths are
        // fitted again when the days are done, as after every day.
        {
            GridPaintHold holdTotals(*m_KqtjQd, kGridProgressPaintMs), holdShifts(*m_BctjQd, kGridProgressPaintMs);
            SumGrid totals(*m_KqtjQd), shifts(*m_BctjQd);
            // The old results go at once; the days then add into cells
            // known to be empty.
            const int lastStat = m_KqtjQd->Cols() - 3;
            for (int r = 1; r < m_KqtjQd->Rows(); ++r)
                for (int c = kFirstStatCol; c <= lastStat; ++c)
                    totals.clear(r, c);
            for (int r = 1; r < m_BctjQd->Rows(); ++r)
                for (int c = kFirstStatCol; c <= 6; ++c)
                    shifts.clear(r, c);
            totals.flush();
            shifts.flush();
            holdTotals.paintNow();
            holdShifts.paintNow();
            const auto flush = [&] {
                totals.flush();
                shifts.flush();
            };
            // The progress shown is what the days have added so far to the
            // rows in view, in columns widened to their new sums. Writing
            // and refitting every row for each paint made the run grow with
            // the square of the rows; the rest is written when the days are
            // done.
            ColumnWidening widenTotals(*m_KqtjQd), widenShifts(*m_BctjQd);
            PacedColumnFit progress([&] {
                totals.flushInView(widenTotals);
                shifts.flushInView(widenShifts);
                holdTotals.progress();
                holdShifts.progress();
            });
            for (QDate d = first; d <= last; d = d.addDays(1)) {
                const QString day = d.toString(u"yyyy-MM-dd"_qs);
                addDayTj(day, totals);
                addDayBc(day, shifts);
                if (scope.stale())
                    break;
                progress();
                if (m_dayHook) {
                    flush();
                    m_dayHook(day);
                }
                if (!m_CmdStop->isEnabled())
                    break;
            }
            flush();
            finalPass();
            fitGrids();
        }
        if (!m_CmdStop->isEnabled())
            Prompt::show(u"尚未完成统计，中途停止！"_qs, u"中止"_qs, Prompt::Ok, Prompt::NoIcon, this);
        else if (m_readFailed)
            Prompt::show(kReadFailedNotice, u"提示"_qs, Prompt::Ok, Prompt::Warning, this);
        if (!m_leftOutShifts.empty())
            Prompt::show(LeftOutShiftsText(*m_BctjQd, m_leftOutShifts), u"提示"_qs, Prompt::Ok, Prompt::Warning, this);
        SetTotal(*m_KqtjQd, kWholeColumns, u"#0"_qs);
        SetTotal(*m_KqtjQd, kTenthColumns, u"#0.0"_qs);
        // The sums were rewritten day after day while the paced refits ran:
        // the widths, which the text export pads to, are those of the final
        // cells, whenever the refits happened.
        FitColumnsToTexts(*m_KqtjQd);
        FitColumnsToTexts(*m_BctjQd);
        m_CmdStop->setEnabled(false);
    }
    m_CmdPrint->setEnabled(true);
    m_CmdFile->setEnabled(true);
    m_CmdTj->setEnabled(true);
    m_ComBm->setEnabled(true);
}

void FrmTj::CmdFile_Click()
{
    const bool shifts = m_SSTab1->currentIndex() == 1;
    FlexGrid *grid = shifts ? m_BctjQd : m_KqtjQd;
    const QString title = shifts ? u"员工班次统计信息清单"_qs : u"员工考勤统计信息清单"_qs;
    const QString content = shifts ? u"员工班次统计"_qs : u"员工考勤统计"_qs;
    if (busy() || grid->Rows() <= 1)
        return;
    WaitScope scope(this);
    const QString name = title + Clock::today().toString(u"yyMMdd"_qs) + u".txt"_qs;
    const QString answer = m_host.askText(this, u"本查询结果的存放文件名："_qs, u"保存文件提示"_qs, name);
    if (answer.isEmpty())
        return;
    const QString path = QDir::current().absoluteFilePath(answer);
    // Only a list that reached its file is logged as written.
    if (!PaddedTextExport(*grid, path)) {
        Prompt::show(u"文件"_qs + QDir::toNativeSeparators(path) + u"写入失败，清单没有保存！"_qs, u"提示"_qs,
                     Prompt::Ok, Prompt::Warning, this);
        return;
    }
    m_host.SaveLogRec(content, u"文件:"_qs + answer + u",共有:"_qs + QString::number(grid->Rows()) + u"条信息输出"_qs);
}

void FrmTj::CmdPrint_Click()
{
    const bool shifts = m_SSTab1->currentIndex() == 1;
    FlexGrid *grid = shifts ? m_BctjQd : m_KqtjQd;
    if (busy() || grid->Rows() <= 1)
        return;
    WaitScope scope(this);
    ShowInResultGrid(*grid, shifts ? u"员工班次统计表"_qs : u"员工考勤统计表"_qs, this);
    m_host.SaveLogRec(shifts ? u"打印员工班次统计结果"_qs : u"打印员工考勤统计结果"_qs,
               u"共有:"_qs + QString::number(grid->Rows() - 1) + u"条信息打印或显示"_qs);
}
