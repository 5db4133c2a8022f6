#include "frmManRecord.h"

#include "CardLayout.h"
#include "DatePicker.h"
#include "RecordRules.h"

#include <EmployeeQuery.h>
#include <PrintFormat.h>
#include <PrintFormatFile.h>
#include <PrintJob.h>
#include <ServApiCommands.h>
#include <WaitScope.h>

#include <QComboBox>
#include <QCoreApplication>

// The card's compound queries over current and former staff, and the card
// printout through a print format.

using namespace EmployeeRecord;

void frmManRecord::YgxxQuery()
{
    WaitScope scope(this);
    EmployeeQuery::RunCurrent(setting(u"YgxxPath"_qs) + setting(u"Ygxx"_qs), limit(u"DeptMax"_qs), EmployeeQuery::RecordSubLists(),
                              this);
}

void frmManRecord::YglsxxQuery()
{
    WaitScope scope(this);
    EmployeeQuery::RunDeparted(setting(u"YgxxPath"_qs) + setting(u"YgxxLs"_qs), this);
}

void frmManRecord::cmdSinglePrint_Click()
{
    QComboBox *chooser = ctl<QComboBox>(u"DygsQd"_qs);
    QWidget *label = control(u"DygsXz"_qs);
    const QString file = setting(u"XtgsLj"_qs) + QString::fromUtf16(kPrintFormatFileName);
    WaitScope scope(this);
    if (chooser->isHidden()) {
        if (!OfferPrintFormats(*chooser, file, this))
            return;
        chooser->show();
        label->show();
        return;
    }
    chooser->hide();
    label->hide();
    const QString chosen = chooser->currentText();
    if (chosen.isEmpty())
        return;
    const QString format = ReadPrintFormat(file, chosen, this);
    if (format.isEmpty())
        return;
    const QString paper = ApiReadRecord(file, QString(), u"纸张"_qs);
    // The card printed is the one shown when the print was asked for.
    if (scope.stale())
        return;
    float w = 0, h = 0, l = 0, r = 0, t = 0, b = 0;
    FmtPaper(IsErrorReply(paper) ? QString() : paper, w, h, l, r, t, b);
    PrintInit(w, h);
    PrintMargin(l, r, t, b);
    PrintPageHead(u" "_qs, u" "_qs);
    float y = 0;
    FmtSection(format, y, u"标题"_qs);
    FmtSection(format, y, u"表头"_qs);
    const QList<QPair<int, QString>> cells = {
        {0, u"YgXm"_qs},  {1, u"YgXb"_qs},  {2, u"Mz"_qs},    {4, u"Sr"_qs},     {21, u"Ygbm"_qs},
        {23, u"YgZw"_qs}, {19, u"Ywzc"_qs}, {8, u"Sfzh"_qs},  {22, u"Lxdh"_qs},  {20, u"Jtzz"_qs},
        {18, u"Zsbh"_qs}, {27, u"Htsx"_qs}, {28, u"Htjz"_qs}, {29, u"Htzy"_qs},  {42, u"Ysbzj"_qs},
        {43, u"Ysje"_qs}, {44, u"YsbzjYe"_qs}, {24, u"YgBh"_qs}, {68, u"Qtbx"_qs}, {69, u"Qtqk"_qs},
        {70, u"Luru"_qs}};
    float height = 0;
    for (const auto &[cell, name] : cells) {
        // The card prints the birthday's date even when none is known.
        const QString value = name == u"Sr" && inputText(name).isEmpty() ? kUnknownBirthday : inputText(name);
        FmtItem(cell, value, format, y, height, u"表芯"_qs);
    }
    PrintPageTail(u" "_qs, u" "_qs);
    m_preview();
}

void frmManRecord::DygsQd_DblClick()
{
    QCoreApplication::processEvents();
    cmdSinglePrint_Click();
}

