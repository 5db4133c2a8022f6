#include "frmYgEdit.h"

#include "SheetPicture.h"

#include <AnalysisPIN.h>
#include <AutoCam.h>
#include <BarCodeMaker.h>
#include <CalcSub.h>
#include <ClientShell.h>
#include <ClientTagText.h>
#include <Clock.h>
#include <CommonSub.h>
#include <FileTransfer.h>
#include <FlexGrid.h>
#include <PrintFormat.h>
#include <PrintFormatFile.h>
#include <PrintJob.h>
#include <PrtPrev.h>
#include <Numbers.h>
#include <RecordRules.h>
#include <ParaFrm.h>
#include <Prompt.h>
#include <RecordGrid.h>
#include <ServApiCommands.h>
#include <WaitScope.h>
#include <WorkFolder.h>
#include <loginfrm.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>

#include <cmath>

using namespace SheetRecord;

namespace {

// The designed sizes of the sheet and its viewport, in twips.
constexpr int kSheetWidthTwips = 11790;
constexpr int kSheetHeightTwips = 14820;
constexpr int kViewportWidthTwips = 12030;
constexpr int kViewportHeightTwips = 9540;
// One step of the scroll bar moves the sheet by this many twips.
constexpr int kScrollStepTwips = 8;
constexpr int kTwips = FlexGrid::kTwipsPerPixel;
constexpr int kRowPx = 26;

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Pickers that start at a date nobody entered (today, a year on): until a
// date is loaded or picked they hold none, so a new record never stores the
// start as the employee's date.
bool StartsWithoutDate(const QString &name)
{
    return name == u"Cjgz" || name == u"Fzsj" || name == u"Htsx" || name == u"Htjz";
}

QStringList L(std::initializer_list<const char16_t *> items)
{
    QStringList list;
    for (const char16_t *i : items)
        list << QString::fromUtf16(i);
    return list;
}

using RecordRules::Fixed2;

// A currency value keeps four decimals before it is shown with two.
QString CurrencyText(double value)
{
    return Fixed2(std::round(value * 10000.0) / 10000.0);
}

double Value(const QString &text)
{
    return NumberValue(text);
}

const QStringList &Posts()
{
    static const QStringList posts = L({u"部门经理", u"小组长", u"员工", u"秘书", u"主任", u"经理助理", u"文秘",
                                        u"销售代表", u"技术员", u"资料员", u"管理员", u"程序员", u"采购员", u"检验员",
                                        u"司机", u"项目经理"});
    return posts;
}

const QStringList &Provinces()
{
    static const QStringList p = L({u"甘肃", u"陕西", u"北京", u"广东", u"江苏", u"上海", u"重庆", u"四川", u"黑龙江",
                                    u"河南", u"河北", u"沈阳", u"辽宁", u"福建", u"湖南", u"湖北", u"天津", u"山东",
                                    u"山西", u"广西", u"贵州", u"江西", u"云南", u"青海", u"宁夏", u"新疆", u"西藏",
                                    u"内蒙古", u"海南", u"香港", u"澳门", u"台湾"});
    return p;
}

const QStringList &Degrees()
{
    static const QStringList d =
        L({u"小学", u"初中", u"高中", u"中专", u"大专", u"本科", u"硕士", u"博士", u"博士后"});
    return d;
}

// The fields of the material rows the sheet cells Wzpb mirror.
enum class MaterialRow { Named, Handset, Pager };
struct WzpbBinding
{
    MaterialRow row;
    const char16_t *header;
};
const WzpbBinding kWzpb[14] = {
    {MaterialRow::Named, u"物资品种"},   {MaterialRow::Named, u"领用日期"},   {MaterialRow::Named, u"领用说明"},
    {MaterialRow::Named, u"数量"},       {MaterialRow::Named, u"单价"},       {MaterialRow::Named, u"合计金额"},
    {MaterialRow::Handset, u"领用说明"}, {MaterialRow::Handset, u"领用日期"}, {MaterialRow::Handset, u"号码型号"},
    {MaterialRow::Pager, u"领用说明"},   {MaterialRow::Pager, u"领用日期"},   {MaterialRow::Pager, u"号码型号"},
    {MaterialRow::Handset, u"数量"},     {MaterialRow::Pager, u"数量"},
};
const char16_t *const kGzddHeaders[6] = {u"工作部门", u"当时职务", u"工作开始", u"调入部门", u"调入岗位", u"经历说明"};
const char16_t *const kFldyHeaders[6] = {u"工资基数", u"单位负担", u"个人负担", u"合计金额", u"经办人", u"办理日期"};
const char16_t *const kInsuranceKinds[3] = {u"养老保险", u"失业保险", u"医疗保险"};

// The material panel's controls by grid column, 1 to 12 (录入员 is 13).
const char *const kWzControls[13] = {nullptr, "Lywz", "Lyxh", "Lyrq", "Lyzt", "Lyje", "Lysm",
                                     "Lyjb", "Lysl", "Lydj", "Lyjsrq", "Lyjsje", "Lyjsr"};

} // namespace

// ---------------------------------------------------------------------------
// The window as built at load

frmYgEdit::frmYgEdit(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("员工信息"));
    buildWindow();
    Form_Load();
}

frmYgEdit::~frmYgEdit()
{
    deletePhotoFile();
}

QString &frmYgEdit::periodBuffer()
{
    static QString buffer;
    return buffer;
}

QLineEdit *frmYgEdit::edit(const QString &name) const
{
    return qobject_cast<QLineEdit *>(m_controls.value(name));
}
QComboBox *frmYgEdit::combo(const QString &name) const
{
    return qobject_cast<QComboBox *>(m_controls.value(name));
}
QDateEdit *frmYgEdit::date(const QString &name) const
{
    return qobject_cast<QDateEdit *>(m_controls.value(name));
}
QPushButton *frmYgEdit::button(const QString &name) const
{
    return qobject_cast<QPushButton *>(m_controls.value(name));
}
QWidget *frmYgEdit::picWlzw() const
{
    return m_sheet;
}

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

QString frmYgEdit::setting(const QString &name, const QString &fallback) const
{
    if (ClientShell *shell = ClientShell::current()) {
        const QString v = shell->para().value(name);
        if (!v.isEmpty())
            return v;
    }
    return fallback;
}

void frmYgEdit::saveLog(const QString &content, const QString &remark)
{
    if (m_log) {
        m_log(content, remark);
        return;
    }
    if (ClientShell *shell = ClientShell::current())
        shell->login().SaveLogRec(content, remark);
}

void frmYgEdit::setCaller(QWidget *list, QWidget *cmdAdd, QWidget *cmdModify)
{
    m_callerWindow = list;
    m_callerAdd = cmdAdd;
    m_callerModify = cmdModify;
    if (list)
        setWindowIcon(list->windowIcon());
}

