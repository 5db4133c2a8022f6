#include "CmnQuery.h"

#include "ShellEnv.h"
#include "Clock.h"
#include "CmnGrd.h"
#include "CommonSub.h"
#include "ConditionPanel.h"
#include "FlexGrid.h"
#include "Prompt.h"
#include "QuerySearch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kFirstTickMs = 200;
constexpr int kTickMs = 500;

const QString kNotFound = QStringLiteral("没有找到满足条件的信息！");

} // namespace

QString KeywordTip(int which)
{
    static const QString head[] = {QStringLiteral("定义在搜索过程中必须包含的关键字,最多10个,用"),
                                   QStringLiteral("定义在搜索过程中可以包含的关键字,最多10个,用"),
                                   QStringLiteral("定义在搜索过程中不得包含的关键字,最多10个,用")};
    static const QString tail[] = {QStringLiteral("隔开.包含所有关键字的记录将会被选中."),
                                   QStringLiteral("隔开.包含其中任何一个关键字的记录将会被选中."),
                                   QStringLiteral("隔开.包含其中任何一个关键字的记录将不会会被选中.")};
    return head[which] + QStringLiteral("\",\"") + tail[which];
}

CmnQuery &CmnQuery::instance()
{
    return ProgramWindow<CmnQuery>();
}

CmnQuery::CmnQuery()
    : ConditionWindow(QStringLiteral("组合查询条件"), QStringLiteral("并且"), false)
{
    setObjectName(QStringLiteral("CmnQuery"));
    buildWindow();
    m_logWriter = [](const QString &content, const QString &remark) {
        ShellEnv::current().SaveLogRec(content, remark);
    };
    Form_Load();
}

void CmnQuery::buildWindow()
{
    m_Kscxtj = new QGroupBox(QStringLiteral("快速查询条件"), this);
    m_BxTj = new QComboBox(m_Kscxtj);
    m_RxTj = new QComboBox(m_Kscxtj);
    m_PcTj = new QComboBox(m_Kscxtj);
    m_DateFrm = new QGroupBox(QStringLiteral("数据有效时段"), this);
    m_StDay = new QDateEdit(m_DateFrm);
    m_EndDay = new QDateEdit(m_DateFrm);
    m_Image1 = new QLabel(this);
    m_Timer1 = new QTimer(this);

    m_BxTj->setObjectName(QStringLiteral("BxTj"));
    m_RxTj->setObjectName(QStringLiteral("RxTj"));
    m_PcTj->setObjectName(QStringLiteral("PcTj"));
    m_DateFrm->setObjectName(QStringLiteral("DateFrm"));
    m_StDay->setObjectName(QStringLiteral("StDay"));
    m_EndDay->setObjectName(QStringLiteral("EndDay"));
    m_Image1->setObjectName(QStringLiteral("Image1"));
    int k = 0;
    for (QComboBox *box : {m_BxTj, m_RxTj, m_PcTj}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setToolTip(KeywordTip(k++));
        box->setMinimumWidth(200);
    }
    for (QDateEdit *d : {m_StDay, m_EndDay}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    m_Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48, 48));
    m_Image1->setAlignment(Qt::AlignCenter);
    m_Image1->setToolTip(QStringLiteral("万能符合查询，帮助你快速查找有用信息。"));

    auto *ks = new QGridLayout(m_Kscxtj);
    ks->addWidget(new QLabel(QStringLiteral("必选条件"), m_Kscxtj), 0, 0);
    ks->addWidget(m_BxTj, 0, 1);
    ks->addWidget(new QLabel(QStringLiteral("任选条件"), m_Kscxtj), 1, 0);
    ks->addWidget(m_RxTj, 1, 1);
    ks->addWidget(new QLabel(QStringLiteral("排除条件"), m_Kscxtj), 2, 0);
    ks->addWidget(m_PcTj, 2, 1);

    auto *dates = new QGridLayout(m_DateFrm);
    dates->addWidget(new QLabel(QStringLiteral("自："), m_DateFrm), 0, 0);
    dates->addWidget(m_StDay, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("止："), m_DateFrm), 1, 0);
    dates->addWidget(m_EndDay, 1, 1);

    auto *lower = new QHBoxLayout;
    lower->addWidget(m_Kscxtj, 1);
    lower->addWidget(m_DateFrm);
    lower->addWidget(m_Image1);

    auto *top = new QVBoxLayout(this);
    top->addWidget(m_Zhcxtj, 1);
    top->addLayout(lower);
    top->addLayout(buttonRow());
    resize(620, 460);

    connect(m_Timer1, &QTimer::timeout, this, &CmnQuery::Timer1_Timer);
    connect(m_panel->Add_cmd(), &QPushButton::clicked, this, &CmnQuery::Add_cmd_Click);
    connect(m_panel->Add_lb(), &ClickLabel::clicked, this, &CmnQuery::Add_cmd_Click);
    connect(m_panel->Clear_cmd(), &QPushButton::clicked, this, &CmnQuery::Clear_cmd_Click);
    connect(m_panel->Clear_lb(), &ClickLabel::clicked, this, &CmnQuery::Clear_cmd_Click);
    connect(m_panel->Search_cmd(), &QPushButton::clicked, this, &CmnQuery::Search_cmd_Click);
    connect(m_panel->Search_lb(), &ClickLabel::clicked, this, &CmnQuery::Search_cmd_Click);
    connect(m_panel->CondGrd(), &FlexGrid::doubleClicked, this, [this] { CondGrd_DblClick(); });
    m_panel->setVlEnter([this] { Add_cmd_Click(); });
}

