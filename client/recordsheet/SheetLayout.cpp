// The window's frame and the personal-information sheet: the controls over
// the printed form's cells and the summary cells of the lists.
#include "frmYgEdit.h"

#include <DatePicker.h>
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
#include <QTimeEdit>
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

QWidget *frmYgEdit::addControl(const ControlDesc &desc)
{
    const QString name = QString::fromLatin1(desc.name);
    switch (desc.kind) {
    case ControlKind::Edit:
    case ControlKind::Locked: {
        QLineEdit *e = addEdit(name);
        e->setEnabled(desc.kind == ControlKind::Edit);
        if (desc.maxLength > 0)
            e->setMaxLength(desc.maxLength);
        return e;
    }
    case ControlKind::Choice:
    case ControlKind::ListChoice:
        return addCombo(name, desc.items, desc.kind == ControlKind::ListChoice);
    case ControlKind::Date: {
        QDateEdit *d = addDate(name);
        GuardTypedDates(d, QString::fromUtf16(desc.caption));
        return d;
    }
    case ControlKind::Time: {
        auto *t = new QTimeEdit(this);
        t->setObjectName(name);
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        m_controls.insert(name, t);
        return t;
    }
    }
    return nullptr;
}

void frmYgEdit::buildWindow()
{
    const int viewportW = kViewportWidthTwips / kTwips;
    const int viewportH = kViewportHeightTwips / kTwips;

    auto *strip = new QWidget(this);
    strip->setGeometry(0, 0, viewportW + 20, 34);
    auto *bhLabel = new QLabel(QStringLiteral("员工编号："), strip);
    bhLabel->setGeometry(6, 6, 70, 22);
    Place(addEdit(QStringLiteral("YgBh")), strip, {76, 6, 90, 22})->setEnabled(false);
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
    Place(addCombo(QStringLiteral("DygsQd"), {}, true), m_dygsXz, {96, 2, 160, 22})
        ->setToolTip(QStringLiteral("请选择一个打印格式，然后点击“打印”图标,ESC中止打印"));
    m_dygsXz->hide();
    QPushButton *print = Place(addButton(QStringLiteral("cmdSinglePrint"), QStringLiteral("打印")), strip, {716, 4, 48, 26});
    QPushButton *more = Place(addButton(QStringLiteral("Qtxx_cmd"), QStringLiteral("其他")), strip, {768, 4, 48, 26});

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

namespace {

using K = ControlKind;

// The sheet's cell captions and controls, unless a cell says otherwise.
constexpr int kSheetCaption = 66;
constexpr int kSheetField = 130;

// The personal fields above the resume grid, line by line.
const QList<QList<ControlDesc>> &SheetFieldsAbove()
{
    static const QList<QList<ControlDesc>> rows = {
        {{u"姓名", K::Edit, "YgXm"}, {u"工号", K::Edit, "YgGh"}, {u"性别", K::ListChoice, "YgXb", L({u"男", u"女"})},
         {u"生日", K::Date, "Sr", {}, kToLineEnd}},
        {{u"民族", K::Choice, "Mz",
          L({u"汉族", u"满族", u"藏族", u"维族", u"回族", u"土族", u"哈萨克", u"少数民族", u"不详"})},
         {u"籍贯", K::Choice, "Jg", Provinces()},
         {u"政治面貌", K::Choice, "Zzmm", L({u"团员", u"党员", u"预备党员", u"群众", u"民主人士", u"宗教人士"})},
         {u"入党团时间", K::Date, "Dtsj", {}, kToLineEnd}},
        {{u"婚姻状态", K::ListChoice, "Hyzt", L({u"未婚", u"已婚", u"离异", u"鳏寡", u"其他"})},
         {u"身份证号", K::Edit, "Sfzh", {}, 150, 18}, {u"学历学位", K::ListChoice, "Ygxl", Degrees(), 110},
         {u"毕业院校", K::Edit, "Byyx", {}, kToLineEnd}},
        {{u"专业", K::Edit, "Ygzy"}, {u"证书编号", K::Edit, "Zsbh"}, {u"身体情况", K::Edit, "Stqk"},
         {u"服役情况", K::Choice, "Fyqk", L({u"无", u"2年", u"3年", u"4年", u"复原", u"转业", u"退休", u"5年以上"}),
          kToLineEnd}},
        {{u"复转时间", K::Date, "Fzsj"}, {u"下岗失业证", K::Choice, "Xgsyz", L({u"下岗", u"再就业", u"失业"})},
         {u"联系电话", K::Edit, "Lxdh"}, {u"所在部门", K::ListChoice, "Ygbm", {}, kToLineEnd}},
        {{u"职务", K::Choice, "YgZw", Posts()},
         {u"状态", K::Choice, "Zt",
          L({u"参观实习", u"试用期", u"全职聘用", u"兼职聘用", u"项目聘任", u"辞职", u"辞退", u"开除"})},
         {u"岗前培训", K::Choice, "Gqpx", L({u"待培训", u"培训中", u"已培训"})},
         {u"参加工作", K::Date, "Cjgz", {}, kToLineEnd}},
        {{u"工龄", K::Locked, "Yggl"}, {u"业务专长", K::Edit, "Ywzc", {}, kToLineEnd}},
        {{u"家庭住址", K::Edit, "Jtzz", {}, kToLineEnd}},
        {{u"合同摘要", K::Edit, "Htzy", {}, 326}, {u"合同生效", K::Date, "Htsx"},
         {u"合同截止", K::Date, "Htjz", {}, kToLineEnd}},
    };
    return rows;
}

// The lines below the insurance block.
const QList<QList<ControlDesc>> &SheetFieldsBelow()
{
    static const QList<QList<ControlDesc>> rows = {
        {{u"其它保险", K::Edit, "Qtbx", {}, kToLineEnd}},
        {{u"其他情况", K::Edit, "Qtqk", {}, kToLineEnd}},
    };
    return rows;
}

// One cell of the material block: a Wzpb cell by index, or a deposit box
// (-1 应收保证金, -2 已收保证金, -3 the balance).
struct SheetCell
{
    const char16_t *caption;
    int captionWidth;
    int cell;
    int fieldWidth;
};

const QList<QList<SheetCell>> &MaterialBlock()
{
    static const QList<QList<SheetCell>> rows = {
        {{u"手机领用", 84, 6, 108}, {u"领用日期", 66, 7, 108}, {u"号码", 66, 8, 130}, {u"数量", 66, 12, kToLineEnd}},
        {{u"小灵通领用", 84, 9, 108}, {u"领用日期", 66, 10, 108}, {u"号码", 66, 11, 130},
         {u"数量", 66, 13, kToLineEnd}},
        {{u"物资品名", 84, 0, 108}, {u"领用日期", 66, 1, 108}, {u"备注", 66, 2, kToLineEnd}},
        {{u"数量", 84, 3, 108}, {u"单价", 66, 4, 108}, {u"合计金额", 66, 5, kToLineEnd}},
        {{u"应收保证金", 84, -1, 108}, {u"已收保证金", 66, -2, 108}, {u"保证金余额", 66, -3, kToLineEnd}},
    };
    return rows;
}

} // namespace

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
        Place(w, s, {x + 1, y + 1, fw - 2, h - 2});
        s->addField(QRect(x, y, fw, h));
        x += fw;
    };
    // A cell pair: its caption, then its control up to the given width or
    // to the end of the line.
    const auto pair = [&](const QString &text, int cw, QWidget *w, int fw) {
        caption(text, cw);
        field(w, fw == kToLineEnd ? width - x : fw);
    };
    const auto newLine = [&](int left = 0) {
        x = left;
        y += kRowPx;
    };
    const auto fieldRows = [&](const QList<QList<ControlDesc>> &rows) {
        for (const QList<ControlDesc> &row : rows) {
            for (const ControlDesc &f : row) {
                QWidget *w = addControl(f);
                pair(QString::fromUtf16(f.caption), kSheetCaption, w, f.fieldWidth ? f.fieldWidth : kSheetField);
            }
            newLine();
        }
    };

    fieldRows(SheetFieldsAbove());
    const auto gridBlock = [&](const QString &title, const QString &name, int h) {
        caption(title, 30, h);
        field(addGrid(name), width - 30, h);
        x = 0;
        y += h;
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

    // A block of rows behind the caption button that opens the list's tab.
    const auto blockButton = [&](const char *name, const QString &text, int rows) {
        QPushButton *b = addButton(QString::fromLatin1(name), text);
        s->addCaption(QRect(0, y, 30, rows * kRowPx), QString());
        Place(b, s, {1, y + 1, 28, rows * kRowPx - 2});
        x = 30;
    };

    // 物资配备: the handset, pager and named material rows, then the deposit.
    blockButton("WzlyCmd", QStringLiteral("物\n资\n配\n备"), 5);
    QLineEdit *ye = addEdit(QStringLiteral("YsbzjYe"));
    ye->setEnabled(false);
    const QList<QWidget *> deposit = {addEdit(QStringLiteral("Ysbzj")), addEdit(QStringLiteral("Ysje")), ye};
    for (const QList<SheetCell> &row : MaterialBlock()) {
        for (const SheetCell &c : row)
            pair(QString::fromUtf16(c.caption), c.captionWidth, c.cell >= 0 ? m_wzpb[c.cell] : deposit[-1 - c.cell],
                 c.fieldWidth);
        newLine(30);
    }
    x = 0;

    // 调动情况
    blockButton("DdqkCmd", QStringLiteral("调\n动"), 2);
    const QStringList gzddLabels = L({u"原始部门", u"原始岗位", u"调入日期", u"调入部门", u"当前岗位", u"备注说明"});
    for (int i = 0; i < 6; ++i) {
        pair(gzddLabels[i], 84, m_gzdd[i], i % 3 == 2 ? kToLineEnd : 168);
        if (i % 3 == 2)
            newLine(30);
    }
    for (int i : {0, 1, 3, 4})
        m_gzdd[i]->setEnabled(false);
    x = 0;

    // 保险办理
    blockButton("LdbzCmd", QStringLiteral("保\n险\n办\n理"), 3);
    const QList<QStringList> fldyLabels = {
        L({u"工资基数", u"单位缴20%", u"个人缴8%", u"合计", u"经办人", u"办理日期"}),
        L({u"工资基数", u"单位缴2%", u"个人缴1%", u"合计", u"经办人", u"办理日期"}),
        L({u"", u"单位缴", u"个人缴", u"合计", u"经办人", u"办理日期"}),
    };
    const QStringList kinds = L({u"养老保险", u"失业保险", u"医疗保险"});
    const int captionW[6] = {48, 56, 50, 30, 40, 48};
    const int fieldW[6] = {60, 58, 56, 62, 70, kToLineEnd};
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
            pair(fldyLabels[k][f], captionW[f], m_fldy[i], fieldW[f]);
        }
        y += kRowPx;
    }
    x = 0;
    fieldRows(SheetFieldsBelow());
}
