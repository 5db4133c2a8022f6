#include "EmployeeRecord.h"

#include <ClientTagText.h>
#include <CommonSub.h>
#include <TagText.h>

namespace EmployeeRecord {

namespace {

using K = FieldKind;
using C = FieldCondition;

QList<TopField> makeTopFields()
{
    return {
        {u"编号"_qs, u"YgBh"_qs, K::Trimmed, C::Always},
        {u"工号"_qs, u"YgGh"_qs, K::Trimmed, C::Always},
        {u"姓名"_qs, u"YgXm"_qs, K::Trimmed, C::Always},
        {u"状态"_qs, u"Zt"_qs, K::Trimmed, C::Always},
        {u"职务"_qs, u"YgZw"_qs, K::Trimmed, C::Always},
        {u"所在部门"_qs, u"Ygbm"_qs, K::Trimmed, C::Always},
        {u"兼职职务1"_qs, u"JzZw1"_qs, K::Trimmed, C::Always},
        {u"兼职部门1"_qs, u"JzBm1"_qs, K::Trimmed, C::Always},
        {u"兼职职务2"_qs, u"JzZw2"_qs, K::Trimmed, C::Always},
        {u"兼职部门2"_qs, u"JzBm2"_qs, K::Trimmed, C::Always},
        {u"毕业院校"_qs, u"Byyx"_qs, K::Trimmed, C::Always},
        {u"学历学位"_qs, u"Ygxl"_qs, K::Trimmed, C::Always},
        {u"专业"_qs, u"Ygzy"_qs, K::Trimmed, C::Always},
        {u"职称"_qs, u"Ygzc"_qs, K::Trimmed, C::Always},
        {u"外语语种"_qs, u"Ygwy"_qs, K::Trimmed, C::Always},
        {u"身份证号"_qs, u"Sfzh"_qs, K::Trimmed, C::Always},
        {u"参加工作"_qs, u"Cjgz"_qs, K::Date, C::Always},
        {u"驾驶技能"_qs, u"Jsjn"_qs, K::Trimmed, C::Always},
        {u"生日"_qs, u"Sr"_qs, K::Date, C::NotUnknownBirthday},
        {u"籍贯"_qs, u"Jg"_qs, K::Trimmed, C::Always},
        {u"政治面貌"_qs, u"Zzmm"_qs, K::Trimmed, C::Always},
        {u"身高"_qs, u"Sg"_qs, K::Trimmed, C::Always},
        {u"体重"_qs, u"Tz"_qs, K::Trimmed, C::Always},
        {u"性别"_qs, u"YgXb"_qs, K::Trimmed, C::Always},
        {u"婚姻状态"_qs, u"Hyzt"_qs, K::Trimmed, C::Always},
        {u"视力"_qs, u"Sl"_qs, K::Trimmed, C::Always},
        {u"民族"_qs, u"Mz"_qs, K::Trimmed, C::Always},
        {u"血型"_qs, u"Xx"_qs, K::Trimmed, C::Always},
        {u"邮政编码"_qs, u"Yzbm"_qs, K::Trimmed, C::Always},
        {u"通讯地址"_qs, u"Txdz"_qs, K::Trimmed, C::Always},
        {u"联系电话"_qs, u"Lxdh"_qs, K::Trimmed, C::Always},
        {u"个人电邮"_qs, u"Grdy"_qs, K::Trimmed, C::Always},
        {u"身体情况"_qs, u"Stqk"_qs, K::Trimmed, C::Always},
        {u"先天疾患"_qs, u"Xtjh"_qs, K::Trimmed, C::Always},
        {u"其他情况"_qs, u"Qtqk"_qs, K::Trimmed, C::Always},
        {u"家庭住址"_qs, u"Jtzz"_qs, K::AsTyped, C::Always},
        {u"住宅电话"_qs, u"Zzdh"_qs, K::AsTyped, C::Always},
        {u"个人QQ"_qs, u"GrQQ"_qs, K::AsTyped, C::Always},
        {u"户口地址"_qs, u"Hkdz"_qs, K::AsTyped, C::Always},
        {u"入党团时间"_qs, u"Dtsj"_qs, K::Date, C::PartyOrLeague},
        {u"服役情况"_qs, u"Fyqk"_qs, K::AsTyped, C::Always},
        {u"复转时间"_qs, u"Fzsj"_qs, K::Date, C::ServiceGiven},
        {u"外语级别"_qs, u"Wyjb"_qs, K::AsTyped, C::Always},
        {u"取证时间"_qs, u"Qzsj"_qs, K::Date, C::LicenceGiven},
        {u"业务专长"_qs, u"Ywzc"_qs, K::AsTyped, C::Always},
        {u"岗前培训"_qs, u"Gqpx"_qs, K::AsTyped, C::Always},
        {u"劳动合同"_qs, u"Ldht"_qs, K::AsTyped, C::Always},
        {u"劳动合同号"_qs, u"Hth"_qs, K::AsTyped, C::Always},
        {u"合同生效"_qs, u"Htsx"_qs, K::Date, C::ContractGiven},
        {u"合同截止"_qs, u"Htjz"_qs, K::Date, C::ContractGiven},
        {u"合同摘要"_qs, u"Htzy"_qs, K::AsTyped, C::Always},
        {u"应收保证金余额"_qs, u"YsbzjYe"_qs, K::AsTyped, C::Always},
        {u"照片"_qs, u"ImgZp.Tag"_qs, K::Trimmed, C::Always},
        {u"识别卡号"_qs, u"CmdKaH.Tag"_qs, K::Trimmed, C::Always},
        {u"下岗失业证"_qs, u"Xgsyz"_qs, K::Trimmed, C::Always},
        {u"证书编号"_qs, u"Zsbh"_qs, K::Trimmed, C::Always},
        {u"其它保险"_qs, u"Qtbx"_qs, K::Trimmed, C::Always},
    };
}

QList<ListLayout> makeLists()
{
    return {
        {u"考勤时段"_qs, u"Kqsd"_qs,
         {u"序号"_qs, u"班次名称"_qs, u"缺勤折算"_qs, u"开始时间"_qs, u"可提前"_qs, u"结束时间"_qs, u"可延迟"_qs,
          u"考勤方式"_qs, u"星期设定"_qs}},
        {u"工作经历"_qs, u"Gzjl"_qs,
         {u"序号"_qs, u"工作开始"_qs, u"工作单位"_qs, u"工作部门"_qs, u"当时职务"_qs, u"当时职称"_qs, u"经历说明"_qs,
          u"证明人"_qs, u"调入部门"_qs, u"调入岗位"_qs, u"录入员"_qs}},
        {u"个人简历"_qs, u"Grjl"_qs,
         {u"序号"_qs, u"经历开始时间"_qs, u"经历结束时间"_qs, u"相关单位"_qs, u"地点"_qs, u"经历说明"_qs, u"证明人"_qs,
          u"录入员"_qs}},
        {u"培训简历"_qs, u"Pxjl"_qs,
         {u"序号"_qs, u"培训时间"_qs, u"培训单位"_qs, u"证书证明"_qs, u"证书编号"_qs, u"培训状态"_qs, u"培训费用"_qs,
          u"培训时数"_qs, u"培训说明"_qs, u"录入员"_qs}},
        {u"奖惩纪录"_qs, u"Jcjl"_qs,
         {u"序号"_qs, u"获得时间"_qs, u"奖惩名称"_qs, u"奖惩级别"_qs, u"奖惩单位"_qs, u"奖惩说明"_qs, u"证明人"_qs,
          u"录入员"_qs}},
        {u"家庭情况"_qs, u"Jtqk"_qs,
         {u"序号"_qs, u"关系"_qs, u"亲属姓名"_qs, u"出生年月"_qs, u"亲属文化程度"_qs, u"亲属个人情况"_qs, u"录入员"_qs}},
        {u"福利待遇"_qs, u"Flqd"_qs,
         {u"序号"_qs, u"福利种类"_qs, u"状态"_qs, u"办理日期"_qs, u"工资基数"_qs, u"单位比例"_qs, u"个人比例"_qs,
          u"单位负担"_qs, u"个人负担"_qs, u"合计金额"_qs, u"经办人"_qs, u"录入员"_qs}},
        {u"物资领用"_qs, u"WzQd"_qs,
         {u"序号"_qs, u"物资品种"_qs, u"号码型号"_qs, u"领用日期"_qs, u"领用状态"_qs, u"合计金额"_qs, u"应收保证金"_qs,
          u"已收保证金"_qs, u"领用说明"_qs, u"领用经办"_qs, u"数量"_qs, u"单价"_qs, u"结算日期"_qs, u"结算金额"_qs,
          u"结算经办"_qs, u"录入员"_qs}},
    };
}

bool conditionHolds(FieldCondition condition, const ControlTexts &controls, const QString &value)
{
    switch (condition) {
    case C::Always:
        return true;
    case C::NotUnknownBirthday:
        return value != kUnknownBirthday;
    case C::PartyOrLeague: {
        const QString zzmm = controls.value(u"Zzmm"_qs);
        return zzmm.contains(u'党') || zzmm.contains(u'团');
    }
    case C::ServiceGiven:
        return !controls.value(u"Fyqk"_qs).isEmpty();
    case C::LicenceGiven:
        return !controls.value(u"Jsjn"_qs).isEmpty();
    case C::ContractGiven:
        return !controls.value(u"Hth"_qs).isEmpty();
    }
    return false;
}

// Appending to a text that does not hold the tag yet; the builder's texts
// always end with ">", so the setter cuts nothing.
void append(QString &text, const QString &tag, const QString &value)
{
    if (!value.isEmpty())
        text = ClientSetTagValue(text, tag, value);
}

} // namespace

const QList<TopField> &TopFields()
{
    static const QList<TopField> fields = makeTopFields();
    return fields;
}

bool IsTopField(const QString &tag)
{
    for (const TopField &f : TopFields())
        if (f.tag == tag)
            return true;
    return false;
}

const QList<ListLayout> &Lists()
{
    static const QList<ListLayout> lists = makeLists();
    return lists;
}

const ListLayout *FindList(const QString &tag)
{
    for (const ListLayout &l : Lists())
        if (l.tag == tag)
            return &l;
    return nullptr;
}

QString EntryName(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString SafeValue(const QString &value)
{
    QString v = value;
    v.replace(u'<', u'＜');
    v.replace(u'>', u'＞');
    return v;
}

QString BuildList(const ListLayout &layout, const GridRows &rows)
{
    QString list;
    int n = 0;
    for (const QStringList &row : rows) {
        QString entry;
        for (int c = 1; c < layout.headers.size(); ++c)
            append(entry, layout.headers[c], SafeValue(row.value(c)));
        ++n;
        // A row of empty cells gives no entry; numbering by grid row would
        // leave a gap at which every reader stops, so later rows close up.
        if (entry.isEmpty()) {
            --n;
            continue;
        }
        append(list, EntryName(n), entry);
    }
    return list;
}

QString Build(const ControlTexts &controls, const QHash<QString, GridRows> &lists, const ExtraFields &extra)
{
    QString text;
    for (const TopField &f : TopFields()) {
        QString value = controls.value(f.control);
        if (f.kind == K::Trimmed)
            value = TrimBlank(value);
        if (value.isEmpty() || !conditionHolds(f.condition, controls, value))
            continue;
        append(text, f.tag, SafeValue(value));
    }
    for (const auto &[tag, value] : extra)
        if (!IsTopField(tag) && !FindList(tag))
            append(text, tag, value);
    for (const ListLayout &layout : Lists())
        append(text, layout.tag, BuildList(layout, lists.value(layout.tag)));
    return text;
}

QString TopLevelText(const QString &record)
{
    QString text = record;
    for (const ListLayout &layout : Lists()) {
        const QString open = u'<' + layout.tag + u'>';
        const QString close = u"</"_qs + layout.tag + u'>';
        qsizetype at = text.indexOf(open);
        while (at >= 0) {
            const qsizetype end = text.indexOf(close, at + open.size());
            if (end < 0)
                break;
            text.remove(at, end + close.size() - at);
            at = text.indexOf(open, at);
        }
    }
    return text;
}

QString TopLevelValueIn(const QString &topLevelText, const QString &tag)
{
    return ClientGetTagValue(topLevelText, tag);
}

QString TopLevelValue(const QString &record, const QString &tag)
{
    return ClientGetTagValue(TopLevelText(record), tag);
}

QStringList ListEntries(const QString &record, const QString &listTag)
{
    const QString list = ClientGetTagValue(record, listTag);
    QStringList entries;
    if (list.isEmpty())
        return entries;
    // A long list is looked up in its tag index, so reading every entry
    // stays linear in the list's length.
    const TagIndex index(list);
    for (int n = 1;; ++n) {
        const QString entry = index.value(EntryName(n));
        if (entry.isEmpty())
            break;
        entries.append(entry);
    }
    return entries;
}

GridRows EntryRows(const QStringList &headers, const QStringList &entries)
{
    GridRows rows;
    for (int n = 0; n < entries.size(); ++n) {
        QStringList row;
        row.append(EntryName(n + 1));
        for (int c = 1; c < headers.size(); ++c)
            row.append(ClientGetTagValue(entries[n], headers[c]));
        rows.append(row);
    }
    return rows;
}

ExtraFields UnknownTopFields(const QString &record)
{
    ExtraFields extra;
    const QString top = TopLevelText(record);
    for (int n = 1;; ++n) {
        const QString tag = ClientTagName(top, n);
        if (tag.isEmpty())
            break;
        if (tag.startsWith(u'/') || IsTopField(tag) || FindList(tag))
            continue;
        const QString value = ClientGetTagValue(top, tag);
        if (!value.isEmpty())
            extra.append({tag, value});
    }
    return extra;
}

} // namespace EmployeeRecord
