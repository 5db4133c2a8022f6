// The entry lists with a panel on their tab: welfare, training, work history,
// rewards (the card editor's rules on this window). One table per list says
// which panel controls make an entry; adding, picking and deleting work
// alike for all of them.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <RecordFields.h>
#include <RecordRules.h>

#include <QLineEdit>

using namespace SheetRecord;
using namespace YgEditParts;

namespace {

struct EntryPanel
{
    const char *grid;
    QList<const char *> required; // none of them may be empty for an add
    const char16_t *missing;      // what the operator is told then
    QList<const char *> columns;  // the controls written into columns 1, 2, ...
    QList<const char *> shown;    // the controls a picked entry fills, by column from 1; nullptr: none
    QList<const char *> cleared;  // emptied once the entry is added
    QList<std::pair<const char *, const char16_t *>> amounts; // controls that must hold an amount, by field name
};

const EntryPanel kWelfare = {
    "Flqd",
    {"Flzl", "Flzt"},
    u"主要信息（福利种类，办理状态）不能有空白！",
    {"Flzl", "Flzt", "Flrq", "Fljs", "Fldw", "Flgr", "FldwJe", "FlgrJe", "Flhj", "Fljb", "Luru"},
    // The amounts follow from the base and the rates.
    {"Flzl", "Flzt", "Flrq", "Fljs", "Fldw", "Flgr", nullptr, nullptr, nullptr, "Fljb"},
    {"Flzl", "Flzt"},
    {{"Fljs", u"工资基数"}, {"Fldw", u"单位比例"}, {"Flgr", u"个人比例"}, {"FldwJe", u"单位负担"},
     {"FlgrJe", u"个人负担"}, {"Flhj", u"合计"}},
};

const EntryPanel kRewards = {
    "Jcjl",
    {"Jcdw", "Jcjb", "Jcsm"},
    u"各项信息不能有空白！",
    {"Hjsj", "Jcmc", "Jcjb", "Jcdw", "Jcsm", "Jczm", "Luru"},
    {"Hjsj", "Jcmc", "Jcjb", "Jcdw", "Jcsm", "Jczm"},
    {"Jcmc", "Jcjb", "Jcdw", "Jcsm"},
};

const EntryPanel kTraining = {
    "Pxjl",
    {"Grpxdw", "Grpxf", "Grpxs", "Grpxsm"},
    u"各项信息不能为空",
    {"Pxsj", "Grpxdw", "Grzszm", "GrZsbh", "Grpxzt", "Grpxf", "Grpxs", "Grpxsm", "Luru"},
    {"Pxsj", "Grpxdw", "Grzszm", "GrZsbh", "Grpxzt", "Grpxf", "Grpxs", "Grpxsm"},
    {"Grzszm", "Grpxsm", "Grpxf", "Grpxs", "Grpxdw"},
    // A fee or hours that is no number would stand in the list as if it were one.
    {{"Grpxf", u"培训费用"}, {"Grpxs", u"培训时数"}},
};

const EntryPanel kWorkHistory = {
    "Gzjl",
    {"Grszbm", "Grzw", "Grjlsm", "Drbm", "Drzw"},
    u"各项信息不能有空白！",
    {"Gzsj", "Ydw", "Grszbm", "Grzw", "Cobzc", "Grjlsm", "Grjlzm", "Drbm", "Drzw", "Luru"},
    {"Gzsj", "Ydw", "Grszbm", "Grzw", "Cobzc", "Grjlsm", "Grjlzm", "Drbm", "Drzw"},
    {"Grszbm", "Grzw", "Grjlzm", "Grjlsm", "Cobzc", "Drbm", "Drzw"},
};

QString Name(const char *control)
{
    return QString::fromLatin1(control);
}

// Appends the panel's entry to its grid; false, with the message, when a
// required control is empty or an amount control holds no amount.
bool AddEntry(frmYgEdit &w, const EntryPanel &panel)
{
    for (const char *name : panel.required) {
        if (w.shownText(Name(name)).isEmpty()) {
            Prompt::show(QString::fromUtf16(panel.missing));
            return false;
        }
    }
    QList<std::pair<QString, QString>> amounts;
    for (const auto &[control, field] : panel.amounts)
        amounts.append({QString::fromUtf16(field), w.shownText(Name(control))});
    if (const QString problem = FirstNotAnAmount(amounts); !problem.isEmpty()) {
        Prompt::show(problem, QStringLiteral("提示"), Prompt::Ok, Prompt::Warning, &w);
        return false;
    }
    FlexGrid &g = *w.grid(Name(panel.grid));
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    g.setTextMatrix(row, 0, EntryName(row));
    int c = 1;
    for (const char *name : panel.columns)
        g.setTextMatrix(row, c++, SafeValue(w.shownText(Name(name))));
    AutoFitColumns(g, &w);
    for (const char *name : panel.cleared)
        w.setShownText(Name(name), QString());
    return true;
}

// Fills the panel from the picked entry.
void ShowEntry(frmYgEdit &w, const EntryPanel &panel)
{
    const FlexGrid &g = *w.grid(Name(panel.grid));
    if (!HasCurrentRow(g))
        return;
    int c = 1;
    for (const char *name : panel.shown) {
        if (name)
            w.setShownText(Name(name), g.TextMatrix(g.Row(), c));
        ++c;
    }
}

// Removes the picked entry, leaving it in the panel.
void DeleteEntry(frmYgEdit &w, const EntryPanel &panel)
{
    FlexGrid &g = *w.grid(Name(panel.grid));
    if (!HasCurrentRow(g))
        return;
    ShowEntry(w, panel);
    RemoveCurrentRow(g);
}

} // namespace

