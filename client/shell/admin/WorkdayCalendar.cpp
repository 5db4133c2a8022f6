#include "WorkdayCalendar.h"

#include <ClientTagText.h>
#include <Clock.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <ParaFrm.h>
#include <Prompt.h>
#include <ServApiCommands.h>
#include <WaitScope.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QScopedValueRollback>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// A bound on the entries a load reads, far above any calendar: a save
// writes back what the grid holds, so the grid must hold every entry.
constexpr int kMaxLoadedEntries = 100000;
constexpr int kDescriptionCol = 0;
constexpr int kDateCol = 1;
constexpr int kWeekdayCol = 2;

const QStringList &headers()
{
    static const QStringList h{u"说明"_qs, u"日期"_qs, u"换算星期"_qs};
    return h;
}

const QStringList &weekdays()
{
    static const QStringList w{u"星期天"_qs, u"星期一"_qs, u"星期二"_qs, u"星期三"_qs,
                               u"星期四"_qs, u"星期五"_qs, u"星期六"_qs};
    return w;
}

bool failed(const QString &text)
{
    return text.isEmpty() || IsErrorReply(text);
}

// Typed text becomes a field value: its brackets must not open elements.
QString plainFieldText(QString text)
{
    return text.replace(u'<', u'＜').replace(u'>', u'＞');
}

} // namespace

QString WorkdayConditions(const QString &t)
{
    const QString crlf = u"\r\n"_qs;
    return u"<记录查询条件>"_qs + crlf + u"<00>"_qs + crlf + u"<关系>或者</关系>"_qs + crlf
        + u"<对象>日期</对象>"_qs + crlf + u"<条件>等于</条件>"_qs + crlf + u"<目标>"_qs + t
        + u"</目标>"_qs + crlf + u"</00>"_qs + crlf + u"</记录查询条件>"_qs + crlf;
}

QString WorkdayRecordName(int i)
{
    return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
}

GzrFrame::GzrFrame(ParaFrm &para, LogWriter saveLog, QWidget *parent)
    : QGroupBox(QStringLiteral("工作日信息"), parent)
    , m_para(para)
    , m_saveLog(std::move(saveLog))
{
    setObjectName(QStringLiteral("GzrFrame"));
    m_GzrDy = new FlexGrid(this);
    m_GzrDy->setObjectName(QStringLiteral("GzrDy"));

    m_Rqsm = new QComboBox(this);
    m_Rqsm->setObjectName(QStringLiteral("Rqsm"));
    m_Rqsm->setEditable(true);
    m_Rqsm->addItems({u"法定假日"_qs, u"临时法定假日"_qs, u"公司假日"_qs, u"调休加班"_qs, u"调休假日"_qs});
    m_Rqsm->setCurrentIndex(-1);
    m_Rqsm->setEditText(QString());
    m_Rqsm->setToolTip(QStringLiteral("定义的特殊工作日说明"));

    m_Tsrq = new QDateTimeEdit(Clock::now(), this);
    m_Tsrq->setObjectName(QStringLiteral("Tsrq"));
    m_Tsrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_Tsrq->setCalendarPopup(true);
    m_Tsrq->setToolTip(QStringLiteral("统计从这一天开始（包括这一天）！"));

    m_Hsxq = new QComboBox(this);
    m_Hsxq->setObjectName(QStringLiteral("Hsxq"));
    m_Hsxq->addItems(weekdays());
    m_Hsxq->setCurrentIndex(-1);
    m_Hsxq->setToolTip(QStringLiteral("定义的特殊工作日换算执行星期几的考勤规则，如星期一显然是加班，星期天通常表示休息。"));
    m_Hsxq->installEventFilter(this);

    auto button = [this](const QString &name, const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        return b;
    };
    m_AddRq = button(u"AddRq"_qs, u"增加"_qs, u"按照输入的信息增加一个新特殊工作日。"_qs);
    m_DelRq = button(u"DelRq"_qs, u"删除"_qs, u"删除选定的特殊工作日。"_qs);
    m_SaveRq = button(u"SaveRq"_qs, u"保存"_qs, u"将修改过的工作日清单保存"_qs);
    m_SaveRq->setEnabled(false);

    auto *editors = new QFormLayout;
    editors->addRow(QStringLiteral("日期说明："), m_Rqsm);
    editors->addRow(QStringLiteral("特殊日期："), m_Tsrq);
    editors->addRow(QStringLiteral("换算星期"), m_Hsxq);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_AddRq);
    buttons->addWidget(m_DelRq);
    buttons->addWidget(m_SaveRq);
    auto *side = new QVBoxLayout;
    side->addLayout(editors);
    side->addLayout(buttons);
    side->addStretch(1);
    auto *box = new QHBoxLayout(this);
    box->addWidget(m_GzrDy, 1);
    box->addLayout(side);

    resetGrid();
    connect(m_AddRq, &QPushButton::clicked, this, &GzrFrame::AddRq_Click);
    connect(m_DelRq, &QPushButton::clicked, this, &GzrFrame::DelRq_Click);
    connect(m_SaveRq, &QPushButton::clicked, this, &GzrFrame::SaveRq_Click);
    connect(m_Tsrq, &QDateTimeEdit::dateTimeChanged, this, &GzrFrame::Tsrq_Change);
    // A date picked in the calendar is checked as a change is: picking the
    // date already shown changes nothing, but a past date must still be
    // refused. The check waits for the calendar to close.
    connect(m_Tsrq->calendarWidget(), &QCalendarWidget::clicked, this, &GzrFrame::Tsrq_Change,
            Qt::QueuedConnection);
}

