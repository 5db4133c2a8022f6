#include "ProcessingHost.h"

#include <ClientConfig.h>
#include <CommonSub.h>
#include <ClientShell.h>
#include <CmnGrd.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <loginfrm.h>
#include <ParaFrm.h>
#include <PunchStore.h>

#include <QCoreApplication>
#include <QInputDialog>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace {
// Room beside a cell's text that the grid's style takes for its padding.
}

ProcessingHost ProcessingHost::fromShell()
{
    ProcessingHost host;
    ClientShell *shell = ClientShell::current();
    if (shell) {
        host.settings = &shell->para();
        host.operatorName = [shell] { return shell->login().operatorName(); };
        host.saveLog = [shell](const QString &c, const QString &r) { shell->login().SaveLogRec(c, r); };
        host.mayRevise = [shell] { return shell->login().hasPrivilege(u"考勤修订"_qs); };
    }
    return host;
}

QString ProcessingHost::setting(const QString &control) const
{
    return settings ? settings->value(control) : QString();
}

void ProcessingHost::setSetting(const QString &control, const QString &value) const
{
    if (settings)
        settings->setValue(control, value);
}

QString ProcessingHost::askText(QWidget *owner, const QString &prompt, const QString &title,
                                const QString &proposed) const
{
    if (inputBox)
        return inputBox(owner, prompt, title, proposed);
    if (Prompt::headless())
        return QString();
    bool ok = false;
    const QString answer = QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, proposed, &ok);
    return ok ? answer : QString();
}

int LimitSetting(const ProcessingHost &host, const QString &control, int fallback)
{
    bool ok = false;
    int value = host.setting(control).trimmed().toInt(&ok);
    if (!ok || value > 32767)
        value = ok ? 32767 : 0;
    if (value < 10) {
        host.setSetting(control, QString::number(fallback));
        value = fallback;
    }
    return value;
}

QPushButton *PictureButton(const QString &name, const QString &caption, const QString &tip)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

PunchDayFiles &ProcessingDayFiles()
{
    static PunchDayFiles days;
    return days;
}

void ShowInResultGrid(const FlexGrid &grid, const QString &caption, QWidget *owner)
{
    if (grid.Rows() <= 1)
        return;
    CmnGrd &w = CmnGrd::instance();
    w.setWindowTitle(caption);
    if (owner)
        w.setWindowIcon(owner->windowIcon());
    FlexGrid *g = w.Grd();
    g->Clear();
    g->setCols(grid.Cols());
    g->setRows(grid.Rows());
    w.show();
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            g->setTextMatrix(r, c, grid.TextMatrix(r, c));
    w.hide();
    w.setTimerTag(QStringLiteral("Check"));
    w.showModal(owner);
    w.Unload();
}

QString FieldSafeText(const QString &text)
{
    QString out = text;
    out.replace(u'<', QChar(0xFF1C));
    out.replace(u'>', QChar(0xFF1E));
    return out;
}
