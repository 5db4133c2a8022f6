// The pop-up frame and its seven tabs: the rarer personal fields and the
// entry panels of the lists, built from one table per tab.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <FlexGrid.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace SheetRecord;
using namespace YgEditParts;

namespace {

using K = ControlKind;

// Where a tab's label and control pairs stand: rows from `left`, wrapped once
// a pair ends past `wrapAfter`.
struct PanelLayout
{
    int left;
    int captionWidth;
    int fieldWidth;
    int gap;
    int wrapAfter;
};
// Tab 0 keeps its left part for the photo and its buttons.
constexpr PanelLayout kPersonalLayout{140, 70, 130, 12, 600};
constexpr PanelLayout kEntryLayout{6, 64, 120, 8, 560};

struct ButtonDesc
{
    const char *name;
    const char16_t *caption;
    const char16_t *toolTip = nullptr;
};

struct TabDesc
{
    PanelLayout layout;
    QList<ControlDesc> fields;
    bool weekRow;             // the attendance method and weekdays follow the fields
    QList<ButtonDesc> buttons;
    const char *grid;         // below the panel; none on tab 0
};

// The seven tabs, by index.
const QList<TabDesc> &Tabs()
{
    static const QList<TabDesc> tabs = {
        {kPersonalLayout,
         {{u"兼职部门1", K::Choice, "JzBm1"}, {u"兼职职务1", K::Choice, "JzZw1", Posts()},
          {u"职称", K::ListChoice, "Ygzc", Degrees()}, {u"兼职部门2", K::Choice, "JzBm2"},
          {u"兼职职务2", K::Choice, "JzZw2", Posts()},
          {u"外语级别", K::Choice, "Wyjb", L({u"英语", u"俄语", u"日语", u"其他"})},
          {u"劳动合同号", K::Edit, "Hth"},
          {u"劳动合同", K::ListChoice, "Ldht", L({u"签订", u"待签", u"到期", u"谈判", u"拒签"})},
          {u"驾驶技能", K::Choice, "Jsjn",
           L({u"A1", u"A2", u"A3", u"B1", u"B2", u"C1", u"C2", u"C3", u"C4", u"", u"", u"", u"", u"", u"无"})},
          {u"取证时间", K::Date, "Qzsj"},
          {u"外语语种", K::Choice, "Ygwy", L({u"英语", u"俄语", u"日语", u"德语", u"法语", u"其他"})},
          {u"视力", K::Choice, "Sl", L({u"正常", u"近视", u"高度近视", u"远视", u"高度远视", u"散光", u"其它"})},
          {u"血型", K::ListChoice, "Xx", L({u"A", u"O", u"B", u"AB"})}, {u"先天疾患", K::Edit, "Xtjh"},
          {u"体重", K::Edit, "Tz"}, {u"身高", K::Edit, "Sg"}, {u"户口地址", K::Choice, "Hkdz", Provinces()},
          {u"住宅电话", K::Edit, "Zzdh"}, {u"个人QQ", K::Edit, "GrQQ"}, {u"邮政编码", K::Edit, "Yzbm"},
          {u"个人电邮", K::Edit, "Grdy"}, {u"通讯地址", K::Edit, "Txdz"}},
         false, {}, nullptr},
        {kEntryLayout,
         {{u"福利种类", K::Choice, "Flzl",
           L({u"养老保险金", u"失业保险金", u"医疗保险金", u"住房公积金", u"员工互助金", u"子女教育保险",
              u"意外伤害保险"})},
          {u"办理状态", K::Choice, "Flzt", L({u"已办理", u"无", u"过期", u"停止"})}, {u"办理日期", K::Date, "Flrq"},
          {u"工资基数", K::Edit, "Fljs"}, {u"单位比例", K::Edit, "Fldw"}, {u"个人比例", K::Edit, "Flgr"},
          {u"单位负担", K::Edit, "FldwJe"}, {u"个人负担", K::Edit, "FlgrJe"}, {u"合计", K::Edit, "Flhj"},
          {u"经办人", K::Edit, "Fljb"}},
         false, {{"AddFl", u"添加"}, {"DelFl", u"删除"}}, "Flqd"},
        {kEntryLayout,
         {{u"物资品名", K::Choice, "Lywz",
           L({u"手机", u"工作服", u"笔记本电脑", u"办公小电器", u"办公用品", u"图书资料", u"电器工具"})},
          {u"号码型号", K::Edit, "Lyxh"}, {u"领用日期", K::Date, "Lyrq"},
          {u"领用状态", K::Choice, "Lyzt",
           L({u"领用", u"归还", u"折价赔偿", u"折价购买", u"使用中", u"报废", u"赠与"})},
          {u"数量", K::Edit, "Lysl"}, {u"单价", K::Edit, "Lydj"}, {u"合计金额", K::Locked, "Lyje"},
          {u"说明", K::Choice, "Lysm",
           L({u"领用，离职、调职时归还", u"领用，离职、调职时折价购买", u"领用，离职、调职时归还。缴纳折旧费",
              u"领用，必要时申请报废补发。", u"领用消耗。"})},
          {u"经办人", K::Edit, "Lyjb"}, {u"结算日期", K::Date, "Lyjsrq"}, {u"金额", K::Edit, "Lyjsje"},
          {u"结算人", K::Edit, "Lyjsr"}},
         false, {{"AddWz", u"添加纪录"}, {"ModWz", u"结算修改"}, {"DelWz", u"删除纪录"}}, "WzQd"},
        {kEntryLayout,
         {{u"培训时间", K::Date, "Pxsj"}, {u"培训单位", K::Edit, "Grpxdw"}, {u"证书证明", K::Edit, "Grzszm"},
          {u"证书编号", K::Edit, "GrZsbh"}, {u"培训状态", K::Choice, "Grpxzt", L({u"有效", u"过期"})},
          {u"培训费用", K::Edit, "Grpxf"}, {u"培训时数", K::Edit, "Grpxs"}, {u"培训说明", K::Edit, "Grpxsm"}},
         false, {{"AddPxjl", u"添加"}, {"DelPxjl", u"删除"}}, "Pxjl"},
        {kEntryLayout,
         {{u"班次名称", K::Choice, "Bcmc",
           L({u"上午班", u"下午班", u"早班", u"晚班", u"夜班", u"全天班", u"自由班", u"加班", u"值班"})},
          {u"缺勤折算", K::Edit, "Qqzs"}, {u"开始时间", K::Time, "Kssj"}, {u"结束时间", K::Time, "Jssj"},
          {u"可提前", K::Edit, "Tqsj"}, {u"可延迟", K::Edit, "Ycsj"}},
         true,
         {{"TjSd", u"添加"}, {"ScSd", u"删除"}, {"Qksd", u"清空"}, {"KbSd", u"复制"},
          {"ZtSd", u"粘贴", u"将已经保存到缓冲区的时段信息复制到当前清单中。"}},
         "Kqsd"},
        {kEntryLayout,
         {{u"开始时间：", K::Date, "Gzsj"}, {u"工作单位：", K::Edit, "Ydw"}, {u"所在部门：", K::Edit, "Grszbm"},
          {u"职务：", K::Choice, "Grzw"},
          {u"职称：", K::Choice, "Cobzc",
           L({u"技术员", u"中级技术员", u"高级技术员", u"助理工程师", u"工程师", u"高级工程师", u"教授", u"副教授",
              u"讲师", u"助教"})},
          {u"经历说明：", K::Edit, "Grjlsm"}, {u"证明人：", K::Edit, "Grjlzm"}, {u"调入部门：", K::Edit, "Drbm"},
          {u"调入职务：", K::Edit, "Drzw"}},
         false, {{"AddGzjl", u"添加经历", u"添加本员工的信息"}, {"DelGzjl", u"删除"}}, "Gzjl"},
        {kEntryLayout,
         {{u"获得时间", K::Date, "Hjsj"},
          {u"奖惩名称", K::Choice, "Jcmc",
           L({u"先进员工", u"技术标兵", u"优秀团员", u"优秀党员", u"劳动模范", u"科技进步奖", u"发明奖", u"创新奖",
              u"严重警告"})},
          {u"奖惩级别", K::Choice, "Jcjb",
           L({u"小组级", u"部门级", u"公司级", u"县级", u"市级", u"省级", u"部级", u"国家级"})},
          {u"奖惩单位", K::Edit, "Jcdw"}, {u"奖惩说明", K::Edit, "Jcsm"}, {u"证明人", K::Edit, "Jczm"}},
         false, {{"AddJc", u"添加"}, {"DelJc", u"删除"}}, "Jcjl"},
    };
    return tabs;
}

// The cursor of a panel being filled.
struct Cursor
{
    QWidget *page;
    int x;
    int y;
};

} // namespace

