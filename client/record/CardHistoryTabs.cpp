#include "frmManRecord.h"

#include "CardLayout.h"
#include "DatePicker.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <RecordGrid.h>

#include <QTabWidget>

// The card's five history lists (个人简历, 培训信息, 工作经历, 奖惩纪录,
// 家庭情况): one table says each list's inputs, buttons and rules, and one
// builder makes its tab.

using namespace EmployeeRecord;
using namespace CardLayout;

namespace {

const QStringList kTitles = {u"技术员"_qs, u"中级技术员"_qs, u"高级技术员"_qs, u"助理工程师"_qs, u"工程师"_qs,
                             u"高级工程师"_qs, u"教授"_qs, u"副教授"_qs, u"讲师"_qs, u"助教"_qs};
const QStringList kAwards = {u"先进员工"_qs, u"技术标兵"_qs, u"优秀团员"_qs, u"优秀党员"_qs, u"劳动模范"_qs,
                             u"科技进步奖"_qs, u"发明奖"_qs, u"创新奖"_qs, u"严重警告"_qs};
const QStringList kAwardLevels = {u"小组级"_qs, u"部门级"_qs, u"公司级"_qs, u"县级"_qs, u"市级"_qs, u"省级"_qs,
                                  u"部级"_qs, u"国家级"_qs};
const QStringList kRelations = {u"丈夫"_qs, u"妻子"_qs, u"父亲"_qs, u"母亲"_qs, u"爷爷"_qs, u"奶奶"_qs, u"婶婶"_qs,
                                u"叔叔"_qs, u"儿子"_qs, u"女儿"_qs};
const QString kAllRequired = u"各项信息不能有空白！"_qs;

// One history list: its tab, the input panel under the grid, a field beside
// the buttons, and what an add needs and empties.
struct HistoryTab
{
    QString grid;
    QString caption;
    Frame frame;
    QPair<QString, QString> add; // button name and caption
    QPair<QString, QString> del;
    Input beside;
    QStringList required;
    QString requiredMessage;
    QStringList emptied;
    bool refuseEmptyDelete = false;
    QList<std::pair<QString, QString>> amounts; // (field, input)
};

const QList<HistoryTab> &HistoryTabs()
{
    static const QList<HistoryTab> tabs = {
        {u"Grjl"_qs, u"个人简历"_qs,
         {u"个人历史简历"_qs,
          {{u"开始时间"_qs, u"Lsks"_qs, Kind::Date}, {u"结束时间"_qs, u"Lsjs"_qs, Kind::Date},
           {u"相关单位"_qs, u"Grdw"_qs}, {u"地点"_qs, u"Grdwdd"_qs}, {u"经历说明"_qs, u"Grjlxxsm"_qs},
           {u"证明人"_qs, u"Grxxzm"_qs}}},
         {u"AddJl"_qs, u"添加简历"_qs}, {u"DelJl"_qs, u"删除简历"_qs}, {},
         {u"Grdw"_qs, u"Grdwdd"_qs, u"Grjlxxsm"_qs}, kAllRequired,
         {u"Grdw"_qs, u"Grdwdd"_qs, u"Grjlxxsm"_qs, u"Grxxzm"_qs}},
        {u"Pxjl"_qs, u"培训信息"_qs,
         {u"培训信息"_qs,
          {{u"培训时间"_qs, u"Pxsj"_qs, Kind::Date}, {u"培训单位"_qs, u"Grpxdw"_qs}, {u"证书证明"_qs, u"Grzszm"_qs},
           {u"证书编号"_qs, u"GrZsbh"_qs}, {u"培训状态"_qs, u"Grpxzt"_qs, Kind::Combo, {u"有效"_qs, u"过期"_qs}},
           {u"培训费用(元)"_qs, u"Grpxf"_qs}, {u"培训时数"_qs, u"Grpxs"_qs}, {u"培训说明"_qs, u"Grpxsm"_qs}}},
         {u"AddPxjl"_qs, u"添加培训"_qs}, {u"DelPxjl"_qs, u"删除培训"_qs},
         {u"岗前培训"_qs, u"Gqpx"_qs, Kind::Combo, {u"待培训"_qs, u"培训中"_qs, u"已培训"_qs}},
         {u"Grpxdw"_qs, u"Grpxf"_qs, u"Grpxs"_qs, u"Grpxsm"_qs}, u"各项信息不能为空"_qs,
         {u"Grpxdw"_qs, u"Grzszm"_qs, u"Grpxf"_qs, u"Grpxs"_qs, u"Grpxsm"_qs}, true,
         // A fee or hours that is no number would stand in the list as if it were one.
         {{u"培训费用"_qs, u"Grpxf"_qs}, {u"培训时数"_qs, u"Grpxs"_qs}}},
        {u"Gzjl"_qs, kWorkTabName,
         {u"工作经历"_qs,
          {{u"工作开始"_qs, u"Gzsj"_qs, Kind::Date}, {u"工作单位"_qs, u"Ydw"_qs}, {u"工作部门"_qs, u"Grszbm"_qs},
           {u"当时职务"_qs, u"Grzw"_qs, Kind::Combo}, {u"当时职称"_qs, u"Cobzc"_qs, Kind::Combo, kTitles},
           {u"经历说明"_qs, u"Grjlsm"_qs}, {u"证明人"_qs, u"Grjlzm"_qs}, {u"调入部门"_qs, u"Drbm"_qs},
           {u"调入岗位"_qs, u"Drzw"_qs}}},
         {u"AddGzjl"_qs, u"添加经历"_qs}, {u"DelGzjl"_qs, u"删除经历"_qs}, {},
         {u"Grszbm"_qs, u"Grzw"_qs, u"Cobzc"_qs, u"Grjlsm"_qs}, kAllRequired,
         {u"Grszbm"_qs, u"Grzw"_qs, u"Cobzc"_qs, u"Grjlsm"_qs, u"Grjlzm"_qs}},
        {u"Jcjl"_qs, u"奖惩纪录"_qs,
         {u"奖惩信息"_qs,
          {{u"获得时间"_qs, u"Hjsj"_qs, Kind::Date}, {u"奖惩名称"_qs, u"Jcmc"_qs, Kind::Combo, kAwards},
           {u"奖惩级别"_qs, u"Jcjb"_qs, Kind::Combo, kAwardLevels}, {u"奖惩单位"_qs, u"Jcdw"_qs},
           {u"奖惩说明"_qs, u"Jcsm"_qs}, {u"证明人"_qs, u"Jczm"_qs}}},
         {u"AddJc"_qs, u"添加纪录"_qs}, {u"DelJc"_qs, u"删除纪录"_qs}, {},
         {u"Jcjb"_qs, u"Jcdw"_qs, u"Jcsm"_qs}, kAllRequired, {u"Jcmc"_qs, u"Jcjb"_qs, u"Jcdw"_qs, u"Jcsm"_qs}},
        {u"Jtqk"_qs, u"家庭情况"_qs,
         {u"家庭成员"_qs,
          {{u"关系"_qs, u"Qsgx"_qs, Kind::Combo, kRelations}, {u"亲属姓名"_qs, u"Qsxm"_qs},
           {u"出生年月"_qs, u"Qssr"_qs}, {u"文化程度"_qs, u"Qswh"_qs, Kind::Combo, kEducation},
           {u"个人情况"_qs, u"Qsqk"_qs}}},
         {u"AddQs"_qs, u"添加纪录"_qs}, {u"DelQs"_qs, u"删除纪录"_qs},
         {u"婚姻状态"_qs, u"Hyzt"_qs, Kind::Combo, {u"未婚"_qs, u"已婚"_qs, u"离异"_qs, u"鳏寡"_qs, u"其他"_qs}},
         {u"Qsgx"_qs, u"Qsxm"_qs}, u"主要信息（关系、姓名）不能有空白！"_qs, {u"Qsgx"_qs, u"Qsxm"_qs, u"Qssr"_qs}},
    };
    return tabs;
}

} // namespace

