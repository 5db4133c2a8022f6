#include "DayProcessing.h"

#include "DayCheckRules.h"
#include "DayCheckStore.h"

#include <Clock.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <QueryText.h>
#include <RecordGrid.h>
#include <WaitScope.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

void Yield() { QCoreApplication::processEvents(); }

// A held grid's progress: the rows in view widened where a text would be
// cut, then painted.
void ShowProgress(FlexGrid &grid, GridPaintHold &hold)
{
    const auto [first, end] = RowsInView(grid);
    WidenColumnsToRows(grid, first, end);
    hold.progress();
}

// The list position of a combo box's text: the current entry when the text
// is its own, else the first entry of that text, -1 for a typed text that is
// in no entry.
int ListPos(const QComboBox *box)
{
    const QString text = box->currentText();
    if (box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == text)
        return box->currentIndex();
    return box->findText(text, Qt::MatchExactly);
}

void SetListPos(QComboBox *box, int pos)
{
    box->setCurrentIndex(pos);
    if (pos < 0 && box->isEditable())
        box->setEditText(QString());
}

} // namespace

// The run guard of one handler and its hold on the window's wait.
class DayProcessing::Run
{
public:
    explicit Run(DayProcessing &p) : m_p(p), m_entered(!p.m_running)
    {
        if (!m_entered)
            return;
        p.m_running = true;
        m_scope.emplace(p.c.window);
    }
    ~Run()
    {
        if (!m_entered)
            return;
        m_p.m_running = false;
        m_scope.reset();
        if (m_p.c.runEnded)
            m_p.c.runEnded();
    }
    explicit operator bool() const { return m_entered; }
    // The window's content changed (or the window went) since the run began:
    // what the run read no longer stands for what the window shows.
    bool stale() const { return m_scope && m_scope->stale(); }

private:
    DayProcessing &m_p;
    bool m_entered;
    std::optional<WaitScope> m_scope;
};

DayProcessing::DayProcessing(DayCheckControls controls, QObject *parent) : QObject(parent), c(std::move(controls)) {}

