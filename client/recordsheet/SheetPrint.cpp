// The employee card printout of the shown record.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <PrintFormat.h>
#include <PrintFormatFile.h>
#include <PrintJob.h>
#include <PrtPrev.h>
#include <ServApiCommands.h>
#include <WaitScope.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

using namespace SheetRecord;
using namespace YgEditParts;

void frmYgEdit::cmdSinglePrint_Click()
{
    QComboBox *formats = combo(QStringLiteral("DygsQd"));
    const QString file = setting(QStringLiteral("XtgsLj"), QStringLiteral("format\\")) +
                         QString::fromUtf16(kPrintFormatFileName);
    WaitScope scope(this);
    if (m_dygsXz->isHidden()) {
        if (!OfferPrintFormats(*formats, file, this))
            return;
        m_dygsXz->show();
        return;
    }
    m_dygsXz->hide();
    const QString chosen = formats->currentText();
    if (chosen.isEmpty())
        return;
    const QString format = ReadPrintFormat(file, chosen, this);
    if (format.isEmpty())
        return;
    const PaperSetting paper = FmtPaper(ApiReadRecord(file, QString(), QStringLiteral("纸张")));
    // The sheet printed is the one shown when the print was asked for.
    if (scope.stale())
        return;
    PrintInit(paper.width, paper.height);
    PrintMargin(paper.left, paper.right, paper.top, paper.bottom);
    PrintPageHead(QStringLiteral(" "), QStringLiteral(" "));
    float y = 0;
    FmtSection(format, y, QStringLiteral("标题"));
    FmtSection(format, y, QStringLiteral("表头"));
    float height = 0;
    const QString body = QStringLiteral("表芯");
    for (int n = 0; n <= 80; ++n)
        FmtItem(n, QStringLiteral(" "), format, y, height, body);
    for (const auto &[n, text] : CardCells())
        FmtItem(n, text, format, y, height, body);
    PrintPageTail(QStringLiteral(" "), QStringLiteral(" "));
    if (m_preview)
        m_preview();
    else
        PrintPreview();
}

void frmYgEdit::DygsQd_DblClick()
{
    QCoreApplication::processEvents();
    cmdSinglePrint_Click();
}

QList<QPair<int, QString>> frmYgEdit::CardCells() const
{
    QList<QPair<int, QString>> cells;
    const auto add = [&](int n, const QString &text) { cells.append({n, text}); };
    add(0, shownText(QStringLiteral("YgXm")));
    add(1, shownText(QStringLiteral("YgXb")));
    add(2, shownText(QStringLiteral("Mz")));
    add(4, shownText(QStringLiteral("Sr")));
    add(21, shownText(QStringLiteral("Ygbm")));
    add(23, shownText(QStringLiteral("YgZw")));
    add(19, shownText(QStringLiteral("Ywzc")));
    add(8, shownText(QStringLiteral("Sfzh")));
    add(22, shownText(QStringLiteral("Lxdh")));
    add(20, shownText(QStringLiteral("Jtzz")));
    add(18, shownText(QStringLiteral("Zsbh")));
    if (!shownText(QStringLiteral("Htzy")).isEmpty()) {
        add(27, shownText(QStringLiteral("Htsx")));
        add(28, shownText(QStringLiteral("Htjz")));
        add(29, shownText(QStringLiteral("Htzy")));
    }
    for (int i = 0; i <= 11; ++i)
        add(30 + i, m_wzpb[i]->text());
    add(42, shownText(QStringLiteral("Ysbzj")));
    add(43, shownText(QStringLiteral("Ysje")));
    add(44, shownText(QStringLiteral("YsbzjYe")));
    add(24, shownText(QStringLiteral("YgGh")));
    add(26, shownText(QStringLiteral("Cjgz")));
    for (auto [n, i] : {std::pair{54, 3}, {55, 4}, {56, 5}, {59, 9}, {60, 10}, {61, 11}, {65, 15}, {66, 16}, {67, 17}})
        add(n, m_fldy[i]->text());
    add(68, shownText(QStringLiteral("Qtbx")));
    for (int i = 0; i <= 4; ++i)
        add(45 + i, m_gzdd[i]->text());
    add(69, shownText(QStringLiteral("Qtqk")));
    add(70, edit(QStringLiteral("Luru"))->text());
    return cells;
}
