#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The field rules of an employee record that hold whatever window edits it:
// numbering, contributions and deposits, service years, contract dates and
// the texts of the work-history notes. Both record editors call them.

namespace RecordRules {

// Told when a material change is asked for without a chosen entry.
inline const QString kChooseMaterialRow = QStringLiteral("请先在清单中选择要修改的物资！");

// A number as "#0.00" / "#0.0" / "#000": halves round away from zero.
QString Fixed2(double value);
QString Fixed1(double value);

// --- Employee numbers --------------------------------------------------------

// The field-query texts that find a department's highest number, a number and
// a card (by number or by card number).
QString MaxNumberQuery();
QString NumberLookupQuery(const QString &number);
QString CardLookupQuery(const QString &card);

// The highest of the numbers as "#000"; "000" when none is above 0.
QString FormatMaxNumber(const QStringList &candidates);
// The number after m, padded on the left to m's length.
QString ProposeNumber(const QString &m);

// Searches of the brief employee file on the server, department by department
// in the given order.
QString GetMaxBh(const QString &briefFile, const QStringList &departments);
QString BhGetBm(const QString &briefFile, const QStringList &departments, const QString &number);
// The first employee whose number or card number equals the card; false when
// none does or when emplMax is below 1.
struct CardUser
{
    QString department;
    QString name;
};
bool FindCardUser(const QString &briefFile, const QStringList &departments, int emplMax, const QString &card,
                  CardUser &user);
QString CardInUseMessage(const CardUser &user);

// --- Personal data -----------------------------------------------------------

// Service years from the start of work, "#0.0"; a null text for a start
// after today.
QString ServiceYears(const QDate &start, const QDate &today);
// Keeps contract start before end: after a change of one, the other moved
// 365 days away when the two are out of order.
QDate ContractEndAfterStartChange(const QDate &start, const QDate &end);
QDate ContractStartAfterEndChange(const QDate &start, const QDate &end);
// A photo file is accepted up to this size (the warning speaks of 120K).
constexpr qint64 kMaxPhotoBytes = 125000;

// --- Work-history notes ------------------------------------------------------

// Asked before the card loads the employee whose number was typed while it
// holds edits that were not handed back yet.
QString SwitchEmployeeQuestion(const QString &number);
QString TransferQuestion(const QString &name, const QString &from, const QString &to);
QString PartTimeQuestion(const QString &name, const QString &from, const QString &to);
QString StatusEnterQuestion(const QString &name, const QString &status);
QString StatusChangeQuestion(const QString &name, const QString &from, const QString &to);
QString StatusEnterNote(const QString &status);
QString StatusChangeNote(const QString &from, const QString &to);

// --- Amounts -----------------------------------------------------------------

// A contribution: base x rate percent.
QString Contribution(const QString &base, const QString &ratePercent);
QString SumOf(const QString &a, const QString &b);
// An issue's amount: quantity x unit price.
QString MaterialAmount(const QString &quantity, const QString &price);
// Deposit due over all entries' amounts, and the balance after what was
// received.
struct DepositTotals
{
    QString due;
    QString balance;
};
DepositTotals MaterialTotals(const QStringList &amounts, const QString &received);
// An issue is settled once it is no longer out (returned, paid for, written
// off or given away), or a settled amount or the one who settled it is
// entered; only then does it hold a 结算日期. The settlement picker starts at
// today, and an issue still out stored with that day would read as settled.
bool IssueSettled(const QString &status, const QString &settledAmount, const QString &settledBy);
QString MaterialLogRemark(const QString &material, const QString &model, const QString &quantity);

// --- Attendance periods -------------------------------------------------------

// "1" per ticked weekday, Monday first.
QString WeekMask(const QList<bool> &ticked);

// The day file counts an absence of a period in days, the buffers before and
// after it in minutes: a text that is no number, or one beyond a month of
// days or a day of minutes, would reach it as a made-up absence or window.
constexpr double kMostAbsenceDays = 31;
constexpr double kMostBufferMinutes = 1440;
// The message naming the first of the three fields that holds no number
// within its range; "" when all do.
QString PeriodNumbersProblem(const QString &absenceDays, const QString &earlyMinutes, const QString &lateMinutes);

} // namespace RecordRules