void CmnQuery::Form_Load()
{
    setWindowTitle(QString());
    m_panel->reset();
    m_panel->Fld()->clear();
    m_panel->setFldTag(QString());
    for (QComboBox *box : {m_BxTj, m_RxTj, m_PcTj}) {
        box->clear();
        box->clearEditText();
    }
    m_DateFrm->setEnabled(true);
    const QDate today = Clock::today();
    m_StDay->setDate(QDate(today.year(), today.month(), 1));
    m_EndDay->setDate(today);
    m_tag.clear();
    m_Timer1->start(kFirstTickMs);
}

void CmnQuery::clearOnClose()
{
    m_panel->clearConditions();
    for (QComboBox *box : {m_BxTj, m_RxTj, m_PcTj})
        box->clearEditText();
}

void CmnQuery::Add_cmd_Click()
{
    m_panel->addCondition();
}

void CmnQuery::Clear_cmd_Click()
{
    clearOnClose();
}

void CmnQuery::CondGrd_DblClick()
{
    m_panel->removeCondition(m_panel->CondGrd()->MouseRow());
}

void CmnQuery::Search_cmd_Click()
{
    QString text;
    if (m_panel->conditionCount() > 0) {
        text = m_panel->conditionText();
    } else {
        text = KeywordSetText(m_BxTj->currentText(), m_RxTj->currentText(), m_PcTj->currentText());
        for (QComboBox *box : {m_BxTj, m_RxTj, m_PcTj})
            AddUniqueItem(box, box->currentText());
    }
    m_tag = text;
    hide();
    clearOnClose();
    if (m_logWriter)
        m_logWriter(QStringLiteral("执行查询功能"), windowTitle());
}

void CmnQuery::Timer1_Timer()
{
    m_Timer1->setInterval(kTickMs);
    const bool add = m_panel->entryComplete();
    m_panel->Add_cmd()->setEnabled(add);
    m_panel->Add_lb()->setEnabled(add);
    const bool keywords =
        !m_BxTj->currentText().isEmpty() || !m_RxTj->currentText().isEmpty() || !m_PcTj->currentText().isEmpty();
    const bool conditions = m_panel->conditionCount() > 0;
    const bool any = keywords || conditions;
    for (QWidget *w : std::initializer_list<QWidget *>{m_panel->Clear_cmd(), m_panel->Clear_lb(),
                                                       m_panel->Search_cmd(), m_panel->Search_lb()})
        w->setEnabled(any);
    m_DateFrm->setVisible(m_DateFrm->isEnabled());
    m_Image1->setVisible(!m_DateFrm->isEnabled());
    m_Kscxtj->setEnabled(keywords || !conditions);
    m_Zhcxtj->setEnabled(!keywords);
}

