#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;
class SettingsAccess;
class Userfrm;

// Runs a finished query over the files, one after the other, into the
// result window, whose data grid gets `headers` as its row 0, and shows the
// hits there modal; "没有找到满足条件的信息！" when there are none or the
// operator stopped the search. recNumCol: the column of the record names,
// negative for none. `owner` owns the result window on the desktop.
void SearchIntoResultWindow(const QStringList &headers, const QStringList &files, const QString &item,
                            const QString &query, int recNumCol, QWidget *owner);

// The operation-log day files from first to last, both included, in the
// log folder; none when first lies after last.
QStringList LogDayFiles(const QString &folder, const QDate &first, const QDate &last);

// The operation-log query over a range of days; `owner` owns the query
// window.
void BrowsLog(SettingsAccess &settings, QWidget *owner);

// The operator window's listing of the operators for printing or export.
void ListOperators(Userfrm &form);
