#include "CmnSubQuery.h"

#include "ClientTagText.h"
#include "CmnGrd.h"
#include "CmnQuery.h"
#include "ConditionPanel.h"
#include "FlexGrid.h"
#include "QuerySearch.h"
#include "SubRecordQuery.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kFirstTickMs = 200;
constexpr int kTickMs = 500;
constexpr int kDropRows = 16; // the taller drop-down lists of the entry boxes

} // namespace

CmnSubQuery &CmnSubQuery::instance()
{
    return ProgramWindow<CmnSubQuery>();
}

CmnSubQuery::CmnSubQuery()
    : ConditionWindow(QStringLiteral("附加字段内组合查询条件"), QString(), true)
{
    setObjectName(QStringLiteral("CmnSubQuery"));
    m_FlmcQd = new QComboBox(this);
    m_FlmcQd->setObjectName(QStringLiteral("FlmcQd"));
    m_FlmcQd->setToolTip(QStringLiteral("通过选择名称确定需要设定的附加条件。同时也就确定将打印的子字段清单。"));
    m_panel->CondGrd()->setToolTip(QStringLiteral("查询条件列表，双击就删除当前条件"));
    for (QComboBox *box : {m_panel->Fld(), m_panel->Cnd(), m_panel->Vl()})
        box->setMaxVisibleItems(kDropRows);
    m_Timer1 = new QTimer(this);

    auto *field = new QHBoxLayout;
    field->addWidget(new QLabel(QStringLiteral("含有子字段的字段名"), this));
    field->addWidget(m_FlmcQd, 1);

    auto *top = new QVBoxLayout(this);
    top->addLayout(field);
    top->addWidget(m_Zhcxtj, 1);
    top->addLayout(buttonRow());
    resize(560, 380);

    connect(m_Timer1, &QTimer::timeout, this, &CmnSubQuery::Timer1_Timer);
    connect(m_FlmcQd, &QComboBox::activated, this, [this] { FlmcQd_Click(); });
    connect(m_panel->Add_cmd(), &QPushButton::clicked, this, &CmnSubQuery::Add_cmd_Click);
    connect(m_panel->Add_lb(), &ClickLabel::clicked, this, &CmnSubQuery::Add_cmd_Click);
    connect(m_panel->Clear_cmd(), &QPushButton::clicked, this, &CmnSubQuery::Clear_cmd_Click);
    connect(m_panel->Clear_lb(), &ClickLabel::clicked, this, &CmnSubQuery::Clear_cmd_Click);
    connect(m_panel->Search_cmd(), &QPushButton::clicked, this, &CmnSubQuery::Search_cmd_Click);
    connect(m_panel->Search_lb(), &ClickLabel::clicked, this, &CmnSubQuery::Search_cmd_Click);
    connect(m_panel->CondGrd(), &FlexGrid::doubleClicked, this, [this] { CondGrd_DblClick(); });
    m_panel->setVlEnter([this] { m_panel->Vl()->showPopup(); });
    Form_Load();
}

void CmnSubQuery::Form_Load()
{
    m_panel->reset();
    m_panel->Fld()->clear();
    m_FlmcQd->clear();
    m_subFieldLists.clear();
    m_tag.clear();
    m_Timer1->start(kFirstTickMs);
}

void CmnSubQuery::SaveFldList()
{
    const QString field = m_FlmcQd->currentText();
    if (field.isEmpty())
        return;
    QString t;
    for (int i = 0; i < m_panel->Fld()->count(); ++i)
        t = ClientSetTagValue(t, m_panel->Fld()->itemText(i), u' ' + QString::number(i + 1));
    m_subFieldLists = ClientSetTagValue(m_subFieldLists, field, t);
}

void CmnSubQuery::RegisterSubFields(const QString &field, const QStringList &subFields)
{
    m_panel->Fld()->clear();
    m_FlmcQd->addItem(field);
    m_FlmcQd->setCurrentIndex(m_FlmcQd->count() - 1);
    m_panel->Fld()->addItems(subFields);
    SaveFldList();
}

void CmnSubQuery::FlmcQd_Click()
{
    const QString field = m_FlmcQd->currentText();
    if (field.isEmpty())
        return;
    QComboBox *fld = m_panel->Fld();
    fld->clear();
    const QString list = ClientGetTagValue(m_subFieldLists, field);
    for (int i = 1; i <= kMaxSubFieldNames; ++i) {
        const QString name = ClientTagName(list, i);
        if (name.isEmpty())
            break;
        fld->addItem(name);
    }
    fld->setCurrentIndex(-1);
}

void CmnSubQuery::Add_cmd_Click()
{
    m_panel->addCondition();
}

void CmnSubQuery::Clear_cmd_Click()
{
    m_panel->clearConditions();
}

void CmnSubQuery::CondGrd_DblClick()
{
    m_panel->removeCondition(m_panel->CondGrd()->Row());
}

void CmnSubQuery::Search_cmd_Click()
{
    m_tag = m_panel->conditionCount() > 0 ? m_panel->conditionText() + QStringLiteral("<记录查询字段>")
            + m_FlmcQd->currentText() + QStringLiteral("</记录查询字段>\r\n")
                                           : QString();
    hide();
    m_panel->clearConditions();
}

void CmnSubQuery::Timer1_Timer()
{
    m_Timer1->setInterval(kTickMs);
    m_panel->Add_cmd()->setEnabled(m_panel->entryComplete());
    const bool any = m_panel->conditionCount() > 0;
    m_panel->Clear_cmd()->setEnabled(any);
    m_panel->Search_cmd()->setEnabled(any);
}

void CmnSubQuery::showModal(QWidget *owner)
{
    // A close stopped the timer; every display runs it again.
    if (!m_Timer1->isActive())
        m_Timer1->start(kFirstTickMs);
    Timer1_Timer();
    m_modal.run(*this, owner);
}

void CmnSubQuery::clearOnClose()
{
    m_panel->clearConditions();
}

void CmnSubQuery::CmnSearchSub(const QString &DBname, const QString &SUBJname, const QString &M, int RecNumCol,
                               qint16 &Cflg, const QString &mSub, int SubCol)
{
    const QString field = ClientGetTagValue(mSub, QStringLiteral("记录查询字段"));
    if (field.isEmpty()) {
        CmnQuery::instance().CmnSearch(DBname, SUBJname, M, RecNumCol, Cflg);
        return;
    }
    FlexGrid &grid = *CmnGrd::instance().Grd();
    auto writer = [&](const QString &name, const QString &record, int &r) {
        const QString fieldText = ClientGetTagValue(record, field);
        const int cols = grid.Cols();
        const int split = std::clamp(SubCol, 0, cols);
        for (int j = 1; j <= kMaxSubRecordsPerRecord; ++j) {
            const QString sub = MatchSubRecords(record, mSub, j);
            if (sub.isEmpty())
                break;
            if (!grid.setRows(r + 1))
                return false;
            if (RecNumCol >= 0 && !grid.setTextMatrix(r, RecNumCol, name))
                return false;
            if (!FillRowFromRecord(grid, r, 0, split, RecNumCol, record)
                || !FillRowFromRecord(grid, r, split, cols, RecNumCol, ClientGetTagValue(fieldText, sub)))
                return false;
            ++r;
        }
        return true;
    };
    RunSearch(DBname, SUBJname, M, Cflg, ResultWindowSearchRun(), writer);
}
