#include "ResultSearch.h"

#include "Userfrm.h"

#include <ClientConfig.h>
#include <Clock.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <FlexGrid.h>
#include <OperationLog.h>
#include <Prompt.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>

namespace {

void prepareQueryWindow(CmnQuery &query, const QString &caption, const QStringList &fields, bool byDay,
                        const QDate &start)
{
    query.DateFrm()->setEnabled(byDay);
    query.StDay()->setDate(start);
    query.EndDay()->setDate(Clock::today());
    query.setWindowTitle(caption);
    query.Fld()->clear();
    query.Fld()->addItems(fields);
    query.setFldTag(QString());
    // Only a search of this showing may leave a query behind.
    query.setTag(QString());
}

} // namespace

void SearchIntoResultWindow(const QStringList &headers, const QStringList &files, const QString &item,
                            const QString &query, int recNumCol, QWidget *owner)
{
    CmnGrd &result = CmnGrd::instance();
    result.openForSearch(owner);
    FlexGrid *grd = result.Grd();
    grd->Clear();
    grd->setCols(int(headers.size()));
    grd->setRows(1);
    for (int c = 0; c < headers.size(); ++c)
        grd->setTextMatrix(0, c, headers.at(c));

    qint16 stopped = 0;
    for (const QString &file : files) {
        CmnQuery::instance().CmnSearch(file, item, query, recNumCol, stopped);
        if (stopped != 0)
            break;
        QCoreApplication::processEvents();
    }
    ShowSearchResult(stopped, owner);
}

QStringList LogDayFiles(const QString &folder, const QDate &first, const QDate &last)
{
    QStringList files;
    for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1))
        files << OperationLog::DayFileName(folder, day);
    return files;
}

void BrowsLog(SettingsAccess &settings, QWidget *owner)
{
    const QStringList fields{u"记录名"_qs, u"操作员"_qs, u"日期"_qs, u"时间"_qs, u"操作内容"_qs, u"备注"_qs};
    CmnQuery &query = CmnQuery::instance();
    prepareQueryWindow(query, u"系统操作记录查询"_qs, fields, true, Clock::today());
    query.showModal(owner);
    const QString conditions = query.Tag();
    if (conditions.isEmpty())
        return;
    const QStringList files
        = LogDayFiles(settings.value(u"Syslog"_qs), query.StDay()->date(), query.EndDay()->date());
    SearchIntoResultWindow(fields, files, QString::fromUtf16(kLogItem), conditions, 0, owner);
}

void ListOperators(Userfrm &form)
{
    const QStringList fields{u"记录名"_qs, u"姓名"_qs, u"部门"_qs, u"IP地址"_qs, u"MAC地址"_qs, u"岗位码"_qs};
    CmnQuery &query = CmnQuery::instance();
    const QDate today = Clock::today();
    prepareQueryWindow(query, u"请输入用户信息查询组合条件"_qs, fields, false, QDate(today.year(), today.month(), 1));
    query.setWindowIcon(form.windowIcon());
    query.showModal(&form);
    const QString conditions = query.Tag();
    if (conditions.isEmpty())
        return;
    SearchIntoResultWindow(fields.mid(1), {form.operatorFile()}, QString::fromUtf16(kOperatorItem), conditions, -1,
                           &form);
}
