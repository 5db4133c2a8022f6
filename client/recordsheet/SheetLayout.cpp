// The window's frame and the personal-information sheet: the controls over
// the printed form's cells and the summary cells of the lists.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include "SheetPicture.h"

#include <Clock.h>
#include <FlexGrid.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace SheetRecord;
using namespace YgEditParts;

QLineEdit *frmYgEdit::addEdit(const QString &name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    m_controls.insert(name, e);
    return e;
}

QComboBox *frmYgEdit::addCombo(const QString &name, const QStringList &items, bool listOnly)
{
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    c->setEditable(!listOnly);
    c->addItems(items);
    c->setCurrentIndex(-1);
    if (!listOnly)
        c->setEditText(QString());
    m_controls.insert(name, c);
    return c;
}

QDateEdit *frmYgEdit::addDate(const QString &name)
{
    auto *d = new QDateEdit(this);
    d->setObjectName(name);
    d->setDisplayFormat(kDateFormat);
    d->setCalendarPopup(true);
    d->setMinimumDate(QDate(1753, 1, 1));
    d->setDate(Clock::today());
    m_controls.insert(name, d);
    return d;
}

FlexGrid *frmYgEdit::addGrid(const QString &name)
{
    auto *g = new FlexGrid(this);
    g->setObjectName(name);
    m_grids.insert(name, g);
    m_controls.insert(name, g);
    return g;
}

QPushButton *frmYgEdit::addButton(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    m_controls.insert(name, b);
    return b;
}

void frmYgEdit::buildWindow()
{
    const int viewportW = kViewportWidthTwips / kTwips;
    const int viewportH = kViewportHeightTwips / kTwips;

    auto *strip = new QWidget(this);
    strip->setGeometry(0, 0, viewportW + 20, 34);
    auto *bhLabel = new QLabel(QStringLiteral("员工编号："), strip);
    bhLabel->setGeometry(6, 6, 70, 22);
    QLineEdit *bh = addEdit(QStringLiteral("YgBh"));
    bh->setParent(strip);
    bh->setGeometry(76, 6, 90, 22);
    bh->setEnabled(false);
    auto *title = new QLabel(QStringLiteral("员工个人信息表"), strip);
    QFont tf = title->font();
    tf.setPointSize(14);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(190, 2, 250, 30);

    m_dygsXz = new QWidget(strip);
    m_dygsXz->setObjectName(QStringLiteral("DygsXz"));
    m_dygsXz->setGeometry(450, 4, 260, 26);
    auto *dygsLabel = new QLabel(QStringLiteral("打印格式选择："), m_dygsXz);
    dygsLabel->setGeometry(0, 2, 96, 22);
    QComboBox *dygs = addCombo(QStringLiteral("DygsQd"), {}, true);
    dygs->setParent(m_dygsXz);
    dygs->setGeometry(96, 2, 160, 22);
    dygs->setToolTip(QStringLiteral("请选择一个打印格式，然后点击“打印”图标,ESC中止打印"));
    m_dygsXz->hide();
    QPushButton *print = addButton(QStringLiteral("cmdSinglePrint"), QStringLiteral("打印"));
    print->setParent(strip);
    print->setGeometry(716, 4, 48, 26);
    QPushButton *more = addButton(QStringLiteral("Qtxx_cmd"), QStringLiteral("其他"));
    more->setParent(strip);
    more->setGeometry(768, 4, 48, 26);

    m_viewport = new QWidget(this);
    m_viewport->setObjectName(QStringLiteral("ParWlzw_Wlzw"));
    m_viewport->setGeometry(0, 36, viewportW, viewportH);
    m_sheet = new SheetPicture(m_viewport);
    m_sheet->setObjectName(QStringLiteral("picWlzw"));
    m_sheet->setGeometry(0, 0, kSheetWidthTwips / kTwips, kSheetHeightTwips / kTwips);
    m_vsl = new QScrollBar(Qt::Vertical, this);
    m_vsl->setObjectName(QStringLiteral("Wlzw_Vsl"));
    m_vsl->setGeometry(viewportW, 36, 18, viewportH);

    buildSheet();

    auto *luruLabel = new QLabel(QStringLiteral("录入员："), this);
    luruLabel->setGeometry(6, 36 + viewportH + 6, 60, 22);
    QLineEdit *luru = addEdit(QStringLiteral("Luru"));
    luru->setGeometry(66, 36 + viewportH + 6, 120, 22);
    luru->setEnabled(false);

    buildPopup();
    resize(viewportW + 20, 36 + viewportH + 36);

    connect(m_vsl, &QScrollBar::valueChanged, this, &frmYgEdit::Wlzw_Vsl_Change);
    connect(print, &QPushButton::clicked, this, &frmYgEdit::cmdSinglePrint_Click);
    connect(more, &QPushButton::clicked, this, &frmYgEdit::Qtxx_cmd_Click);

    m_timer1 = new QTimer(this);
    connect(m_timer1, &QTimer::timeout, this, &frmYgEdit::Timer1_Timer);
}

