#include "FrmYgZm.h"

#include <ShellEnv.h>
#include "RecordFields.h"
#include "StaffLists.h"
#include "Vouchers.h"

#include <ClientTagText.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <CommonSub.h>
#include <FlexGrid.h>

#include <QCloseEvent>
#include <GridStats.h>
#include <Prompt.h>
#include <QueryText.h>
#include <RecordGrid.h>
#include <ServApiCommands.h>
#include <WaitScope.h>
#include <WindowEffects.h>

#include <Clock.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kEdited = QStringLiteral("已修改");
const QColor kEnterableShade = FlexGrid::ColorFromBgrText(QStringLiteral("&H00DBD9DF"));
// A stuck clock must not hold a posting forever; giving up books nothing.
constexpr int kNewNumberWaitMs = 3000;
constexpr int kNumberTries = 20;

void SetUpGrid(FlexGrid *grid, const QStringList &headers, int fixedCols)
{
    grid->setRows(1);
    grid->setCols(int(headers.size()));
    grid->setFixedRows(1);
    grid->setFixedCols(fixedCols);
    for (int c = 0; c < headers.size(); ++c)
        grid->setTextMatrix(0, c, headers.at(c));
    grid->setColAlignment(0, Qt::AlignCenter);
    grid->setColAlignment(1, Qt::AlignCenter);
}

QStringList RowCells(const FlexGrid &grid, int r)
{
    QStringList cells;
    for (int c = 0; c < grid.Cols(); ++c)
        cells << grid.TextMatrix(r, c);
    return cells;
}

bool ReadFailed(const QString &reply)
{
    return reply.isEmpty() || IsErrorReply(reply);
}

} // namespace

QString PartTimeConditionLines(const QString &d)
{
    const QString nl = QStringLiteral("\r\n");
    QString t = QStringLiteral("<记录查询条件>") + nl;
    const QStringList fields = {QStringLiteral("兼职部门1"), QStringLiteral("兼职部门2")};
    for (int i = 0; i < 2; ++i) {
        const QString n = QStringLiteral("0%1").arg(i);
        t += u'<' + n + u'>' + nl;
        t += QStringLiteral("<关系>或者</关系>") + nl;
        t += QStringLiteral("<对象>") + fields.at(i) + QStringLiteral("</对象>") + nl;
        t += QStringLiteral("<条件>等于</条件>") + nl;
        t += QStringLiteral("<目标>") + d + QStringLiteral("</目标>") + nl;
        t += QStringLiteral("</") + n + u'>' + nl;
    }
    return t + QStringLiteral("</记录查询条件>") + nl;
}

FrmYgZm::FrmYgZm(QWidget *parent)
    : StaffWindow(parent)
{
    setObjectName(QStringLiteral("FrmYgZm"));
    setWindowTitle(QStringLiteral("员工个人账目管理"));
    buildWindow();
    Form_Load();
}

FrmYgZm::~FrmYgZm() = default;

