#include "frmCx.h"

#include <ClientTagText.h>
#include <Clock.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <PicForm.h>
#include <PunchRules.h>
#include <Prompt.h>
#include <PunchStore.h>
#include <ServApiCommands.h>
#include <WaitScope.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QStringList kTitles = {u"序号"_qs, u"标记"_qs, u"编号"_qs, u"姓名"_qs, u"所在部门"_qs, u"职务"_qs,
                             u"实到时间"_qs, u"状态"_qs, u"班次名称"_qs, u"考勤方式"_qs, u"考勤功能"_qs,
                             u"模式"_qs, u"照片"_qs, u"日期"_qs, u"考勤说明"_qs, u"操作员"_qs, u"修订人"_qs,
                             u"修订日期"_qs, u"记录号"_qs, u"地点"_qs};
constexpr int kKeyCol = 18;
constexpr int kPhotoCol = 12;
// Each hit costs a request of its own: a query that matches more of a day
// than this is to be narrowed, and the operator is told which days it cut.
constexpr int kMaxDayHits = 10000;

} // namespace

frmCx::frmCx(QWidget *parent) : QWidget(parent), m_host(ShellEnv::current())
{
    setObjectName(u"frmCx"_qs);
    setWindowTitle(u"员工考勤纪录查询"_qs);
    buildWindow();
}

frmCx::~frmCx() = default;

void frmCx::buildWindow()
{
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_Scancmd = PictureButton(u"Scancmd"_qs, u"查询"_qs, u"执行新的查询操作"_qs);
    m_CmdStop = PictureButton(u"CmdStop"_qs, u"中止"_qs, u"中止统计工作"_qs);
    // The stop button is what the operator presses while a query waits.
    KeepLiveWhileWaiting(m_CmdStop);
    m_CmdPrint = PictureButton(u"CmdPrint"_qs, u"打印"_qs, u"将清单打印输出"_qs);
    m_LstLb = new QLabel(u"考勤纪录清单"_qs);
    top->addWidget(m_LstLb, 1);
    top->addWidget(m_Scancmd);
    top->addWidget(m_CmdStop);
    top->addWidget(m_CmdPrint);
    m_Kqqd = new FlexGrid;
    m_Kqqd->setToolTip(u"单击列头可进行排序！"_qs);
    v->addLayout(top);
    v->addWidget(m_Kqqd, 1);
    resize(900, 520);
    m_CmdStop->setEnabled(false);
    connect(m_Scancmd, &QPushButton::clicked, this, &frmCx::Scancmd_Click);
    connect(m_CmdStop, &QPushButton::clicked, this, &frmCx::CmdStop_Click);
    connect(m_CmdPrint, &QPushButton::clicked, this, &frmCx::CmdPrint_Click);
    connect(m_Kqqd, &FlexGrid::clicked, this, &frmCx::Kqqd_Click);
}

bool frmCx::busy() const
{
    return IsWaiting(this);
}

QString frmCx::DownZhaop(const QString &picf) const
{
    return ::DownZhaop(m_host.setting(u"KqzpPath"_qs), picf);
}

QString frmCx::CreateQEX(const QString &Dqrq)
{
    return ProcessingDayFiles().CreateQEX(m_host.setting(u"KqxxPath"_qs), Dqrq);
}

qint16 frmCx::CompuMin(const QString &t)
{
    return ::CompuMin(t);
}

void frmCx::Form_Load()
{
    {
        WaitScope scope(this);
        m_Kqqd->Clear();
        m_Kqqd->setCols(kTitles.size());
        m_Kqqd->setRows(1);
        m_Kqqd->setFixedRows(1);
        m_Kqqd->setColAlignment(0, Qt::AlignCenter);
        m_Kqqd->setColAlignment(2, Qt::AlignCenter);
        m_Kqqd->setFixedCols(4);
        for (int c = 0; c < kTitles.size(); ++c)
            m_Kqqd->setTextMatrix(0, c, kTitles.at(c));
        FitColumnsToCells(*m_Kqqd, this);
    }
    m_host.SaveLogRec(u"启动员工考勤记录查询"_qs, QString());
}

void frmCx::CmdStop_Click()
{
    m_CmdStop->setEnabled(false);
}