void frmYgEdit::Form_Load()
{
    {
        WaitScope scope(this);
        loadDepartments();
        loadPosts();
    }
    setUpGrids();
    m_photoFrame = m_imgZp->geometry();

    combo(QStringLiteral("Zzmm"))->setEditText(QStringLiteral("群众"));
    combo(QStringLiteral("Mz"))->setEditText(QStringLiteral("汉族"));
    combo(QStringLiteral("Jg"))->setEditText(QStringLiteral("甘肃"));
    combo(QStringLiteral("Hkdz"))->setEditText(QStringLiteral("甘肃"));
    combo(QStringLiteral("Sl"))->setEditText(QStringLiteral("正常"));
    for (const char *c : {"YgZw", "JzZw1", "JzZw2"})
        combo(QString::fromLatin1(c))->setEditText(QStringLiteral("员工"));
    combo(QStringLiteral("Cobzc"))->setEditText(QStringLiteral("工程师"));
    combo(QStringLiteral("Bcmc"))->setEditText(QStringLiteral("早班"));
    edit(QStringLiteral("Qqzs"))->setText(QStringLiteral("0"));
    edit(QStringLiteral("Tqsj"))->setText(QStringLiteral("30"));
    edit(QStringLiteral("Ycsj"))->setText(QStringLiteral("30"));

    // A birthday nobody typed in reads as unknown and is not stored.
    date(QStringLiteral("Sr"))->setDate(QDate::fromString(kUnknownBirthday, kDateFormat));
    const QDate today = Clock::today();
    for (const char *d : {"Flrq", "Htsx", "Hjsj", "Lyjsrq"})
        date(QString::fromLatin1(d))->setDate(today);
    date(QStringLiteral("Htjz"))->setDate(today.addDays(365));

    const int range = (kSheetHeightTwips - kViewportHeightTwips) / kScrollStepTwips;
    m_vsl->setRange(0, range);
    m_vsl->setPageStep(int(RoundHalfEven(range / 5.0)));
    m_vsl->setSingleStep(int(RoundHalfEven(range / 20.0)));
    Wlzw_Vsl_Change();

    // Text boxes run their rules on every change, typed or set by code.
    const auto onText = [this](const char *name, void (frmYgEdit::*rule)()) {
        connect(edit(QString::fromLatin1(name)), &QLineEdit::textChanged, this, [this, rule] { (this->*rule)(); });
    };
    onText("Ysbzj", &frmYgEdit::Ysbzj_Change);
    onText("Ysje", &frmYgEdit::Ysbzj_Change);
    onText("Lysl", &frmYgEdit::Lysl_Change);
    onText("Lydj", &frmYgEdit::Lysl_Change);
    onText("Fljs", &frmYgEdit::Fl_Change);
    onText("Fldw", &frmYgEdit::Fl_Change);
    onText("Flgr", &frmYgEdit::Fl_Change);
    onText("FldwJe", &frmYgEdit::FlJe_Change);
    onText("FlgrJe", &frmYgEdit::FlJe_Change);
    connect(date(QStringLiteral("Cjgz")), &QDateEdit::dateChanged, this, &frmYgEdit::Cjgz_Change);
    connect(date(QStringLiteral("Htsx")), &QDateEdit::dateChanged, this, &frmYgEdit::Htsx_Change);
    connect(date(QStringLiteral("Htjz")), &QDateEdit::dateChanged, this, &frmYgEdit::Htjz_Change);
    // A date the operator picks, or a contract date the rules move after
    // the other was picked, is the employee's.
    for (const char *d : {"Fzsj", "Htsx", "Htjz"}) {
        const QString name = QString::fromLatin1(d);
        connect(date(name), &QDateEdit::dateChanged, this, [this, name] {
            if (!m_loadingRecord)
                m_datesEntered.insert(name);
        });
    }
    connect(combo(QStringLiteral("Zt")), qOverload<int>(&QComboBox::activated), this, &frmYgEdit::Zt_Click);

    for (int i = 0; i < m_fldy.size(); ++i) {
        connect(m_fldy[i], &QLineEdit::textChanged, this, [this, i] { Fldy_Change(i); });
        m_focusIn.insert(m_fldy[i], [this, i] { Fldy_GotFocus(i); });
        m_focusOut.insert(m_fldy[i], [this, i] { Fldy_LostFocus(i); });
    }
    for (int i = 0; i < m_gzdd.size(); ++i) {
        connect(m_gzdd[i], &QLineEdit::textChanged, this, [this, i] { Gzdd_Change(i); });
        m_focusIn.insert(m_gzdd[i], [this, i] { Gzdd_GotFocus(i); });
    }
    for (int i = 0; i < m_wzpb.size(); ++i) {
        connect(m_wzpb[i], &QLineEdit::textChanged, this, [this, i] { Wzpb_Change(i); });
        m_focusIn.insert(m_wzpb[i], [this, i] { Wzpb_GotFocus(i); });
    }
    // A material name typed into the sheet finds or makes its row once the
    // cell is left, not at every keystroke (which would leave a row per
    // partial name).
    m_focusOut.insert(m_wzpb[0], [this] {
        if (!m_wzpb0Typed.isNull()) {
            m_wzpb0Typed = QString();
            Wzpb_Change(0);
        }
    });
    m_focusIn.insert(edit(QStringLiteral("YgXm")), [this] { YgXm_GotFocus(); });
    m_focusOut.insert(edit(QStringLiteral("Sfzh")), [this] { Sfzh_LostFocus(); });
    m_focusOut.insert(edit(QStringLiteral("Ysbzj")), [this] { Ysbzj_LostFocus(); });
    m_focusOut.insert(edit(QStringLiteral("Ysje")), [this] { Ysje_LostFocus(); });
    m_focusIn.insert(edit(QStringLiteral("Drbm")), [this] { Drbm_GotFocus(); });
    m_focusIn.insert(edit(QStringLiteral("Drzw")), [this] { Drzw_GotFocus(); });
    m_focusIn.insert(combo(QStringLiteral("Zt")), [this] {
        if (combo(QStringLiteral("Zt"))->currentText().isEmpty())
            combo(QStringLiteral("Zt"))->setEditText(QStringLiteral("试用期"));
    });
    m_focusOut.insert(combo(QStringLiteral("Ygbm")), [this] { Ygbm_LostFocus(); });
    m_focusOut.insert(combo(QStringLiteral("JzBm1")), [this] { JzBm_LostFocus(1); });
    m_focusOut.insert(combo(QStringLiteral("JzBm2")), [this] { JzBm_LostFocus(2); });
    // The frame closes when the focus leaves it for another control of this
    // window; a message box or another window taking the focus leaves it open.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *from, QWidget *to) {
        if (from && to && m_qtxxFrm->isVisible() && m_qtxxFrm->isAncestorOf(from) && isAncestorOf(to) &&
            !m_qtxxFrm->isAncestorOf(to))
            YgxxTab_LostFocus();
    });
    for (QObject *o : m_focusIn.keys() + m_focusOut.keys()) {
        o->installEventFilter(this);
        if (auto *c = qobject_cast<QComboBox *>(o); c && c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
    connect(edit(QStringLiteral("Sfzh")), &QLineEdit::returnPressed, this, &frmYgEdit::Sfzh_LostFocus);

    const auto onClick = [this](const char *name, void (frmYgEdit::*handler)()) {
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick("LdbzCmd", &frmYgEdit::LdbzCmd_Click);
    onClick("WzlyCmd", &frmYgEdit::WzlyCmd_Click);
    onClick("DdqkCmd", &frmYgEdit::DdqkCmd_Click);
    onClick("CmdKaH", &frmYgEdit::CmdKaH_Click);
    onClick("CmdShX", &frmYgEdit::CmdShX_Click);
    m_imgZp->installEventFilter(this);
    onClick("CmdBarCode", &frmYgEdit::CmdBarCode_Click);
    onClick("AddGzjl", &frmYgEdit::AddGzjl_Click);
    onClick("DelGzjl", &frmYgEdit::DelGzjl_Click);
    onClick("ZtSd", &frmYgEdit::ZtSd_Click);
    onClick("KbSd", &frmYgEdit::KbSd_Click);
    onClick("TjSd", &frmYgEdit::TjSd_Click);
    onClick("ScSd", &frmYgEdit::ScSd_Click);
    onClick("Qksd", &frmYgEdit::Qksd_Click);
    onClick("AddFl", &frmYgEdit::AddFl_Click);
    onClick("DelFl", &frmYgEdit::DelFl_Click);
    onClick("AddJc", &frmYgEdit::AddJc_Click);
    onClick("DelJc", &frmYgEdit::DelJc_Click);
    onClick("AddPxjl", &frmYgEdit::AddPxjl_Click);
    onClick("DelPxjl", &frmYgEdit::DelPxjl_Click);
    onClick("AddWz", &frmYgEdit::AddWz_Click);
    onClick("ModWz", &frmYgEdit::ModWz_Click);
    onClick("DelWz", &frmYgEdit::DelWz_Click);
    const auto onGridClick = [this](const char *name, void (frmYgEdit::*handler)()) {
        connect(grid(QString::fromLatin1(name)), &FlexGrid::clicked, this, [this, handler](int row, int) {
            if (row > 0)
                (this->*handler)();
        });
    };
    onGridClick("Gzjl", &frmYgEdit::Gzjl_Click);
    onGridClick("Flqd", &frmYgEdit::Flqd_Click);
    onGridClick("Jcjl", &frmYgEdit::Jcjl_Click);
    onGridClick("Pxjl", &frmYgEdit::Pxjl_Click);
    onGridClick("WzQd", &frmYgEdit::WzQd_Click);
    combo(QStringLiteral("DygsQd"))->installEventFilter(this);

    for (const char *name : {"Grjl", "Jtqk"}) {
        FlexGrid *g = grid(QString::fromLatin1(name));
        g->setTabBehavior(FlexGrid::TabBehavior::Cells);
        connect(g, &FlexGrid::keyPress, this, [this, g](int key) { SheetGrid_KeyPress(*g, key); });
        connect(g, &FlexGrid::cellEntered, this, [this, g] { SheetGrid_EnterCell(*g); });
        connect(g, &FlexGrid::gotFocus, this, [this, g] { SheetGrid_EnterCell(*g); });
        connect(g, &FlexGrid::rowColChanged, this, [this, g] { SheetGrid_EnterCell(*g); });
        connect(g, &FlexGrid::cellLeft, this, [this, g] { SheetGrid_LeaveCell(*g); });
    }

    m_timer1->setInterval(500);
    m_timer1->start();
    Timer1_Timer();
}

void frmYgEdit::loadDepartments()
{
    const QString file = setting(QStringLiteral("YgxxPath"), QStringLiteral("Ygxx\\")) +
                         setting(QStringLiteral("Ygxx"), QStringLiteral("Ygxx.QEX"));
    const int most = setting(QStringLiteral("DeptMax"), QStringLiteral("100")).toInt();
    for (int i = 1; i <= most; ++i) {
        const QString name = ApiListItems(file, i);
        if (name.isEmpty())
            break;
        if (name == u"库说明")
            continue;
        for (const char *c : {"Ygbm", "JzBm1", "JzBm2"})
            combo(QString::fromLatin1(c))->addItem(name);
    }
    for (const char *c : {"Ygbm", "JzBm1", "JzBm2"}) {
        QComboBox *box = combo(QString::fromLatin1(c));
        box->setCurrentIndex(-1);
        if (box->isEditable())
            box->setEditText(QString());
    }
}

void frmYgEdit::loadPosts()
{
    const QString file = setting(QStringLiteral("XtsjLj"), QStringLiteral("tessel\\")) +
                         setting(QStringLiteral("Flmcxx"), QStringLiteral("Flmcxx.qex"));
    const QString category = ApiReadRecord(file, QString(), QStringLiteral("岗位定义"));
    if (category.isEmpty() || category.contains(u"<ERROR>"))
        return;
    // The category's entries "记录01", "记录02" ... hold the posts in "内容".
    const auto fill = [&](QComboBox *box) {
        if (box->count() > 0)
            return;
        for (int n = 1; n <= 2000; ++n) {
            const QString entry = ClientGetTagValue(category, QStringLiteral("记录") + EntryName(n));
            if (entry.isEmpty())
                break;
            box->addItem(ClientGetTagValue(entry, QStringLiteral("内容")));
        }
    };
    QComboBox *zw = combo(QStringLiteral("YgZw"));
    zw->clear();
    fill(zw);
    fill(combo(QStringLiteral("Grzw")));
    zw->setEditText(QString());
}

void frmYgEdit::setUpGrids()
{
    for (const char *name : {"Gzjl", "Grjl", "Pxjl", "Kqsd", "Jcjl", "Jtqk", "Flqd", "WzQd"}) {
        FlexGrid *g = grid(QString::fromLatin1(name));
        const ListSpec *spec = nullptr;
        for (const ListSpec &s : Lists())
            if (s.grid == g->objectName())
                spec = &s;
        g->setCols(int(spec->headers.size()));
        g->setRows(1);
        g->setFixedRows(1);
        g->setFixedCols(0);
        g->setColAlignment(0, Qt::AlignCenter);
        for (int c = 0; c < spec->headers.size(); ++c)
            g->setTextMatrix(0, c, spec->headers.at(c));
        AutoFitColumns(*g, this);
    }
}

// ---------------------------------------------------------------------------
// Controls as texts

QString frmYgEdit::shownText(const QString &name) const
{
    if (name == u"CmdKaH" || name == u"ImgZp")
        return m_controlTags.value(name);
    QWidget *w = m_controls.value(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *d = qobject_cast<QDateEdit *>(w)) {
        // The picker cannot show "no date"; until a date is loaded or picked
        // it holds none.
        if (StartsWithoutDate(name) && !m_datesEntered.contains(name))
            return {};
        return d->date().toString(kDateFormat);
    }
    return {};
}

void frmYgEdit::setShownText(const QString &name, const QString &text)
{
    if (name == u"CmdKaH" || name == u"ImgZp") {
        m_controlTags[name] = text;
        return;
    }
    QWidget *w = m_controls.value(name);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            const int i = c->findText(text);
            if (i >= 0)
                c->setCurrentIndex(i);
        }
    } else if (auto *d = qobject_cast<QDateEdit *>(w)) {
        const QDate value = QDate::fromString(text, kDateFormat);
        if (StartsWithoutDate(name) && !value.isValid())
            m_datesEntered.remove(name);
        else if (StartsWithoutDate(name))
            m_datesEntered.insert(name);
        if (value.isValid())
            d->setDate(value);
    }
}