void DayProcessing::bind()
{
    auto on = [this](QAbstractButton *b, void (DayProcessing::*handler)()) {
        if (b)
            connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(c.AutoChk, &DayProcessing::AutoChk_Click);
    on(c.MakeQq, &DayProcessing::MakeQq_Click);
    on(c.FreshTj, &DayProcessing::FreshTj_Click);
    on(c.SaveTj, &DayProcessing::SaveTj_Click);
    on(c.AddQq, &DayProcessing::AddQq_Click);
    on(c.DelQq, &DayProcessing::DelQq_Click);
    if (c.KqqqQd)
        connect(c.KqqqQd, &FlexGrid::clicked, this, &DayProcessing::KqqqQd_Click);
    if (c.YgBh) {
        connect(c.YgBh, &QComboBox::currentIndexChanged, this, &DayProcessing::YgBh_Change);
        connect(c.YgBh, &QComboBox::editTextChanged, this, &DayProcessing::YgBh_Change);
    }
    if (c.YgXm) {
        connect(c.YgXm, &QComboBox::currentIndexChanged, this, &DayProcessing::YgXm_Change);
        connect(c.YgXm, &QComboBox::editTextChanged, this, &DayProcessing::YgXm_Change);
    }
}

void DayProcessing::status(const QString &text)
{
    if (c.StatusBar1)
        c.StatusBar1->showMessage(text);
}

void DayProcessing::log(const QString &content, const QString &remark)
{
    if (c.saveLog)
        c.saveLog(content, remark);
}

QString DayProcessing::kqxxPath() const { return c.setting ? c.setting(u"KqxxPath"_s) : QString(); }
QString DayProcessing::today() const { return Clock::today().toString(u"yyyy-MM-dd"_s); }
QString DayProcessing::operatorName() const { return c.operatorName ? c.operatorName() : QString(); }

void DayProcessing::fit(FlexGrid &grid)
{
    if (c.fitColumns)
        c.fitColumns(grid);
    else
        AutoFitColumns(grid, c.window);
}

bool DayProcessing::saveAbsences(const QString &date)
{
    status(u"更新缺勤记录..."_s);
    const bool saved = SaveQqQd(*c.KqqqQd, kqxxPath(), date);
    status(QString());
    return saved;
}

// The colouring moves the cursor to every cell it tints, and each move
// scrolled the shown grid; held, the grid scrolls and paints once at the end.
void DayProcessing::ColorKqQd()
{
    GridPaintHold hold(*c.Kqqd);
    ::ColorKqQd(*c.Kqqd, Yield);
}

void DayProcessing::ColorQqQd()
{
    GridPaintHold hold(*c.KqqqQd);
    ::ColorQqQd(*c.KqqqQd, Yield);
}

void DayProcessing::AutoChk_Click()
{
    if (!mayRevise())
        return;
    Run run(*this);
    if (!run)
        return;
    // The marks are made in the grid as the passes find them (a later pass
    // reads them) and stored together once they are all made, so the check
    // waits for the server twice, not twice a mark. The grid is shown as
    // progress, not repainted inside the wait, each mark widens only its own
    // row's columns, and the grid is fitted once to all of them at the end,
    // which a refit of every row after each mark gave as well.
    GridPaintHold hold(*c.Kqqd, kGridProgressPaintMs);
    const bool together = c.markKqRow && c.storeKqMarks;
    const int marks = AutoCheckPunches(
        *c.Kqqd,
        [this, &run, &hold, together](int r) {
            // Rows of other content are not the rows this check sorted.
            if (run.stale())
                return;
            c.Kqqd->setRow(r);
            if (together)
                c.markKqRow(r);
            else if (c.SetKqCell)
                c.SetKqCell(r, PunchCol::Bj);
            hold.progress();
        },
        Yield);
    // Stored by their punches' keys, so also when the grid has changed
    // since: they were made on the rows the check sorted.
    if (together)
        c.storeKqMarks();
    if (marks > 0 && !run.stale())
        fit(*c.Kqqd);
    log(u"自动检查考勤记录操作"_s, c.LstLb ? c.LstLb->text() : QString());
}

void DayProcessing::MakeQq_Click()
{
    if (!mayRevise())
        return;
    Run run(*this);
    if (!run)
        return;
    if (Prompt::show(u"本操作将清除原来的已经产生的缺勤信息，包括数据库中的纪录！真的要继续吗?"_s, u"慎重确认"_s,
                     Prompt::Yes | Prompt::No)
            != Prompt::Yes
        || run.stale())
        return;
    const QString date = c.Qqrq->text();
    status(u"分析考勤数据，生成缺勤记录..."_s);
    const DayLimits limits{c.CdXe->text(), c.ZtXe->text(), c.QsLb->currentText(), operatorName(), today()};
    // The list grows without a paint inside every wait; the progress shown
    // is the rows in view, widened where a new text would be cut (a refit
    // of every row took longer the more rows each step had).
    GridPaintHold holdAbsences(*c.KqqqQd, kGridProgressPaintMs);
    PacedColumnFit fitAbsences([&] { ShowProgress(*c.KqqqQd, holdAbsences); });
    const bool adjusted = GenerateAbsences(
        *c.KqsdQd, *c.Kqqd, *c.KqqqQd, limits,
        [this, &run](int) {
            if (c.SaveKqRec && !run.stale())
                c.SaveKqRec();
        },
        [&fitAbsences] {
            Yield();
            fitAbsences();
        });
    if (run.stale())
        return;
    fit(*c.KqqqQd);
    ColorQqQd();
    const bool saved = saveAbsences(date);
    status(QString());
    if (saved)
        log(u"处理某天缺勤记录操作"_s, date + u"当天缺勤数据"_s);
    if (adjusted)
        Prompt::show(u"部分考勤班次进行了自适应调整，请重新进行本操作，并随即执行统计分析处理！"_s, u"提示"_s);
}

void DayProcessing::FreshTj_Click()
{
    Run run(*this);
    if (!run)
        return;
    status(u"计算统计考勤数据..."_s);
    const QString date = c.Qqrq->text();
    c.Jgrq->setText(date);
    c.BcRq->setText(date);
    if (c.LstJg)
        c.LstJg->setText(u"（"_s + date + u"）"_s + u" 考勤统计结果清单"_s);
    if (c.LstBc)
        c.LstBc->setText(u"（"_s + date + u"）"_s + u" 考勤班次数据清单"_s);
    const DayLimits limits{c.CdXe->text(), c.ZtXe->text(), c.QsLb->currentText(), operatorName(), today()};
    GridPaintHold holdStatistics(*c.KqtjQd, kGridProgressPaintMs), holdShifts(*c.KqbcQd, kGridProgressPaintMs),
        holdPunches(*c.Kqqd, kGridProgressPaintMs);
    PacedColumnFit fitStatistics([&] {
        ShowProgress(*c.KqtjQd, holdStatistics);
        ShowProgress(*c.KqbcQd, holdShifts);
        holdPunches.progress();
    });
    ComputeDayStatistics(
        *c.KqsdQd, *c.Kqqd, *c.KqqqQd, *c.KqtjQd, *c.KqbcQd, limits,
        [] { Prompt::show(u"班次种类太多？大于5种！"_s, u"改进班次设定"_s); }, Yield,
        [&fitStatistics] {
            Yield();
            fitStatistics();
        });
    status(QString());
    // Figures of grids that were switched under the run must not be offered
    // for saving under this date.
    if (run.stale())
        return;
    fit(*c.KqtjQd);
    fit(*c.KqbcQd);
    if (c.SaveTj && (!c.AddQq || c.AddQq->isEnabled()))
        c.SaveTj->setEnabled(true);
    log(u"生成某天统计处理记录操作"_s, c.Jgrq->text() + u"当天统计数据"_s);
}

void DayProcessing::SaveTj_Click()
{
    const QString date = c.Jgrq->text();
    if (date.size() != 10 || !mayRevise())
        return;
    Run run(*this);
    if (!run)
        return;
    if (Prompt::show(u"本操作将清除原来的已经产生的该日考勤统计信息！真的要继续吗?"_s, u"慎重确认"_s,
                     Prompt::Yes | Prompt::No)
        != Prompt::Yes
        || run.stale())
        return;
    if (c.SaveTj)
        c.SaveTj->setEnabled(false);
    status(u"保存考勤统计信息..."_s);
    // Only a save that stored both lists is logged; after a failure the
    // figures are still on screen and can be saved again.
    if (SaveDayStatistics(*c.KqtjQd, *c.KqbcQd, c.setting ? c.setting(u"KqtjLj"_s) : QString(), date))
        log(u"保存某天统计处理记录操作"_s, date + u"当天统计数据"_s);
    else if (c.SaveTj)
        c.SaveTj->setEnabled(true);
    status(QString());
}

void DayProcessing::KqqqQd_Click(int row, int col)
{
    // A sort or an edit in the middle of a run would shift the rows the run
    // is filling and storing.
    if (m_running)
        return;
    FlexGrid &g = *c.KqqqQd;
    SortByClickedHeader(g);
    if (mayRevise() && (!c.AddQq || c.AddQq->isEnabled()))
        SetQqCell(row, col);
    if (g.TopRow() < g.Rows() - 1)
        g.setTopRow(g.TopRow() + 1);
}

void DayProcessing::SetQqCell(int r, int col)
{
    FlexGrid &g = *c.KqqqQd;
    if (r <= 0 || r >= g.Rows() || !mayRevise())
        return;
    Run run(*this);
    if (!run)
        return;
    QString value;
    switch (col) {
    case AbsenceCol::Qqlb:
        value = SafeConditionValue(c.Qqlb->currentText());
        if (value.isEmpty()) {
            Prompt::show(u"请先选择一种缺勤类别，再执行点击修改状态功能"_s, u"操作无效"_s);
            return;
        }
        break;
    case AbsenceCol::Qqzs:
        value = AbsenceAmountText(c.Qqzs->text(), g.TextMatrix(r, AbsenceCol::Qqlb));
        c.Qqzs->setText(value);
        break;
    case AbsenceCol::Qqsm:
        // Typed free text becomes a field value: its angle brackets would
        // end the field early.
        value = SafeConditionValue(c.Qqsm->text());
        if (value.isEmpty()) {
            Prompt::show(u"请先输入缺勤修订说明信息，再执行点击修改说明功能，将输入的说明信息填入记录单元中"_s,
                         u"操作无效"_s);
            return;
        }
        break;
    default:
        return;
    }
    if (value == g.TextMatrix(r, col))
        return;
    g.setTextMatrix(r, col, value);
    g.setTextMatrix(r, AbsenceCol::Xdr, operatorName());
    g.setTextMatrix(r, AbsenceCol::Xdrq, today());
    g.setRow(r);
    SaveQqRec(g, kqxxPath(), c.Qqrq->text());
    if (!run.stale())
        FitColumnsToChangedRow(g, r);
}

void DayProcessing::AddQq_Click()
{
    if (!mayRevise())
        return;
    // Typed texts become field values (and the log's remark): their angle
    // brackets would end a field early.
    const QString bh = c.YgBh->currentText(), xm = c.YgXm->currentText(),
                  lb = SafeConditionValue(c.Qqlb->currentText()), zs = SafeConditionValue(c.Qqzs->text()),
                  sm = SafeConditionValue(c.Qqsm->text()), bc = SafeConditionValue(c.Qqbc->currentText());
    const int pos = ListPos(c.YgBh);
    if (bh.isEmpty() || xm.isEmpty() || lb.isEmpty() || zs.isEmpty() || sm.isEmpty() || bc.isEmpty() || pos < 0
        || pos != ListPos(c.YgXm)) {
        Prompt::show(u"各项信息均不能为空"_s);
        return;
    }
    Run run(*this);
    if (!run)
        return;
    const QString date = c.Qqrq->text();
    FlexGrid &g = *c.KqqqQd;
    g.setRows(g.Rows() + 1);
    const int r = g.Rows() - 1;
    const QString cells[] = {QString::number(r), bh, xm, bc, lb, zs, sm, operatorName(), today()};
    for (int col = 0; col < 9; ++col)
        g.setTextMatrix(r, col, cells[col]);
    fit(g);
    ColorQqQd();
    if (saveAbsences(date))
        log(u"手工增加处理缺勤记录操作"_s, bh + u":"_s + lb + u", 折算:"_s + zs);
}

void DayProcessing::DelQq_Click()
{
    if (!mayRevise())
        return;
    Run run(*this);
    if (!run)
        return;
    const QString date = c.Qqrq->text();
    FlexGrid &g = *c.KqqqQd;
    const int r = g.Row();
    if (r > 0 && r < g.Rows()) {
        c.YgBh->setCurrentIndex(c.YgBh->findText(g.TextMatrix(r, AbsenceCol::YgBh), Qt::MatchExactly));
        if (c.YgBh->isEditable())
            c.YgBh->setEditText(g.TextMatrix(r, AbsenceCol::YgBh));
        YgBh_Change();
        c.Qqbc->setCurrentIndex(c.Qqbc->findText(g.TextMatrix(r, AbsenceCol::Bcmc), Qt::MatchExactly));
        if (c.Qqbc->isEditable())
            c.Qqbc->setEditText(g.TextMatrix(r, AbsenceCol::Bcmc));
        const QString lb = g.TextMatrix(r, AbsenceCol::Qqlb);
        c.Qqlb->setCurrentIndex(c.Qqlb->findText(lb, Qt::MatchExactly));
        if (c.Qqlb->isEditable())
            c.Qqlb->setEditText(lb);
        c.Qqzs->setText(g.TextMatrix(r, AbsenceCol::Qqzs));
        c.Qqsm->setText(g.TextMatrix(r, AbsenceCol::Qqsm));
        if (g.Rows() == 2) {
            for (int col = 0; col < g.Cols(); ++col)
                g.setTextMatrix(1, col, QString());
        } else {
            DeleteGridRow(g, r, AbsenceCol::Xh);
        }
    }
    fit(g);
    ColorQqQd();
    if (saveAbsences(date))
        log(u"手工删除缺勤记录操作"_s,
            u"删除的内容："_s + c.YgBh->currentText() + u":"_s + c.Qqlb->currentText() + u", 折算:"_s + c.Qqzs->text());
}

void DayProcessing::YgBh_Change() { keepInStep(c.YgBh, c.YgXm); }
void DayProcessing::YgXm_Change() { keepInStep(c.YgXm, c.YgBh); }

void DayProcessing::keepInStep(const QComboBox *from, QComboBox *to)
{
    if (m_syncing)
        return;
    m_syncing = true;
    SetListPos(to, ListPos(from));
    m_syncing = false;
    LoadQqbc();
}

void DayProcessing::LoadQqbc()
{
    c.Qqbc->clear();
    const QString bh = c.YgBh->currentText(), xm = c.YgXm->currentText();
    const FlexGrid &p = *c.KqsdQd;
    for (int i = 1; i < p.Rows(); ++i)
        if (p.TextMatrix(i, PeriodCol::YgBh) == bh && p.TextMatrix(i, PeriodCol::Xm) == xm
            && !p.TextMatrix(i, PeriodCol::Yx).isEmpty())
            c.Qqbc->addItem(p.TextMatrix(i, PeriodCol::Bcmc));
    c.Qqbc->setCurrentIndex(-1);
}