QWidget *frmYgEdit::makePage(int tab)
{
    return m_ygxxTab->widget(tab);
}

void frmYgEdit::buildPopup()
{
    m_qtxxFrm = new QFrame(this);
    m_qtxxFrm->setObjectName(QStringLiteral("QtxxFrm"));
    m_qtxxFrm->setFrameShape(QFrame::Box);
    m_qtxxFrm->setAutoFillBackground(true);
    m_qtxxFrm->setGeometry(10, 60, 790, 520);
    QPushButton *hide = Place(addButton(QStringLiteral("Hide_cmd"), QStringLiteral("关闭")), m_qtxxFrm, {730, 4, 54, 24});
    m_ygxxTab = new QTabWidget(m_qtxxFrm);
    m_ygxxTab->setObjectName(QStringLiteral("YgxxTab"));
    m_ygxxTab->setGeometry(4, 30, 782, 486);
    for (const char16_t *t : {u"其他信息", u"劳动保障", u"物资领用", u"培训信息", u"考勤参数", u"工作经历", u"奖惩纪录"})
        m_ygxxTab->addTab(new QWidget, QString::fromUtf16(t));
    connect(hide, &QPushButton::clicked, this, &frmYgEdit::Hide_cmd_Click);

    // Tab 0's left part: the photo and the buttons below it.
    QWidget *personal = makePage(0);
    m_imgZp = new QLabel(personal);
    m_imgZp->setObjectName(QStringLiteral("ImgZp"));
    m_imgZp->setFrameShape(QFrame::Box);
    m_imgZp->setAlignment(Qt::AlignCenter);
    m_imgZp->setGeometry(6, 6, 120, 150);
    m_imgZp->setToolTip(QStringLiteral("如果要用现成图片，请单击本图片框添加现有图片！"));
    int by = 162;
    for (auto [name, caption] : {std::pair{"CmdShX", u"拍摄扫描"}, std::pair{"CmdBarCode", u"生成条码"},
                                 std::pair{"CmdKaH", u"登记磁卡"}}) {
        Place(addButton(QString::fromLatin1(name), QString::fromUtf16(caption)), personal, {6, by, 120, 26});
        by += 30;
    }

    // Each tab: label and control pairs in rows of the page's upper part,
    // the buttons after them, the grid below.
    for (int tab = 0; tab < Tabs().size(); ++tab) {
        const TabDesc &desc = Tabs().at(tab);
        const PanelLayout &at = desc.layout;
        Cursor c{makePage(tab), at.left, 6};
        for (const ControlDesc &f : desc.fields) {
            QWidget *w = addControl(f);
            auto *l = new QLabel(QString::fromUtf16(f.caption), c.page);
            l->setGeometry(c.x, c.y, at.captionWidth, 22);
            Place(w, c.page, {c.x + at.captionWidth, c.y, at.fieldWidth, 22});
            c.x += at.captionWidth + at.fieldWidth + at.gap;
            if (c.x > at.wrapAfter) {
                c.x = at.left;
                c.y += 28;
            }
        }
        if (desc.weekRow) {
            c.x = at.left;
            c.y += 28;
            for (const char16_t *m : {u"常规", u"时间", u"倒班", u"登记"}) {
                auto *r = new QRadioButton(QString::fromUtf16(m), c.page);
                r->setGeometry(c.x, c.y, 56, 22);
                c.x += 60;
                m_kqfs.append(r);
            }
            m_kqfs.first()->setChecked(true);
            for (const char16_t *d : {u"一", u"二", u"三", u"四", u"五", u"六", u"日"}) {
                auto *b = new QCheckBox(QString::fromUtf16(d), c.page);
                b->setGeometry(c.x, c.y, 40, 22);
                c.x += 42;
                m_xq.append(b);
            }
            c.x = at.left;
            c.y += 28;
        }
        for (const ButtonDesc &b : desc.buttons) {
            QPushButton *button =
                Place(addButton(QString::fromLatin1(b.name), QString::fromUtf16(b.caption)), c.page, {c.x, c.y, 76, 24});
            if (b.toolTip)
                button->setToolTip(QString::fromUtf16(b.toolTip));
            c.x += 82;
        }
        if (desc.grid) {
            const int top = c.y + 34;
            Place(addGrid(QString::fromLatin1(desc.grid)), c.page, {4, top, 770, 452 - top});
        }
    }
    m_qtxxFrm->hide();
}