// ---------------------------------------------------------------------------
// Loading and building the record

void frmYgEdit::SetYgxx(const QString &Rec)
{
    if (Rec.isEmpty())
        return;
    // Another employee: an operation still waiting on the one shown before
    // must not go on with it.
    MarkContentChanged(this);
    WaitScope scope(this);
    // A stored record keeps its contract dates as they are, even out of order.
    const QScopedValueRollback loading(m_loadingRecord, true);
    const QString top = TopLevelText(Rec);
    for (const LoadField &f : LoadFields()) {
        const QString raw = ClientGetTagValue(top, f.tag);
        const bool asRead = f.holder == Holder::Tag || f.holder == Holder::Date;
        if (f.control == u"ImgZp")
            continue;
        setShownText(f.control, asRead ? raw : TrimBlank(raw));
        if (f.control == u"YgBh" && shownText(QStringLiteral("YgGh")).isEmpty())
            setShownText(QStringLiteral("YgGh"), shownText(QStringLiteral("YgBh")));
        if (f.keepsPrevious)
            m_controlTags[f.control] = shownText(f.control);
    }

    const QString photo = ClientGetTagValue(top, QStringLiteral("照片"));
    m_controlTags[QStringLiteral("ImgZp")] = photo;
    if (!photo.isEmpty()) {
        // The copy goes into the program's work folder under the plain file
        // name, whatever folders the stored name holds.
        const QString local = WorkFolder::fileFor(photo);
        const bool downloaded =
            ApiDownloadFile(setting(QStringLiteral("YgZp"), QStringLiteral("Ygzp\\")) + photo, local) == 0;
        // A newer hand-over fills the sheet itself.
        if (scope.stale()) {
            QFile::remove(local);
            return;
        }
        if (downloaded) {
            showPhoto(local);
            QFile::remove(local);
        }
    }

    for (const ListSpec &spec : Lists()) {
        FlexGrid *g = grid(spec.grid);
        const GridRows rows = LoadRows(Rec, spec);
        g->setRows(1 + int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                g->setTextMatrix(r + 1, c, rows[r][c]);
        if (spec.grid == u"Gzjl")
            LoadGzddCells();
        else if (spec.grid == u"Flqd")
            LoadFldyCells();
        else if (spec.grid == u"WzQd")
            LoadWzpbCells();
    }
    for (const char *name : {"Gzjl", "Grjl", "Pxjl", "Kqsd", "Jcjl", "Jtqk", "Flqd", "WzQd"})
        AutoFitColumns(*grid(QString::fromLatin1(name)), this);
}

void frmYgEdit::GetYgxx(QString &Rec)
{
    if (shownText(QStringLiteral("YgGh")).isEmpty())
        setShownText(QStringLiteral("YgGh"), shownText(QStringLiteral("YgBh")));
    QHash<QString, QString> shown;
    for (const SaveField &f : SaveFields())
        shown.insert(f.control, shownText(f.control));
    QHash<QString, GridRows> rows;
    for (const ListSpec &spec : Lists()) {
        const FlexGrid *g = grid(spec.grid);
        GridRows list;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g->Cols(); ++c)
                row << g->TextMatrix(r, c);
            list << row;
        }
        rows.insert(spec.grid, list);
    }
    Rec = Build(shown, rows);
}

void frmYgEdit::showPhoto(const QString &file)
{
    AutoCam::load_picture(m_imgZp, file, m_photoFrame.x(), m_photoFrame.y(), m_photoFrame.width(),
                          m_photoFrame.height());
}

void frmYgEdit::deletePhotoFile()
{
    if (!m_ownPhoto.isEmpty())
        QFile::remove(m_ownPhoto);
    m_ownPhoto.clear();
}

// ---------------------------------------------------------------------------
// Closing, scrolling, the pop-up frame, the dependent dates

void frmYgEdit::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void frmYgEdit::Form_Unload(bool &Cancel)
{
    if (testAttribute(Qt::WA_SetCursor) && cursor().shape() != Qt::ArrowCursor) {
        Cancel = true;
        return;
    }
    if (!isVisible()) {
        deletePhotoFile();
        return;
    }
    const bool fresh = m_tag == u" ";
    const Prompt::Button answer =
        fresh ? Prompt::show(QStringLiteral("保存当前新员工记录吗？"), QStringLiteral("确认"), Prompt::Yes | Prompt::No,
                             Prompt::Question, this)
              : Prompt::show(QStringLiteral("保存当前记录可能发生的变化吗？"), QStringLiteral("警告"),
                             Prompt::Yes | Prompt::No, Prompt::Warning, this);
    if (answer != Prompt::Yes) {
        m_tag.clear();
        edit(QStringLiteral("YgBh"))->clear();
        QComboBox *bm = combo(QStringLiteral("Ygbm"));
        bm->setCurrentIndex(-1);
    }
    Cancel = true;
    if (m_callerWindow)
        m_callerWindow->setEnabled(true);
    hide();
    if (m_callerModify)
        m_callerModify->setEnabled(true);
    if (m_callerAdd)
        m_callerAdd->setEnabled(true);
    if (m_hidden)
        m_hidden();
}

void frmYgEdit::Wlzw_Vsl_Change()
{
    const int topTwips = -kScrollStepTwips * m_vsl->value();
    m_sheet->move(0, topTwips / kTwips);
}

void frmYgEdit::Qtxx_cmd_Click()
{
    m_qtxxFrm->show();
    m_qtxxFrm->raise();
}

void frmYgEdit::LdbzCmd_Click()
{
    m_ygxxTab->setCurrentIndex(1);
    Qtxx_cmd_Click();
}

void frmYgEdit::WzlyCmd_Click()
{
    m_ygxxTab->setCurrentIndex(2);
    Qtxx_cmd_Click();
}

