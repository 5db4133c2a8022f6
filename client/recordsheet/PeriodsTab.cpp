// The attendance periods, with their copy and paste through the buffer that
// every use of the editor in this run shares.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <ClientTagText.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <RecordGrid.h>
#include <RecordRules.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QTimeEdit>

using namespace SheetRecord;
using namespace YgEditParts;

void frmYgEdit::TjSd_Click()
{
    const QString name = shownText(QStringLiteral("Bcmc"));
    if (name.isEmpty()) {
        Prompt::show(QStringLiteral("信息项不能空白"));
        return;
    }
    FlexGrid &g = *grid(QStringLiteral("Kqsd"));
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, 1) == name) {
            Prompt::show(QStringLiteral("班次名称不能相同！"), QStringLiteral("错误名称"));
            return;
        }
    }
    const QString problem = RecordRules::PeriodNumbersProblem(
        shownText(QStringLiteral("Qqzs")), shownText(QStringLiteral("Tqsj")), shownText(QStringLiteral("Ycsj")));
    if (!problem.isEmpty()) {
        Prompt::show(problem, QStringLiteral("提示"), Prompt::Ok, Prompt::Warning, this);
        return;
    }
    QString method;
    for (QRadioButton *r : m_kqfs)
        if (r->isChecked())
            method = r->text();
    QList<bool> ticked;
    for (QCheckBox *b : m_xq)
        ticked << b->isChecked();
    const QString week = RecordRules::WeekMask(ticked);
    const auto time = [this](const char *n) {
        return ctl<QTimeEdit>(QString::fromLatin1(n))->time().toString(
            QStringLiteral("HH:mm:ss"));
    };
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    const QStringList cells = {EntryName(row), SafeValue(name),     SafeValue(shownText(QStringLiteral("Qqzs"))),
                               time("Kssj"),   SafeValue(shownText(QStringLiteral("Tqsj"))), time("Jssj"),
                               SafeValue(shownText(QStringLiteral("Ycsj"))), method, week};
    for (int c = 0; c < cells.size(); ++c)
        g.setTextMatrix(row, c, cells[c]);
    AutoFitColumns(g, this);
}

void frmYgEdit::ScSd_Click()
{
    FlexGrid &g = *grid(QStringLiteral("Kqsd"));
    if (g.Rows() < 2)
        return;
    if (!HasCurrentRow(g)) {
        Prompt::show(QStringLiteral("请从最后一条开始删除"));
        return;
    }
    const int r = g.Row();
    setShownText(QStringLiteral("Bcmc"), g.TextMatrix(r, 1));
    setShownText(QStringLiteral("Qqzs"), g.TextMatrix(r, 2));
    ctl<QTimeEdit>(QStringLiteral("Kssj"))
        ->setTime(QTime::fromString(g.TextMatrix(r, 3), QStringLiteral("HH:mm:ss")));
    setShownText(QStringLiteral("Tqsj"), g.TextMatrix(r, 4));
    ctl<QTimeEdit>(QStringLiteral("Jssj"))
        ->setTime(QTime::fromString(g.TextMatrix(r, 5), QStringLiteral("HH:mm:ss")));
    setShownText(QStringLiteral("Ycsj"), g.TextMatrix(r, 6));
    for (QRadioButton *b : m_kqfs)
        if (b->text() == g.TextMatrix(r, 7))
            b->setChecked(true);
    const QString week = g.TextMatrix(r, 8);
    for (int i = 0; i < m_xq.size(); ++i)
        m_xq[i]->setChecked(week.mid(i, 1) == u"1");
    DeleteGridRow(g, r, 0);
}

void frmYgEdit::Qksd_Click()
{
    grid(QStringLiteral("Kqsd"))->setRows(1);
}

void frmYgEdit::KbSd_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("Kqsd"));
    QString buffer;
    for (int r = 1; r < g.Rows(); ++r)
        buffer = ClientSetTagValue(buffer, QString::number(r), GridRowToRecord(g, r));
    periodBuffer() = buffer;
}

void frmYgEdit::ZtSd_Click()
{
    const QString &buffer = periodBuffer();
    if (buffer.isEmpty())
        return;
    FlexGrid &g = *grid(QStringLiteral("Kqsd"));
    for (int n = 1; n <= 100; ++n) {
        const QString element = ClientGetTagValue(buffer, QString::number(n));
        if (element.isEmpty())
            break;
        UpdateRecordRow(element, g, QString(), -1);
        g.setTextMatrix(g.Rows() - 1, 0, EntryName(g.Rows() - 1));
    }
}
