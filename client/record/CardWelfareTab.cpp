#include "frmManRecord.h"

#include "CardLayout.h"
#include "DatePicker.h"
#include "RecordRules.h"

#include <CommonSub.h>
#include <FlexGrid.h>

#include <QLineEdit>

// The card's 劳动保障 tab: the welfare list with its shares of the base,
// and the labour contract with its dates kept in order.

using namespace EmployeeRecord;
using namespace CardLayout;

namespace {
const QStringList kWelfareInputs = {u"Flzl"_qs, u"Flzt"_qs,   u"Flrq"_qs,   u"Fljs"_qs, u"Fldw"_qs, u"Flgr"_qs,
                                    u"FldwJe"_qs, u"FlgrJe"_qs, u"Flhj"_qs, u"Fljb"_qs, u"Luru"_qs};
const QStringList kWelfareNotCopied = {u"FldwJe"_qs, u"FlgrJe"_qs, u"Flhj"_qs};
} // namespace

QWidget *frmManRecord::buildWelfareTab()
{
    const Frame welfare = {u"福利待遇"_qs,
                           {{u"福利种类"_qs, u"Flzl"_qs, Kind::Combo,
                             {u"养老保险金"_qs, u"失业保险金"_qs, u"医疗保险金"_qs, u"住房公积金"_qs, u"员工互助金"_qs,
                              u"子女教育保险"_qs, u"意外伤害保险"_qs}},
                            {u"办理状态"_qs, u"Flzt"_qs, Kind::Combo, {u"已办理"_qs, u"无"_qs, u"过期"_qs, u"停止"_qs}},
                            {u"办理日期"_qs, u"Flrq"_qs, Kind::Date}, {u"工资基数"_qs, u"Fljs"_qs},
                            {u"单位比例"_qs, u"Fldw"_qs}, {u"个人比例"_qs, u"Flgr"_qs},
                            {u"单位负担"_qs, u"FldwJe"_qs}, {u"个人负担"_qs, u"FlgrJe"_qs},
                            {u"合计"_qs, u"Flhj"_qs}, {u"经办人"_qs, u"Fljb"_qs}},
                           4,
                           {u"Fldw"_qs, u"Flgr"_qs, u"FldwJe"_qs, u"FlgrJe"_qs}};
    const Frame contract = {u"劳动合同"_qs,
                            {{u"劳动合同"_qs, u"Ldht"_qs, Kind::Combo,
                              {u"签订"_qs, u"待签"_qs, u"到期"_qs, u"谈判"_qs, u"拒签"_qs}},
                             {u"合同号"_qs, u"Hth"_qs},
                             {u"合同生效"_qs, u"Htsx"_qs, Kind::Date},
                             {u"合同截止"_qs, u"Htjz"_qs, Kind::Date},
                             {u"合同摘要"_qs, u"Htzy"_qs},
                             {u"其它保险"_qs, u"Qtbx"_qs}},
                            4,
                            {u"Htsx"_qs, u"Htjz"_qs}};
    QWidget *page = makeListTab(
        u"Flqd"_qs, [this] { Flqd_Click(); }, {welfare, contract},
        {{u"AddFl"_qs, u"添加纪录"_qs, u"添加本员工的劳动保障信息"_qs, [this] { AddFl_Click(); }},
         {u"DelFl"_qs, u"删除纪录"_qs, u"删除员工的某个劳动保障信息"_qs, [this] { DelFl_Click(); }}});
    connect(ctl<QLineEdit>(u"Fldw"_qs), &QLineEdit::textChanged, this, [this] { welfareAmount(u"Fldw"_qs, u"FldwJe"_qs); });
    connect(ctl<QLineEdit>(u"Flgr"_qs), &QLineEdit::textChanged, this, [this] { welfareAmount(u"Flgr"_qs, u"FlgrJe"_qs); });
    // Both shares are taken of the base, so a new base alone changes them.
    connect(ctl<QLineEdit>(u"Fljs"_qs), &QLineEdit::textChanged, this, [this] {
        welfareAmount(u"Fldw"_qs, u"FldwJe"_qs);
        welfareAmount(u"Flgr"_qs, u"FlgrJe"_qs);
    });
    auto total = [this] {
        setInputText(u"Flhj"_qs, RecordRules::SumOf(inputText(u"FldwJe"_qs), inputText(u"FlgrJe"_qs)));
    };
    connect(ctl<QLineEdit>(u"FldwJe"_qs), &QLineEdit::textChanged, this, total);
    connect(ctl<QLineEdit>(u"FlgrJe"_qs), &QLineEdit::textChanged, this, total);
    connect(ctl<DatePicker>(u"Htsx"_qs), &QDateEdit::dateChanged, this, [this] { Htsx_Change(); });
    connect(ctl<DatePicker>(u"Htjz"_qs), &QDateEdit::dateChanged, this, [this] { Htjz_Change(); });
    return page;
}

void frmManRecord::Htsx_Change()
{
    keepContractInOrder(true);
}

void frmManRecord::Htjz_Change()
{
    keepContractInOrder(false);
}

void frmManRecord::keepContractInOrder(bool startChanged)
{
    if (m_loading)
        return;
    auto *sx = ctl<DatePicker>(u"Htsx"_qs);
    auto *jz = ctl<DatePicker>(u"Htjz"_qs);
    if (!sx->hasDate() || !jz->hasDate() || sx->date() <= jz->date())
        return;
    if (startChanged)
        jz->setDate(RecordRules::ContractEndAfterStartChange(sx->date(), jz->date()));
    else
        sx->setDate(RecordRules::ContractStartAfterEndChange(sx->date(), jz->date()));
}

void frmManRecord::welfareAmount(const QString &rateBox, const QString &shareBox)
{
    setInputText(shareBox, RecordRules::Contribution(inputText(u"Fljs"_qs), inputText(rateBox)));
}

void frmManRecord::AddFl_Click()
{
    if (inputText(u"Flzl"_qs).isEmpty() || inputText(u"Flzt"_qs).isEmpty()) {
        message(u"主要信息（福利种类，办理状态）不能有空白！"_qs);
        return;
    }
    // The shares and the total are amounts of the base; a text that is none
    // would stand in the list as if it were one.
    if (!amountsGiven({{u"工资基数"_qs, inputText(u"Fljs"_qs)},
                       {u"单位比例"_qs, inputText(u"Fldw"_qs)},
                       {u"个人比例"_qs, inputText(u"Flgr"_qs)},
                       {u"单位负担"_qs, inputText(u"FldwJe"_qs)},
                       {u"个人负担"_qs, inputText(u"FlgrJe"_qs)},
                       {u"合计"_qs, inputText(u"Flhj"_qs)}}))
        return;
    FlexGrid &g = *grid(u"Flqd"_qs);
    appendPanelRow(g, kWelfareInputs);
    AutoFitColumns(g, this);
    setInputText(u"Flzl"_qs, {});
    setInputText(u"Flzt"_qs, {});
}

void frmManRecord::Flqd_Click()
{
    FlexGrid &g = *grid(u"Flqd"_qs);
    if (hasEntries(g) && isEntryRow(g, g.Row()))
        copyRowToInputs(g, g.Row(), kWelfareInputs, kWelfareNotCopied);
}

void frmManRecord::DelFl_Click()
{
    FlexGrid &g = *grid(u"Flqd"_qs);
    if (!hasEntries(g) || !isEntryRow(g, g.Row()))
        return;
    copyRowToInputs(g, g.Row(), kWelfareInputs, kWelfareNotCopied);
    removeMovingRow(g, g.Row());
}