void frmYgEdit::DdqkCmd_Click()
{
    m_ygxxTab->setCurrentIndex(5);
    Qtxx_cmd_Click();
}

void frmYgEdit::Hide_cmd_Click()
{
    m_qtxxFrm->hide();
    LoadGzddCells();
    LoadFldyCells();
    LoadWzpbCells();
}

void frmYgEdit::YgxxTab_LostFocus()
{
    m_qtxxFrm->hide();
}

void frmYgEdit::Timer1_Timer()
{
    const QString zzmm = combo(QStringLiteral("Zzmm"))->currentText();
    date(QStringLiteral("Dtsj"))->setVisible(zzmm.contains(u'团') || zzmm.contains(u'党'));
    const bool contract = !edit(QStringLiteral("Htzy"))->text().isEmpty();
    date(QStringLiteral("Htsx"))->setVisible(contract);
    date(QStringLiteral("Htjz"))->setVisible(contract);
    const QString fyqk = combo(QStringLiteral("Fyqk"))->currentText();
    date(QStringLiteral("Fzsj"))->setVisible(!fyqk.isEmpty() && fyqk != u"无");
}

void frmYgEdit::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Widths measured before the first showing miss the style's padding.
    for (FlexGrid *g : std::as_const(m_grids))
        AutoFitColumns(*g, this);
}

bool frmYgEdit::eventFilter(QObject *watched, QEvent *event)
{
    QObject *key = watched;
    if (auto *le = qobject_cast<QLineEdit *>(watched); le && qobject_cast<QComboBox *>(le->parent()))
        key = le->parent();
    if (watched == m_controls.value(QStringLiteral("DygsQd")) && event->type() == QEvent::MouseButtonDblClick) {
        DygsQd_DblClick();
        return true;
    }
    if (watched == m_imgZp && event->type() == QEvent::MouseButtonRelease) {
        ImgZp_Click();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto f = m_focusIn.value(key))
            f();
    } else if (event->type() == QEvent::FocusOut) {
        if (auto f = m_focusOut.value(key))
            f();
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Sheet summary cells

QString frmYgEdit::cell(const FlexGrid &g, int row, const QString &header) const
{
    return g.TextMatrix(row, FindColumn(g, header));
}

void frmYgEdit::setCell(FlexGrid &g, int row, const QString &header, const QString &text)
{
    const int col = FindColumn(g, header);
    if (row >= 1 && row < g.Rows() && col >= 0)
        g.setTextMatrix(row, col, text);
}

int frmYgEdit::welfareRow(int kind) const
{
    const FlexGrid &g = *grid(QStringLiteral("Flqd"));
    int found = -1;
    for (int r = 1; r < g.Rows(); ++r)
        if (cell(g, r, QStringLiteral("福利种类")) == QString::fromUtf16(kInsuranceKinds[kind]))
            found = r;
    return found;
}

int frmYgEdit::materialRow(const QString &kind) const
{
    const FlexGrid &g = *grid(QStringLiteral("WzQd"));
    int found = -1;
    for (int r = 1; r < g.Rows(); ++r)
        if (cell(g, r, QStringLiteral("物资品种")) == kind)
            found = r;
    return found;
}

int frmYgEdit::namedMaterialRow() const
{
    const int r = materialRow(m_wzpb[0]->text());
    if (r > 0)
        return r;
    const FlexGrid &g = *grid(QStringLiteral("WzQd"));
    return g.Rows() > 1 ? g.Rows() - 1 : -1;
}

void frmYgEdit::LoadFldyCells()
{
    const FlexGrid &g = *grid(QStringLiteral("Flqd"));
    for (int kind = 0; kind < 3; ++kind) {
        if (welfareRow(kind) < 0)
            continue;
        for (int f = 0; f < 6; ++f) {
            // The row is looked up again for each field: the earlier settings
            // have written derived amounts into it.
            const int row = welfareRow(kind);
            m_fldy[6 * kind + f]->setText(cell(g, row, QString::fromUtf16(kFldyHeaders[f])));
        }
    }
}

void frmYgEdit::Fldy_Change(int i)
{
    const auto set = [this](int c, double v) { m_fldy[c]->setText(Fixed2(v)); };
    if (i == 0) {
        const double base = Value(m_fldy[0]->text());
        set(1, base * 0.2);
        set(2, base * 0.08);
        set(3, base * 0.28);
    } else if (i == 6) {
        const double base = Value(m_fldy[6]->text());
        set(7, base * 0.02);
        set(8, base * 0.01);
        set(9, base * 0.03);
    } else if (i == 13 || i == 14) {
        set(15, Value(m_fldy[13]->text()) + Value(m_fldy[14]->text()));
    }
    const int row = welfareRow(i / 6);
    if (row > 0)
        setCell(*grid(QStringLiteral("Flqd")), row, QString::fromUtf16(kFldyHeaders[i % 6]), m_fldy[i]->text());
}

void frmYgEdit::Fldy_GotFocus(int i)
{
    switch (i % 6) {
    case 3:
        m_fldy[i]->setText(Fixed2(Value(m_fldy[i - 2]->text()) + Value(m_fldy[i - 1]->text())));
        break;
    case 4:
        if (m_fldy[i]->text().isEmpty())
            m_fldy[i]->setText(edit(QStringLiteral("Luru"))->text());
        break;
    case 5:
        if (m_fldy[i]->text().isEmpty())
            m_fldy[i]->setText(Clock::today().toString(kDateFormat));
        break;
    default:
        break;
    }
}

void frmYgEdit::Fldy_LostFocus(int i)
{
    const bool evaluated = (i >= 0 && i <= 3) || (i >= 6 && i <= 9) || (i >= 12 && i <= 14);
    if (!evaluated)
        return;
    QString text;
    try {
        text = CurrencyText(EvalExpression(m_fldy[i]->text()));
    } catch (const std::exception &) {
        text = QStringLiteral("0.00");
    }
    m_fldy[i]->setText(text);
}

void frmYgEdit::LoadGzddCells()
{
    const FlexGrid &g = *grid(QStringLiteral("Gzjl"));
    if (g.Rows() < 2)
        return;
    const int last = g.Rows() - 1;
    for (int i = 0; i < 6; ++i)
        m_gzdd[i]->setText(cell(g, last, QString::fromUtf16(kGzddHeaders[i])));
}

void frmYgEdit::Gzdd_Change(int i)
{
    FlexGrid &g = *grid(QStringLiteral("Gzjl"));
    if (g.Rows() < 2)
        return;
    setCell(g, g.Rows() - 1, QString::fromUtf16(kGzddHeaders[i]), m_gzdd[i]->text());
}

void frmYgEdit::Gzdd_GotFocus(int i)
{
    if (i == 2 && m_gzdd[2]->text().isEmpty())
        m_gzdd[2]->setText(Clock::today().toString(kDateFormat));
}

void frmYgEdit::LoadWzpbCells()
{
    const FlexGrid &g = *grid(QStringLiteral("WzQd"));
    const int handset = materialRow(QStringLiteral("手机领用"));
    const int pager = materialRow(QStringLiteral("小灵通领用"));
    const int named = namedMaterialRow();
    m_loadingCells = true;
    const auto load = [&](int row, std::initializer_list<int> cells) {
        if (row < 1)
            return;
        for (int i : cells)
            m_wzpb[i]->setText(cell(g, row, QString::fromUtf16(kWzpb[i].header)));
    };
    load(handset, {6, 7, 8, 12});
    load(pager, {9, 10, 11, 13});
    load(named, {0, 1, 2, 3, 4, 5});
    m_loadingCells = false;
}

void frmYgEdit::Wzpb_Change(int i)
{
    // Cells filled from the grid write nothing back: the fixed rows inserted
    // here would shift the rows the next cells are read from.
    if (m_loadingCells)
        return;
    if (i == 0 && !m_loadingCells && m_wzpb[0]->hasFocus()) {
        m_wzpb0Typed = m_wzpb[0]->text();
        return;
    }
    FlexGrid &g = *grid(QStringLiteral("WzQd"));
    const int kindCol = FindColumn(g, QStringLiteral("物资品种"));
    const auto insertKind = [&](int at, const QString &kind) {
        if (materialRow(kind) > 0)
            return;
        g.setRows(g.Rows() + 1);
        for (int r = g.Rows() - 1; r > at; --r)
            for (int c = 0; c < g.Cols(); ++c)
                g.setTextMatrix(r, c, g.TextMatrix(r - 1, c));
        for (int c = 0; c < g.Cols(); ++c)
            g.setTextMatrix(at, c, QString());
        g.setTextMatrix(at, kindCol, kind);
    };
    insertKind(1, QStringLiteral("手机领用"));
    insertKind(2, QStringLiteral("小灵通领用"));

    int row = -1;
    switch (kWzpb[i].row) {
    case MaterialRow::Handset:
        row = materialRow(QStringLiteral("手机领用"));
        break;
    case MaterialRow::Pager:
        row = materialRow(QStringLiteral("小灵通领用"));
        break;
    case MaterialRow::Named:
        row = materialRow(m_wzpb[0]->text());
        if (row < 0) {
            if (g.TextMatrix(g.Rows() - 1, kindCol).isEmpty() && g.Rows() > 1) {
                row = g.Rows() - 1;
            } else {
                g.setRows(g.Rows() + 1);
                row = g.Rows() - 1;
                g.setTextMatrix(row, 0, EntryName(row));
            }
        }
        break;
    }
    setCell(g, row, QString::fromUtf16(kWzpb[i].header), m_wzpb[i]->text());
}

void frmYgEdit::Wzpb_GotFocus(int i)
{
    if ((i == 1 || i == 7 || i == 10) && m_wzpb[i]->text().isEmpty())
        m_wzpb[i]->setText(Clock::today().toString(kDateFormat));
    if (i == 5 && m_wzpb[5]->text().isEmpty())
        m_wzpb[5]->setText(Fixed2(Value(m_wzpb[4]->text()) * Value(m_wzpb[3]->text())));
}

// ---------------------------------------------------------------------------
// Material issues and deposit fields

void frmYgEdit::Ysbzj_Change()
{
    QString balance;
    try {
        balance = Fixed2(EvalExpression(edit(QStringLiteral("Ysbzj"))->text()) -
                         EvalExpression(edit(QStringLiteral("Ysje"))->text()));
    } catch (const std::exception &) {
        balance = QStringLiteral("0.00");
    }
    edit(QStringLiteral("YsbzjYe"))->setText(balance);
}

namespace {
// A deposit field shows its expression's value once left; a text that is no
// expression stays as typed.
void EvaluateDeposit(QLineEdit *e)
{
    try {
        e->setText(Fixed2(EvalExpression(e->text())));
    } catch (const std::exception &) {
    }
}
} // namespace

void frmYgEdit::Ysbzj_LostFocus()
{
    EvaluateDeposit(edit(QStringLiteral("Ysbzj")));
}

void frmYgEdit::Ysje_LostFocus()
{
    EvaluateDeposit(edit(QStringLiteral("Ysje")));
}

void frmYgEdit::setBalanceByValue()
{
    edit(QStringLiteral("YsbzjYe"))
        ->setText(Fixed2(Value(edit(QStringLiteral("Ysbzj"))->text()) - Value(edit(QStringLiteral("Ysje"))->text())));
}

void frmYgEdit::Lysl_Change()
{
    edit(QStringLiteral("Lyje"))
        ->setText(RecordRules::MaterialAmount(edit(QStringLiteral("Lysl"))->text(), edit(QStringLiteral("Lydj"))->text()));
}

QString frmYgEdit::materialRemark() const
{
    return RecordRules::MaterialLogRemark(shownText(QStringLiteral("Lywz")), shownText(QStringLiteral("Lyxh")),
                                          shownText(QStringLiteral("Lysl")));
}

namespace {
bool MaterialFieldsMissing(const frmYgEdit &w)
{
    if (w.shownText(QStringLiteral("Lywz")).isEmpty() || w.shownText(QStringLiteral("Lyxh")).isEmpty() ||
        w.shownText(QStringLiteral("Lyzt")).isEmpty()) {
        Prompt::show(QStringLiteral("主要信息（物资品名，领用状态,号码型号）不能有空白！"));
        return true;
    }
    return false;
}
} // namespace

void frmYgEdit::AddWz_Click()
{
    if (MaterialFieldsMissing(*this))
        return;
    Lysl_Change();
    FlexGrid &g = *grid(QStringLiteral("WzQd"));
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    g.setTextMatrix(row, 0, EntryName(row));
    for (int c = 1; c <= 12; ++c)
        g.setTextMatrix(row, c, SafeValue(shownText(QString::fromLatin1(kWzControls[c]))));
    g.setTextMatrix(row, 13, edit(QStringLiteral("Luru"))->text());
    setBalanceByValue();
    AutoFitColumns(g, this);
    saveLog(QStringLiteral("增加员工领用物资"), materialRemark());
    setShownText(QStringLiteral("Lywz"), QString());
    edit(QStringLiteral("Lyxh"))->clear();
}

void frmYgEdit::ModWz_Click()
{
    if (MaterialFieldsMissing(*this))
        return;
    FlexGrid &g = *grid(QStringLiteral("WzQd"));
    const int row = g.Row();
    // Without a chosen entry nothing is changed: no log, and the typed
    // entry stays in the boxes.
    if (g.Rows() <= 1 || row < 1 || row >= g.Rows()) {
        Prompt::show(RecordRules::kChooseMaterialRow, QStringLiteral("提示"), Prompt::Ok, Prompt::Information, this);
        return;
    }
    if (Prompt::show(QStringLiteral("要修改该行信息吗?"), QStringLiteral("请确认"), Prompt::Yes | Prompt::No,
                     Prompt::Question, this) != Prompt::Yes)
        return;
    for (int c = 1; c <= 12; ++c)
        g.setTextMatrix(row, c, SafeValue(shownText(QString::fromLatin1(kWzControls[c]))));
    g.setTextMatrix(row, 13, edit(QStringLiteral("Luru"))->text());
    setBalanceByValue();
    AutoFitColumns(g, this);
    saveLog(QStringLiteral("修改员工领用物资结算信息"), materialRemark());
    setShownText(QStringLiteral("Lywz"), QString());
    edit(QStringLiteral("Lyxh"))->clear();
}

void frmYgEdit::loadMaterialRow(int row)
{
    const FlexGrid &g = *grid(QStringLiteral("WzQd"));
    for (int c = 1; c <= 12; ++c)
        setShownText(QString::fromLatin1(kWzControls[c]), g.TextMatrix(row, c));
}

void frmYgEdit::WzQd_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("WzQd"));
    if (g.Rows() > 1 && g.Row() >= 1 && g.Row() < g.Rows())
        loadMaterialRow(g.Row());
}

