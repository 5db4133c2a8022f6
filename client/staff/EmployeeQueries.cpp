#include "EmployeeQueries.h"

#include "FrmYgxx.h"
#include "StaffData.h"
#include "StaffEnv.h"

#include <Clock.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <FlexGrid.h>
#include <Prompt.h>

#include <QComboBox>
#include <QGroupBox>
#include <QCoreApplication>

namespace {

// Asks for the conditions and runs them over the items; the record fields
// are the roster's, the history adds its own two.
void RunQuery(const QString &caption, const QString &file, const QStringList &items, const QStringList &fields)
{
    CmnQuery &query = CmnQuery::instance();
    query.setWindowTitle(caption);
    query.DateFrm()->setEnabled(false);
    query.Fld()->clear();
    query.Fld()->addItem(u"记录名"_qs);
    for (const QString &field : fields)
        query.Fld()->addItem(field);
    query.Fld()->setCurrentIndex(-1);
    query.setFldTag(u"记录号"_qs);
    query.showModal();
    const QString conditions = query.Tag();
    if (conditions.isEmpty()) {
        query.Unload();
        return;
    }
    CmnGrd &result = CmnGrd::instance();
    result.setWindowTitle(u"员工信息明细"_qs);
    result.openForSearch();
    FlexGrid &grd = *result.Grd();
    grd.Clear();
    grd.setCols(int(fields.size()) + 1);
    grd.setRows(1);
    grd.setTextMatrix(0, 0, u"记录号"_qs);
    for (int c = 0; c < fields.size(); ++c)
        grd.setTextMatrix(0, c + 1, fields[c]);
    qint16 stopped = 0;
    for (const QString &item : items) {
        if (stopped != 0)
            break;
        query.CmnSearch(file, item, conditions, 0, stopped);
        QCoreApplication::processEvents();
    }
    ShowSearchResult(stopped);
    result.Unload();
    query.Unload();
}

} // namespace

void YgxxQuery()
{
    RunQuery(u"请输入员工信息查询组合条件"_qs, DetailFile(), ListDepartments(), RosterTitles().mid(1));
}

void YglsxxQuery()
{
    RunQuery(u"请输入离职员工信息查询组合条件"_qs, DetailHistoryFile(), {QString::fromUtf16(kHistoryItem)},
             RosterTitles().mid(1) + QStringList{u"处理日期"_qs, u"操作人"_qs});
}
