#include "IssuePanel.h"

#include <ShellEnv.h>
#include <StaffData.h>
#include "RecordFields.h"

#include <ClientTagText.h>
#include <Clock.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <GridStats.h>
#include <Numbers.h>
#include <Prompt.h>
#include <QueryText.h>
#include <RecordRules.h>
#include <ServApiCommands.h>
#include <WaitScope.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

const QString kIssueListField = QStringLiteral("物资领用");

namespace {

QString EntryName(int k)
{
    return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
}

const QString kAmountField = QStringLiteral("合计金额");
const QString kRecorderField = QStringLiteral("录入员");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

const QStringList &MaterialIssueFields()
{
    static const QStringList fields = {
        QStringLiteral("物资品种"), QStringLiteral("号码型号"), QStringLiteral("领用日期"),
        QStringLiteral("领用状态"), QStringLiteral("合计金额"), QStringLiteral("应收保证金"),
        QStringLiteral("已收保证金"), QStringLiteral("领用说明"), QStringLiteral("领用经办"),
        QStringLiteral("数量"),     QStringLiteral("单价"),     QStringLiteral("结算日期"),
        QStringLiteral("结算金额"), QStringLiteral("结算经办"), QStringLiteral("录入员")};
    return fields;
}

QStringList LoadIssueGrid(FlexGrid &grid, const QString &list)
{
    grid.setRows(1);
    int shown = 0;
    for (int k = 1; k <= kMaxShownIssues; ++k) {
        const QString entry = ClientGetTagValue(list, EntryName(k));
        if (entry.isEmpty())
            break;
        const int r = grid.Rows();
        grid.setRows(r + 1);
        grid.setTextMatrix(r, 0, EntryName(k));
        for (int c = 1; c < grid.Cols(); ++c)
            grid.setTextMatrix(r, c, ClientGetTagValue(entry, grid.TextMatrix(0, c)));
        shown = k;
    }
    QStringList kept;
    for (int n = 1;; ++n) {
        const QString name = ClientTagName(list, n);
        if (name.isEmpty())
            break;
        bool isNumber = false;
        const int k = name.toInt(&isNumber);
        if (isNumber && k >= 1 && k <= shown && name == EntryName(k))
            continue;
        const QString entry = TopLevelField(list, name);
        if (!entry.isEmpty())
            kept << entry;
    }
    return kept;
}

QString IssueListText(const FlexGrid &grid, const QStringList &kept)
{
    QString list;
    int position = 0;
    for (int r = 1; r < grid.Rows(); ++r) {
        QString entry;
        for (int c = 1; c < grid.Cols(); ++c)
            entry = ClientSetTagValue(entry, grid.TextMatrix(0, c), grid.TextMatrix(r, c));
        ++position;
        list = ClientSetTagValue(list, EntryName(position), entry);
    }
    for (const QString &entry : kept) {
        ++position;
        list = ClientSetTagValue(list, EntryName(position), entry);
    }
    return list;
}

IssuePanel::IssuePanel(QWidget *parent, Kind kind)
    : QGroupBox(parent)
    , m_env(ShellEnv::current())
    , m_kind(kind)
{
    setObjectName(QStringLiteral("WzFrm"));
    buildPanel();
}

void IssuePanel::buildPanel()
{
    m_WzQd = new FlexGrid(this);
    m_WzQd->setToolTip(QStringLiteral("本员工的领用物资记录清单"));
    QStringList headers{QStringLiteral("序号")};
    for (const QString &f : MaterialIssueFields())
        if (m_kind == Kind::Materials || (f != QStringLiteral("应收保证金") && f != QStringLiteral("已收保证金")))
            headers << f;
    m_WzQd->setCols(int(headers.size()));
    m_WzQd->setRows(1);
    m_WzQd->setFixedRows(1);
    m_WzQd->setFixedCols(0);
    for (int c = 0; c < headers.size(); ++c)
        m_WzQd->setTextMatrix(0, c, headers.at(c));
    m_WzQd->setColAlignment(0, Qt::AlignCenter);
    AutoFitColumns(*m_WzQd, this);

    const auto line = [this](const QString &tip = QString()) {
        auto *e = new QLineEdit(this);
        e->setToolTip(tip);
        return e;
    };
    const auto combo = [this](const QStringList &items, const QString &tip = QString()) {
        auto *b = new QComboBox(this);
        b->setEditable(true);
        b->addItems(items);
        b->setCurrentIndex(-1);
        b->setToolTip(tip);
        return b;
    };
    const auto date = [this](const QString &tip = QString()) {
        auto *d = new QDateEdit(this);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setDate(Clock::today());
        d->setToolTip(tip);
        return d;
    };
    m_Lywz = combo({QStringLiteral("手机"), QStringLiteral("工作服"), QStringLiteral("笔记本电脑"),
                    QStringLiteral("办公小电器"), QStringLiteral("办公用品"), QStringLiteral("图书资料"),
                    QStringLiteral("电器工具")});
    m_Lyxh = line(QStringLiteral("物资的型号，手机则可以是号码和型号"));
    m_Lyrq = date();
    m_Lyzt = combo({QStringLiteral("领用"), QStringLiteral("归还"), QStringLiteral("折价赔偿"),
                    QStringLiteral("折价购买"), QStringLiteral("使用中"), QStringLiteral("报废"),
                    QStringLiteral("赠与")});
    m_Lyje = line();
    m_Lyje->setEnabled(false);
    m_Ysbzj = line(QStringLiteral("应该收取的物资使用保证金"));
    m_Ysje = line(QStringLiteral("该物资已经向员工收取的保证金"));
    m_Lysm = combo({QStringLiteral("领用，离职、调职时归还"), QStringLiteral("领用，离职、调职时折价购买"),
                    QStringLiteral("领用，离职、调职时归还。缴纳折旧费"), QStringLiteral("领用，必要时申请报废补发。"),
                    QStringLiteral("领用消耗。")},
                   QStringLiteral("有必要说明的一切事情"));
    m_Lyjb = line();
    m_Lysl = line(QStringLiteral("领用的数量"));
    m_Lydj = line(QStringLiteral("物品的单价"));
    m_Lyjsrq = date(QStringLiteral("员工退还、结算该物资的日期"));
    m_Lyjsje = line(QStringLiteral("决算时实际收取的金额．可能是退还，也可能收取．产权的变更，请在说明中注明．"));
    m_Lyjsr = line();
    m_YgBh = line();
    m_YgXm = line();
    m_Ygbm = line();
    m_YsbzjYe = line(QStringLiteral("应该收取的物资使用保证金"));
    for (QLineEdit *e : {m_YgBh, m_YgXm, m_Ygbm, m_YsbzjYe})
        e->setEnabled(false);

    const auto text = [](QLineEdit *e) { return Binding{[e] { return e->text(); }, [e](const QString &t) { e->setText(t); }}; };
    const auto pick = [](QComboBox *b) {
        return Binding{[b] { return b->currentText(); }, [b](const QString &t) { b->setEditText(t); }};
    };
    // A cell that holds no date leaves its picker as it is.
    const auto day = [](QDateEdit *d) {
        return Binding{[d] { return d->date().toString(kDateFormat); },
                       [d](const QString &t) {
                           const QDate date = QDate::fromString(t, kDateFormat);
                           if (date.isValid())
                               d->setDate(date);
                       }};
    };
    m_bindings = {{QStringLiteral("物资品种"), pick(m_Lywz)},   {QStringLiteral("号码型号"), text(m_Lyxh)},
                  {QStringLiteral("领用日期"), day(m_Lyrq)},    {QStringLiteral("领用状态"), pick(m_Lyzt)},
                  {kAmountField, text(m_Lyje)},                 {QStringLiteral("应收保证金"), text(m_Ysbzj)},
                  {QStringLiteral("已收保证金"), text(m_Ysje)}, {QStringLiteral("领用说明"), pick(m_Lysm)},
                  {QStringLiteral("领用经办"), text(m_Lyjb)},   {QStringLiteral("数量"), text(m_Lysl)},
                  {QStringLiteral("单价"), text(m_Lydj)},       {QStringLiteral("结算日期"), day(m_Lyjsrq)},
                  {QStringLiteral("结算金额"), text(m_Lyjsje)}, {QStringLiteral("结算经办"), text(m_Lyjsr)}};

    m_AddWz = new QPushButton(QStringLiteral("添加纪录"), this);
    m_AddWz->setToolTip(QStringLiteral("添加员工的物资领用记录 "));
    m_ModWz = new QPushButton(QStringLiteral("结算修改"), this);
    m_ModWz->setToolTip(QStringLiteral("修改员工的物资领用记录，例如物资退回、结算等"));
    m_DelWz = new QPushButton(QStringLiteral("删除纪录"), this);
    m_DelWz->setToolTip(QStringLiteral("删除员工的物资领用记录 "));
    m_ExitCmd = new QPushButton(QStringLiteral("退出"), this);

    auto *head = new QHBoxLayout;
    const QList<QPair<QString, QLineEdit *>> heads = {{QStringLiteral("编号："), m_YgBh},
                                                      {QStringLiteral("姓名："), m_YgXm},
                                                      {QStringLiteral("部门："), m_Ygbm},
                                                      {QStringLiteral("应收保证金余额"), m_YsbzjYe}};
    for (const auto &[label, edit] : heads) {
        head->addWidget(new QLabel(label, this));
        head->addWidget(edit, 1);
    }

    auto *frame8 = new QGroupBox(QStringLiteral("领用物资"), this);
    frame8->setObjectName(QStringLiteral("Frame8"));
    auto *form = new QGridLayout(frame8);
    const QList<QPair<QString, QWidget *>> fields = {
        {QStringLiteral("物资品名"), m_Lywz},   {QStringLiteral("号码型号"), m_Lyxh},
        {QStringLiteral("领用日期"), m_Lyrq},   {QStringLiteral("领用状态"), m_Lyzt},
        {QStringLiteral("数量"), m_Lysl},       {QStringLiteral("单价"), m_Lydj},
        {QStringLiteral("合计金额"), m_Lyje},   {QStringLiteral("应收保证金"), m_Ysbzj},
        {QStringLiteral("已收金额"), m_Ysje},   {QStringLiteral("说明"), m_Lysm},
        {QStringLiteral("经办人"), m_Lyjb},     {QStringLiteral("结算日期"), m_Lyjsrq},
        {QStringLiteral("金额"), m_Lyjsje},     {QStringLiteral("结算人"), m_Lyjsr}};
    for (int i = 0; i < fields.size(); ++i) {
        const int row = i / 2;
        const int col = (i % 2) * 2;
        form->addWidget(new QLabel(fields.at(i).first, frame8), row, col);
        fields.at(i).second->setParent(frame8);
        form->addWidget(fields.at(i).second, row, col + 1);
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_AddWz, m_ModWz, m_DelWz, m_ExitCmd})
        buttons->addWidget(b);
    form->addLayout(buttons, int(fields.size() + 1) / 2, 0, 1, 4);