void frmYgEdit::Fl_Change()
{
    const QString base = shownText(QStringLiteral("Fljs"));
    edit(QStringLiteral("FldwJe"))->setText(RecordRules::Contribution(base, shownText(QStringLiteral("Fldw"))));
    edit(QStringLiteral("FlgrJe"))->setText(RecordRules::Contribution(base, shownText(QStringLiteral("Flgr"))));
}

void frmYgEdit::FlJe_Change()
{
    edit(QStringLiteral("Flhj"))
        ->setText(RecordRules::SumOf(shownText(QStringLiteral("FldwJe")), shownText(QStringLiteral("FlgrJe"))));
}

void frmYgEdit::AddFl_Click()
{
    AddEntry(*this, kWelfare);
}

void frmYgEdit::Flqd_Click()
{
    ShowEntry(*this, kWelfare);
}

void frmYgEdit::DelFl_Click()
{
    DeleteEntry(*this, kWelfare);
}

void frmYgEdit::AddJc_Click()
{
    AddEntry(*this, kRewards);
}

void frmYgEdit::Jcjl_Click()
{
    ShowEntry(*this, kRewards);
}

void frmYgEdit::DelJc_Click()
{
    DeleteEntry(*this, kRewards);
}

void frmYgEdit::AddPxjl_Click()
{
    AddEntry(*this, kTraining);
}

void frmYgEdit::Pxjl_Click()
{
    ShowEntry(*this, kTraining);
}

void frmYgEdit::DelPxjl_Click()
{
    if (grid(QStringLiteral("Pxjl"))->Rows() < 2) {
        Prompt::show(QStringLiteral("不能在删除"));
        return;
    }
    DeleteEntry(*this, kTraining);
}

void frmYgEdit::AddGzjl_Click()
{
    // The sheet's transfer cells show the latest entry.
    if (AddEntry(*this, kWorkHistory))
        LoadGzddCells();
}

void frmYgEdit::Gzjl_Click()
{
    ShowEntry(*this, kWorkHistory);
}

void frmYgEdit::DelGzjl_Click()
{
    DeleteEntry(*this, kWorkHistory);
}

// The transfer fields of a new work-history entry start at the sheet's
// department and post.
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