void frmYgEdit::DelWz_Click()
{
    FlexGrid &g = *grid(QStringLiteral("WzQd"));
    const int row = g.Row();
    if (g.Rows() < 2 || row < 1 || row >= g.Rows())
        return;
    loadMaterialRow(row);
    if (g.Rows() == 2)
        g.setRows(1);
    else
        g.RemoveItem(row);
    setBalanceByValue();
    saveLog(QStringLiteral("删除员工领用物资"), materialRemark());
}

// ---------------------------------------------------------------------------
// Number, card, identity number, barcode

void frmYgEdit::YgXm_GotFocus()
{
    QLineEdit *bh = edit(QStringLiteral("YgBh"));
    if (!bh->text().isEmpty())
        return;
    QStringList departments;
    QComboBox *bm = combo(QStringLiteral("Ygbm"));
    for (int i = 0; i < bm->count(); ++i)
        departments << bm->itemText(i);
    const QString briefFile = setting(QStringLiteral("YgxxPath"), QStringLiteral("Ygxx\\")) +
                              setting(QStringLiteral("YgJmxx"), QStringLiteral("YgJmxx.QEX"));
    WaitScope scope(this);
    const QString proposed = RecordRules::ProposeNumber(RecordRules::GetMaxBh(briefFile, departments));
    // A number proposed for the record shown when the search began.
    if (!scope.stale() && bh->text().isEmpty())
        bh->setText(proposed);
}

bool frmYgEdit::CheckCardInUse(const QString &card)
{
    QStringList departments;
    QComboBox *bm = combo(QStringLiteral("Ygbm"));
    for (int i = 0; i < bm->count(); ++i)
        departments << bm->itemText(i);
    const QString briefFile = setting(QStringLiteral("YgxxPath"), QStringLiteral("Ygxx\\")) +
                              setting(QStringLiteral("YgJmxx"), QStringLiteral("YgJmxx.QEX"));
    const int emplMax = setting(QStringLiteral("EmplMax"), QStringLiteral("1000")).toInt();
    RecordRules::CardUser user;
    if (!RecordRules::FindCardUser(briefFile, departments, emplMax, card, user))
        return false;
    Prompt::show(RecordRules::CardInUseMessage(user), QStringLiteral("重复定义"), Prompt::Ok, Prompt::Warning, this);
    return true;
}

void frmYgEdit::CmdKaH_Click()
{
    const auto ask = [this](const QString &prompt, const QString &title, const QString &answer) {
        if (m_inputBox)
            return m_inputBox(prompt, title, answer);
        if (Prompt::headless())
            return answer;
        bool ok = false;
        const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, answer, &ok);
        return ok ? text : QString();
    };
    const QString old = m_controlTags.value(QStringLiteral("CmdKaH"));
    const QString s1 = DigitsOnly(ask(QStringLiteral("请用今后用于考勤的磁卡刷卡一次..."),
                                      QStringLiteral("确定新的考勤用卡"), old));
    if (s1.isEmpty() || s1 == old)
        return;
    {
        WaitScope scope(this);
        // The card was asked for the employee shown when the search began.
        if (CheckCardInUse(s1) || scope.stale())
            return;
    }
    const QString s2 = DigitsOnly(ask(QStringLiteral("请用今后用于考勤的磁卡再刷卡一次..."),
                                      QStringLiteral("确认新的考勤用卡"), s1));
    if (s2.isEmpty())
        return;
    if (s2 != s1) {
        Prompt::show(QStringLiteral("两次刷卡不一致,必要时重新再试一次！"), QStringLiteral("刷卡错误"), Prompt::Ok,
                     Prompt::Warning, this);
        return;
    }
    m_controlTags[QStringLiteral("CmdKaH")] = s1;
    Prompt::show(QStringLiteral("该员工可以使用这张磁卡考勤了！"), QStringLiteral("成功"), Prompt::Ok,
                 Prompt::Information, this);
}

