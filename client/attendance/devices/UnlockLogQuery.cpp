#include "UnlockLogQuery.h"

#include "UnlockLog.h"

#include <Clock.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <WaitScope.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QWidget>

namespace {

const QStringList kFields = {u"记录名"_qs, u"部门"_qs, u"姓名"_qs, u"位置"_qs, u"门锁"_qs, u"日期"_qs, u"时间"_qs};

} // namespace

void Scancmd_Click(const QString &punchFolder, QWidget *asker,
                   const std::function<void(const QString &, const QString &)> &saveLog)
{
    // One search at a time: a second one would empty the shared result
    // grid under the first.
    if (IsWaiting(&CmnGrd::instance()))
        return;
    CmnQuery &q = CmnQuery::instance();
    q.DateFrm()->setEnabled(true);
    const QDate today = Clock::today();
    q.StDay()->setDate(QDate(today.year(), today.month(), 1));
    q.EndDay()->setDate(today);
    if (asker)
        q.setWindowIcon(asker->windowIcon());
    q.setWindowTitle(QStringLiteral("请输入开锁记录查询组合条件"));
    q.Fld()->clear();
    q.Fld()->addItems(kFields);
    q.setFldTag(QString());
    q.showModal(asker);
    const QString query = q.Tag();

    if (!query.isEmpty()) {
        const QDate first = q.StDay()->date();
        const QDate last = q.EndDay()->date();
        CmnGrd &grd = CmnGrd::instance();
        grd.setWindowTitle(kUnlockItem);
        grd.openForSearch(asker);
        grd.setDblClkIgnore(1);
        FlexGrid &g = *grd.Grd();
        g.Clear();
        g.setCols(int(kFields.size()));
        g.setRows(1);
        for (int c = 0; c < kFields.size(); ++c)
            g.setTextMatrix(0, c, kFields.at(c));
        qint16 stopped = 0;
        {
            // The result window waits with the search: it is not closed or
            // refilled under it, and only its stop button takes input.
            KeepLiveWhileWaiting(grd.CmdStop());
            WaitScope scope(&grd);
            // A stop ends the day being searched; the others are still searched.
            // A query only reads: a day without openings has no file, and
            // leaves none behind.
            for (QDate day = first; day <= last; day = day.addDays(1))
                q.CmnSearch(UnlockLogFileName(punchFolder, day), kUnlockItem, query, 0, stopped);
        }
        ShowSearchResult(stopped, asker);
        grd.Unload();
    }
    q.Unload();
    if (saveLog)
        saveLog(QStringLiteral("查询员开锁记录"), QStringLiteral("查询员工开锁纪录"));
}