QString GzrFrame::calendarFile() const
{
    return m_para.XtsjLj() + m_para.GzrDB();
}

void GzrFrame::resetGrid()
{
    m_GzrDy->setRows(1);
    m_GzrDy->setCols(int(headers().size()));
    for (int c = 0; c < headers().size(); ++c)
        m_GzrDy->setTextMatrix(0, c, headers().at(c));
}

void GzrFrame::fitColumns()
{
    AutoFitColumns(*m_GzrDy, this);
}

void GzrFrame::Load_GzrDy()
{
    // A save waiting for the server writes the rows in view: a load would
    // replace them under it. The signal stays, so a later tick loads.
    if (IsWaiting(this))
        return;
    WaitScope scope(this);
    m_para.setGzrDyTag(QStringLiteral("Loaded"));
    resetGrid();
    const QString file = calendarFile();
    const QString item = QString::fromUtf16(kWorkdayItem);
    for (int n = 1; n <= kMaxLoadedEntries; ++n) {
        const QString name = ApiListRecords(file, item, n);
        if (scope.stale())
            return;
        if (failed(name))
            break;
        const QString value = ApiReadRecord(file, item, name);
        if (scope.stale())
            return;
        if (failed(value))
            continue;
        const int row = m_GzrDy->Rows();
        m_GzrDy->setRows(row + 1);
        for (int c = 0; c < m_GzrDy->Cols(); ++c)
            m_GzrDy->setTextMatrix(row, c, ClientGetTagValue(value, m_GzrDy->TextMatrix(0, c)));
    }
    sortByDate();
    m_SaveRq->setEnabled(false);
    fitColumns();
}

void GzrFrame::sortByDate()
{
    // The server puts each new record first in its item, so a saved
    // calendar comes back newest first; adding relies on ascending dates to
    // place an entry and to find a repeated day.
    std::vector<QStringList> rows;
    for (int r = 1; r < m_GzrDy->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_GzrDy->Cols(); ++c)
            cells << m_GzrDy->TextMatrix(r, c);
        rows.push_back(cells);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QStringList &a, const QStringList &b) { return a.at(kDateCol) < b.at(kDateCol); });
    for (int r = 1; r < m_GzrDy->Rows(); ++r)
        for (int c = 0; c < m_GzrDy->Cols(); ++c)
            m_GzrDy->setTextMatrix(r, c, rows.at(r - 1).at(c));
}

qint16 GzrFrame::CheckGzr(const QString &t, QString &Xq)
{
    Xq.clear();
    const QString file = calendarFile();
    const QString item = QString::fromUtf16(kWorkdayItem);
    const QString name = ApiQueryRecords(file, item, WorkdayConditions(t), 1);
    if (failed(name))
        return 0;
    const QString value = ApiReadRecord(file, item, name);
    if (IsErrorReply(value))
        return 0;
    Xq = ClientGetTagValue(value, headers().at(kWeekdayCol));
    return 1;
}

void GzrFrame::AddRq_Click()
{
    const QString description = plainFieldText(m_Rqsm->currentText());
    const QString weekday = m_Hsxq->currentText();
    if (description.isEmpty() || weekday.isEmpty())
        return;
    const QString day = m_Tsrq->dateTime().toString(QStringLiteral("yyyy-MM-dd"));

    int at = m_GzrDy->Rows();
    for (int r = 1; r < m_GzrDy->Rows(); ++r) {
        const QString rowDay = m_GzrDy->TextMatrix(r, kDateCol);
        if (rowDay == day) {
            Prompt::show(QStringLiteral("不能重复定义！"), QStringLiteral("错误"), Prompt::Ok, Prompt::NoIcon,
                         this);
            return;
        }
        if (day < rowDay) {
            at = r;
            break;
        }
    }

    int row = at;
    if (m_GzrDy->Rows() == 2 && m_GzrDy->TextMatrix(1, kDescriptionCol).isEmpty())
        row = 1;
    else if (at < m_GzrDy->Rows())
        m_GzrDy->AddItem(QString(), at);
    else
        m_GzrDy->setRows(at + 1);
    m_GzrDy->setTextMatrix(row, kDescriptionCol, description);
    m_GzrDy->setTextMatrix(row, kDateCol, day);
    m_GzrDy->setTextMatrix(row, kWeekdayCol, weekday);
    m_SaveRq->setEnabled(true);
    fitColumns();
}