void frmYgEdit::Sfzh_LostFocus()
{
    QString province, city, county, birthday, age, sex;
    if (AnalyzeIdNumber(edit(QStringLiteral("Sfzh"))->text(), province, city, county, birthday, age, sex) != 0) {
        Prompt::show(QStringLiteral("身份证号码有错误"), QStringLiteral("请认真核对"), Prompt::Ok, Prompt::Warning,
                     this);
        return;
    }
    setShownText(QStringLiteral("Jg"), province + u',' + city + u',' + county);
    setShownText(QStringLiteral("Sr"), birthday);
    setShownText(QStringLiteral("YgXb"), sex);
    combo(QStringLiteral("Zzmm"))->setFocus();
}

void frmYgEdit::CmdBarCode_Click()
{
    const QString number = edit(QStringLiteral("YgBh"))->text();
    if (number.isEmpty())
        return;
    bool saved = false;
    const QString message = WriteEmployeeBarcode(number, this, &saved);
    Prompt::show(message, saved ? QStringLiteral("提示") : QStringLiteral("注意"), Prompt::Ok, Prompt::Warning, this);
}

void frmYgEdit::CmdShX_Click()
{
    // Without a camera or a still the record keeps the photo it has: "Nul"
    // or nothing is no picture, and storing it would lose the stored one.
    const QString path = AutoCam::TakeEmployeeStill(this);
    if (path.isEmpty()) {
        Prompt::show(QStringLiteral("没有拍摄到照片，员工照片没有改变！"), QStringLiteral("提示"), Prompt::Ok,
                     Prompt::Information, this);
        return;
    }
    // Each still replaces the one taken before it by this window.
    if (!m_ownPhoto.isEmpty())
        QFile::remove(m_ownPhoto);
    m_ownPhoto = path;
    m_controlTags[QStringLiteral("ImgZp")] = path;
    showPhoto(path);
}

void frmYgEdit::ImgZp_Click()
{
    QString f;
    if (m_chooseFile)
        f = m_chooseFile();
    else if (!Prompt::headless())
        f = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("图片文件(*.JPG)"));
    if (f.isEmpty())
        return;
    if (QFileInfo(f).size() > RecordRules::kMaxPhotoBytes) {
        Prompt::show(QStringLiteral("为了提高系统综合速度，请尽量选择较小的员工图片，不要大于120K！"),
                     QStringLiteral("注意"), Prompt::Ok, Prompt::Warning, this);
        return;
    }
    showPhoto(f);
    m_controlTags[QStringLiteral("ImgZp")] = f;
}

// ---------------------------------------------------------------------------
// Work history and attendance periods

void frmYgEdit::AddGzjl_Click()
{
    for (const char *name : {"Grszbm", "Grzw", "Grjlsm", "Drbm", "Drzw"}) {
        if (shownText(QString::fromLatin1(name)).isEmpty()) {
            Prompt::show(QStringLiteral("各项信息不能有空白！"));
            return;
        }
    }
    FlexGrid &g = *grid(QStringLiteral("Gzjl"));
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    g.setTextMatrix(row, 0, EntryName(row));
    g.setTextMatrix(row, 1, shownText(QStringLiteral("Gzsj")));
    int c = 2;
    for (const char *name : {"Ydw", "Grszbm", "Grzw", "Cobzc", "Grjlsm", "Grjlzm", "Drbm", "Drzw", "Luru"})
        g.setTextMatrix(row, c++, SafeValue(shownText(QString::fromLatin1(name))));
    AutoFitColumns(g, this);
    for (const char *name : {"Grszbm", "Grzw", "Grjlzm", "Grjlsm", "Cobzc", "Drbm", "Drzw"})
        setShownText(QString::fromLatin1(name), QString());
    LoadGzddCells();
}

void frmYgEdit::Gzjl_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("Gzjl"));
    if (g.Rows() < 2 || g.Row() < 1)
        return;
    const int r = g.Row();
    setShownText(QStringLiteral("Gzsj"), g.TextMatrix(r, 1));
    int c = 2;
    for (const char *name : {"Ydw", "Grszbm", "Grzw", "Cobzc", "Grjlsm", "Grjlzm", "Drbm", "Drzw"})
        setShownText(QString::fromLatin1(name), g.TextMatrix(r, c++));
}

namespace {
// Removes the current data row without a question; the only data row leaves
// the header row alone.
void RemoveCurrentRow(FlexGrid &g)
{
    if (g.Rows() == 2)
        g.setRows(1);
    else
        g.RemoveItem(g.Row());
}
bool HasCurrentRow(const FlexGrid &g)
{
    return g.Rows() > 1 && g.Row() >= 1 && g.Row() < g.Rows();
}
} // namespace

void frmYgEdit::DelGzjl_Click()
{
    FlexGrid &g = *grid(QStringLiteral("Gzjl"));
    if (!HasCurrentRow(g))
        return;
    Gzjl_Click();
    RemoveCurrentRow(g);
}

void frmYgEdit::Drbm_GotFocus()
{
    if (edit(QStringLiteral("Drbm"))->text().isEmpty())
        edit(QStringLiteral("Drbm"))->setText(shownText(QStringLiteral("Ygbm")));
}

void frmYgEdit::Drzw_GotFocus()
{
    if (edit(QStringLiteral("Drzw"))->text().isEmpty())
        edit(QStringLiteral("Drzw"))->setText(shownText(QStringLiteral("YgZw")));
}

void frmYgEdit::TjSd_Click()
{
    const QString name = shownText(QStringLiteral("Bcmc"));
    if (name.isEmpty()) {
        Prompt::show(QStringLiteral("信息项不能空白"));
        return;
    }
    FlexGrid &g = *grid(QStringLiteral("Kqsd"));
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, 1) == name) {
            Prompt::show(QStringLiteral("班次名称不能相同！"), QStringLiteral("错误名称"));
            return;
        }
    }
    QString method;
    for (QRadioButton *r : m_kqfs)
        if (r->isChecked())
            method = r->text();
    QList<bool> ticked;
    for (QCheckBox *b : m_xq)
        ticked << b->isChecked();
    const QString week = RecordRules::WeekMask(ticked);
    const auto time = [this](const char *n) {
        return qobject_cast<QTimeEdit *>(m_controls.value(QString::fromLatin1(n)))->time().toString(
            QStringLiteral("HH:mm:ss"));
    };
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    const QStringList cells = {EntryName(row), SafeValue(name),     SafeValue(shownText(QStringLiteral("Qqzs"))),
                               time("Kssj"),   SafeValue(shownText(QStringLiteral("Tqsj"))), time("Jssj"),
                               SafeValue(shownText(QStringLiteral("Ycsj"))), method, week};
    for (int c = 0; c < cells.size(); ++c)
        g.setTextMatrix(row, c, cells[c]);
    AutoFitColumns(g, this);
}

void frmYgEdit::ScSd_Click()
{
    FlexGrid &g = *grid(QStringLiteral("Kqsd"));
    if (g.Rows() < 2)
        return;
    if (!HasCurrentRow(g)) {
        Prompt::show(QStringLiteral("请从最后一条开始删除"));
        return;
    }
    const int r = g.Row();
    setShownText(QStringLiteral("Bcmc"), g.TextMatrix(r, 1));
    setShownText(QStringLiteral("Qqzs"), g.TextMatrix(r, 2));
    qobject_cast<QTimeEdit *>(m_controls.value(QStringLiteral("Kssj")))
        ->setTime(QTime::fromString(g.TextMatrix(r, 3), QStringLiteral("HH:mm:ss")));
    setShownText(QStringLiteral("Tqsj"), g.TextMatrix(r, 4));
    qobject_cast<QTimeEdit *>(m_controls.value(QStringLiteral("Jssj")))
        ->setTime(QTime::fromString(g.TextMatrix(r, 5), QStringLiteral("HH:mm:ss")));
    setShownText(QStringLiteral("Ycsj"), g.TextMatrix(r, 6));
    for (QRadioButton *b : m_kqfs)
        if (b->text() == g.TextMatrix(r, 7))
            b->setChecked(true);
    const QString week = g.TextMatrix(r, 8);
    for (int i = 0; i < m_xq.size(); ++i)
        m_xq[i]->setChecked(week.mid(i, 1) == u"1");
    DeleteGridRow(g, r, 0);
}

