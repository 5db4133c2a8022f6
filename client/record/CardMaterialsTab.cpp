#include "frmManRecord.h"

#include "CardLayout.h"
#include "DatePicker.h"
#include "RecordRules.h"

#include <RecordFields.h>
#include <WaitScope.h>

#include <CommonSub.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <RecordGrid.h>

#include <QLineEdit>

// The card's 物资领用 tab: issued materials, their settlement and the
// deposit due over all entries.

using namespace EmployeeRecord;
using namespace CardLayout;

namespace {
const QStringList kMaterialInputs = {u"Lywz"_qs, u"Lyxh"_qs, u"Lyrq"_qs,   u"Lyzt"_qs,   u"Lyje"_qs,
                                     u"Ysbzj"_qs, u"Ysje"_qs, u"Lysm"_qs,  u"Lyjb"_qs,   u"Lysl"_qs,
                                     u"Lydj"_qs,  u"Lyjsrq"_qs, u"Lyjsje"_qs, u"Lyjsr"_qs, u"Luru"_qs};
} // namespace

QWidget *frmManRecord::buildMaterialsTab()
{
    const Frame issue = {
        u"领用物资"_qs,
        {{u"物资品名"_qs, u"Lywz"_qs, Kind::Combo,
          {u"手机"_qs, u"工作服"_qs, u"笔记本电脑"_qs, u"办公小电器"_qs, u"办公用品"_qs, u"图书资料"_qs, u"电器工具"_qs}},
         {u"号码型号"_qs, u"Lyxh"_qs},
         {u"领用日期"_qs, u"Lyrq"_qs, Kind::Date},
         {u"领用状态"_qs, u"Lyzt"_qs, Kind::Combo,
          {u"领用"_qs, u"归还"_qs, u"折价赔偿"_qs, u"折价购买"_qs, u"使用中"_qs, u"报废"_qs, u"赠与"_qs}},
         {u"数量"_qs, u"Lysl"_qs},
         {u"单价"_qs, u"Lydj"_qs},
         {u"合计金额"_qs, u"Lyje"_qs},
         {u"应收保证金"_qs, u"Ysbzj"_qs},
         {u"已收金额"_qs, u"Ysje"_qs},
         {u"说明"_qs, u"Lysm"_qs, Kind::Combo,
          {u"领用，离职、调职时归还"_qs, u"领用，离职、调职时折价购买"_qs, u"领用，离职、调职时归还。缴纳折旧费"_qs,
           u"领用，必要时申请报废补发。"_qs, u"领用消耗。"_qs}},
         {u"经办人"_qs, u"Lyjb"_qs},
         {u"结算日期"_qs, u"Lyjsrq"_qs, Kind::Date},
         {u"金额"_qs, u"Lyjsje"_qs},
         {u"结算人"_qs, u"Lyjsr"_qs},
         {u"应收保证金余额"_qs, u"YsbzjYe"_qs}},
        4,
        {u"Lysl"_qs, u"Lydj"_qs}};
    QWidget *page = makeListTab(
        u"WzQd"_qs, [this] { WzQd_Click(); }, {issue},
        {{u"AddWz"_qs, u"添加纪录"_qs, u"添加员工的物资领用记录"_qs, [this] { AddWz_Click(); }},
         {u"DelWz"_qs, u"删除纪录"_qs, u"删除员工的物资领用记录"_qs, [this] { DelWz_Click(); }},
         {u"ModWz"_qs, u"结算修改"_qs, u"修改员工的物资领用记录，例如物资退回、结算等"_qs, [this] { ModWz_Click(); }}});
    auto amount = [this] {
        setInputText(u"Lyje"_qs, RecordRules::MaterialAmount(inputText(u"Lysl"_qs), inputText(u"Lydj"_qs)));
    };
    connect(ctl<QLineEdit>(u"Lysl"_qs), &QLineEdit::textChanged, this, amount);
    connect(ctl<QLineEdit>(u"Lydj"_qs), &QLineEdit::textChanged, this, amount);
    return page;
}

bool frmManRecord::materialRequired()
{
    if (inputText(u"Lywz"_qs).isEmpty() || inputText(u"Lyxh"_qs).isEmpty() || inputText(u"Lyzt"_qs).isEmpty()) {
        message(u"主要信息（物资品名，领用状态,号码型号）不能有空白！"_qs);
        return false;
    }
    // A quantity or a price that is no number would store a made-up amount;
    // a received or settled amount that is none would stand as if it were one.
    return amountsGiven({{u"数量"_qs, inputText(u"Lysl"_qs)},
                         {u"单价"_qs, inputText(u"Lydj"_qs)},
                         {u"已收金额"_qs, inputText(u"Ysje"_qs)},
                         {u"结算金额"_qs, inputText(u"Lyjsje"_qs)}});
}

