#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "RecordFields.h"

// The monthly voucher files of the deposit accounts: one database file per
// month below the employee folder, item "员工账目记录", one record per
// voucher named by its 14-character voucher number.

extern const QString kVoucherItem; // "员工账目记录"

// `ZmDB`: the voucher file of the date's month.
QString VoucherFileOfDate(const QString &YgxxPath, const QDate &j);
// `PzZmDB`: the voucher file of a voucher number (its first two and four
// characters name the year folder and the month file).
QString VoucherFileOfNumber(const QString &YgxxPath, const QString &Pzh);

// The files of a period's months, once each in calendar order; none when
// the first day lies after the last.
QStringList VoucherFilesOfPeriod(const QString &YgxxPath, const QDate &first, const QDate &last);

// The columns of the account grid, which are also the voucher's fields.
const QStringList &AccountColumns();
// The statistics grid: "凭证号", then the voucher fields from "编号" on.
const QStringList &StatisticsColumns();

namespace AccountCol {
constexpr int Xh = 0, Bh = 1, Gh = 2, Xm = 3, Bm = 4, Zw = 5, Xb = 6, Dh = 7, Ye = 8, Kk = 9, Sm = 10, Jbr = 11,
              Rq = 12, Pzh = 13, Ysbzj = 14, Yjbzj = 15, Lzkk = 16, Lztk = 17;
constexpr int Count = 18;
} // namespace AccountCol

// What one typed key does to an enterable cell of the account grid.
struct DeductionKey
{
    bool accepted = false; // false: the key is dropped, nothing else happens
    QString text;          // the cell's new text
    bool move = false;     // Enter or Tab: on to the next enterable cell
};
// `clipboardText` is what Ctrl+V pastes; Ctrl+C is left to the caller.
DeductionKey ApplyDeductionKey(int col, int keyAscii, const QString &cell, const QString &clipboardText);

// The next enterable cell after (row, col) by Enter: 本期扣款 -> 说明 ->
// 离职扣款 -> 本期扣款 of the next row, the last row back to the first.
void NextDeductionCell(int rows, int &row, int &col);

// A left amount cell: the expression's value "#0.00", "" for a zero; a
// malformed expression stays as typed.
QString LeftAmountCell(const QString &text);


// The posting of one row's amounts, on the cells' texts (columns as in
// AccountCol); returns false when the row books nothing.
bool RowQualifies(const QStringList &cells);
void ComputePosting(QStringList &cells);
// The column (AccountCol) whose value after the posting lies beyond the
// amounts a record keeps, -1 when none does: such a posting is refused
// before anything is booked, or the stored balance would be read back cut.
int PostingOutOfRange(QStringList cells);