void frmYgEdit::Qksd_Click()
{
    grid(QStringLiteral("Kqsd"))->setRows(1);
}

void frmYgEdit::KbSd_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("Kqsd"));
    QString buffer;
    for (int r = 1; r < g.Rows(); ++r)
        buffer = ClientSetTagValue(buffer, QString::number(r), GridRowToRecord(g, r));
    periodBuffer() = buffer;
}

void frmYgEdit::ZtSd_Click()
{
    const QString &buffer = periodBuffer();
    if (buffer.isEmpty())
        return;
    FlexGrid &g = *grid(QStringLiteral("Kqsd"));
    for (int n = 1; n <= 100; ++n) {
        const QString element = ClientGetTagValue(buffer, QString::number(n));
        if (element.isEmpty())
            break;
        UpdateRecordRow(element, g, QString(), -1);
        g.setTextMatrix(g.Rows() - 1, 0, EntryName(g.Rows() - 1));
    }
}

// ---------------------------------------------------------------------------
// Welfare, rewards, training (the card editor's rules on this window)

void frmYgEdit::Fl_Change()
{
    const QString base = shownText(QStringLiteral("Fljs"));
    edit(QStringLiteral("FldwJe"))->setText(RecordRules::Contribution(base, shownText(QStringLiteral("Fldw"))));
    edit(QStringLiteral("FlgrJe"))->setText(RecordRules::Contribution(base, shownText(QStringLiteral("Flgr"))));
}

void frmYgEdit::FlJe_Change()
{
    edit(QStringLiteral("Flhj"))
        ->setText(RecordRules::SumOf(shownText(QStringLiteral("FldwJe")), shownText(QStringLiteral("FlgrJe"))));
}

void frmYgEdit::AddFl_Click()
{
    if (shownText(QStringLiteral("Flzl")).isEmpty() || shownText(QStringLiteral("Flzt")).isEmpty()) {
        Prompt::show(QStringLiteral("主要信息（福利种类，办理状态）不能有空白！"));
        return;
    }
    FlexGrid &g = *grid(QStringLiteral("Flqd"));
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    g.setTextMatrix(row, 0, EntryName(row));
    int c = 1;
    for (const char *name : {"Flzl", "Flzt", "Flrq", "Fljs", "Fldw", "Flgr", "FldwJe", "FlgrJe", "Flhj", "Fljb", "Luru"})
        g.setTextMatrix(row, c++, SafeValue(shownText(QString::fromLatin1(name))));
    AutoFitColumns(g, this);
    setShownText(QStringLiteral("Flzl"), QString());
    setShownText(QStringLiteral("Flzt"), QString());
}

void frmYgEdit::Flqd_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("Flqd"));
    if (!HasCurrentRow(g))
        return;
    const int r = g.Row();
    int c = 1;
    for (const char *name : {"Flzl", "Flzt", "Flrq", "Fljs", "Fldw", "Flgr"})
        setShownText(QString::fromLatin1(name), g.TextMatrix(r, c++));
    setShownText(QStringLiteral("Fljb"), g.TextMatrix(r, 10));
}

void frmYgEdit::DelFl_Click()
{
    FlexGrid &g = *grid(QStringLiteral("Flqd"));
    if (!HasCurrentRow(g))
        return;
    Flqd_Click();
    RemoveCurrentRow(g);
}

void frmYgEdit::AddJc_Click()
{
    for (const char *name : {"Jcdw", "Jcjb", "Jcsm"}) {
        if (shownText(QString::fromLatin1(name)).isEmpty()) {
            Prompt::show(QStringLiteral("各项信息不能有空白！"));
            return;
        }
    }
    FlexGrid &g = *grid(QStringLiteral("Jcjl"));
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    g.setTextMatrix(row, 0, EntryName(row));
    int c = 1;
    for (const char *name : {"Hjsj", "Jcmc", "Jcjb", "Jcdw", "Jcsm", "Jczm", "Luru"})
        g.setTextMatrix(row, c++, SafeValue(shownText(QString::fromLatin1(name))));
    AutoFitColumns(g, this);
    for (const char *name : {"Jcmc", "Jcjb", "Jcdw", "Jcsm"})
        setShownText(QString::fromLatin1(name), QString());
}

void frmYgEdit::Jcjl_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("Jcjl"));
    if (!HasCurrentRow(g))
        return;
    int c = 1;
    for (const char *name : {"Hjsj", "Jcmc", "Jcjb", "Jcdw", "Jcsm", "Jczm"})
        setShownText(QString::fromLatin1(name), g.TextMatrix(g.Row(), c++));
}

void frmYgEdit::DelJc_Click()
{
    FlexGrid &g = *grid(QStringLiteral("Jcjl"));
    if (!HasCurrentRow(g))
        return;
    Jcjl_Click();
    RemoveCurrentRow(g);
}

void frmYgEdit::AddPxjl_Click()
{
    for (const char *name : {"Grpxdw", "Grpxf", "Grpxs", "Grpxsm"}) {
        if (shownText(QString::fromLatin1(name)).isEmpty()) {
            Prompt::show(QStringLiteral("各项信息不能为空"));
            return;
        }
    }
    FlexGrid &g = *grid(QStringLiteral("Pxjl"));
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    g.setTextMatrix(row, 0, EntryName(row));
    int c = 1;
    for (const char *name : {"Pxsj", "Grpxdw", "Grzszm", "GrZsbh", "Grpxzt", "Grpxf", "Grpxs", "Grpxsm", "Luru"})
        g.setTextMatrix(row, c++, SafeValue(shownText(QString::fromLatin1(name))));
    AutoFitColumns(g, this);
    for (const char *name : {"Grzszm", "Grpxsm", "Grpxf", "Grpxs", "Grpxdw"})
        setShownText(QString::fromLatin1(name), QString());
}

void frmYgEdit::Pxjl_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("Pxjl"));
    if (!HasCurrentRow(g))
        return;
    int c = 1;
    for (const char *name : {"Pxsj", "Grpxdw", "Grzszm", "GrZsbh", "Grpxzt", "Grpxf", "Grpxs", "Grpxsm"})
        setShownText(QString::fromLatin1(name), g.TextMatrix(g.Row(), c++));
}

void frmYgEdit::DelPxjl_Click()
{
    FlexGrid &g = *grid(QStringLiteral("Pxjl"));
    if (g.Rows() < 2) {
        Prompt::show(QStringLiteral("不能在删除"));
        return;
    }
    if (!HasCurrentRow(g))
        return;
    Pxjl_Click();
    RemoveCurrentRow(g);
}

// ---------------------------------------------------------------------------
// Dates, transfers and status (the card editor's rules on this window)

void frmYgEdit::Cjgz_Change()
{
    if (!m_loadingRecord)
        m_datesEntered.insert(QStringLiteral("Cjgz"));
    const QString years = RecordRules::ServiceYears(date(QStringLiteral("Cjgz"))->date(), Clock::today());
    if (!years.isNull())
        edit(QStringLiteral("Yggl"))->setText(years);
}

void frmYgEdit::Htsx_Change()
{
    if (m_loadingRecord)
        return;
    QDateEdit *start = date(QStringLiteral("Htsx"));
    QDateEdit *end = date(QStringLiteral("Htjz"));
    end->setDate(RecordRules::ContractEndAfterStartChange(start->date(), end->date()));
}

void frmYgEdit::Htjz_Change()
{
    if (m_loadingRecord)
        return;
    QDateEdit *start = date(QStringLiteral("Htsx"));
    QDateEdit *end = date(QStringLiteral("Htjz"));
    start->setDate(RecordRules::ContractStartAfterEndChange(start->date(), end->date()));
}

// Fills the work-history inputs with a change the operator confirmed and
// appends it as a row, as the department, part-time post and status rules do.
void frmYgEdit::addChangeRow(const QString &from, const QString &note, const QString &post, const QString &into,
                             const QString &intoPost)
{
    setShownText(QStringLiteral("Gzsj"), Clock::today().toString(kDateFormat));
    setShownText(QStringLiteral("Ydw"), setting(QStringLiteral("Yhdwmc"), QString()));
    setShownText(QStringLiteral("Grszbm"), from);
    setShownText(QStringLiteral("Grjlsm"), note);
    setShownText(QStringLiteral("Grjlzm"), ClientShell::current() ? ClientShell::current()->login().operatorName()
                                                                  : edit(QStringLiteral("Luru"))->text());
    setShownText(QStringLiteral("Grzw"), post);
    setShownText(QStringLiteral("Drbm"), into);
    setShownText(QStringLiteral("Drzw"), intoPost);
    m_ygxxTab->setCurrentIndex(5);
    AddGzjl_Click();
}

