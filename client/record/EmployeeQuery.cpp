#include "EmployeeQuery.h"

#include "EmployeeRecord.h"

#include <CmnGrd.h>
#include <CmnQuery.h>
#include <CmnSubQuery.h>
#include <FlexGrid.h>
#include <FrmYgxx.h>
#include <Prompt.h>
#include <ServApiCommands.h>
#include <StaffData.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QWidget>

namespace EmployeeQuery {

namespace {

QStringList split(const QString &s)
{
    return s.split(u',');
}

// The builder set up for one query; returns its conditions, "" when the
// operator closed it without searching.
QString askConditions(const QString &caption, const QStringList &fields, const QString &recordNameField,
                      QWidget *owner)
{
    CmnQuery &q = CmnQuery::instance();
    q.DateFrm()->setEnabled(false);
    const QDate today = QDate::currentDate();
    q.StDay()->setDate(QDate(today.year(), today.month(), 1));
    q.EndDay()->setDate(today);
    if (owner)
        q.setWindowIcon(owner->windowIcon());
    q.setWindowTitle(caption);
    q.Fld()->clear();
    q.Fld()->addItem(fields.first());
    q.setFldTag(recordNameField);
    q.Fld()->addItems(fields.mid(1));
    q.showModal(owner);
    return q.Tag();
}

void prepareResult(const QStringList &headers)
{
    CmnGrd &g = CmnGrd::instance();
    g.setDblClkIgnore(1);
    g.openForSearch();
    FlexGrid &grd = *g.Grd();
    grd.Clear();
    grd.setCols(int(headers.size()));
    grd.setRows(1);
    for (int c = 0; c < headers.size(); ++c)
        grd.setTextMatrix(0, c, headers[c]);
}

void showResult(qint16 Cflg, QWidget *owner)
{
    CmnGrd &g = CmnGrd::instance();
    ShowSearchResult(Cflg, owner, kNothingFoundTitle);
    g.Unload();
    CmnQuery::instance().Unload();
}

} // namespace

const QStringList &CurrentConditionFields()
{
    static const QStringList f = split(
        u"记录名,编号,工号,姓名,职务,所在部门,兼职职务1,兼职部门1,兼职职务2,兼职部门2,状态,毕业院校,学历学位,证书编号,专业,"
        "职称,外语语种,身份证号,参加工作,下岗失业证,驾驶技能,生日,籍贯,政治面貌,身高,体重,性别,婚姻状态,视力,民族,血型,"
        "邮政编码,通讯地址,联系电话,个人电邮,身体情况,先天疾患,其他情况,照片,识别卡号,考勤时段,工作经历,培训简历,奖惩纪录,"
        "家庭情况,劳动保障,其它保险,物资领用,证明人,录入员,开始时间,结束时间,培训时间,培训单位,培训内容,证书证明,培训费用,"
        "班次名称,考勤方式,家庭住址,住宅电话,个人QQ,户口地址,入党团时间,服役情况,复转时间,外语级别,取证时间,业务专长,岗前培训,"
        "劳动合同,劳动合同号,合同生效,合同截止,合同摘要,应收保证金,已收保证金,应收保证金余额"_qs);
    return f;
}

const QStringList &CurrentResultHeaders()
{
    static const QStringList h = split(
        u"编号,工号,姓名,性别,职务,状态,所在部门,毕业院校,学历学位,证书编号,专业,职称,外语语种,外语级别,身份证号,户口地址,"
        "参加工作,下岗失业证,岗前培训,业务专长,驾驶技能,取证时间,生日,籍贯,政治面貌,入党团时间,身高,体重,性别,婚姻状态,视力,"
        "民族,血型,邮政编码,通讯地址,家庭住址,联系电话,住宅电话,个人电邮,个人QQ,身体情况,先天疾患,其他情况,照片,识别卡号,"
        "兼职部门1,兼职职务1,兼职部门2,兼职职务2,服役情况,复转时间,劳动合同,劳动合同号,合同生效,合同截止,合同摘要,其它保险,"
        "应收保证金,已收保证金,应收保证金余额"_qs);
    return h;
}

const QStringList &DepartedConditionFields()
{
    static const QStringList f = split(
        u"记录名,编号,工号,姓名,性别,职务,所在部门,兼职职务1,兼职部门1,兼职职务2,兼职部门2,生日,毕业院校,学历学位,证书编号,专业,"
        "职称,外语语种,身份证号,参加工作,下岗失业证,驾驶技能,生日,籍贯,政治面貌,身高,体重,性别,婚姻状态,视力,民族,血型,"
        "邮政编码,通讯地址,联系电话,个人电邮,身体情况,先天疾患,其他情况,照片,识别卡号,考勤时段,工作经历,培训简历,奖惩纪录,"
        "家庭情况,劳动保障,其它保险,物资领用,证明人,录入员,开始时间,结束时间,培训时间,培训单位,培训内容,证书证明,培训费用,"
        "班次名称,考勤方式,处理日期,操作人,家庭住址,住宅电话,个人QQ,户口地址,入党团时间,服役情况,复转时间,外语级别,取证时间,"
        "业务专长,岗前培训,劳动合同,劳动合同号,合同生效,合同截止,合同摘要,应收保证金余额"_qs);
    return f;
}

const QStringList &DepartedResultHeaders()
{
    static const QStringList h = split(
        u"编号,工号,姓名,性别,职务,状态,所在部门,毕业院校,学历学位,证书编号,专业,职称,外语语种,外语级别,身份证号,户口地址,"
        "参加工作,下岗失业证,岗前培训,业务专长,驾驶技能,取证时间,生日,籍贯,政治面貌,入党团时间,身高,体重,性别,婚姻状态,视力,"
        "民族,血型,其它保险,邮政编码,通讯地址,家庭住址,联系电话,住宅电话,个人电邮,个人QQ,身体情况,先天疾患,其他情况,照片,"
        "识别卡号,兼职部门1,兼职职务1,兼职部门2,兼职职务2,服役情况,复转时间,劳动合同,劳动合同号,合同生效,合同截止,合同摘要,"
        "应收保证金余额,处理日期,操作人"_qs);
    return h;
}

void RunCurrent(const QString &employeeFile, int deptMax, const QList<SubList> &subLists, QWidget *owner)
{
    const QString M = askConditions(u"请输入员工信息查询组合条件"_qs, CurrentConditionFields(), u"编号"_qs, owner);
    if (M.isEmpty()) {
        CmnQuery::instance().Unload();
        return;
    }
    CmnSubQuery &sub = CmnSubQuery::instance();
    sub.FlmcQd()->clear();
    for (const auto &[list, fields] : subLists)
        sub.RegisterSubFields(list, fields);
    QString mSub;
    if (sub.FlmcQd()->count() > 0) {
        sub.showModal(owner);
        mSub = sub.Tag();
    }
    prepareResult(CurrentResultHeaders());
    FlexGrid &grd = *CmnGrd::instance().Grd();
    const int SubCol = grd.Cols();
    for (int i = 0; i < sub.Fld()->count(); ++i) {
        grd.setCols(grd.Cols() + 1);
        grd.setTextMatrix(0, grd.Cols() - 1, sub.Fld()->itemText(i));
    }
    qint16 Cflg = 0;
    for (int i = 1; i <= deptMax; ++i) {
        const QString name = ApiListItems(employeeFile, i);
        if (name.isEmpty())
            break;
        if (name != u"库说明")
            sub.CmnSearchSub(employeeFile, name, M, 0, Cflg, mSub, SubCol);
        if (Cflg != 0)
            break;
        QCoreApplication::processEvents();
    }
    showResult(Cflg, owner);
}

void RunDeparted(const QString &departedFile, QWidget *owner)
{
    const QString M = askConditions(u"请输入离职员工信息查询组合条件"_qs, DepartedConditionFields(), QString(), owner);
    if (M.isEmpty()) {
        CmnQuery::instance().Unload();
        return;
    }
    prepareResult(DepartedResultHeaders());
    qint16 Cflg = 0;
    CmnQuery::instance().CmnSearch(departedFile, u"删除资料"_qs, M, -1, Cflg);
    QCoreApplication::processEvents();
    showResult(Cflg, owner);
}

QList<SubList> RecordSubLists()
{
    static const QStringList order = {u"个人简历"_qs, u"培训简历"_qs, u"考勤时段"_qs, u"工作经历"_qs,
                                      u"奖惩纪录"_qs, u"家庭情况"_qs, u"福利待遇"_qs, u"物资领用"_qs};
    QList<SubList> lists;
    for (const QString &tag : order)
        lists.append({tag, EmployeeRecord::FindList(tag)->headers.mid(1)});
    return lists;
}

void InstallListQueries()
{
    FrmYgxx::setStaffQueries(
        [](QWidget *owner) { RunCurrent(DetailFile(), DeptMaxValue(), RecordSubLists(), owner); },
        [](QWidget *owner) { RunDeparted(DetailHistoryFile(), owner); });
}

} // namespace EmployeeQuery