void FrmYgZm::buildWindow()
{
    m_Label1 = new QLabel(QStringLiteral("部门"), this);
    m_Label1->setToolTip(QStringLiteral("若没有部门，可从“部门信息管理”中添加部门！"));
    m_ComBm->setToolTip(
        QStringLiteral("通过选择部门，可查看该部门内的所有员工账目余额信息！可以输入本期扣款金额."));

    m_CmdModify = ImageButton(this, QStyle::SP_DialogApplyButton, QStringLiteral("记账"),
                              QStringLiteral("输入扣款金额后用此功能键确定.扣款额为负数则相当于未扣成功,再记账."));
    m_Scancmd = ImageButton(this, QStyle::SP_FileDialogContentsView, QStringLiteral("查询"),
                            QStringLiteral("若要查询员工账目扣缴信息，请单击本按钮！"));
    m_Tj_cmd = ImageButton(this, QStyle::SP_FileDialogDetailedView, QStringLiteral("统计"),
                           QStringLiteral("统计部门一段时期内的扣款金额."));
    m_CmdPrint->setToolTip(QStringLiteral("打印员工账目清单或统计清单！"));

    m_YgqdFrm = new QGroupBox(QStringLiteral("员工个人账目清单"), this);
    m_ZmxxQd = new FlexGrid(m_YgqdFrm);
    m_ZmxxQd->setToolTip(QStringLiteral("请输入本期扣款的金额和说明,可以使用^C^V复制粘贴."));
    m_ZmxxQd->setTabBehavior(FlexGrid::TabBehavior::Cells);
    auto *frameLayout = new QVBoxLayout(m_YgqdFrm);
    frameLayout->addWidget(m_ZmxxQd);

    m_Tjfrm = new QGroupBox(QStringLiteral("员工账目统计信息清单"), this);
    m_TjxxQd = new FlexGrid(m_Tjfrm);
    m_TjxxQd->setToolTip(
        QStringLiteral("注意当对某个员工每一个统计周期内扣取多次费用,针对应收余额的统计数字就没有意义了!"));
    m_Cxlb[0] = new QLabel(QStringLiteral("时间范围自"), m_Tjfrm);
    m_Cxlb[1] = new QLabel(QStringLiteral("至"), m_Tjfrm);
    m_CxStDate = new QDateEdit(m_Tjfrm);
    m_CxEndDate = new QDateEdit(m_Tjfrm);
    for (QDateEdit *d : {m_CxStDate, m_CxEndDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    m_TjCmd = ImageButton(m_Tjfrm, QStyle::SP_MediaPlay, QStringLiteral("开始统计"),
                          QStringLiteral("按照所选的时间段开始统计数据"));
    auto *period = new QHBoxLayout;
    period->addWidget(m_Cxlb[0]);
    period->addWidget(m_CxStDate);
    period->addWidget(m_Cxlb[1]);
    period->addWidget(m_CxEndDate);
    period->addWidget(m_TjCmd);
    period->addStretch(1);
    auto *statsLayout = new QVBoxLayout(m_Tjfrm);
    statsLayout->addLayout(period);
    statsLayout->addWidget(m_TjxxQd);
    m_Tjfrm->hide();

    auto *top = new QHBoxLayout;
    top->addWidget(m_Label1);
    top->addWidget(m_ComBm);
    top->addSpacing(12);
    for (QToolButton *b : {m_CmdModify, m_Scancmd, m_Tj_cmd, m_CmdPrint, m_CmdStop})
        top->addWidget(b);
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_YgqdFrm, 3);
    layout->addWidget(m_Tjfrm, 2);
    resize(900, 560);

    connect(m_ComBm, &QComboBox::activated, this, [this] { ComBm_Click(); });
    connect(m_ZmxxQd, &FlexGrid::clicked, this, [this] { ZmxxQd_Click(); });
    connect(m_ZmxxQd, &FlexGrid::keyPress, this, [this](int key) { ZmxxQd_KeyPress(key); });
    connect(m_ZmxxQd, &FlexGrid::cellLeft, this, [this](int r, int c) { ZmxxQd_LeaveCell(r, c); });
    connect(m_CmdModify, &QToolButton::clicked, this, [this] { CmdModify_Click(); });
    connect(m_Scancmd, &QToolButton::clicked, this, [this] { Scancmd_Click(); });
    connect(m_Tj_cmd, &QToolButton::clicked, this, [this] { Tj_cmd_Click(); });
    connect(m_TjCmd, &QToolButton::clicked, this, [this] { TjCmd_Click(); });
    connect(m_CmdPrint, &QToolButton::clicked, this, [this] { CmdPrint_Click(); });
}

void FrmYgZm::Form_Load()
{
    SetUpGrid(m_ZmxxQd, AccountColumns(), 4);
    SetUpGrid(m_TjxxQd, StatisticsColumns(), 1);
    AutoFitColumns(*m_TjxxQd, this);
    KeepFixedColumnsInView(*m_TjxxQd);
    openWindow(*m_ZmxxQd);
}

void FrmYgZm::ComBm_Click()
{
    const QString d = m_ComBm->currentText();
    if (d.isEmpty()) {
        m_ComBm->setEnabled(true);
        return;
    }
    if (d != m_listedDept && !mayDropDeductions()) {
        m_ComBm->setCurrentIndex(m_ComBm->findText(m_listedDept));
        return;
    }
    m_listedDept = d;
    // The grid now belongs to this department: a load of another one still
    // running stops at its next reply.
    MarkContentChanged(this);
    WaitScope scope(this);
    beginLoad();
    m_YgqdFrm->setTitle(d + QStringLiteral("员工信息清单"));
    m_ZmxxQd->setTag(QString());
    m_ZmxxQd->setRows(1);
    m_ZmxxQd->setEnabled(true);

    StaffWalk walk;
    walk.briefFile = BriefFile();
    walk.departments = ComboTexts(m_ComBm);
    walk.chosen = d;
    walk.partTimeCondition = PartTimeConditionLines(d);
    walk.emplMax = EmplMaxOf(m_env);
    const QString detail = DetailFile();
    walk.addEmployee = [this, &detail, &scope](const QString &dept, const QString &number) {
        const QString record = ApiReadRecordBuffered(detail, dept, number);
        if (!scope.stale())
            appendAccountRow(record, dept, number);
    };
    walk.stopped = [this, &scope] { return scope.stale() || stopRequested(); };
    const ListingGaps gaps = WalkStaff(walk);
    if (scope.stale())
        return;
    endLoad();
    gaps.tell(walk.emplMax, this);
}

bool FrmYgZm::mayDropDeductions()
{
    // Deductions typed but not posted would go with the list.
    return !hasUnpostedDeductions()
        || Prompt::show(QStringLiteral("还有没有登账的扣款，要放弃这些扣款吗？"), QStringLiteral("请确认"),
                        Prompt::Yes | Prompt::No, Prompt::Question, this)
        == Prompt::Yes;
}

void FrmYgZm::closeEvent(QCloseEvent *event)
{
    if (!mayDropDeductions()) {
        event->ignore();
        return;
    }
    StaffWindow::closeEvent(event);
}

bool FrmYgZm::hasUnpostedDeductions() const
{
    const FlexGrid &g = *m_ZmxxQd;
    if (g.Tag().isEmpty())
        return false;
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, AccountCol::Pzh).isEmpty()
            && (!g.TextMatrix(r, AccountCol::Kk).trimmed().isEmpty()
                || !g.TextMatrix(r, AccountCol::Lzkk).trimmed().isEmpty()))
            return true;
    return false;
}