    auto *body = new QHBoxLayout;
    body->addWidget(m_WzQd, 3);
    body->addWidget(frame8, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(body);

    connect(m_WzQd, &FlexGrid::clicked, this, [this] { WzQd_Click(); });
    connect(m_AddWz, &QPushButton::clicked, this, [this] { AddWz_Click(); });
    connect(m_ModWz, &QPushButton::clicked, this, [this] { ModWz_Click(); });
    connect(m_DelWz, &QPushButton::clicked, this, [this] { DelWz_Click(); });
    connect(m_ExitCmd, &QPushButton::clicked, this, [this] { ExitCmd_Click(); });
    if (m_kind == Kind::RecordEditor) {
        // The editor closes with its window and stores the list itself.
        m_ExitCmd->hide();
        for (QLineEdit *e : {m_Lysl, m_Lydj})
            connect(e, &QLineEdit::textChanged, this, [this] {
                m_Lyje->setText(FormatAmount(NumberValue(m_Lysl->text()) * NumberValue(m_Lydj->text())));
            });
    }
}

QString IssuePanel::changeMark() const
{
    return m_WzQd->Tag();
}

bool IssuePanel::OpenFor(const QString &department, const QString &number, const QString &name)
{
    if (department.isEmpty() || number.isEmpty())
        return false;
    WaitScope scope(this);
    const QString record = ApiReadRecord(DetailFile(), department, number);
    if (scope.stale())
        return false;
    if (record.isEmpty() || IsErrorReply(record))
        return false;
    show();
    m_Ygbm->setText(department);
    m_YgBh->setText(number);
    m_YgXm->setText(name);
    m_WzQd->setTag(QString());
    m_Lyrq->setDate(Clock::today());
    m_Lyjsrq->setDate(Clock::today());
    m_kept = LoadIssueGrid(*m_WzQd, TopLevelField(record, kIssueListField));
    AutoFitColumns(*m_WzQd, this);
    return true;
}

void IssuePanel::loadRow(int r)
{
    for (int c = 1; c < m_WzQd->Cols(); ++c) {
        const auto b = m_bindings.constFind(m_WzQd->TextMatrix(0, c));
        if (b != m_bindings.constEnd())
            b->set(m_WzQd->TextMatrix(r, c));
    }
}

void IssuePanel::WzQd_Click()
{
    if (m_WzQd->Rows() > 1 && m_WzQd->Row() >= 1)
        loadRow(m_WzQd->Row());
}

bool IssuePanel::entryComplete()
{
    if (m_Lywz->currentText().isEmpty() || m_Lyxh->text().isEmpty() || m_Lyzt->currentText().isEmpty()) {
        Prompt::show(QStringLiteral("主要信息（物资品名，领用状态,号码型号）不能有空白！"), QString(), Prompt::Ok,
                     Prompt::Warning, this);
        return false;
    }
    // A quantity or a price that is no number would store a made-up amount.
    for (const auto &[box, field] : {std::pair{m_Lysl, u"数量"}, std::pair{m_Lydj, u"单价"}}) {
        const QString problem = NotAnAmount(QString::fromUtf16(field), box->text());
        if (!problem.isEmpty()) {
            Prompt::show(problem, QStringLiteral("提示"), Prompt::Ok, Prompt::Warning, this);
            return false;
        }
    }
    return true;
}

void IssuePanel::refreshTotals()
{
    if (m_kind == Kind::Materials) {
        const int amountCol = FindColumn(*m_WzQd, kAmountField);
        qint64 total = 0;
        for (int r = 1; r < m_WzQd->Rows(); ++r)
            total += qint64(std::llround(NumberValue(m_WzQd->TextMatrix(r, amountCol)) * 10000.0));
        m_Ysbzj->setText(FormatFixed(total, QStringLiteral("#0.00")));
    }
    m_YsbzjYe->setText(FormatCents(AmountCents(m_Ysbzj->text()) - AmountCents(m_Ysje->text())));
}

void IssuePanel::writeRow(int r, const QString &amount)
{
    for (int c = 1; c < m_WzQd->Cols(); ++c) {
        const QString header = m_WzQd->TextMatrix(0, c);
        QString value;
        if (header == kAmountField)
            value = amount;
        else if (header == kRecorderField)
            value = m_env.operatorName();
        else if (const auto b = m_bindings.constFind(header); b != m_bindings.constEnd())
            value = b->get();
        // The settlement picker starts at today: an issue still out stored
        // with that day would read as settled.
        if (header == u"结算日期"
            && !RecordRules::IssueSettled(m_Lyzt->currentText(), m_Lyjsje->text(), m_Lyjsr->text()))
            value.clear();
        // Every typed text becomes a field of the stored record.
        m_WzQd->setTextMatrix(r, c, SafeConditionValue(value));
    }
}

void IssuePanel::logAction(const QString &content)
{
    // The remark is stored as a field of the log record.
    m_env.SaveLogRec(content, SafeConditionValue(QStringLiteral("物资：") + m_Lywz->currentText()
                                                 + QStringLiteral("，型号：") + m_Lyxh->text()
                                                 + QStringLiteral("，数量：") + m_Lysl->text()));
}

void IssuePanel::AddWz_Click()
{
    if (!entryComplete())
        return;
    m_Lyje->setText(FormatAmount(NumberValue(m_Lysl->text()) * NumberValue(m_Lydj->text())));
    const int r = m_WzQd->Rows();
    m_WzQd->setRows(r + 1);
    m_WzQd->setTextMatrix(r, 0, EntryName(r));
    writeRow(r, m_Lyje->text());
    refreshTotals();
    AutoFitColumns(*m_WzQd, this);
    logAction(QStringLiteral("增加员工领用物资"));
    m_Lywz->setEditText(QString());
    m_Lyxh->clear();
    m_WzQd->setTag(QStringLiteral("增加"));
}

void IssuePanel::ModWz_Click()
{
    if (!entryComplete())
        return;
    const int r = m_WzQd->Row();
    // Without a chosen entry nothing is changed: no log, and the typed entry
    // stays in the boxes, as in both record editors.
    if (m_WzQd->Rows() <= 1 || r < 1 || r >= m_WzQd->Rows()) {
        Prompt::show(QStringLiteral("请先在清单中选择要修改的物资！"), QStringLiteral("提示"), Prompt::Ok,
                     Prompt::Information, this);
        return;
    }
    if (Prompt::show(QStringLiteral("要修改该行信息吗?"), QStringLiteral("请确认"), Prompt::Yes | Prompt::No,
                     Prompt::Question, this)
        != Prompt::Yes)
        return;
    writeRow(r, m_Lyje->text());
    refreshTotals();
    AutoFitColumns(*m_WzQd, this);
    logAction(QStringLiteral("修改员工领用物资结算信息"));
    m_Lywz->setEditText(QString());
    m_Lyxh->clear();
    m_WzQd->setTag(QStringLiteral("修改"));
}

void IssuePanel::DelWz_Click()
{
    const int r = m_WzQd->Row();
    if (m_WzQd->Rows() <= 1 || r < 1 || r >= m_WzQd->Rows())
        return;
    loadRow(r);
    if (m_WzQd->Rows() == 2)
        m_WzQd->setRows(1);
    else
        m_WzQd->RemoveItem(r);
    refreshTotals();
    m_WzQd->setTag(QStringLiteral("删除"));
    logAction(QStringLiteral("删除员工领用物资"));
}

void IssuePanel::hidePanel()
{
    m_WzQd->setTag(QString());
    hide();
    emit closed();
}

void IssuePanel::ExitCmd_Click()
{
    if (m_WzQd->Tag().isEmpty()) {
        hidePanel();
        return;
    }
    const Prompt::Button answer =
        Prompt::show(QStringLiteral("领用物资信息有所变动，保存吗？"), QStringLiteral("请选择"),
                     Prompt::Yes | Prompt::No | Prompt::Cancel, Prompt::Question, this);
    if (answer == Prompt::Cancel)
        return;
    if (answer == Prompt::Yes) {
        // The window that holds the panel must outlive the save, and the
        // list saved is the one the operator confirmed.
        WaitScope scope(this);
        const QString department = m_Ygbm->text();
        const QString number = m_YgBh->text();
        const QString list = IssueListText(*m_WzQd, m_kept);
        const QString file = DetailFile();
        if (!department.isEmpty() && !number.isEmpty()) {
            // A failed read or write keeps the panel open with its changes,
            // so the operator can try again or decline.
            QString record = ApiReadRecord(file, department, number);
            if (record.isEmpty() || IsErrorReply(record)) {
                Prompt::show(QStringLiteral("员工记录无法读取，领用物资信息没有保存！"), QStringLiteral("请注意"),
                             Prompt::Ok, Prompt::Warning, this);
                return;
            }
            record = SetTopLevelField(record, kIssueListField, list);
            if (ApiModifyRecord(file, department, number, record) != 0) {
                Prompt::show(QStringLiteral("领用物资信息保存失败！"), QStringLiteral("请注意"), Prompt::Ok,
                             Prompt::Warning, this);
                return;
            }
            m_env.DispMsg(QStringLiteral("领用物资信息保存成功！"), QStringLiteral("成功"));
            m_env.SaveLogRec(QStringLiteral("员工领用物资修改成功"), QStringLiteral("员工:") + number);
        }
    }
    hidePanel();
}
