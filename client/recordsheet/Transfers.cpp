// The transfers and status changes the operator confirms, each added to the
// work history.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <ShellEnv.h>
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

// Fills the work-history inputs with a change the operator confirmed and
// appends it as a row, as the department, part-time post and status rules do.
void frmYgEdit::addChangeRow(const QString &from, const QString &note, const QString &post, const QString &into,
                             const QString &intoPost)
{
    setShownText(QStringLiteral("Gzsj"), Clock::today().toString(kDateFormat));
    setShownText(QStringLiteral("Ydw"), setting(QStringLiteral("Yhdwmc"), QString()));
    setShownText(QStringLiteral("Grszbm"), from);
    setShownText(QStringLiteral("Grjlsm"), note);
    // The logged-in operator signs the transfer; without one, whoever the
    // record names as its writer.
    const QString signer = ShellEnv::current().operatorName();
    setShownText(QStringLiteral("Grjlzm"), signer.isEmpty() ? edit(QStringLiteral("Luru"))->text() : signer);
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
