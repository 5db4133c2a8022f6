#include "DayCheckStore.h"

#include "DayCheckRules.h"

#include <ClientTagText.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <PunchStore.h>
#include <ServApiCommands.h>

using namespace Qt::StringLiterals;

namespace {


// One write of a whole item, tried twice; the message when both fail.
bool WriteItem(const QString &file, const QString &item, const QString &text, const QString &failure)
{
    if (ApiModifyRecord(file, QString(), item, text) == 0 || ApiModifyRecord(file, QString(), item, text) == 0)
        return true;
    Prompt::show(failure, u"意外错误"_s);
    return false;
}

} // namespace

bool SaveQqQd(FlexGrid &KqqqQd, const QString &kqxxPath, const QString &date)
{
    if (date.size() != 10)
        return false;
    // The writer makes the day's file: showing a day without punches made
    // none, and the absences of such a day must still be stored.
    const QString file = PunchDayFiles().CreateQEX(kqxxPath, date);
    const RowNames names{AbsenceCol::Xh};
    const QString text = GridItemText(KqqqQd, AbsenceCol::YgBh, &names);
    if (text.isEmpty()) {
        // An empty value would delete the item; an empty list is an empty
        // item, and there is nothing left to lose by emptying it.
        ApiDeleteItem(file, kAbsenceItem);
        if (ApiCreateItem(file, kAbsenceItem, QString()) == 0)
            return true;
        Prompt::show(u"缺勤记录保存失败!"_s, u"意外错误"_s);
        return false;
    }
    // The item is replaced in one write, never deleted first: a write that
    // fails must leave the day's absences as they were.
    ApiCreateItem(file, kAbsenceItem, QString());
    return WriteItem(file, kAbsenceItem, text, u"缺勤记录保存失败!"_s);
}

void SaveQqRec(FlexGrid &KqqqQd, const QString &kqxxPath, const QString &date)
{
    const int r = KqqqQd.Row();
    if (r <= 0 || date.size() != 10)
        return;
    const QString name = KqqqQd.TextMatrix(r, AbsenceCol::Xh).trimmed();
    if (name.isEmpty())
        return;
    const QString file = DayFileName(kqxxPath, date);
    // The row is taken before the read: while the read waits the grid may
    // be sorted or refilled, and another row must not land in this record.
    QList<QPair<QString, QString>> fields;
    for (int c = AbsenceCol::Qqlb; c <= AbsenceCol::Xdrq; ++c)
        fields.append({KqqqQd.TextMatrix(0, c), KqqqQd.TextMatrix(r, c)});
    QString rec = ApiReadRecord(file, kAbsenceItem, name);
    if (rec.isEmpty() || IsErrorReply(rec))
        return;
    for (const auto &[tag, value] : fields)
        rec = ClientSetTagValue(rec, tag, value);
    if (ApiModifyRecord(file, kAbsenceItem, name, rec) != 0 && ApiModifyRecord(file, kAbsenceItem, name, rec) != 0)
        Prompt::show(u"记录修改失败!"_s, u"意外错误"_s);
}

bool SaveDayStatistics(FlexGrid &KqtjQd, FlexGrid &KqbcQd, const QString &kqtjLj, const QString &date)
{
    const QString file = DayFileName(kqtjLj, date);
    ApiCreateDatabase(file);
    bool ok = true;
    const struct
    {
        FlexGrid &grid;
        QString item;
        QString failure;
    } items[] = {{KqtjQd, u"当天统计数据"_s, u"考勤统计记录保存失败!"_s},
                 {KqbcQd, u"当天班次数据"_s, u"考勤班次记录保存失败!"_s}};
    for (const auto &it : items) {
        ApiCreateItem(file, it.item, QString());
        ok = WriteItem(file, it.item, GridItemText(it.grid, 0), it.failure) && ok;
    }
    return ok;
}