void frmYgEdit::buildSheet()
{
    SheetPicture *s = m_sheet;
    const int width = kSheetWidthTwips / kTwips;
    int x = 0;
    int y = 4;
    const auto caption = [&](const QString &text, int w, int h = kRowPx) {
        s->addCaption(QRect(x, y, w, h), text);
        x += w;
    };
    const auto field = [&](QWidget *w, int fw, int h = kRowPx) {
        w->setParent(s);
        w->setGeometry(x + 1, y + 1, fw - 2, h - 2);
        s->addField(QRect(x, y, fw, h));
        x += fw;
    };
    const auto pair = [&](const QString &text, QWidget *w, int cw = 66, int fw = 130) {
        caption(text, cw);
        field(w, fw);
    };
    const auto newLine = [&](int h = kRowPx) {
        x = 0;
        y += h;
    };

    pair(QStringLiteral("姓名"), addEdit(QStringLiteral("YgXm")));
    pair(QStringLiteral("工号"), addEdit(QStringLiteral("YgGh")));
    pair(QStringLiteral("性别"), addCombo(QStringLiteral("YgXb"), L({u"男", u"女"}), true));
    pair(QStringLiteral("生日"), addDate(QStringLiteral("Sr")), 66, width - x - 66);
    newLine();
    pair(QStringLiteral("民族"), addCombo(QStringLiteral("Mz"),
                                          L({u"汉族", u"满族", u"藏族", u"维族", u"回族", u"土族", u"哈萨克",
                                             u"少数民族", u"不详"}),
                                          false));
    pair(QStringLiteral("籍贯"), addCombo(QStringLiteral("Jg"), Provinces(), false));
    pair(QStringLiteral("政治面貌"), addCombo(QStringLiteral("Zzmm"),
                                              L({u"团员", u"党员", u"预备党员", u"群众", u"民主人士", u"宗教人士"}),
                                              false));
    pair(QStringLiteral("入党团时间"), addDate(QStringLiteral("Dtsj")), 66, width - x - 66);
    newLine();
    pair(QStringLiteral("婚姻状态"),
         addCombo(QStringLiteral("Hyzt"), L({u"未婚", u"已婚", u"离异", u"鳏寡", u"其他"}), true));
    QLineEdit *sfzh = addEdit(QStringLiteral("Sfzh"));
    sfzh->setMaxLength(18);
    pair(QStringLiteral("身份证号"), sfzh, 66, 150);
    pair(QStringLiteral("学历学位"), addCombo(QStringLiteral("Ygxl"), Degrees(), true), 66, 110);
    pair(QStringLiteral("毕业院校"), addEdit(QStringLiteral("Byyx")), 66, width - x - 66);
    newLine();
    pair(QStringLiteral("专业"), addEdit(QStringLiteral("Ygzy")));
    pair(QStringLiteral("证书编号"), addEdit(QStringLiteral("Zsbh")));
    pair(QStringLiteral("身体情况"), addEdit(QStringLiteral("Stqk")));
    pair(QStringLiteral("服役情况"), addCombo(QStringLiteral("Fyqk"),
                                              L({u"无", u"2年", u"3年", u"4年", u"复原", u"转业", u"退休",
                                                 u"5年以上"}),
                                              false),
         66, width - x - 66);
    newLine();
    pair(QStringLiteral("复转时间"), addDate(QStringLiteral("Fzsj")));
    pair(QStringLiteral("下岗失业证"), addCombo(QStringLiteral("Xgsyz"), L({u"下岗", u"再就业", u"失业"}), false));
    pair(QStringLiteral("联系电话"), addEdit(QStringLiteral("Lxdh")));
    pair(QStringLiteral("所在部门"), addCombo(QStringLiteral("Ygbm"), {}, true), 66, width - x - 66);
    newLine();
    pair(QStringLiteral("职务"), addCombo(QStringLiteral("YgZw"), Posts(), false));
    pair(QStringLiteral("状态"), addCombo(QStringLiteral("Zt"),
                                          L({u"参观实习", u"试用期", u"全职聘用", u"兼职聘用", u"项目聘任", u"辞职",
                                             u"辞退", u"开除"}),
                                          false));
    pair(QStringLiteral("岗前培训"), addCombo(QStringLiteral("Gqpx"), L({u"待培训", u"培训中", u"已培训"}), false));
    pair(QStringLiteral("参加工作"), addDate(QStringLiteral("Cjgz")), 66, width - x - 66);
    newLine();
    QLineEdit *yggl = addEdit(QStringLiteral("Yggl"));
    yggl->setEnabled(false);
    pair(QStringLiteral("工龄"), yggl);
    pair(QStringLiteral("业务专长"), addEdit(QStringLiteral("Ywzc")), 66, width - x - 66);
    newLine();
    pair(QStringLiteral("家庭住址"), addEdit(QStringLiteral("Jtzz")), 66, width - 66);
    newLine();
    pair(QStringLiteral("合同摘要"), addEdit(QStringLiteral("Htzy")), 66, 326);
    pair(QStringLiteral("合同生效"), addDate(QStringLiteral("Htsx")), 66, 130);
    pair(QStringLiteral("合同截止"), addDate(QStringLiteral("Htjz")), 66, width - x - 66);
    newLine();

    const auto gridBlock = [&](const QString &title, const QString &name, int h) {
        caption(title, 30, h);
        field(addGrid(name), width - 30, h);
        newLine(h);
    };
    gridBlock(QStringLiteral("个人简历"), QStringLiteral("Grjl"), 140);
    gridBlock(QStringLiteral("家庭情况"), QStringLiteral("Jtqk"), 112);

    const auto cellEdit = [&](QList<QLineEdit *> &list, const QString &arrayName) {
        auto *e = new QLineEdit(s);
        e->setObjectName(QStringLiteral("%1_%2").arg(arrayName).arg(list.size()));
        QFont f(QStringLiteral("宋体"));
        f.setPointSizeF(10.5);
        e->setFont(f);
        e->setAlignment(Qt::AlignCenter);
        list.append(e);
        return e;
    };
    for (int i = 0; i < 14; ++i)
        cellEdit(m_wzpb, QStringLiteral("Wzpb"))->setMaxLength(11);
    for (int i = 0; i < 6; ++i)
        cellEdit(m_gzdd, QStringLiteral("Gzdd"))->setMaxLength(11);
    for (int i = 0; i < 18; ++i) {
        QLineEdit *e = cellEdit(m_fldy, QStringLiteral("Fldy"));
        const int pos = i % 6;
        if (pos <= 3 && i != 12 && i != 16 && i != 17)
            e->setMaxLength(11);
        if (pos <= 3)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (pos >= 1 && pos <= 3)
            e->setToolTip(QStringLiteral("可以直接输入计算表达式,自动计算"));
    }
    m_wzpb[4]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_wzpb[5]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // 物资配备
    const int blockH = 5 * kRowPx;
    QPushButton *wzly = addButton(QStringLiteral("WzlyCmd"), QStringLiteral("物\n资\n配\n备"));
    s->addCaption(QRect(0, y, 30, blockH), QString());
    wzly->setParent(s);
    wzly->setGeometry(1, y + 1, 28, blockH - 2);
    x = 30;
    const int top = y;
    const auto row5 = [&](const QString &a, int ia, const QString &b, int ib, const QString &c, int ic,
                          const QString &d, int id) {
        caption(a, 84);
        field(m_wzpb[ia], 108);
        caption(b, 66);
        field(m_wzpb[ib], 108);
        caption(c, 66);
        field(m_wzpb[ic], 130);
        if (id >= 0) {
            caption(d, 66);
            field(m_wzpb[id], width - x);
        }
        x = 30;
        y += kRowPx;
    };
    row5(QStringLiteral("手机领用"), 6, QStringLiteral("领用日期"), 7, QStringLiteral("号码"), 8,
         QStringLiteral("数量"), 12);
    row5(QStringLiteral("小灵通领用"), 9, QStringLiteral("领用日期"), 10, QStringLiteral("号码"), 11,
         QStringLiteral("数量"), 13);
    caption(QStringLiteral("物资品名"), 84);
    field(m_wzpb[0], 108);
    caption(QStringLiteral("领用日期"), 66);
    field(m_wzpb[1], 108);
    caption(QStringLiteral("备注"), 66);
    field(m_wzpb[2], width - x);
    x = 30;
    y += kRowPx;
    caption(QStringLiteral("数量"), 84);
    field(m_wzpb[3], 108);
    caption(QStringLiteral("单价"), 66);
    field(m_wzpb[4], 108);
    caption(QStringLiteral("合计金额"), 66);
    field(m_wzpb[5], width - x);
    x = 30;
    y += kRowPx;
    QLineEdit *ye = addEdit(QStringLiteral("YsbzjYe"));
    ye->setEnabled(false);
    caption(QStringLiteral("应收保证金"), 84);
    field(addEdit(QStringLiteral("Ysbzj")), 108);
    caption(QStringLiteral("已收保证金"), 66);
    field(addEdit(QStringLiteral("Ysje")), 108);
    caption(QStringLiteral("保证金余额"), 66);
    field(ye, width - x);
    y = top + blockH;
    x = 0;

    // 调动情况
    QPushButton *ddqk = addButton(QStringLiteral("DdqkCmd"), QStringLiteral("调\n动"));
    s->addCaption(QRect(0, y, 30, 2 * kRowPx), QString());
    ddqk->setParent(s);
    ddqk->setGeometry(1, y + 1, 28, 2 * kRowPx - 2);
    x = 30;
    const QStringList gzddLabels = L({u"原始部门", u"原始岗位", u"调入日期", u"调入部门", u"当前岗位", u"备注说明"});
    for (int i = 0; i < 6; ++i) {
        caption(gzddLabels[i], 84);
        field(m_gzdd[i], i % 3 == 2 ? width - x : 168);
        if (i % 3 == 2) {
            x = 30;
            y += kRowPx;
        }
    }
    for (int i : {0, 1, 3, 4})
        m_gzdd[i]->setEnabled(false);
    x = 0;

    // 保险办理
    QPushButton *ldbz = addButton(QStringLiteral("LdbzCmd"), QStringLiteral("保\n险\n办\n理"));
    s->addCaption(QRect(0, y, 30, 3 * kRowPx), QString());
    ldbz->setParent(s);
    ldbz->setGeometry(1, y + 1, 28, 3 * kRowPx - 2);
    const QList<QStringList> fldyLabels = {
        L({u"工资基数", u"单位缴20%", u"个人缴8%", u"合计", u"经办人", u"办理日期"}),
        L({u"工资基数", u"单位缴2%", u"个人缴1%", u"合计", u"经办人", u"办理日期"}),
        L({u"", u"单位缴", u"个人缴", u"合计", u"经办人", u"办理日期"}),
    };
    const QStringList kinds = L({u"养老保险", u"失业保险", u"医疗保险"});
    const int captionW[6] = {48, 56, 50, 30, 40, 48};
    const int fieldW[6] = {60, 58, 56, 62, 70, 0};
    for (int k = 0; k < 3; ++k) {
        x = 30;
        caption(kinds[k], 52);
        for (int f = 0; f < 6; ++f) {
            const int i = 6 * k + f;
            if (i == 12) {
                // The medical base has no label: a narrow box left of 单位缴.
                field(m_fldy[i], captionW[0] + fieldW[0]);
                continue;
            }
            caption(fldyLabels[k][f], captionW[f]);
            field(m_fldy[i], f == 5 ? width - x : fieldW[f]);
        }
        y += kRowPx;
    }
    x = 0;
    pair(QStringLiteral("其它保险"), addEdit(QStringLiteral("Qtbx")), 66, width - 66);
    newLine();
    pair(QStringLiteral("其他情况"), addEdit(QStringLiteral("Qtqk")), 66, width - 66);
    newLine();
}
