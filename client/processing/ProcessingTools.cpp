#include "ProcessingTools.h"

#include <CommonSub.h>
#include <CmnGrd.h>
#include <FlexGrid.h>
#include <PunchStore.h>

#include <QPushButton>
#include <QWidget>

int LimitSetting(ShellEnv &env, const QString &control, int fallback)
{
    bool ok = false;
    int value = env.setting(control).trimmed().toInt(&ok);
    if (!ok || value > 32767)
        value = ok ? 32767 : 0;
    if (value < 10) {
        env.setSetting(control, QString::number(fallback));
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
