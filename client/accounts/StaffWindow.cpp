#include "StaffWindow.h"

#include "StaffLists.h"

#include <Clock.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <CommonSub.h>
#include <Prompt.h>
#include <ShellEnv.h>
#include <FlexGrid.h>
#include <WaitScope.h>
#include <WindowEffects.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

StaffWindow::StaffWindow(QWidget *parent)
    : QWidget(parent)
    , m_env(ShellEnv::current())
{
    m_ComBm = new QComboBox(this);
    m_ComBm->setMinimumWidth(160);
    m_Bmtmp = new QListWidget(this);
    m_Zwtmp = new QListWidget(this);
    m_Bmtmp->hide();
    m_Zwtmp->hide();
    m_CmdPrint = ImageButton(this, QStyle::SP_DialogSaveButton, QStringLiteral("打印"), QString());
    m_CmdStop = ImageButton(this, QStyle::SP_BrowserStop, QStringLiteral("中止"), QStringLiteral("中止统计工作"));
    m_CmdStop->setEnabled(false);
    m_CmdStop->hide();
    KeepLiveWhileWaiting(m_CmdStop);
    m_Timer1 = new QTimer(this);

    connect(m_CmdStop, &QToolButton::clicked, this, [this] { CmdStop_Click(); });
    connect(m_Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

QToolButton *StaffWindow::ImageButton(QWidget *parent, int standardPixmap, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(QStyle::StandardPixmap(standardPixmap)));
    b->setText(text);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    return b;
}

bool StaffWindow::busy() const
{
    return IsWaiting(this);
}

void StaffWindow::openWindow(FlexGrid &listGrid)
{
    m_listGrid = &listGrid;
    CorrectListLimits(m_env);
    WaitScope scope(this);
    LoadDepartmentsToList(m_env, m_ComBm);
    m_ComBm->addItem(QString::fromUtf16(kAllDepartments));
    m_ComBm->setCurrentIndex(-1);
    AutoFitColumns(listGrid, this);
    KeepFixedColumnsInView(listGrid);
    m_Timer1->start(500);
    FillOrderLists(m_env, m_ComBm, m_Bmtmp, m_Zwtmp);
    SetComboDropHeight(m_ComBm);
}

void StaffWindow::orderRows()
{
    OrderByClickedHeader(*m_listGrid, ListTexts(m_Bmtmp), ListTexts(m_Zwtmp));
}

void StaffWindow::beginLoad()
{
    m_CmdStop->setEnabled(true);
    m_CmdStop->show();
    m_ComBm->setEnabled(false);
}

void StaffWindow::endLoad()
{
    m_CmdStop->setEnabled(false);
    m_CmdStop->hide();
    m_ComBm->setEnabled(true);
}

bool StaffWindow::stopRequested() const
{
    return !m_CmdStop->isEnabled();
}

void StaffWindow::CmdStop_Click()
{
    m_CmdStop->setEnabled(false);
}

void StaffWindow::Timer1_Timer()
{
    m_CmdPrint->setEnabled(m_listGrid && m_listGrid->Rows() >= 1);
}

QString StaffWindow::askConditions(bool withPeriod, const QString &caption, const QStringList &fields,
                                   const QString &recordNameField)
{
    CmnQuery &q = CmnQuery::instance();
    const QDate today = Clock::today();
    q.DateFrm()->setEnabled(withPeriod);
    q.StDay()->setDate(QDate(today.year(), today.month(), 1));
    q.EndDay()->setDate(today);
    q.setWindowIcon(windowIcon());
    q.setWindowTitle(caption);
    q.Fld()->clear();
    q.Fld()->addItem(QStringLiteral("记录名"));
    q.Fld()->addItems(fields);
    q.setFldTag(recordNameField);
    q.showModal(this);
    return q.Tag();
}

FlexGrid &StaffWindow::startResults(const QStringList &headers)
{
    CmnGrd &grd = CmnGrd::instance();
    grd.openForSearch(this);
    grd.setDblClkIgnore(1);
    FlexGrid &G = *grd.Grd();
    G.Clear();
    G.setCols(int(headers.size()));
    G.setRows(1);
    for (int c = 0; c < headers.size(); ++c)
        G.setTextMatrix(0, c, headers.at(c));
    return G;
}

void StaffWindow::presentResults(qint16 Cflg)
{
    CmnGrd &grd = CmnGrd::instance();
    ShowSearchResult(Cflg, this, QStringLiteral("重新查询"), Prompt::Information);
    grd.Unload();
}
