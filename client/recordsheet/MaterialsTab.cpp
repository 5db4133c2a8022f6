// Material issues and the deposit fields.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <CalcSub.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <RecordGrid.h>
#include <RecordFields.h>
#include <RecordRules.h>
#include <WaitScope.h>

#include <QLineEdit>

using namespace SheetRecord;
using namespace YgEditParts;

namespace {

// The material panel's controls by grid column, 1 to 12 (录入员 is 13).
const char *const kWzControls[13] = {nullptr, "Lywz", "Lyxh", "Lyrq", "Lyzt", "Lyje", "Lysm",
                                     "Lyjb", "Lysl", "Lydj", "Lyjsrq", "Lyjsje", "Lyjsr"};

// A deposit field shows its expression's value once left; a text that is no
// expression stays as typed, and an empty box stays empty: it holds no
// amount the operator entered.
void EvaluateDeposit(QLineEdit *e)
{
    if (e->text().trimmed().isEmpty())
        return;
    try {
        e->setText(Fixed2(EvalExpression(e->text())));
    } catch (const std::exception &) {
    }
}

bool MaterialFieldsMissing(const frmYgEdit &w)
{
    if (w.shownText(QStringLiteral("Lywz")).isEmpty() || w.shownText(QStringLiteral("Lyxh")).isEmpty() ||
        w.shownText(QStringLiteral("Lyzt")).isEmpty()) {
        Prompt::show(QStringLiteral("主要信息（物资品名，领用状态,号码型号）不能有空白！"));
        return true;
    }
    // A quantity or a price that is no number would store a made-up amount;
    // a settled amount that is none would stand as if it were one.
    const QString problem = FirstNotAnAmount({{QStringLiteral("数量"), w.shownText(QStringLiteral("Lysl"))},
                                              {QStringLiteral("单价"), w.shownText(QStringLiteral("Lydj"))},
                                              {QStringLiteral("结算金额"), w.shownText(QStringLiteral("Lyjsje"))}});
    if (!problem.isEmpty())
        Prompt::show(problem, QStringLiteral("提示"), Prompt::Ok, Prompt::Warning);
    return !problem.isEmpty();
}

} // namespace

// ---------------------------------------------------------------------------
// Material issues and deposit fields

void frmYgEdit::Ysbzj_Change()
{
    // With both boxes empty no deposit was given: a 0.00 balance would be
    // stored as if one had been worked out.
    if (edit(QStringLiteral("Ysbzj"))->text().trimmed().isEmpty()
        && edit(QStringLiteral("Ysje"))->text().trimmed().isEmpty()) {
        edit(QStringLiteral("YsbzjYe"))->clear();
        return;
    }
    QString balance;
    try {
        balance = Fixed2(EvalExpression(edit(QStringLiteral("Ysbzj"))->text()) -
                         EvalExpression(edit(QStringLiteral("Ysje"))->text()));
    } catch (const std::exception &) {
        balance = QStringLiteral("0.00");
    }
    edit(QStringLiteral("YsbzjYe"))->setText(balance);
}

void frmYgEdit::Ysbzj_LostFocus()
{
    EvaluateDeposit(edit(QStringLiteral("Ysbzj")));
}

void frmYgEdit::Ysje_LostFocus()
{
    EvaluateDeposit(edit(QStringLiteral("Ysje")));
}

void frmYgEdit::setBalanceByValue()
{
    edit(QStringLiteral("YsbzjYe"))
        ->setText(Fixed2(Value(edit(QStringLiteral("Ysbzj"))->text()) - Value(edit(QStringLiteral("Ysje"))->text())));
}

void frmYgEdit::Lysl_Change()
{
    edit(QStringLiteral("Lyje"))
        ->setText(RecordRules::MaterialAmount(edit(QStringLiteral("Lysl"))->text(), edit(QStringLiteral("Lydj"))->text()));
}

QString frmYgEdit::materialRemark() const
{
    return RecordRules::MaterialLogRemark(shownText(QStringLiteral("Lywz")), shownText(QStringLiteral("Lyxh")),
                                          shownText(QStringLiteral("Lysl")));
}


void frmYgEdit::AddWz_Click()
{
    if (MaterialFieldsMissing(*this))
        return;
    // The log row waits: no second click nor a close reaches the sheet meanwhile.
    WaitScope scope(this);
    Lysl_Change();
    FlexGrid &g = *grid(QStringLiteral("WzQd"));
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    g.setTextMatrix(row, 0, EntryName(row));
    storeMaterialRow(row, QStringLiteral("增加员工领用物资"));
}

void frmYgEdit::ModWz_Click()
{
    if (MaterialFieldsMissing(*this))
        return;
    FlexGrid &g = *grid(QStringLiteral("WzQd"));
    const int row = g.Row();
    // Without a chosen entry nothing is changed: no log, and the typed
    // entry stays in the boxes.
    if (g.Rows() <= 1 || row < 1 || row >= g.Rows()) {
        Prompt::show(RecordRules::kChooseMaterialRow, QStringLiteral("提示"), Prompt::Ok, Prompt::Information, this);
        return;
    }
    if (Prompt::show(QStringLiteral("要修改该行信息吗?"), QStringLiteral("请确认"), Prompt::Yes | Prompt::No,
                     Prompt::Question, this) != Prompt::Yes)
        return;
    WaitScope scope(this);
    storeMaterialRow(row, QStringLiteral("修改员工领用物资结算信息"));
}

void frmYgEdit::storeMaterialRow(int row, const QString &logContent)
{
    FlexGrid &g = *grid(QStringLiteral("WzQd"));
    for (int c = 1; c <= 12; ++c)
        g.setTextMatrix(row, c, SafeValue(shownText(QString::fromLatin1(kWzControls[c]))));
    if (!RecordRules::IssueSettled(shownText(QStringLiteral("Lyzt")), shownText(QStringLiteral("Lyjsje")),
                                   shownText(QStringLiteral("Lyjsr"))))
        g.setTextMatrix(row, 10, QString());
    g.setTextMatrix(row, 13, edit(QStringLiteral("Luru"))->text());
    setBalanceByValue();
    AutoFitColumns(g, this);
    saveLog(logContent, materialRemark());
    setShownText(QStringLiteral("Lywz"), QString());
    edit(QStringLiteral("Lyxh"))->clear();
}

void frmYgEdit::loadMaterialRow(int row)
{
    const FlexGrid &g = *grid(QStringLiteral("WzQd"));
    for (int c = 1; c <= 12; ++c)
        setShownText(QString::fromLatin1(kWzControls[c]), g.TextMatrix(row, c));
}

void frmYgEdit::WzQd_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("WzQd"));
    if (g.Rows() > 1 && g.Row() >= 1 && g.Row() < g.Rows())
        loadMaterialRow(g.Row());
}

void frmYgEdit::DelWz_Click()
{
    FlexGrid &g = *grid(QStringLiteral("WzQd"));
    const int row = g.Row();
    if (g.Rows() < 2 || row < 1 || row >= g.Rows())
        return;
    WaitScope scope(this);
    loadMaterialRow(row);
    if (g.Rows() == 2)
        g.setRows(1);
    else
        g.RemoveItem(row);
    setBalanceByValue();
    saveLog(QStringLiteral("删除员工领用物资"), materialRemark());
}