void FrmYgZm::appendAccountRow(const QString &record, const QString &dept, const QString &number)
{
    FlexGrid &g = *m_ZmxxQd;
    const int r = g.Rows();
    g.setRows(r + 1);
    g.setTextMatrix(r, 0, QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0')));
    if (ReadFailed(record)) {
        // No balance to deduct from: the row names the employee and is
        // spent like a booked one, so it can never be posted.
        g.setTextMatrix(r, AccountCol::Bh, number);
        g.setTextMatrix(r, AccountCol::Bm, dept);
        g.setTextMatrix(r, AccountCol::Sm, QStringLiteral("记录无法读取"));
        g.setTextMatrix(r, AccountCol::Pzh, QStringLiteral("-"));
        AutoFitColumns(g, this);
        if (m_rowObserver)
            m_rowObserver(r);
        return;
    }
    for (int c = 1; c < AccountCol::Count; ++c)
        g.setTextMatrix(r, c, TrimText(TopLevelField(record, g.TextMatrix(0, c))));
    for (int c : {AccountCol::Kk, AccountCol::Sm, AccountCol::Lzkk})
        g.setCellBackColor(r, c, kEnterableShade);
    AutoFitColumns(g, this);
    if (m_rowObserver)
        m_rowObserver(r);
}

void FrmYgZm::ZmxxQd_Click()
{
    orderRows();
}

void FrmYgZm::ZmxxQd_KeyPress(int &KeyAscii)
{
    FlexGrid &g = *m_ZmxxQd;
    int r = g.Row();
    int c = g.Col();
    if (r < 1 || r >= g.Rows())
        return;
    QClipboard *clip = QGuiApplication::clipboard();
    const DeductionKey key = ApplyDeductionKey(c, KeyAscii, g.TextMatrix(r, c), clip ? clip->text() : QString());
    if (!key.accepted) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == 3 && clip) {
        clip->clear();
        clip->setText(g.TextMatrix(r, c));
    }
    if (key.text != g.TextMatrix(r, c)) {
        g.setTextMatrix(r, c, key.text);
        g.setTag(kEdited);
    }
    if (key.move) {
        NextDeductionCell(g.Rows(), r, c);
        g.setRow(r);
        g.setCol(c);
        g.setFocus();
    }
    scrollToCurrent();
    AutoFitColumns(g, this);
}

