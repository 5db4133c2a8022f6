#include "FrmYgWz.h"

#include <ShellEnv.h>
#include "IssuePanel.h"
#include "RecordFields.h"
#include "StaffLists.h"

#include <ClientTagText.h>
#include <Clock.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <CmnSubQuery.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <QueryText.h>
#include <ServApiCommands.h>
#include <WaitScope.h>
#include <WindowEffects.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

const QStringList &IssueListColumns()
{
    static const QStringList cols = [] {
        QStringList c = {QStringLiteral("序号"),     QStringLiteral("编号"), QStringLiteral("工号"),
                         QStringLiteral("姓名"),     QStringLiteral("所在部门"), QStringLiteral("职务"),
                         QStringLiteral("联系电话")};
        c << MaterialIssueFields();
        c << QStringLiteral("性别") << QStringLiteral("兼职部门1") << QStringLiteral("兼职部门2");
        return c;
    }();
    return cols;
}

const QStringList &MaterialQueryEmployeeColumns()
{
    // Column 7 shows the first part-time department: the layout names "性别"
    // twice, and a part-time post is what a materials query is asked about.
    static const QStringList cols = {
        QStringLiteral("编号"),     QStringLiteral("工号"),     QStringLiteral("姓名"),
        QStringLiteral("性别"),     QStringLiteral("职务"),     QStringLiteral("状态"),
        QStringLiteral("所在部门"), QStringLiteral("兼职部门1"), QStringLiteral("邮政编码"),
        QStringLiteral("通讯地址"), QStringLiteral("家庭住址"), QStringLiteral("联系电话"),
        QStringLiteral("住宅电话")};
    return cols;
}

FrmYgWz::FrmYgWz(QWidget *parent)
    : StaffWindow(parent)
{
    setObjectName(QStringLiteral("FrmYgWz"));
    setWindowTitle(QStringLiteral("员工领用物资管理"));
    buildWindow();
    Form_Load();
}

FrmYgWz::~FrmYgWz() = default;

FlexGrid *FrmYgWz::WzQd() const
{
    return m_WzFrm->WzQd();
}

void FrmYgWz::buildWindow()
{
    auto *label1 = new QLabel(QStringLiteral("部门"), this);
    label1->setToolTip(QStringLiteral("若没有部门，可从“部门信息管理”中添加部门！"));
    m_JzFlag = new QCheckBox(QStringLiteral("统计兼职人员"), this);
    m_Scancmd = ImageButton(this, QStyle::SP_FileDialogContentsView, QStringLiteral("查询"), QString());

    m_YgqdFrm = new QGroupBox(QStringLiteral("员工领用物资清单"), this);
    m_WzxxQd = new FlexGrid(m_YgqdFrm);
    auto *frameLayout = new QVBoxLayout(m_YgqdFrm);
    frameLayout->addWidget(m_WzxxQd);

    m_WzFrm = new IssuePanel(this);
    m_WzFrm->hide();


    auto *top = new QHBoxLayout;
    top->addWidget(label1);
    top->addWidget(m_ComBm);
    top->addWidget(m_JzFlag);
    top->addSpacing(12);
    for (QToolButton *b : {m_Scancmd, m_CmdPrint, m_CmdStop})
        top->addWidget(b);
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_YgqdFrm, 1);
    layout->addWidget(m_WzFrm, 1);
    resize(960, 600);

    connect(m_ComBm, &QComboBox::activated, this, [this] { ComBm_Click(); });
    connect(m_WzxxQd, &FlexGrid::clicked, this, [this] { WzxxQd_Click(); });
    connect(m_WzxxQd, &FlexGrid::doubleClicked, this, [this] { WzxxQd_DblClick(); });
    connect(m_CmdPrint, &QToolButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(m_Scancmd, &QToolButton::clicked, this, [this] { Scancmd_Click(); });
}

void FrmYgWz::Form_Load()
{
    FlexGrid &g = *m_WzxxQd;
    g.setRows(1);
    g.setCols(int(IssueListColumns().size()));
    g.setFixedRows(1);
    g.setFixedCols(4);
    for (int c = 0; c < g.Cols(); ++c)
        g.setTextMatrix(0, c, IssueListColumns().at(c));
    g.setColAlignment(0, Qt::AlignCenter);
    g.setColAlignment(1, Qt::AlignCenter);
    openWindow(g);
}

void FrmYgWz::ComBm_Click()
{
    const QString d = m_ComBm->currentText();
    // The grid now belongs to this department: a load of another one still
    // running stops at its next reply.
    MarkContentChanged(this);
    WaitScope scope(this);
    ListingGaps gaps;
    int most = 0;
    if (!d.isEmpty()) {
        beginLoad();
        m_YgqdFrm->setTitle(d + QStringLiteral("员工领用物资信息清单"));
        m_WzxxQd->setRows(1);
        m_WzxxQd->setEnabled(true);

        qint16 n = 0;
        QString sql = AddSQL(QString(), n, QStringLiteral("或者"), QStringLiteral("兼职部门1"), QStringLiteral("等于"), d);
        sql = AddSQL(sql, n, QStringLiteral("或者"), QStringLiteral("兼职部门2"), QStringLiteral("等于"), d);

        StaffWalk walk;
        walk.briefFile = BriefFile();
        walk.departments = ComboTexts(m_ComBm);
        walk.chosen = d;
        walk.partTimeCondition = ClientSetTagValue(QString(), QStringLiteral("记录查询条件"), sql);
        walk.partTime = m_JzFlag->isChecked();
        walk.emplMax = EmplMaxOf(m_env);
        const QString detail = DetailFile();
        walk.addEmployee = [this, &detail, &scope](const QString &dept, const QString &number) {
            const QString record = ApiReadRecord(detail, dept, number);
            if (scope.stale())
                return;
            AddYgWzRows(record);
            AutoFitColumns(*m_WzxxQd, this);
            if (m_employeeObserver)
                m_employeeObserver();
        };
        walk.stopped = [this, &scope] { return scope.stale() || stopRequested(); };
        gaps = WalkStaff(walk);
        most = walk.emplMax;
    }
    if (scope.stale())
        return;
    m_ComBm->setProperty("Tag", d);
    endLoad();
    gaps.tell(most, this);
}

