// Welfare, rewards and training (the card editor's rules on this window).
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <RecordGrid.h>
#include <RecordRules.h>

#include <QLineEdit>

using namespace SheetRecord;
using namespace YgEditParts;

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
    if (shownText(QStringLiteral("Flzl")).isEmpty() || shownText(QStringLiteral("Flzt")).isEmpty()) {
        Prompt::show(QStringLiteral("主要信息（福利种类，办理状态）不能有空白！"));
        return;
    }
    FlexGrid &g = *grid(QStringLiteral("Flqd"));
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    g.setTextMatrix(row, 0, EntryName(row));
    int c = 1;
    for (const char *name : {"Flzl", "Flzt", "Flrq", "Fljs", "Fldw", "Flgr", "FldwJe", "FlgrJe", "Flhj", "Fljb", "Luru"})
        g.setTextMatrix(row, c++, SafeValue(shownText(QString::fromLatin1(name))));
    AutoFitColumns(g, this);
    setShownText(QStringLiteral("Flzl"), QString());
    setShownText(QStringLiteral("Flzt"), QString());
}

void frmYgEdit::Flqd_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("Flqd"));
    if (!HasCurrentRow(g))
        return;
    const int r = g.Row();
    int c = 1;
    for (const char *name : {"Flzl", "Flzt", "Flrq", "Fljs", "Fldw", "Flgr"})
        setShownText(QString::fromLatin1(name), g.TextMatrix(r, c++));
    setShownText(QStringLiteral("Fljb"), g.TextMatrix(r, 10));
}

void frmYgEdit::DelFl_Click()
{
    FlexGrid &g = *grid(QStringLiteral("Flqd"));
    if (!HasCurrentRow(g))
        return;
    Flqd_Click();
    RemoveCurrentRow(g);
}

void frmYgEdit::AddJc_Click()
{
    for (const char *name : {"Jcdw", "Jcjb", "Jcsm"}) {
        if (shownText(QString::fromLatin1(name)).isEmpty()) {
            Prompt::show(QStringLiteral("各项信息不能有空白！"));
            return;
        }
    }
    FlexGrid &g = *grid(QStringLiteral("Jcjl"));
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    g.setTextMatrix(row, 0, EntryName(row));
    int c = 1;
    for (const char *name : {"Hjsj", "Jcmc", "Jcjb", "Jcdw", "Jcsm", "Jczm", "Luru"})
        g.setTextMatrix(row, c++, SafeValue(shownText(QString::fromLatin1(name))));
    AutoFitColumns(g, this);
    for (const char *name : {"Jcmc", "Jcjb", "Jcdw", "Jcsm"})
        setShownText(QString::fromLatin1(name), QString());
}

void frmYgEdit::Jcjl_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("Jcjl"));
    if (!HasCurrentRow(g))
        return;
    int c = 1;
    for (const char *name : {"Hjsj", "Jcmc", "Jcjb", "Jcdw", "Jcsm", "Jczm"})
        setShownText(QString::fromLatin1(name), g.TextMatrix(g.Row(), c++));
}

void frmYgEdit::DelJc_Click()
{
    FlexGrid &g = *grid(QStringLiteral("Jcjl"));
    if (!HasCurrentRow(g))
        return;
    Jcjl_Click();
    RemoveCurrentRow(g);
}

void frmYgEdit::AddPxjl_Click()
{
    for (const char *name : {"Grpxdw", "Grpxf", "Grpxs", "Grpxsm"}) {
        if (shownText(QString::fromLatin1(name)).isEmpty()) {
            Prompt::show(QStringLiteral("各项信息不能为空"));
            return;
        }
    }
    FlexGrid &g = *grid(QStringLiteral("Pxjl"));
    g.setRows(g.Rows() + 1);
    const int row = g.Rows() - 1;
    g.setTextMatrix(row, 0, EntryName(row));
    int c = 1;
    for (const char *name : {"Pxsj", "Grpxdw", "Grzszm", "GrZsbh", "Grpxzt", "Grpxf", "Grpxs", "Grpxsm", "Luru"})
        g.setTextMatrix(row, c++, SafeValue(shownText(QString::fromLatin1(name))));
    AutoFitColumns(g, this);
    for (const char *name : {"Grzszm", "Grpxsm", "Grpxf", "Grpxs", "Grpxdw"})
        setShownText(QString::fromLatin1(name), QString());
}

void frmYgEdit::Pxjl_Click()
{
    const FlexGrid &g = *grid(QStringLiteral("Pxjl"));
    if (!HasCurrentRow(g))
        return;
    int c = 1;
    for (const char *name : {"Pxsj", "Grpxdw", "Grzszm", "GrZsbh", "Grpxzt", "Grpxf", "Grpxs", "Grpxsm"})
        setShownText(QString::fromLatin1(name), g.TextMatrix(g.Row(), c++));
}

void frmYgEdit::DelPxjl_Click()
{
    FlexGrid &g = *grid(QStringLiteral("Pxjl"));
    if (g.Rows() < 2) {
        Prompt::show(QStringLiteral("不能在删除"));
        return;
    }
    if (!HasCurrentRow(g))
        return;
    Pxjl_Click();
    RemoveCurrentRow(g);
}
