#include "Vouchers.h"

#include "RecordFields.h"

#include <CalcSub.h>
#include <Numbers.h>
#include <QueryText.h>

const QString kVoucherItem = QStringLiteral("员工账目记录");

QString VoucherFileOfDate(const QString &YgxxPath, const QDate &j)
{
    return YgxxPath + QStringLiteral("Ygzm\\") + j.toString(QStringLiteral("yy")) + u'\\'
        + j.toString(QStringLiteral("yyMM")) + QStringLiteral(".qex");
}

QString VoucherFileOfNumber(const QString &YgxxPath, const QString &Pzh)
{
    return YgxxPath + QStringLiteral("Ygzm\\") + Pzh.left(2) + u'\\' + Pzh.left(4) + QStringLiteral(".qex");
}

QStringList VoucherFilesOfPeriod(const QString &YgxxPath, const QDate &first, const QDate &last)
{
    QStringList files;
    if (!first.isValid() || !last.isValid())
        return files;
    // Month by month gives the same files as day by day, without walking
    // every day of a long period.
    QDate month(first.year(), first.month(), 1);
    const QDate lastMonth(last.year(), last.month(), 1);
    if (first > last)
        return files;
    for (; month <= lastMonth; month = month.addMonths(1))
        files << VoucherFileOfDate(YgxxPath, month);
    return files;
}

const QStringList &AccountColumns()
{
    static const QStringList cols = {
        QStringLiteral("序号"),     QStringLiteral("编号"),     QStringLiteral("工号"),
        QStringLiteral("姓名"),     QStringLiteral("所在部门"), QStringLiteral("职务"),
        QStringLiteral("性别"),     QStringLiteral("联系电话"), QStringLiteral("应收保证金余额"),
        QStringLiteral("本期扣款"), QStringLiteral("说明"),     QStringLiteral("经办人"),
        QStringLiteral("日期"),     QStringLiteral("凭证号"),   QStringLiteral("应收保证金"),
        QStringLiteral("已收保证金"), QStringLiteral("离职扣款"), QStringLiteral("离职退款")};
    return cols;
}

const QStringList &StatisticsColumns()
{
    static const QStringList cols = [] {
        QStringList c{QStringLiteral("凭证号")};
        for (const QString &h : AccountColumns().mid(1))
            if (h != QStringLiteral("凭证号"))
                c << h;
        return c;
    }();
    return cols;
}

DeductionKey ApplyDeductionKey(int col, int keyAscii, const QString &cell, const QString &clipboardText)
{
    DeductionKey out;
    const bool amount = col == AccountCol::Kk || col == AccountCol::Lzkk;
    if (amount) {
        const QChar ch = QChar(keyAscii).toUpper();
        const bool control = keyAscii == 13 || keyAscii == 10 || keyAscii == 8 || keyAscii == 27
            || keyAscii == 3 || keyAscii == 22;
        const bool allowed = (ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'-' || ch == u' ';
        if (!control && !allowed)
            return out;
    } else if (col != AccountCol::Sm) {
        return out;
    }
    out.accepted = true;
    out.text = cell;
    switch (keyAscii) {
    case 27:
        out.text.clear();
        break;
    case 8:
        out.text.chop(1);
        break;
    case 3:
        break;
    case 22:
        out.text += clipboardText;
        break;
    default:
        if (keyAscii >= 32)
            out.text += QString(QChar(keyAscii)).toUpper();
        break;
    }
    // The remark becomes a field of the voucher: a typed or pasted "<" or
    // ">" must not open or close an element there.
    if (col == AccountCol::Sm)
        out.text = SafeConditionValue(out.text);
    out.move = keyAscii == 13 || keyAscii == 9;
    return out;
}

void NextDeductionCell(int rows, int &row, int &col)
{
    if (col == AccountCol::Kk) {
        col = AccountCol::Sm;
    } else if (col == AccountCol::Sm) {
        col = AccountCol::Lzkk;
    } else if (col == AccountCol::Lzkk) {
        col = AccountCol::Kk;
        row = row + 1 < rows ? row + 1 : 1;
    }
}

QString LeftAmountCell(const QString &text)
{
    qint64 cents = 0;
    // A text that is no amount stays as typed; the posting refuses it.
    if (!BookableAmount(text, cents))
        return text;
    return cents == 0 ? QString() : FormatCents(cents);
}

bool RowQualifies(const QStringList &cells)
{
    return cells.value(AccountCol::Pzh).isEmpty()
        && (AmountCents(cells.value(AccountCol::Kk)) != 0 || AmountCents(cells.value(AccountCol::Lzkk)) != 0);
}

void ComputePosting(QStringList &cells)
{
    const auto value = [&cells](int c) { return AmountCents(cells.value(c)); };
    if (value(AccountCol::Kk) != 0) {
        // A record without 应收保证金 still owes what it received plus its
        // balance; taken as 0 it would turn 已收 negative.
        const qint64 due = cells.value(AccountCol::Ysbzj).trimmed().isEmpty()
            ? value(AccountCol::Yjbzj) + value(AccountCol::Ye)
            : value(AccountCol::Ysbzj);
        cells[AccountCol::Kk] = FormatCents(value(AccountCol::Kk));
        cells[AccountCol::Ye] = FormatCents(value(AccountCol::Ye) - value(AccountCol::Kk));
        cells[AccountCol::Yjbzj] = FormatCents(due - value(AccountCol::Ye));
    }
    if (value(AccountCol::Lzkk) != 0) {
        cells[AccountCol::Lzkk] = FormatCents(value(AccountCol::Lzkk));
        cells[AccountCol::Lztk] = FormatCents(value(AccountCol::Yjbzj) - value(AccountCol::Lzkk));
    }
}

int PostingOutOfRange(QStringList cells)
{
    ComputePosting(cells);
    for (int c : {int(AccountCol::Ye), int(AccountCol::Yjbzj), int(AccountCol::Lztk)}) {
        qint64 cents = 0;
        if (!BookableAmount(cells.value(c), cents))
            return c;
    }
    return -1;
}