void FrmYgZm::scrollToCurrent()
{
    FlexGrid &g = *m_ZmxxQd;
    g.setRowSel(g.Row());
    g.setColSel(g.Col());
    // Near the top there is no row three above: the first data row leads.
    g.setTopRow(std::max(1, g.Row() - 3));
    // The adapter's fixed columns scroll with the others, so placing the
    // entry column at the left would take the number and the name out of
    // view; the entry cell is only brought into view.
    g.table()->scrollTo(g.table()->model()->index(g.Row() - 1, g.Col()));
}

void FrmYgZm::ZmxxQd_LeaveCell(int row, int col)
{
    FlexGrid &g = *m_ZmxxQd;
    if (row >= 1 && (col == AccountCol::Kk || col == AccountCol::Lzkk))
        g.setTextMatrix(row, col, LeftAmountCell(g.TextMatrix(row, col)));
    AutoFitColumns(g, this);
}

QString FrmYgZm::ZmDB(const QDate &j) const
{
    return VoucherFileOfDate(m_env.setting(QStringLiteral("YgxxPath")), j);
}

QString FrmYgZm::PzZmDB(const QString &Pzh) const
{
    return VoucherFileOfNumber(m_env.setting(QStringLiteral("YgxxPath")), Pzh);
}

QString FrmYgZm::NewPzh()
{
    QString s = NewStampId();
    QElapsedTimer waited;
    waited.start();
    // The stamp rounds .995 s up to "00" of the same second, so a number can
    // come again later in that second, not only in the same hundredth; a
    // repeated number would write over a stored voucher.
    while (m_drawnPzh.contains(s)) {
        if (waited.elapsed() > kNewNumberWaitMs)
            return QString();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        s = NewStampId();
    }
    m_lastPzh = s;
    m_drawnPzh.insert(s);
    return s;
}

