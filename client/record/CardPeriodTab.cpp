#include "frmManRecord.h"

#include "CardLayout.h"
#include "DatePicker.h"
#include "RecordRules.h"

#include <ClientTagText.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <Numbers.h>
#include <RecordGrid.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

// The card's 考勤参数 tab: the attendance periods with their times, way
// and weekdays, and the buffer that copies them to the next employee.

using namespace EmployeeRecord;
using namespace CardLayout;

QWidget *frmManRecord::buildPeriodTab()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->addWidget(makeGrid(u"Kqsd"_qs), 1);
    auto *row = new QHBoxLayout;
    auto *info = new QGroupBox(u"班次信息"_qs, page);
    auto *g = new QGridLayout(info);
    QComboBox *bcmc = combo(u"Bcmc"_qs, {u"上午班"_qs, u"下午班"_qs, u"早班"_qs, u"晚班"_qs, u"夜班"_qs, u"全天班"_qs,
                                          u"自由班"_qs, u"加班"_qs, u"值班"_qs});
    bcmc->setEditText(u"早班"_qs);
    bcmc->setToolTip(u"上班采用的是何种班次"_qs);
    auto time = [this](const QString &name, QTime t) {
        auto *e = new QTimeEdit(t, this);
        e->setObjectName(name);
        e->setDisplayFormat(u"HH:mm:ss"_qs);
        m_controls.insert(name, e);
        return e;
    };
    QTimeEdit *kssj = time(u"Kssj"_qs, QTime(8, 0));
    kssj->setToolTip(u"请输入班次的开始时间，可以用“.”代替“:”"_qs);
    QTimeEdit *jssj = time(u"Jssj"_qs, QTime(18, 0));
    jssj->setToolTip(u"请输入班次的结束时间，可以用“.”代替“:”"_qs);
    QLineEdit *qqzs = lineEdit(u"Qqzs"_qs, u"缺勤的总天数"_qs);
    qqzs->setText(u"0"_qs);
    QLineEdit *tqsj = lineEdit(u"Tqsj"_qs, u"上班时打卡者所能提前的最长时间"_qs);
    tqsj->setText(u"30"_qs);
    QLineEdit *ycsj = lineEdit(u"Ycsj"_qs, u"员工下班时打卡所推迟的最晚时间"_qs);
    ycsj->setText(u"30"_qs);
    addPairs(g,
             {{u"班次名称"_qs, bcmc}, {u"缺勤折算(天)"_qs, qqzs}, {u"开始时间"_qs, kssj},
              {u"可提前(分钟)"_qs, tqsj}, {u"结束时间"_qs, jssj}, {u"可延迟(分钟)"_qs, ycsj}},
             2);
    row->addWidget(info, 2);
    auto *way = new QGroupBox(u"考勤方式"_qs, page);
    auto *wv = new QVBoxLayout(way);
    const QList<QPair<QString, QString>> ways = {{u"常规"_qs, u"规定每天必须考勤的班次"_qs},
                                                 {u"时间"_qs, u"规定每天工作够一定时间的考勤"_qs},
                                                 {u"倒班"_qs, u"每天任意登记某一个班次的考勤"_qs},
                                                 {u"登记"_qs, u"不定期,不定时,随意纪录上下班的考勤"_qs}};
    for (const auto &[caption, tip] : ways) {
        auto *r = new QRadioButton(caption, way);
        r->setToolTip(tip);
        r->setObjectName(u"Kqfs"_qs + QString::number(m_kqfs.size()));
        m_kqfs.append(r);
        wv->addWidget(r);
    }
    m_kqfs[0]->setChecked(true);
    row->addWidget(way);
    auto *week = new QGroupBox(u"星期设定"_qs, page);
    auto *wg = new QGridLayout(week);
    const QStringList days = {u"一"_qs, u"二"_qs, u"三"_qs, u"四"_qs, u"五"_qs, u"六"_qs, u"日"_qs};
    const QStringList dayNames = {u"一"_qs, u"二"_qs, u"三"_qs, u"四"_qs, u"五"_qs, u"六"_qs, u"日"_qs};
    for (int i = 0; i < 7; ++i) {
        auto *c = new QCheckBox(days[i], week);
        c->setObjectName(u"Xq"_qs + QString::number(i));
        c->setToolTip(u"定义本考勤时段对星期"_qs + dayNames[i] + u"有效"_qs);
        c->setChecked(i < 5);
        m_xq.append(c);
        wg->addWidget(c, i / 4, i % 4);
    }
    row->addWidget(week);
    v->addLayout(row);
    v->addLayout(makeButtonRow(
        {{u"TjSd"_qs, u"增加时段"_qs, u"按照当前详细参数信息增加一个时段设定。"_qs, [this] { TjSd_Click(); }},
         {u"ScSd"_qs, u"删除时段"_qs, u"删除当前清单中选中的时段信息。"_qs, [this] { ScSd_Click(); }},
         {u"Qksd"_qs, u"清空时段"_qs, u"删除当前清单中所有的时段信息。"_qs, [this] { Qksd_Click(); }},
         {u"KbSd"_qs, u"复制时段"_qs, u"保存当前时段设定，用于其它员工设定的时候快速粘贴。"_qs, [this] { KbSd_Click(); }},
         {u"ZtSd"_qs, u"粘贴时段"_qs, u"将已经保存到缓冲区的时段信息复制到当前清单中。"_qs, [this] { ZtSd_Click(); }}}));
    return page;
}