bool frmManRecord::amountsGiven(const QList<std::pair<QString, QString>> &fieldTexts)
{
    const QString problem = FirstNotAnAmount(fieldTexts);
    if (problem.isEmpty())
        return true;
    message(problem, u"提示"_qs);
    return false;
}

void frmManRecord::materialTotals(bool receivedOfEntries)
{
    const FlexGrid &g = *grid(u"WzQd"_qs);
    QStringList amounts;
    QStringList received;
    for (int r = 1; r < g.Rows(); ++r) {
        amounts.append(g.TextMatrix(r, 5));
        received.append(g.TextMatrix(r, 7));
    }
    const RecordRules::DepositTotals t = RecordRules::MaterialTotals(
        amounts, receivedOfEntries ? RecordRules::MaterialTotals(received, {}).due : inputText(u"Ysje"_qs));
    setInputText(u"Ysbzj"_qs, t.due);
    setInputText(u"YsbzjYe"_qs, t.balance);
}

void frmManRecord::dropUnsettledDate(FlexGrid &g, int row)
{
    // The settlement picker starts at today: an issue still out stored with
    // that day would read as settled.
    if (!RecordRules::IssueSettled(inputText(u"Lyzt"_qs), inputText(u"Lyjsje"_qs), inputText(u"Lyjsr"_qs)))
        g.setTextMatrix(row, int(kMaterialInputs.indexOf(u"Lyjsrq"_qs)) + 1, QString());
}

void frmManRecord::materialLog(const QString &content)
{
    m_log(content, RecordRules::MaterialLogRemark(inputText(u"Lywz"_qs), inputText(u"Lyxh"_qs), inputText(u"Lysl"_qs)));
}

void frmManRecord::AddWz_Click()
{
    if (!materialRequired())
        return;
    // The log row waits: no second click nor a close reaches the card meanwhile.
    WaitScope scope(this);
    setInputText(u"Lyje"_qs, RecordRules::MaterialAmount(inputText(u"Lysl"_qs), inputText(u"Lydj"_qs)));
    FlexGrid &g = *grid(u"WzQd"_qs);
    appendPanelRow(g, kMaterialInputs);
    dropUnsettledDate(g, g.Rows() - 1);
    materialTotals();
    AutoFitColumns(g, this);
    materialLog(u"增加员工领用物资"_qs);
    setInputText(u"Lywz"_qs, {});
    setInputText(u"Lyxh"_qs, {});
}

void frmManRecord::WzQd_Click()
{
    FlexGrid &g = *grid(u"WzQd"_qs);
    if (hasEntries(g) && isEntryRow(g, g.Row()))
        copyRowToInputs(g, g.Row(), kMaterialInputs, {});
}

void frmManRecord::DelWz_Click()
{
    FlexGrid &g = *grid(u"WzQd"_qs);
    if (!hasEntries(g) || !isEntryRow(g, g.Row()))
        return;
    WaitScope scope(this);
    copyRowToInputs(g, g.Row(), kMaterialInputs, {});
    removeMovingRow(g, g.Row());
    // The boxes now hold the deleted entry, whose deposit went with it: what
    // was received is what the remaining entries hold.
    materialTotals(true);
    materialLog(u"删除员工领用物资"_qs);
}

void frmManRecord::ModWz_Click()
{
    if (!materialRequired())
        return;
    FlexGrid &g = *grid(u"WzQd"_qs);
    const int row = g.Row();
    // Without a chosen entry nothing is changed: no log, and the typed
    // entry stays in the boxes.
    if (!hasEntries(g) || !isEntryRow(g, row)) {
        message(RecordRules::kChooseMaterialRow, u"提示"_qs);
        return;
    }
    if (Prompt::show(u"要修改该行信息吗?"_qs, u"请确认"_qs, Prompt::Yes | Prompt::No, Prompt::Question, this)
        != Prompt::Yes)
        return;
    WaitScope scope(this);
    writePanelRow(g, row, kMaterialInputs);
    dropUnsettledDate(g, row);
    materialTotals();
    AutoFitColumns(g, this);
    materialLog(u"修改员工领用物资结算信息"_qs);
    setInputText(u"Lywz"_qs, {});
    setInputText(u"Lyxh"_qs, {});
}