void FrmYgZm::CmdModify_Click()
{
    // A posting (or a load) of this window is waiting for the server: a
    // second run would book the same rows again.
    if (IsWaiting(this))
        return;
    WaitScope scope(this);
    FlexGrid &g = *m_ZmxxQd;
    if (g.Tag().isEmpty()) {
        Prompt::show(QStringLiteral("没有设定扣款、或调整的金额，不需要确定记账！"), QStringLiteral("提示"),
                     Prompt::Ok, Prompt::Information, this);
        return;
    }
    // Every deduction is booked at the value its cell shows: a cell that
    // does not evaluate to an amount within the range stops the whole
    // posting before anything is booked, and a cell not yet left is
    // evaluated here as leaving it would.
    for (int r = 1; r < g.Rows(); ++r) {
        if (!g.TextMatrix(r, AccountCol::Pzh).isEmpty())
            continue;
        for (int c : {int(AccountCol::Kk), int(AccountCol::Lzkk)}) {
            qint64 cents = 0;
            const QString cell = g.TextMatrix(r, c);
            if (!BookableAmount(cell, cents)) {
                Prompt::show(QStringLiteral("员工：") + g.TextMatrix(r, AccountCol::Xm) + QStringLiteral(" 的")
                                 + AccountColumns().at(c) + QStringLiteral("“") + cell
                                 + QStringLiteral("”不是有效的金额，没有登账！"),
                             QStringLiteral("错误提示"), Prompt::Ok, Prompt::Warning, this);
                g.setRow(r);
                g.setCol(c);
                return;
            }
            g.setTextMatrix(r, c, cents == 0 ? QString() : FormatCents(cents));
        }
        if (!refuseOutOfRange(r, RowCells(g, r)))
            return;
    }
    int first = -1;
    for (int r = 1; r < g.Rows() && first < 0; ++r)
        if (RowQualifies(RowCells(g, r)))
            first = r;
    if (first > 0
        && Prompt::show(QStringLiteral("确实要对这些金额进行登账处理？"), QStringLiteral("请确认"),
                        Prompt::Yes | Prompt::No, Prompt::Question, this)
            == Prompt::Yes) {
        for (int r = first; r < g.Rows() && !scope.stale(); ++r)
            if (RowQualifies(RowCells(g, r)))
                bookRow(r, scope);
        if (scope.stale())
            return;
        AutoFitColumns(g, this);
    }
    g.setTag(QString());
}

bool FrmYgZm::refuseOutOfRange(int r, const QStringList &cells)
{
    if (!RowQualifies(cells))
        return true;
    const int c = PostingOutOfRange(cells);
    if (c < 0)
        return true;
    Prompt::show(QStringLiteral("员工：") + cells.value(AccountCol::Xm) + QStringLiteral(" 登账后的")
                     + AccountColumns().at(c) + QStringLiteral("超出可以保存的金额范围，没有登账！"),
                 QStringLiteral("错误提示"), Prompt::Ok, Prompt::Warning, this);
    m_ZmxxQd->setRow(r);
    return false;
}