void frmManRecord::TjSd_Click()
{
    FlexGrid &g = *grid(u"Kqsd"_qs);
    const QString name = inputText(u"Bcmc"_qs);
    if (name.isEmpty()) {
        message(u"信息项不能空白"_qs);
        return;
    }
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, 1) == name) {
            message(u"班次名称不能相同！"_qs, u"错误名称"_qs);
            return;
        }
    }
    const QString problem =
        RecordRules::PeriodNumbersProblem(inputText(u"Qqzs"_qs), inputText(u"Tqsj"_qs), inputText(u"Ycsj"_qs));
    if (!problem.isEmpty()) {
        message(problem, u"提示"_qs);
        return;
    }
    appendPanelRow(g, {u"Bcmc"_qs, u"Qqzs"_qs, u"Kssj"_qs, u"Tqsj"_qs, u"Jssj"_qs, u"Ycsj"_qs});
    const int row = g.Rows() - 1;
    AutoFitColumns(g, this);
    for (QRadioButton *r : m_kqfs) {
        if (r->isChecked()) {
            g.setTextMatrix(row, 7, r->text());
            break;
        }
    }
    QList<bool> ticked;
    for (QCheckBox *c : m_xq)
        ticked.append(c->isChecked());
    g.setTextMatrix(row, 8, RecordRules::WeekMask(ticked));
}

void frmManRecord::ScSd_Click()
{
    FlexGrid &g = *grid(u"Kqsd"_qs);
    if (!hasEntries(g))
        return;
    const int row = g.Row();
    if (!isEntryRow(g, row)) {
        message(u"请从最后一条开始删除"_qs);
        return;
    }
    copyRowToInputs(g, row, {u"Bcmc"_qs, u"Qqzs"_qs, u"Kssj"_qs, u"Tqsj"_qs, u"Jssj"_qs, u"Ycsj"_qs}, {});
    for (QRadioButton *r : m_kqfs)
        if (r->text() == g.TextMatrix(row, 7))
            r->setChecked(true);
    const QString mask = g.TextMatrix(row, 8);
    for (int k = 0; k < m_xq.size(); ++k)
        m_xq[k]->setChecked(NumberValue(mask.mid(k, 1)) != 0);
    DeleteGridRow(g, row, 0);
}

void frmManRecord::Qksd_Click()
{
    grid(u"Kqsd"_qs)->setRows(1);
}

void frmManRecord::KbSd_Click()
{
    const FlexGrid &g = *grid(u"Kqsd"_qs);
    QString buffer;
    for (int r = 1; r < g.Rows(); ++r)
        buffer = ClientSetTagValue(buffer, QString::number(r), GridRowToRecord(g, r));
    s_periodBuffer = buffer;
}

void frmManRecord::ZtSd_Click()
{
    if (s_periodBuffer.isEmpty())
        return;
    FlexGrid &g = *grid(u"Kqsd"_qs);
    for (int n = 1; n <= 100; ++n) {
        const QString entry = ClientGetTagValue(s_periodBuffer, QString::number(n));
        if (entry.isEmpty())
            break;
        AppendRecordRow(entry, g);
        g.setTextMatrix(g.Rows() - 1, 0, EntryName(g.Rows() - 1));
    }
}

