#include "frmCheck.h"

#include "PaddedTextExport.h"

#include <DayCheckRules.h>
#include <DayProcessing.h>

#include <ClientTagText.h>
#include <Clock.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <Numbers.h>
#include <PicForm.h>
#include <Prompt.h>
#include <PunchRules.h>
#include <ReplyKind.h>
#include <PunchStore.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <TagText.h>
#include <WaitScope.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString kListTip = QStringLiteral("请选择要操作的记录进行相应的操作！点击标题行可以进行相应的升降序排队。");
const QString kFileTip = QStringLiteral("将清单保存为文本文件，供其它软件引用或导入．");
const QString kPrtTip = QStringLiteral("将清单打印输出");
const QString kRemarkTip =
    QStringLiteral("如果对考勤的数据进行修订，需要有些信息记录下来，防止将来忘记或无法解释，应该认真填写。");

const QStringList kKqqdTitles = {u"序号"_qs, u"标记"_qs, u"编号"_qs, u"姓名"_qs, u"所在部门"_qs, u"实到时间"_qs,
                                 u"状态"_qs, u"班次名称"_qs, u"考勤方式"_qs, u"考勤功能"_qs, u"模式"_qs,
                                 u"照片"_qs, u"日期"_qs, u"考勤说明"_qs, u"操作员"_qs, u"修订人"_qs,
                                 u"修订日期"_qs, u"记录号"_qs};
const QStringList kKqqqTitles = {u"序号"_qs, u"编号"_qs, u"姓名"_qs, u"班次名称"_qs, u"缺勤类别"_qs,
                                 u"缺勤折算"_qs, u"缺勤说明"_qs, u"修订人"_qs, u"修订日期"_qs};
const QStringList kKqtjTitles = {u"编号"_qs, u"姓名"_qs, u"出勤次数"_qs, u"在岗时间"_qs, u"工作时间"_qs,
                                 u"加班次数"_qs, u"加班小时"_qs, u"迟到次数"_qs, u"迟到分钟"_qs,
                                 u"早退次数"_qs, u"早退分钟"_qs, u"事假次数"_qs, u"事假天数"_qs,
                                 u"病假次数"_qs, u"病假天数"_qs, u"缺勤次数"_qs, u"缺勤天数"_qs, u"脱岗统计"_qs};
const QStringList kKqsdTitles = {u"编号"_qs, u"姓名"_qs, u"班次名称"_qs, u"考勤方式"_qs, u"开始时间"_qs,
                                 u"结束时间"_qs, u"可提前"_qs, u"可延迟"_qs, u"星期设定"_qs, u"缺勤折算"_qs,
                                 u"有效"_qs, u"所在部门"_qs};

QStringList ShiftGridTitles()
{
    QStringList t = {u"编号"_qs, u"姓名"_qs};
    for (int k = 1; k <= 5; ++k)
        t << u"名称"_qs + QString::number(k) << u"次数"_qs + QString::number(k) << u"时间"_qs + QString::number(k)
          << u"在岗"_qs + QString::number(k);
    return t;
}

// The punch record columns the corrections write back, in writing order.
constexpr int kCorrectedCols[] = {PunchCol::Bj,   PunchCol::Zt,  PunchCol::Bcmc, PunchCol::Kqgn,
                                  PunchCol::Kqsm, PunchCol::Xdr, PunchCol::Xdrq};
constexpr int kRecordKeyLength = 12; // "yyMMddHHmmss"
constexpr int kPunchRowsPerYield = 20;
constexpr int kMaxPeriods = 1000;

void SetUpGrid(FlexGrid &g, const QStringList &titles, int rows, int fixedCols, int centredA, int centredB)
{
    g.Clear();
    g.setCols(titles.size());
    g.setRows(rows);
    g.setFixedRows(1);
    g.setFixedCols(fixedCols);
    g.setColAlignment(centredA, Qt::AlignCenter);
    g.setColAlignment(centredB, Qt::AlignCenter);
    for (int c = 0; c < titles.size(); ++c)
        g.setTextMatrix(0, c, titles.at(c));
}

void EmptyRow(FlexGrid &g, int row)
{
    for (int c = 0; c < g.Cols(); ++c)
        g.setTextMatrix(row, c, QString());
}

bool Failed(const QString &reply)
{
    return reply.isEmpty() || IsErrorReply(reply);
}

// A read that failed, as opposed to one that found nothing there: the
// lists it fills would not be the day's, nor the period table everyone's.
bool ReadFailed(const QString &reply)
{
    return reply.isEmpty() || ReplyIsFailure(reply);
}

QComboBox *Combo(const QStringList &items, const QString &tip, bool editable = false)
{
    auto *box = new QComboBox;
    box->addItems(items);
    box->setEditable(editable);
    box->setToolTip(tip);
    box->setCurrentIndex(-1);
    return box;
}

QLineEdit *Edit(const QString &text, const QString &tip = QString())
{
    auto *e = new QLineEdit(text);
    e->setToolTip(tip);
    return e;
}

} // namespace

// A handler's hold on the window's wait. A date picked while it waits is
// loaded after the wait: the grids must stay the day the handler works on.
class frmCheck::Wait
{
public:
    explicit Wait(frmCheck *w) : m_window(w), m_scope(w) {}
    ~Wait()
    {
        if (m_window)
            m_window->showDatePickedDuringWait();
    }
    Wait(const Wait &) = delete;
    Wait &operator=(const Wait &) = delete;
    bool stale() const { return m_scope.stale(); }

private:
    QPointer<frmCheck> m_window;
    WaitScope m_scope;
};