void FrmYgZm::bookRow(int r, const WaitScope &scope)
{
    FlexGrid &g = *m_ZmxxQd;
    const QString detail = DetailFile();
    const QString dept = g.TextMatrix(r, AccountCol::Bm);
    const QString number = g.TextMatrix(r, AccountCol::Bh);
    const QString name = g.TextMatrix(r, AccountCol::Xm);

    // The grid shows the balance of its load; a posting made since (from
    // another window or client) would be overwritten by it. The deduction
    // applies to the balance the server holds now.
    const QString current = ApiReadRecord(detail, dept, number);
    if (scope.stale())
        return;
    if (ReadFailed(current)) {
        // Without the balance the server holds now nothing is booked: a
        // voucher on the loaded balance could undo a posting made since.
        Prompt::show(QStringLiteral("员工：") + name + QStringLiteral(" 的记录无法读取，没有登账！"),
                     QStringLiteral("错误提示"), Prompt::Ok, Prompt::Critical, this);
        return;
    }
    g.setTextMatrix(r, AccountCol::Ye, TrimText(TopLevelField(current, AccountColumns().at(AccountCol::Ye))));
    g.setTextMatrix(r, AccountCol::Ysbzj, TrimText(TopLevelField(current, AccountColumns().at(AccountCol::Ysbzj))));
    g.setTextMatrix(r, AccountCol::Yjbzj, TrimText(TopLevelField(current, AccountColumns().at(AccountCol::Yjbzj))));

    g.setTextMatrix(r, AccountCol::Jbr, m_env.operatorName());
    g.setTextMatrix(r, AccountCol::Rq, Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
    // Another client may have drawn the same number in the same hundredth;
    // storing the row under it would merge into that voucher.
    QString pzh = NewPzh();
    for (int tries = 0; !pzh.isEmpty() && tries < kNumberTries
                        && !ReadFailed(ApiReadRecord(PzZmDB(pzh), kVoucherItem, pzh));
         ++tries)
        pzh = NewPzh();
    if (scope.stale())
        return;
    // The balance read now may take the posting beyond what a record keeps.
    if (!refuseOutOfRange(r, RowCells(g, r)))
        return;
    g.setTextMatrix(r, AccountCol::Pzh, pzh);
    QStringList cells = RowCells(g, r);
    ComputePosting(cells);
    for (int c = 0; c < cells.size(); ++c)
        g.setTextMatrix(r, c, cells.at(c));

    // What the employee's record gets once the voucher is stored, taken
    // before the store waits: the grid may hold other rows after it.
    const QString balance = g.TextMatrix(r, AccountCol::Ye);
    const QString received = g.TextMatrix(r, AccountCol::Yjbzj);
    if (pzh.isEmpty() || SaveGridRow(PzZmDB(pzh), kVoucherItem, pzh, -1, g, r) != 0) {
        if (scope.stale())
            return;
        Prompt::show(QStringLiteral("保存员工：") + name + QStringLiteral(" 的账目记录失败！"),
                     QStringLiteral("错误提示"), Prompt::Ok, Prompt::Critical, this);
        // Its cells already hold the computed balance: a second posting of
        // the row would deduct twice, so it is marked as spent like a row
        // whose store failed.
        if (pzh.isEmpty())
            g.setTextMatrix(r, AccountCol::Pzh, QStringLiteral("-"));
        return;
    }
    m_env.DispMsg(QStringLiteral("成功保存员工：") + name + QStringLiteral(" 的账目记录！"), QStringLiteral("提示"));
    m_env.SaveLogRec(QStringLiteral("员工保证金账目修改成功"), QStringLiteral("员工:") + name);

    // The voucher is stored: the employee's balance follows it even when
    // the window has moved on meanwhile, or the two would disagree.
    QString record = ApiReadRecord(detail, dept, number);
    if (!ReadFailed(record)) {
        record = SetTopLevelField(record, AccountColumns().at(AccountCol::Ye), balance);
        record = SetTopLevelField(record, AccountColumns().at(AccountCol::Yjbzj), received);
        const qint16 stored = ApiModifyRecord(detail, dept, number, record);
        if (scope.stale())
            return;
        if (stored != 0)
            Prompt::show(QStringLiteral("保存员工：") + name + QStringLiteral(" 的应收保证金余额记录失败！"),
                         QStringLiteral("错误提示"), Prompt::Ok, Prompt::Critical, this);
        else
            m_env.DispMsg(QStringLiteral("成功修改员工：") + name + QStringLiteral(" 的应收保证金余额记录！"),
                          QStringLiteral("提示"));
    } else {
        Prompt::show(QStringLiteral("员工：") + name + QStringLiteral(" 的记录无法读取，应收保证金余额记录没有修改！"),
                     QStringLiteral("错误提示"), Prompt::Ok, Prompt::Critical, this);
    }
    g.setEnabled(false);
}

void FrmYgZm::Scancmd_Click()
{
    WaitScope scope(this);
    const QString M = askConditions(true, QStringLiteral("请输入员工账目凭证信息查询组合条件"), AccountColumns(),
                                    QStringLiteral("凭证号"));
    CmnQuery &q = CmnQuery::instance();
    if (!M.isEmpty()) {
        CmnGrd::instance().setWindowTitle(QStringLiteral("员工账目凭证信息查询目标清单"));
        startResults(AccountColumns());
        qint16 Cflg = 0;
        for (const QString &file : VoucherFilesOfPeriod(m_env.setting(QStringLiteral("YgxxPath")),
                                                        q.StDay()->date(), q.EndDay()->date()))
            if (!scope.stale())
                q.CmnSearch(file, kVoucherItem, M, 0, Cflg);
        presentResults(scope.stale() ? qint16(1) : Cflg);
    }
    q.Unload();
    m_env.SaveLogRec(QStringLiteral("查询员工账目凭证信息记录"), QStringLiteral("查询员工账目凭证信息处理纪录"));
}

void FrmYgZm::Tj_cmd_Click()
{
    if (m_Tjfrm->isVisibleTo(this)) {
        m_Tjfrm->hide();
        m_ComBm->setEnabled(true);
        return;
    }
    m_Tjfrm->show();
    m_ComBm->setEnabled(false);
    m_Tjfrm->setTitle(m_ComBm->currentText() + QStringLiteral(" 员工账目统计信息清单"));
    if (!m_periodSet) {
        const QDate today = Clock::today();
        m_CxStDate->setDate(QDate(today.year(), today.month(), 1));
        m_CxEndDate->setDate(today);
        m_periodSet = true;
    }
}

void FrmYgZm::TjCmd_Click()
{
    WaitScope scope(this);
    qint16 n = 0;
    QString sql;
    sql = AddSQL(sql, n, QStringLiteral("或者"), QStringLiteral("日期"), QStringLiteral("不小于"),
                 m_CxStDate->date().toString(QStringLiteral("yyyy-MM-dd")));
    sql = AddSQL(sql, n, QStringLiteral("并且"), QStringLiteral("日期"), QStringLiteral("不大于"),
                 m_CxEndDate->date().toString(QStringLiteral("yyyy-MM-dd")));
    const QString d = m_ComBm->currentText();
    if (!d.isEmpty() && d != QString::fromUtf16(kAllDepartments))
        sql = AddSQL(sql, n, QStringLiteral("并且"), QStringLiteral("所在部门"), QStringLiteral("等于"), d);
    const QString conditions = ClientSetTagValue(QString(), QStringLiteral("记录查询条件"), sql);

    m_TjxxQd->setRows(1);
    for (const QString &file :
         VoucherFilesOfPeriod(m_env.setting(QStringLiteral("YgxxPath")), m_CxStDate->date(), m_CxEndDate->date())) {
        // Every voucher of the period: the list ends in its totals.
        FillGridByQuery(conditions, file, kVoucherItem, *m_TjxxQd, this, 0, -1);
        if (scope.stale())
            return;
    }
    if (m_TjxxQd->Rows() <= 1) {
        Prompt::show(QStringLiteral("没有找到满足条件的信息！"), QStringLiteral("重新查询"), Prompt::Ok,
                     Prompt::Information, this);
    } else {
        const int vouchers = m_TjxxQd->Rows() - 1;
        SetTotal(*m_TjxxQd, QStringLiteral("应收保证金余额, 本期扣款, 离职扣款, 离职退款"), QStringLiteral("#0.00"));
        const int nameCol = FindColumn(*m_TjxxQd, QStringLiteral("姓名"));
        m_TjxxQd->setTextMatrix(m_TjxxQd->Rows() - 1, nameCol, QString::number(vouchers));
    }
    m_env.SaveLogRec(QStringLiteral("统计员工账目凭证信息记录"), QStringLiteral("统计员工账目凭证信息处理纪录"));
}

void FrmYgZm::CmdPrint_Click()
{
    // The print and its log row wait: a query or a department picked meanwhile
    // would put other rows under this title, or log another count.
    WaitScope scope(this);
    const bool statistics = m_Tjfrm->isVisibleTo(this);
    const FlexGrid &grid = statistics ? *m_TjxxQd : *m_ZmxxQd;
    const QString title = statistics
        ? QStringLiteral("部门：") + m_ComBm->currentText() + u' '
            + m_CxStDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至")
            + m_CxEndDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 员工账目统计信息清单")
        : QStringLiteral("员工账目信息清单");
    const QString printed = QStringLiteral("共有:") + QString::number(grid.Rows() - 1) + QStringLiteral("条信息打印或显示");
    CmnGrd::instance().CmnGrdPrint(grid, title);
    if (scope.gone())
        return;
    m_env.SaveLogRec(statistics ? QStringLiteral("执行员工账目统计清单打印功能") : QStringLiteral("执行员工账目清单打印功能"),
                     printed);
}