void GzrFrame::DelRq_Click()
{
    const int r = m_GzrDy->Row();
    if (r <= 0 || r >= m_GzrDy->Rows())
        return;
    m_Rqsm->setEditText(m_GzrDy->TextMatrix(r, kDescriptionCol));
    const QDate day = QDate::fromString(m_GzrDy->TextMatrix(r, kDateCol), QStringLiteral("yyyy-MM-dd"));
    if (day.isValid()) {
        // The entry's own date, put back for a change and a new add: no date
        // the operator picked, so a past one raises no box.
        const QScopedValueRollback quiet(m_inTsrqChange, true);
        m_Tsrq->setDate(day);
    }
    m_Hsxq->setCurrentIndex(m_Hsxq->findText(m_GzrDy->TextMatrix(r, kWeekdayCol)));
    if (r == m_GzrDy->Rows() - 1)
        m_GzrDy->setRows(m_GzrDy->Rows() - 1);
    else
        m_GzrDy->RemoveItem(r);
    m_SaveRq->setEnabled(true);
}

void GzrFrame::SaveRq_Click()
{
    if (IsWaiting(this))
        return;
    WaitScope scope(this);
    m_SaveRq->setEnabled(false);
    const QString file = calendarFile();
    const QString item = QString::fromUtf16(kWorkdayItem);
    // The calendar as the operator saved it, taken before the first wait.
    // The whole item is replaced in one write: a failure leaves the stored
    // calendar as it was, never half deleted.
    QString text;
    for (int i = 1; i < m_GzrDy->Rows(); ++i) {
        QString value;
        for (int c = 0; c < m_GzrDy->Cols(); ++c)
            value = ClientSetTagValue(value, m_GzrDy->TextMatrix(0, c), m_GzrDy->TextMatrix(i, c));
        text = ClientSetTagValue(text, WorkdayRecordName(i), value);
    }
    ApiCreateDatabase(file);
    int rc = ApiModifyRecord(file, QString(), item, text);
    if (rc != 0)
        rc = ApiModifyRecord(file, QString(), item, text);
    // An empty value removes the item; it stands again, empty.
    if (rc == 0 && text.isEmpty())
        rc = ApiCreateItem(file, item, QString());
    if (rc != 0) {
        m_SaveRq->setEnabled(true);
        Prompt::show(QStringLiteral("工作日定义信息保存失败？！"), QStringLiteral("意外错误"), Prompt::Ok,
                     Prompt::NoIcon, this);
        return;
    }
    if (m_saveLog)
        m_saveLog(QStringLiteral("修改工作日信息"), QString());
}

void GzrFrame::Tsrq_Change()
{
    if (m_inTsrqChange)
        return;
    const QDateTime now = Clock::now();
    if (m_Tsrq->dateTime() >= now)
        return;
    m_inTsrqChange = true;
    Prompt::show(QStringLiteral("没有必要设定以前的日期，正确的做法应该在考勤之前定义好以后的特殊工作日！"),
                 QStringLiteral("不能设定"), Prompt::Ok, Prompt::NoIcon, this);
    m_Tsrq->setDateTime(now);
    m_inTsrqChange = false;
}

bool GzrFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Hsxq && event->type() == QEvent::KeyPress) {
        const QString key = static_cast<QKeyEvent *>(event)->text();
        if (key.size() == 1 && key.at(0) >= u'0' && key.at(0) <= u'7') {
            m_Hsxq->setCurrentIndex(key.at(0).unicode() == u'7' ? 0 : key.at(0).unicode() - u'0');
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

DoorOpeningList::DoorOpeningList(QWidget *parent)
    : QGroupBox(QStringLiteral("开门记录"), parent)
{
    m_KsjlQd = new QComboBox(this);
    m_KsjlQd->setObjectName(QStringLiteral("KsjlQd"));
    m_Ksjl = new QLineEdit(this);
    m_Ksjl->setObjectName(QStringLiteral("Ksjl"));
    m_Ksjl->setReadOnly(true);
    auto *box = new QVBoxLayout(this);
    box->addWidget(m_KsjlQd);
    box->addWidget(m_Ksjl);
    // Picked by the operator or selected by the door-lock handling alike.
    connect(m_KsjlQd, &QComboBox::currentTextChanged, m_Ksjl, &QLineEdit::setText);
}

GzrFrame *InstallWorkdayCalendar(ParaFrm &para, LogWriter saveLog)
{
    QWidget *page = para.workdayPage();
    auto *frame = new GzrFrame(para, std::move(saveLog), page);
    auto *doors = new DoorOpeningList(page);
    if (auto *box = qobject_cast<QBoxLayout *>(page->layout())) {
        box->addWidget(frame, 1);
        box->addWidget(doors);
    }
    para.setCalendarLoader([frame] { frame->Load_GzrDy(); });
    para.setWorkdayLookup([frame](const QString &t, QString &Xq) { return frame->CheckGzr(t, Xq); });
    return frame;
}