void frmYgEdit::Ygbm_LostFocus()
{
    QComboBox *bm = combo(QStringLiteral("Ygbm"));
    const QString name = shownText(QStringLiteral("YgXm"));
    if (name.isEmpty() || shownText(QStringLiteral("YgBh")).isEmpty())
        return;
    const QString now = TrimText(bm->currentText());
    const QString old = m_controlTags.value(QStringLiteral("Ygbm"));
    if (now == old)
        return;
    if (old.isEmpty()) {
        m_controlTags[QStringLiteral("Ygbm")] = now;
        return;
    }
    if (Prompt::show(RecordRules::TransferQuestion(name, old, now),
                     QStringLiteral("请确认"), Prompt::Yes | Prompt::No, Prompt::Question, this) != Prompt::Yes) {
        setShownText(QStringLiteral("Ygbm"), old);
        return;
    }
    combo(QStringLiteral("Gqpx"))->setCurrentIndex(0);
    addChangeRow(old, QStringLiteral("工作内部调动"), m_controlTags.value(QStringLiteral("YgZw")), now,
                 shownText(QStringLiteral("YgZw")));
}

void frmYgEdit::JzBm_LostFocus(int which)
{
    const QString bmName = QStringLiteral("JzBm%1").arg(which);
    const QString zwName = QStringLiteral("JzZw%1").arg(which);
    const QString name = shownText(QStringLiteral("YgXm"));
    if (name.isEmpty() || shownText(QStringLiteral("YgBh")).isEmpty())
        return;
    const QString now = TrimText(shownText(bmName));
    const QString old = m_controlTags.value(bmName);
    if (now == old)
        return;
    if (old.isEmpty()) {
        m_controlTags[bmName] = now;
        return;
    }
    if (Prompt::show(RecordRules::PartTimeQuestion(name, old, now),
                     QStringLiteral("请确认"), Prompt::Yes | Prompt::No, Prompt::Question, this) != Prompt::Yes) {
        setShownText(bmName, old);
        return;
    }
    addChangeRow(old, QStringLiteral("兼职岗位调整"), m_controlTags.value(zwName), now, shownText(zwName));
}

void frmYgEdit::Zt_Click()
{
    const QString name = shownText(QStringLiteral("YgXm"));
    const QString now = shownText(QStringLiteral("Zt"));
    const QString old = m_controlTags.value(QStringLiteral("Zt"));
    QString question;
    QString note;
    if (old.isEmpty()) {
        m_controlTags[QStringLiteral("Zt")] = now;
        question = RecordRules::StatusEnterQuestion(name, now);
        note = RecordRules::StatusEnterNote(now);
    } else {
        question = RecordRules::StatusChangeQuestion(name, old, now);
        note = RecordRules::StatusChangeNote(old, now);
    }
    if (Prompt::show(question, QStringLiteral("请确认"), Prompt::Yes | Prompt::No, Prompt::Question, this) !=
        Prompt::Yes)
        return;
    addChangeRow(m_controlTags.value(QStringLiteral("Ygbm")), note, m_controlTags.value(QStringLiteral("YgZw")),
                 shownText(QStringLiteral("Ygbm")), shownText(QStringLiteral("YgZw")));
}

// ---------------------------------------------------------------------------
// In-cell editing of the resume and family grids

void frmYgEdit::SheetGrid_EnterCell(FlexGrid &g)
{
    if (g.Col() == 0 && g.Cols() > 1)
        g.setCol(1);
}

void frmYgEdit::SheetGrid_LeaveCell(FlexGrid &g)
{
    const QString t = g.Text();
    const QString trimmed = TrimText(t);
    if (trimmed != t)
        g.setText(trimmed);
    AutoFitColumns(g, this);
}

void frmYgEdit::SheetGrid_KeyPress(FlexGrid &g, int keyAscii)
{
    int r = g.Row();
    int c = g.Col();
    if (r < 1 || r >= g.Rows())
        return;
    QString t = g.TextMatrix(r, c);
    switch (keyAscii) {
    case 27:
        t.clear();
        break;
    case 8:
        t.chop(1);
        break;
    case 3:
        if (QClipboard *cb = QGuiApplication::clipboard()) {
            cb->clear();
            cb->setText(t);
        }
        break;
    case 22:
        t = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text() : QString();
        break;
    default:
        if (keyAscii >= 32)
            t += QChar(keyAscii);
        break;
    }
    if (t != g.TextMatrix(r, c))
        g.setTextMatrix(r, c, SafeValue(t));
    if (keyAscii == 13 || keyAscii == 9) {
        ++c;
        if (c >= g.Cols()) {
            c = 1;
            ++r;
        }
        if (r >= g.Rows()) {
            const int last = g.Rows() - 1;
            if (!g.TextMatrix(last, 1).isEmpty()) {
                g.setRows(g.Rows() + 1);
                g.setTextMatrix(r, 0, EntryName(r));
            } else {
                r = last;
            }
        }
        g.setRow(r);
        g.setCol(c);
        g.setFocus();
    }
    r = g.Row();
    for (int up = r; up >= 1; --up) {
        if (!g.TextMatrix(up, 1).isEmpty())
            break;
        g.setRow(up);
        g.setCol(1);
    }
    const int top = std::max(1, g.Row() - 5);
    g.setTopRow(top);
    g.setLeftCol(g.Col());
    AutoFitColumns(g, this);
}

// ---------------------------------------------------------------------------
// Employee card printout

void frmYgEdit::cmdSinglePrint_Click()
{
    QComboBox *formats = combo(QStringLiteral("DygsQd"));
    const QString file = setting(QStringLiteral("XtgsLj"), QStringLiteral("format\\")) +
                         QString::fromUtf16(kPrintFormatFileName);
    WaitScope scope(this);
    if (m_dygsXz->isHidden()) {
        if (formats->count() == 0) {
            formats->addItems(PrintFormatNames(file));
            if (formats->count() > 0)
                formats->setCurrentIndex(0);
        }
        if (formats->count() == 0) {
            TellNoPrintFormat(file, this);
            return;
        }
        m_dygsXz->show();
        return;
    }
    m_dygsXz->hide();
    const QString chosen = formats->currentText();
    if (chosen.isEmpty())
        return;
    const QString format = ReadPrintFormat(file, chosen, this);
    if (format.isEmpty())
        return;
    const PaperSetting paper = FmtPaper(ApiReadRecord(file, QString(), QStringLiteral("纸张")));
    // The sheet printed is the one shown when the print was asked for.
    if (scope.stale())
        return;
    PrintInit(paper.width, paper.height);
    PrintMargin(paper.left, paper.right, paper.top, paper.bottom);
    PrintPageHead(QStringLiteral(" "), QStringLiteral(" "));
    float y = 0;
    FmtSection(format, y, QStringLiteral("标题"));
    FmtSection(format, y, QStringLiteral("表头"));
    float height = 0;
    const QString body = QStringLiteral("表芯");
    for (int n = 0; n <= 80; ++n)
        FmtItem(n, QStringLiteral(" "), format, y, height, body);
    for (const auto &[n, text] : CardCells())
        FmtItem(n, text, format, y, height, body);
    PrintPageTail(QStringLiteral(" "), QStringLiteral(" "));
    if (m_preview)
        m_preview();
    else
        PrintPreview();
}

void frmYgEdit::DygsQd_DblClick()
{
    QCoreApplication::processEvents();
    cmdSinglePrint_Click();
}

QList<QPair<int, QString>> frmYgEdit::CardCells() const
{
    QList<QPair<int, QString>> cells;
    const auto add = [&](int n, const QString &text) { cells.append({n, text}); };
    add(0, shownText(QStringLiteral("YgXm")));
    add(1, shownText(QStringLiteral("YgXb")));
    add(2, shownText(QStringLiteral("Mz")));
    add(4, shownText(QStringLiteral("Sr")));
    add(21, shownText(QStringLiteral("Ygbm")));
    add(23, shownText(QStringLiteral("YgZw")));
    add(19, shownText(QStringLiteral("Ywzc")));
    add(8, shownText(QStringLiteral("Sfzh")));
    add(22, shownText(QStringLiteral("Lxdh")));
    add(20, shownText(QStringLiteral("Jtzz")));
    add(18, shownText(QStringLiteral("Zsbh")));
    if (!shownText(QStringLiteral("Htzy")).isEmpty()) {
        add(27, shownText(QStringLiteral("Htsx")));
        add(28, shownText(QStringLiteral("Htjz")));
        add(29, shownText(QStringLiteral("Htzy")));
    }
    for (int i = 0; i <= 11; ++i)
        add(30 + i, m_wzpb[i]->text());
    add(42, shownText(QStringLiteral("Ysbzj")));
    add(43, shownText(QStringLiteral("Ysje")));
    add(44, shownText(QStringLiteral("YsbzjYe")));
    add(24, shownText(QStringLiteral("YgGh")));
    add(26, shownText(QStringLiteral("Cjgz")));
    for (auto [n, i] : {std::pair{54, 3}, {55, 4}, {56, 5}, {59, 9}, {60, 10}, {61, 11}, {65, 15}, {66, 16}, {67, 17}})
        add(n, m_fldy[i]->text());
    add(68, shownText(QStringLiteral("Qtbx")));
    for (int i = 0; i <= 4; ++i)
        add(45 + i, m_gzdd[i]->text());
    add(69, shownText(QStringLiteral("Qtqk")));
    add(70, edit(QStringLiteral("Luru"))->text());
    return cells;
}