void frmManRecord::addHistoryTab(const QString &gridName)
{
    for (const HistoryTab &tab : HistoryTabs()) {
        if (tab.grid != gridName)
            continue;
        // The field beside the buttons is made first, as the card always made it.
        QWidget *beside = tab.beside.name.isEmpty() ? nullptr : makeFieldBox(tab.beside);
        QWidget *page = makeListTab(gridName, [this, gridName] { historyRowClick(gridName); }, {tab.frame},
                                    {{tab.add.first, tab.add.second, {}, [this, gridName] { historyAdd(gridName); }},
                                     {tab.del.first, tab.del.second, {}, [this, gridName] { historyDelete(gridName); }}},
                                    beside);
        HistoryPanel p;
        for (const Input &input : tab.frame.inputs)
            p.inputs.append(input.name);
        p.inputs.append(u"Luru"_qs);
        p.required = tab.required;
        p.requiredMessage = tab.requiredMessage;
        p.emptied = tab.emptied;
        p.refuseEmptyDelete = tab.refuseEmptyDelete;
        p.amounts = tab.amounts;
        m_panels.insert(gridName, p);
        m_tab->addTab(page, tab.caption);
    }
}

void frmManRecord::historyAdd(const QString &gridName)
{
    const HistoryPanel &p = m_panels[gridName];
    FlexGrid &g = *grid(gridName);
    if (gridName == u"Grjl"
        && ctl<DatePicker>(u"Lsks"_qs)->date() > ctl<DatePicker>(u"Lsjs"_qs)->date()) {
        message(u"时间设定错误！"_qs, u"请更正"_qs);
        return;
    }
    for (const QString &r : p.required) {
        if (inputText(r).isEmpty()) {
            message(p.requiredMessage);
            return;
        }
    }
    QList<std::pair<QString, QString>> amounts;
    for (const auto &[field, input] : p.amounts)
        amounts.append({field, inputText(input)});
    if (!amountsGiven(amounts))
        return;
    appendPanelRow(g, p.inputs);
    AutoFitColumns(g, this);
    for (const QString &e : p.emptied)
        setInputText(e, QString());
}

void frmManRecord::historyRowClick(const QString &gridName)
{
    FlexGrid &g = *grid(gridName);
    if (hasEntries(g) && isEntryRow(g, g.Row()))
        copyRowToInputs(g, g.Row(), m_panels[gridName].inputs, {});
}

void frmManRecord::historyDelete(const QString &gridName)
{
    const HistoryPanel &p = m_panels[gridName];
    FlexGrid &g = *grid(gridName);
    if (!hasEntries(g)) {
        if (p.refuseEmptyDelete)
            message(u"不能删除"_qs);
        return;
    }
    if (!isEntryRow(g, g.Row()))
        return;
    copyRowToInputs(g, g.Row(), p.inputs, {});
    removeMovingRow(g, g.Row());
}