void FrmYgWz::AddYgWzRows(const QString &record)
{
    FlexGrid &g = *m_WzxxQd;
    const auto newRow = [&g] {
        const int r = g.Rows();
        g.setRows(r + 1);
        g.setTextMatrix(r, 0, QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0')));
        return r;
    };
    const int first = newRow();
    for (int c = 1; c < g.Cols(); ++c)
        if (c < kFirstEntryCol || c > kLastEntryCol)
            g.setTextMatrix(first, c, TrimText(TopLevelField(record, g.TextMatrix(0, c))));
    const QString list = TopLevelField(record, kIssueListField);
    for (int k = 1; k <= kMaxShownIssues; ++k) {
        const QString entry = ClientGetTagValue(list, QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')));
        if (entry.isEmpty())
            continue;
        int r = first;
        if (k != 1) {
            r = newRow();
            for (int c = 1; c < g.Cols(); ++c)
                if (c < kFirstEntryCol || c > kLastEntryCol)
                    g.setTextMatrix(r, c, g.TextMatrix(r - 1, c));
        }
        for (int c = kFirstEntryCol; c <= kLastEntryCol; ++c)
            g.setTextMatrix(r, c, TrimText(ClientGetTagValue(entry, g.TextMatrix(0, c))));
    }
}

void FrmYgWz::WzxxQd_Click()
{
    orderRows();
}

void FrmYgWz::WzxxQd_DblClick()
{
    if (m_WzFrm->isVisibleTo(this))
        return;
    const FlexGrid &g = *m_WzxxQd;
    const int r = g.Row();
    if (r < 1 || r >= g.Rows())
        return;
    const int deptCol = FindColumn(g, QStringLiteral("所在部门"));
    const int numberCol = FindColumn(g, QStringLiteral("编号"));
    WaitScope scope(this);
    const QString dept = g.TextMatrix(r, deptCol);
    const QString number = g.TextMatrix(r, numberCol);
    if (dept.isEmpty() || number.isEmpty())
        return;
    m_WzFrm->OpenFor(dept, number, g.TextMatrix(r, FindColumn(g, QStringLiteral("姓名"))));
}

void FrmYgWz::closeEvent(QCloseEvent *event)
{
    // Changes in the open issue panel are asked about as its own exit asks;
    // a cancel, or a save that failed, keeps the window open with them.
    if (m_WzFrm->isVisibleTo(this) && !m_WzFrm->changeMark().isEmpty()) {
        m_WzFrm->ExitCmd_Click();
        if (m_WzFrm->isVisibleTo(this)) {
            event->ignore();
            return;
        }
    }
    StaffWindow::closeEvent(event);
}

void FrmYgWz::CmdPrint_Click()
{
    // The print and its log row wait: a query run meanwhile would log another
    // count than the one printed.
    WaitScope scope(this);
    const QString printed =
        QStringLiteral("共有:") + QString::number(m_WzxxQd->Rows() - 1) + QStringLiteral("条信息打印或显示");
    CmnGrd::instance().CmnGrdPrint(*m_WzxxQd, QStringLiteral("员工物资信息清单"));
    if (scope.gone())
        return;
    m_env.SaveLogRec(QStringLiteral("执行员工物资清单打印功能"), printed);
}

void FrmYgWz::Scancmd_Click()
{
    WaitScope scope(this);
    const QString M = askConditions(false, QStringLiteral("请输入员工信息查询组合条件"),
                                    {QStringLiteral("编号"), QStringLiteral("工号"), QStringLiteral("姓名"),
                                     QStringLiteral("职务"), QStringLiteral("所在部门"), QStringLiteral("联系电话"),
                                     QStringLiteral("性别"), QStringLiteral("兼职部门1"), QStringLiteral("兼职部门2")},
                                    QStringLiteral("编号"));
    if (M.isEmpty()) {
        CmnQuery::instance().Unload();
        return;
    }

    CmnSubQuery &sub = CmnSubQuery::instance();
    sub.RegisterSubFields(kIssueListField, MaterialIssueFields());
    sub.showModal(this);
    const QString mSub = sub.Tag();

    const int SubCol = int(MaterialQueryEmployeeColumns().size());
    startResults(MaterialQueryEmployeeColumns() + MaterialIssueFields());
    qint16 Cflg = 0;
    const QString file = DetailFile();
    const int deptMax = DeptMaxOf(m_env);
    for (int i = 1; i <= deptMax; ++i) {
        const QString item = ApiListItems(file, i);
        if (item.isEmpty() || scope.stale())
            break;
        if (item == QStringLiteral("库说明"))
            continue;
        sub.CmnSearchSub(file, item, M, 0, Cflg, mSub, SubCol);
        if (Cflg != 0 || scope.stale())
            break;
        QCoreApplication::processEvents();
    }
    presentResults(scope.stale() ? qint16(1) : Cflg);
    CmnQuery::instance().Unload();
}
