// In-cell editing of the resume and family grids on the sheet.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <RecordGrid.h>

#include <QClipboard>
#include <QGuiApplication>

using namespace SheetRecord;
using namespace YgEditParts;

void frmYgEdit::SheetGrid_EnterCell(FlexGrid &g)
{
    if (g.Col() == 0 && g.Cols() > 1)
        g.setCol(1);
}

void frmYgEdit::SheetGrid_LeaveCell(FlexGrid &g)
{
    const QString t = g.Text();
    const QString trimmed = TrimText(t);
    if (trimmed != t)
        g.setText(trimmed);
    AutoFitColumns(g, this);
}

void frmYgEdit::SheetGrid_KeyPress(FlexGrid &g, int keyAscii)
{
    int r = g.Row();
    int c = g.Col();
    if (r < 1 || r >= g.Rows())
        return;
    QString t = g.TextMatrix(r, c);
    switch (keyAscii) {
    case 27:
        t.clear();
        break;
    case 8:
        t.chop(1);
        break;
    case 3:
        if (QClipboard *cb = QGuiApplication::clipboard()) {
            cb->clear();
            cb->setText(t);
        }
        break;
    case 22:
        t = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text() : QString();
        break;
    default:
        if (keyAscii >= 32)
            t += QChar(keyAscii);
        break;
    }
    if (t != g.TextMatrix(r, c))
        g.setTextMatrix(r, c, SafeValue(t));
    if (keyAscii == 13 || keyAscii == 9) {
        ++c;
        if (c >= g.Cols()) {
            c = 1;
            ++r;
        }
        if (r >= g.Rows()) {
            const int last = g.Rows() - 1;
            if (!g.TextMatrix(last, 1).isEmpty()) {
                g.setRows(g.Rows() + 1);
                g.setTextMatrix(r, 0, EntryName(r));
            } else {
                r = last;
            }
        }
        g.setRow(r);
        g.setCol(c);
        g.setFocus();
    }
    r = g.Row();
    for (int up = r; up >= 1; --up) {
        if (!g.TextMatrix(up, 1).isEmpty())
            break;
        g.setRow(up);
        g.setCol(1);
    }
    const int top = std::max(1, g.Row() - 5);
    g.setTopRow(top);
    g.setLeftCol(g.Col());
    AutoFitColumns(g, this);
}