void CmnQuery::showModal(QWidget *owner)
{
    // The enabling rules hold from the first moment the operator sees it.
    Timer1_Timer();
    m_modal.run(*this, owner);
}

void CmnQuery::CmnSearch(const QString &DBname, const QString &SUBJname, const QString &M, int RecNumCol,
                         qint16 &Cflg)
{
    RunSearch(DBname, SUBJname, M, Cflg, ResultWindowSearchRun(),
              RecordRowWriter(*CmnGrd::instance().Grd(), RecNumCol));
}

void ShowSearchResult(qint16 Cflg, QWidget *owner, const QString &title, Prompt::Icon icon)
{
    CmnGrd &grd = CmnGrd::instance();
    const int found = grd.Grd()->Rows() - 1;
    QString why;
    if (Cflg & kSearchFailed)
        why = QStringLiteral("查询出错（服务器没有应答或返回了错误），");
    else if (Cflg & kSearchStopped)
        why = QStringLiteral("查询已中止，");
    if (found <= 0) {
        grd.presentSearch(false, owner);
        Prompt::show(why.isEmpty() ? kNotFound : why + kNotFound, title, Prompt::Ok, icon, owner);
        return;
    }
    // The rows found so far are the operator's, though the list is not whole.
    if (!why.isEmpty())
        Prompt::show(why + QStringLiteral("下面只是已找到的%1条信息。").arg(found), QStringLiteral("查询没有完成"),
                     Prompt::Ok, Prompt::Warning, owner);
    grd.presentSearch(true, owner);
}

SearchRun ResultWindowSearchRun()
{
    CmnGrd &grd = CmnGrd::instance();
    SearchRun run;
    run.grid = grd.Grd();
    run.rowCap = kResultWindowRowCap;
    run.hitCap = kResultWindowHitCap;
    run.stopped = [&grd] { return grd.timerTag() == QLatin1String("Abort"); };
    run.started = [&grd] {
        grd.setTimerTag(QStringLiteral("Wait"));
        grd.CmdStop()->setVisible(true);
    };
    run.finished = [&grd] { grd.CmdStop()->setVisible(false); };
    return run;
}

void CmnQuery::CmnSearchToGrid(const QString &DBname, const QString &SUBJname, const QString &M, int RecNumCol,
                               qint16 &Cflg, FlexGrid &Grd, QWidget &CmdStop)
{
    SearchRun run;
    run.grid = &Grd;
    run.rowCap = kCallerGridRowCap;
    QPointer<QWidget> stop(&CmdStop);
    // The stop control's own visibility, not its window's: the caller hides
    // it to stop.
    run.stopped = [stop] { return !stop || stop->isHidden(); };
    const bool failedBefore = Cflg & kSearchFailed;
    RunSearch(DBname, SUBJname, M, Cflg, run, RecordRowWriter(Grd, RecNumCol));
    // The caller shows the rows in its own window; that they are not all
    // there is said here, once however many files its loop goes over.
    if (!failedBefore && (Cflg & kSearchFailed))
        TellReadFailed();
}

void CmnQuery::Ygxx_Scan_proc(const QString &employeeFile, QWidget *owner)
{
    m_DateFrm->setEnabled(false);
    const QDate today = Clock::today();
    m_StDay->setDate(QDate(today.year(), today.month(), 1));
    m_EndDay->setDate(today);
    setWindowTitle(QStringLiteral("请输入员工信息查询组合条件"));
    m_panel->Fld()->clear();
    m_panel->Fld()->addItem(QStringLiteral("记录名"));
    m_panel->Fld()->setCurrentIndex(-1);
    m_panel->setFldTag(QStringLiteral("编号"));
    showModal(owner);
    if (m_tag.isEmpty()) {
        Unload();
        return;
    }
    const QString query = m_tag;
    CmnGrd &grd = CmnGrd::instance();
    grd.setWindowTitle(QStringLiteral("员工信息明细"));
    grd.openForSearch(owner);
    grd.Grd()->Clear();
    grd.Grd()->setRows(1);
    qint16 stopped = 0;
    CmnSearch(employeeFile, QStringLiteral("市场部"), query, -1, stopped);
    ShowSearchResult(stopped, owner);
    grd.Unload();
    Unload();
}
