// The pop-up frame and its seven tabs: the rarer personal fields and the
// entry panels of the lists.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <FlexGrid.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>

using namespace SheetRecord;
using namespace YgEditParts;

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
    QPushButton *hide = addButton(QStringLiteral("Hide_cmd"), QStringLiteral("关闭"));
    hide->setParent(m_qtxxFrm);
    hide->setGeometry(730, 4, 54, 24);
    m_ygxxTab = new QTabWidget(m_qtxxFrm);
    m_ygxxTab->setObjectName(QStringLiteral("YgxxTab"));
    m_ygxxTab->setGeometry(4, 30, 782, 486);
    for (const char16_t *t : {u"其他信息", u"劳动保障", u"物资领用", u"培训信息", u"考勤参数", u"工作经历", u"奖惩纪录"})
        m_ygxxTab->addTab(new QWidget, QString::fromUtf16(t));
    connect(hide, &QPushButton::clicked, this, &frmYgEdit::Hide_cmd_Click);

    // The entry panels: label, control pairs in rows of the page's upper part,
    // the grid below them.
    struct Cursor
    {
        QWidget *page;
        int x = 6;
        int y = 6;
    };
    const auto put = [](Cursor &c, const QString &label, QWidget *w, int lw = 64, int fw = 120) {
        auto *l = new QLabel(label, c.page);
        l->setGeometry(c.x, c.y, lw, 22);
        w->setParent(c.page);
        w->setGeometry(c.x + lw, c.y, fw, 22);
        c.x += lw + fw + 8;
        if (c.x > 560) {
            c.x = 6;
            c.y += 28;
        }
    };
    const auto btn = [this](Cursor &c, const QString &name, const QString &caption) {
        QPushButton *b = addButton(name, caption);
        b->setParent(c.page);
        b->setGeometry(c.x, c.y, 76, 24);
        c.x += 82;
        return b;
    };
    const auto gridBelow = [this](Cursor &c, const QString &name) {
        FlexGrid *g = addGrid(name);
        g->setParent(c.page);
        const int top = c.y + 34;
        g->setGeometry(4, top, 770, 452 - top);
        return g;
    };

    // Tab 0: photo, card, barcode and the rarer personal fields.
    {
        Cursor c{makePage(0)};
        m_imgZp = new QLabel(c.page);
        m_imgZp->setObjectName(QStringLiteral("ImgZp"));
        m_imgZp->setFrameShape(QFrame::Box);
        m_imgZp->setAlignment(Qt::AlignCenter);
        m_imgZp->setGeometry(6, 6, 120, 150);
        m_imgZp->setToolTip(QStringLiteral("如果要用现成图片，请单击本图片框添加现有图片！"));
        int by = 162;
        for (auto [name, caption] : {std::pair{"CmdShX", u"拍摄扫描"}, std::pair{"CmdBarCode", u"生成条码"},
                                     std::pair{"CmdKaH", u"登记磁卡"}}) {
            QPushButton *b = addButton(QString::fromLatin1(name), QString::fromUtf16(caption));
            b->setParent(c.page);
            b->setGeometry(6, by, 120, 26);
            by += 30;
        }
        c.x = 140;
        const auto put0 = [&](const QString &label, QWidget *w) {
            auto *l = new QLabel(label, c.page);
            l->setGeometry(c.x, c.y, 70, 22);
            w->setParent(c.page);
            w->setGeometry(c.x + 70, c.y, 130, 22);
            c.x += 212;
            if (c.x > 600) {
                c.x = 140;
                c.y += 28;
            }
        };
        put0(QStringLiteral("兼职部门1"), addCombo(QStringLiteral("JzBm1"), {}, false));
        put0(QStringLiteral("兼职职务1"), addCombo(QStringLiteral("JzZw1"), Posts(), false));
        put0(QStringLiteral("职称"), addCombo(QStringLiteral("Ygzc"), Degrees(), true));
        put0(QStringLiteral("兼职部门2"), addCombo(QStringLiteral("JzBm2"), {}, false));
        put0(QStringLiteral("兼职职务2"), addCombo(QStringLiteral("JzZw2"), Posts(), false));
        put0(QStringLiteral("外语级别"), addCombo(QStringLiteral("Wyjb"), L({u"英语", u"俄语", u"日语", u"其他"}), false));
        put0(QStringLiteral("劳动合同号"), addEdit(QStringLiteral("Hth")));
        put0(QStringLiteral("劳动合同"),
             addCombo(QStringLiteral("Ldht"), L({u"签订", u"待签", u"到期", u"谈判", u"拒签"}), true));
        put0(QStringLiteral("驾驶技能"), addCombo(QStringLiteral("Jsjn"),
                                                  L({u"A1", u"A2", u"A3", u"B1", u"B2", u"C1", u"C2", u"C3", u"C4",
                                                     u"", u"", u"", u"", u"", u"无"}),
                                                  false));
        put0(QStringLiteral("取证时间"), addDate(QStringLiteral("Qzsj")));
        put0(QStringLiteral("外语语种"),
             addCombo(QStringLiteral("Ygwy"), L({u"英语", u"俄语", u"日语", u"德语", u"法语", u"其他"}), false));
        put0(QStringLiteral("视力"), addCombo(QStringLiteral("Sl"),
                                              L({u"正常", u"近视", u"高度近视", u"远视", u"高度远视", u"散光",
                                                 u"其它"}),
                                              false));
        put0(QStringLiteral("血型"), addCombo(QStringLiteral("Xx"), L({u"A", u"O", u"B", u"AB"}), true));
        put0(QStringLiteral("先天疾患"), addEdit(QStringLiteral("Xtjh")));
        put0(QStringLiteral("体重"), addEdit(QStringLiteral("Tz")));
        put0(QStringLiteral("身高"), addEdit(QStringLiteral("Sg")));
        put0(QStringLiteral("户口地址"), addCombo(QStringLiteral("Hkdz"), Provinces(), false));
        put0(QStringLiteral("住宅电话"), addEdit(QStringLiteral("Zzdh")));
        put0(QStringLiteral("个人QQ"), addEdit(QStringLiteral("GrQQ")));
        put0(QStringLiteral("邮政编码"), addEdit(QStringLiteral("Yzbm")));
        put0(QStringLiteral("个人电邮"), addEdit(QStringLiteral("Grdy")));
        put0(QStringLiteral("通讯地址"), addEdit(QStringLiteral("Txdz")));
    }
    // Tab 1: welfare.
    {
        Cursor c{makePage(1)};
        put(c, QStringLiteral("福利种类"),
            addCombo(QStringLiteral("Flzl"),
                     L({u"养老保险金", u"失业保险金", u"医疗保险金", u"住房公积金", u"员工互助金", u"子女教育保险",
                        u"意外伤害保险"}),
                     false));
        put(c, QStringLiteral("办理状态"), addCombo(QStringLiteral("Flzt"), L({u"已办理", u"无", u"过期", u"停止"}), false));
        put(c, QStringLiteral("办理日期"), addDate(QStringLiteral("Flrq")));
        put(c, QStringLiteral("工资基数"), addEdit(QStringLiteral("Fljs")));
        put(c, QStringLiteral("单位比例"), addEdit(QStringLiteral("Fldw")));
        put(c, QStringLiteral("个人比例"), addEdit(QStringLiteral("Flgr")));
        put(c, QStringLiteral("单位负担"), addEdit(QStringLiteral("FldwJe")));
        put(c, QStringLiteral("个人负担"), addEdit(QStringLiteral("FlgrJe")));
        put(c, QStringLiteral("合计"), addEdit(QStringLiteral("Flhj")));
        put(c, QStringLiteral("经办人"), addEdit(QStringLiteral("Fljb")));
        btn(c, QStringLiteral("AddFl"), QStringLiteral("添加"));
        btn(c, QStringLiteral("DelFl"), QStringLiteral("删除"));
        gridBelow(c, QStringLiteral("Flqd"));
    }
    // Tab 2: materials.
    {
        Cursor c{makePage(2)};
        put(c, QStringLiteral("物资品名"),
            addCombo(QStringLiteral("Lywz"),
                     L({u"手机", u"工作服", u"笔记本电脑", u"办公小电器", u"办公用品", u"图书资料", u"电器工具"}),
                     false));
        put(c, QStringLiteral("号码型号"), addEdit(QStringLiteral("Lyxh")));
        put(c, QStringLiteral("领用日期"), addDate(QStringLiteral("Lyrq")));
        put(c, QStringLiteral("领用状态"),
            addCombo(QStringLiteral("Lyzt"),
                     L({u"领用", u"归还", u"折价赔偿", u"折价购买", u"使用中", u"报废", u"赠与"}), false));
        put(c, QStringLiteral("数量"), addEdit(QStringLiteral("Lysl")));
        put(c, QStringLiteral("单价"), addEdit(QStringLiteral("Lydj")));
        QLineEdit *je = addEdit(QStringLiteral("Lyje"));
        je->setEnabled(false);
        put(c, QStringLiteral("合计金额"), je);
        put(c, QStringLiteral("说明"),
            addCombo(QStringLiteral("Lysm"),
                     L({u"领用，离职、调职时归还", u"领用，离职、调职时折价购买", u"领用，离职、调职时归还。缴纳折旧费",
                        u"领用，必要时申请报废补发。", u"领用消耗。"}),
                     false));
        put(c, QStringLiteral("经办人"), addEdit(QStringLiteral("Lyjb")));
        put(c, QStringLiteral("结算日期"), addDate(QStringLiteral("Lyjsrq")));
        put(c, QStringLiteral("金额"), addEdit(QStringLiteral("Lyjsje")));
        put(c, QStringLiteral("结算人"), addEdit(QStringLiteral("Lyjsr")));
        btn(c, QStringLiteral("AddWz"), QStringLiteral("添加纪录"));
        btn(c, QStringLiteral("ModWz"), QStringLiteral("结算修改"));
        btn(c, QStringLiteral("DelWz"), QStringLiteral("删除纪录"));
        gridBelow(c, QStringLiteral("WzQd"));
    }
    // Tab 3: training.
    {
        Cursor c{makePage(3)};
        put(c, QStringLiteral("培训时间"), addDate(QStringLiteral("Pxsj")));
        put(c, QStringLiteral("培训单位"), addEdit(QStringLiteral("Grpxdw")));
        put(c, QStringLiteral("证书证明"), addEdit(QStringLiteral("Grzszm")));
        put(c, QStringLiteral("证书编号"), addEdit(QStringLiteral("GrZsbh")));
        put(c, QStringLiteral("培训状态"), addCombo(QStringLiteral("Grpxzt"), L({u"有效", u"过期"}), false));
        put(c, QStringLiteral("培训费用"), addEdit(QStringLiteral("Grpxf")));
        put(c, QStringLiteral("培训时数"), addEdit(QStringLiteral("Grpxs")));
        put(c, QStringLiteral("培训说明"), addEdit(QStringLiteral("Grpxsm")));
        btn(c, QStringLiteral("AddPxjl"), QStringLiteral("添加"));
        btn(c, QStringLiteral("DelPxjl"), QStringLiteral("删除"));
        gridBelow(c, QStringLiteral("Pxjl"));
    }
    // Tab 4: attendance periods.
    {
        Cursor c{makePage(4)};
        put(c, QStringLiteral("班次名称"),
            addCombo(QStringLiteral("Bcmc"),
                     L({u"上午班", u"下午班", u"早班", u"晚班", u"夜班", u"全天班", u"自由班", u"加班", u"值班"}),
                     false));
        put(c, QStringLiteral("缺勤折算"), addEdit(QStringLiteral("Qqzs")));
        for (const char *name : {"Kssj", "Jssj"}) {
            auto *t = new QTimeEdit(this);
            t->setObjectName(QString::fromLatin1(name));
            t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            m_controls.insert(t->objectName(), t);
            put(c, name == QByteArray("Kssj") ? QStringLiteral("开始时间") : QStringLiteral("结束时间"), t);
        }
        put(c, QStringLiteral("可提前"), addEdit(QStringLiteral("Tqsj")));
        put(c, QStringLiteral("可延迟"), addEdit(QStringLiteral("Ycsj")));
        c.x = 6;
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
        c.x = 6;
        c.y += 28;
        btn(c, QStringLiteral("TjSd"), QStringLiteral("添加"));
        btn(c, QStringLiteral("ScSd"), QStringLiteral("删除"));
        btn(c, QStringLiteral("Qksd"), QStringLiteral("清空"));
        btn(c, QStringLiteral("KbSd"), QStringLiteral("复制"));
        btn(c, QStringLiteral("ZtSd"), QStringLiteral("粘贴"))
            ->setToolTip(QStringLiteral("将已经保存到缓冲区的时段信息复制到当前清单中。"));
        gridBelow(c, QStringLiteral("Kqsd"));
    }
    // Tab 5: work history.
    {
        Cursor c{makePage(5)};
        put(c, QStringLiteral("开始时间："), addDate(QStringLiteral("Gzsj")));
        put(c, QStringLiteral("工作单位："), addEdit(QStringLiteral("Ydw")));
        put(c, QStringLiteral("所在部门："), addEdit(QStringLiteral("Grszbm")));
        put(c, QStringLiteral("职务："), addCombo(QStringLiteral("Grzw"), {}, false));
        put(c, QStringLiteral("职称："),
            addCombo(QStringLiteral("Cobzc"),
                     L({u"技术员", u"中级技术员", u"高级技术员", u"助理工程师", u"工程师", u"高级工程师", u"教授",
                        u"副教授", u"讲师", u"助教"}),
                     false));
        put(c, QStringLiteral("经历说明："), addEdit(QStringLiteral("Grjlsm")));
        put(c, QStringLiteral("证明人："), addEdit(QStringLiteral("Grjlzm")));
        put(c, QStringLiteral("调入部门："), addEdit(QStringLiteral("Drbm")));
        put(c, QStringLiteral("调入职务："), addEdit(QStringLiteral("Drzw")));
        btn(c, QStringLiteral("AddGzjl"), QStringLiteral("添加经历"))->setToolTip(QStringLiteral("添加本员工的信息"));
        btn(c, QStringLiteral("DelGzjl"), QStringLiteral("删除"));
        gridBelow(c, QStringLiteral("Gzjl"));
    }
    // Tab 6: rewards and punishments.
    {
        Cursor c{makePage(6)};
        put(c, QStringLiteral("获得时间"), addDate(QStringLiteral("Hjsj")));
        put(c, QStringLiteral("奖惩名称"),
            addCombo(QStringLiteral("Jcmc"),
                     L({u"先进员工", u"技术标兵", u"优秀团员", u"优秀党员", u"劳动模范", u"科技进步奖", u"发明奖",
                        u"创新奖", u"严重警告"}),
                     false));
        put(c, QStringLiteral("奖惩级别"),
            addCombo(QStringLiteral("Jcjb"),
                     L({u"小组级", u"部门级", u"公司级", u"县级", u"市级", u"省级", u"部级", u"国家级"}), false));
        put(c, QStringLiteral("奖惩单位"), addEdit(QStringLiteral("Jcdw")));
        put(c, QStringLiteral("奖惩说明"), addEdit(QStringLiteral("Jcsm")));
        put(c, QStringLiteral("证明人"), addEdit(QStringLiteral("Jczm")));
        btn(c, QStringLiteral("AddJc"), QStringLiteral("添加"));
        btn(c, QStringLiteral("DelJc"), QStringLiteral("删除"));
        gridBelow(c, QStringLiteral("Jcjl"));
    }
    m_qtxxFrm->hide();
}
