// Work history, and the transfers and status changes that add to it.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <ClientShell.h>
#include <Clock.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <RecordGrid.h>
#include <RecordRules.h>
#include <loginfrm.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace SheetRecord;
using namespace YgEditParts;

// ---------------------------------------------------------------------------
// Work history

void frmYgEdit::AddGzjl_Click()
{
    for (const char *name : {"Grszbm", "Grzw", "Grjlsm", "Drbm", "Drzw"}) {
        if (shownText(QString::fromLatin1(name)).isEmpty()) {
            Prompt::show(QStringLiteral("各项信息不能有空白！"));
            return;
        }
    }
    FlexGrid &g = *grid(QStringLiteral("Gzjl"));
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    g.setTextMatrix(row, 0, EntryName(row));
    g.setTextMatrix(row, 1, shownText(QStringLiteral("Gzsj")));
    int c = 2;
    for (const char *name : {"Ydw", "Grszbm", "Grzw", "Cobzc", "Grjlsm", "Grjlzm", "Drbm", "Drzw", "Luru"})
        g.setTextMatrix(row, c++, SafeValue(shownText(QString::fromLatin1(name))));
    AutoFitColumns(g, this);
    for (const char *name : {"Grszbm", "Grzw", "Grjlzm", "Grjlsm", "Cobzc", "Drbm", "Drzw"})
        setShownText(QString::fromLatin1(name), QString());
    LoadGzddCells();
}

void frmYgEdit::Gzjl_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("Gzjl"));
    if (g.Rows() < 2 || g.Row() < 1)
        return;
    const int r = g.Row();
    setShownText(QStringLiteral("Gzsj"), g.TextMatrix(r, 1));
    int c = 2;
    for (const char *name : {"Ydw", "Grszbm", "Grzw", "Cobzc", "Grjlsm", "Grjlzm", "Drbm", "Drzw"})
        setShownText(QString::fromLatin1(name), g.TextMatrix(r, c++));
}

void frmYgEdit::DelGzjl_Click()
{
    FlexGrid &g = *grid(QStringLiteral("Gzjl"));
    if (!HasCurrentRow(g))
        return;
    Gzjl_Click();
    RemoveCurrentRow(g);
}

void frmYgEdit::Drbm_GotFocus()
{
    if (edit(QStringLiteral("Drbm"))->text().isEmpty())
        edit(QStringLiteral("Drbm"))->setText(shownText(QStringLiteral("Ygbm")));
}

void frmYgEdit::Drzw_GotFocus()
{
    if (edit(QStringLiteral("Drzw"))->text().isEmpty())
        edit(QStringLiteral("Drzw"))->setText(shownText(QStringLiteral("YgZw")));
}

// ---------------------------------------------------------------------------
// Transfers and status

// Fills the work-history inputs with a change the operator confirmed and
// appends it as a row, as the department, part-time post and status rules do.
void frmYgEdit::addChangeRow(const QString &from, const QString &note, const QString &post, const QString &into,
                             const QString &intoPost)
{
    setShownText(QStringLiteral("Gzsj"), Clock::today().toString(kDateFormat));
    setShownText(QStringLiteral("Ydw"), setting(QStringLiteral("Yhdwmc"), QString()));
    setShownText(QStringLiteral("Grszbm"), from);
    setShownText(QStringLiteral("Grjlsm"), note);
    setShownText(QStringLiteral("Grjlzm"), ClientShell::current() ? ClientShell::current()->login().operatorName()
                                                                  : edit(QStringLiteral("Luru"))->text());
    setShownText(QStringLiteral("Grzw"), post);
    setShownText(QStringLiteral("Drbm"), into);
    setShownText(QStringLiteral("Drzw"), intoPost);
    m_ygxxTab->setCurrentIndex(5);
    AddGzjl_Click();
}

void frmYgEdit::Ygbm_LostFocus()
{
    QComboBox *bm = combo(QStringLiteral("Ygbm"));
    const QString name = shownText(QStringLiteral("YgXm"));
    if (name.isEmpty() || shownText(QStringLiteral("YgBh")).isEmpty())
        return;
    const QString now = TrimText(bm->currentText());
    const QString old = m_controlTags.value(QStringLiteral("Ygbm"));
    if (now == old)
        return;
    if (old.isEmpty()) {
        m_controlTags[QStringLiteral("Ygbm")] = now;
        return;
    }
    if (Prompt::show(RecordRules::TransferQuestion(name, old, now),
                     QStringLiteral("请确认"), Prompt::Yes | Prompt::No, Prompt::Question, this) != Prompt::Yes) {
        setShownText(QStringLiteral("Ygbm"), old);
        return;
    }
    combo(QStringLiteral("Gqpx"))->setCurrentIndex(0);
    addChangeRow(old, QStringLiteral("工作内部调动"), m_controlTags.value(QStringLiteral("YgZw")), now,
                 shownText(QStringLiteral("YgZw")));
}

void frmYgEdit::JzBm_LostFocus(int which)
{
    const QString bmName = QStringLiteral("JzBm%1").arg(which);
    const QString zwName = QStringLiteral("JzZw%1").arg(which);
    const QString name = shownText(QStringLiteral("YgXm"));
    if (name.isEmpty() || shownText(QStringLiteral("YgBh")).isEmpty())
        return;
    const QString now = TrimText(shownText(bmName));
    const QString old = m_controlTags.value(bmName);
    if (now == old)
        return;
    if (old.isEmpty()) {
        m_controlTags[bmName] = now;
        return;
    }
    if (Prompt::show(RecordRules::PartTimeQuestion(name, old, now),
                     QStringLiteral("请确认"), Prompt::Yes | Prompt::No, Prompt::Question, this) != Prompt::Yes) {
        setShownText(bmName, old);
        return;
    }
    addChangeRow(old, QStringLiteral("兼职岗位调整"), m_controlTags.value(zwName), now, shownText(zwName));
}

void frmYgEdit::Zt_Click()
{
    const QString name = shownText(QStringLiteral("YgXm"));
    const QString now = shownText(QStringLiteral("Zt"));
    const QString old = m_controlTags.value(QStringLiteral("Zt"));
    QString question;
    QString note;
    if (old.isEmpty()) {
        m_controlTags[QStringLiteral("Zt")] = now;
        question = RecordRules::StatusEnterQuestion(name, now);
        note = RecordRules::StatusEnterNote(now);
    } else {
        question = RecordRules::StatusChangeQuestion(name, old, now);
        note = RecordRules::StatusChangeNote(old, now);
    }
    if (Prompt::show(question, QStringLiteral("请确认"), Prompt::Yes | Prompt::No, Prompt::Question, this) !=
        Prompt::Yes)
        return;
    addChangeRow(m_controlTags.value(QStringLiteral("Ygbm")), note, m_controlTags.value(QStringLiteral("YgZw")),
                 shownText(QStringLiteral("Ygbm")), shownText(QStringLiteral("YgZw")));
}