void frmCx::Scancmd_Click()
{
    if (busy())
        return;
    CmnQuery &q = CmnQuery::instance();
    q.DateFrm()->setEnabled(true);
    const QDate today = Clock::today();
    q.StDay()->setDate(QDate(today.year(), today.month(), 1));
    q.EndDay()->setDate(today);
    q.setWindowIcon(windowIcon());
    q.setWindowTitle(u"请输入员工考勤记录信息查询组合条件"_qs);
    q.Fld()->clear();
    q.Fld()->addItem(u"记录名"_qs);
    q.setFldTag(QString());
    for (int c = 1; c <= kKeyCol; ++c)
        q.Fld()->addItem(kTitles.at(c));
    q.showModal(this);

    // A second query started while this one yields would fill the same list.
    m_Scancmd->setEnabled(false);
    QStringList cutDays;
    {
        WaitScope scope(this);
        m_CmdStop->setEnabled(true);
        const QString T = q.Tag();
        const QString must = ClientGetTagValue(T, u"必选条件"_qs);
        const QString any = ClientGetTagValue(T, u"任选条件"_qs);
        const QString excl = ClientGetTagValue(T, u"排除条件"_qs);
        if (!T.isEmpty()) {
            m_Kqqd->setRows(1);
            const QDate first = q.StDay()->date();
            const QDate last = q.EndDay()->date();
            m_LstLb->setText(first.toString(u"yyyy-MM-dd"_qs) + u"到"_qs + last.toString(u"yyyy-MM-dd"_qs)
                             + u" 考勤纪录清单"_qs);
            const bool keywords = !must.isEmpty() || !any.isEmpty() || !excl.isEmpty();
            for (QDate d = first; d <= last && m_CmdStop->isEnabled(); d = d.addDays(1)) {
                // The query reads each day's file and makes none.
                const QString day = d.toString(u"yyyy-MM-dd"_qs);
                const QString file = DayFileName(m_host.setting(u"KqxxPath"_qs), day);
                for (int i = 1;; ++i) {
                    const QString name = keywords ? ApiFindRecords(file, kPunchItem, must, any, excl, i)
                                                  : ApiQueryRecords(file, kPunchItem, T, i);
                    if (name.isEmpty() || IsErrorReply(name))
                        break;
                    if (i > kMaxDayHits) {
                        cutDays << day;
                        break;
                    }
                    const QString rec = ApiReadRecord(file, kPunchItem, name);
                    if (scope.stale())
                        break;
                    const int r = m_Kqqd->Rows();
                    m_Kqqd->setRows(r + 1);
                    m_Kqqd->setTextMatrix(r, 0, QString::number(r));
                    for (int c = 1; c < m_Kqqd->Cols(); ++c)
                        m_Kqqd->setTextMatrix(r, c, c == kKeyCol ? name
                                                                 : ClientGetTagValue(rec, m_Kqqd->TextMatrix(0, c)));
                    if (!m_CmdStop->isEnabled())
                        break;
                }
            }
            FitColumnsToCells(*m_Kqqd, this);
        }
        m_CmdStop->setEnabled(false);
        // Still held: a second query started while the record is written
        // would refill the list it counts.
        m_host.SaveLogRec(u"查询操作"_qs, u"查到 "_qs + QString::number(m_Kqqd->Rows() - 1) + u"条信息"_qs);
    }
    m_Scancmd->setEnabled(true);
    if (!cutDays.isEmpty())
        Prompt::show(cutDays.join(u"、"_qs)
                         + QStringLiteral("满足条件的考勤纪录多于%1条，只列出前%1条，请重新设定条件再查询！").arg(kMaxDayHits),
                     u"提示"_qs, Prompt::Ok, Prompt::Information, this);
}

void frmCx::Kqqd_Click(int row, int col)
{
    if (row == 0) {
        SortByClickedHeader(*m_Kqqd);
        return;
    }
    if (row >= m_Kqqd->Rows())
        return;
    if (col == kPhotoCol) {
        WaitScope scope(this);
        const QString local = DownZhaop(m_Kqqd->TextMatrix(row, kPhotoCol));
        if (!local.isEmpty() && QFile::exists(local)) {
            PicForm::programInstance()->PicName()->setText(local);
            QFile::remove(local);
        }
    } else {
        m_Kqqd->setRow(row);
        m_Kqqd->setCol(0);
        m_Kqqd->setRowSel(row);
        m_Kqqd->setColSel(m_Kqqd->Cols() - 1);
    }
    if (m_Kqqd->TopRow() < m_Kqqd->Rows() - 1)
        m_Kqqd->setTopRow(m_Kqqd->TopRow() + 1);
}

void frmCx::CmdPrint_Click()
{
    if (busy())
        return;
    WaitScope scope(this);
    CmnGrd::instance().CmnGrdPrint(*m_Kqqd, u"员工考勤统计表"_qs);
    m_host.SaveLogRec(u"清单打印操作"_qs, u"员工考勤统计表"_qs);
}