frmCheck::frmCheck(QWidget *parent) : QWidget(parent), m_host(ShellEnv::current())
{
    setObjectName(u"frmCheck"_qs);
    setWindowTitle(u"员工考勤纪录检查处理"_qs);
    buildWindow();
    attachDayProcessing();
    // 增加 is the window's edit switch: an operator who only checks the
    // records sees them but changes nothing, not even through the automatic
    // check or the absence generation, which store marks and absences.
    if (!mayRevise())
        for (const QString &name : {u"AddQq"_qs, u"DelQq"_qs, u"AutoChk"_qs, u"MakeQq"_qs})
            button(name)->setEnabled(false);
}

bool frmCheck::mayRevise() const
{
    return m_host.hasPrivilege(u"考勤修订"_qs);
}

// The automatic check, the absences and the day statistics work on this
// window's controls; they live in their own library.
void frmCheck::attachDayProcessing()
{
    DayCheckControls c;
    c.window = this;
    c.Kqqd = m_Kqqd, c.KqqqQd = m_KqqqQd, c.KqtjQd = m_KqtjQd, c.KqbcQd = m_KqbcQd, c.KqsdQd = m_KqsdQd;
    c.CdXe = m_CdXe, c.ZtXe = m_ZtXe, c.Qqzs = m_Qqzs, c.Qqsm = m_Qqsm, c.Qqrq = m_Qqrq, c.Jgrq = m_Jgrq;
    c.BcRq = m_BcRq;
    c.QsLb = m_QsLb, c.Qqbc = m_Qqbc, c.YgBh = m_YgBh, c.YgXm = m_YgXm, c.Qqlb = m_Qqlb;
    c.LstLb = m_LstLb, c.LstJg = m_LstJg, c.LstBc = m_LstBc, c.StatusBar1 = m_StatusBar1;
    c.AutoChk = button(u"AutoChk"_qs), c.MakeQq = button(u"MakeQq"_qs), c.FreshTj = button(u"FreshTj"_qs);
    c.SaveTj = button(u"SaveTj"_qs), c.AddQq = button(u"AddQq"_qs), c.DelQq = button(u"DelQq"_qs);
    c.SetKqCell = [this](int row, int col) { SetKqCell(row, col); };
    c.SaveKqRec = [this] { SaveKqRec(); };
    c.markKqRow = [this](int row) { MarkKqRow(row); };
    c.storeKqMarks = [this] { StoreKqMarks(); };
    c.operatorName = [this] { return m_host.operatorName(); };
    c.saveLog = [this](const QString &content, const QString &remark) { m_host.SaveLogRec(content, remark); };
    c.setting = [this](const QString &name) { return m_host.setting(name); };
    c.fitColumns = [this](FlexGrid &grid) { FitColumnsToCells(grid, this); };
    c.runEnded = [this] { showDatePickedDuringWait(); };
    c.mayRevise = [this] { return mayRevise(); };
    m_day = new DayProcessing(c, this);
    m_day->bind();
}

frmCheck::~frmCheck() = default;

QPushButton *frmCheck::pictureButton(const QString &name, const QString &caption, const QString &tip)
{
    QPushButton *b = PictureButton(name, caption, tip);
    m_buttons << b;
    return b;
}

