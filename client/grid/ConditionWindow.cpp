#include "ConditionWindow.h"

#include "ConditionPanel.h"
#include "FlexGrid.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConditionWindow::ConditionWindow(const QString &frameCaption, const QString &relationAfterAdd,
                                 bool headerAlwaysFixed)
    : QWidget(nullptr, Qt::Window)
{
    m_Zhcxtj = new QGroupBox(frameCaption, this);
    m_panel = new ConditionPanel(m_Zhcxtj, relationAfterAdd, headerAlwaysFixed);

    // One entry box under each column of the list.
    auto *entry = new QGridLayout;
    const QString heads[] = {QStringLiteral("关系"), QStringLiteral("对象"), QStringLiteral("条件"),
                             QStringLiteral("目标")};
    QComboBox *boxes[] = {m_panel->Rlt(), m_panel->Fld(), m_panel->Cnd(), m_panel->Vl()};
    for (int c = 0; c < 4; ++c) {
        entry->addWidget(new QLabel(heads[c], m_Zhcxtj), 0, c);
        entry->addWidget(boxes[c], 1, c);
    }
    entry->setColumnStretch(1, 2);
    entry->setColumnStretch(3, 2);
    auto *frame = new QVBoxLayout(m_Zhcxtj);
    frame->addLayout(entry);
    frame->addWidget(m_panel->CondGrd(), 1);
    m_panel->CondGrd()->setMinimumHeight(160);
}

QHBoxLayout *ConditionWindow::buttonRow()
{
    auto *row = new QHBoxLayout;
    const std::pair<QPushButton *, QLabel *> pairs[] = {{m_panel->Add_cmd(), m_panel->Add_lb()},
                                                        {m_panel->Clear_cmd(), m_panel->Clear_lb()},
                                                        {m_panel->Search_cmd(), m_panel->Search_lb()}};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            row->addStretch(1);
        row->addWidget(pairs[i].first);
        row->addWidget(pairs[i].second);
    }
    return row;
}

QComboBox *ConditionWindow::Rlt() const { return m_panel->Rlt(); }
QComboBox *ConditionWindow::Fld() const { return m_panel->Fld(); }
QComboBox *ConditionWindow::Cnd() const { return m_panel->Cnd(); }
QComboBox *ConditionWindow::Vl() const { return m_panel->Vl(); }
FlexGrid *ConditionWindow::CondGrd() const { return m_panel->CondGrd(); }
QPushButton *ConditionWindow::Add_cmd() const { return m_panel->Add_cmd(); }
QPushButton *ConditionWindow::Clear_cmd() const { return m_panel->Clear_cmd(); }
QPushButton *ConditionWindow::Search_cmd() const { return m_panel->Search_cmd(); }
ClickLabel *ConditionWindow::Add_lb() const { return m_panel->Add_lb(); }
ClickLabel *ConditionWindow::Clear_lb() const { return m_panel->Clear_lb(); }
ClickLabel *ConditionWindow::Search_lb() const { return m_panel->Search_lb(); }

QString ConditionWindow::FldTag() const
{
    return m_panel->fldTag();
}

void ConditionWindow::setFldTag(const QString &tag)
{
    m_panel->setFldTag(tag);
}

void ConditionWindow::Unload()
{
    if (isVisible()) {
        close();
        return;
    }
    clearOnClose();
    m_tag.clear();
    Form_Load();
}

void ConditionWindow::closeEvent(QCloseEvent *event)
{
    clearOnClose();
    m_tag.clear();
    if (isVisible()) {
        hide();
        event->ignore();
        return;
    }
    Form_Load();
    event->accept();
}
