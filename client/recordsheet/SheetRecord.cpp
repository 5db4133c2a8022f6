#include "SheetRecord.h"

#include <ClientTagText.h>
#include <CommonSub.h>
#include <EmployeeRecord.h>

namespace SheetRecord {

namespace {

LoadField lf(const char16_t *tag, const char *control, Holder holder, bool previous = false)
{
    return {QString::fromUtf16(tag), QString::fromLatin1(control), holder, previous};
}

SaveField sf(const char16_t *tag, const char *control, SaveValue value,
             SaveCondition condition = SaveCondition::Always)
{
    return {QString::fromUtf16(tag), QString::fromLatin1(control), value, condition};
}

QStringList headers(std::initializer_list<const char16_t *> names)
{
    QStringList list;
    for (const char16_t *n : names)
        list << QString::fromUtf16(n);
    return list;
}

// The resume's date columns are titled shorter than the fields both editors
// store them under; a column title is stored under the card editor's name.
QString StoredField(const QString &listTag, const QString &header)
{
    if (listTag == u"个人简历" && header == u"经历开始")
        return QStringLiteral("经历开始时间");
    if (listTag == u"个人简历" && header == u"经历结束")
        return QStringLiteral("经历结束时间");
    return header;
}

// Records stored by earlier versions of this editor hold the resume dates
// under the column titles; both names are read.
QString EntryField(const QString &entry, const QString &listTag, const QString &header)
{
    const QString value = ClientGetTagValue(entry, StoredField(listTag, header));
    return value.isEmpty() ? ClientGetTagValue(entry, header) : value;
}

} // namespace

const QList<LoadField> &LoadFields()
{
    using H = Holder;
    static const QList<LoadField> fields = {
        lf(u"识别卡号", "CmdKaH", H::Tag),        lf(u"工号", "YgGh", H::Text),
        lf(u"编号", "YgBh", H::Text),             lf(u"姓名", "YgXm", H::Text),
        lf(u"状态", "Zt", H::Choice),             lf(u"职务", "YgZw", H::Choice, true),
        lf(u"所在部门", "Ygbm", H::ListChoice, true), lf(u"兼职部门1", "JzBm1", H::Choice, true),
        lf(u"兼职职务1", "JzZw1", H::Choice, true), lf(u"兼职部门2", "JzBm2", H::Choice, true),
        lf(u"兼职职务2", "JzZw2", H::Choice, true), lf(u"毕业院校", "Byyx", H::Text),
        lf(u"学历学位", "Ygxl", H::ListChoice),   lf(u"专业", "Ygzy", H::Text),
        lf(u"职称", "Ygzc", H::ListChoice),       lf(u"外语语种", "Ygwy", H::Choice),
        lf(u"身份证号", "Sfzh", H::Text),         lf(u"驾驶技能", "Jsjn", H::Choice),
        lf(u"参加工作", "Cjgz", H::Date),         lf(u"生日", "Sr", H::Date),
        lf(u"籍贯", "Jg", H::Choice),             lf(u"政治面貌", "Zzmm", H::Choice),
        lf(u"身高", "Sg", H::Text),               lf(u"体重", "Tz", H::Text),
        lf(u"性别", "YgXb", H::ListChoice),       lf(u"婚姻状态", "Hyzt", H::ListChoice),
        lf(u"视力", "Sl", H::Choice),             lf(u"民族", "Mz", H::Choice),
        lf(u"血型", "Xx", H::ListChoice),         lf(u"邮政编码", "Yzbm", H::Text),
        lf(u"通讯地址", "Txdz", H::Text),         lf(u"联系电话", "Lxdh", H::Text),
        lf(u"个人电邮", "Grdy", H::Text),         lf(u"身体情况", "Stqk", H::Text),
        lf(u"先天疾患", "Xtjh", H::Text),         lf(u"其他情况", "Qtqk", H::Text),
        lf(u"家庭住址", "Jtzz", H::Text),         lf(u"住宅电话", "Zzdh", H::Text),
        lf(u"个人QQ", "GrQQ", H::Text),           lf(u"户口地址", "Hkdz", H::Choice),
        lf(u"入党团时间", "Dtsj", H::Date),       lf(u"服役情况", "Fyqk", H::Choice),
        lf(u"复转时间", "Fzsj", H::Date),         lf(u"外语级别", "Wyjb", H::Choice),
        lf(u"取证时间", "Qzsj", H::Date),         lf(u"业务专长", "Ywzc", H::Text),
        lf(u"岗前培训", "Gqpx", H::Choice),       lf(u"劳动合同", "Ldht", H::ListChoice),
        lf(u"劳动合同号", "Hth", H::Text),        lf(u"合同生效", "Htsx", H::Date),
        lf(u"合同截止", "Htjz", H::Date),         lf(u"合同摘要", "Htzy", H::Text),
        lf(u"应收保证金", "Ysbzj", H::Text),      lf(u"已收保证金", "Ysje", H::Text),
        lf(u"应收保证金余额", "YsbzjYe", H::Text), lf(u"下岗失业证", "Xgsyz", H::Choice),
        lf(u"证书编号", "Zsbh", H::Text),         lf(u"其它保险", "Qtbx", H::Text),
        lf(u"照片", "ImgZp", H::Tag),
    };
    return fields;
}

// The card editor's 57 fields, under the same control names, are the table
// editor's as well, so the two write every field alike; the table editor
// also shows the two deposit amounts the balance is worked out from.
QList<SaveField> MakeSaveFields()
{
    using K = EmployeeRecord::FieldKind;
    using FC = EmployeeRecord::FieldCondition;
    const auto value = [](K kind) {
        switch (kind) {
        case K::Trimmed:
            return SaveValue::Stripped;
        case K::AsTyped:
            return SaveValue::AsShown;
        case K::Date:
            return SaveValue::Date;
        }
        return SaveValue::Stripped;
    };
    const auto condition = [](FC c) {
        switch (c) {
        case FC::Always:
            return SaveCondition::Always;
        case FC::NotUnknownBirthday:
            return SaveCondition::NotUnknownBirthday;
        case FC::PartyOrLeague:
            return SaveCondition::PartyOrLeague;
        case FC::ServiceGiven:
            return SaveCondition::ServiceGiven;
        case FC::LicenceGiven:
            return SaveCondition::LicenceGiven;
        case FC::ContractGiven:
            return SaveCondition::ContractNumber;
        }
        return SaveCondition::Always;
    };
    QList<SaveField> fields;
    for (const EmployeeRecord::TopField &f : EmployeeRecord::TopFields()) {
        QString control = f.control;
        control.remove(QStringLiteral(".Tag"));
        fields.append({f.tag, control, value(f.kind), condition(f.condition)});
        if (f.tag == u"应收保证金余额") {
            fields.append(sf(u"应收保证金", "Ysbzj", SaveValue::AsShown));
            fields.append(sf(u"已收保证金", "Ysje", SaveValue::AsShown));
        }
    }
    return fields;
}

const QList<SaveField> &SaveFields()
{
    static const QList<SaveField> fields = MakeSaveFields();
    return fields;
}

const QList<ListDesc> &Lists()
{
    using M = MissingEntry;
    static const QList<ListDesc> lists = {
        {QStringLiteral("考勤时段"), QStringLiteral("Kqsd"),
         headers({u"序号", u"班次名称", u"缺勤折算", u"开始时间", u"可提前", u"结束时间", u"可延迟", u"考勤方式",
                  u"星期设定"}),
         1000, M::Ends, {}, false},
        {QStringLiteral("工作经历"), QStringLiteral("Gzjl"),
         headers({u"序号", u"工作开始", u"工作单位", u"工作部门", u"当时职务", u"当时职称", u"经历说明", u"证明人",
                  u"调入部门", u"调入岗位", u"录入员"}),
         1000, M::FirstEmpty, {}, false},
        {QStringLiteral("个人简历"), QStringLiteral("Grjl"),
         headers({u"序号", u"经历开始", u"经历结束", u"相关单位", u"地点", u"经历说明", u"证明人", u"录入员"}),
         1000, M::Ends, {}, true},
        {QStringLiteral("培训简历"), QStringLiteral("Pxjl"),
         headers({u"序号", u"培训时间", u"培训单位", u"证书证明", u"证书编号", u"培训状态", u"培训费用", u"培训时数",
                  u"培训说明", u"录入员"}),
         1000, M::Ends, {}, false},
        {QStringLiteral("奖惩纪录"), QStringLiteral("Jcjl"),
         headers({u"序号", u"获得时间", u"奖惩名称", u"奖惩级别", u"奖惩单位", u"奖惩说明", u"证明人", u"录入员"}),
         1000, M::Ends, {}, false},
        {QStringLiteral("家庭情况"), QStringLiteral("Jtqk"),
         headers({u"序号", u"关系", u"亲属姓名", u"出生年月", u"亲属文化程度", u"亲属个人情况", u"录入员"}), 1000,
         M::Ends, {}, true},
        {QStringLiteral("福利待遇"), QStringLiteral("Flqd"),
         headers({u"序号", u"福利种类", u"状态", u"办理日期", u"工资基数", u"单位比例", u"个人比例", u"单位负担",
                  u"个人负担", u"合计金额", u"经办人", u"录入员"}),
         100, M::Seeded, headers({u"养老保险", u"失业保险", u"医疗保险"}), false},
        {QStringLiteral("物资领用"), QStringLiteral("WzQd"),
         headers({u"序号", u"物资品种", u"号码型号", u"领用日期", u"领用状态", u"合计金额", u"领用说明", u"领用经办",
                  u"数量", u"单价", u"结算日期", u"结算金额", u"结算经办", u"录入员"}),
         1000, M::Seeded, headers({u"手机领用", u"小灵通领用", u""}), false},
    };
    return lists;
}

const ListDesc *FindList(const QString &tag)
{
    for (const ListDesc &desc : Lists())
        if (desc.tag == tag)
            return &desc;
    return nullptr;
}

QString EntryName(int n)
{
    return EmployeeRecord::EntryName(n);
}

QString TopLevelText(const QString &record)
{
    return EmployeeRecord::TopLevelText(record);
}

QString TopLevelValue(const QString &record, const QString &tag)
{
    return ClientGetTagValue(TopLevelText(record), tag);
}

GridRows LoadRows(const QString &record, const ListDesc &desc)
{
    GridRows rows;
    const QString list = ClientGetTagValue(record, desc.tag);
    const auto emptyRow = [&](int n) {
        QStringList row;
        row << EntryName(n);
        for (int c = 1; c < desc.headers.size(); ++c)
            row << QString();
        return row;
    };
    int n = 1;
    for (; n <= desc.loadLimit; ++n) {
        const QString entry = ClientGetTagValue(list, EntryName(n));
        if (entry.isEmpty()) {
            if (desc.missing == MissingEntry::FirstEmpty && n == 1) {
                rows << emptyRow(n);
                continue;
            }
            if (desc.missing == MissingEntry::Seeded && n <= desc.seeds.size()) {
                QStringList row = emptyRow(n);
                row[1] = desc.seeds.at(n - 1);
                rows << row;
                continue;
            }
            break;
        }
        QStringList row;
        row << EntryName(n);
        for (int c = 1; c < desc.headers.size(); ++c)
            row << EntryField(entry, desc.tag, desc.headers.at(c));
        rows << row;
    }
    if (desc.typingRow)
        rows << emptyRow(n);
    return rows;
}

bool ListCut(const QString &record, const ListDesc &desc)
{
    return !ClientGetTagValue(ClientGetTagValue(record, desc.tag), EntryName(desc.loadLimit + 1)).isEmpty();
}

QString ListCutNotice(const ListDesc &desc)
{
    return desc.tag + QStringLiteral("超过%1条，只列出前%1条！").arg(desc.loadLimit);
}

QString SafeValue(const QString &value)
{
    return EmployeeRecord::SafeValue(value);
}

QString BuildList(const ListDesc &desc, const GridRows &rows)
{
    // Every row the operator filled is kept, also one whose first cell is
    // empty; entries are numbered without gaps, since the card editor's
    // reader ends a list at its first missing number.
    // A material row that holds nothing but the kind the sheet seeds it with
    // ("手机领用", "小灵通领用") records no issue: stored, the materials window
    // would list it as an item handed out.
    const bool materials = desc.tag == u"物资领用";
    const auto kindAlone = [&](const QStringList &row) {
        if (!materials || row.value(1).isEmpty() || !desc.seeds.contains(row.value(1)))
            return false;
        for (int c = 2; c < desc.headers.size(); ++c)
            if (!row.value(c).isEmpty() && desc.headers.at(c) != u"录入员")
                return false;
        return true;
    };
    QString list;
    int n = 0;
    for (const QStringList &row : rows) {
        if (kindAlone(row))
            continue;
        QString entry;
        for (int c = 1; c < desc.headers.size(); ++c) {
            const QString cell = row.value(c);
            if (!cell.isEmpty())
                entry = ClientSetTagValue(entry, StoredField(desc.tag, desc.headers.at(c)), SafeValue(cell));
        }
        if (!entry.isEmpty())
            list = ClientSetTagValue(list, EntryName(++n), entry);
    }
    return list;
}

QString Build(const QHash<QString, QString> &shown, const QHash<QString, GridRows> &rows)
{
    QString text;
    for (const SaveField &f : SaveFields()) {
        const QString raw = shown.value(f.control);
        bool write = true;
        switch (f.condition) {
        case SaveCondition::Always:
            break;
        case SaveCondition::NotUnknownBirthday:
            write = raw != kUnknownBirthday;
            break;
        case SaveCondition::PartyOrLeague: {
            const QString z = shown.value(QStringLiteral("Zzmm"));
            write = z.contains(u'党') || z.contains(u'团');
            break;
        }
        case SaveCondition::ServiceGiven:
            write = !shown.value(QStringLiteral("Fyqk")).isEmpty();
            break;
        case SaveCondition::LicenceGiven:
            write = !shown.value(QStringLiteral("Jsjn")).isEmpty();
            break;
        case SaveCondition::ContractNumber:
            write = !shown.value(QStringLiteral("Hth")).isEmpty();
            break;
        }
        if (!write)
            continue;
        const QString value = f.value == SaveValue::Stripped ? TrimBlank(raw) : raw;
        if (!value.isEmpty())
            text = ClientSetTagValue(text, f.tag, SafeValue(value));
    }
    for (const ListDesc &desc : Lists()) {
        const QString list = BuildList(desc, rows.value(desc.grid));
        if (!list.isEmpty())
            text = ClientSetTagValue(text, desc.tag, list);
    }
    return text;
}

} // namespace SheetRecord