QPushButton *frmCheck::button(const QString &name) const
{
    for (QPushButton *b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void frmCheck::buildWindow()
{
    auto *outer = new QVBoxLayout(this);
    m_KqTab = new QTabWidget;
    m_StatusBar1 = new QStatusBar;
    m_StatusBar1->setSizeGripEnabled(false);
    outer->addWidget(m_KqTab);
    outer->addWidget(m_StatusBar1);

    auto grid = [](const QString &tip) {
        auto *g = new FlexGrid;
        g->setToolTip(tip);
        return g;
    };
    auto labelled = [](QGridLayout *l, int row, int col, const QString &label, QWidget *w) {
        l->addWidget(new QLabel(label), row, col);
        l->addWidget(w, row, col + 1);
    };

    // Page 1: the day's punches.
    {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        auto *top = new QGridLayout;
        m_ChkDate = new QDateEdit;
        m_ChkDate->setCalendarPopup(true);
        m_ChkDate->setDisplayFormat(u"yyyy-MM-dd"_qs);
        m_ChkDate->setToolTip(u"选择要检查的日期"_qs);
        m_ChkDate->installEventFilter(this);
        m_Kqzt = Combo({u"迟到"_qs, u"早退"_qs, u"病假"_qs, u"事假"_qs, u"特许"_qs, u"公务"_qs},
                       u"显示可以修改的考勤状态，如迟到、早退、加班、事假、病假、特许、公务等等，点击状态列，设定或确认即生效"_qs);
        m_Kqbc = Combo({}, u"显示可以修改的考勤班次，包含所有系统内使用的班次，点击班次列，设定或确认即生效"_qs);
        m_Kqsm = Edit(QString(), kRemarkTip);
        labelled(top, 0, 0, u"选择日期"_qs, m_ChkDate);
        labelled(top, 0, 2, u"选择状态"_qs, m_Kqzt);
        labelled(top, 0, 4, u"选择班次"_qs, m_Kqbc);
        labelled(top, 1, 0, u"考勤说明"_qs, m_Kqsm);
        top->addWidget(m_Kqsm, 1, 1, 1, 5);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(pictureButton(u"FileKq"_qs, u"存盘"_qs, kFileTip));
        buttons->addWidget(pictureButton(u"PrtKq"_qs, u"打印"_qs, kPrtTip));
        buttons->addWidget(pictureButton(
            u"AutoChk"_qs, u"自动检查"_qs,
            u"先从清单中删除已经标记的纪录（数据库中仍在），再对考勤数据进行自动处理，先标记那些明显错误的数据。"_qs));
        buttons->addStretch();
        top->addLayout(buttons, 0, 6, 2, 1);
        top->setColumnStretch(5, 1);
        m_LstLb = new QLabel;
        m_Kqqd = grid(u"双击列头可进行排序！双击某行可以显示具体的考勤照片"_qs);
        v->addLayout(top);
        v->addWidget(m_LstLb);
        v->addWidget(m_Kqqd, 1);
        m_KqTab->addTab(page, u"考勤原始信息"_qs);
    }
    // Page 2: the day's absences.
    {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        auto *top = new QGridLayout;
        m_CdXe = Edit(u"30"_qs, u"迟到后如果迟到时间太长，则按照这个分钟数字计算。数字为零，表示按照实际分钟数计算。"_qs);
        m_ZtXe = Edit(u"30"_qs, u"早退时如果早退时间太长，则按照这个分钟数字计算。数字为零，表示按照实际分钟数计算。"_qs);
        m_CdXe->installEventFilter(this);
        m_ZtXe->installEventFilter(this);
        const QStringList categories = {u"迟到"_qs, u"早退"_qs, u"病假"_qs, u"事假"_qs, u"旷工"_qs,
                                        u"换休"_qs, u"公务"_qs, u"特许"_qs, u"出差"_qs, u"施工"_qs,
                                        u"特班"_qs, u"培训"_qs, u"其他"_qs};
        const QStringList defaults = {u"事假"_qs, u"迟到"_qs, u"早退"_qs, u"病假"_qs, u"旷工"_qs, u"换休"_qs, u"公务"_qs,
                    u"特许"_qs, u"出差"_qs, u"施工"_qs, u"特班"_qs, u"培训"_qs, u"其他"_qs};
        m_QsLb = Combo(defaults,
                       u"显示在缺少考勤记录的时候选用的考勤类别，如事假、旷工、迟到、早退、加班、事假、病假、特许、公务等等"_qs);
        m_Qqbc = Combo({}, u"显示该员工当天可以选择的班次，用以决定缺勤的时段。"_qs);
        // The operator may type a number or a name; the other box follows.
        m_YgBh = Combo({}, u"显示可以选择的编号"_qs, true);
        m_YgXm = Combo({}, u"显示可以选择的姓名"_qs, true);
        m_Qqlb = Combo(categories,
                       u"显示可以选用或修改的缺勤勤类别，如事假、病假、旷工、迟到、早退、加班、事假、病假、特许、公务等等，点击状态列，设定或确认即生效．公务特许通常用于解决迟到；出差换休还有增加出勤次数的功能．"_qs);
        m_Qqzs = Edit(u"0"_qs, u"根据不同的缺勤情况进行折算，对于迟到早退类安分钟记，请假、旷工类按天为单位。"_qs);
        m_Qqsm = Edit(QString(), kRemarkTip);
        m_Qqrq = Edit(QString());
        m_Qqrq->setReadOnly(true);
        labelled(top, 0, 0, u"迟到限额"_qs, m_CdXe);
        labelled(top, 0, 2, u"早退限额"_qs, m_ZtXe);
        labelled(top, 0, 4, u"缺省类别"_qs, m_QsLb);
        top->addWidget(m_Qqrq, 0, 6);
        labelled(top, 1, 0, u"员工编号"_qs, m_YgBh);
        labelled(top, 1, 2, u"员工姓名"_qs, m_YgXm);
        labelled(top, 1, 4, u"缺勤班次"_qs, m_Qqbc);
        labelled(top, 2, 0, u"缺勤类别"_qs, m_Qqlb);
        labelled(top, 2, 2, u"缺勤折算"_qs, m_Qqzs);
        labelled(top, 2, 4, u"缺勤说明"_qs, m_Qqsm);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(pictureButton(u"AddQq"_qs, u"增加"_qs,
                                         u"根据请假条或其他单据，增加人工考勤信息，如临时外出请假等。"_qs));
        buttons->addWidget(pictureButton(u"DelQq"_qs, u"删除"_qs,
                                         u"删除根据请假条或其他单据，人工增加的考勤信息，如临时外出请假等。"_qs));
        buttons->addWidget(pictureButton(u"MakeQq"_qs, u"生成缺勤"_qs,
                                         u"根据考勤信息和缺勤信息现有情况，更新当日缺勤清单信息"_qs));
        buttons->addWidget(pictureButton(u"FileQq"_qs, u"存盘"_qs, kFileTip));
        buttons->addWidget(pictureButton(u"PrtQq"_qs, u"打印"_qs, kPrtTip));
        buttons->addStretch();
        m_LstLb1 = new QLabel;
        m_KqqqQd = grid(kListTip);
        v->addLayout(top);
        v->addLayout(buttons);
        v->addWidget(m_LstLb1);
        v->addWidget(m_KqqqQd, 1);
        m_KqTab->addTab(page, u"缺勤信息设定"_qs);
    }
    // Pages 3 and 4: the day's results.
    auto resultPage = [&](const QString &caption, QLabel *&label, FlexGrid *&g, QLineEdit *&date,
                          const QList<QPushButton *> &buttons) {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        auto *top = new QHBoxLayout;
        date = Edit(QString());
        date->setReadOnly(true);
        top->addWidget(new QLabel(u"处理日期"_qs));
        top->addWidget(date);
        for (QPushButton *b : buttons)
            top->addWidget(b);
        top->addStretch();
        label = new QLabel(u"日期"_qs);
        g = grid(kListTip);
        v->addLayout(top);
        v->addWidget(label);
        v->addWidget(g, 1);
        m_KqTab->addTab(page, caption);
    };
    resultPage(u"考勤检查结果"_qs, m_LstJg, m_KqtjQd, m_Jgrq,
               {pictureButton(u"FreshTj"_qs, u"统计"_qs, u"根据新的考勤信息和缺勤信息重新生成当日考勤统计和班次数据"_qs),
                pictureButton(u"SaveTj"_qs, u"保存"_qs,
                              u"将当前根据新的考勤信息和缺勤信息生成的考勤统计和班次数据保存到数据库中"_qs),
                pictureButton(u"FileTj"_qs, u"存盘"_qs, kFileTip), pictureButton(u"PrtTj"_qs, u"打印"_qs, kPrtTip)});
    resultPage(u"考勤班次统计"_qs, m_LstBc, m_KqbcQd, m_BcRq,
               {pictureButton(u"FileBc"_qs, u"存盘"_qs, kFileTip), pictureButton(u"PrtBc"_qs, u"打印"_qs, kPrtTip)});
    // Page 5: everyone's periods.
    {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        auto *top = new QHBoxLayout;
        m_Dqrq = Edit(QString(), u"今天的星期日期"_qs);
        m_Xqt = Edit(QString(), u"今天的星期日期"_qs);
        m_Hsxq = Edit(QString(), u"今天的星期日期"_qs);
        for (QLineEdit *e : {m_Dqrq, m_Xqt, m_Hsxq})
            e->setReadOnly(true);
        m_TsGzr = new QCheckBox;
        m_TsGzr->setEnabled(false);
        top->addWidget(new QLabel(u"日期："_qs));
        top->addWidget(m_Dqrq);
        top->addWidget(new QLabel(u"当天："_qs));
        top->addWidget(m_Xqt);
        top->addWidget(m_TsGzr);
        top->addWidget(new QLabel(u"特殊工作日,折算星期："_qs));
        top->addWidget(m_Hsxq);
        top->addWidget(pictureButton(u"FileSd"_qs, u"存盘"_qs, kFileTip));
        top->addWidget(pictureButton(u"PrtSd"_qs, u"打印"_qs, kPrtTip));
        top->addStretch();
        m_KqsdQd = grid(kListTip);
        v->addLayout(top);
        v->addWidget(new QLabel(u"全体员工考勤时段设定清单"_qs));
        v->addWidget(m_KqsdQd, 1);
        m_KqTab->addTab(page, u"考勤设定信息"_qs);
    }
    button(u"SaveTj"_qs)->setEnabled(false);
    resize(900, 560);

    connect(m_ChkDate, &QDateEdit::dateChanged, this, &frmCheck::ChkDate_Change);
    connect(m_Dqrq, &QLineEdit::textChanged, this, &frmCheck::Dqrq_Change);
    connect(m_Kqqd, &FlexGrid::clicked, this, &frmCheck::Kqqd_Click);
    connect(m_Kqqd, &FlexGrid::doubleClicked, this, &frmCheck::Kqqd_DblClick);
    for (FlexGrid *g : {m_KqsdQd, m_KqtjQd, m_KqbcQd})
        connect(g, &FlexGrid::clicked, this, [g](int row, int) {
            if (row == 0)
                SortByClickedHeader(*g);
        });
    const QList<QPair<QString, FlexGrid *>> lists = {{u"Kq"_qs, m_Kqqd}, {u"Qq"_qs, m_KqqqQd}, {u"Tj"_qs, m_KqtjQd},
                                                     {u"Bc"_qs, m_KqbcQd}, {u"Sd"_qs, m_KqsdQd}};
    for (const auto &[suffix, g] : lists) {
        FlexGrid *list = g;
        connect(button(u"File"_qs + suffix), &QPushButton::clicked, this, [this, list] { FileButton_Click(list); });
        connect(button(u"Prt"_qs + suffix), &QPushButton::clicked, this, [this, list] { PrtButton_Click(list); });
    }
}

bool frmCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ChkDate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            ChkDate_Change();
    } else if (watched == m_ChkDate && event->type() == QEvent::MouseButtonRelease) {
        ChkDate_Change();
    } else if ((watched == m_CdXe || watched == m_ZtXe) && event->type() == QEvent::FocusOut) {
        Limit_LostFocus(static_cast<QLineEdit *>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

bool frmCheck::busy() const
{
    return IsWaiting(this);
}

void frmCheck::showDatePickedDuringWait()
{
    if (!m_datePending)
        return;
    // Queued: the handler that ends now still holds the window.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_datePending || IsWaiting(this))
                return;
            m_datePending = false;
            ChkDate_Change();
        },
        Qt::QueuedConnection);
}

void frmCheck::setStatus(const QString &text)
{
    if (text.isEmpty())
        m_StatusBar1->clearMessage();
    else
        m_StatusBar1->showMessage(text);
}

void frmCheck::tellReadFailed()
{
    if (m_opening)
        m_openingReadFailed = true;
    else
        Prompt::show(kReadFailedNotice, u"提示"_qs, Prompt::Ok, Prompt::Warning, this);
}

void frmCheck::Form_Load()
{
    // The period table and the first day are read in one action, told once.
    m_opening = true;
    m_openingReadFailed = false;
    SetUpGrid(*m_Kqqd, kKqqdTitles, 2, 4, PunchCol::Xh, PunchCol::YgBh);
    FitColumnsToCells(*m_Kqqd, this);
    SetUpGrid(*m_KqqqQd, kKqqqTitles, 2, 3, AbsenceCol::Xh, AbsenceCol::YgBh);
    FitColumnsToCells(*m_KqqqQd, this);
    SetUpGrid(*m_KqbcQd, ShiftGridTitles(), 2, 2, DayStatCol::YgBh, DayStatCol::Xm);
    FitColumnsToCells(*m_KqbcQd, this);
    SetUpGrid(*m_KqtjQd, kKqtjTitles, 1, 2, DayStatCol::YgBh, DayStatCol::Xm);
    FitColumnsToCells(*m_KqtjQd, this);
    SetUpGrid(*m_KqsdQd, kKqsdTitles, 1, 3, PeriodCol::YgBh, PeriodCol::Xm);
    FitColumnsToCells(*m_KqsdQd, this);
    {
        Wait wait(this);
        show();
        m_KqTab->setEnabled(false);
        LoadKqsdQd(*m_KqsdQd);
        for (int r = 1; r < m_KqsdQd->Rows(); ++r) {
            const QString shift = m_KqsdQd->TextMatrix(r, PeriodCol::Bcmc);
            if (m_Kqbc->findText(shift, Qt::MatchExactly) < 0)
                m_Kqbc->addItem(shift);
        }
        m_Kqbc->setCurrentIndex(-1);
        m_YgXm->clear();
        m_YgBh->clear();
        QString last;
        bool first = true;
        for (int r = 1; r < m_KqsdQd->Rows(); ++r) {
            const QString bh = m_KqsdQd->TextMatrix(r, PeriodCol::YgBh);
            if (bh == last)
                continue;
            const QString xm = m_KqsdQd->TextMatrix(r, PeriodCol::Xm);
            m_KqtjQd->setRows(m_KqtjQd->Rows() + 1);
            m_KqtjQd->setTextMatrix(m_KqtjQd->Rows() - 1, DayStatCol::YgBh, bh);
            m_KqtjQd->setTextMatrix(m_KqtjQd->Rows() - 1, DayStatCol::Xm, xm);
            if (!first)
                m_KqbcQd->setRows(m_KqbcQd->Rows() + 1);
            m_KqbcQd->setTextMatrix(m_KqbcQd->Rows() - 1, DayStatCol::YgBh, bh);
            m_KqbcQd->setTextMatrix(m_KqbcQd->Rows() - 1, DayStatCol::Xm, xm);
            first = false;
            m_YgXm->addItem(xm);
            m_YgBh->addItem(bh);
            last = bh;
        }
        FitColumnsToCells(*m_KqbcQd, this);
        FitColumnsToCells(*m_KqtjQd, this);
        FitColumnsToCells(*m_KqsdQd, this);
    }
    const QDate yesterday = Clock::today().addDays(-1);
    const QSignalBlocker quiet(m_ChkDate);
    m_ChkDate->setDate(yesterday);
    ChkDate_Change();
    m_KqTab->setEnabled(true);
    m_QsLb->setCurrentIndex(0);
    m_opening = false;
    if (m_openingReadFailed)
        tellReadFailed();
}

void frmCheck::ChkDate_Change()
{
    // A handler that waits works on the loaded day's rows and its date
    // boxes; the new day comes when it has finished. A load in progress
    // takes the new date itself.
    if (IsWaiting(this) && !m_loading) {
        m_datePending = true;
        return;
    }
    m_Dqrq->setText(m_ChkDate->date().toString(u"yyyy-MM-dd"_qs));
    m_Qqrq->setText(m_Dqrq->text());
    LoadDayLists();
}

bool frmCheck::loadItemInto(FlexGrid &grid, const QString &file, const QString &item, bool punches)
{
    grid.setRows(2);
    EmptyRow(grid, 1);
    const QString reply = ApiReadRecord(file, QString(), item);
    if (Failed(reply))
        return !ReadFailed(reply);
    const int last = grid.Cols() - 1;
    // Each record looked up in the item's tag index rather than searched for
    // from the start of the item again.
    const TagIndex index(reply);
    GridPaintHold hold(grid, kGridProgressPaintMs);
    // The columns are refitted as rows come in; each refit measures only the
    // rows added since the last.
    RunningColumnFit columns(grid);
    // Every record of the day, however many: the check, the absences and the
    // statistics work on these rows, and a punch left out is a false absence.
    const QList<ClientTagSpan> records = ClientTagSpans(reply, std::numeric_limits<qsizetype>::max());
    for (int n = 1; n <= records.size(); ++n) {
        const QString &name = records.at(n - 1).name;
        const QString rec = index.value(name);
        grid.setRows(n + 1);
        // 序号 leads both day lists.
        static_assert(PunchCol::Xh == AbsenceCol::Xh);
        grid.setTextMatrix(n, PunchCol::Xh, QString::number(n));
        if (punches) {
            grid.setTextMatrix(n, last, name);
            for (int c = 1; c < last; ++c)
                grid.setTextMatrix(n, c, ClientGetTagValue(rec, grid.TextMatrix(0, c)));
            if (n % kPunchRowsPerYield == 0) {
                hold.progress();
                QCoreApplication::processEvents();
                if (grid.Rows() >= 2)
                    grid.setTopRow(grid.Rows() - 1);
                columns.fit();
            }
        } else {
            for (int c = 1; c <= last; ++c)
                grid.setTextMatrix(n, c, ClientGetTagValue(rec, grid.TextMatrix(0, c)));
        }
    }
    return true;
}

void frmCheck::LoadDayLists()
{
    // A date chosen while a load yields would otherwise interleave two days
    // in one grid; it is loaded once the running load has finished.
    if (m_loading) {
        m_loadAgain = true;
        return;
    }
    m_loading = true;
    do {
        m_loadAgain = false;
        const QString d = m_ChkDate->date().toString(u"yyyy-MM-dd"_qs);
        if (m_Kqqd->Tag() == d)
            break;
        Wait wait(this);
        MarkContentChanged(this);
        setStatus(u"加载考勤记录..."_qs);
        m_LstLb->setText(d + u" 考勤纪录清单"_qs);
        m_Kqqd->setTag(d);
        // Showing a day reads its file; only a writer makes one.
        const QString file = DayFileName(m_host.setting(u"KqxxPath"_qs), d);
        QCoreApplication::processEvents();
        bool read = loadItemInto(*m_Kqqd, file, kPunchItem, true);
        FitColumnsToCells(*m_Kqqd, this);
        setStatus(u"加载缺勤记录..."_qs);
        m_LstLb1->setText(d + u" 考勤缺勤记录清单"_qs);
        m_KqqqQd->setTag(d);
        QCoreApplication::processEvents();
        read = loadItemInto(*m_KqqqQd, file, kAbsenceItem, false) && read;
        FitColumnsToCells(*m_KqqqQd, this);
        m_day->ColorQqQd();
        m_day->ColorKqQd();
        setStatus(QString());
        if (!read) {
            // Not loaded: choosing the day again reads it again.
            m_Kqqd->setTag(QString());
            m_KqqqQd->setTag(QString());
            tellReadFailed();
        }
    } while (m_loadAgain);
    m_loading = false;
}

void frmCheck::LoadKqsdQd(FlexGrid &Grd)
{
    setStatus(u"加载考勤时段..."_qs);
    QCoreApplication::processEvents();
    const QString file = m_host.setting(u"YgxxPath"_qs) + m_host.setting(u"Ygxx"_qs);
    Grd.setRows(1);
    const int deptMax = LimitSetting(m_host, u"DeptMax"_qs, 100);
    // Only put right where it is no number: the table takes every employee
    // of every department, whatever EmplMax holds, or the day check would
    // see no periods, and hence no absence, for those left out.
    LimitSetting(m_host, u"EmplMax"_qs, 1000);
    bool read = true;
    // The table grows department by department; it is shown as progress,
    // not repainted inside every wait for the server.
    {
        GridPaintHold hold(Grd, kGridProgressPaintMs);
        for (int i = 1; i <= deptMax; ++i) {
            const QString item = ApiListItems(file, i);
            if (item.isEmpty() || IsErrorReply(item)) {
                read = read && !ApiLastListFailed();
                break;
            }
            if (item != u"库说明"_qs) {
                const QString text = ApiReadRecord(file, QString(), item);
                read = read && !ReadFailed(text);
                // Each employee looked up in the department's tag index
                // rather than searched for from the start of it again.
                const TagIndex index(Failed(text) ? QString() : text);
                for (const ClientTagSpan &employee :
                     ClientTagSpans(index.text(), std::numeric_limits<qsizetype>::max())) {
                    const QString rec = index.value(employee.name);
                    const QString xm = ClientGetTagValue(rec, u"姓名"_qs);
                    const QString bh = ClientGetTagValue(rec, u"编号"_qs);
                    const QString bm = ClientGetTagValue(rec, u"所在部门"_qs);
                    const QString periods = ClientGetTagValue(rec, u"考勤时段"_qs);
                    for (int k = 1; k <= kMaxPeriods; ++k) {
                        const QString entry =
                            ClientGetTagValue(periods, QString::number(k).rightJustified(2, u'0'));
                        if (entry.isEmpty())
                            break;
                        const int r = Grd.Rows();
                        Grd.setRows(r + 1);
                        Grd.setTextMatrix(r, PeriodCol::YgBh, bh);
                        Grd.setTextMatrix(r, PeriodCol::Xm, xm);
                        Grd.setTextMatrix(r, PeriodCol::Bm, bm);
                        for (int c = PeriodCol::Bcmc; c <= PeriodCol::Yx; ++c)
                            Grd.setTextMatrix(r, c, ClientGetTagValue(entry, Grd.TextMatrix(0, c)));
                    }
                }
            }
            if (Grd.Rows() > 1)
                Grd.setTopRow(Grd.Rows() - 1);
            hold.progress();
            QCoreApplication::processEvents();
        }
    }
    setStatus(QString());
    if (!read)
        tellReadFailed();
}

void frmCheck::Dqrq_Change()
{
    const QString d = m_Dqrq->text();
    if (d.size() != 10)
        return;
    Wait wait(this);
    int w = 0;
    m_Xqt->setText(SetWeek(d, w));
    m_xqtTag = QString::number(w);
    QString x;
    const bool found = CheckGzr(m_host.setting(u"XtsjLj"_qs) + m_host.setting(u"GzrDB"_qs), d, x);
    if (wait.stale() || m_Dqrq->text() != d)
        return;
    m_TsGzr->setChecked(found);
    if (x.isEmpty())
        x = m_Xqt->text();
    const int pos = WeekToPos(x);
    m_Hsxq->setText(x);
    m_hsxqTag = QString::number(pos);
    for (int r = 1; r < m_KqsdQd->Rows(); ++r) {
        const QString mask = m_KqsdQd->TextMatrix(r, PeriodCol::Xqsd);
        const bool valid = mask.size() >= pos && mask.at(pos - 1) == u'1';
        m_KqsdQd->setTextMatrix(r, PeriodCol::Yx, valid ? u"有效"_qs : QString());
    }
    // The chosen employee's shifts of the day follow the new marks; the
    // first employee is chosen before any mark is set.
    if (m_day)
        m_day->LoadQqbc();
}

void frmCheck::Limit_LostFocus(QLineEdit *box)
{
    box->setText(QString::number(RoundHalfEven(NumberValue(box->text()))));
}

void frmCheck::Kqqd_Click(int row, int col)
{
    QPushButton *edit = button(u"AddQq"_qs);
    if (edit && edit->isEnabled() && mayRevise())
        SetKqCell(row, col);
    if (m_Kqqd->TopRow() < m_Kqqd->Rows() - 1)
        m_Kqqd->setTopRow(m_Kqqd->TopRow() + 1);
}

void frmCheck::Kqqd_DblClick(int row, int col)
{
    if (row == 0)
        SortByClickedHeader(*m_Kqqd);
    else if (col == PunchCol::Zp)
        showRowPhoto(row);
}

void frmCheck::showRowPhoto(int row)
{
    Wait wait(this);
    const QString local = DownZhaop(m_host.setting(u"KqzpPath"_qs), m_Kqqd->TextMatrix(row, PunchCol::Zp));
    if (local.isEmpty() || !QFile::exists(local))
        return;
    PicForm::programInstance()->PicName()->setText(local);
    // The pop-up has read the picture; a copy left behind would pile up in
    // the work folder with every click.
    QFile::remove(local);
}

struct frmCheck::KqCorrection
{
    // "" when the row names no punch: nothing is written for it.
    QString key;
    QString file;
    QList<QPair<QString, QString>> fields;
    QString before[std::size(kCorrectedCols)];
};

frmCheck::KqCorrection frmCheck::correctionOf(int row) const
{
    KqCorrection c;
    const QString key = m_Kqqd->TextMatrix(row, PunchCol::Jlh);
    for (int k = 0; k < int(std::size(kCorrectedCols)); ++k)
        c.before[k] = m_Kqqd->TextMatrix(row, kCorrectedCols[k]);
    // The key names the day file written to: only the digits of a punch's
    // date and time may, so a stored name cannot steer the write elsewhere.
    if (key.size() != kRecordKeyLength || DigitsOnly(key) != key)
        return c;
    c.key = key;
    c.file = m_host.setting(u"KqxxPath"_qs) + key.left(4) + u'\\' + key.left(6) + u".qex"_qs;
    // The row's cells are taken with its key, before the read waits: the
    // correction goes into this punch's record even if the grid is sorted
    // or refilled meanwhile, and no other row can land in it.
    for (int col : kCorrectedCols)
        c.fields.append({m_Kqqd->TextMatrix(0, col), m_Kqqd->TextMatrix(row, col)});
    return c;
}

void frmCheck::stampReviser(int row)
{
    m_Kqqd->setTextMatrix(row, PunchCol::Xdr, m_host.operatorName());
    m_Kqqd->setTextMatrix(row, PunchCol::Xdrq, Clock::today().toString(u"yyyy-MM-dd"_qs));
}

void frmCheck::takeBack(const KqCorrection &correction)
{
    // A correction the server did not take goes from the screen too: the
    // grid shows what the day file holds. The key finds the row again after
    // the wait.
    for (int r = 1; r < m_Kqqd->Rows(); ++r) {
        if (m_Kqqd->TextMatrix(r, PunchCol::Jlh) != correction.key)
            continue;
        for (int c = 0; c < int(std::size(kCorrectedCols)); ++c)
            m_Kqqd->setTextMatrix(r, kCorrectedCols[c], correction.before[c]);
        break;
    }
}

void frmCheck::SetKqCell(int row, int column)
{
    Wait wait(this);
    setStatus(u"分析处理考勤记录..."_qs);
    if (row > 0 && row < m_Kqqd->Rows()) {
        const QString cell = m_Kqqd->TextMatrix(row, column);
        // The row as it was, to take back a correction the server did not
        // take.
        const KqCorrection before = correctionOf(row);
        bool changed = false;
        auto refuse = [](const QString &text) {
            Prompt::show(text, u"操作无效"_qs, Prompt::Ok, Prompt::NoIcon);
        };
        auto fromPicker = [&](const QString &picked, bool allowed, const QString &message) {
            const QString value = FieldSafeText(picked);
            if (!allowed || value == cell)
                return;
            if (value.isEmpty()) {
                refuse(message);
                return;
            }
            m_Kqqd->setTextMatrix(row, column, value);
            changed = true;
        };
        const bool normal = m_Kqqd->TextMatrix(row, PunchCol::Zt) == u"正常"_qs;
        switch (column) {
        case PunchCol::Bj:
            m_Kqqd->setTextMatrix(row, PunchCol::Bj, cell.isEmpty() ? u"删除"_qs : QString());
            changed = true;
            break;
        case PunchCol::Zt:
            fromPicker(m_Kqzt->currentText(), cell != u"正常"_qs, u"请先选择一种状态，再执行点击修改状态功能"_qs);
            break;
        case PunchCol::Bcmc:
            fromPicker(m_Kqbc->currentText(), true, u"请先选择一种班次，再执行点击修改考勤班次"_qs);
            break;
        case PunchCol::Kqgn:
            m_Kqqd->setTextMatrix(row, PunchCol::Kqgn, cell == u"上班"_qs ? u"下班"_qs : u"上班"_qs);
            changed = true;
            break;
        case PunchCol::Kqsm:
            fromPicker(m_Kqsm->text(), !normal,
                       u"请先输入考勤说明信息，再执行点击修改说明功能，将输入的说明信息填入记录单元中"_qs);
            break;
        default:
            showRowPhoto(row);
            break;
        }
        if (changed) {
            stampReviser(row);
            if (!SaveKqRec(row))
                takeBack(before);
            if (!wait.stale() && (column == PunchCol::Bj || column == PunchCol::Zt || column == PunchCol::Bcmc))
                FitColumnsToChangedRow(*m_Kqqd, row);
        }
    }
    setStatus(QString());
}

void frmCheck::MarkKqRow(int row)
{
    if (row <= 0 || row >= m_Kqqd->Rows())
        return;
    KqCorrection mark = correctionOf(row);
    m_Kqqd->setTextMatrix(row, PunchCol::Bj, m_Kqqd->TextMatrix(row, PunchCol::Bj).isEmpty() ? u"删除"_qs : QString());
    stampReviser(row);
    const KqCorrection after = correctionOf(row);
    mark.fields = after.fields;
    m_marks.append(std::move(mark));
    // The check fits the grid once when its marks are in; until then each
    // mark widens only its own row's columns.
    WidenColumnsToRows(*m_Kqqd, row, row + 1);
}

void frmCheck::StoreKqMarks()
{
    const QList<KqCorrection> marks = std::exchange(m_marks, {});
    if (marks.isEmpty())
        return;
    Wait wait(this);
    setStatus(u"分析处理考勤记录..."_qs);
    const QList<bool> stored = StoreCorrections(marks);
    for (qsizetype i = 0; i < marks.size(); ++i)
        if (!stored[i])
            takeBack(marks[i]);
    setStatus(QString());
}

bool frmCheck::SaveKqRec(int row)
{
    const int r = row < 0 ? m_Kqqd->Row() : row;
    if (r <= 0)
        return true;
    return StoreCorrections({correctionOf(r)}).first();
}

QList<bool> frmCheck::StoreCorrections(const QList<KqCorrection> &corrections)
{
    Wait wait(this);
    QList<bool> stored(corrections.size(), true);
    QList<qsizetype> toStore;
    for (qsizetype i = 0; i < corrections.size(); ++i)
        if (!corrections[i].key.isEmpty())
            toStore.append(i);
    // Each step's requests as the procedures build them, sent together:
    // one wait for all the reads, one for all the writes.
    const auto inOneBatch = [&](const QList<qsizetype> &indices, const std::function<void(qsizetype)> &ask) {
        RequestBatch batch;
        QList<qsizetype> at;
        for (qsizetype i : indices) {
            const int before = batch.size();
            ask(i);
            at.append(batch.size() > before ? before : -1);
        }
        const QStringList replies = batch.send();
        QStringList out;
        for (qsizetype k : std::as_const(at))
            out << (k < 0 ? kRefusedRequestReply : replies.at(k));
        return out;
    };
    QStringList recs(corrections.size());
    const QStringList read = inOneBatch(toStore, [&](qsizetype i) {
        ApiReadRecord(corrections[i].file, kPunchItem, corrections[i].key);
    });
    QList<qsizetype> toWrite;
    for (qsizetype k = 0; k < toStore.size(); ++k) {
        const KqCorrection &c = corrections[toStore[k]];
        const QString value = ClientGetTagValue(read[k], c.key);
        QString rec = value.isEmpty() ? read[k] : value;
        // A record that cannot be read cannot take the correction either.
        if (Failed(rec)) {
            stored[toStore[k]] = false;
            continue;
        }
        for (const auto &[tag, v] : c.fields)
            rec = ClientSetTagValue(rec, tag, v);
        recs[toStore[k]] = rec;
        toWrite.append(toStore[k]);
    }
    // A write that fails is tried once more.
    for (int attempt = 0; attempt < 2 && !toWrite.isEmpty(); ++attempt) {
        const QStringList written = inOneBatch(toWrite, [&](qsizetype i) {
            ApiModifyRecord(corrections[i].file, kPunchItem, corrections[i].key, recs[i]);
        });
        QList<qsizetype> failed;
        for (qsizetype k = 0; k < toWrite.size(); ++k)
            if (!written[k].contains(u"<SUCCESS>"_qs))
                failed.append(toWrite[k]);
        toWrite = failed;
    }
    for (qsizetype i : std::as_const(toWrite))
        stored[i] = false;
    for (qsizetype i = 0; i < corrections.size(); ++i)
        if (!stored[i])
            Prompt::show(u"记录修改失败!"_qs, u"错误"_qs, Prompt::Ok, Prompt::NoIcon);
    return stored;
}

QString frmCheck::ListTitle(const FlexGrid *grid) const
{
    if (grid == m_Kqqd)
        return m_Kqqd->Tag() + u" 员工考勤原始信息清单"_qs;
    if (grid == m_KqqqQd)
        return m_KqqqQd->Tag() + u" 员工考勤缺勤处理清单"_qs;
    if (grid == m_KqtjQd)
        return m_LstJg->text();
    if (grid == m_KqbcQd)
        return m_LstBc->text();
    return m_Dqrq->text() + u"员工考勤设定信息清单"_qs;
}

QString frmCheck::ExportName(const QString &title)
{
    return title + Clock::today().toString(u"yyMMdd"_qs) + u".txt"_qs;
}

// Both hold the window's wait from the start to the last request: a day
// picked while the log record is written would otherwise reload the grid, and
// the printout would hold that day's rows under this day's title. Only a list
// that reached its file is logged as saved.
void frmCheck::FileButton_Click(FlexGrid *grid)
{
    Wait wait(this);
    const QString title = ListTitle(grid);
    if (grid->Rows() <= 1)
        return;
    const QString answer =
        m_host.askText(this, u"本查询结果的存放文件名："_qs, u"保存文件提示"_qs, ExportName(title));
    if (answer.isEmpty() || wait.stale())
        return;
    setStatus(u"保存查询结果文本文件..."_qs);
    const bool written = PaddedTextExport(*grid, QDir::current().absoluteFilePath(answer));
    setStatus(QString());
    if (written)
        m_host.SaveLogRec(u"清单存盘操作"_qs, title);
}

void frmCheck::PrtButton_Click(FlexGrid *grid)
{
    Wait wait(this);
    const QString title = ListTitle(grid);
    m_host.SaveLogRec(u"清单打印操作"_qs, title);
    if (!wait.stale())
        ShowInResultGrid(*grid, title, this);
}
